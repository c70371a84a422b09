#ifndef VELORIX_GRAPHICS_WIDGETS_GLCOLORBAR_H
#define VELORIX_GRAPHICS_WIDGETS_GLCOLORBAR_H

#include "graphics/gl/glwidget.h"

// A strip shaded from a start colour to an end colour; the RGB selector shows
// one per channel so the user sees where each slider leads. Owned by its
// parent widget.
class CGLColorBar : public RGLWidget
{
    Q_OBJECT

public:
    explicit CGLColorBar(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    void SetStartColor(float red, float green, float blue, float alpha);
    void SetEndColor(float red, float green, float blue, float alpha);
    void SetColors(const float start[4], const float end[4]);
    // Integer channels 0..255, clamped; alpha 1.
    void SetColorsRGB(int startRed, int startGreen, int startBlue, int endRed, int endGreen, int endBlue);

    const float* StartColor() const { return m_start; }
    const float* EndColor() const { return m_end; }
    // 0 horizontal, 1 vertical.
    int Orientation() const { return m_orientation; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setOrientation(Qt::Orientation orientation);

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    void RedrawIfVisible();

    float m_start[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    float m_end[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    int m_orientation = 0;
};

// The set-up shared by the flat colour widgets: identity matrices and colour
// material for ambient and diffuse.
void InitFlatColorGL();
// Viewport over the widget and a -1..1 square; false, with a warning naming
// the caller, for a size below one pixel.
bool ResizeFlatColorGL(const char* caller, int w, int h);

#endif
