/*
 * Draws one flat colour and lets it be pulled out or replaced by drag and drop. The colour is held
 * as four fractions; SetQColor converts 8-bit channels into them and goes through SetColor, which
 * repaints and signals, and Color() converts back for drags. The OpenGL set-up comes from the
 * helpers that the colour bar uses too.
 */
#include "graphics/widgets/glcolorrect.h"

#include "dialogs/preferences/colordrag.h"
#include "graphics/widgets/glcolorbar.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>

#include <algorithm>

namespace {

CGLColorRect::DragHook& ColorRectDragHook()
{
    // Created on first use and shared by every swatch and button, since RunColorDrag is static.
    static CGLColorRect::DragHook hook;
    return hook;
}

} // namespace

CGLColorRect::CGLColorRect(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RGLWidget(parent, name, flags)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void CGLColorRect::SetColor(float red, float green, float blue, float alpha, bool emitSignal)
{
    m_color[0] = red;
    m_color[1] = green;
    m_color[2] = blue;
    m_color[3] = alpha;
    // updateGL paints at once, so a visible swatch already shows the new colour when colorChanged
    // reaches its slots.
    if (isVisible())
        updateGL();
    if (emitSignal)
        emit colorChanged();
}

void CGLColorRect::SetQColor(const QColor& colour, bool emitSignal)
{
    const auto fraction = [](int channel) { return std::clamp(float(channel) / 255.0f, 0.0f, 1.0f); };
    SetColor(fraction(colour.red()), fraction(colour.green()), fraction(colour.blue()), fraction(colour.alpha()),
             emitSignal);
}

QColor CGLColorRect::Color() const
{
    const auto channel = [](float value) { return std::clamp(int(value * 255.0f), 0, 255); };
    return QColor(channel(m_color[0]), channel(m_color[1]), channel(m_color[2]), channel(m_color[3]));
}

QSize CGLColorRect::sizeHint() const
{
    return QSize(24, 24);
}

QSize CGLColorRect::minimumSizeHint() const
{
    return QSize(10, 10);
}

void CGLColorRect::SetDragHook(DragHook hook)
{
    // An empty function brings back the toolkit's own drag loop.
    ColorRectDragHook() = std::move(hook);
}

void CGLColorRect::RunColorDrag(const QColor& colour, QObject* source)
{
    QDrag* drag = KColorDrag::MakeDrag(colour, source);
    if (ColorRectDragHook()) {
        ColorRectDragHook()(*drag);
        // exec() hands the drag to Qt, which disposes of it; on this path that never happens.
        delete drag;
        return;
    }
    drag->exec(Qt::CopyAction);
}

void CGLColorRect::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->pos();
}

void CGLColorRect::mouseMoveEvent(QMouseEvent* event)
{
    if ((event->buttons() & Qt::LeftButton) && (event->pos() - m_pressed).manhattanLength() >= DragDistance)
        RunColorDrag(Color(), this);
}

void CGLColorRect::dragEnterEvent(QDragEnterEvent* event)
{
    event->setAccepted(isEnabled() && KColorDrag::canDecode(event->mimeData()));
}

void CGLColorRect::dropEvent(QDropEvent* event)
{
    QColor colour;
    // Undecodable data leaves the colour as it is and sends no signal.
    if (KColorDrag::decode(event->mimeData(), colour)) {
        SetQColor(colour, true);
        event->acceptProposedAction();
    }
}

void CGLColorRect::initializeGL()
{
    makeCurrent();
    InitFlatColorGL();
}

void CGLColorRect::resizeGL(int w, int h)
{
    makeCurrent();
    ResizeFlatColorGL("CGLColorRect::resizeGL", w, h);
}

void CGLColorRect::paintGL()
{
    glClear(GL_COLOR_BUFFER_BIT);
    glBegin(GL_TRIANGLE_STRIP);
    // One colour set before the first vertex holds for all four, and the two triangles fill the
    // whole -1..1 square.
    glColor3fv(m_color);
    glVertex2f(-1.0f, 1.0f);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(1.0f, -1.0f);
    glEnd();
}
