/*
 * Paints a strip that blends from one colour to another and holds OpenGL set-up that the flat
 * swatch calls too. Setters store colours or orientation in members and ask for a redraw; paintGL
 * reads those members. ResizeFlatColorGL has to run before drawing, since the vertices assume a
 * -1..1 square.
 */
#include "graphics/widgets/glcolorbar.h"

#include <QtGlobal>

#include <algorithm>

namespace {

float ChannelFraction(int value)
{
    // Out-of-range channels are pinned, not wrapped: 300 gives 1, -5 gives 0 and 51 gives 0.2.
    return std::clamp(float(value) / 255.0f, 0.0f, 1.0f);
}

} // namespace

void InitFlatColorGL()
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
}

bool ResizeFlatColorGL(const char* caller, int w, int h)
{
    if (w < 1 || h < 1) {
        qWarning("%s( %d, %d ) invalid dimensions", caller, w, h);
        return false;
    }
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    // Leaves the model view selected, so a later glLoadIdentity or glRotatef cannot damage the
    // projection.
    glMatrixMode(GL_MODELVIEW);
    return true;
}

CGLColorBar::CGLColorBar(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RGLWidget(parent, name, flags)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void CGLColorBar::SetStartColor(float red, float green, float blue, float alpha)
{
    m_start[0] = red;
    m_start[1] = green;
    m_start[2] = blue;
    m_start[3] = alpha;
    RedrawIfVisible();
}

void CGLColorBar::SetEndColor(float red, float green, float blue, float alpha)
{
    m_end[0] = red;
    m_end[1] = green;
    m_end[2] = blue;
    m_end[3] = alpha;
    RedrawIfVisible();
}

void CGLColorBar::SetColors(const float start[4], const float end[4])
{
    // Both ends are copied before the one redraw, so no frame mixes an old end with a new one.
    std::copy(start, start + 4, m_start);
    std::copy(end, end + 4, m_end);
    RedrawIfVisible();
}

void CGLColorBar::SetColorsRGB(int startRed, int startGreen, int startBlue, int endRed, int endGreen, int endBlue)
{
    const float start[4] = { ChannelFraction(startRed), ChannelFraction(startGreen), ChannelFraction(startBlue),
                             1.0f };
    const float end[4] = { ChannelFraction(endRed), ChannelFraction(endGreen), ChannelFraction(endBlue), 1.0f };
    SetColors(start, end);
}

void CGLColorBar::setOrientation(Qt::Orientation orientation)
{
    m_orientation = orientation == Qt::Vertical ? 1 : 0;
    if (m_orientation == 1)
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    else
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    updateGeometry();
    RedrawIfVisible();
}

QSize CGLColorBar::sizeHint() const
{
    return m_orientation == 1 ? QSize(10, 200) : QSize(200, 10);
}

QSize CGLColorBar::minimumSizeHint() const
{
    return m_orientation == 1 ? QSize(5, 10) : QSize(10, 5);
}

void CGLColorBar::RedrawIfVisible()
{
    // A hidden bar keeps the new values in its members and paints them when it is next shown.
    if (isVisible())
        updateGL();
}

void CGLColorBar::initializeGL()
{
    makeCurrent();
    InitFlatColorGL();
}

void CGLColorBar::resizeGL(int w, int h)
{
    makeCurrent();
    ResizeFlatColorGL("CGLColorBar::resizeGL", w, h);
}

void CGLColorBar::paintGL()
{
    glClear(GL_COLOR_BUFFER_BIT);
    // Loaded afresh each time, so the turn never accumulates over repaints.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The turn takes (x, y) to (y, -x): the left edge at x -1 becomes the top edge at y 1, so a
    // vertical bar starts at the top and ends at the bottom.
    if (m_orientation == 1)
        glRotatef(-90.0f, 0.0f, 0.0f, 1.0f);
    glShadeModel(GL_SMOOTH);
    glBegin(GL_TRIANGLE_STRIP);
    // glColor3fv reads three floats, so the stored alpha has no part in the drawing.
    glColor3fv(m_start);
    glVertex2f(-1.0f, 1.0f);
    glVertex2f(-1.0f, -1.0f);
    glColor3fv(m_end);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(1.0f, -1.0f);
    glEnd();
}
