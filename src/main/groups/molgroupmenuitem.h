#ifndef VELORIX_MAIN_GROUPS_MOLGROUPMENUITEM_H
#define VELORIX_MAIN_GROUPS_MOLGROUPMENUITEM_H

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QWidgetAction>

class QPainter;

// A menu entry showing a molecule group's coloured picture beside a text;
// the Windows menu lists groups and views with it.
class CMolGroupMenuItem : public QWidgetAction
{
    Q_OBJECT

public:
    CMolGroupMenuItem(const QString& text, const QFont& font, const QColor& color, const QPixmap& pixmap,
                      QObject* parent = nullptr);

    // Draws the picture at the item's top left (plus the margin) and the
    // text after it, vertically centred, "&" markers underlined.
    void paint(QPainter* painter, const QRect& item) const;
    // The text's size widened by twice the picture, gap and margin; the
    // taller of text and picture, plus twice the margin.
    QSize sizeHint() const;

    int Gap() const { return m_Gap; }
    int Margin() const { return m_Margin; }

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    QString m_Text;
    QFont m_Font;
    QColor m_Color; // kept, not drawn
    QPixmap m_Pixmap;
    int m_Gap = 6;
    int m_Margin = 0;
};

#endif
