// The GL widget base: one share widget per format, share contexts as cache
// keys, the capture cycle's states with the pixel buffer and the fallback
// target, and the read-back of the pixel buffer.

#include "dialogs/preferences/prefdata.h"
#include "graphics/gl/glpixelbuffer.h"
#include "graphics/gl/glwidget.h"

#include "testsupport.h"

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A widget that clears to a colour and draws a white square in its right half.
class PaintedWidget : public RGLWidget
{
protected:
    // Both matrices are reset, so coordinates run from -1 to 1 and x from 0 to 1 is the right
    // half. Lighting and depth test are turned off so that the square comes out plain white.
    void paintGL() override
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glColor3f(1.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        glVertex2d(0.0, -1.0);
        glVertex2d(1.0, -1.0);
        glVertex2d(1.0, 1.0);
        glVertex2d(0.0, 1.0);
        glEnd();
    }
};

// Gives each test a shown widget and puts the preferences back afterwards, since the capture tests
// change the program-wide record.
class GLWidgetBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        widget = std::make_unique<PaintedWidget>();
        widget->resize(40, 20);
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
        savedPrefs = GlobalPrefData()->record;
    }
    void TearDown() override
    {
        widget.reset();
        GlobalPrefData()->record = savedPrefs;
    }

    std::unique_ptr<PaintedWidget> widget;
    CPrefRecord savedPrefs;
};

TEST_F(GLWidgetBase, WidgetsOfOneFormatShareOneHiddenWidget)
{
    // The fixture's widget has already registered the default format, so a second widget of that
    // format must add no record and report no new one.
    const int records = RGLWidget::ShareRecordCount();
    testsupport::ScopedMessageCapture messages;
    RGLWidget second;
    EXPECT_EQ(RGLWidget::ShareRecordCount(), records);
    for (const QString& line : messages.Messages())
        EXPECT_FALSE(line.startsWith(QStringLiteral("RGLWidget::m_ShareList new format")));
    const QGLContext* share = RGLWidget::GetShareContext(widget->context());
    EXPECT_EQ(RGLWidget::GetShareContext(second.context()), share);
    // The share context belongs to the hidden widget, not to either visible one. That makes it
    // usable as a common cache key for both.
    EXPECT_NE(share, widget->context());
    EXPECT_TRUE(QGLContext::areSharing(share, second.context()));
    EXPECT_EQ(RGLWidget::GetShareContext(nullptr), nullptr);
}

TEST_F(GLWidgetBase, NewFormatGetsItsOwnShareWidgetThatReportsItsFormat)
{
    QGLFormat format = QGLFormat::defaultFormat();
    // Flipping the stencil flag gives a format that differs from the default one. The count below
    // rises only if no earlier widget of the program used it.
    format.setStencil(!format.stencil());
    const int records = RGLWidget::ShareRecordCount();
    // Capturing starts before the widget is built, because the messages come from its constructor.
    testsupport::ScopedMessageCapture messages;
    RGLWidget other(format);
    EXPECT_EQ(RGLWidget::ShareRecordCount(), records + 1);
    EXPECT_TRUE(messages.Contains(QStringLiteral("RGLWidget::m_ShareList new format (cnt = %1)").arg(records + 1)));
    EXPECT_TRUE(std::any_of(messages.Messages().begin(), messages.Messages().end(), [](const QString& line) {
        return line.startsWith(QStringLiteral("RGLContext:: Screen context"));
    }));
    EXPECT_NE(RGLWidget::GetShareContext(other.context()), RGLWidget::GetShareContext(widget->context()));
}

TEST_F(GLWidgetBase, CaptureOfNoKindUsesTheFallbackTarget)
{
    GlobalPrefData()->record.m_ImageCapturePixelBuffer = true; // not asked for kind 0
    testsupport::ScopedMessageCapture messages;
    widget->SetCaptureKind(RGLWidget::NoCapture);
    // Creation is the first step of the cycle: it makes the target and switches to it at once.
    ASSERT_TRUE(widget->createPixelContext());
    EXPECT_TRUE(messages.Contains(QStringLiteral("OpenGL pbuffers are disabled.")));
    EXPECT_TRUE(messages.Contains(QStringLiteral("pixmapCtx::Direct = 1")));
    EXPECT_EQ(widget->OffScreenStateValue(), RGLWidget::PixmapState);
    EXPECT_FALSE(widget->HasPixelBuffer());

    // Ending only pauses: the widget is back on screen but keeps its target, so beginPixelContext
    // can return to it without a new creation. Only deletePixelContext gives the target up.
    widget->endPixelContext();
    EXPECT_EQ(widget->OffScreenStateValue(), RGLWidget::OnScreen);
    widget->beginPixelContext();
    EXPECT_EQ(widget->OffScreenStateValue(), RGLWidget::PixmapState);
    widget->deletePixelContext();
    EXPECT_EQ(widget->OffScreenStateValue(), RGLWidget::OnScreen);
    EXPECT_FALSE(widget->HasPixmapTarget());
}

