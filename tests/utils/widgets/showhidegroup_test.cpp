/*
 * Drives a CShowHideGroup with real top-level widgets and checks which windows are visible, and in
 * what order they were shown and raised, after the master or the group changes. The windows write
 * their events into one log held by the fixture, and a test clears that log right before the step
 * it measures. Early tests follow the master's state, later ones the group's own list, captions,
 * signals and removal. The last test is parameterised and deletes master, slaves and group in each
 * possible order, using the group and the master again after each deletion.
 */
#include "testsupport.h"
#include "utils/widgets/showhidegroup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QShowEvent>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// A tool window that writes down the show, hide and raise events its own
// handler receives, into a log shared by the windows of a test.
class LoggingWindow : public QWidget
{
public:
    // The log is only pointed to, so it must outlive the window. The fixture's member does, as the
    // test body's locals go first.
    LoggingWindow(const QString& name, QStringList* log)
        : m_log(log)
    {
        setObjectName(name);
    }

protected:
    // The entry is written when the event reaches the window itself. Qt runs event filters before
    // this, and a filter that returned true would stop the event, so an entry also proves that no
    // filter swallowed it.
    bool event(QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::Show: m_log->append(objectName() + " show"); break;
        case QEvent::Hide: m_log->append(objectName() + " hide"); break;
        // QWidget::raise() on a top-level window sends this event on each call, whether or not the
        // stacking on the screen changed, so the log shows the order of the calls without asking
        // the window system.
        case QEvent::ZOrderChange: m_log->append(objectName() + " raise"); break;
        default: break;
        }
        return QWidget::event(e);
    }

private:
    QStringList* m_log;
};

// A tool window that adds its own suffix to every caption it is given, as the
// tool windows of a view do.
class SuffixWindow : public QWidget
{
    Q_OBJECT

public:
    // The group cannot know this type, which is local to this file, and QWidget has no such
    // method. Q_INVOKABLE puts it into the meta-object, where it can be found and called by name.
    Q_INVOKABLE void setCaption(const QString& caption) { setWindowTitle(caption + " - Tools"); }
};

class ShowHideGroup : public ::testing::Test
{
protected:
    std::unique_ptr<LoggingWindow> Window(const QString& name)
    {
        return std::make_unique<LoggingWindow>(name, &log);
    }

    // The entries of the log that contain text, in order.
    std::string Logged(const QString& text) const { return log.filter(text).join(", ").toStdString(); }

    // Delivers the event by hand and at once, so the tests do not depend on the window system
    // granting the focus to a window.
    void Activate(QWidget* window)
    {
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(window, &activation);
    }

    QStringList log;
    // As a fixture member it outlives the groups that the tests keep on the stack. A group that
    // goes first takes itself off the list of children; in the other order the owner would delete
    // an object that is not on the heap.
    QObject owner;   // parent of the groups that have a master
};

TEST_F(ShowHideGroup, MinimisingTheMasterHidesTheVisibleSlavesAndRestoringShowsExactlyThose)
{
    // Locals are destroyed in reverse order: slaves, then the group, then the master. The group is
    // therefore still alive when its slaves end.
    auto master = Window("master");
    master->show();
    CShowHideGroup group(master.get(), &owner);
    auto tool = Window("tool");
    auto closed = Window("closed");
    // Window() only creates the widget and nothing here calls show() on it. AddSlave makes it
    // visible, which the hide check below relies on.
    group.AddSlave(tool.get());
    group.AddSlave(closed.get());
    closed->hide();   // closed by the user

    log.clear();
    master->showMinimized();
    EXPECT_FALSE(tool->isVisible());
    EXPECT_FALSE(closed->isVisible());
    // The comparison is exact, so a second hide event would fail the test as "tool hide, tool
    // hide". Logged() matches parts of an entry, so the name of one window must not occur in that
    // of another.
    EXPECT_EQ(Logged("tool"), "tool hide") << "the window's own hide handler runs";

    log.clear();
    master->showNormal();
    EXPECT_TRUE(tool->isVisible());
    EXPECT_FALSE(closed->isVisible()) << "a window the user closed stays closed";
    EXPECT_EQ(Logged("tool"), "tool show") << "the window's own show handler runs";

    // Hiding the master outright must act like minimising it, and the window closed by the user
    // must still be left out on the second round.
    master->hide();
    EXPECT_FALSE(tool->isVisible());
    master->show();
    EXPECT_TRUE(tool->isVisible());
    EXPECT_FALSE(closed->isVisible());
}

