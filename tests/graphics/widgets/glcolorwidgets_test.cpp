// The colour GL widgets: the preview sphere's detail and disabled background,
// the colour bar's orientation, and the swatch and button drags, drops and
// clipboard keys.

#include "dialogs/preferences/colordrag.h"
#include "graphics/gl/glprimitives.h"
#include "graphics/gl/glsphere.h"
#include "graphics/widgets/glcolorbar.h"
#include "graphics/widgets/glcolorbutton.h"
#include "graphics/widgets/glcolorrect.h"
#include "utils/core/beep.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Delivers a drop as the toolkit does: entering first, then dropping.
void DropOn(QWidget* widget, const QMimeData& data)
{
    // QApplication delivers a drop to the widget that accepted the entering event, so a drop sent
    // on its own would not arrive. Both events are sent synchronously, which is why data need only
    // live as long as this call.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);
}

// Makes a widget of the given size and waits until it is exposed, so that it can be painted and
// read back. Failure is reported with EXPECT, as a function returning a value cannot use ASSERT,
// and the caller still receives the widget.
template <typename Widget>
std::unique_ptr<Widget> Shown(int w, int h)
{
    auto widget = std::make_unique<Widget>();
    widget->resize(w, h);
    widget->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    return widget;
}

// The settings of the preview and the sphere it should ask the factory for; the radius is part of
// what identifies that sphere.
struct SphereDetailCase
{
    bool twoSpheres;
    int drawStyle;
    double radius;
    int slices;
};

class SphereDetail : public ::testing::TestWithParam<SphereDetailCase>
{
};

// The detail follows the width: one ball gets a quarter of it filled, an
// eighth as lines; two balls a sixth filled, half that as lines.
TEST_P(SphereDetail, TwoHundredPixelsWideDrawsTheSliceCountOfItsStyle)
{
    auto sphere = Shown<CGLSphere>(200, 120);
    const QGLContext* share = RGLWidget::GetShareContext(sphere->context());
    ASSERT_NE(share, nullptr);
    sphere->SetTwoSpheres(GetParam().twoSpheres);
    sphere->SetDrawStyle(GetParam().drawStyle);
    // Showing the widget may already have drawn a sphere into the cache. Freeing those of this
    // share context forces the next paint to make its own, and comparing with the count taken
    // afterwards leaves spheres of other contexts out of it.
    GLSphereFactory::Free(share);
    const int before = GLSphereFactory::Count();
    sphere->updateGL();
    ASSERT_EQ(GLSphereFactory::Count(), before + 1);
    // Asking for the expected sphere finds the one drawn and makes none.
    sphere->makeCurrent();
    // Radius, slices, stacks and draw style must all match for the cached sphere to be found; if
    // the widget had drawn with any other value, this request would add a second one and the count
    // below would be off by one.
    GLSphere* drawn
        = GLSphereFactory::Get(share, GetParam().radius, GetParam().slices, GetParam().slices, GetParam().drawStyle);
    EXPECT_EQ(GLSphereFactory::Count(), before + 1);
    EXPECT_EQ(drawn->slices, GetParam().slices);
}

// From a width of 200: 200 / 4 = 50 and 200 / 8 = 25 for one ball, 200 / 6 = 33 and half of that,
// 16, for two, fractions dropped.
INSTANTIATE_TEST_SUITE_P(Styles, SphereDetail,
                         ::testing::Values(SphereDetailCase{ false, GLU_FILL, 0.75, 50 },
                                           SphereDetailCase{ false, GLU_LINE, 0.75, 25 },
                                           SphereDetailCase{ true, GLU_FILL, 0.4, 33 },
                                           SphereDetailCase{ true, GLU_LINE, 0.4, 16 }));

// A flat material shows its emission colour without shading, so pixels inside a ball can be
// compared exactly instead of within a tolerance.
CGLMaterial FlatMaterial(float red, float green, float blue)
{
    CGLMaterial m;
    m.scheme = CGLMaterial::OneColorFlat;
    m.SetEmission(red, green, blue, 1.0f);
    return m;
}

