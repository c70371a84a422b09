// The view window: stepping through the group's molecules and the molecule
// tool bar, the animation with and without "Reverse", dropped files and their
// placements, the tool-window pattern with results showing and plot
// selections, and the surface-map fields.

#include "../viewsupport.h"

#include "dialogs/atomlist/atomselectionwidget.h"
#include "dialogs/preferences/prefdata.h"
#include "dialogs/preferences/viewformat.h"
#include "graphics/view/displaydata.h"
#include "main/window/appwindow.h"
#include "main/window/windowplacement.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/popupmenu.h"
#include "utils/widgets/showhidegroup.h"
#include "utils/widgets/spinbox.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <vector>

using testviews::ViewWindows;

namespace {

// Returns the one-based number of the molecule on view, found from the molecule pointer through
// its group. It does not read the spin box, so a test can compare the two.
int ViewShown(CGraphicView* view)
{
    return view->MolGroup()->MoleculeNumber(view->Molecule());
}

} // namespace

TEST_F(ViewWindows, MoleculeNumbersWrapAtBothEnds)
{
    CGraphicView* view = Open(Group(4), 1);
    // In a group of four the numbers run from 1 to 4, so 0 lies one below the first and must come
    // round to 4. The 5 further down lies one above the last and must come round to 1.
    view->SetMolNum(0);
    EXPECT_EQ(ViewShown(view), 4);
    EXPECT_EQ(view->MoleculeSpinBox()->value(), 4);
    view->SetMolNum(5);
    EXPECT_EQ(ViewShown(view), 1);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("G1:M1:V1 - New"));
    // The calls above check that SetMolNum moves the spin box; this checks the other direction,
    // where a new value in the box has to move the view and its title.
    view->MoleculeSpinBox()->setValue(3);
    EXPECT_EQ(ViewShown(view), 3);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("G1:M3:V1 - New"));
    // The group keeps a current molecule of its own, which has to move along with the one the view
    // shows.
    EXPECT_EQ(view->MolGroup()->CurrentMolecule(), view->Molecule());
}

TEST_F(ViewWindows, TheMoleculeToolBarShowsOnlyForGroupsOfSeveralMolecules)
{
    CMolGroup* group = Group(1);
    CGraphicView* view = Open(group);
    EXPECT_TRUE(view->MoleculeToolBar()->isHidden());
    EXPECT_EQ(view->MoleculeCountLabel()->text(), QStringLiteral("1"));
    // The signal after this call is emitted by hand, so the expectations below describe the tool
    // bar once the view has heard that its group changed.
    group->NewMolecule(false, true, nullptr);
    emit group->Updated();
    EXPECT_FALSE(view->MoleculeToolBar()->isHidden());
    EXPECT_EQ(view->MoleculeCountLabel()->text(), QStringLiteral("2"));
    EXPECT_EQ(view->MoleculeSpinBox()->maximum(), 2);
    EXPECT_FALSE(view->MultiView());
}

// One direction of the run: whether "Reverse" is switched on, and the molecule numbers expected on
// view after each tick that leaves the animation running.
struct AnimationCase
{
    bool reverse;
    std::vector<int> shown;
};

class Animation : public ViewWindows, public ::testing::WithParamInterface<AnimationCase>
{
};

// Calls RunSlot directly instead of waiting for the timer, so the number of steps is exact and the
// result does not depend on the speed of the machine.
TEST_P(Animation, WithoutLoopEachMoleculeShowsOnceAndTheRunStops)
{
    CGraphicView* view = Open(Group(5), 2);
    // The loop option starts switched on and its slot toggles it. The checks on both sides make
    // sure the call really turned looping off, since with looping on the run would not end by
    // itself.
    ASSERT_TRUE(view->LoopChecked());
    view->RunOptionLoopSlot();
    ASSERT_FALSE(view->LoopChecked());
    if (GetParam().reverse)
        view->RunOptionReverseSlot();
    view->StartStopSlot();
    ASSERT_TRUE(view->Animating());
    EXPECT_TRUE(view->RunButton()->isChecked());
    EXPECT_FALSE(view->RunOptionMenu()->isEnabled());
    std::vector<int> shown;
    // The limit of ten ticks keeps a run that fails to stop from hanging the test. Four ticks each
    // show a molecule and the fifth ends the run; that one is not recorded, because Animating is
    // already false when it returns.
    for (int tick = 0; tick < 10 && view->Animating(); ++tick) {
        view->RunSlot();
        if (view->Animating())
            shown.push_back(ViewShown(view));
    }
    EXPECT_EQ(shown, GetParam().shown);
    EXPECT_FALSE(view->Animating());
    // The tick that ends the run leaves the last molecule on view; it does not go back to where
    // the run began.
    EXPECT_EQ(ViewShown(view), GetParam().shown.back());
    EXPECT_FALSE(view->RunButton()->isChecked());
    EXPECT_TRUE(view->RunOptionMenu()->isEnabled());
}

