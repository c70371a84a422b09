/*
 * Keeps the settings of a colour strip and clears its area on each paint. Setters may run before
 * the GL context exists: values outside the rules are dropped, and initializeGL fills in only what
 * is still unset, so earlier choices survive.
 */
#include "graphics/glspectrum.h"

CGLSpectrum::CGLSpectrum(QWidget* parent, const char* name, bool rainbow)
    : RGLWidget(parent, name)
    , m_Rainbow(rainbow)
{
}

void CGLSpectrum::SetNumColors(int count)
{
    if (count >= 2 && count <= 99)
        m_Bands = count;
}

void CGLSpectrum::SetChannels(int first, int second)
{
    if (first != second && first != 0 && second != 0) {
        m_FirstChannel = first;
        m_SecondChannel = second;
    }
}

void CGLSpectrum::setOrientation(Qt::Orientation orientation)
{
    m_Orientation = orientation == Qt::Vertical ? 1 : 0;
    update();
}

void CGLSpectrum::initializeGL()
{
    if (m_Bands < 2)
        m_Bands = 60;
    // Zero marks a channel as unset, since SetChannels refuses it; the defaults are 1 and 3 for a
    // rainbow, otherwise 1 and 2.
    if (m_FirstChannel == 0 || m_SecondChannel == 0) {
        m_FirstChannel = 1;
        m_SecondChannel = m_Rainbow ? 3 : 2;
    }
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}

void CGLSpectrum::resizeGL(int w, int h)
{
    makeCurrent();
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.0, 1.0, -1.0, 1.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
}

void CGLSpectrum::paintGL()
{
    glClear(GL_COLOR_BUFFER_BIT);
}