TEST_F(GLWidgetBase, ImageCaptureTakesThePixelBufferWhenAllowed)
{
    GlobalPrefData()->record.m_ImageCapturePixelBuffer = true;
    widget->SetCaptureKind(RGLWidget::ImageCapture);
    // Both conditions are needed for the pixel buffer: the preference and a capture kind that
    // consults it. With NoCapture the same preference leads to the fallback target.
    ASSERT_TRUE(widget->createPixelContext());
    EXPECT_EQ(widget->OffScreenStateValue(), RGLWidget::PixelBufferState);
    EXPECT_TRUE(widget->HasPixelBuffer());
    // Drawing goes to the buffer, which is bound whenever the widget is made current.
    widget->makeCurrent();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // Framebuffer 0 is the window's own, so any other number shows that drawing has been
    // redirected.
    EXPECT_NE(bound, 0);
    widget->SetCaptureKind(RGLWidget::NoCapture);
    widget->deletePixelContext();
    // The binding is read again only after a new makeCurrent, which must now select the window's
    // framebuffer.
    widget->makeCurrent();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
}

TEST_F(GLWidgetBase, PausesWithoutTargetsChangeNothing)
{
    // Begin, end and delete may be called without a preceding create; with no target to switch to,
    // the state stays OnScreen.
    widget->beginPixelContext();
    EXPECT_EQ(widget->OffScreenStateValue(), RGLWidget::OnScreen);
    widget->endPixelContext();
    widget->deletePixelContext();
    EXPECT_EQ(widget->OffScreenStateValue(), RGLWidget::OnScreen);
}

TEST_F(GLWidgetBase, PixelBufferReadBackKeysOutExactlyItsTransparentColour)
{
    widget->makeCurrent();
    QGLFormat requested;
    requested.setAlpha(true);
    requested.setStencil(true);
    // The requested format asks only for alpha and stencil; the sizes checked here are those the
    // buffer reports in return.
    const RGLFormat obtained = RGLPixelBuffer::ObtainedFormat(RGLFormat(requested));
    EXPECT_EQ(obtained.depthBufferSize, 24);
    EXPECT_EQ(obtained.alphaBufferSize, 8);
    EXPECT_EQ(obtained.stencilBufferSize, 8);
    EXPECT_EQ(obtained.accumBufferSize, -1);

    RGLPixelBuffer buffer(QSize(40, 20), RGLFormat(requested), widget.get());
    ASSERT_TRUE(buffer.isValid());
    EXPECT_EQ(buffer.size(), QSize(40, 20));
    ASSERT_TRUE(buffer.makeCurrent());
    glViewport(0, 0, 40, 20);
    static_cast<QGLWidget*>(widget.get())->updateGL(); // draws on screen; the buffer is drawn below
    // updateGL makes the widget's own context current, so the buffer has to be selected again, or
    // the drawing below would land in the window.
    buffer.makeCurrent();
    glViewport(0, 0, 40, 20);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glColor3f(1.0f, 1.0f, 1.0f);
    glRectd(0.0, -1.0, 1.0, 1.0);
    // Set before the read-back, because toImage turns pixels of this colour transparent.
    buffer.setTransparentColor(Qt::black);
    const QImage image = buffer.toImage();
    ASSERT_EQ(image.size(), QSize(40, 20));
    // The image is 40 pixels wide and the white part starts at 20: x = 5 is black and keyed out, x
    // = 35 is white and stays opaque.
    EXPECT_EQ(qAlpha(image.pixel(5, 10)), 0);
    EXPECT_EQ(qAlpha(image.pixel(35, 10)), 255);
    // The mask drops the alpha byte, so only the colour is compared.
    EXPECT_EQ(image.pixel(35, 10) & 0xffffff, 0xffffffu);
    buffer.doneCurrent();
}

} // namespace
