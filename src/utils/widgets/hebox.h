#ifndef VELORIX_UTILS_WIDGETS_HEBOX_H
#define VELORIX_UTILS_WIDGETS_HEBOX_H

#include <QList>
#include <QPointer>
#include <QWidget>

class QBoxLayout;

// Gives each of widgets the largest size-hint width among them as minimum
// width (horizontal) or the largest size-hint height as minimum height;
// leaves them unchanged when none reports a valid size hint. The caller
// passes only the widgets that take part (the visible ones).
void EqualizeMinimumSizes(const QList<QWidget*>& widgets, bool horizontal);

// A box that lays out its child widgets in a row and gives them all the same
// minimum width (or, the vertical variant, the same minimum height), so that a
// row of buttons or fields lines up without per-dialog sizing code. Children
// join the box's layout when they are made with the box as parent.
class RHEBox : public QWidget
{
    Q_OBJECT

public:
    // A horizontal box; spacing < 0 keeps the style's default spacing.
    explicit RHEBox(QWidget* parent = nullptr, int spacing = -1, const char* name = nullptr,
                    Qt::WindowFlags flags = Qt::WindowFlags());

    QBoxLayout* boxLayout() const { return m_layout; }

protected:
    RHEBox(bool horizontal, QWidget* parent, int spacing, const char* name, Qt::WindowFlags flags);

    bool event(QEvent* event) override;

private:
    void equalizeChildren();

    bool m_horizontal;
    bool m_busy = false;
    QBoxLayout* m_layout = nullptr;
};

// The vertical variant: the children get the same minimum height.
class RVEBox : public RHEBox
{
    Q_OBJECT

public:
    explicit RVEBox(QWidget* parent = nullptr, int spacing = -1, const char* name = nullptr,
                    Qt::WindowFlags flags = Qt::WindowFlags());
};

// A list of widgets, wherever they sit, that Equalize gives the same minimum
// width (horizontal) or height by the rule of RHEBox; hidden widgets take no
// part. It only watches its widgets: a deleted one drops out.
class REqualSizeList
{
public:
    explicit REqualSizeList(bool horizontal = true);

    bool isHorizontal() const { return m_horizontal; }
    void append(QWidget* widget);
    int count() const;
    void Equalize();

private:
    bool m_horizontal;
    QList<QPointer<QWidget>> m_widgets;
};

#endif