TEST_F(ShowHideGroup, SlavesStayHiddenWhileTheMasterIsMinimised)
{
    auto master = Window("master");
    master->show();
    CShowHideGroup group(master.get(), &owner);
    auto tool = Window("tool");
    group.AddSlave(tool.get());

    master->showMinimized();
    QTest::qWait(50);   // whatever the window system sends on minimising
    EXPECT_FALSE(tool->isVisible());

    // A Show event of the master while it is minimised brings nothing back.
    QShowEvent show;
    // The event is of the same type as the one for a real show, but the master's state is still
    // minimised. The group has to look at that state, as the event type alone cannot tell the two
    // apart.
    QCoreApplication::sendEvent(master.get(), &show);
    QTest::qWait(20);
    EXPECT_FALSE(tool->isVisible());

    master->showNormal();
    QTest::qWait(20);
    EXPECT_TRUE(tool->isVisible());
}

// A hidden window shown minimised gets a Show event, and Qt counts it as visible, so neither the
// event nor isVisible() on the master is enough reason to bring the slaves back.
TEST_F(ShowHideGroup, AHiddenMasterShownMinimisedShowsNoSlaves)
{
    auto master = Window("master");
    master->show();
    CShowHideGroup group(master.get(), &owner);
    auto tool = Window("tool");
    group.AddSlave(tool.get());
    master->hide();
    ASSERT_FALSE(tool->isVisible());

    master->showMinimized();
    QTest::qWait(50);
    EXPECT_FALSE(tool->isVisible());
}

// Without a master the group changes only when called. The results follow its own bookkeeping: the
// first hide finds the window shown by AddSlave and gives true, the second finds nothing to hide
// and gives false, and the show after it undoes the first.
TEST_F(ShowHideGroup, ShowAndHideReportWhetherAnythingChanged)
{
    CShowHideGroup group;
    auto tool = Window("tool");
    EXPECT_FALSE(group.HideSlaves()) << "empty group";
    group.AddSlave(tool.get());
    EXPECT_FALSE(group.ShowSlaves()) << "nothing was hidden by the group";
    EXPECT_TRUE(group.HideSlaves());
    EXPECT_FALSE(group.HideSlaves());
    EXPECT_TRUE(group.ShowSlaves());
    EXPECT_TRUE(tool->isVisible());
}

TEST_F(ShowHideGroup, AddingAWindowTwiceKeepsOneItemAndRefreshesIt)
{
    CShowHideGroup group;
    auto first = Window("first");
    auto second = Window("second");
    group.AddSlave(first.get(), false);
    group.AddSlave(second.get(), false);
    // Both windows are now hidden by the group, so the second AddSlave below has a hidden item to
    // refresh.
    group.HideSlaves();

    log.clear();
    group.AddSlave(first.get(), true);
    // The refreshed item keeps its place: first stays at index 0 and second at 1. Removing it and
    // adding it again would have swapped them.
    EXPECT_EQ(group.FindSlave(first.get()), 0);
    EXPECT_EQ(group.FindSlave(second.get()), 1);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(Logged("first"), "first show, first raise");

    // No longer hidden by the group: closed by the user now, it stays closed.
    first->hide();
    // With second brought back by hand, nothing hidden by the group is left to show, so ShowSlaves
    // has to report false.
    second->show();
    EXPECT_FALSE(group.ShowSlaves());
    EXPECT_FALSE(first->isVisible());

    // The on-top flag was replaced: first now ends above second.
    first->show();
    log.clear();
    group.RaiseSlaves();
    // The list order is first, second. With the old flag the log would read "first raise, second
    // raise"; the new flag moves first to the end.
    EXPECT_EQ(Logged("raise"), "second raise, first raise");
}

TEST_F(ShowHideGroup, OnTopSlavesEndAboveTheOthers)
{
    CShowHideGroup group;
    auto onTop = Window("ontop");
    auto plain1 = Window("plain1");
    auto plain2 = Window("plain2");
    auto hidden = Window("hidden");
    // The on-top window is added first on purpose: plain list order would raise it first and so
    // leave it below the others.
    group.AddSlave(onTop.get(), true);
    group.AddSlave(plain1.get());
    group.AddSlave(plain2.get());
    group.AddSlave(hidden.get());
    hidden->hide();

    log.clear();
    group.RaiseSlaves();
    EXPECT_EQ(Logged("raise"), "plain1 raise, plain2 raise, ontop raise")
        << "visible slaves only, on-top ones last";

    group.HideSlaves();
    log.clear();
    group.ShowSlaves();
    ASSERT_FALSE(log.isEmpty());
    // Only the last entry is checked. A raise made while slaves were still being shown would be
    // followed by further entries of the plain windows.
    EXPECT_EQ(log.last().toStdString(), "ontop raise") << "raised after every slave was shown";
    EXPECT_FALSE(hidden->isVisible());
}

