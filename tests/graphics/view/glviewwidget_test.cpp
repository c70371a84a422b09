// The molecule view: box ranges and the zoom limit, fitting, the tinted
// background of inactive views, frame quality, dynamic drawing, picking
// with its names and hover text, and tiled capture.

#include "dialogs/preferences/chargedata.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/view/displaydata.h"
#include "graphics/view/glviewwidget.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/mmdata.h"
#include "rbuilder/molecule/molecule.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace {

// Exposes what the tests look at and counts the frames of a capture.
class WidgetTestView : public CGLViewWidget
{
public:
    using CGLViewWidget::AtomLabelText;
    using CGLViewWidget::ClearColor;
    // Counts the paints that run while capturing is set. Exposes can add to it, so tests only ask
    // for a minimum or check that it did not move.
    int captureFrames = 0;
    // The tiles a capture drew, numbered from 1: an expose that the window
    // system delivers while a capture runs adds a frame, never a tile.
    std::set<int> capturedTiles;
    int DynamicSteps() const { return dynamicSteps; }
    double DynamicAmplitude() const { return dynamicAmplitude; }

protected:
    void paintGL() override
    {
        // The tile number is recorded before the base class paints, so the set holds tileIndex as
        // it stood when the tile began.
        if (capturing) {
            ++captureFrames;
            capturedTiles.insert(tileIndex);
        }
        CGLViewWidget::paintGL();
    }
};

// Water in the screen plane: O at the origin (tag 1), the two H below it.
void BuildWater(CMolecule& molecule, double shiftX = 0.0)
{
    CAtomList atoms;
    // Tags follow the order of adding: the oxygen gets 1 and the hydrogens 2 and 3. The picking
    // and hover tests depend on the oxygen coming first.
    atoms.AddAtom(new CAtom(8, shiftX, 0.0, 0.0), false, false);
    atoms.AddAtom(new CAtom(1, shiftX + 0.757, -0.586, 0.0), false, false);
    atoms.AddAtom(new CAtom(1, shiftX - 0.757, -0.586, 0.0), false, false);
    molecule.AssignAtomList(&atoms, false);
    molecule.SetModified(false, false);
}

// Gives each test a view that has been shown and painted once, at 240 x 160. That size matters:
// the capture tests expect multiples of it, and the zoom test needs a window wider than high.
class GLView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before anything can fail. When the exposure assertion below stops SetUp, the test
        // body is skipped but TearDown still runs and needs this copy.
        savedPrefs = GlobalPrefData()->record;
        view = std::make_unique<WidgetTestView>();
        view->resize(240, 160);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->updateGL();
    }
    void TearDown() override
    {
        // The view is destroyed first, so it lives its whole life under the record the test worked
        // with.
        view.reset();
        GlobalPrefData()->record = savedPrefs;
    }

    // The window position of a model point.
    QPoint WindowPoint(const double* model)
    {
        double window[3];
        view->Project(model, window);
        // Rounding keeps the point within half a pixel of the projection on each axis: 119.6
        // becomes 120, where a bare cast would give 119.
        return QPoint(int(std::lround(window[0])), int(std::lround(window[1])));
    }

    std::unique_ptr<WidgetTestView> view;
    CPrefRecord savedPrefs;
};

TEST_F(GLView, ViewOnTheSharedDefaultsLetsGoOfThemWhenTheyAreDeleted)
{
    // With no data objects passed in, the view falls back on the shared defaults. Deleting those
    // has to clear the pointers this live view holds, because its destructor runs afterwards.
    auto shared = std::make_unique<CGLViewWidget>(nullptr, nullptr, nullptr);
    ASSERT_NE(shared->GetDisplayData(), nullptr);
    CGLViewWidget::DeleteSharedDefaults();
    EXPECT_EQ(shared->GetDisplayData(), nullptr);
    EXPECT_EQ(shared->GetChargeData(), nullptr);
    EXPECT_EQ(shared->GetViewVibData(), nullptr);
    shared.reset(); // must not reach the deleted objects
}

