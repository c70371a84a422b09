// A fragment table item's texts and its button picture with the element
// symbol drawn in.

#include "dialogs/builder/fragmenttable.h"

#include "rbuilder/atoms/element.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The lowest-numbered place marker "%1" .. "%9" gets the element's full name.
QString SubstituteElementName(const QString& text, int atomicNumber)
{
    static const QRegularExpression marker(QStringLiteral("%[1-9]"));
    if (atomicNumber == 0 || !text.contains(marker))
        return text;
    const bool known = atomicNumber >= 1 && atomicNumber <= 116;
    return text.arg(QString::fromLatin1(ElementRecord(known ? atomicNumber : 0).name));
}

} // namespace

QString CFragmentTableItem::Name() const
{
    return SubstituteElementName(m_Name, m_AtomicNumber);
}

QString CFragmentTableItem::Description() const
{
    return SubstituteElementName(m_Description, m_AtomicNumber);
}

QString CFragmentTableItem::ButtonText() const
{
    return m_IsBitmap ? QString() : m_Button;
}

QString CFragmentTableItem::BitmapFile() const
{
    return m_IsBitmap ? m_Button : QString();
}

void CFragmentTableItem::SetBitmapFile(const QString& file)
{
    if (file != m_Button)
        m_Image = QImage();
    m_Button = file;
    m_IsBitmap = true;
}

QPixmap CFragmentTableItem::Pixmap()
{
    const QImage image = PixmapImage();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QImage CFragmentTableItem::PixmapImage()
{
    if (!m_IsBitmap)
        return QImage();
    if (m_Image.isNull() && !m_Image.load(m_Button))
        return QImage();
    if (m_AtomicNumber == 0)
        return m_Image;

    // An image without alpha converts to fully opaque pixels.
    QImage image = m_Image.convertToFormat(QImage::Format_ARGB32);
    const bool known = m_AtomicNumber >= 1 && m_AtomicNumber <= 116;
    const QString symbol = QString::fromLatin1(ElementRecord(known ? m_AtomicNumber : 0).symbol);
    QFont font = QGuiApplication::font();
    font.setPixelSize(10);
    // A mask has no partial pixels: the symbol is drawn whole or not at all.
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    const int w = metrics.horizontalAdvance(symbol);
    const int h = metrics.height();
    // A position far outside the picture stays outside it: unclamped, the
    // box's edges overflow and wrap round onto the picture.
    const int x = std::clamp(m_SymbolX, -(w + 4), image.width() + w + 4);
    const int y = std::clamp(m_SymbolY, -(h + 4), image.height() + h + 4);
    const QRect box(x - (w + 4) / 2, y - (h + 4) / 2, w + 4, h + 4);

    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(box, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, symbol);
    painter.end();
    return image;
}
