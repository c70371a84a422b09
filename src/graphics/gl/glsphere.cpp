/*
 * Draws one or two lit balls in an orthographic view to preview materials. The setters store their
 * value and repaint only while the widget is visible; paintGL reads the stored state again at each
 * repaint. resizeGL sets up the projection that the fixed radii and offsets in paintGL rely on,
 * and the balls come from the cache behind GetSphere.
 */
#include "graphics/gl/glsphere.h"

#include "graphics/gl/glprimitives.h"

#include <QtGlobal>

#include <algorithm>

CGLSphere::CGLSphere(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RGLWidget(parent, name, flags)
    , m_drawStyle(GLU_FILL)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void CGLSphere::SetMaterial(const CGLMaterial* material)
{
    if (!material)
        return;
    m_material = *material;
    RedrawIfVisible();
}

void CGLSphere::SetSecondMaterial(const CGLMaterial* material)
{
    if (!material)
        return;
    m_secondMaterial = *material;
    RedrawIfVisible();
}

void CGLSphere::SetTwoSpheres(bool twoSpheres)
{
    m_twoSpheres = twoSpheres;
    RedrawIfVisible();
}

void CGLSphere::SetDrawStyle(int drawStyle)
{
    m_drawStyle = drawStyle;
    RedrawIfVisible();
}

// The shift is worked out from the enabled state at the time of the call, so a later change of
// that state shows only after another call. On a disabled widget (0.5, 0.05, 0) becomes (0.4, 0,
// 0) after clamping, and black becomes (0.1, 0.1, 0.1). Alpha is stored as given.
void CGLSphere::SetBackgroundColor(float red, float green, float blue, float alpha)
{
    const float shift = isEnabled() ? 0.0f : 0.1f;
    const bool lower = red != 0.0f || green != 0.0f || blue != 0.0f;
    const float channels[3] = { red, green, blue };
    for (int i = 0; i < 3; ++i)
        m_background[i] = std::clamp(lower ? channels[i] - shift : channels[i] + shift, 0.0f, 1.0f);
    m_background[3] = alpha;
    RedrawIfVisible();
}

QSize CGLSphere::sizeHint() const
{
    return QSize(200, 200);
}

QSize CGLSphere::minimumSizeHint() const
{
    return QSize(10, 10);
}

void CGLSphere::RedrawIfVisible()
{
    if (isVisible())
        updateGL();
}

void CGLSphere::ApplyMaterial(const CGLMaterial& material)
{
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material.specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material.ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material.diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, material.emission);
}

void CGLSphere::initializeGL()
{
    makeCurrent();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    SetUpDepthAndLight();
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
}

void CGLSphere::resizeGL(int w, int h)
{
    if (w < 1 || h < 1) {
        qWarning("CGLSphere::resizeGL( %d, %d ) invalid dimensions", w, h);
        return;
    }
    makeCurrent();
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Keeps the ball round whatever the widget's shape.
    if (h < w) {
        // The shorter side spans -1..1 and the longer one more: 300 x 200 gives -1.5..1.5 across.
        const double aspect = double(w) / double(h);
        glOrtho(-aspect, aspect, -1.0, 1.0, -1.0, 1.0);
    } else {
        const double aspect = double(h) / double(w);
        glOrtho(-1.0, 1.0, -aspect, aspect, -1.0, 1.0);
    }
    glMatrixMode(GL_MODELVIEW);
}

void CGLSphere::paintGL()
{
    if (!isVisible())
        return;
    glClearColor(m_background[0], m_background[1], m_background[2], m_background[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!m_twoSpheres) {
        // Detail follows the width: at 200 pixels a filled ball gets 50 slices and stacks, any
        // other style 25.
        const int detail = m_drawStyle == GLU_FILL ? width() / 4 : width() / 8;
        GLSphere* sphere = GetSphere(0.75, detail, detail, m_drawStyle);
        // GetSphere returns null during shutdown; the background has been cleared by then, so the
        // widget just stays empty.
        if (!sphere)
            return;
        ApplyMaterial(m_material);
        sphere->Draw();
        return;
    }
    // Two smaller balls share the width, so each gets less detail.
    int detail = width() / 6;
    if (m_drawStyle != GLU_FILL)
        detail /= 2;
    GLSphere* sphere = GetSphere(0.4, detail, detail, m_drawStyle);
    if (!sphere)
        return;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    ApplyMaterial(m_material);
    glTranslated(-0.4, 0.0, 0.0);
    sphere->Draw();
    ApplyMaterial(m_secondMaterial);
    // Translations add up: -0.4 + 0.8 puts the second ball at 0.4. With radius 0.4 the two touch
    // at x = 0 and span -0.8..0.8.
    glTranslated(0.8, 0.0, 0.0);
    sphere->Draw();
    glPopMatrix();
}
