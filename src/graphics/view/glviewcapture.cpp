/*
 * Renders the scene into an off-screen target and hands it back as a raw buffer or, built from
 * that buffer, as a QImage. For a scale above 1 the scene is drawn scale x scale times, and the GL
 * pack parameters put each tile in its place in one large picture. Events run between tiles, so
 * the view can be deleted in the middle of a capture, and the tile loop tests for that before it
 * touches a member again. Rows arrive bottom first, as OpenGL delivers them, and the QImage step
 * turns them over.
 */
#include "graphics/view/glviewwidget.h"

#include "graphics/view/displaydata.h"
#include "main/app/appicon.h"

#include <QCoreApplication>
#include <QIcon>
#include <QProgressDialog>

#include <cstdlib>
#include <limits>
#include <memory>

namespace {

// The six pack parameters a read-back changes, restored afterwards.
struct PackState
{
    GLint swapBytes = 0, lsbFirst = 0, rowLength = 0, skipRows = 0, skipPixels = 0, alignment = 4;

    void Save()
    {
        glGetIntegerv(GL_PACK_SWAP_BYTES, &swapBytes);
        glGetIntegerv(GL_PACK_LSB_FIRST, &lsbFirst);
        glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
        glGetIntegerv(GL_PACK_SKIP_ROWS, &skipRows);
        glGetIntegerv(GL_PACK_SKIP_PIXELS, &skipPixels);
        glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    }
    void Restore() const
    {
        glPixelStorei(GL_PACK_SWAP_BYTES, swapBytes);
        glPixelStorei(GL_PACK_LSB_FIRST, lsbFirst);
        glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
        glPixelStorei(GL_PACK_SKIP_ROWS, skipRows);
        glPixelStorei(GL_PACK_SKIP_PIXELS, skipPixels);
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    }
};

} // namespace

