/*
 * Covers both the C library's number functions and QLocale objects constructed by default.
 */
#include "utils/text/numericlocale.h"

#include <QLocale>
#include <clocale>

void UseCLocaleForNumbers()
{
    std::setlocale(LC_NUMERIC, "C");
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    QLocale::setDefault(c);
}
