/*
 * Packs a colour into mime data for drag and drop and unpacks it again. The constructor and decode
 * share one 8-byte layout through PutComponent and GetComponent, so a change to either helper
 * needs the matching change in the other.
 */
#include "dialogs/preferences/colordrag.h"

#include <QByteArray>
#include <QDrag>
#include <QPainter>
#include <QPixmap>

namespace {

void PutComponent(QByteArray& data, int component)
{
    // 128 becomes 32640, or 0x7F80, stored as the bytes 0x80 and 0x7F.
    const unsigned value = static_cast<unsigned>(component) * 255u;
    data.append(static_cast<char>(value & 0xff));
    data.append(static_cast<char>((value >> 8) & 0xff));
}

int GetComponent(const QByteArray& data, int index)
{
    const unsigned low = static_cast<unsigned char>(data.at(2 * index));
    const unsigned high = static_cast<unsigned char>(data.at(2 * index + 1));
    // 32640 / 255 gives back 128, while 65535 / 255 is 257 and is cut to 255.
    return qMin(255, static_cast<int>((low | (high << 8)) / 255u));
}

} // namespace

KColorDrag::KColorDrag(const QColor& colour)
{
    QByteArray data;
    const QRgb rgb = colour.rgba();
    PutComponent(data, qRed(rgb));
    PutComponent(data, qGreen(rgb));
    PutComponent(data, qBlue(rgb));
    PutComponent(data, qAlpha(rgb));
    setData(Format(), data);
}

QString KColorDrag::Format()
{
    return QStringLiteral("application/x-color");
}

// The drag takes ownership of the mime data; starting it is left to the caller.
QDrag* KColorDrag::MakeDrag(const QColor& colour, QObject* dragSource)
{
    auto* drag = new QDrag(dragSource);
    drag->setMimeData(new KColorDrag(colour));
    QPixmap swatch(25, 20);
    swatch.fill(colour);
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 24, 19);
    painter.end();
    drag->setPixmap(swatch);
    // A negative hot spot puts the swatch 5 pixels right of and 7 below the pointer.
    drag->setHotSpot(QPoint(-5, -7));
    return drag;
}

bool KColorDrag::canDecode(const QMimeData* source)
{
    return source && source->hasFormat(Format());
}

bool KColorDrag::decode(const QMimeData* source, QColor& colour)
{
    if (!canDecode(source))
        return false;
    const QByteArray data = source->data(Format());
    if (data.size() != 8)
        return false;
    colour = QColor(GetComponent(data, 0), GetComponent(data, 1), GetComponent(data, 2), GetComponent(data, 3));
    return true;
}
