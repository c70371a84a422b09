/*
 * Supplies the product's name and versions; the three version texts are separate literals, so a
 * new version must be kept consistent across them by hand.
 */
#include "main/app/product.h"

QString ProductName()
{
    return QStringLiteral("Velorix");
}

QString ProductMajorVersion()
{
    return QStringLiteral("5");
}

QString ProductVersion()
{
    return QStringLiteral("5.0");
}

QString ProductFullVersion()
{
    return QStringLiteral("5.0.9");
}

QString ProductFullVersionString()
{
    return ProductName() + QLatin1Char(' ') + ProductFullVersion();
}

QString AppNameAndVersion()
{
    return ProductName() + QLatin1Char(' ') + ProductVersion();
}