// Both lists hold four of the five numbers, and 3 is missing from each. Forward goes 4, 5, wraps
// to 1 and ends on 2; reverse goes 2, 1, wraps to 5 and ends on 4.
INSTANTIATE_TEST_SUITE_P(Directions, Animation,
                         ::testing::Values(AnimationCase{false, {4, 5, 1, 2}}, AnimationCase{true, {2, 1, 5, 4}}));

TEST_F(ViewWindows, ALoopingAnimationRunsOnTheTimerUntilStopped)
{
    CGraphicView* view = Open(Group(3));
    view->GetDisplayData()->m_AnimationDelay = 0;
    view->StartStopSlot();
    // A limit of 0 does not mean that the timer stops at once: the wait below needs more than
    // three ticks, which is more than the group has molecules.
    EXPECT_EQ(view->AnimationTimer()->tickLimit, 0);
    // A loaded machine may run the timer late; only its running counts here.
    EXPECT_TRUE(QTest::qWaitFor([view] { return view->AnimationTimer()->tickCount > 3; }, 5000));
    // The run steps through the molecules of the old group, so giving the view another group has
    // to end it. Nothing else in this test stops the animation.
    view->SetMolGroup(Group(2));
    EXPECT_FALSE(view->Animating());
}

// ---- Dropped files

struct DropCase
{
    // Buttons and modifiers go into both the drag and the drop event. A plain left drop asks
    // nothing, while the right button, or the left one with Ctrl, brings up the menu.
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    int files;
    QStringList offered; // empty: no menu
    // The number of the placement: the data of the menu action to choose, and the last argument
    // expected in the load request. Where no menu appears it is the placement the view must take
    // by itself.
    int target;
};

class Drops : public ViewWindows, public ::testing::WithParamInterface<DropCase>
{
protected:
    void TearDown() override
    {
        // The hook captures local variables of the test by reference. It is removed here and not
        // at the end of the test body, because a failed ASSERT leaves the body early and a later
        // menu would then call into variables that are gone.
        SetPopupMenuAnswerHook(nullptr);
        ViewWindows::TearDown();
    }
};

TEST_P(Drops, TheButtonsDecideWhetherAMenuOffersThePlacements)
{
    const DropCase& c = GetParam();
    QTemporaryDir dir;
    QList<QUrl> urls;
    for (int i = 0; i < c.files; ++i) {
        const QString name = dir.filePath(QStringLiteral("m%1.com").arg(i));
        QFile file(name);
        // Opening for writing creates the file, and an empty one is enough because only its
        // existence and its extension count before loading. A path without a file behind it would
        // be refused on entering.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        urls.append(QUrl::fromLocalFile(name));
    }
    QMimeData data;
    data.setUrls(urls);
    CGraphicView* view = Open(Group(1));

    QStringList offered;
    bool asked = false;
    // Answers the menu in place of the user. It records the texts in menu order and returns the
    // action whose data equals the wanted placement, or null when the menu has no such action.
    SetPopupMenuAnswerHook([&](QMenu& menu) -> QAction* {
        asked = true;
        QAction* chosen = nullptr;
        for (QAction* action : menu.actions()) {
            offered.append(action->text());
            if (action->data().toInt() == c.target)
                chosen = action;
        }
        return chosen;
    });
    // The drag has to be accepted before the drop, as in a real one. sendEvent returns only after
    // the event is handled, so the events and the data can live on the stack.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, c.buttons, c.modifiers);
    QCoreApplication::sendEvent(view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, c.buttons, c.modifiers);
    QCoreApplication::sendEvent(view, &drop);
    // Checked apart from the texts, since a menu without entries would leave the list just as
    // empty as no menu at all.
    EXPECT_EQ(asked, !c.offered.isEmpty());
    EXPECT_EQ(offered, c.offered);
    EXPECT_EQ(GlobalViewCtrl()->ActiveView(), view);
    // Nothing is read yet: the load requests show in the debug output.
    const QString request = QStringLiteral("CFileAction::LoadFile(%1, 0, %2)").arg(urls.first().toLocalFile()).arg(c.target);
    // The request names the first file and the placement. For the plain left drop of two files it
    // ends in "m0.com, 0, 3)".
    EXPECT_TRUE(m_quiet.Contains(request)) << qPrintable(m_quiet.Messages().join('\n'));
}

