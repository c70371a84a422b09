#ifndef VELORIX_GRAPHICS_GL_GLSPHERE_H
#define VELORIX_GRAPHICS_GL_GLSPHERE_H

#include "graphics/gl/glmaterial.h"
#include "graphics/gl/glwidget.h"

// The lit preview ball of the colour dialogs: shows a material as the views
// would draw it, on the view's background; the surface dialog shows the two
// sides of a surface as two balls side by side. Owned by its parent widget.
class CGLSphere : public RGLWidget
{
    Q_OBJECT

public:
    explicit CGLSphere(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    // The record is copied; null is ignored.
    void SetMaterial(const CGLMaterial* material);
    // The right-hand ball's material while two are shown.
    void SetSecondMaterial(const CGLMaterial* material);
    void SetTwoSpheres(bool twoSpheres);
    // GLU_FILL or GLU_LINE.
    void SetDrawStyle(int drawStyle);
    // A disabled widget shows the background a tenth darker (or, when it is
    // black, a tenth lighter), so the ball reads as inactive.
    void SetBackgroundColor(float red, float green, float blue, float alpha);

    const CGLMaterial& Material() const { return m_material; }
    const CGLMaterial& SecondMaterial() const { return m_secondMaterial; }
    bool TwoSpheres() const { return m_twoSpheres; }
    const float* BackgroundColor() const { return m_background; }
    int DrawStyle() const { return m_drawStyle; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    void RedrawIfVisible();
    static void ApplyMaterial(const CGLMaterial& material);

    float m_background[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    CGLMaterial m_material;
    CGLMaterial m_secondMaterial;
    int m_drawStyle;
    bool m_twoSpheres = false;
};

#endif