TEST_F(ShowHideGroup, CaptionAndIconReachPresentAndLaterSlaves)
{
    CShowHideGroup group;
    auto early = Window("early");
    early->setWindowTitle("Own title");
    group.AddSlave(early.get());
    // No caption has been set yet, so the group's empty one replaces "Own title" as soon as the
    // window is added.
    EXPECT_EQ(early->windowTitle(), "") << "a slave carries the group's caption";

    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    group.setCaption("water.kjf");
    group.setIcon(icon);
    EXPECT_EQ(early->windowTitle(), "water.kjf");
    EXPECT_FALSE(early->windowIcon().isNull());

    auto late = Window("late");
    group.AddSlave(late.get());
    EXPECT_EQ(late->windowTitle(), "water.kjf");
    EXPECT_FALSE(late->windowIcon().isNull());
}

TEST_F(ShowHideGroup, ASlaveWithItsOwnSetCaptionGetsTheCaptionThroughIt)
{
    CShowHideGroup group;
    // Set before there is any slave, so the group has to keep the caption and hand it over in
    // AddSlave.
    group.setCaption("water.kjf");
    SuffixWindow tools;
    auto plain = Window("plain");
    group.AddSlave(&tools);
    group.AddSlave(plain.get());
    EXPECT_EQ(tools.windowTitle(), "water.kjf - Tools");
    EXPECT_EQ(plain->windowTitle(), "water.kjf");

    group.setCaption("ethane.kjf");
    // The group passes its bare caption each time. Building on the old window title would pile up
    // the suffixes.
    EXPECT_EQ(tools.windowTitle(), "ethane.kjf - Tools");
    EXPECT_EQ(plain->windowTitle(), "ethane.kjf");
    group.RemoveAllSlaves();
}

TEST_F(ShowHideGroup, ActivatingASlaveTellsTheOwner)
{
    auto master = Window("master");
    CShowHideGroup group(master.get(), &owner);
    QSignalSpy activated(&group, &CShowHideGroup::SlaveActivated);
    auto tool = Window("tool");
    auto stranger = Window("stranger");
    group.AddSlave(tool.get());

    Activate(tool.get());
    EXPECT_EQ(activated.count(), 1);
    // The group watches the master too, but its activation must not be reported as that of a
    // slave.
    Activate(master.get());
    Activate(stranger.get());
    EXPECT_EQ(activated.count(), 1) << "only slaves count";

    // With true the window is hidden and no longer watched; the next test passes false, which
    // leaves it visible.
    group.Remove(tool.get(), true);
    EXPECT_FALSE(tool->isVisible());
    Activate(tool.get());
    EXPECT_EQ(activated.count(), 1) << "a detached window is no longer watched";
    EXPECT_EQ(group.FindSlave(tool.get()), -1);
}

TEST_F(ShowHideGroup, RemovingWithoutDetachLeavesTheWindowAsItIs)
{
    CShowHideGroup group;
    auto tool = Window("tool");
    group.AddSlave(tool.get());
    group.Remove(tool.get(), false);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(group.FindSlave(tool.get()), -1);
    // If the item were still in the list, this call would hide the window.
    group.HideSlaves();
    EXPECT_TRUE(tool->isVisible()) << "no longer a slave";
}

TEST_F(ShowHideGroup, RemovingAnUnknownWindowOnlyWritesADebugLine)
{
    CShowHideGroup group;
    auto tool = Window("tool");
    auto stranger = Window("stranger");
    group.AddSlave(tool.get());
    testsupport::ScopedMessageCapture messages;
    group.Remove(stranger.get(), false);
    group.Remove(nullptr, true);
    // Two Remove calls must give exactly one message. A second one would appear in the joined text
    // after a "|".
    EXPECT_EQ(messages.Messages().join("|").toStdString(), "CShowHideGroup::Remove - trying to remove nonexistant item");
    EXPECT_EQ(group.FindSlave(tool.get()), 0);
}

TEST_F(ShowHideGroup, DestroyedSlavesLeaveTheGroupQuietly)
{
    CShowHideGroup group;
    auto tool = Window("tool");
    auto other = Window("other");
    group.AddSlave(tool.get());
    group.AddSlave(other.get());
    testsupport::ScopedMessageCapture messages;
    // The window leaves the list by itself, so other moves from index 1 to 0. The capture shows
    // that this does not end in the message about an unknown item.
    tool.reset();
    EXPECT_TRUE(messages.Messages().isEmpty());
    EXPECT_EQ(group.FindSlave(other.get()), 0);
    EXPECT_TRUE(group.HideSlaves());
    EXPECT_TRUE(group.ShowSlaves());
}

