// The positioning tool bar on real GL views: centring and looking along an
// axis against a view given the same operations by hand, where each quick
// position leaves the axis it names, the slider's steps, the mode switch,
// typed increments with a refused one, the synchronised views, and the
// "Show Positioning Tools" setting of a view window.

#include "../viewsupport.h"

#include "dialogs/plots/viewpostool.h"
#include "graphics/view/displaydata.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/syncview.h"
#include "main/actions/viewaction.h"
#include "main/window/appwindow.h"
#include "main/window/windowplacement.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/slider.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using Operation = std::function<void(CGLViewWidget&)>;

// A molecule with no symmetry, off the origin, so that every turn, move and
// centring shows in the view's matrix.
void BuildMolecule(CMolecule& molecule)
{
    CAtomList atoms;
    atoms.AddAtom(new CAtom(6, 1.0, 0.5, 0.2), false, false);
    atoms.AddAtom(new CAtom(8, 2.3, 0.4, -0.1), false, false);
    atoms.AddAtom(new CAtom(1, 0.6, 1.5, 0.3), false, false);
    atoms.AddAtom(new CAtom(7, 0.7, 0.1, 1.6), false, false);
    molecule.AssignAtomList(&atoms, false);
    molecule.SetModified(false, false);
}

// A shown view of its own molecule, all of the same size.
struct View
{
    View()
    {
        BuildMolecule(molecule);
        widget.resize(240, 160);
        widget.SetMolecule(&molecule);
        widget.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
        widget.updateGL();
    }
    ~View() { widget.SetMolecule(nullptr); }

    CMolecule molecule;
    CGLViewWidget widget{nullptr, nullptr, nullptr};
};

::testing::AssertionResult SameView(const CGLViewWidget& actual, const CGLViewWidget& expected)
{
    for (int i = 0; i < 16; ++i) {
        if (std::abs(actual.modelView[i] - expected.modelView[i]) > 1e-7)
            return ::testing::AssertionFailure() << "model-view element " << i << ": " << actual.modelView[i]
                                                 << " instead of " << expected.modelView[i];
    }
    if (std::abs(actual.zoom - expected.zoom) > 1e-9)
        return ::testing::AssertionFailure() << "zoom " << actual.zoom << " instead of " << expected.zoom;
    return ::testing::AssertionSuccess();
}

// A tool bar in a plain main window driving one view, and a second view that
// is given by hand what the tool bar should have done.
class PosTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tool = new CViewPosTool(&host, "positioning_tools");
        tool->SetGLView(&driven.widget);
        // Off the starting position, so that centring has work to do.
        const double offset[3] = {30.0, -20.0, 0.0};
        for (CGLViewWidget* view : {&driven.widget, &reference.widget})
            view->TranslateZoom(offset, true);
    }
    void Expect(const Operation& operation)
    {
        operation(reference.widget);
        EXPECT_TRUE(SameView(driven.widget, reference.widget));
    }
    void Type(const QString& text)
    {
        RInputField* field = tool->IncrementField();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents(); // the refusal's warning
    }
    void Choose(TComboBox* box, int index)
    {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    testsupport::ScopedMessageCapture m_quiet;
    View driven;
    View reference;
    QMainWindow host;
    CViewPosTool* tool = nullptr;
};

struct QuickCase
{
    int id;
    std::vector<Operation> expected;
};

Operation Along(double x, double y, double z)
{
    return [=](CGLViewWidget& view) {
        const double d[3] = {x, y, z};
        view.ViewAlong(d);
    };
}

Operation Turn(double x, double y, double z, double angle)
{
    return [=](CGLViewWidget& view) {
        const double axis[3] = {x, y, z};
        view.Rotate(axis, angle, true);
    };
}

Operation Centre(bool horizontal, bool vertical, bool fit)
{
    return [=](CGLViewWidget& view) { view.CentreMolecule(horizontal, vertical, fit); };
}

class QuickPositions : public PosTool, public ::testing::WithParamInterface<QuickCase>
{
};

TEST_P(QuickPositions, TurnTheViewAsTheEntrySays)
{
    tool->QuickPosSlot(GetParam().id);
    for (const Operation& operation : GetParam().expected)
        operation(reference.widget);
    EXPECT_TRUE(SameView(driven.widget, reference.widget));
}

INSTANTIATE_TEST_SUITE_P(
    Entries, QuickPositions,
    ::testing::Values(QuickCase{1, {Centre(true, true, true)}}, QuickCase{2, {Centre(true, false, false)}},
                      QuickCase{3, {Centre(false, true, false)}}, QuickCase{4, {Centre(false, false, true)}},
                      // "Mol ... to View Z" only looks along the axis.
                      QuickCase{32, {Along(0, 0, 1)}}, QuickCase{35, {Along(0, 0, -1)}},
                      // Submenu titles and ids outside the menu do nothing.
                      QuickCase{0, {}}, QuickCase{5, {}}, QuickCase{17, {}}, QuickCase{29, {}},
                      QuickCase{41, {}}, QuickCase{-1, {}}));