// Two balls at x = -0.4 and +0.4 of a view two units high: 200 x 120 pixels
// spans x from -5/3 to 5/3, so their centres fall on pixels 76 and 124. The
// first material is on the left, and repainting does not shift them.
TEST(TwoSpheres, ShowTheFirstMaterialLeftAndTheSecondRightOverRepaints)
{
    auto sphere = Shown<CGLSphere>(200, 120);
    const CGLMaterial red = FlatMaterial(1.0f, 0.0f, 0.0f);
    const CGLMaterial blue = FlatMaterial(0.0f, 0.0f, 1.0f);
    sphere->SetMaterial(&red);
    sphere->SetSecondMaterial(&blue);
    // Passing null must leave the blue material in place; the right-hand pixel checks below depend
    // on it.
    sphere->SetSecondMaterial(nullptr);
    sphere->SetTwoSpheres(true);
    // At 60 pixels per unit a centre lies 0.4 * 60 = 24 pixels from the middle column 100. Offsets
    // that piled up from one paint to the next would move the balls away from these pixels in the
    // second or third round. The pixel at (100, 5) lies above both balls and has to stay
    // background.
    for (int paint = 0; paint < 3; ++paint) {
        sphere->updateGL();
        const QImage image = sphere->grabFrameBuffer();
        EXPECT_EQ(QColor(image.pixel(76, 60)), QColor(255, 0, 0)) << "paint " << paint;
        EXPECT_EQ(QColor(image.pixel(124, 60)), QColor(0, 0, 255)) << "paint " << paint;
        EXPECT_EQ(QColor(image.pixel(100, 5)), QColor(0, 0, 0)) << "paint " << paint;
    }
}

// The colour component set as the background and the byte expected on screen while the widget is
// disabled.
struct BackgroundCase
{
    float given;
    int shown; // 0..255
};

class DisabledSphereBackground : public ::testing::TestWithParam<BackgroundCase>
{
};

TEST_P(DisabledSphereBackground, ClearsOneTenthTowardsTheMiddle)
{
    auto sphere = Shown<CGLSphere>(100, 100);
    sphere->setEnabled(false);
    const float c = GetParam().given;
    sphere->SetBackgroundColor(c, c, c, 1.0f);
    sphere->updateGL();
    const QImage image = sphere->grabFrameBuffer();
    // A pixel next to the corner lies outside the ball, so it shows the cleared background alone.
    const QRgb corner = image.pixel(1, 1);
    EXPECT_NEAR(qRed(corner), GetParam().shown, 1);
    EXPECT_NEAR(qGreen(corner), GetParam().shown, 1);
    EXPECT_NEAR(qBlue(corner), GetParam().shown, 1);
}

// Black rises to 0.1, or 25.5 of 255, and white falls to 0.9, or 229.5; the tolerance of 1 absorbs
// whichever way the driver rounds the halves.
INSTANTIATE_TEST_SUITE_P(BlackAndWhite, DisabledSphereBackground,
                         ::testing::Values(BackgroundCase{ 0.0f, 26 }, BackgroundCase{ 1.0f, 230 }));

TEST(ColorBar, VerticalBarKeepsItsStartAtTheTopOverRepaints)
{
    auto bar = Shown<CGLColorBar>(20, 100);
    bar->setOrientation(Qt::Vertical);
    bar->SetColorsRGB(255, 0, 0, 0, 0, 255);
    // Painting several times catches a rotation that adds to the previous one instead of starting
    // afresh, which would carry red away from the top.
    for (int paint = 0; paint < 4; ++paint) {
        bar->updateGL();
        const QImage image = bar->grabFrameBuffer();
        // Sampled one pixel in from each end, where the blend has already begun: row 1 of 100 is
        // about 1.5% along, giving red near 251 and blue near 4, hence limits of 240 and 15
        // instead of exact colours.
        const QRgb top = image.pixel(10, 1);
        const QRgb bottom = image.pixel(10, image.height() - 2);
        EXPECT_GT(qRed(top), 240) << "paint " << paint;
        EXPECT_LT(qBlue(top), 15) << "paint " << paint;
        EXPECT_GT(qBlue(bottom), 240) << "paint " << paint;
        EXPECT_LT(qRed(bottom), 15) << "paint " << paint;
    }
    // The hint belongs to the vertical orientation and does not follow the 20 x 100 the widget was
    // resized to.
    EXPECT_EQ(bar->sizeHint(), QSize(10, 200));
}

// Counts the drags the widgets start, and the colour each carries.
class ColorDrags : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hook is static and the lambda captures this fixture, so TearDown has to remove it; a
        // drag started later would otherwise write into a destroyed object.
        CGLColorRect::SetDragHook([this](QDrag& drag) {
            ++drags;
            KColorDrag::decode(drag.mimeData(), dragged);
        });
    }
    void TearDown() override { CGLColorRect::SetDragHook(nullptr); }

    // Sends a complete gesture straight to the widget. As Qt does, the move names no changed
    // button but lists the left one as held, and the release lists none as held any more.
    static void PressAndMove(QWidget* widget, QPoint from, QPoint to)
    {
        QMouseEvent press(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }

    int drags = 0;
    QColor dragged;
};

// The pointer's offset from the press, and whether it is far enough to start a drag.
struct ColorDragCase
{
    int dx;
    int dy;
    bool starts;
};