// The caller owns the returned buffer and must release it with std::free. It holds scale * width
// by scale * height pixels without row padding, three bytes each in colour and one in grey. Null
// comes back for a refused scale, a failed context, an empty view, a failed allocation or a view
// deleted during the capture.
unsigned char* CGLViewWidget::GrabPixels(int scale, bool colour, bool showProgress)
{
    // The factor may come from an edited settings file: a picture whose side
    // or tile count an int cannot hold is refused.
    const long long side = (long long)scale * std::max(viewWidth, viewHeight);
    // 46340 is the largest factor whose square fits a 32-bit int: 46340 * 46340 + 2 = 2147395602
    // still fits the step count below, while 46341 squared does not.
    if (scale < 1 || scale > 46340 || side > std::numeric_limits<int>::max())
        return nullptr;
    capturing = true;
    lastCaptureTiles = 0;
    lastCaptureSteps = scale * scale + 2;
    std::unique_ptr<QProgressDialog> progress;
    if (showProgress) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Capturing Image"), QString(), 0,
                                                     lastCaptureSteps, this);
        progress->setObjectName(QStringLiteral("progress"));
        progress->setWindowTitle(QStringLiteral("Snapshot"));
        progress->setWindowIcon(QIcon(AppIcon(0)));
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setMinimumDuration(0);
        progress->setValue(0);
        progress->setValue(1);
    }
    // Shared by the normal end and the failed context. It writes to a member, so it must not run
    // once the view has been deleted; abandon below takes that path instead.
    const auto finish = [&]() {
        if (progress)
            progress->setValue(lastCaptureSteps);
        progress.reset();
        capturing = false;
    };

    // Only a context made by this call is deleted at the end. One that was already off screen
    // stays for whoever set it up.
    const bool created = OffScreenStateValue() == OnScreen;
    if (created && !createPixelContext()) {
        qWarning("createPixelContext() failed!");
        deletePixelContext();
        finish();
        return nullptr;
    }
    makeCurrent();
    // The off-screen target is a framebuffer object: its one colour
    // attachment stands where the front-left buffer was.
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    tileCount = scale;

    const int w = viewWidth, h = viewHeight, n = scale;
    const int channels = colour ? 3 : 1;
    const GLenum format = colour ? GL_RGB : GL_LUMINANCE;
    // Sizes in 64 bits: a large picture must not wrap around.
    const unsigned long long bytes = (unsigned long long)n * n * unsigned(std::max(w, 0)) * unsigned(std::max(h, 0))
                                     * unsigned(channels);
    unsigned char* pixels = nullptr;
    if (w > 0 && h > 0 && bytes <= std::numeric_limits<size_t>::max())
        pixels = static_cast<unsigned char*>(std::malloc(size_t(bytes)));
    if (pixels) {
        makeCurrent();
        // A GL_LUMINANCE read-back adds the three channels, so weights that sum to 1 turn the sum
        // into a grey value: pure green gives 0.587 * 255, about 150. The scales are context state
        // and go back to 1 after the last tile.
        if (!colour) {
            glPixelTransferf(GL_RED_SCALE, 0.299f);
            glPixelTransferf(GL_GREEN_SCALE, 0.587f);
            glPixelTransferf(GL_BLUE_SCALE, 0.114f);
        }
        PackState saved;
        saved.Save();
        glPixelStorei(GL_PACK_SWAP_BYTES, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // The events between tiles may delete this view (its window closed):
        // false then, and nothing of it may be touched any more.
        const QPointer<CGLViewWidget> alive(this);
        // Steps out of the pixel context with the capture kind cleared, so that events handled
        // here meet the view in its ordinary state, then sets both up again. Setting the value of
        // a modal progress box runs the events itself; without a box they are run explicitly.
        const auto handOff = [&]() {
            const int kind = CaptureKindValue();
            SetCaptureKind(NoCapture);
            endPixelContext();
            if (progress)
                progress->setValue(progress->value() + 1);
            else
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (!alive)
                return false;
            SetCaptureKind(kind);
            beginPixelContext();
            return true;
        };
        // The box was this view's child and went with it.
        const auto abandon = [&]() -> unsigned char* {
            (void)progress.release();
            std::free(pixels);
            return nullptr;
        };
        if (n < 2) {
            glPixelStorei(GL_PACK_ROW_LENGTH, 0);
            glPixelStorei(GL_PACK_SKIP_ROWS, 0);
            glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
            resizeGL(w, h);
            paintGL();
            ++lastCaptureTiles;
            glReadPixels(0, 0, w, h, format, GL_UNSIGNED_BYTE, pixels);
            if (!handOff())
                return abandon();
        } else {
            for (int r = 0; r < n; ++r) {
                for (int c = 0; c < n; ++c) {
                    ++tileIndex;
                    makeCurrent();
                    glReadBuffer(GL_COLOR_ATTACHMENT0);
                    glPixelStorei(GL_PACK_SWAP_BYTES, 0);
                    glPixelStorei(GL_PACK_ALIGNMENT, 1);
                    // Places the tile inside the full picture; tile row 0 is the bottom one. With
                    // n = 2, w = 100 and h = 50, tile r = 1, c = 1 skips 50 rows of 200 pixels and
                    // then 100 pixels, so it starts at pixel 10100. The parameters are set again
                    // for each tile because events ran since the last one.
                    glPixelStorei(GL_PACK_ROW_LENGTH, w * n);
                    glPixelStorei(GL_PACK_SKIP_ROWS, r * h);
                    glPixelStorei(GL_PACK_SKIP_PIXELS, c * w);
                    resizeGL(w, h);
                    paintGL();
                    ++lastCaptureTiles;
                    glReadPixels(0, 0, w, h, format, GL_UNSIGNED_BYTE, pixels);
                    if (!handOff())
                        return abandon();
                }
            }
            tileIndex = 0;
            makeCurrent();
            resizeGL(w, h);
        }
        makeCurrent();
        saved.Restore();
        if (!colour) {
            glPixelTransferf(GL_RED_SCALE, 1.0f);
            glPixelTransferf(GL_GREEN_SCALE, 1.0f);
            glPixelTransferf(GL_BLUE_SCALE, 1.0f);
        }
    }
    tileCount = 1;
    if (created)
        deletePixelContext();
    finish();
    return pixels;
}

QImage CGLViewWidget::GrabImage(int scale, bool colour, bool transparentBackground, bool showProgress)
{
    const int w = viewWidth, h = viewHeight;
    unsigned char* pixels = GrabPixels(scale, colour, showProgress);
    if (!pixels)
        return QImage();
    const int imageWidth = scale * w, imageHeight = scale * h;
    QImage image(imageWidth, imageHeight, transparentBackground ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) {
        std::free(pixels);
        return image;
    }
    // A byte is never -1, so without a transparent background no pixel can match.
    int background[3] = {-1, -1, -1};
    if (transparentBackground) {
        float rgba[4];
        BackgroundColor(rgba, true);
        // Adding 0.5 rounds to the nearest byte value: 0.5 * 255 + 0.5 = 128.
        for (int k = 0; k < 3; ++k)
            background[k] = int(rgba[k] * 255.0f + 0.5f);
    }
    const int channels = colour ? 3 : 1;
    for (int y = 0; y < imageHeight; ++y) {
        const unsigned char* row = pixels + size_t(y) * size_t(imageWidth) * size_t(channels);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(imageHeight - 1 - y));
        for (int x = 0; x < imageWidth; ++x) {
            const unsigned char* p = row + size_t(x) * size_t(channels);
            const int red = p[0], green = colour ? p[1] : p[0], blue = colour ? p[2] : p[0];
            // Only an exact match in all three channels is cleared; a pixel one step off the
            // background, as on a smoothed edge, stays opaque.
            const bool clear = transparentBackground && red == background[0] && green == background[1]
                               && blue == background[2];
            out[x] = qRgba(red, green, blue, clear ? 0 : 255);
        }
    }
    std::free(pixels);
    return image;
}
