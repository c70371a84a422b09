// The synchronised views: a drag or wheel turn in one registered view is
// replayed on the others before the view itself handles it; arrow keys are
// replayed with any modifier and other keys not; registering twice and then
// removing once unregisters; a removed or destroyed view is reached no more;
// and a preview's "Synchronize" context-menu item registers its view.

#include "graphics/view/glviewwidget.h"
#include "graphics/windows/syncview.h"
#include "main/actions/viewaction.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/widgets/popupmenu.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// A shown view of a molecule of its own, all alike, so that the same input
// leaves them in the same position.
struct SyncedView
{
    SyncedView()
    {
        CAtomList atoms;
        atoms.AddAtom(new CAtom(6, 1.0, 0.5, 0.2), false, false);
        atoms.AddAtom(new CAtom(8, 2.3, 0.4, -0.1), false, false);
        atoms.AddAtom(new CAtom(7, 0.7, 0.1, 1.6), false, false);
        molecule.AssignAtomList(&atoms, false);
        molecule.SetModified(false, false);
        widget.resize(240, 160);
        widget.SetMolecule(&molecule);
        widget.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
        widget.FitToWindow(true, false);
    }
    ~SyncedView() { widget.SetMolecule(nullptr); }

    CMolecule molecule;
    CGLViewWidget widget{nullptr, nullptr, nullptr};
};

bool SameSyncedView(const CGLViewWidget& a, const CGLViewWidget& b)
{
    for (int i = 0; i < 16; ++i)
        if (std::abs(a.modelView[i] - b.modelView[i]) > 1e-7)
            return false;
    return std::abs(a.zoom - b.zoom) < 1e-9;
}

// Notes, for every event of a kind that reaches the view, whether another
// view had already moved away from it.
class Recorder : public QObject
{
public:
    Recorder(CGLViewWidget* watched, const CGLViewWidget* other, QEvent::Type kind)
        : m_Watched(watched), m_Other(other), m_Kind(kind)
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_Kind)
            otherAhead.push_back(!SameSyncedView(*m_Watched, *m_Other));
        return false;
    }
    std::vector<bool> otherAhead;

private:
    CGLViewWidget* m_Watched;
    const CGLViewWidget* m_Other;
    QEvent::Type m_Kind;
};

class SyncViewTest : public ::testing::Test
{
protected:
    void TearDown() override { SetPopupMenuAnswerHook(nullptr); }

    static void Drag(QWidget* widget, const QPoint& from, const QPoint& to, Qt::MouseButton button)
    {
        QTest::mousePress(widget, button, Qt::NoModifier, from);
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = from + (to - from) * step / 4;
            QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, button, Qt::NoModifier);
            QApplication::sendEvent(widget, &move);
        }
        QTest::mouseRelease(widget, button, Qt::NoModifier, to);
    }
    static void Press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers)
    {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, modifiers);
            QApplication::sendEvent(widget, &event);
        }
    }

    testsupport::ScopedMessageCapture m_Quiet;
    CSyncView m_Sync{nullptr, "sync_view"};
    SyncedView m_Source;
    SyncedView m_Target;
    SyncedView m_Reference; // given the input by hand
};

TEST_F(SyncViewTest, ADragInOneViewTurnsTheOthersFirst)
{
    const Recorder seen(&m_Source.widget, &m_Target.widget, QEvent::MouseMove);
    m_Sync.AddView(&m_Source.widget);
    m_Sync.AddView(&m_Target.widget);
    Drag(&m_Source.widget, QPoint(60, 60), QPoint(120, 90), Qt::LeftButton);
    Drag(&m_Reference.widget, QPoint(60, 60), QPoint(120, 90), Qt::LeftButton);
    EXPECT_FALSE(m_Sync.Relaying());
    EXPECT_FALSE(SameSyncedView(m_Source.widget, SyncedView().widget)); // the drag turned it
    EXPECT_TRUE(SameSyncedView(m_Source.widget, m_Reference.widget));
    EXPECT_TRUE(SameSyncedView(m_Target.widget, m_Reference.widget));
    // At every move the other view had already turned when the source saw it.
    ASSERT_EQ(seen.otherAhead.size(), 4u);
    for (bool ahead : seen.otherAhead)
        EXPECT_TRUE(ahead);
}

TEST_F(SyncViewTest, AWheelTurnIsReplayedAndAnUnregisteredViewIsLeftAlone)
{
    m_Sync.AddView(&m_Source.widget);
    m_Sync.AddView(&m_Target.widget);
    SyncedView outside;
    for (CGLViewWidget* widget : {&m_Source.widget, &m_Reference.widget}) {
        const QPoint at(50, 50);
        QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
    }
    EXPECT_FALSE(SameSyncedView(m_Reference.widget, outside.widget));
    EXPECT_TRUE(SameSyncedView(m_Source.widget, m_Reference.widget));
    EXPECT_TRUE(SameSyncedView(m_Target.widget, m_Reference.widget));
    EXPECT_TRUE(SameSyncedView(outside.widget, SyncedView().widget));
}

struct SyncKeyCase
{
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    bool replayed;
};