// The shorter window side keeps the 10 units of the default box and the longer side grows in
// proportion. At 200 x 100 the width becomes 10 x 200 / 100 = 20, so x runs from -10 to 10. The
// span handed back is that of the shorter side.
TEST_F(GLView, WideWindowKeepsTheHeightAndTallWindowTheWidth)
{
    double x[2], y[2], span = 0.0;
    view->ViewRanges(200, 100, x, y, &span);
    EXPECT_DOUBLE_EQ(x[0], -10.0);
    EXPECT_DOUBLE_EQ(x[1], 10.0);
    EXPECT_DOUBLE_EQ(y[0], -5.0);
    EXPECT_DOUBLE_EQ(span, 10.0);
    view->ViewRanges(100, 200, x, y, &span);
    EXPECT_DOUBLE_EQ(x[1], 5.0);
    EXPECT_DOUBLE_EQ(y[0], -10.0);
    EXPECT_DOUBLE_EQ(y[1], 10.0);
}

// Magnification is measured as 400 / span x zoom. For a span of 10 this is 40 x zoom, so the
// limits of 200 and 1 correspond to zooms of 5 and 0.025.
TEST_F(GLView, ZoomStopsAtTwoHundredAndAtOne)
{
    // Only the z component is set, so nothing shifts sideways; positive z zooms in and negative z
    // zooms out.
    const double in[3] = {0.0, 0.0, 50.0};
    // More steps than the limit needs, so the value must come to rest on 200 instead of stepping
    // past it. The way back gets more steps because it covers a factor of 200.
    for (int i = 0; i < 40; ++i)
        view->TranslateZoom(in, true);
    const double span = view->top - view->bottom; // the window is wider than high
    EXPECT_NEAR(400.0 / span * view->zoom, 200.0, 1e-9);
    const double out[3] = {0.0, 0.0, -50.0};
    for (int i = 0; i < 60; ++i)
        view->TranslateZoom(out, true);
    EXPECT_NEAR(400.0 / span * view->zoom, 1.0, 1e-9);
}

TEST_F(GLView, EmptyViewFitsTheDefaultBox)
{
    // Spoils two of the values first, so a fit that did nothing for an empty view would leave -1
    // and 50 behind and fail.
    view->left = -1.0;
    view->zFar = 50.0;
    view->FitToWindow(false, false);
    EXPECT_DOUBLE_EQ(view->left, -5.0);
    EXPECT_DOUBLE_EQ(view->right, 5.0);
    EXPECT_DOUBLE_EQ(view->bottom, -5.0);
    EXPECT_DOUBLE_EQ(view->top, 5.0);
    EXPECT_DOUBLE_EQ(view->zNear, 0.0);
    EXPECT_DOUBLE_EQ(view->zFar, 2.0);
    EXPECT_DOUBLE_EQ(view->zoom, 1.0);
}

// One expected value serves red, green and blue, because the backgrounds in the table are pure
// greys.
struct TintCase
{
    QColor background;
    float expected;
};

// Uses WithParamInterface and not TestWithParam, which would bring in a second Test base beside
// the one from GLView.
class InactiveTint : public GLView, public ::testing::WithParamInterface<TintCase>
{
};

