/*
 * Shows a picture and a text as one menu entry. QWidgetAction calls createWidget where a menu
 * needs a widget, and that widget passes size and painting back to the item, so the item must
 * exist as long as the widget is in use.
 */
#include "main/groups/molgroupmenuitem.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

namespace {

// The widget that stands for the item in a menu.
class MenuItemWidget : public QWidget
{
public:
    MenuItemWidget(const CMolGroupMenuItem* item, QWidget* parent)
        : QWidget(parent)
        , m_Item(item)
    {
    }
    QSize sizeHint() const override { return m_Item->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_Item->paint(&painter, rect());
    }

private:
    const CMolGroupMenuItem* m_Item;
};

} // namespace

CMolGroupMenuItem::CMolGroupMenuItem(const QString& text, const QFont& font, const QColor& color,
                                     const QPixmap& pixmap, QObject* parent)
    : QWidgetAction(parent)
    , m_Text(text)
    , m_Font(font)
    , m_Color(color)
    , m_Pixmap(pixmap)
{
    // Painting and size use m_Text, so a later setText on the action changes neither.
    setText(text);
}

void CMolGroupMenuItem::paint(QPainter* painter, const QRect& item) const
{
    painter->drawPixmap(item.x() + m_Margin, item.y() + m_Margin, m_Pixmap);
    const int left = item.x() + m_Pixmap.width() + m_Gap + m_Margin;
    // QRect's corner points are inclusive, hence the - 1: an item 100 wide at x 0 with a 16 pixel
    // picture has text from 22 to 99.
    const QRect textArea(QPoint(left, item.y()), QPoint(item.x() + item.width() - 1, item.y() + item.height() - 1));
    painter->setFont(m_Font);
    painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip | Qt::TextShowMnemonic, m_Text);
}

QSize CMolGroupMenuItem::sizeHint() const
{
    const QSize text = QFontMetrics(m_Font).size(Qt::TextShowMnemonic, m_Text);
    // A text of 50 by 14 with a 16 pixel picture gives 50 + 2 * 22 = 94 by 16.
    return QSize(text.width() + 2 * (m_Pixmap.width() + m_Gap + m_Margin),
                 std::max(text.height(), m_Pixmap.height()) + 2 * m_Margin);
}

QWidget* CMolGroupMenuItem::createWidget(QWidget* parent)
{
    return new MenuItemWidget(this, parent);
}
