// The plane selector: its starting plane, the points that follow from typed
// ones, atom averages, moves and turns by slider and typed amount, Cancel,
// the tip line and the outline in a view (on the X display only).

#include "testsupport.h"

#include "dialogs/surfaces/planeselector.h"
#include "graphics/view/glviewwidget.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/slider.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusTipEvent>
#include <QTest>

#include <array>
#include <cmath>

namespace {

using PlanePoint = std::array<double, 3>;
// Int copies of the selector's vertex values, so they can be passed straight to At() and
// ExpectAt() and listed in a braced loop over int.
const int PlaneOrigin = CPlaneSelector::OriginVertex;
const int P = CPlaneSelector::PVertex;
const int Q = CPlaneSelector::QVertex;
const int N = CPlaneSelector::NormalVertex;

// Holds one fresh selector per test and drives it through its widgets: values go in as key strokes
// or slider positions and come back by parsing the text of the coordinate fields. The geometry is
// therefore checked as the user sees it, after formatting, and a test that needs a known plane
// loads one first with LoadPlane().
class PlaneSelectorTest : public ::testing::Test
{
protected:
    PlanePoint At(int vertex) const
    {
        PlanePoint point{};
        for (int axis = 0; axis < 3; ++axis)
            point[std::size_t(axis)] = m_selector.CoordinateField(vertex, axis)->text().toDouble();
        return point;
    }

