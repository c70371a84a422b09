#ifndef VELORIX_GRAPHICS_WIDGETS_GLCOLORBUTTON_H
#define VELORIX_GRAPHICS_WIDGETS_GLCOLORBUTTON_H

#include <QColor>
#include <QPoint>
#include <QToolButton>

class CGLColorRect;
class QFrame;

// A tool button whose face is a colour swatch: the colour buttons of the
// colour-scheme editor and the RGB selector's "Original:" button. Colours
// reach it by drag and drop and by Control+C / Control+V. The swatch and its
// frame pass their mouse, key and drag events to the button, so the whole
// face behaves as one button. Owned by its parent widget.
class CGLColorButton : public QToolButton
{
    Q_OBJECT

public:
    explicit CGLColorButton(QWidget* parent = nullptr, const char* name = nullptr);

    // Set the swatch without its own signal; the button's colorChanged() only
    // when emitSignal is set.
    void SetColor(float red, float green, float blue, float alpha, bool emitSignal);
    void SetQColor(const QColor& colour, bool emitSignal);
    CGLColorRect* Swatch() const { return m_swatch; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void colorChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QSize ButtonSizeFor(QSize swatchSize) const;
    // A mouse event of a child, in the button's coordinates.
    void ForwardMouseEvent(QWidget* child, QMouseEvent* event);

    QFrame* m_box = nullptr;
    CGLColorRect* m_swatch = nullptr;
    int m_margin = 6;
    QPoint m_pressed;
};

#endif