const QStringList OneFile{"Add file to this molecule group", "Append file to this molecule",
                          "Separate new molecule group for file"};
const QStringList TwoFiles{"Add all files to this molecule group", "Append all files to this molecule",
                           "Separate new molecule group for each file", "Single new molecule group for all files",
                           "Single new molecule for all files"};

// The number of files decides the length of the menu: three entries for one file, five for two.
// The chosen placements 3, 1, 2 and 0 differ from case to case, so a fixed answer could not pass
// them all.
INSTANTIATE_TEST_SUITE_P(
    States, Drops,
    ::testing::Values(DropCase{Qt::LeftButton, Qt::NoModifier, 2, {}, 3},
                      DropCase{Qt::RightButton, Qt::NoModifier, 2, TwoFiles, 1},
                      DropCase{Qt::LeftButton, Qt::ControlModifier, 1, OneFile, 2},
                      DropCase{Qt::RightButton, Qt::NoModifier, 1, OneFile, 0}));

TEST_F(ViewWindows, ADragWithoutAKnownExistingFileOrWithAnotherButtonIsRefused)
{
    QTemporaryDir dir;
    const QString known = dir.filePath(QStringLiteral("here.com"));
    QFile file(known);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    CGraphicView* view = Open(Group(1));
    struct Case
    {
        QString name;
        Qt::MouseButtons buttons;
    };
    // Each case fails on one count only: a known extension without a file, a file with an unknown
    // extension, and a good file dragged with the middle button.
    for (const Case& c : {Case{dir.filePath(QStringLiteral("missing.com")), Qt::LeftButton},
                          Case{dir.filePath(QStringLiteral("notes.unknownext")), Qt::LeftButton},
                          Case{known, Qt::MiddleButton}}) {
        // This file is created so that its extension is the only reason left to refuse it; the
        // missing one must stay missing.
        if (c.name.endsWith(QLatin1String("unknownext"))) {
            QFile other(c.name);
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        }
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(c.name)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, c.buttons, Qt::NoModifier);
        // Cleared first, so that an accepted event afterwards can only come from its handling.
        enter.setAccepted(false);
        QCoreApplication::sendEvent(view, &enter);
        EXPECT_FALSE(enter.isAccepted()) << qPrintable(c.name);
    }
}

// ---- Tool and result windows

class ToolWindows : public ViewWindows
{
protected:
    void TearDown() override
    {
        // The preferences are global, so a value changed by a test would otherwise reach the tests
        // that run after it.
        GlobalPrefData()->record.m_ViewDialogsOnTop = m_onTop;
        ViewWindows::TearDown();
    }
    // A plain window standing in for a result window of the kind.
    static QWidget* OpenStandIn(CGraphicView* view, CGraphicView::ToolWindowKind kind)
    {
        // Qt::Window makes it a window of its own even with a parent; without the flag a child
        // widget would be drawn inside the view.
        return view->OpenToolWindow(kind, "stand_in", [](QWidget* parent) { return new QWidget(parent, Qt::Window); },
                                    nullptr);
    }
    // Read while the fixture is constructed, before a test body can change the preference, so
    // TearDown puts back the value found at the start.
    bool m_onTop = GlobalPrefData()->record.m_ViewDialogsOnTop;
};

