#ifndef VELORIX_GRAPHICS_WIDGETS_GLCOLORRECT_H
#define VELORIX_GRAPHICS_WIDGETS_GLCOLORRECT_H

#include "graphics/gl/glwidget.h"

#include <QColor>
#include <QPoint>

#include <functional>

class QDrag;

// A flat colour swatch: shows one colour, starts a colour drag when pulled
// and takes colours dropped on it. The RGB selector's "currently changed"
// swatch and the face of every colour button. Owned by its parent widget.
class CGLColorRect : public RGLWidget
{
    Q_OBJECT

public:
    explicit CGLColorRect(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetColor(float red, float green, float blue, float alpha, bool emitSignal);
    // 8-bit channels, alpha included, become fractions of 255.
    void SetQColor(const QColor& colour, bool emitSignal);
    // Each channel times 255, truncated and clamped to 0..255.
    QColor Color() const;
    // The colour as stored, for readers that must not lose precision.
    const float* ColorValues() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Starts a copy drag of the colour once the pointer has moved this far
    // (Manhattan distance) from where it was pressed.
    static constexpr int DragDistance = 3;
    // Runs a colour drag from the source; the toolkit's loop unless a hook
    // stands in for it (tests), in which case the drag is deleted here.
    using DragHook = std::function<void(QDrag& drag)>;
    static void SetDragHook(DragHook hook);
    static void RunColorDrag(const QColor& colour, QObject* source);

signals:
    void colorChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    float m_color[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    QPoint m_pressed;
};

#endif
