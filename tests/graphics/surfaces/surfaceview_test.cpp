// The surface preview on real GL views: its name and message lines, the
// positioning tool with and without a main window, clicks that edit nothing
// where a plain view would delete an atom, a drag that turns it, a new
// molecule shown in the initial orientation, and surfaces of a molecule
// modified after its results were read.

#include "dialogs/plots/viewpostool.h"
#include "graphics/surfaces/surface.h"
#include "graphics/surfaces/surfaceview.h"
#include "graphics/view/displaydata.h"
#include "graphics/windows/graphicview.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives every test the same start: a carbon at the origin, an oxygen about 1.24 away (the root of
// 1.2² + 0.3²), and a cleared modified flag. Tests count on two atoms, on tag 1 being the carbon
// and on IsModified() being false before they act.
void TwoAtoms(CMolecule& molecule)
{
    CAtomList atoms;
    atoms.AddAtom(new CAtom(6, 0.0, 0.0, 0.0), false, false);
    atoms.AddAtom(new CAtom(8, 1.2, 0.3, 0.0), false, false);
    molecule.AssignAtomList(&atoms, false);
    // Comes last, so the flag ends up clear whatever the assignment above did to it.
    molecule.SetModified(false, false);
}

// A window whose every pick finds the chosen atom, so that a click that
// reaches the molecule in Delete Atom mode removes it.
class PickingWindow : public CGraphicView
{
public:
    // Ignores the position, so a click on any pixel hits. The member is read at each pick, so a
    // test may choose the atom after building the window; until then the pick carries a null atom.
    CRepAtom PickAtom(int, int) override { return CRepAtom{atom, 0, 0}; }
    CAtom* atom = nullptr;
};

// The molecule is a fixture member, so it outlives the boxes and views that a test body creates
// and points at it.
class SurfacePreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The interval belongs to the whole application, so the old value is kept for TearDown()
        // to put back.
        savedInterval = QApplication::doubleClickInterval();
        // Clicks are told from drags by time too; slow runs must not turn a
        // click into a drag.
        QApplication::setDoubleClickInterval(100000);
        TwoAtoms(molecule);
    }
    // Also runs after a failed assertion, so the long interval can't leak into later tests.
    void TearDown() override { QApplication::setDoubleClickInterval(savedInterval); }

    // A failed ASSERT here returns from Show() only; the calling test records the failure but
    // carries on.
    static void Show(QWidget& widget)
    {
        widget.resize(220, 260);
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    }
    // Press and release share one point with no move between them, so the distance is zero and
    // only elapsed time could make this a drag.
    static void Click(CGLViewWidget* view)
    {
        const QPoint centre = view->rect().center();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, centre);
    }

    CMolecule molecule;
    int savedInterval = 400;
    testsupport::ScopedMessageCapture quiet;
};

TEST_F(SurfacePreview, NameAndMessageLinesFollowTheTextsGiven)
{
    CSurfaceViewBox box(nullptr, "surface_view_box");
    Show(box);
    EXPECT_EQ(box.NameLabel()->text(), QStringLiteral("None"));
    EXPECT_TRUE(box.MessageLabel()->isHidden());
    box.SetSurfaceName(QStringLiteral("MO 12"));
    EXPECT_EQ(box.NameLabel()->text(), QStringLiteral("MO 12"));
    box.SetSurfaceName(QString());
    EXPECT_EQ(box.NameLabel()->text(), QStringLiteral("None"));

    // Build texts reach the box through the display settings of its view.
    CDisplayData* data = box.View()->GetDisplayData();
    // An empty text must hide the line at once for both kinds of message. No event loop runs
    // between the calls, so a line that waited for its 3000 timeout would still be showing.
    for (int timeout : {0, 3000}) {
        data->ShowMessage(QStringLiteral("Generating Mesh..."), timeout);
        EXPECT_EQ(box.MessageLabel()->text(), QStringLiteral("Generating Mesh..."));
        EXPECT_TRUE(box.MessageLabel()->isVisible());
        data->ShowMessage(QString(), timeout);
        EXPECT_TRUE(box.MessageLabel()->isHidden());
    }
}

