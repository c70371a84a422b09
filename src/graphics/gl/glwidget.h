#ifndef VELORIX_GRAPHICS_GL_GLWIDGET_H
#define VELORIX_GRAPHICS_GL_GLWIDGET_H

#include <QGLContext>
#include <QGLWidget>

#include <memory>

class GLCylinder;
class GLDisk;
class GLFont;
class GLSphere;
class RGLPixelBuffer;
struct GLDiskParams;

// A context that reports the format the toolkit actually gave it.
class RGLContext : public QGLContext
{
public:
    RGLContext(const QGLFormat& format, QPaintDevice* device) : QGLContext(format, device) {}

protected:
    bool chooseContext(const QGLContext* shareContext = nullptr) override;
};

// The base of every OpenGL widget of the program. Every widget of one
// requested format shares its display lists with one hidden share widget of
// that format; the primitive caches are kept per share context. For captures
// a widget draws into a framebuffer object inside its own context (the
// "pixel buffer" when the preferences allow it, else the fallback target),
// so its lists and cached primitives stay valid off screen.
class RGLWidget : public QGLWidget
{
    Q_OBJECT

public:
    enum CaptureKind { NoCapture = 0, ImageCapture = 1, PrinterCapture = 2, MovieCapture = 3 };
    enum OffScreenState { OnScreen = 0, PixelBufferState = 1, PixmapState = 2 };

    explicit RGLWidget(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    RGLWidget(const QGLFormat& format, QWidget* parent = nullptr, const char* name = nullptr,
              Qt::WindowFlags flags = {});
    ~RGLWidget() override;

    // The toolkit's makeCurrent, with the off-screen target bound while one
    // is in use. The toolkit's own is not virtual: call this one.
    void makeCurrent();
    // Replaces the context; the share context is always the one of the
    // context's format (or none). The toolkit's own is not virtual.
    void setContext(QGLContext* context, const QGLContext* share = nullptr, bool deleteOld = true);
    // Frees the primitive caches of the widget's share context.
    virtual void FreeGLResources();

    // The capture cycle: create, then pause (end) and resume (begin)
    // between tiles or frames, then delete. Set the capture kind first.
    bool createPixelContext();
    void beginPixelContext();
    void endPixelContext();
    void deletePixelContext();

    int CaptureKindValue() const { return m_CaptureKind; }
    void SetCaptureKind(int kind) { m_CaptureKind = kind; }
    int OffScreenStateValue() const { return m_OffScreenState; }
    bool HasPixelBuffer() const { return m_PixelBuffer != nullptr; }
    bool HasPixmapTarget() const { return m_PixmapTarget != nullptr; }

    // The cached primitives of the widget's share context; none once the
    // program has begun to shut down.
    GLDisk* GetDisk(const GLDiskParams& params);
    GLFont* GetFont(int style, int size, const QString& faceName, unsigned int color, int resolution,
                    double depth);
    GLCylinder* GetCylinder(double baseRadius, double topRadius, double height, int slices, int stacks,
                            int drawStyle, int caps);
    GLSphere* GetSphere(double radius, int slices, int stacks, int drawStyle);

    static QGLWidget* GetShareWidget(const QGLFormat& format, bool offScreen);
    static const QGLContext* GetShareContext(const QGLContext* context);
    static int ShareRecordCount();
    static bool VertexArraysEnabled();
    static bool CheckGLError();
    static void CleanUp();

private:
    void LogTargetFormat(const QGLFormat& format);

    std::unique_ptr<RGLPixelBuffer> m_PixelBuffer;
    // The fallback target, standing for the former pixmap context.
    std::unique_ptr<RGLPixelBuffer> m_PixmapTarget;
    const QGLContext* m_SavedContext = nullptr; // the window context; never replaced here
    int m_OffScreenState = OnScreen;
    int m_CaptureKind = NoCapture;
};

#endif