class SwatchDragDistance : public ColorDrags, public ::testing::WithParamInterface<ColorDragCase>
{
};

// The distance is counted along the axes: one right and one down is two,
// two right and one down three, although both are less than three straight.
TEST_P(SwatchDragDistance, StartsAtThreePixelsAlongTheAxes)
{
    auto swatch = Shown<CGLColorRect>(40, 40);
    swatch->SetQColor(QColor(10, 20, 30), false);
    PressAndMove(swatch.get(), QPoint(10, 10), QPoint(10 + GetParam().dx, 10 + GetParam().dy));
    EXPECT_EQ(drags, GetParam().starts ? 1 : 0);
    if (GetParam().starts) {
        EXPECT_EQ(dragged, QColor(10, 20, 30));
    }
}

// Offsets on both sides of the limit, with negative ones to show that the distance counts without
// regard to direction: 0, -2 is too short and 0, -3 is enough.
INSTANTIATE_TEST_SUITE_P(Distances, SwatchDragDistance,
                         ::testing::Values(ColorDragCase{ 2, 0, false }, ColorDragCase{ 1, 1, false }, ColorDragCase{ 0, -2, false },
                                           ColorDragCase{ 3, 0, true }, ColorDragCase{ 2, 1, true }, ColorDragCase{ 0, -3, true }));

TEST_F(ColorDrags, PullingAButtonFaceDragsTheButtonsColourAndLetsItUp)
{
    auto button = Shown<CGLColorButton>(60, 60);
    button->SetQColor(QColor(200, 100, 50), false);
    CGLColorRect* face = button->Swatch();
    const QPoint centre = face->rect().center();
    // The events go to the swatch inside the button, yet the button must go down as if pressed
    // itself. They are sent one by one, without PressAndMove, so the state between them can be
    // checked and no release is sent: the button coming up at the end is the work of the drag.
    QMouseEvent press(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(face, &press);
    EXPECT_TRUE(button->isDown());
    QMouseEvent move(QEvent::MouseMove, centre + QPoint(3, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(face, &move);
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(dragged, QColor(200, 100, 50));
    EXPECT_FALSE(button->isDown());
}

TEST(ColorDrops, DroppedColourKeepsItsAlphaAndIsAnnounced)
{
    auto swatch = Shown<CGLColorRect>(40, 40);
    swatch->setAcceptDrops(true);
    QSignalSpy changed(swatch.get(), &CGLColorRect::colorChanged);
    // Each channel is a fifth of 255 or a multiple of it: 51, 102, 153 and 204 become 0.2, 0.4,
    // 0.6 and 0.8. An opaque colour would not show a lost alpha.
    KColorDrag data(QColor(51, 102, 153, 204));
    DropOn(swatch.get(), data);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FLOAT_EQ(swatch->ColorValues()[0], 0.2f);
    EXPECT_FLOAT_EQ(swatch->ColorValues()[1], 0.4f);
    EXPECT_FLOAT_EQ(swatch->ColorValues()[2], 0.6f);
    EXPECT_FLOAT_EQ(swatch->ColorValues()[3], 0.8f);

    // Data that is not one colour changes nothing.
    QMimeData text;
    // The text is a valid colour name on purpose: plain text must not be taken for a colour, so
    // the count stays at the one change from the first drop.
    text.setText(QStringLiteral("red"));
    DropOn(swatch.get(), text);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(swatch->Color(), QColor(51, 102, 153, 204));
}

TEST(ColorButtonKeys, CopyThenPasteCarriesTheColourAndTextOnlyBeeps)
{
    auto source = Shown<CGLColorButton>(60, 60);
    auto target = Shown<CGLColorButton>(60, 60);
    source->SetQColor(QColor(1, 2, 3), false);
    target->SetQColor(QColor(100, 100, 100), false);
    QSignalSpy changed(target.get(), &CGLColorButton::colorChanged);

    QApplication::clipboard()->setText(QStringLiteral("not a colour"));
    // The counter runs across tests, so beeps are measured against its value here.
    const int beeps = BeepCount();
    QTest::keyClick(target.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(target->Swatch()->Color(), QColor(100, 100, 100));

    // V without Control is no paste.
    QTest::keyClick(source.get(), Qt::Key_C, Qt::ControlModifier);
    // The clipboard holds a colour by now, so nothing changing is down to the missing Control key
    // and not to unusable contents.
    QTest::keyClick(target.get(), Qt::Key_V);
    EXPECT_EQ(changed.count(), 0);
    QTest::keyClick(target.get(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(target->Swatch()->Color(), QColor(1, 2, 3));
    // Still the one beep from the text: neither the plain V nor the successful paste adds another.
    EXPECT_EQ(BeepCount(), beeps + 1);
}

} // namespace