TEST_F(SurfacePreview, ViewSizesAndTitle)
{
    CSurfaceViewBox box(nullptr, "surface_view_box");
    CSurfaceView* view = box.View();
    EXPECT_EQ(view->objectName(), QStringLiteral("Surface View"));
    EXPECT_EQ(view->sizeHint(), QSize(200, 200));
    EXPECT_EQ(view->minimumSizeHint(), QSize(50, 50));
    EXPECT_EQ(view->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_EQ(view->sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
    EXPECT_EQ(view->focusPolicy(), Qt::StrongFocus);
    auto* group = box.findChild<QWidget*>(QStringLiteral("groupbox"));
    ASSERT_NE(group, nullptr);
    // Read as a property, so the test needs only a QWidget with a title and not the group's exact
    // class.
    EXPECT_EQ(group->property("title").toString(), QStringLiteral("<nobr>Current Surface:"));
}

TEST_F(SurfacePreview, WithoutAMainWindowThereIsNoToolAndTheCaptionIsAllThatChanges)
{
    QWidget editor;
    auto* box = new CSurfaceViewBox(&editor, "surface_view_box");
    EXPECT_EQ(box->PositioningTool(), nullptr);
    box->setCaption(QStringLiteral("Orbitals"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Orbitals"));
    // Asking for the tools later must not create one either: there is still no main window to hold
    // it.
    box->View()->GetDisplayData()->m_ShowPositioningTools = true;
    box->View()->GetDisplayData()->NotifyChanged();
    EXPECT_EQ(box->PositioningTool(), nullptr);
}

TEST_F(SurfacePreview, UnderAMainWindowTheToolStartsHiddenAndFollowsCaptionAndSetting)
{
    QMainWindow window;
    // Qt::Window makes the editor a window of its own, though still a child of the main window.
    // Its window() is therefore the editor itself, and the main window can only be found by going
    // up through the parents.
    auto* editor = new QWidget(&window, Qt::Window);
    auto* box = new CSurfaceViewBox(editor, "surface_view_box");
    CViewPosTool* tool = box->PositioningTool();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->parentWidget(), &window);
    EXPECT_EQ(window.toolBarArea(tool), Qt::TopToolBarArea);
    EXPECT_EQ(tool->windowTitle(), QStringLiteral("Surface View - Positioning Tools"));
    // The main window is never shown, so isVisible() would be false throughout. isHidden() tells
    // whether the tool itself was hidden, which is what the setting controls.
    EXPECT_TRUE(tool->isHidden());
    EXPECT_EQ(tool->CurrentGLView(), box->View());

    box->setCaption(QStringLiteral("MO Editor"));
    EXPECT_EQ(tool->windowTitle(), QStringLiteral("MO Editor - Positioning Tools"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("MO Editor"));

    CDisplayData* data = box->View()->GetDisplayData();
    data->m_ShowPositioningTools = true;
    // The member is written directly, so listeners learn of the new value only through this call.
    data->NotifyChanged();
    EXPECT_FALSE(tool->isHidden());
    data->m_ShowPositioningTools = false;
    data->NotifyChanged();
    EXPECT_TRUE(tool->isHidden());

    // The main window's tool may go first; the box then forgets it.
    delete tool;
    EXPECT_EQ(box->PositioningTool(), nullptr);
    // Both calls updated the tool earlier in this test; with a stale pointer they would now reach
    // a deleted object.
    data->NotifyChanged();
    box->setCaption(QStringLiteral("Again"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Again"));
}

// The tool is a child of the main window, so Qt's ownership alone would leave it there when the
// editor goes. The check follows the delete directly, with no event loop, so a removal put off
// until later would fail.
TEST_F(SurfacePreview, ClosingTheEditorTakesItsToolOutOfTheMainWindow)
{
    QMainWindow window;
    auto* editor = new QWidget(&window, Qt::Window);
    new CSurfaceViewBox(editor, "surface_view_box");
    ASSERT_EQ(window.findChildren<CViewPosTool*>().size(), 1);
    delete editor;
    EXPECT_TRUE(window.findChildren<CViewPosTool*>().isEmpty());
}

TEST_F(SurfacePreview, AClickEditsNothingWhereAPlainViewDeletesTheAtom)
{
    PickingWindow window;
    molecule.SetAction(CMolecule::DeleteAtomAction, false);
    window.atom = molecule.GetAtomList()->AtomByTag(1);
    auto* box = new CSurfaceViewBox(&window, "surface_view_box", Qt::Window);
    box->ShowMolecule(&molecule);
    Show(*box);
    CSurfaceView* preview = box->View();
    // Shows that the preview does reach the window whose picks find the atom, so the missing edit
    // below isn't for want of a target.
    ASSERT_EQ(preview->GraphicView(), &window);
    EXPECT_FALSE(preview->HandleClick(10, 10, 1));
    Click(preview);
    EXPECT_EQ(molecule.GetAtomList()->Count(), 2);
    EXPECT_FALSE(molecule.IsModified());

    // The control: same molecule, mode, window and click, but a plain view. It has to come last,
    // because its click removes the atom that the picks return.
    auto* plain = new CGLViewWidget(&window, "plain_view", Qt::Window);
    plain->SetMolecule(&molecule);
    Show(*plain);
    Click(plain);
    EXPECT_EQ(molecule.GetAtomList()->Count(), 1);
}

TEST_F(SurfacePreview, ADragTurnsTheViewAndANewMoleculeStartsUnturned)
{
    CSurfaceViewBox box(nullptr, "surface_view_box");
    box.ShowMolecule(&molecule);
    Show(box);
    CSurfaceView* view = box.View();
    view->updateGL();
    const CAtom* carbon = molecule.GetAtomList()->AtomByTag(1);
    const double x = carbon->Position()[0];
    const QPoint start = view->rect().center();
    const QPoint end = start + QPoint(40, 0);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
    // A move has no button of its own, so the held left button goes into the button state; that is
    // what marks it as part of a drag.
    QMouseEvent move(QEvent::MouseMove, end, view->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, end);
    // Element 2 is column 0, row 2, which is zero in an unturned view. After a turn about y its
    // size is the sine of the angle, so 0.1 asks for roughly 6 degrees or more.
    EXPECT_GT(std::abs(view->modelView[2]), 0.1); // turned about the view's y axis
    // The drag must change the view matrix and leave the atom's own coordinates alone.
    EXPECT_DOUBLE_EQ(carbon->Position()[0], x);
    EXPECT_FALSE(molecule.IsModified());

    CMolecule other;
    TwoAtoms(other);
    box.ShowMolecule(&other);
    EXPECT_EQ(view->Molecule(), &other);
    // Unturned; the fit to the new molecule may move it.
    for (int column = 0; column < 3; ++column) {
        // Covers only the 3 by 3 rotation part; the shift in elements 12 to 14 is left out.
        for (int row = 0; row < 3; ++row)
            EXPECT_NEAR(view->modelView[4 * column + row], column == row ? 1.0 : 0.0, 1e-12) << column << row;
    }
    EXPECT_NEAR(view->viewDir[2], -1.0, 1e-12);
}

TEST_F(SurfacePreview, SurfacesOfAMoleculeModifiedSinceItsResultsStillShowHere)
{
    molecule.SetResultData(new CResultData(), false, true);
    molecule.SetModified(true, false);
    // Declared before both views, so it is destroyed after them.
    CSurface surface(&molecule, QStringLiteral("MO 5"));

    CGLViewWidget plain;
    plain.SetMolecule(&molecule);
    plain.AddSurface(&surface, false);
    EXPECT_FALSE(plain.ShowsSurface(&surface));

    CSurfaceViewBox box(nullptr, "surface_view_box");
    box.ShowMolecule(&molecule);
    box.View()->AddSurface(&surface, false);
    EXPECT_TRUE(box.View()->ShowsSurface(&surface));
    Show(box);
    box.View()->updateGL();

    // Clearing the flag alone brings the surface back in the plain view, which proves that the
    // flag, and not a failed AddSurface(), had hidden it.
    molecule.SetModified(false, false);
    EXPECT_TRUE(plain.ShowsSurface(&surface));
}

} // namespace