// Each channel moves by 0.1 towards the middle: black goes from 0 to 0.1 and white from 1 to 0.9.
// Alpha has to stay at 1.
TEST_P(InactiveTint, ShiftsTheBackgroundTowardsGrey)
{
    view->GetDisplayData()->m_BackgroundColor = GetParam().background;
    float rgba[4];
    view->ClearColor(rgba);
    EXPECT_FLOAT_EQ(rgba[0], GetParam().background.redF()); // active: unchanged
    view->SetActive(false);
    view->ClearColor(rgba);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(rgba[i], GetParam().expected, 1e-6);
    EXPECT_FLOAT_EQ(rgba[3], 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, InactiveTint,
                         ::testing::Values(TintCase{Qt::black, 0.1f}, TintCase{Qt::white, 0.9f}));

TEST_F(GLView, StaticQualitySetsTheSlicesAndAPickUsesFive)
{
    CMolecule water;
    BuildWater(water);
    view->SetMolecule(&water);
    view->GetDisplayData()->m_StaticQuality = 50;
    // The slice counts are worked out while painting, so the new quality shows in them only after
    // a repaint.
    view->updateGL();
    EXPECT_EQ(view->sphereSlices, 25);
    EXPECT_EQ(view->cylinderSlices, 15);
    const double origin[3] = {0.0, 0.0, 0.0};
    const QPoint at = WindowPoint(origin);
    view->Pick(at.x(), at.y(), view->pickSize);
    // The pick leaves its coarse counts in the same members the paint used, which is why they can
    // be read here after it returns.
    EXPECT_EQ(view->sphereSlices, 5);
    EXPECT_EQ(view->cylinderSlices, 5);
    // Small primitives get no more slices than their circumference in pixels.
    EXPECT_EQ(view->PrimitiveSlices(25, 3.0 * view->unitsPerPixel), int(2.0 * M_PI * 3.0));
    // At a radius of 0.1 pixel the circumference is 0.63 pixel, which would truncate to 0, so the
    // floor of 4 applies. The 3 pixel radius above gives 18.85, cut to 18, which is below the 25
    // asked for.
    EXPECT_EQ(view->PrimitiveSlices(25, 0.1 * view->unitsPerPixel), 4);
}

TEST_F(GLView, PickOnOxygenGivesItsNamesAndText)
{
    CMolecule water;
    BuildWater(water);
    view->SetMolecule(&water);
    view->updateGL();
    const double oxygen[3] = {0.0, 0.0, 0.0};
    const QPoint at = WindowPoint(oxygen);
    view->Pick(at.x(), at.y(), 3.0);
    const CGLHit hit = view->Hit(0);
    ASSERT_FALSE(hit.IsNull());
    // The first name stands for the molecule and the second for the atom. A hit that carries just
    // the first one is no atom, as the reference molecule test shows.
    EXPECT_EQ(hit.NameList(), (std::vector<GLuint>{1, 1}));
    EXPECT_TRUE(hit.IsAtom());
    EXPECT_EQ(hit.AtomTag(), 1);
    EXPECT_EQ(view->HoverText(), QStringLiteral("Atom 1(O)"));

    // Empty space: nothing of the molecule.
    view->Pick(2, 2, 3.0);
    // The second pick has to replace the first one's hits, or the oxygen's text would still be
    // returned here.
    EXPECT_TRUE(view->HoverText().isEmpty());
}

TEST_F(GLView, PickThroughAColumnGrowsTheBufferAndPutsTheNearestFirst)
{
    // Thirty atoms one behind the other under the cursor: 150 words of hit
    // records, so the 64-name buffer overflows twice before the pass fits.
    CMolecule column;
    CAtomList atoms;
    const int count = 30;
    // The atoms run from z = -3.0 to z = 2.8 with tags 1 to 30, all on the z axis.
    for (int k = 0; k < count; ++k)
        atoms.AddAtom(new CAtom(6, 0.0, 0.0, -3.0 + 0.2 * k), false, false);
    column.AssignAtomList(&atoms, false);
    column.SetModified(false, false);
    view->SetMolecule(&column);
    view->FitToWindow(false, false);
    view->updateGL();
    const double axis[3] = {0.0, 0.0, 0.0};
    const QPoint at = WindowPoint(axis);
    view->Pick(at.x(), at.y(), 3.0);
    EXPECT_EQ(view->selection.hitCount, count);
    // A hit record holds the name count, two depths and the names, here 3 + 2 = 5 words, so thirty
    // atoms need 150. The buffer grows by 64 at a time: 64 and 128 are too small and 192 is
    // enough.
    EXPECT_EQ(view->selection.capacity, 192);

    // The nearest atom is the one farthest along the direction to the viewer.
    int nearest = 0;
    // Starts below any real value, so the first atom is always taken, even when its distance is
    // negative.
    double best = -HUGE_VAL;
    for (int k = 0; k < count; ++k) {
        // The atoms have x = y = 0, so the dot product with toViewer reduces to its z term. A
        // positive toViewer[2] makes tag 30 the nearest, a negative one tag 1.
        const double along = (-3.0 + 0.2 * k) * view->toViewer[2];
        if (along > best) {
            best = along;
            nearest = k + 1;
        }
    }
    const CGLHit first = view->Hit(0);
    ASSERT_TRUE(first.IsAtom());
    EXPECT_EQ(first.AtomTag(), nearest);
    unsigned previous = 0;
    for (int i = 0; i < count; ++i) {
        unsigned low = 0, high = 0;
        view->Hit(i).Depths(low, high);
        // The hits must be ordered by their near depth. Equal depths are allowed, and starting
        // from 0, the smallest unsigned value, lets the first hit pass.
        EXPECT_LE(previous, low) << i;
        previous = low;
    }
}

TEST_F(GLView, ReferenceAtomHasOnlyTheMoleculeNameAndNoText)
{
    CMolecule water;
    BuildWater(water);
    CMolecule reference;
    CAtomList lone;
    lone.AddAtom(new CAtom(6, 1.6, 0.2, 0.0), false, false);
    reference.AssignAtomList(&lone, false);
    view->SetMolecule(&water);
    view->SetReferenceMolecule(&reference);
    view->updateGL();
    const double carbon[3] = {1.6, 0.2, 0.0};
    const QPoint at = WindowPoint(carbon);
    view->Pick(at.x(), at.y(), 3.0);
    const CGLHit hit = view->Hit(0);
    // Shows that the carbon really was hit, so the empty text below comes from the missing atom
    // name and not from a pick that found nothing.
    ASSERT_FALSE(hit.IsNull());
    EXPECT_EQ(hit.NameList(), (std::vector<GLuint>{1}));
    EXPECT_TRUE(view->HoverText().isEmpty());
}

// A label is built from the descriptor, the tag and the symbol, in that order. The tag mask
// selects which atoms show a tag: 2 leaves it on the oxygen alone, 1 gives it to the carbon but
// not to the hydrogen. Symbols ignore that mask, so the hydrogen still reads H.
TEST_F(GLView, LabelsFollowTheMasksAndPutStereochemistryFirst)
{
    CMolecule molecule;
    CAtomList atoms;
    atoms.AddAtom(new CAtom(6, 0.0, 0.0, 0.0), false, false);
    atoms.AddAtom(new CAtom(8, 1.4, 0.0, 0.0), false, false);
    atoms.AddAtom(new CAtom(1, -0.5, 0.9, 0.0), false, false);
    molecule.AssignAtomList(&atoms, false);
    view->SetMolecule(&molecule);
    CDisplayData* display = view->GetDisplayData();
    display->m_ShowTags = true;
    display->m_TagMask = 2;
    CAtomList* list = molecule.GetAtomList();
    EXPECT_EQ(view->AtomLabelText(list->AtomAt(0), -1), QString());
    EXPECT_EQ(view->AtomLabelText(list->AtomAt(1), -1), QStringLiteral("2"));
    EXPECT_EQ(view->AtomLabelText(list->AtomAt(2), -1), QString());
    display->m_TagMask = 1;
    display->m_ShowSymbols = true;
    EXPECT_EQ(view->AtomLabelText(list->AtomAt(0), -1), QStringLiteral("1C"));
    EXPECT_EQ(view->AtomLabelText(list->AtomAt(2), -1), QStringLiteral("H"));
    display->m_ShowStereochemistry = true;
    list->AtomAt(0)->m_RSDescriptor = 'R';
    EXPECT_EQ(view->AtomLabelText(list->AtomAt(0), -1), QStringLiteral("R-1C"));
    display->m_ShowTags = false;
    display->m_ShowSymbols = false;
    // The dash only separates the descriptor from what follows, so it disappears when nothing
    // does.
    EXPECT_EQ(view->AtomLabelText(list->AtomAt(0), -1), QStringLiteral("R"));
}

TEST_F(GLView, DynamicDrawingKeepsOneTimerAndTheNewerValues)
{
    view->SetDynamicDrawing(true, 10, 3);
    view->SetDynamicDrawing(true, 20, 7);
    // The timer is a child of the view, so the second call must reuse or replace the first one's
    // timer.
    EXPECT_EQ(view->findChildren<QTimer*>().size(), 1);
    EXPECT_EQ(view->DynamicSteps(), 20);
    EXPECT_DOUBLE_EQ(view->DynamicAmplitude(), 7.0);
    EXPECT_TRUE(view->IsDynamic());
    view->SetManualDrawing(true, 0.5); // refused while dynamic
    EXPECT_FALSE(view->manualDraw);
    view->SetDynamicDrawing(false, 0, 0);
    // No event loop runs in between, so the timer has to be gone at once; one left to deleteLater
    // would still be counted as a child.
    EXPECT_EQ(view->findChildren<QTimer*>().size(), 0);
    view->SetManualDrawing(true, 0.5);
    EXPECT_TRUE(view->manualDraw);
}

TEST_F(GLView, ScaledCaptureRendersEveryTileIntoOnePicture)
{
    view->GetDisplayData()->m_BackgroundColor = QColor(255, 0, 0);
    // Turned off so that the red set above stays the colour expected in the picture.
    GlobalPrefData()->record.m_ImageCaptureWhiteBackground = false;
    view->SetCaptureKind(RGLWidget::ImageCapture);
    const QImage image = view->GrabImage(3, true, false, false);
    view->SetCaptureKind(RGLWidget::NoCapture);
    // A factor of 3 gives 3 x 3 = 9 tiles of the window's size, together 720 x 480 pixels.
    ASSERT_EQ(image.size(), QSize(3 * 240, 3 * 160));
    EXPECT_EQ(view->capturedTiles, (std::set<int>{ 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    EXPECT_GE(view->captureFrames, 9);
    // The step count comes to two more than the nine tiles.
    EXPECT_EQ(view->LastCaptureSteps(), 11);
    // After the capture the view has to be back in its on-screen state, a single tile with index
    // 0, or later paints would draw only a part of the scene.
    EXPECT_FALSE(view->capturing);
    EXPECT_EQ(view->tileCount, 1);
    EXPECT_EQ(view->tileIndex, 0);
    EXPECT_EQ(view->OffScreenStateValue(), RGLWidget::OnScreen);
    EXPECT_EQ(image.pixel(0, 0) & 0xffffff, 0xff0000u);
    // The two opposite corners come from different tiles. The mask drops the alpha byte and
    // compares colour only.
    EXPECT_EQ(image.pixel(719, 479) & 0xffffff, 0xff0000u);
}

// A factor from an edited settings file can be far beyond what the dialog
// allows: a picture no int can measure is refused before any tile is drawn.
TEST_F(GLView, ACaptureTooLargeToMeasureIsRefused)
{
    // 46341 is the smallest factor whose square, the tile count 2147488281, exceeds the largest
    // int 2147483647, although the width 46341 x 240 = 11121840 still fits. With 10000000 the
    // width itself, 2400000000, is already too large.
    for (int scale : {46341, 10000000}) {
        const int frames = view->captureFrames;
        EXPECT_TRUE(view->GrabImage(scale, true, false, false).isNull()) << scale;
        EXPECT_EQ(view->captureFrames, frames) << scale;
        EXPECT_FALSE(view->capturing) << scale;
    }
}

TEST_F(GLView, GreyCaptureOfRedGivesItsLuminance)
{
    view->GetDisplayData()->m_BackgroundColor = QColor(255, 0, 0);
    const QImage image = view->GrabImage(1, false, false, false);
    ASSERT_EQ(image.size(), QSize(240, 160));
    const int grey = qRed(image.pixel(120, 80));
    // Red weighs 0.299 in the luminance, and 0.299 x 255 = 76.2, so either neighbouring whole
    // number is accepted.
    EXPECT_TRUE(grey == 76 || grey == 77) << grey;
    EXPECT_EQ(qGreen(image.pixel(120, 80)), grey);
    EXPECT_EQ(qBlue(image.pixel(120, 80)), grey);
}

TEST_F(GLView, TransparentCaptureClearsOnlyExactBackgroundPixels)
{
    CMolecule water;
    BuildWater(water);
    view->SetMolecule(&water);
    view->GetDisplayData()->m_BackgroundColor = QColor(128, 128, 204);
    const QImage image = view->GrabImage(1, true, true, false);
    ASSERT_FALSE(image.isNull());
    int clear = 0, kept = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The colour is compared even where alpha is 0, so cleared pixels must keep their red,
            // green and blue. A premultiplied format would lose them and fail here.
            const bool background = (p & 0xffffff) == 0x8080ccu;
            EXPECT_EQ(qAlpha(p), background ? 0 : 255);
            (background ? clear : kept)++;
        }
    }
    // Both kinds must occur, or the loop would also pass on a picture that is all background or
    // has none.
    EXPECT_GT(clear, 0);
    EXPECT_GT(kept, 0);
}

TEST_F(GLView, ScaledCaptureMatchesTheWindowEnlarged)
{
    CMolecule water;
    BuildWater(water, 0.0);
    view->SetMolecule(&water);
    view->GetDisplayData()->m_BackgroundColor = QColor(0, 0, 0);
    // Averages the positions of the pixels that are not black, which needs the black background
    // set above. A picture without any gives (-1, -1), which the assertion below catches.
    const auto centroid = [](const QImage& image) {
        double sx = 0.0, sy = 0.0;
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if ((image.pixel(x, y) & 0xffffff) != 0) {
                    // Pixel centres are used so that positions scale exactly: pixel 10 has its
                    // centre at 10.5, and doubled it covers pixels 20 and 21, whose mean centre is
                    // 21.
                    sx += x + 0.5;
                    sy += y + 0.5;
                    ++n;
                }
            }
        }
        return n > 0 ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
    };
    const QPointF one = centroid(view->GrabImage(1, true, false, false));
    const QPointF two = centroid(view->GrabImage(2, true, false, false));
    ASSERT_GE(one.x(), 0.0);
    EXPECT_NEAR(two.x(), 2.0 * one.x(), 2.0);
    EXPECT_NEAR(two.y(), 2.0 * one.y(), 2.0);
    // The oxygen is above the hydrogens, so the centroid lies off the middle row.
    EXPECT_GT(std::fabs(one.y() - 80.0), 1.0);
}