// Where a quick position leaves an axis, read from the view's matrix: the
// screen's x runs to the right, y up and z towards the viewer (the way "Mol Z
// to View Z" looks along the molecule's z). "Mol" entries name a molecule
// axis, "View" entries the screen axis the view had before.
struct AxisCase
{
    int id;
    bool moleculeAxis;
    double from[3];
    double to[3];
};

class QuickAxes : public PosTool, public ::testing::WithParamInterface<AxisCase>
{
protected:
    // The molecule's direction d on the screen: the model-view's turn of d.
    static void OnScreen(const CGLViewWidget& view, const double* d, double* out)
    {
        for (int row = 0; row < 3; ++row)
            out[row] = view.modelView[row] * d[0] + view.modelView[4 + row] * d[1] + view.modelView[8 + row] * d[2];
    }
    // The molecule direction that shows along the screen direction s.
    static void InMolecule(const CGLViewWidget& view, const double* s, double* out)
    {
        for (int column = 0; column < 3; ++column)
            out[column] = view.modelView[4 * column] * s[0] + view.modelView[4 * column + 1] * s[1] +
                          view.modelView[4 * column + 2] * s[2];
    }
    void ExpectEntryLeavesAxis(const AxisCase& c)
    {
        double tracked[3] = {c.from[0], c.from[1], c.from[2]};
        if (!c.moleculeAxis)
            InMolecule(driven.widget, c.from, tracked);
        tool->QuickPosSlot(c.id);
        double screen[3];
        OnScreen(driven.widget, tracked, screen);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(screen[i], c.to[i], 1e-6) << "component " << i; // the matrix comes back in floats
    }
};

TEST_P(QuickAxes, TheNamedAxisEndsAlongTheNamedViewAxis)
{
    // Start from a slanted view, so that molecule and screen axes differ.
    const double slant[3] = {1.0, 2.0, 3.0};
    driven.widget.Rotate(slant, 37.0, false);
    ExpectEntryLeavesAxis(GetParam());
}

// From the starting view, where the molecule's axes are the screen's, an
// axis pointing away from the viewer has to be turned right round.
class QuickAxesUnturned : public QuickAxes
{
};

TEST_P(QuickAxesUnturned, TheNamedAxisEndsAlongTheNamedViewAxis)
{
    ExpectEntryLeavesAxis(GetParam());
}

const double X[3] = {1, 0, 0}, Y[3] = {0, 1, 0}, Z[3] = {0, 0, 1}, mX[3] = {-1, 0, 0}, mY[3] = {0, -1, 0},
             mZ[3] = {0, 0, -1};

AxisCase Mol(int id, const double* from, const double* to)
{
    return {id, true, {from[0], from[1], from[2]}, {to[0], to[1], to[2]}};
}

AxisCase Screen(int id, const double* from, const double* to)
{
    return {id, false, {from[0], from[1], from[2]}, {to[0], to[1], to[2]}};
}

INSTANTIATE_TEST_SUITE_P(
    Entries, QuickAxes,
    ::testing::Values(Mol(6, X, X), Mol(7, Y, X), Mol(8, Z, X), Mol(9, mX, X), Mol(10, mY, X), Mol(11, mZ, X),
                      Mol(18, X, Y), Mol(19, Y, Y), Mol(20, Z, Y), Mol(21, mX, Y), Mol(22, mY, Y), Mol(23, mZ, Y),
                      Mol(30, X, Z), Mol(31, Y, Z), Mol(32, Z, Z), Mol(33, mX, Z), Mol(34, mY, Z), Mol(35, mZ, Z),
                      Screen(12, Y, X), Screen(13, Z, X), Screen(14, mX, X), Screen(15, mY, X), Screen(16, mZ, X),
                      Screen(24, X, Y), Screen(25, Z, Y), Screen(26, mX, Y), Screen(27, mY, Y), Screen(28, mZ, Y),
                      Screen(36, X, Z), Screen(37, Y, Z), Screen(38, mX, Z), Screen(39, mY, Z),
                      Screen(40, mZ, Z)),
    [](const ::testing::TestParamInfo<AxisCase>& info) { return "Entry" + std::to_string(info.param.id); });

INSTANTIATE_TEST_SUITE_P(Entries, QuickAxesUnturned,
                         // The last keeps what was up on the screen up.
                         ::testing::Values(Mol(30, X, Z), Mol(32, Z, Z), Mol(33, mX, Z), Mol(35, mZ, Z),
                                           Screen(40, mZ, Z), Mol(35, Y, Y)),
                         [](const ::testing::TestParamInfo<AxisCase>& info) {
                             return "Case" + std::to_string(info.index) + "Entry" + std::to_string(info.param.id);
                         });

