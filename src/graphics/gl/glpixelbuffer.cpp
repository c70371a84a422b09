/*
 * Draws into a framebuffer object and reads it back as an image. The constructor makes the
 * widget's context current, checks for support and builds the buffer; an early return leaves the
 * object invalid, with size -1 by -1. A capture then runs makeCurrent, the drawing, toImage and
 * doneCurrent. The support test is kept once for the whole process.
 */
#include "graphics/gl/glpixelbuffer.h"

#include <QDebug>
#include <QGLWidget>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <GL/gl.h>

namespace {

struct Availability
{
    bool tested = false;
    bool available = false;
};

Availability& FramebufferAvailability()
{
    static Availability state;
    return state;
}

} // namespace

bool RGLPixelBuffer::hasOpenGLPbuffers()
{
    Availability& state = FramebufferAvailability();
    if (state.tested)
        return state.available;
    // Without a current context nothing can be asked: try again next time.
    if (!QOpenGLContext::currentContext())
        return false;
    state.tested = true;
    state.available = QOpenGLFramebufferObject::hasOpenGLFramebufferObjects();
    return state.available;
}

RGLFormat RGLPixelBuffer::ObtainedFormat(const RGLFormat& requested)
{
    // Copies the toolkit format alone, so buffer sizes set in the request are dropped and stay -1
    // unless an option below fills them.
    RGLFormat obtained(requested.glFormat);
    QGLFormat& f = obtained.glFormat;
    f.setDoubleBuffer(false);
    f.setAccum(false);
    f.setStereo(false);
    f.setDirectRendering(true);
    f.setRgba(true);
    if (requested.glFormat.depth())
        obtained.depthBufferSize = 24;
    if (requested.glFormat.alpha())
        obtained.alphaBufferSize = 8;
    if (requested.glFormat.stencil())
        obtained.stencilBufferSize = 8;
    return obtained;
}

RGLPixelBuffer::RGLPixelBuffer(const QSize& size, const RGLFormat& format, QGLWidget* widget) : m_Widget(widget)
{
    // Must come first: both the support test and the new framebuffer object use the context that
    // is current.
    if (m_Widget)
        m_Widget->makeCurrent();
    if (!hasOpenGLPbuffers())
        return;
    if (size.width() <= 0 || size.height() <= 0) {
        qWarning("RGLPixelBuffer: Unable to create pbuffer [w=%d, h=%d] - giving up.", size.width(),
                 size.height());
        return;
    }
    m_Format = ObtainedFormat(format);
    QOpenGLFramebufferObjectFormat fboFormat;
    fboFormat.setAttachment(format.glFormat.stencil() ? QOpenGLFramebufferObject::CombinedDepthStencil
                                                      : QOpenGLFramebufferObject::Depth);
    fboFormat.setInternalTextureFormat(format.glFormat.alpha() ? GL_RGBA8 : GL_RGB8);
    m_Buffer = std::make_unique<QOpenGLFramebufferObject>(size, fboFormat);
    if (!m_Buffer->isValid()) {
        qWarning("RGLPixelBuffer: Unable to create pbuffer [w=%d, h=%d] - giving up.", size.width(),
                 size.height());
        m_Buffer.reset();
        return;
    }
    m_Width = m_Buffer->width();
    m_Height = m_Buffer->height();
    m_Valid = true;
}

RGLPixelBuffer::~RGLPixelBuffer()
{
    if (m_Buffer) {
        // The widget must still be alive here. Its context stays current until m_Buffer is
        // destroyed, which happens after this body.
        if (m_Widget)
            m_Widget->makeCurrent();
        m_Buffer->release();
    }
}

bool RGLPixelBuffer::makeCurrent()
{
    if (!m_Valid)
        return false;
    if (m_Widget)
        m_Widget->makeCurrent();
    return m_Buffer->bind();
}

bool RGLPixelBuffer::doneCurrent()
{
    if (!m_Valid)
        return false;
    return m_Buffer->release();
}

unsigned RGLPixelBuffer::handle() const
{
    return m_Valid ? m_Buffer->handle() : 0;
}

// Leaves the buffer bound and the pack settings changed; doneCurrent ends the drawing into it.
QImage RGLPixelBuffer::toImage(bool grey)
{
    if (!m_Valid || !makeCurrent())
        return QImage();
    const int channels = grey ? 1 : 3;
    QByteArray pixels(qsizetype(m_Width) * m_Height * channels, '\0');
    // Rows must be tightly packed, as the loop below steps by width times channels. With the
    // default alignment of 4, a 5 pixel RGB row would take 16 bytes instead of 15.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_SWAP_BYTES, 0);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    // A luminance read adds up the scaled red, green and blue, so the scales act as weights: pure
    // red 255 gives 76. They are context state and go back to 1 afterwards.
    if (grey) {
        glPixelTransferf(GL_RED_SCALE, 0.299f);
        glPixelTransferf(GL_GREEN_SCALE, 0.587f);
        glPixelTransferf(GL_BLUE_SCALE, 0.114f);
    }
    glReadPixels(0, 0, m_Width, m_Height, grey ? GL_LUMINANCE : GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    if (grey) {
        glPixelTransferf(GL_RED_SCALE, 1.0f);
        glPixelTransferf(GL_GREEN_SCALE, 1.0f);
        glPixelTransferf(GL_BLUE_SCALE, 1.0f);
    }
    const bool keyed = m_TransparentColor.isValid();
    QImage image(m_Width, m_Height, keyed ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // An invalid colour also reads as black here, hence the separate keyed test.
    const QRgb key = m_TransparentColor.rgb() & 0xffffff;
    const auto* data = reinterpret_cast<const uchar*>(pixels.constData());
    for (int y = 0; y < m_Height; ++y) {
        const uchar* row = data + qsizetype(y) * m_Width * channels;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(m_Height - 1 - y));
        for (int x = 0; x < m_Width; ++x) {
            const uchar* p = row + x * channels;
            const QRgb rgb = grey ? qRgb(p[0], p[0], p[0]) : qRgb(p[0], p[1], p[2]);
            out[x] = (keyed && (rgb & 0xffffff) == key) ? (rgb & 0xffffff) : rgb;
        }
    }
    return image;
}
