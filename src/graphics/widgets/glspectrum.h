#ifndef VELORIX_GRAPHICS_WIDGETS_GLSPECTRUM_H
#define VELORIX_GRAPHICS_WIDGETS_GLSPECTRUM_H

#include "graphics/gl/glwidget.h"

// A banded colour ramp: the charge panel's two-channel scale (full first
// channel through black to the second) and the surface-map tool bar's
// rainbow. Band 0 lies at the left, or at the top when vertical.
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
    void Channels(int& first, int& second) const
    {
        first = m_FirstChannel;
        second = m_SecondChannel;
    }
    int Orientation() const { return m_Orientation; }
    bool Rainbow() const { return m_Rainbow; }
    // The red, green, blue of band i of count in the given mode and channels
    // (1 red, 2 green, 3 blue); a value may dip below 0, which drawing clamps.
    static void BandColor(int i, int count, int first, int second, bool rainbow, float rgb[3]);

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