TEST_F(PosTool, TheQuickMenuEntriesCarryTheirIds)
{
    QMenu* quick = tool->QuickMenu();
    ASSERT_EQ(quick->actions().size(), 4);
    QMenu* alignY = quick->actions()[2]->menu();
    ASSERT_NE(alignY, nullptr);
    EXPECT_EQ(alignY->title(), QStringLiteral("Align with View Y"));
    ASSERT_EQ(alignY->actions().size(), 11);
    EXPECT_EQ(alignY->actions()[1]->text(), QStringLiteral("Mol Y to View Y"));
    EXPECT_EQ(alignY->actions()[7]->text(), QStringLiteral("View Z to View Y"));
    // Choosing "View -Z to View Z" turns half round about the window's x axis.
    QMenu* alignZ = quick->actions()[3]->menu();
    QAction* last = alignZ->actions().last();
    EXPECT_EQ(last->text(), QStringLiteral("View -Z to View Z"));
    last->trigger();
    Expect(Turn(1, 0, 0, -180));
}

TEST_F(PosTool, TheSliderTurnsByTheAmountDraggedStepAfterStep)
{
    Choose(tool->AxisBox(), 2); // "View Z"
    tool->Slider()->setValue(30);
    Expect(Turn(0, 0, 1, 30));
    tool->Slider()->setValue(10);
    Expect(Turn(0, 0, 1, -20));
}

TEST_F(PosTool, TranslateTakesHalfTheDesktopEachSideAndMovesNothing)
{
    tool->Slider()->setValue(30);
    Expect(Turn(1, 0, 0, 30));
    Choose(tool->ModeBox(), CViewPosTool::TranslateMode);
    const int half = DesktopAvailableRect().width() / 2;
    EXPECT_EQ(tool->Slider()->minimum(), -half);
    EXPECT_EQ(tool->Slider()->maximum(), half);
    EXPECT_EQ(tool->Slider()->value(), 0);
    EXPECT_EQ(tool->ModeLabel()->text(), QStringLiteral("Along"));
    EXPECT_TRUE(tool->MinLabel()->text().isEmpty());
    EXPECT_TRUE(tool->MaxLabel()->text().isEmpty());
    EXPECT_TRUE(SameView(driven.widget, reference.widget));

    // The slider now moves along the chosen axis, from 0 again.
    Choose(tool->AxisBox(), 1); // "View Y"
    tool->Slider()->setValue(12);
    Expect([](CGLViewWidget& view) {
        const double v[3] = {0.0, 12.0, 0.0};
        view.TranslateZoom(v, true);
    });

    Choose(tool->ModeBox(), CViewPosTool::RotateMode);
    EXPECT_EQ(tool->Slider()->minimum(), -180);
    EXPECT_EQ(tool->Slider()->maximum(), 180);
    EXPECT_EQ(tool->ModeLabel()->text(), QStringLiteral("Around"));
    EXPECT_EQ(tool->MinLabel()->text(), QStringLiteral("-180"));
    EXPECT_EQ(tool->MaxLabel()->text(), QStringLiteral("180"));
    EXPECT_TRUE(SameView(driven.widget, reference.widget));
}

class Increments : public PosTool, public ::testing::WithParamInterface<int>
{
};

TEST_P(Increments, AnEntryOutsideTheRangeIsRefusedAndTheLastAcceptedOneApplies)
{
    const int mode = GetParam();
    Choose(tool->ModeBox(), mode);
    Choose(tool->AxisBox(), 4); // "Mol Y": the molecule's own axis
    const Operation step = [mode](CGLViewWidget& view) {
        const double unit[3] = {0.0, 1.0, 0.0};
        const double move[3] = {0.0, 15.0, 0.0};
        if (mode == CViewPosTool::RotateMode)
            view.Rotate(unit, 15.0, false);
        else
            view.TranslateZoom(move, false);
    };
    testsupport::ScopedModalAnswers answers;
    Type(QStringLiteral("15"));
    Expect(step);
    EXPECT_TRUE(answers.Asked().empty());

    Type(QStringLiteral("200"));
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Invalid Field Entry"));
    EXPECT_TRUE(SameView(driven.widget, reference.widget));
    tool->ApplyButton()->click();
    Expect(step);

    Type(QStringLiteral("0"));
    tool->ApplyButton()->click();
    EXPECT_TRUE(SameView(driven.widget, reference.widget));
}

INSTANTIATE_TEST_SUITE_P(BothModes, Increments,
                         ::testing::Values(int(CViewPosTool::RotateMode), int(CViewPosTool::TranslateMode)));

