#ifndef VELORIX_GRAPHICS_GLSPECTRUM_H
#define VELORIX_GRAPHICS_GLSPECTRUM_H

#include "graphics/glwidget.h"

// A banded colour ramp (the surface-map tool bar's and the charge colouring's
// scale). For now a shell that keeps its bands, channels and orientation and
// draws an empty strip; the bands come with the colour widgets' own work.
class CGLSpectrum : public RGLWidget
{
    Q_OBJECT

public:
    CGLSpectrum(QWidget* parent, const char* name, bool rainbow);

    // 2..99 is taken, anything else ignored.
    void SetNumColors(int count);
    int NumColors() const { return m_Bands; }
    // Taken only when they differ and neither is 0.
    void SetChannels(int first, int second);
    int Orientation() const { return m_Orientation; }
    bool Rainbow() const { return m_Rainbow; }

public slots:
    void setOrientation(Qt::Orientation orientation);

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    int m_Orientation = 0;
    int m_Bands = 0;
    int m_FirstChannel = 0;
    int m_SecondChannel = 0;
    bool m_Rainbow = false;
};

#endif
