#ifndef VELORIX_GRAPHICS_GL_GLPIXELBUFFER_H
#define VELORIX_GRAPHICS_GL_GLPIXELBUFFER_H

#include <QColor>
#include <QGLFormat>
#include <QImage>
#include <QSize>

#include <memory>

class QGLWidget;
class QOpenGLFramebufferObject;

// A requested or obtained off-screen format: the toolkit format and the
// buffer sizes (-1 = default).
struct RGLFormat
{
    RGLFormat() = default;
    explicit RGLFormat(const QGLFormat& format) : glFormat(format) {}

    QGLFormat glFormat;
    int depthBufferSize = -1;
    int accumBufferSize = -1;
    int stencilBufferSize = -1;
    int alphaBufferSize = -1;
    int samples = -1;
    bool sampleBuffers = false;
};
using RGLPixelBufferFormat = RGLFormat;

// A hidden drawing surface of any size for captures. It is a framebuffer
// object inside the context of the widget it draws for, so the widget's
// display lists and cached primitives stay valid while drawing into it.
// Owned by RGLWidget while a capture runs.
class RGLPixelBuffer
{
public:
    // The widget whose context holds the buffer; without one the context
    // current at construction is used. Invalid when framebuffer objects are
    // missing or the buffer cannot be made.
    RGLPixelBuffer(const QSize& size, const RGLFormat& format, QGLWidget* widget = nullptr);
    virtual ~RGLPixelBuffer();
    RGLPixelBuffer(const RGLPixelBuffer&) = delete;
    RGLPixelBuffer& operator=(const RGLPixelBuffer&) = delete;

    bool isValid() const { return m_Valid; }
    // Makes the widget's context current with the buffer bound for drawing
    // and reading; false when invalid.
    bool makeCurrent();
    // Unbinds the buffer; false when invalid.
    bool doneCurrent();
    QSize size() const { return QSize(m_Width, m_Height); }
    // The framebuffer object's name; 0 when invalid.
    unsigned handle() const;
    RGLFormat format() const { return m_Format; }
    // The whole buffer, its first row at the image's bottom; grey reads the
    // luminance. Pixels equal to a valid transparent colour get alpha 0.
    QImage toImage(bool grey = false);
    void setTransparentColor(const QColor& color) { m_TransparentColor = color; }
    QColor transparentColor() const { return m_TransparentColor; }

    // Whether framebuffer objects exist; tested once a context is current.
    static bool hasOpenGLPbuffers();
    // The fixed sizes for an option the requested format asks for: depth 24,
    // alpha 8, stencil 8; no accumulation buffer.
    static RGLFormat ObtainedFormat(const RGLFormat& requested);

private:
    QGLWidget* m_Widget = nullptr; // not owned
    std::unique_ptr<QOpenGLFramebufferObject> m_Buffer;
    RGLFormat m_Format;
    QColor m_TransparentColor;
    int m_Width = -1;
    int m_Height = -1;
    bool m_Valid = false;
};

#endif
