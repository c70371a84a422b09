/*
 * Draws a group box whose title may hold rich text. setTitle() lays the title out as HTML in a
 * text document, richTitleRect() places it by the box's alignment and the style's frame, and
 * paintEvent() draws the frame without a label and then the document over it. An empty title
 * leaves no document, and then the frame alone is drawn.
 */
#include "utils/groupbox.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QtMath>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QTextDocument>

RGroupBox::RGroupBox(const QString& title, QWidget* parent, const char* name)
    : RGroupBox(parent, name)
{
    setTitle(title);
}

RGroupBox::RGroupBox(QWidget* parent, const char* name)
    : QGroupBox(parent)
{
    setObjectName(QLatin1String(name));
}

RGroupBox::~RGroupBox() = default;

void RGroupBox::setTitle(const QString& title)
{
    QGroupBox::setTitle(title);
    m_richTitle.reset();
    if (title.isEmpty())
        return;
    m_richTitle = std::make_unique<QTextDocument>();
    m_richTitle->setDefaultFont(font());
    // Without a margin the document's size is that of the text alone, which richTitleRect() relies
    // on.
    m_richTitle->setDocumentMargin(0);
    m_richTitle->setHtml(title);
    m_richTitle->adjustSize();
}

QRect RGroupBox::richTitleRect() const
{
    if (!m_richTitle)
        return QRect();
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect frame = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
    const int frameWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    const QSizeF size = m_richTitle->size();
    const int height = qCeil(size.height());
    const int width = qBound(0, qCeil(m_richTitle->idealWidth()), frame.width());
    // With a frame 200 wide, a title 50 wide and a frame width of 1, x is 10 at the left, 75
    // centred and 140 at the right.
    int x = 0;
    if (alignment() & Qt::AlignHCenter)
        x = frame.width() / 2 - width / 2;
    else if (alignment() & Qt::AlignRight)
        x = frame.width() - (2 * frameWidth + 8) - width;
    else
        x = 2 * frameWidth + 8;
    // A right-aligned title as wide as the frame would start left of it, so x is held at 0.
    x = qBound(0, x, frame.width());
    return QRect(x, 0, width, height);
}

void RGroupBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    // The frame without the toolkit's plain title: the rich one goes on top.
    option.text.clear();
    option.subControls &= ~QStyle::SC_GroupBoxLabel;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
    if (!m_richTitle)
        return;

    const QRect title = richTitleRect();
    const int frameWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    // Clear the frame line behind the title.
    painter.fillRect(QRect(title.left() - 2 * frameWidth, 0, title.width() + 4 * frameWidth, title.height()),
                     palette().brush(backgroundRole()));
    painter.save();
    // The document draws from its own origin, so the painter is moved first; the clip below is in
    // the moved coordinates.
    painter.translate(title.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.clip = QRectF(0, 0, title.width(), title.height());
    painter.setClipRect(context.clip);
    m_richTitle->documentLayout()->draw(&painter, context);
    painter.restore();
}
