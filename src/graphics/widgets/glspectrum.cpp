/*
 * Draws a colour ramp as equal strips across a fixed square from -1 to 1, so the strips stretch
 * with the widget. The setters drop values they cannot use and ask for a repaint; initializeGL
 * then fills in whatever was left unset, before the first paint. paintGL turns the scene for a
 * vertical ramp and asks BandColor, which depends on its arguments alone, for the colour of each
 * strip.
 */
#include "graphics/widgets/glspectrum.h"

CGLSpectrum::CGLSpectrum(QWidget* parent, const char* name, bool rainbow)
    : RGLWidget(parent, name)
    , m_Rainbow(rainbow)
{
}

void CGLSpectrum::SetNumColors(int count)
{
    if (count >= 2 && count <= 99) {
        m_Bands = count;
        update();
    }
}

void CGLSpectrum::SetChannels(int first, int second)
{
    if (first != second && first != 0 && second != 0) {
        m_FirstChannel = first;
        m_SecondChannel = second;
        update();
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

void CGLSpectrum::BandColor(int i, int count, int first, int second, bool rainbow, float rgb[3])
{
    const double step = 2.0 / count;
    double a = 0.0, b = 0.0, c = 0.0;
    if (rainbow) {
        // Each quarter moves one channel while another stays full. With channels 1 and 3 and 60
        // bands, band 0 is red, 15 yellow, 30 green and 45 cyan; band 59 is almost pure blue.
        const double f = double(i) / count;
        if (f < 0.25) {
            a = 1.0;
            c = 4.0 * f;
        } else if (f < 0.5) {
            a = 1.0 - 4.0 * (f - 0.25);
            c = 1.0;
        } else if (f < 0.75) {
            c = 1.0;
            b = 4.0 * (f - 0.5);
        } else {
            c = 1.0 - 4.0 * (f - 0.75);
            b = 1.0;
        }
    } else if (i < (count >> 1)) {
        a = 1.0 - i * step;
    } else {
        // Not the integer half: for an odd count the middle band dips below 0.
        b = (i - count / 2.0) * step;
    }
    rgb[0] = rgb[1] = rgb[2] = 0.0f;
    // The channel numbers 1, 2 and 3 add up to 6, so channels 1 and 3 leave 2 for the middle
    // colour.
    const int remaining = 6 - first - second;
    if (remaining >= 1 && remaining <= 3)
        rgb[remaining - 1] = float(c);
    if (first >= 1 && first <= 3)
        rgb[first - 1] = float(a);
    if (second >= 1 && second <= 3)
        rgb[second - 1] = float(b);
}

void CGLSpectrum::paintGL()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // A quarter turn clockwise brings the left edge, and with it band 0, to the top.
    if (m_Orientation == 1)
        glRotated(-90.0, 0.0, 0.0, 1.0);
    glClear(GL_COLOR_BUFFER_BIT);
    const int count = m_Bands;
    if (count < 2)
        return;
    const double step = 2.0 / count;
    glShadeModel(GL_FLAT);
    for (int i = 0; i < count; ++i) {
        float rgb[3];
        BandColor(i, count, m_FirstChannel, m_SecondChannel, m_Rainbow, rgb);
        const double x0 = i * step - 1.0;
        const double x1 = (i + 1) * step - 1.0;
        glColor3f(rgb[0], rgb[1], rgb[2]);
        glBegin(GL_POLYGON);
        glVertex2d(x0, -1.0);
        glVertex2d(x0, 1.0);
        glVertex2d(x1, 1.0);
        glVertex2d(x1, -1.0);
        glEnd();
    }
}