void PrintTo(const SyncKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class SyncKeys : public SyncViewTest, public ::testing::WithParamInterface<SyncKeyCase>
{
};

TEST_P(SyncKeys, ArrowKeysAreReplayedWithAnyModifierOtherKeysNot)
{
    const SyncKeyCase& c = GetParam();
    m_Sync.AddView(&m_Source.widget);
    m_Sync.AddView(&m_Target.widget);
    // Off the fitted position, so that Home has something to undo.
    const double offset[3] = {25.0, -15.0, 0.0};
    for (SyncedView* view : {&m_Source, &m_Target, &m_Reference})
        view->widget.TranslateZoom(offset, true);
    Press(&m_Source.widget, c.key, c.modifiers);
    Press(&m_Reference.widget, c.key, c.modifiers);
    EXPECT_TRUE(SameSyncedView(m_Source.widget, m_Reference.widget));
    // The key changes the view it is pressed in either way.
    EXPECT_EQ(SameSyncedView(m_Target.widget, m_Reference.widget), c.replayed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SyncKeys,
    ::testing::Values(SyncKeyCase{"Left", Qt::Key_Left, Qt::NoModifier, true},
                      SyncKeyCase{"ShiftUp", Qt::Key_Up, Qt::ShiftModifier, true},
                      SyncKeyCase{"CtrlRight", Qt::Key_Right, Qt::ControlModifier, true},
                      SyncKeyCase{"AltDown", Qt::Key_Down, Qt::AltModifier, true},
                      SyncKeyCase{"CtrlAltUp", Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier, true},
                      SyncKeyCase{"ShiftAltLeft", Qt::Key_Left, Qt::ShiftModifier | Qt::AltModifier, true},
                      SyncKeyCase{"Home", Qt::Key_Home, Qt::NoModifier, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SyncViewTest, RegisteringTwiceThenRemovingOnceUnregisters)
{
    m_Sync.AddView(&m_Source.widget);
    m_Sync.AddView(&m_Target.widget);
    m_Sync.AddView(&m_Source.widget);
    EXPECT_EQ(m_Sync.Views(), (QList<CGLViewWidget*>{&m_Source.widget, &m_Target.widget}));
    m_Sync.RemoveView(&m_Source.widget);
    EXPECT_FALSE(m_Sync.Contains(&m_Source.widget));
    m_Sync.RemoveView(&m_Source.widget); // not registered: nothing
    // Input in the removed view is no longer seen; the other one, alone now,
    // passes its own input nowhere.
    Drag(&m_Source.widget, QPoint(60, 60), QPoint(120, 90), Qt::LeftButton);
    EXPECT_TRUE(SameSyncedView(m_Target.widget, m_Reference.widget));
    Drag(&m_Target.widget, QPoint(60, 60), QPoint(100, 60), Qt::LeftButton);
    Drag(&m_Reference.widget, QPoint(60, 60), QPoint(100, 60), Qt::LeftButton);
    EXPECT_TRUE(SameSyncedView(m_Target.widget, m_Reference.widget));
    EXPECT_FALSE(SameSyncedView(m_Source.widget, m_Reference.widget));
}

TEST_F(SyncViewTest, ADestroyedViewLeavesTheListAtOnce)
{
    auto gone = std::make_unique<SyncedView>();
    m_Sync.AddView(&m_Source.widget);
    m_Sync.AddView(&gone->widget);
    m_Sync.AddView(&m_Target.widget);
    gone.reset();
    EXPECT_EQ(m_Sync.Views(), (QList<CGLViewWidget*>{&m_Source.widget, &m_Target.widget}));
    Drag(&m_Source.widget, QPoint(60, 60), QPoint(120, 90), Qt::LeftButton);
    const double axis[3] = {0.0, 1.0, 0.0};
    m_Sync.Rotate(axis, 30.0, true);
    EXPECT_TRUE(SameSyncedView(m_Target.widget, m_Source.widget));
}

// The preview menu's "Synchronize" item: checked exactly while the preview's
// view is registered with the main window's sync object; choosing it flips
// the registration.
TEST_F(SyncViewTest, APreviewsSynchronizeItemRegistersItsOwnView)
{
    CSyncView* sync = GlobalAppWindow()->ViewAction()->SyncView();
    ASSERT_EQ(GlobalSyncView(), sync);
    CGLViewWidget& preview = m_Source.widget;
    preview.SetPreview(true);
    bool wasChecked = true;
    SetPopupMenuAnswerHook([&wasChecked](QMenu& menu) -> QAction* {
        for (QAction* action : menu.findChildren<QAction*>()) {
            if (action->data().isValid() && action->data().toInt() == 17) {
                wasChecked = action->isChecked();
                return action->isEnabled() ? action : nullptr;
            }
        }
        return nullptr;
    });
    auto openMenu = [&preview] {
        const QPoint at(30, 30);
        QTest::mousePress(&preview, Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(&preview, Qt::RightButton, Qt::NoModifier, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, preview.mapToGlobal(at));
        QApplication::sendEvent(&preview, &event);
        QCoreApplication::sendPostedEvents(&preview, 0);
    };
    openMenu();
    EXPECT_FALSE(wasChecked);
    EXPECT_TRUE(sync->Contains(&preview));
    openMenu();
    EXPECT_TRUE(wasChecked);
    EXPECT_FALSE(sync->Contains(&preview));
}

} // namespace
