/*
 * Draws a group box with a rich-text title and can lay out its children in strips. setTitle turns
 * the title into a QTextDocument, which paintEvent draws over the style's frame at the place
 * richTitleRect works out. When a strip count was given, childEvent puts new child widgets into a
 * grid, with m_nextRow and m_nextColumn marking the next free cell.
 */
#include "utils/widgets/groupbox.h"

#include <QAbstractTextDocumentLayout>
#include <QChildEvent>
#include <QGridLayout>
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

RGroupBox::RGroupBox(int strips, Qt::Orientation orientation, QWidget* parent, const char* name)
    : RGroupBox(parent, name)
{
    // Without a positive count m_strips stays null, and childEvent leaves the children to the
    // layout of the owner.
    if (strips <= 0)
        return;
    m_stripCount = strips;
    m_orientation = orientation;
    m_strips = new QGridLayout(this);
    m_strips->setAlignment(Qt::AlignTop);
}

RGroupBox::RGroupBox(int strips, Qt::Orientation orientation, const QString& title, QWidget* parent,
                     const char* name)
    : RGroupBox(strips, orientation, parent, name)
{
    setTitle(title);
}

RGroupBox::~RGroupBox() = default;

void RGroupBox::childEvent(QChildEvent* event)
{
    QGroupBox::childEvent(event);
    if (!m_strips || event->type() != QEvent::ChildAdded || !event->child()->isWidgetType())
        return;
    // A widget made with the box as parent takes the next cell, as in the
    // toolkit's own strip boxes; windows stay out.
    auto* widget = static_cast<QWidget*>(event->child());
    // The child may still be under construction here, so only its QWidget part is used. A widget
    // already in the grid does not get a second cell.
    if (widget->isWindow() || m_strips->indexOf(widget) >= 0)
        return;
    m_strips->addWidget(widget, m_nextRow, m_nextColumn);
    // With 3 strips, horizontal fills (0,0), (0,1), (0,2) and then (1,0) by row and column;
    // vertical fills (0,0), (1,0), (2,0) and then (0,1).
    if (m_orientation == Qt::Horizontal) {
        if (++m_nextColumn == m_stripCount) {
            m_nextColumn = 0;
            ++m_nextRow;
        }
    } else if (++m_nextRow == m_stripCount) {
        m_nextRow = 0;
        ++m_nextColumn;
    }
}

void RGroupBox::setTitle(const QString& title)
{
    // The base class needs the text too, since initStyleOption takes it from there for the frame
    // in richTitleRect.
    QGroupBox::setTitle(title);
    m_richTitle.reset();
    if (title.isEmpty())
        return;
    m_richTitle = std::make_unique<QTextDocument>();
    m_richTitle->setDefaultFont(font());
    m_richTitle->setDocumentMargin(0);
    m_richTitle->setHtml(title);
    // No text width: a title is one line. (A "reasonable size" would wrap a
    // long title, even inside a word.)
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
    // In a frame 200 wide with frame width 1, a title of 60 starts at 10 on the left, 70 in the
    // centre and 130 on the right.
    int x = 0;
    if (alignment() & Qt::AlignHCenter)
        x = frame.width() / 2 - width / 2;
    else if (alignment() & Qt::AlignRight)
        x = frame.width() - (2 * frameWidth + 8) - width;
    else
        x = 2 * frameWidth + 8;
    // A right-aligned title of 195 in that frame would start at -5 and is moved to 0.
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
    // The gap reaches two frame widths past the title on both sides: for a title at 10, 60 wide,
    // it starts at 8 and is 64 wide.
    const int frameWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    // Clear the frame line behind the title.
    painter.fillRect(QRect(title.left() - 2 * frameWidth, 0, title.width() + 4 * frameWidth, title.height()),
                     palette().brush(backgroundRole()));
    painter.save();
    // The document draws from its own origin, so the painter moves there and the clip starts at 0;
    // it cuts off a title wider than the frame.
    painter.translate(title.topLeft());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.clip = QRectF(0, 0, title.width(), title.height());
    painter.setClipRect(context.clip);
    m_richTitle->documentLayout()->draw(&painter, context);
    painter.restore();
}
