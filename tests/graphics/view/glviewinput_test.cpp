// The molecule view's input in a real view window: click or drag by
// distance and time, the context-menu handshake in both event orders, zoom
// keys and the wheel, which way drags and arrow keys turn the view (and,
// with Alt, a fragment), the rubber band under R, the GL pick (nearest along
// the ray, small hydrogens), atom moves with Alt, and dragging molecules and
// fragments between views.

#include "../viewsupport.h"

#include "dialogs/atomlist/atomselectionwidget.h"
#include "graphics/view/displaydata.h"
#include "graphics/view/glviewwidget.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "utils/math/mathutil.h"
#include "utils/widgets/popupmenu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointF>
#include <QStatusBar>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <vector>

using testviews::ViewWindows;

namespace {

struct AtomRow
{
    int element;
    double x, y, z;
};

class ViewInput : public ViewWindows
{
protected:
    void SetUp() override
    {
        savedInterval = QApplication::doubleClickInterval();
        // Clicks are told from drags by time too; tests run slowly under
        // the sanitizers, so the interval is made long unless a case says.
        QApplication::setDoubleClickInterval(100000);
    }
    void TearDown() override
    {
        SetPopupMenuAnswerHook(nullptr);
        CGLViewWidget::SetDragHook(nullptr);
        QApplication::setDoubleClickInterval(savedInterval);
        ViewWindows::TearDown();
    }

    // A window on a one-molecule group holding the atoms, fitted and drawn.
    CGraphicView* Window(const std::vector<AtomRow>& rows)
    {
        CGraphicView* window = Open(Group(1));
        CAtomList atoms;
        for (const AtomRow& row : rows)
            atoms.AddAtom(new CAtom(row.element, row.x, row.y, row.z), false, false);
        window->Molecule()->AssignAtomList(&atoms, false);
        window->Molecule()->SetModified(false, false);
        window->resize(300, 300);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        GlobalViewCtrl()->SetActiveView(window, false, false);
        CGLViewWidget* view = window->SingleGLView();
        view->FitToWindow(true, false);
        view->updateGL();
        Enter(view);
        return window;
    }
    // The pointer enters an active view: it takes the first press.
    static void Enter(CGLViewWidget* view)
    {
        if (view->GraphicView())
            GlobalViewCtrl()->SetActiveView(view->GraphicView(), false, false);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(view, &enter);
    }
    static QPoint At(CGLViewWidget* view, double x, double y, double z)
    {
        const double model[3] = {x, y, z};
        double window[3];
        view->Project(model, window);
        return QPoint(int(std::lround(window[0])), int(std::lround(window[1])));
    }
    static void Move(QWidget* widget, const QPoint& to, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, buttons, modifiers);
        QApplication::sendEvent(widget, &move);
    }
    static void Key(QWidget* widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool repeat)
    {
        QKeyEvent event(type, key, modifiers, QString(), repeat);
        QApplication::sendEvent(widget, &event);
    }
    static void ContextEvent(QWidget* widget, const QPoint& at)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
    }
    // Counts the context menus opened, answering none.
    int* CountContextMenus()
    {
        auto* count = new int(0);
        counters.emplace_back(count);
        SetPopupMenuAnswerHook([count](QMenu& menu) -> QAction* {
            if (menu.objectName() == QLatin1String("context_menu"))
                ++*count;
            return nullptr;
        });
        return count;
    }

    int savedInterval = 400;
    std::vector<std::unique_ptr<int>> counters;
};

// ---- Click or drag

struct GestureCase
{
    const char* name;
    int distance;
    int interval; // double-click interval for the case, ms
    int waitMs;
    bool click;
};

class ClickOrDrag : public ViewInput, public ::testing::WithParamInterface<GestureCase>
{
};

TEST_P(ClickOrDrag, ShortQuickReleaseIsAClickAndTheRestADrag)
{
    const GestureCase& c = GetParam();
    CGraphicView* window = Window({{6, 0, 0, 0}});
    CGLViewWidget* view = window->SingleGLView();
    CMolecule* molecule = window->Molecule();
    molecule->SetAction(CMolecule::InquireAction, false);
    QApplication::setDoubleClickInterval(c.interval);
    const QPoint start = At(view, 0, 0, 0);
    const QPoint end = start + QPoint(c.distance, 0);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
    Move(view, end, Qt::LeftButton);
    if (c.waitMs > 0)
        QTest::qWait(c.waitMs);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, end);
    // A click in Inquire on the carbon posts its label.
    EXPECT_EQ(molecule->StatusText() == QLatin1String("C1"), c.click);
    EXPECT_FALSE(view->dragging);
}