TEST_F(PosTool, WithoutAViewNothingHappens)
{
    tool->SetGLView(nullptr);
    tool->QuickPosSlot(1);
    tool->ApplyRotTrans(0, 0, 45.0);
    CViewPosTool loose(nullptr, "loose");
    loose.SetGLView(&driven.widget);
    EXPECT_EQ(loose.CurrentGLView(), nullptr); // no main window
    loose.QuickPosSlot(40);
    // Modes and axes outside the boxes do nothing either.
    tool->SetGLView(&driven.widget);
    tool->ApplyRotTrans(2, 0, 45.0);
    tool->ApplyRotTrans(0, 6, 45.0);
    EXPECT_TRUE(SameView(driven.widget, reference.widget));
}

// Three synchronised views and one left out.
class SyncedPosTool : public PosTool
{
protected:
    void SetUp() override
    {
        PosTool::SetUp();
        sync = GlobalAppWindow()->ViewAction()->SyncView();
        for (View* view : {&second, &third}) {
            const double offset[3] = {30.0, -20.0, 0.0};
            view->widget.TranslateZoom(offset, true);
        }
    }
    void TearDown() override
    {
        // The main window's sync object outlives the test: it is left empty.
        while (!sync->Views().isEmpty())
            sync->RemoveView(sync->Views().first());
    }

    View second;
    View third;
    CSyncView* sync = nullptr;
};

TEST_F(SyncedPosTool, ATranslationMovesEachSynchronisedViewOnce)
{
    ASSERT_EQ(GlobalSyncView(), sync);
    auto* outside = new View;
    for (CGLViewWidget* view : {&driven.widget, &second.widget, &third.widget, &outside->widget})
        sync->AddView(view);
    sync->AddView(&second.widget); // a second registration changes nothing
    sync->RemoveView(&outside->widget);
    ASSERT_EQ(sync->Views().size(), 3);
    const double offset[3] = {30.0, -20.0, 0.0};
    outside->widget.TranslateZoom(offset, true);

    tool->ApplyRotTrans(CViewPosTool::TranslateMode, 0, 25.0);
    const Operation move = [](CGLViewWidget& view) {
        const double v[3] = {25.0, 0.0, 0.0};
        view.TranslateZoom(v, true);
    };
    move(reference.widget);
    for (View* view : {&driven, &second, &third})
        EXPECT_TRUE(SameView(view->widget, reference.widget));
    EXPECT_FALSE(SameView(outside->widget, reference.widget));

    // A view unregistered or destroyed is no longer reached.
    sync->RemoveView(&second.widget);
    auto* destroyed = new View;
    sync->AddView(&destroyed->widget);
    delete destroyed;
    EXPECT_EQ(sync->Views().size(), 2);
    tool->QuickPosSlot(40);
    Turn(1, 0, 0, -180)(reference.widget);
    EXPECT_TRUE(SameView(driven.widget, reference.widget));
    EXPECT_TRUE(SameView(third.widget, reference.widget));
    EXPECT_FALSE(SameView(second.widget, reference.widget));
    delete outside;
}

TEST_F(SyncedPosTool, AViewThatIsNotRegisteredTurnsAlone)
{
    sync->AddView(&second.widget);
    tool->QuickPosSlot(13);
    Expect(Turn(0, 1, 0, 90));
    EXPECT_FALSE(SameView(second.widget, reference.widget));
    EXPECT_FALSE(sync->Contains(&driven.widget));
    sync->AddView(&driven.widget);
    EXPECT_TRUE(sync->Contains(&driven.widget));
    sync->RemoveView(&driven.widget);
    EXPECT_FALSE(sync->Contains(&driven.widget));
}

using PosToolWindows = testviews::ViewWindows;

TEST_F(PosToolWindows, HidingTheToolBarClearsTheWindowsSettingAndShowingSetsIt)
{
    CGraphicView* window = Open(Group(1));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    CViewPosTool* bar = window->PositioningToolBar();
    EXPECT_EQ(bar->CurrentGLView(), window->CurrentGLView());
    CDisplayData* data = window->GetDisplayData();
    data->m_ShowPositioningTools = true;
    data->NotifyChanged();
    ASSERT_TRUE(bar->isVisible());

    int notified = 0;
    QObject::connect(data, &CDisplayData::dataChanged, [&notified] { ++notified; });
    bar->hide();
    EXPECT_FALSE(data->m_ShowPositioningTools);
    EXPECT_GE(notified, 1);
    notified = 0;
    bar->show();
    EXPECT_TRUE(data->m_ShowPositioningTools);
    EXPECT_GE(notified, 1);

    // The window going away hides the bar too, which is not the user's choice.
    window->hide();
    EXPECT_TRUE(data->m_ShowPositioningTools);
    window->show();
    EXPECT_TRUE(bar->isVisible());
}

} // namespace
