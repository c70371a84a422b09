/*
 * Gives the GL views a common base that shares cached primitives between contexts and can redirect
 * drawing to an off-screen target. Each requested format has a hidden share widget, and the caches
 * are keyed by its context, so views of one format reuse the same records. For a capture,
 * createPixelContext builds a target, endPixelContext and beginPixelContext switch away from it
 * and back, and deletePixelContext drops it; makeCurrent follows m_OffScreenState throughout.
 * CleanUp releases the caches and the share widgets at exit.
 */
#include "graphics/gl/glwidget.h"

#include "dialogs/preferences/prefdata.h"
#include "graphics/gl/glfont.h"
#include "graphics/gl/glpixelbuffer.h"
#include "graphics/gl/glprimitives.h"
#include "main/app/gapp.h"
#include "main/window/appwindow.h"
#include "utils/core/trace.h"

#include <QDebug>
#include <GL/glu.h>

#include <vector>

namespace {

// One hidden share widget per requested format and kind; only added, all
// deleted by RGLWidget::CleanUp.
struct ShareEntry
{
    std::unique_ptr<QGLWidget> widget;
    // Part of the lookup key, together with the format the widget's context was requested with.
    bool offScreen = false;
};

std::vector<std::unique_ptr<ShareEntry>>& ShareList()
{
    // Never destroyed with the statics, which run after the application
    // object is gone; RGLWidget::CleanUp deletes the widgets at exit.
    static auto* list = new std::vector<std::unique_ptr<ShareEntry>>;
    return *list;
}

// Process-wide answer of VertexArraysEnabled; environmentRead keeps the environment from being
// consulted more than once.
struct VertexArraySwitch
{
    bool environmentRead = false;
    bool enabled = true;
};

VertexArraySwitch& VertexArrays()
{
    static VertexArraySwitch state;
    return state;
}

// Null stands for all contexts. The share widgets must still exist at this point, because deleting
// a display list may need one of their contexts made current.
void FreeAllCaches()
{
    GLDiskFactory::Free(nullptr);
    GLFontFactory::Free(nullptr);
    GLCylinderFactory::Free(nullptr);
    GLSphereFactory::Free(nullptr);
}

} // namespace

// Changes nothing in the choice and returns the base result; it only logs the format obtained,
// which can differ from the one requested.
bool RGLContext::chooseContext(const QGLContext* shareContext)
{
    const bool ok = QGLContext::chooseContext(shareContext);
    const QGLFormat f = format();
    qCDebug(VelorixTrace,
        "RGLContext:: %s context: RGBA %d  depth %d  alpha %d  stencil %d  accum %d  double %d  direct %d",
        deviceIsPixmap() ? "Pixmap" : "Screen", f.rgba(), f.depthBufferSize(), f.alphaBufferSize(),
        f.stencilBufferSize(), f.accumBufferSize(), f.doubleBuffer(), f.directRendering());
    return ok;
}