// Cancelling the charge panel ends its whole display: charge numbers and the
// dipole arrow are drawn only while the display is active.
TEST_F(GLView, ChargeNumbersAndTheDipoleArrowShowOnlyWhileTheDisplayIsActive)
{
    CMolecule water;
    auto* result = new CResultData;
    result->atomList = std::make_unique<CAtomList>();
    // This atom is a local and goes into the list as a copy, so its charge has to be set before it
    // is added.
    CAtom atom(8, 0.0, 0.0, 0.0);
    CMMData charges;
    charges.SetCharge(CMMData::Mulliken, -0.8);
    atom.SetMMData(charges);
    result->atomList->AddAtomCopy(atom, false, false);
    result->atomList->AddAtom(new CAtom(1, 0.757, -0.586, 0.0), false, false);
    result->atomList->AddAtom(new CAtom(1, -0.757, -0.586, 0.0), false, false);
    result->hasMullikenCharges = true;
    result->dipoleMagnitude = 1.6;
    result->dipole = {{1.6, 0.0, 0.0}};
    water.SetResultData(result, false, true);
    water.SetModified(false, false);
    // The molecule was given no atoms of its own; its list comes from the result data, so the
    // oxygen can be fetched only after that is set.
    CAtom* oxygen = water.GetAtomList()->AtomAt(0);
    view->SetMolecule(&water);
    view->GetDisplayData()->m_BackgroundColor = QColor(0, 0, 0);
    CChargeData* data = view->GetChargeData();
    data->chargeKind = CMMData::Mulliken;
    data->settings.showNumbers = true;
    data->active = true;
    EXPECT_EQ(view->AtomLabelText(oxygen, -1), QStringLiteral("(-0.800)"));
    data->active = false;
    EXPECT_EQ(view->AtomLabelText(oxygen, -1), QString());

    // With the numbers off, the arrow is the only thing that can make the pictures differ.
    data->settings.showNumbers = false;
    const QImage withoutArrow = view->GrabImage(1, false, false, false);
    data->settings.showDipole = true;
    data->active = true;
    EXPECT_NE(view->GrabImage(1, false, false, false), withoutArrow);
    data->active = false;
    // showDipole is still on here, so clearing active alone must remove the arrow, down to the
    // last pixel.
    EXPECT_EQ(view->GrabImage(1, false, false, false), withoutArrow);
}

} // namespace
