/*
 * Maps a layer number to its name, with an empty string where LayerText() gives "?".
 */
#include "rbuilder/atoms/oniomdata.h"

QString CONIOMData::LayerName(int layer)
{
    switch (layer) {
    case High:
        return QStringLiteral("High");
    case Medium:
        return QStringLiteral("Medium");
    case Low:
        return QStringLiteral("Low");
    default:
        return QString();
    }
}