TEST_F(ShowHideGroup, DestroyingTheGroupHidesItsSlavesButLeavesThemAlive)
{
    auto master = Window("master");
    master->show();
    auto tool = Window("tool");
    auto group = std::make_unique<CShowHideGroup>(master.get(), &owner);
    QSignalSpy destroyed(group.get(), &QObject::destroyed);
    QPointer<QWidget> watched(tool.get());
    group->AddSlave(tool.get());

    group.reset();
    EXPECT_EQ(destroyed.count(), 1);
    // The lines below use tool, which would point to a deleted window if the group had destroyed
    // its slaves. The assertion ends the test before that.
    ASSERT_TRUE(watched);
    EXPECT_FALSE(tool->isVisible());
    tool->show();
    master->hide();
    EXPECT_TRUE(tool->isVisible()) << "neither window is watched any more";
}

TEST_F(ShowHideGroup, MasterCanBeReplacedOrDestroyed)
{
    auto oldMaster = Window("old");
    auto newMaster = Window("new");
    oldMaster->show();
    newMaster->show();
    CShowHideGroup group(oldMaster.get(), &owner);
    auto tool = Window("tool");
    group.AddSlave(tool.get());

    group.SetMasterWidget(newMaster.get());
    oldMaster->hide();
    EXPECT_TRUE(tool->isVisible()) << "the old master is no longer watched";
    newMaster->hide();
    EXPECT_FALSE(tool->isVisible());
    newMaster->show();
    EXPECT_TRUE(tool->isVisible());

    newMaster.reset();
    // Shown by hand so that the two checks below hold whether or not the end of the master hid the
    // window.
    tool->show();
    EXPECT_TRUE(group.HideSlaves()) << "the group goes on without its master";
    EXPECT_TRUE(group.ShowSlaves());
}

// The windows of a group and the group itself go in every order, with the
// slaves as tool windows of the master or on their own and the group owned by
// the master or by a document; the event loop runs between the deletions.
struct DeletionCase
{
    // When set, deleting the master deletes both slaves as its children.
    bool slavesOwnedByMaster;
    // When set, the master deletes the group as well; otherwise the document object is its parent.
    bool groupOwnedByMaster;
    bool masterMinimised;
};

class ShowHideGroupDeletion : public ShowHideGroup, public ::testing::WithParamInterface<DeletionCase>
{
};

TEST_P(ShowHideGroupDeletion, AnyOrderLeavesNoWindowWatchedAfterItsEnd)
{
    enum Part { Master, First, Second, Group };
    // The values are in ascending order, which std::next_permutation needs to visit all 4! = 24
    // orders before it returns false.
    std::vector<int> order = {Master, First, Second, Group};
    do {
        auto document = std::make_unique<QObject>();
        // A QPointer turns null when its object is deleted, also by a parent. If the master owns
        // the slaves and goes first, the later turns of First and Second delete a null pointer,
        // which does nothing.
        QPointer<QWidget> master = new LoggingWindow("master", &log);
        QPointer<QWidget> first = new LoggingWindow("first", &log);
        QPointer<QWidget> second = new LoggingWindow("second", &log);
        if (GetParam().slavesOwnedByMaster) {
            first->setParent(master, Qt::Tool);
            second->setParent(master, Qt::Tool);
        }
        master->show();
        QPointer<CShowHideGroup> group =
            new CShowHideGroup(master, GetParam().groupOwnedByMaster ? static_cast<QObject*>(master) : document.get());
        group->AddSlave(first);
        group->AddSlave(second, true);
        if (GetParam().masterMinimised)
            master->showMinimized();
        QTest::qWait(1);
        for (int part : order) {
            QObject* target = part == Master ? static_cast<QObject*>(master.data())
                            : part == First  ? static_cast<QObject*>(first.data())
                            : part == Second ? static_cast<QObject*>(second.data())
                                             : static_cast<QObject*>(group.data());
            delete target;
            // Gives events that were posted before the deletion a chance to arrive, so that a
            // handler still holding the deleted object would run now.
            QTest::qWait(1);
            if (group) {
                // An item left behind with a null window pointer would be found here. The calls
                // after it make the group walk through its whole list.
                EXPECT_EQ(group->FindSlave(nullptr), -1);
                group->HideSlaves();
                group->ShowSlaves();
                group->RaiseSlaves();
                group->setCaption(QStringLiteral("caption"));
            }
            // Hiding and showing the master sends the events the group reacts to, also after the
            // group itself or a slave has gone.
            if (master) {
                master->hide();
                master->show();
            }
        }
        delete master.data();
        delete first.data();
        delete second.data();
        delete group.data();
    } while (std::next_permutation(order.begin(), order.end()));
}

// The flags are slaves owned, group owned, minimised. With {true, true, true} the six orders that
// start with Master delete everything in the first step, and the remaining steps meet null
// pointers.
INSTANTIATE_TEST_SUITE_P(Owners, ShowHideGroupDeletion,
                         ::testing::Values(DeletionCase{false, false, false}, DeletionCase{true, false, false},
                                           DeletionCase{false, true, false}, DeletionCase{true, true, true},
                                           DeletionCase{false, false, true}));

} // namespace

#include "showhidegroup_test.moc"