RGLWidget::RGLWidget(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RGLWidget(QGLFormat::defaultFormat(), parent, name, flags)
{
}

// The share widget is looked up, or created, while the base class is being constructed, so the new
// context can join its share group from the start. GetShareWidget makes a plain QGLWidget, not an
// RGLWidget, so this does not recurse.
RGLWidget::RGLWidget(const QGLFormat& format, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QGLWidget(new QGLContext(format), parent, GetShareWidget(format, false), flags)
{
    if (name)
        setObjectName(QLatin1String(name));
}

RGLWidget::~RGLWidget()
{
    if (isValid()) {
        // The base version is called on purpose: the class's own makeCurrent could still select
        // the off-screen target that is about to be destroyed.
        QGLWidget::makeCurrent();
        if (m_PixelBuffer || m_PixmapTarget) {
            m_PixelBuffer.reset();
            m_PixmapTarget.reset();
        }
        // The records of a context that shares nothing die with it; shared
        // ones belong to the hidden share widget and stay for the others.
        const QGLContext* share = GetShareContext(context());
        if (share == context())
            RGLWidget::FreeGLResources();
    }
}

// Picks the off-screen target only when the state names it and it exists and is valid; otherwise
// falls back to the window's own context. With none of these valid, the current context stays as
// it was.
void RGLWidget::makeCurrent()
{
    if (m_OffScreenState == PixelBufferState && m_PixelBuffer && m_PixelBuffer->isValid()) {
        m_PixelBuffer->makeCurrent();
    } else if (m_OffScreenState == PixmapState && m_PixmapTarget && m_PixmapTarget->isValid()) {
        m_PixmapTarget->makeCurrent();
    } else if (isValid()) {
        QGLWidget::makeCurrent();
    }
}

// For a non-null newContext the caller's share argument is not used as given: it is replaced by
// the context of the hidden share widget, and only if that was requested with the same format.
// Otherwise the new context shares with nothing. A null newContext passes share through unchanged.
void RGLWidget::setContext(QGLContext* newContext, const QGLContext* share, bool deleteOld)
{
    if (newContext) {
        if (newContext == share) {
            share = nullptr;
        } else {
            const QGLContext* candidate = GetShareContext(newContext);
            share = (candidate && candidate != newContext
                     && candidate->requestedFormat() == newContext->requestedFormat())
                        ? candidate
                        : nullptr;
        }
    }
    // Must come before the base call, which deletes the old context; FreeGLResources finds the
    // cached records through that context.
    if (deleteOld)
        FreeGLResources();
    qCDebug(VelorixTrace, "RGLWidget::setContext( %p, %p, %d )", static_cast<void*>(newContext),
             static_cast<const void*>(share), deleteOld ? 1 : 0);
    QGLWidget::setContext(newContext, share, deleteOld);
}

// Frees by share context, so this also drops records that other views of the same format draw
// from. Primitive pointers fetched earlier should not be used afterwards.
void RGLWidget::FreeGLResources()
{
    const QGLContext* share = GetShareContext(context());
    GLDiskFactory::Free(share);
    GLFontFactory::Free(share);
    GLCylinderFactory::Free(share);
    GLSphereFactory::Free(share);
}

void RGLWidget::LogTargetFormat(const QGLFormat& format)
{
    qCDebug(VelorixTrace, "pixmapCtx::Direct = %d", format.directRendering() ? 1 : 0);
    qCDebug(VelorixTrace, "pixmapCtx::Double = %d", format.doubleBuffer() ? 1 : 0);
    qCDebug(VelorixTrace, "pixmapCtx::Alpha  = %d", format.alpha() ? 1 : 0);
    // The target lives in the widget's own context, which shares its lists.
    qCDebug(VelorixTrace, "pixmapCtx::Share  = %d", context() && context()->isSharing() ? 1 : 0);
}

// Drops any earlier target, then tries a pixel buffer if the preference for the capture kind asks
// for one, then the fallback target. True means the target is current and already set up by
// initializeGL and resizeGL; false means drawing is back on the window with no target left.
bool RGLWidget::createPixelContext()
{
    deletePixelContext();
    makeCurrent();
    m_SavedContext = context();

    bool usePixelBuffer = false;
    bool generic = false;
    const CPrefRecord& prefs = GlobalPrefData()->record;
    bool known = true;
    switch (m_CaptureKind) {
    case ImageCapture:
        usePixelBuffer = prefs.m_ImageCapturePixelBuffer;
        generic = prefs.m_ImageCaptureGenericPixelFormat;
        break;
    case PrinterCapture:
        usePixelBuffer = prefs.m_PrinterCapturePixelBuffer;
        generic = prefs.m_PrinterCaptureGenericPixelFormat;
        break;
    case MovieCapture:
        usePixelBuffer = prefs.m_MovieCapturePixelBuffer;
        generic = prefs.m_MovieCaptureGenericPixelFormat;
        break;
    default:
        // An unlisted capture kind has no preferences: it skips the pixel buffer, and its fallback
        // format asks for direct rendering.
        known = false;
        break;
    }
    const QSize size(width(), height());
    if (known && usePixelBuffer && RGLPixelBuffer::hasOpenGLPbuffers()) {
        RGLFormat format(context() ? context()->requestedFormat() : QGLFormat::defaultFormat());
        format.glFormat.setDoubleBuffer(false);
        auto buffer = std::make_unique<RGLPixelBuffer>(size, format, this);
        if (buffer->isValid()) {
            m_PixelBuffer = std::move(buffer);
            // The state has to be set before makeCurrent, which would otherwise select the window
            // and leave the set-up below to run there.
            m_OffScreenState = PixelBufferState;
            makeCurrent();
            initializeGL();
            resizeGL(size.width(), size.height());
            return true;
        }
        qWarning("OpenGL pbuffer is invalid");
    } else {
        qWarning("OpenGL pbuffers are disabled.");
    }

    // The fallback target. A software ("generic") format cannot be chosen
    // for a target inside the widget's context, so that preference only
    // shows in the logged format.
    QGLFormat format = QGLFormat::defaultFormat();
    format.setDoubleBuffer(false);
    format.setDirectRendering(!(known && generic));
    format.setAlpha(true);
    auto target = std::make_unique<RGLPixelBuffer>(size, RGLFormat(format), this);
    LogTargetFormat(format);
    if (target->isValid()) {
        m_PixmapTarget = std::move(target);
        m_OffScreenState = PixmapState;
        makeCurrent();
        initializeGL();
        resizeGL(size.width(), size.height());
        return true;
    }
    qWarning("RGLWidget::createPixelContext failed! Cannot set print context.");
    m_SavedContext = nullptr;
    QGLWidget::makeCurrent();
    return false;
}

// Only switches drawing away from the target, which is kept so that beginPixelContext can resume
// it. The window is not made current here; that takes a later makeCurrent.
void RGLWidget::endPixelContext()
{
    if (m_OffScreenState == PixelBufferState && m_PixelBuffer)
        m_PixelBuffer->doneCurrent();
    else if (m_OffScreenState == PixmapState && m_PixmapTarget)
        m_PixmapTarget->doneCurrent();
    m_OffScreenState = OnScreen;
}

// Sets the state only, so makeCurrent must follow before drawing. Without a target the state stays
// as it is.
void RGLWidget::beginPixelContext()
{
    if (m_PixelBuffer)
        m_OffScreenState = PixelBufferState;
    else if (m_PixmapTarget)
        m_OffScreenState = PixmapState;
}

void RGLWidget::deletePixelContext()
{
    // With nothing to drop, return early and spare the window a needless initializeGL and
    // resizeGL.
    if (m_OffScreenState == OnScreen && !m_PixelBuffer && !m_PixmapTarget)
        return;
    // The targets lived in this widget's context: its display lists and
    // cached primitives are still good and are kept.
    QGLWidget::makeCurrent();
    m_OffScreenState = OnScreen;
    m_SavedContext = nullptr;
    m_PixelBuffer.reset();
    m_PixmapTarget.reset();
    makeCurrent();
    // createPixelContext ran both set-up calls for the target in this same context, so the
    // window's GL state and viewport have to be established again.
    initializeGL();
    resizeGL(width(), height());
}

// Unlike the other getters, this one does not substitute the share context: the context is part of
// params, and the caller decides which one keys the record. Null during shutdown, as with the
// others.
GLDisk* RGLWidget::GetDisk(const GLDiskParams& params)
{
    if (AppShuttingDown())
        return nullptr;
    return GLDiskFactory::Get(params);
}

// Besides fetching the font, each call switches texturing and blending in the current context, on
// for style 5 and off for the rest, even when the font is cached. The right context must therefore
// be current, and the setting stays in force after the return.
GLFont* RGLWidget::GetFont(int style, int size, const QString& faceName, unsigned int color, int resolution,
                           double depth)
{
    if (AppShuttingDown())
        return nullptr;
    if (style == 5) {
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_BLEND);
    }
    return GLFontFactory::Get(GetShareContext(context()), style, size, faceName, color, resolution, depth);
}

GLCylinder* RGLWidget::GetCylinder(double baseRadius, double topRadius, double height, int slices, int stacks,
                                   int drawStyle, int caps)
{
    if (AppShuttingDown())
        return nullptr;
    return GLCylinderFactory::Get(GetShareContext(context()), baseRadius, topRadius, height, slices, stacks,
                                  drawStyle, caps);
}

GLSphere* RGLWidget::GetSphere(double radius, int slices, int stacks, int drawStyle)
{
    if (AppShuttingDown())
        return nullptr;
    return GLSphereFactory::Get(GetShareContext(context()), radius, slices, stacks, drawStyle);
}

// Returns the one hidden widget for this format and kind, creating it on first use; the list keeps
// ownership. Two views requesting equal formats get the same widget, while a differing format adds
// an entry.
QGLWidget* RGLWidget::GetShareWidget(const QGLFormat& format, bool offScreen)
{
    auto& list = ShareList();
    ShareEntry* entry = nullptr;
    for (auto& candidate : list) {
        const QGLFormat requested = candidate->widget && candidate->widget->context()
                                        ? candidate->widget->context()->requestedFormat()
                                        : QGLFormat::defaultFormat();
        // Requested formats are compared because the driver may grant something else; comparing
        // the actual format could miss the entry and add another for each view.
        if (candidate->offScreen == offScreen && requested == format) {
            entry = candidate.get();
            break;
        }
    }
    if (!entry) {
        list.push_back(std::make_unique<ShareEntry>());
        entry = list.back().get();
        entry->offScreen = offScreen;
    }
    if (entry->widget)
        return entry->widget.get();

    qCDebug(VelorixTrace, "RGLWidget::m_ShareList new format (cnt = %d)", int(list.size()));
    entry->widget = std::make_unique<QGLWidget>(new RGLContext(format, nullptr), nullptr, nullptr);
    QGLWidget* widget = entry->widget.get();
    widget->setObjectName(QStringLiteral("shared_qglwidget"));
    widget->resize(10, 10);
    // A native (never shown) window lets the share context be made current
    // when a cache must free lists while no view of the group exists.
    widget->setAttribute(Qt::WA_DontShowOnScreen);
    widget->winId();
    qCDebug(VelorixTrace, "ShareWidget = %p  context = %p", static_cast<void*>(widget),
        static_cast<const void*>(widget->context()));
    const QGLFormat actual = widget->context() ? widget->context()->format() : format;
    qCDebug(VelorixTrace).noquote() << QStringLiteral("  OffScreen     = %1").arg(offScreen ? 1 : 0);
    qCDebug(VelorixTrace).noquote()
        << QStringLiteral("  Render Direct = %1").arg(actual.directRendering() ? 1 : 0);
    qCDebug(VelorixTrace).noquote()
        << QStringLiteral("  Double Buffer = %1").arg(actual.doubleBuffer() ? 1 : 0);
    return widget;
}

// A valid context that shares with nobody is its own key. Any other is mapped to the hidden widget
// of its requested format, which may create that widget, so even a lookup can add to the list.
// Null gives null.
const QGLContext* RGLWidget::GetShareContext(const QGLContext* context)
{
    if (!context)
        return nullptr;
    if (context->isValid() && !context->isSharing())
        return context;
    QGLWidget* widget = GetShareWidget(context->requestedFormat(), false);
    return widget ? widget->context() : context;
}

int RGLWidget::ShareRecordCount()
{
    return int(ShareList().size());
}

// The variable is read at the first call and the answer kept, so later changes to the environment
// have no effect. Any non-empty value switches the arrays off, even "0".
bool RGLWidget::VertexArraysEnabled()
{
    VertexArraySwitch& state = VertexArrays();
    if (!state.environmentRead) {
        state.environmentRead = true;
        if (!GApp::EnvironmentVariable(QStringLiteral("GL_NO_VERTEX_ARRAYS")).isEmpty()) {
            state.enabled = false;
            qWarning("OpenGL vertex arrays are disabled");
        }
    }
    return state.enabled;
}

// True means an error was found and logged. glGetError clears the flag it reports, so a second
// call does not return the same error again, though another one may still be pending.
bool RGLWidget::CheckGLError()
{
    const GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return false;
    qWarning("OpenGL Error: %s", reinterpret_cast<const char*>(gluErrorString(error)));
    return true;
}

void RGLWidget::CleanUp()
{
    qCDebug(VelorixTrace, "RGLWidget::CleanUp() releasing shared resources");
    // The caches go first, while the share contexts are still there to delete their display lists
    // in; clearing the share list then destroys those contexts.
    FreeAllCaches();
    ShareList().clear();
}