// A tool window whose opening places it, and one whose opening gives no
// place (the vibration display's kind): both open first beside the view
// window, clear of the main window, at the size their content asks for
// although made smaller; opened again after the user moved them, the first
// is placed beside the view again and the second stays where it was put.
class ToolWindowPlacement : public ToolWindows, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ToolWindowPlacement, FirstBesideTheViewAtTheContentsSizeThenAsTheOpeningSays)
{
    const bool place = GetParam();
    const QRect screen = DesktopAvailableRect();
    AppWindow* main = GlobalAppWindow();
    // The main window becomes a strip 120 high along the top of the screen. The view starts 300
    // below the top and takes half the width, which leaves free room beside it for the tool
    // window.
    main->setGeometry(screen.left(), screen.top(), screen.width() - 100, 120);
    main->show();
    CGraphicView* view = Open(Group(1));
    view->setGeometry(screen.left() + 150, screen.top() + 300, screen.width() / 2, screen.height() / 3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    // Used for both openings. The second call has to hand back the window made by the first, so
    // the small size set in the factory matters only once.
    const auto open = [&] {
        return view->OpenToolWindow(
            CGraphicView::VibrationWindow, "stand_in",
            [](QWidget* parent) {
                auto* window = new QWidget(parent, Qt::Window);
                auto* layout = new QVBoxLayout(window);
                layout->addWidget(new QLabel(QStringLiteral("Frequency 1234.5678 cm-1, IR intensity 98.7654 "
                                                            "km/mol, Raman activity 12.3456"),
                                             window));
                window->resize(120, 40); // smaller than its text
                return window;
            },
            nullptr, place);
    };
    QWidget* window = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QRect first = window->frameGeometry();
    EXPECT_FALSE(first.intersects(view->frameGeometry()));
    EXPECT_FALSE(first.intersects(main->frameGeometry()));
    EXPECT_TRUE(screen.contains(first));
    EXPECT_GE(window->width(), window->sizeHint().width());

    // A place near the lower left corner, 5 pixels inside the screen. The frame height is
    // subtracted so that the whole window stays visible.
    const QPoint moved(screen.left() + 5, screen.bottom() - window->frameGeometry().height() - 5);
    window->move(moved);
    window->hide();
    ASSERT_EQ(open(), window);
    // Both comparisons include the window frame: pos() is the corner of the frame, the same point
    // that move() sets.
    if (place)
        EXPECT_EQ(window->frameGeometry(), first);
    else
        EXPECT_EQ(window->pos(), moved);
    main->hide();
}

INSTANTIATE_TEST_SUITE_P(Openings, ToolWindowPlacement, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Placed" : "NoPlace"); });

TEST_F(ToolWindows, TheDisplayFormatOpensOnceBesideItsWindowAndFollowsIt)
{
    // The preference is set before each opening because it decides the parent: the view when
    // dialogs stay on top, otherwise not the view. The rest must hold for both.
    for (bool onTop : {true, false}) {
        GlobalPrefData()->record.m_ViewDialogsOnTop = onTop;
        CGraphicView* view = Open(Group(1));
        view->ShowViewFormat();
        CViewFormat* format = view->ViewFormat();
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->objectName(), QStringLiteral("view_format"));
        EXPECT_EQ(format->DisplayData(), view->GetDisplayData());
        EXPECT_TRUE(format->isVisible());
        EXPECT_TRUE(format->isWindow());
        EXPECT_EQ(format->parentWidget() == view, onTop);
        EXPECT_GE(view->ShowHideGroup()->FindSlave(format), 0);
        view->ShowViewFormat();
        EXPECT_EQ(view->ViewFormat(), format);
        view->showMinimized();
        EXPECT_FALSE(format->isVisible());
        // QPointer becomes null when its object is deleted, so the check touches no freed memory.
        // In the second round the view is not the parent, so Qt's deletion of children cannot be
        // what removes the window.
        QPointer<CViewFormat> watched = format;
        GlobalViewCtrl()->CloseWindow(view);
        EXPECT_TRUE(watched.isNull());
    }
}

TEST_F(ToolWindows, TheAtomSelectionEditorIsMadeHiddenAndFollowsTheMolecule)
{
    CGraphicView* view = Open(Group(2));
    CAtomSelectionWidget* selection = view->AtomSelectionWidget();
    ASSERT_NE(selection, nullptr);
    EXPECT_FALSE(selection->isVisible());
    EXPECT_EQ(selection->Molecule(), view->Molecule());
    view->SetMolNum(2);
    // SetMolNum counts from 1 and MoleculeAt from 0, so number 2 is the molecule at index 1.
    EXPECT_EQ(selection->Molecule(), view->MolGroup()->MoleculeAt(1));
    view->ShowAtomSelectionEditor();
    EXPECT_TRUE(selection->isVisible());
    EXPECT_EQ(view->AtomSelectionWidget(), selection);
}

TEST_F(ToolWindows, AVisibleResultWindowShowsResultsUntilClosedOrTheMoleculeIsModified)
{
    CGraphicView* view = Open(Group(2));
    CMolecule* molecule = view->Molecule();
    GlobalViewCtrl()->SetActiveView(view, false, false);
    EXPECT_FALSE(GlobalViewCtrl()->ResultsShowing(molecule));
    view->ShowViewFormat(); // a tool window, not a result window
    EXPECT_FALSE(view->ResultsShowing());
    QWidget* summary = OpenStandIn(view, CGraphicView::SummaryWindow);
    EXPECT_TRUE(GlobalViewCtrl()->ResultsShowing(molecule));
    EXPECT_EQ(molecule->CurrentActionMode(), int(CMolecule::ReadOnlyAction));
    // A modified molecule no longer counts as showing results, although the summary window is
    // still open. The flag is cleared again so that hiding the window is the only reason for the
    // next answer.
    molecule->SetModified(true, false);
    EXPECT_FALSE(GlobalViewCtrl()->ResultsShowing(molecule));
    molecule->SetModified(false, false);
    summary->hide();
    EXPECT_FALSE(GlobalViewCtrl()->ResultsShowing(molecule));
    // The answer above follows the hidden window directly; the action mode is compared only after
    // this call has told the view control about the change.
    GlobalViewCtrl()->ResultsShowingChanged();
    EXPECT_NE(molecule->CurrentActionMode(), int(CMolecule::ReadOnlyAction));
}

TEST_F(ToolWindows, APlotSelectionShowsThatGeometryAndANegativeIndexNothing)
{
    CGraphicView* view = Open(Group(3));
    view->DuvarOptPlotUpdated(2); // no plot window: nothing
    EXPECT_EQ(ViewShown(view), 1);
    OpenStandIn(view, CGraphicView::OptPlotWindow);
    // The plot index counts from 0, so 2 selects molecule 3. The same call before the plot window
    // was opened left molecule 1 on view.
    view->DuvarOptPlotUpdated(2);
    EXPECT_EQ(ViewShown(view), 3);
    view->DuvarOptPlotUpdated(-1);
    EXPECT_EQ(ViewShown(view), 3);
}

// ---- Status bar and surface-map fields

TEST_F(ViewWindows, TheMessageLabelShowsTheSummaryForAnEmptyText)
{
    CGraphicView* view = Open(Group(1));
    view->SetMessage(QStringLiteral("busy"), true);
    EXPECT_EQ(view->MessageLabel()->text(), QStringLiteral("busy"));
    view->SetMessage(QString(), true);
    EXPECT_EQ(view->MessageLabel()->text(), view->Molecule()->SummaryText());
    // The first argument says whether the work is going on and the last whether the stream button
    // is offered. Once the first is false both buttons must vanish, even with the last still true.
    view->MoleculeModifyingSlot(true, true, true, false);
    EXPECT_FALSE(view->CancelButton()->isHidden());
    EXPECT_TRUE(view->StreamButton()->isHidden());
    view->MoleculeModifyingSlot(true, true, true, true);
    EXPECT_FALSE(view->StreamButton()->isHidden());
    view->MoleculeModifyingSlot(false, true, true, true);
    EXPECT_TRUE(view->CancelButton()->isHidden());
    EXPECT_TRUE(view->StreamButton()->isHidden());
}