INSTANTIATE_TEST_SUITE_P(Table, ClickOrDrag,
                         ::testing::Values(GestureCase{"FivePixelsQuick", 5, 100000, 0, true},
                                           GestureCase{"ElevenPixelsQuick", 11, 100000, 0, false},
                                           GestureCase{"FivePixelsSlow", 5, 20, 40, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Context menu

struct MenuCase
{
    const char* name;
    bool contextBeforeRelease;
    int dragBy;
    int opened;
};

class ContextMenu : public ViewInput, public ::testing::WithParamInterface<MenuCase>
{
};

TEST_P(ContextMenu, RightClickOpensItOnceInEitherOrderAndARightDragNever)
{
    const MenuCase& c = GetParam();
    CGraphicView* window = Window({{6, 0, 0, 0}});
    CGLViewWidget* view = window->SingleGLView();
    int* opened = CountContextMenus();
    const QPoint start(30, 30);
    const QPoint end = start + QPoint(c.dragBy, c.dragBy);
    QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, start);
    if (c.contextBeforeRelease)
        ContextEvent(view, start);
    if (c.dragBy != 0)
        Move(view, end, Qt::RightButton);
    QTest::mouseRelease(view, Qt::RightButton, Qt::NoModifier, end);
    if (!c.contextBeforeRelease)
        ContextEvent(view, end);
    EXPECT_EQ(*opened, c.opened);
    QCoreApplication::sendPostedEvents(view, 0);
    EXPECT_FALSE(view->menuShowing);
}

INSTANTIATE_TEST_SUITE_P(Table, ContextMenu,
                         ::testing::Values(MenuCase{"ReleaseThenEvent", false, 0, 1},
                                           MenuCase{"EventThenRelease", true, 0, 1},
                                           MenuCase{"DragThenEvent", false, 20, 0},
                                           MenuCase{"EventThenDrag", true, 20, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewInput, PlainViewMenuHasTheMainMenusInOrder)
{
    CGraphicView* window = Window({{6, 0, 0, 0}});
    QMenu* menu = window->SingleGLView()->BuildContextMenu();
    QStringList titles;
    for (QAction* action : menu->actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(titles, QStringList({"&Builder", "-", "&File", "&Edit", "&View", "&Calculate", "&Results", "&Windows",
                                   "&Help"}));
    EXPECT_EQ(window->SingleGLView()->BuildContextMenu(), menu); // built once
}

// A press inside a view makes its window the active one, so that the menus
// and their shortcuts work on the molecule the user works on, whether or not
// the windowing system reported an activation.
TEST_F(ViewInput, APressInAViewMakesItsWindowTheActiveOne)
{
    CGraphicView* first = Window({{6, 0, 0, 0}});
    CGraphicView* second = Window({{8, 0, 0, 0}});
    ASSERT_EQ(GlobalViewCtrl()->ActiveView(), second);
    CGLViewWidget* view = first->SingleGLView();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(GlobalViewCtrl()->ActiveView(), first);
    EXPECT_EQ(GlobalViewCtrl()->ActiveMolecule(), first->Molecule());
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

// Inquire with the pointer resting on each atom picked, as a user clicks:
// the window's status line shows the label, the distance, the angle and the
// dihedral of the picks, not hidden behind the hover text of the atom.
TEST_F(ViewInput, InquireShowsTheMeasurementOfTheLastPicksInTheStatusLine)
{
    const std::vector<AtomRow> rows = {{6, 0, 0, 0}, {6, 1.5, 0, 0}, {6, 1.5, 1.5, 0}, {6, 3.0, 1.5, 0.8}};
    CGraphicView* window = Window(rows);
    CMolecule* molecule = window->Molecule();
    molecule->SetAction(CMolecule::InquireAction, false);
    CGLViewWidget* view = window->SingleGLView();
    QLabel* line = window->MessageLabel();
    double p[4][3];
    for (int i = 0; i < 4; ++i) {
        p[i][0] = rows[size_t(i)].x;
        p[i][1] = rows[size_t(i)].y;
        p[i][2] = rows[size_t(i)].z;
    }
    const QStringList expected = {
        QStringLiteral("C1"),
        QString::asprintf("B = %7.5f (C1 C2)", CMathUtil::Distance(p[0], p[1], 3)),
        QString::asprintf("A = %5.3f (C1 C2 C3)", CMathUtil::AngleDegrees(p[0], p[1], p[2], 3)),
        QString::asprintf("D = %5.3f (C1 C2 C3 C4)", CMathUtil::DihedralDegrees(p[0], p[1], p[2], p[3]))};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QPoint at = At(view, p[i][0], p[i][1], p[i][2]);
        Move(view, at, Qt::NoButton);
        ASSERT_EQ(window->statusBar()->currentMessage(), QStringLiteral("Atom %1(C)").arg(i + 1))
            << "the pointer rests on the atom";
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_TRUE(line->isVisible());
        EXPECT_EQ(line->text(), expected[i]);
    }
}

// ---- Keys and wheel

struct ZoomCase
{
    const char* name;
    int key;
    bool repeat;
    double factor;
};

class ZoomKeys : public ViewInput, public ::testing::WithParamInterface<ZoomCase>
{
};

TEST_P(ZoomKeys, CtrlUpZoomsInTwiceTheStepAndCtrlDownOutOneStep)
{
    const ZoomCase& c = GetParam();
    CGraphicView* window = Window({{6, 0, 0, 0}, {6, 1.5, 0, 0}});
    CGLViewWidget* view = window->SingleGLView();
    const double before = view->zoom;
    Key(view, QEvent::KeyPress, c.key, Qt::ControlModifier, c.repeat);
    EXPECT_NEAR(view->zoom / before, c.factor, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Table, ZoomKeys,
                         ::testing::Values(ZoomCase{"Up", Qt::Key_Up, false, 1.02},
                                           ZoomCase{"Down", Qt::Key_Down, false, 1.0 / 1.01},
                                           ZoomCase{"UpRepeated", Qt::Key_Up, true, 1.08},
                                           ZoomCase{"DownRepeated", Qt::Key_Down, true, 1.0 / 1.04}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewInput, OneWheelNotchForwardZoomsOutBySixPercent)
{
    CGraphicView* window = Window({{6, 0, 0, 0}, {6, 1.5, 0, 0}});
    CGLViewWidget* view = window->SingleGLView();
    const double before = view->zoom;
    const QPoint at(50, 50);
    QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_NEAR(view->zoom / before, 1.0 / 1.06, 1e-12);
}

// ---- Rubber band

TEST_F(ViewInput, RDraggedRectangleAndReleasedRSelectTheAtomsInsideAndRestoreTheDefaultMode)
{
    CGraphicView* window = Window({{6, -2, 0, 0}, {6, 0, 0, 0}, {6, 2, 0, 0}});
    CGLViewWidget* view = window->SingleGLView();
    CMolecule* molecule = window->Molecule();
    CAtomSelectionWidget* editor = window->AtomSelectionWidget();
    ASSERT_NE(editor, nullptr);
    Key(view, QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, false);
    EXPECT_EQ(editor->MouseSelectionMode(), 2);
    EXPECT_EQ(molecule->CurrentActionMode(), int(CMolecule::RubberBandSelectionAction));
    // From left of the first atom to between the second and the third.
    const QPoint from = At(view, -3, 1, 0);
    const QPoint to = At(view, 1, -1, 0);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    Move(view, to, Qt::LeftButton);
    EXPECT_EQ(view->rubberBand.normalized().bottomRight(), to);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
    Key(view, QEvent::KeyRelease, Qt::Key_R, Qt::NoModifier, false);

    EXPECT_TRUE(view->rubberBand.isNull());
    EXPECT_EQ(editor->MouseSelectionMode(), 0);
    EXPECT_EQ(molecule->CurrentActionMode(), CMolecule::DefaultActionMode);
    const CAtomList* atoms = molecule->GetAtomList();
    auto selected = [&](int i) {
        const CAtom* atom = atoms->AtomAt(i);
        return atom->HasMarks() && atom->GetMarks().IsSelected(molecule->ID());
    };
    EXPECT_TRUE(selected(0));
    EXPECT_TRUE(selected(1));
    EXPECT_FALSE(selected(2));
}

TEST_F(ViewInput, RubberBandDraggedUpAndLeftThroughTheDiagonalNeighbourKeepsItsBand)
{
    CGraphicView* window = Window({{6, -2, 0, 0}, {6, 0, 0, 0}, {6, 2, 0, 0}});
    CGLViewWidget* view = window->SingleGLView();
    CMolecule* molecule = window->Molecule();
    Key(view, QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, false);
    // From between the second and third atoms up and left past the first;
    // the first step is one pixel up and one left.
    const QPoint from = At(view, 1, -1, 0);
    const QPoint to = At(view, -3, 1, 0);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, from);
    Move(view, from - QPoint(1, 1), Qt::LeftButton);
    Move(view, to, Qt::LeftButton);
    EXPECT_EQ(view->rubberBand.bottomRight(), to);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, to);
    Key(view, QEvent::KeyRelease, Qt::Key_R, Qt::NoModifier, false);

    const CAtomList* atoms = molecule->GetAtomList();
    auto selected = [&](int i) {
        const CAtom* atom = atoms->AtomAt(i);
        return atom->HasMarks() && atom->GetMarks().IsSelected(molecule->ID());
    };
    EXPECT_TRUE(selected(0));
    EXPECT_TRUE(selected(1));
    EXPECT_FALSE(selected(2));
}

// ---- GL pick

TEST_F(ViewInput, PickTakesTheAtomNearerAlongTheRay)
{
    // The far carbon is under the point; the near one 0.2 Angstrom aside.
    CGraphicView* window = Window({{6, 0, 0, -1}, {6, 0.2, 0, 1}});
    CGLViewWidget* view = window->SingleGLView();
    const QPoint at = At(view, 0, 0, -1);
    EXPECT_EQ(window->PickAtom(at.x(), at.y()).atom, window->Molecule()->GetAtomList()->AtomAt(1));
    double scratch[3] = {0, 0, 0};
    EXPECT_EQ(view->PickPoint(2, 2, scratch).atom, nullptr);
}

TEST_F(ViewInput, SmallHydrogenIsPickedWithinItsBondingRadius)
{
    CGraphicView* window = Window({{1, 0, 0, 0}, {6, 3, 0, 0}});
    CGLViewWidget* view = window->SingleGLView();
    view->GetDisplayData()->m_SphereScale = 0.05;
    view->updateGL();
    ASSERT_LT(view->AtomRadius(window->Molecule()->GetAtomList()->AtomAt(0)), 0.1);
    ASSERT_LT(view->unitsPerPixel, 0.05);
    const QPoint inside = At(view, 0, 0.24, 0);
    const QPoint outside = At(view, 0, 0.38, 0);
    CAtom* hydrogen = window->Molecule()->GetAtomList()->AtomAt(0);
    EXPECT_EQ(window->PickAtom(inside.x(), inside.y()).atom, hydrogen);
    EXPECT_EQ(window->PickAtom(outside.x(), outside.y()).atom, nullptr);
}

// ---- Turning by mouse and keys

// Which way a turn takes the molecule, read from the view's matrix through
// Project: a drag takes the molecule's near side along with the cursor, so
// the point under the cursor follows it; Down and Right turn it as a drag
// down or to the right does; Ctrl+Right and a right-button drag to the right
// turn it clockwise on the screen. Steps: 0.75 degree a pixel of drag, 4
// degrees an auto-repeated arrow key.
struct TurnCase
{
    const char* name;
    Qt::MouseButton button; // Qt::NoButton for a key
    Qt::KeyboardModifiers modifiers;
    int dx, dy; // drag, pixels
    int key;
    bool top;   // the point above the centre, else the one nearest the viewer
    double degrees;
    double ex, ey; // the near point moves along (ex, ey); the top one turns clockwise for ex = 1
};

void PrintTo(const TurnCase& c, std::ostream* os)
{
    *os << c.name;
}

class Turning : public ViewInput, public ::testing::WithParamInterface<TurnCase>
{
protected:
    // Two bonded atoms on a line through the origin, a bond apart.
    CGraphicView* Pair(const double* along)
    {
        CGraphicView* window = Window({{6, -0.75 * along[0], -0.75 * along[1], -0.75 * along[2]},
                                       {6, 0.75 * along[0], 0.75 * along[1], 0.75 * along[2]}});
        CAtomList* atoms = window->Molecule()->GetAtomList();
        for (int i = 0; i < 2; ++i) {
            CBondList bonds = atoms->AtomAt(i)->GetBondList();
            bonds.AddBond(atoms->AtomAt(i), atoms->AtomAt(1 - i), CBond::Single, 0);
            atoms->AtomAt(i)->SetBondList(bonds);
        }
        return window;
    }
    // From the point at `at`, with the case's button or key.
    static void Gesture(CGLViewWidget* view, const TurnCase& c, const QPoint& at)
    {
        if (c.button == Qt::NoButton) {
            Key(view, QEvent::KeyPress, c.key, c.modifiers, true);
            return;
        }
        const QPoint end = at + QPoint(c.dx, c.dy);
        QTest::mousePress(view, c.button, c.modifiers, at);
        Move(view, end, c.button, c.modifiers);
        QTest::mouseRelease(view, c.button, c.modifiers, end);
    }
    // Where the tracked point, r from the centre, should be on the screen
    // after the turn: pixels from the centre's window point, y down.
    static QPointF Expected(const TurnCase& c, double r, double pixelsPerUnit)
    {
        const double s = std::sin(c.degrees * M_PI / 180.0), k = std::cos(c.degrees * M_PI / 180.0);
        const double p = r * pixelsPerUnit;
        return c.top ? QPointF(c.ex * s * p, -k * p) : QPointF(c.ex * s * p, c.ey * s * p);
    }
};

TEST_P(Turning, TheViewTurnsTheWayTheGesturePoints)
{
    const TurnCase& c = GetParam();
    const double r = 1.5;
    CGraphicView* window = Window({{6, r, 0, 0}, {6, -r, 0, 0}, {6, 0, r, 0}, {6, 0, -r, 0}, {6, 0, 0, r},
                                   {6, 0, 0, -r}});
    CGLViewWidget* view = window->SingleGLView();
    CountContextMenus();
    // The molecule's centre is the origin; the tracked point lies r from it
    // towards the viewer or the window's top.
    const double origin[3] = {0, 0, 0};
    const double* toward = c.top ? view->up.data() : view->toViewer.data();
    const double tracked[3] = {r * toward[0], r * toward[1], r * toward[2]};
    const double unitRight[3] = {view->rightVector[0], view->rightVector[1], view->rightVector[2]};
    double centre[3], right[3], before[3];
    view->Project(origin, centre);
    view->Project(unitRight, right);
    view->Project(tracked, before);
    const double pixelsPerUnit = right[0] - centre[0];
    ASSERT_GT(pixelsPerUnit, 10.0);
    if (!c.top) {
        ASSERT_LT(before[2], centre[2]); // in front of the centre
    }

    Gesture(view, c, At(view, 0, 0, 0));
    double after[3];
    view->Project(tracked, after);
    const QPointF expected = Expected(c, r, pixelsPerUnit);
    EXPECT_NEAR(after[0] - centre[0], expected.x(), 0.05);
    EXPECT_NEAR(after[1] - centre[1], expected.y(), 0.05);
}

TurnCase DragCase(const char* name, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int dx, int dy,
                  bool top, double ex, double ey)
{
    return {name, button, modifiers, dx, dy, 0, top, 0.75 * std::hypot(dx, dy), ex, ey};
}

TurnCase KeyCase(const char* name, int key, Qt::KeyboardModifiers modifiers, bool top, double ex, double ey)
{
    return {name, Qt::NoButton, modifiers, 0, 0, key, top, 4.0, ex, ey};
}

INSTANTIATE_TEST_SUITE_P(
    Table, Turning,
    ::testing::Values(DragCase("DragRight", Qt::LeftButton, Qt::NoModifier, 20, 0, false, 1, 0),
                      DragCase("DragLeft", Qt::LeftButton, Qt::NoModifier, -20, 0, false, -1, 0),
                      DragCase("DragDown", Qt::LeftButton, Qt::NoModifier, 0, 20, false, 0, 1),
                      DragCase("DragUp", Qt::LeftButton, Qt::NoModifier, 0, -20, false, 0, -1),
                      DragCase("DragAslant", Qt::LeftButton, Qt::NoModifier, 12, 16, false, 0.6, 0.8),
                      DragCase("RightButtonDragRight", Qt::RightButton, Qt::NoModifier, 20, 0, true, 1, 0),
                      DragCase("CtrlDragLeft", Qt::LeftButton, Qt::ControlModifier, -20, 0, true, -1, 0),
                      KeyCase("Right", Qt::Key_Right, Qt::NoModifier, false, 1, 0),
                      KeyCase("Left", Qt::Key_Left, Qt::NoModifier, false, -1, 0),
                      KeyCase("Down", Qt::Key_Down, Qt::NoModifier, false, 0, 1),
                      KeyCase("Up", Qt::Key_Up, Qt::NoModifier, false, 0, -1),
                      KeyCase("CtrlRight", Qt::Key_Right, Qt::ControlModifier, true, 1, 0),
                      KeyCase("CtrlLeft", Qt::Key_Left, Qt::ControlModifier, true, -1, 0)),
    [](const auto& info) { return std::string(info.param.name); });

// With Alt the same drags turn the fragment under the press, about its own
// centre, the way they turn the view.
class FragmentTurning : public Turning
{
};

TEST_P(FragmentTurning, AltDragTurnsTheFragmentAsThePlainDragTurnsTheView)
{
    const TurnCase& c = GetParam();
    const double r = 0.75;
    // The view starts looking down the molecule's z axis with y up.
    const double along[3] = {0, c.top ? 1.0 : 0.0, c.top ? 0.0 : 1.0};
    CGraphicView* window = Pair(along);
    CGLViewWidget* view = window->SingleGLView();
    CountContextMenus();
    ASSERT_NEAR(view->toViewer[2], 1.0, 1e-6);
    ASSERT_NEAR(view->up[1], 1.0, 1e-6);
    const double origin[3] = {0, 0, 0}, unitX[3] = {1, 0, 0};
    double centre[3], right[3];
    view->Project(origin, centre);
    view->Project(unitX, right);
    const double pixelsPerUnit = right[0] - centre[0];
    const CAtom* tracked = window->Molecule()->GetAtomList()->AtomAt(1);

    Gesture(view, c, At(view, tracked->Position()[0], tracked->Position()[1], tracked->Position()[2]));
    double after[3];
    view->Project(tracked->Position(), after);
    const QPointF expected = Expected(c, r, pixelsPerUnit);
    EXPECT_NEAR(after[0] - centre[0], expected.x(), 0.05);
    EXPECT_NEAR(after[1] - centre[1], expected.y(), 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FragmentTurning,
    ::testing::Values(DragCase("AltDragRight", Qt::LeftButton, Qt::AltModifier, 20, 0, false, 1, 0),
                      DragCase("AltDragUp", Qt::LeftButton, Qt::AltModifier, 0, -20, false, 0, -1),
                      DragCase("AltRightButtonDragRight", Qt::RightButton, Qt::AltModifier, 20, 0, true, 1, 0)),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Atom moves

TEST_F(ViewInput, AltDragMovesOnlyTheFragmentUnderThePressInOneUndoStep)
{
    CGraphicView* window = Window({{6, -2, 0, 0}, {1, -2, 1.09, 0}, {8, 2, 0, 0}});
    CAtomList* atoms = window->Molecule()->GetAtomList();
    {
        CBondList bonds = atoms->AtomAt(0)->GetBondList();
        bonds.AddBond(atoms->AtomAt(0), atoms->AtomAt(1), CBond::Single, 0);
        atoms->AtomAt(0)->SetBondList(bonds);
        CBondList back = atoms->AtomAt(1)->GetBondList();
        back.AddBond(atoms->AtomAt(1), atoms->AtomAt(0), CBond::Single, 0);
        atoms->AtomAt(1)->SetBondList(back);
    }
    CGLViewWidget* view = window->SingleGLView();
    CMolecule* molecule = window->Molecule();
    const int undo = molecule->UndoCount();
    const QPoint start = At(view, -2, 0, 0);
    const QPoint end = start + QPoint(30, 0);
    // Shift+Alt+left moves the free atoms with the mouse.
    const Qt::KeyboardModifiers moveAtoms = Qt::ShiftModifier | Qt::AltModifier;
    QTest::mousePress(view, Qt::LeftButton, moveAtoms, start);
    Move(view, end, Qt::LeftButton, moveAtoms);
    QTest::mouseRelease(view, Qt::LeftButton, moveAtoms, end);

    EXPECT_GT(atoms->AtomAt(0)->Position()[0], -2.0 + 0.5);
    EXPECT_NEAR(atoms->AtomAt(1)->Position()[0] - atoms->AtomAt(0)->Position()[0], 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(atoms->AtomAt(2)->Position()[0], 2.0);
    EXPECT_TRUE(molecule->IsModified());
    EXPECT_EQ(molecule->UndoCount(), undo + 1);
}

// A long fragment in front of the molecule's centre, turned a quarter turn
// towards the viewer with Alt: while the mouse is still down, every atom,
// with its drawn radius, stays between the near and the far plane.
TEST_F(ViewInput, AltTurnOfAFragmentKeepsItsAtomsInsideTheDepthRangeDuringTheDrag)
{
    CGraphicView* window = Window({{8, 0, 0, -5}, {6, -5, 0, 3}, {6, 5, 0, 3}});
    CAtomList* atoms = window->Molecule()->GetAtomList();
    {
        CBondList bonds = atoms->AtomAt(1)->GetBondList();
        bonds.AddBond(atoms->AtomAt(1), atoms->AtomAt(2), CBond::Single, 0);
        atoms->AtomAt(1)->SetBondList(bonds);
        CBondList back = atoms->AtomAt(2)->GetBondList();
        back.AddBond(atoms->AtomAt(2), atoms->AtomAt(1), CBond::Single, 0);
        atoms->AtomAt(2)->SetBondList(back);
    }
    CGLViewWidget* view = window->SingleGLView();
    ASSERT_NEAR(view->toViewer[2], 1.0, 1e-6);
    const QPoint start = At(view, -5, 0, 3);
    // 0.75 degrees a pixel: 120 pixels turn the pair a quarter turn, one end
    // coming 5 Angstrom nearer the viewer than the pair's centre.
    const QPoint end = start + QPoint(120, 0);
    QTest::mousePress(view, Qt::LeftButton, Qt::AltModifier, start);
    for (int step = 1; step <= 12; ++step)
        Move(view, start + QPoint(10 * step, 0), Qt::LeftButton, Qt::AltModifier);
    ASSERT_NEAR(std::fabs(atoms->AtomAt(1)->Position()[2] - atoms->AtomAt(2)->Position()[2]), 10.0, 0.2)
        << "the pair stands along the view direction";
    for (int i = 0; i < atoms->Count(); ++i) {
        const CAtom* atom = atoms->AtomAt(i);
        const double r = view->AtomRadius(atom);
        for (double side : {-1.0, 1.0}) {
            const double* p = atom->Position();
            const double surface[3] = {p[0], p[1], p[2] + side * r};
            double window[3];
            view->Project(surface, window);
            EXPECT_GT(window[2], 0.0) << "atom " << i << " side " << side;
            EXPECT_LT(window[2], 1.0) << "atom " << i << " side " << side;
        }
    }
    QTest::mouseRelease(view, Qt::LeftButton, Qt::AltModifier, end);
}

TEST_F(ViewInput, AltDragBegunOnNoAtomMovesNothingAndRecordsNothing)
{
    CGraphicView* window = Window({{6, -2, 0, 0}, {8, 2, 0, 0}});
    CGLViewWidget* view = window->SingleGLView();
    CMolecule* molecule = window->Molecule();
    const int undo = molecule->UndoCount();
    const QPoint start = At(view, 0, 3, 0);
    for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::AltModifier),
                                            Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::AltModifier)}) {
        QTest::mousePress(view, Qt::LeftButton, modifiers, start);
        Move(view, start + QPoint(40, 25), Qt::LeftButton, modifiers);
        QTest::mouseRelease(view, Qt::LeftButton, modifiers, start + QPoint(40, 25));
    }
    EXPECT_DOUBLE_EQ(molecule->GetAtomList()->AtomAt(0)->Position()[0], -2.0);
    EXPECT_DOUBLE_EQ(molecule->GetAtomList()->AtomAt(1)->Position()[0], 2.0);
    EXPECT_FALSE(molecule->IsModified());
    EXPECT_EQ(molecule->UndoCount(), undo);
}

// ---- Drags between views

class ViewDrags : public ViewInput
{
protected:
    // Arms the source with D, presses at the atom's point with the button
    // and modifiers, and drops on the target at the point; the drop menu,
    // when asked, gets the choice.
    void DragAndDrop(CGLViewWidget* source, const QPoint& from, Qt::MouseButton button,
                     Qt::KeyboardModifiers modifiers, CGLViewWidget* target, const QPoint& to, int choice)
    {
        SetPopupMenuAnswerHook([choice](QMenu& menu) -> QAction* {
            for (QAction* action : menu.actions()) {
                if (action->data().toInt() == choice)
                    return action;
            }
            return nullptr;
        });
        CGLViewWidget::SetDragHook([&](QDrag& drag) {
            dragText = drag.mimeData()->text();
            QDragEnterEvent enter(to, Qt::CopyAction | Qt::MoveAction, drag.mimeData(), button, modifiers);
            QApplication::sendEvent(target, &enter);
            QDropEvent drop(to, Qt::CopyAction | Qt::MoveAction, drag.mimeData(), button, modifiers);
            QApplication::sendEvent(target, &drop);
        });
        Enter(source);
        Key(source, QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, false);
        EXPECT_TRUE(source->dragArmed);
        QTest::mousePress(source, button, modifiers, from);
        QTest::mouseRelease(source, button, modifiers, from);
        Key(source, QEvent::KeyRelease, Qt::Key_D, Qt::NoModifier, false);
    }

    QString dragText;
};

TEST_F(ViewDrags, CopyAndAddToThisGroupAddsAMoleculeAndLeavesTheSourceUntouched)
{
    CGraphicView* from = Window({{8, 0, 0, 0}, {1, 0.96, 0, 0}});
    CGraphicView* to = Window({{6, 0, 0, 0}});
    CMolecule* source = from->Molecule();
    const int sourceUndo = source->UndoCount();
    DragAndDrop(from->SingleGLView(), At(from->SingleGLView(), 0, 0, 0), Qt::RightButton, Qt::NoModifier,
                to->SingleGLView(), QPoint(40, 40), 2);
    EXPECT_EQ(dragText, QStringLiteral("Molecule Drag"));
    ASSERT_EQ(to->MolGroup()->MoleculeCount(), 2);
    EXPECT_EQ(to->MolGroup()->MoleculeAt(1)->GetAtomList()->Count(), 2);
    EXPECT_EQ(to->MolGroup()->MoleculeAt(0)->GetAtomList()->Count(), 1);
    EXPECT_EQ(from->MolGroup()->MoleculeCount(), 1);
    EXPECT_EQ(from->Molecule(), source);
    EXPECT_EQ(source->GetAtomList()->Count(), 2);
    EXPECT_FALSE(source->IsModified());
    EXPECT_EQ(source->UndoCount(), sourceUndo);
    EXPECT_FALSE(from->SingleGLView()->dragArmed);
}

TEST_F(ViewDrags, MoleculeDragStartedByDDuringAViewTurnEndsTheTurn)
{
    CGraphicView* window = Window({{6, -2, 0, 0}, {8, 2, 0, 0}});
    CGLViewWidget* view = window->SingleGLView();
    // The toolkit's drag loop takes the button's release: the hook drops
    // nowhere and no release reaches the view.
    QString started;
    CGLViewWidget::SetDragHook([&started](QDrag& drag) { started = drag.mimeData()->text(); });
    const QPoint start = At(view, -2, 0, 0);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, start);
    Move(view, start + QPoint(30, 0), Qt::LeftButton);
    Key(view, QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, false);
    Key(view, QEvent::KeyRelease, Qt::Key_D, Qt::NoModifier, false);

    EXPECT_EQ(started, QStringLiteral("Molecule Drag"));
    EXPECT_FALSE(view->dragging);
    EXPECT_FALSE(view->dragArmed);
    // The next press starts a gesture again.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(view->dragging);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

TEST_F(ViewDrags, AltDragFromAnAtomAppendsOnlyItsFragment)
{
    CGraphicView* from = Window({{8, 0, 0, 0}, {1, 0.96, 0, 0}, {6, 3, 0, 0}});
    {
        CAtomList* atoms = from->Molecule()->GetAtomList();
        CBondList bonds = atoms->AtomAt(0)->GetBondList();
        bonds.AddBond(atoms->AtomAt(0), atoms->AtomAt(1), CBond::Single, 0);
        atoms->AtomAt(0)->SetBondList(bonds);
        CBondList back = atoms->AtomAt(1)->GetBondList();
        back.AddBond(atoms->AtomAt(1), atoms->AtomAt(0), CBond::Single, 0);
        atoms->AtomAt(1)->SetBondList(back);
    }
    CGraphicView* to = Window({{6, 0, 0, 0}});
    DragAndDrop(from->SingleGLView(), At(from->SingleGLView(), 0, 0, 0), Qt::LeftButton, Qt::AltModifier,
                to->SingleGLView(), QPoint(40, 40), -1);
    EXPECT_EQ(dragText, QStringLiteral("Fragment Drag"));
    const CAtomList* target = to->Molecule()->GetAtomList();
    ASSERT_EQ(target->Count(), 3);
    EXPECT_EQ(target->AtomAt(1)->AtomicNumber() + target->AtomAt(2)->AtomicNumber(), 9); // O and H, not C
    EXPECT_EQ(from->Molecule()->GetAtomList()->Count(), 3);
}

TEST_F(ViewDrags, CutAndAppendOfAMoleculeOntoItselfMovesIt)
{
    CGraphicView* window = Window({{8, 0, 0, 0}, {1, 0.96, 0, 0}});
    CGLViewWidget* view = window->SingleGLView();
    CMolecule* molecule = window->Molecule();
    const int undo = molecule->UndoCount();
    const QPoint drop = At(view, 1.5, 1.0, 0);
    DragAndDrop(view, At(view, 0, 0, 0), Qt::RightButton, Qt::NoModifier, view, drop, 3);
    EXPECT_EQ(window->MolGroup()->MoleculeCount(), 1);
    ASSERT_EQ(window->Molecule(), molecule);
    EXPECT_EQ(molecule->GetAtomList()->Count(), 2);
    EXPECT_EQ(molecule->UndoCount(), undo + 1);
    // The hot atom (the oxygen under the press) lies under the drop point.
    const double* oxygen = molecule->GetAtomList()->AtomAt(0)->Position();
    const QPoint now = At(view, oxygen[0], oxygen[1], oxygen[2]);
    EXPECT_LE((now - drop).manhattanLength(), 2);
}

} // namespace