    void ExpectAt(int vertex, const PlanePoint& expected) const
    {
        // Loaded coordinates are shown with eight decimals, so rounding costs up to 5e-9; the
        // tolerance of 1e-7 leaves room for that and still catches a wrong digit further left.
        const PlanePoint point = At(vertex);
        for (std::size_t axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(point[axis], expected[axis], 1e-7) << "vertex " << vertex << " axis " << axis;
    }

    // Types into a field and confirms with Return, as a user would.
    static void Type(RInputField* field, const QString& text)
    {
        // Selecting the old text makes the first key replace it. Without this, typing "9" into a
        // field that shows "5.00000000" would insert a digit instead of setting a new value.
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Return follows every coordinate, so the selector handles three separate edits and passes
    // through two intermediate points. Moving P from (1, 0, 0) to (0, 0, 1) goes through (0, 0,
    // 0), which is the origin itself, before the last edit gives a usable plane again.
    void TypePoint(int vertex, const PlanePoint& point)
    {
        for (int axis = 0; axis < 3; ++axis)
            Type(m_selector.CoordinateField(vertex, axis), QString::number(point[std::size_t(axis)]));
    }

    // Setting a combo box index in code does not emit Qt's activated(), which is kept for a choice
    // made by the user, so the slot is called here with the same index.
    void ChooseSliderMode(int mode)
    {
        m_selector.SliderModeCombo()->setCurrentIndex(mode);
        m_selector.PlaneSliderModeSlot(mode);
    }

    // The second argument is a direction and not a point: origin (1, 2, 3) with normal (0, 0, 2)
    // puts the N vertex at (1, 2, 5).
    void LoadPlane(const PlanePoint& origin, const PlanePoint& normal)
    {
        m_selector.SetOriginAndNormal(origin.data(), normal.data());
    }

    CPlaneSelector m_selector;
};

TEST_F(PlaneSelectorTest, ANewSelectorHoldsTheXyPlane)
{
    EXPECT_EQ(m_selector.windowTitle(), QStringLiteral("Define Plane"));
    EXPECT_EQ(m_selector.MethodCombo()->currentText(), QStringLiteral("Normal Vector"));
    // The selector has not been shown, so isVisible() would be false for both frames.
    // isVisibleTo() asks whether a frame would appear once its window does.
    EXPECT_FALSE(m_selector.VertexFrame(P)->isVisibleTo(&m_selector));
    EXPECT_TRUE(m_selector.VertexFrame(N)->isVisibleTo(&m_selector));
    EXPECT_EQ(m_selector.UnitLabel()->text(), QStringLiteral("Angstroms"));
    ExpectAt(PlaneOrigin, {0, 0, 0});
    ExpectAt(N, {0, 0, 1});

    // The Up key picks the entry above "Normal Vector" as a user would, which swaps the N frame
    // for the P frame. P and Q already hold unit steps along x and y.
    QTest::keyClick(m_selector.MethodCombo(), Qt::Key_Up);
    EXPECT_TRUE(m_selector.VertexFrame(P)->isVisibleTo(&m_selector));
    EXPECT_FALSE(m_selector.VertexFrame(N)->isVisibleTo(&m_selector));
    ExpectAt(P, {1, 0, 0});
    ExpectAt(Q, {0, 1, 0});
}

TEST_F(PlaneSelectorTest, TypedPointsMoveThePointsThatFollowFromThem)
{
    // Three points: N follows P and Q.
    TypePoint(P, {0, 0, 1});
    // N is the origin plus the cross product of the two arms: (0, 0, 1) x (0, 1, 0) = (-1, 0, 0).
    ExpectAt(N, {-1, 0, 0});

    // Loading a plane writes eight decimals and finds P and Q from N.
    LoadPlane({1, 2, 3}, {0, 0, 2});
    // The normal keeps its length, so N lies 2 above the origin at z = 3 + 2 = 5, while P and Q
    // are placed one unit from the origin along x and y.
    ExpectAt(N, {1, 2, 5});
    ExpectAt(P, {2, 2, 3});
    ExpectAt(Q, {1, 3, 3});
    EXPECT_EQ(m_selector.CoordinateField(P, 0)->text(), QStringLiteral("2.00000000"));

    // N further along the same normal keeps the plane's P and Q.
    Type(m_selector.CoordinateField(N, 2), QStringLiteral("9"));
    // The normal grows from (0, 0, 2) to (0, 0, 6) but keeps its direction. P and Q must not be
    // derived afresh here, or points chosen by the user would jump.
    ExpectAt(P, {2, 2, 3});
    ExpectAt(Q, {1, 3, 3});

    // A new origin carries the other three points along.
    Type(m_selector.CoordinateField(PlaneOrigin, 0), QStringLiteral("0"));
    // The origin's x goes from 1 to 0, a shift of (-1, 0, 0): N goes from (1, 2, 9) to (0, 2, 9)
    // and P from (2, 2, 3) to (1, 2, 3).
    ExpectAt(N, {0, 2, 9});
    ExpectAt(P, {1, 2, 3});
}

// Adds a molecule of three atoms, tagged 1 to 3, whose centroid is (1, 2, 1), and leaves "2" in
// P's atom list. The tests then see whether that list survives an edit of the origin's list.
class PlaneSelectorAtomTest : public PlaneSelectorTest
{
protected:
    void SetUp() override
    {
        for (const PlanePoint& p : {PlanePoint{0, 0, 0}, PlanePoint{3, 0, 0}, PlanePoint{0, 6, 3}})
            m_molecule.GetAtomList()->AddAtom(new CAtom(6, p[0], p[1], p[2]), false, false);
        // The molecule has to be set before the list is typed, since the tags are looked up among
        // its atoms.
        m_selector.SetMolecule(&m_molecule);
        LoadPlane({0, 0, 0}, {0, 0, 1});
        Type(m_selector.AtomListField(P), QStringLiteral("2"));
        ASSERT_EQ(m_selector.AtomListField(P)->text(), QStringLiteral("2"));
    }

    CMolecule m_molecule;
};

TEST_F(PlaneSelectorAtomTest, AnAtomListOnOMovesThePlaneToTheirCentroid)
{
    const PlanePoint p = At(P);
    Type(m_selector.AtomListField(PlaneOrigin), QStringLiteral("1-3"));
    // The centroid of the three atoms is ((0+3+0)/3, (0+0+6)/3, (0+0+3)/3) = (1, 2, 1). The origin
    // started at zero, so N and P are carried along by that same vector.
    ExpectAt(PlaneOrigin, {1, 2, 1});
    ExpectAt(N, {1, 2, 2});
    ExpectAt(P, {p[0] + 1, p[1] + 2, p[2] + 1});
    EXPECT_EQ(m_selector.AtomListField(PlaneOrigin)->text(), QStringLiteral("1-3"));
    // P has been carried away from the place its list described, so the list is emptied, while the
    // origin's own list stays.
    EXPECT_TRUE(m_selector.AtomListField(P)->text().isEmpty());

    // A repeated tag counts each time.
    Type(m_selector.AtomListField(PlaneOrigin), QStringLiteral("2 2 1"));
    // Atom 2 counts twice: x = (3 + 3 + 0) / 3 = 2. Dropping the repeat would give 1.5.
    ExpectAt(PlaneOrigin, {2, 0, 0});
}

class PlaneSelectorBadAtomsTest : public PlaneSelectorAtomTest, public ::testing::WithParamInterface<const char*>
{
};

// With tags 1 to 3 available, "0" and "4" lie just outside either end, and "1 4" shows that one
// bad tag refuses the whole list instead of averaging the rest. P's list must keep its "2",
// because P has not moved.
TEST_P(PlaneSelectorBadAtomsTest, AListThatNamesNoAtomsIsClearedAndNothingMoves)
{
    const PlanePoint p = At(P);
    Type(m_selector.AtomListField(PlaneOrigin), QString::fromLatin1(GetParam()));
    EXPECT_TRUE(m_selector.AtomListField(PlaneOrigin)->text().isEmpty());
    ExpectAt(PlaneOrigin, {0, 0, 0});
    ExpectAt(P, p);
    EXPECT_EQ(m_selector.AtomListField(P)->text(), QStringLiteral("2"));
}

// A range of two billion tags is refused without being spelled out.
INSTANTIATE_TEST_SUITE_P(Lists, PlaneSelectorBadAtomsTest,
                         ::testing::Values("0", "4", "1 4", "x", "1-2000000000"));

TEST_F(PlaneSelectorTest, TheSliderTurnsAndMovesThePlane)
{
    LoadPlane({0, 0, 0}, {0, 0, 1});
    ChooseSliderMode(1);
    EXPECT_EQ(m_selector.UnitLabel()->text(), QStringLiteral("Degrees"));
    // In this mode the slider counts hundredths of a degree, so 9000 is 90 degrees. The turn is
    // about the normal: P goes from +x to +y, Q from +y to -x, and N stays.
    m_selector.Slider()->setValue(9000);
    ExpectAt(P, {0, 1, 0});
    ExpectAt(Q, {-1, 0, 0});
    ExpectAt(N, {0, 0, 1});
    EXPECT_EQ(m_selector.AmountField()->text(), QStringLiteral("90.00000000"));

    // A mode change zeroes the slider without moving the plane, even where
    // the new range would have clamped it.
    m_selector.Slider()->setValue(15000);
    // Taken after the turn to 150 degrees, so the later comparison shows that the turn is kept
    // although the slider goes back to 0.
    const PlanePoint p = At(P);
    ChooseSliderMode(0);
    EXPECT_EQ(m_selector.Slider()->value(), 0);
    EXPECT_EQ(m_selector.UnitLabel()->text(), QStringLiteral("Anstroms"));
    ExpectAt(P, p);
}

TEST_F(PlaneSelectorTest, ATypedAmountMovesThePlaneAndTheSlider)
{
    LoadPlane({0, 0, 0}, {0, 0, 1});
    Type(m_selector.AmountField(), QStringLiteral("0.5"));
    // The amount is a distance along the normal, here +z, so the origin and N both rise by 0.5.
    // The slider counts thousandths in this mode and lands on 500.
    ExpectAt(PlaneOrigin, {0, 0, 0.5});
    ExpectAt(N, {0, 0, 1.5});
    EXPECT_EQ(m_selector.Slider()->value(), 500);
    EXPECT_EQ(m_selector.AmountField()->text(), QStringLiteral("0.5"));

    // 0.3 Angstrom is 300 slider units, not 299.
    Type(m_selector.AmountField(), QStringLiteral("0.3"));
    // Typed amounts add up: 0.5 gave 500 and 0.3 adds 300. As 0.3 has no exact binary form,
    // cutting off instead of rounding could lose a unit.
    EXPECT_EQ(m_selector.Slider()->value(), 800);

    // The slider's position is measured from the loaded plane and is not added to the 0.8 reached
    // so far, so 8000 puts the origin at z = 8.
    m_selector.Slider()->setValue(8000);
    ExpectAt(PlaneOrigin, {0, 0, 8});
    // Adding 5 to the 8 already reached would ask for slider position 13000. The step is refused
    // as a whole: the plane and slider stay, with no partial move to the end of the range.
    Type(m_selector.AmountField(), QStringLiteral("5"));
    ExpectAt(PlaneOrigin, {0, 0, 8});
    EXPECT_EQ(m_selector.Slider()->value(), 8000);
    Type(m_selector.AmountField(), QStringLiteral("11"));
    EXPECT_NE(m_selector.AmountField()->text(), QStringLiteral("11"));
    ExpectAt(PlaneOrigin, {0, 0, 8});
}

TEST_F(PlaneSelectorTest, CancelPutsBackThePlaneLastLoaded)
{
    QSignalSpy done(&m_selector, &CPlaneSelector::DoneSignal);
    m_selector.show();
    QTest::mouseClick(m_selector.findChild<QPushButton*>(QStringLiteral("cancel_button")), Qt::LeftButton);
    EXPECT_EQ(done.count(), 1);
    // No plane has been loaded yet, so there is nothing to go back to but zeros: Cancel gives four
    // zero points here, not the xy plane the selector started with.
    for (int vertex : {PlaneOrigin, P, Q, N})
        ExpectAt(vertex, {0, 0, 0});

    LoadPlane({1, 2, 3}, {0, 0, 2});
    m_selector.show();
    TypePoint(PlaneOrigin, {7, 7, 7});
    m_selector.Slider()->setValue(300);
    m_selector.reject();
    // One reject() undoes both kinds of change, the typed origin and the slider move, and sends
    // DoneSignal once more, as the button did.
    ExpectAt(PlaneOrigin, {1, 2, 3});
    ExpectAt(N, {1, 2, 5});
    ExpectAt(P, {2, 2, 3});
    ExpectAt(Q, {1, 3, 3});
    EXPECT_EQ(done.count(), 2);
    EXPECT_FALSE(m_selector.isVisible());

    // OK keeps what was typed; the other points move with O from where
    // Cancel put it.
    m_selector.show();
    TypePoint(PlaneOrigin, {7, 7, 7});
    m_selector.accept();
    ExpectAt(PlaneOrigin, {7, 7, 7});
    // N follows from (1, 2, 5), where Cancel had put it, and keeps its offset (0, 0, 2) from the
    // origin: (7, 7, 7 + 2).
    ExpectAt(N, {7, 7, 9});
}

TEST_F(PlaneSelectorTest, TheLongTextsGoToTheTipLine)
{
    // Qt sends a status tip event when the pointer enters a widget and one with an empty tip when
    // it leaves. Sending them directly tests the label without moving a pointer.
    QStatusTipEvent enter(m_selector.Slider()->statusTip());
    QCoreApplication::sendEvent(m_selector.Slider(), &enter);
    EXPECT_TRUE(m_selector.TipLabel()->text().startsWith(QStringLiteral("Rotate or translate the plane about")));
    QStatusTipEvent leave{QString()};
    QCoreApplication::sendEvent(m_selector.Slider(), &leave);
    EXPECT_TRUE(m_selector.TipLabel()->text().isEmpty());
    EXPECT_TRUE(m_selector.Slider()->toolTip().isEmpty());
}

TEST_F(PlaneSelectorTest, PlaneSelectorOutlineIsDrawnWhileOpen)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs an X display with OpenGL";
    CGLViewWidget view;
    LoadPlane({1, 2, 3}, {0, 0, 2});
    // The extents run from -1 to 2 along P's direction and from -3 to 4 along Q's. The expected
    // list is the origin, P, Q and N, then four corners: the first is (1 + 2, 2 + 4, 3) = (3, 6,
    // 3), the third (1 - 1, 2 - 3, 3) = (0, -1, 3).
    m_selector.SetExtents(-1, 2, -3, 4);
    m_selector.SetView(&view);
    m_selector.show();
    const std::vector<CGLViewWidget::Vector3> expected = {
        {1, 2, 3}, {2, 2, 3}, {1, 3, 3}, {1, 2, 5}, {3, 6, 3}, {3, -1, 3}, {0, -1, 3}, {0, 6, 3}};
    ASSERT_EQ(view.planePoints.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        for (std::size_t axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(view.planePoints[i][axis], expected[i][axis], 1e-9) << i;
    m_selector.accept();
    // The view is a local object and is destroyed before the fixture's selector, so closing must
    // both clear the outline and drop the pointer to the view.
    EXPECT_TRUE(view.planePoints.empty());
    EXPECT_EQ(m_selector.View(), nullptr);
}

} // namespace
