// The main window: where it opens, what a drag of files is taken for and with
// which load targets the files go, the tool-bar menu, the application icon,
// and the input-file extension rule.

#include "main/window/appwindow.h"

#include "dialogs/preferences/prefdata.h"
#include "icons/iconfactory.h"
#include "main/app/appicon.h"
#include "main/app/gapp.h"
#include "main/window/windowplacement.h"
#include "testsupport.h"
#include "utils/widgets/popupmenu.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Keeps the preference record as it was.
class AppWindowTest : public ::testing::Test
{
protected:
    // A derived fixture with its own SetUp or TearDown must call these, or its changes to the
    // global record carry over into later tests.
    void SetUp() override { m_Saved = GlobalPrefData()->record; }
    void TearDown() override { GlobalPrefData()->record = m_Saved; }
    // Gives the live global record, not the saved copy, so what a test writes here is what the
    // window reads.
    CPrefRecord& Record() { return GlobalPrefData()->record; }

    // Each test gets a fresh fixture object and so an empty directory of its own, which is removed
    // with its files when the fixture goes.
    QTemporaryDir m_Dir;

    // A file of the test directory, made when asked.
    QString File(const QString& name, bool make = true)
    {
        const QString path = m_Dir.filePath(name);
        if (make) {
            // Opening for writing is enough to create the file, empty; it is closed when the QFile
            // goes out of scope.
            QFile file(path);
            // An ASSERT cannot stand here, since it returns without a value and this method
            // returns a string.
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        return path;
    }

private:
    CPrefRecord m_Saved;
};

// One stored geometry and, for each of its four values, whether the window should use it or fall
// back to its default.
struct WindowGeometryCase
{
    int x, y, width, height;      // stored; -1 is unset, a large value lies past the edge
    bool xKept, yKept;
    bool widthKept, heightKept;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class WindowGeometryTest : public AppWindowTest, public ::testing::WithParamInterface<WindowGeometryCase>
{
};

TEST_P(WindowGeometryTest, OpensWhereStoredOrAtTheAvailableTopLeft)
{
    const QRect area = DesktopAvailableRect();
    const WindowGeometryCase& c = GetParam();
    // Values past the edge are given relative to the available area.
    auto resolve = [](int value, int edge) { return value == 100000 ? edge : value == 99999 ? edge - 1 : value; };
    // QRect's right() and bottom() are the last pixels inside the area. A window stored at that
    // very edge is moved back, and one stored a pixel before it is kept, so the two marker values
    // test both sides of the limit.
    Record().m_AppX = resolve(c.x, area.right());
    Record().m_AppY = resolve(c.y, area.bottom());
    Record().m_AppWidth = c.width;
    Record().m_AppHeight = c.height;
    AppWindow window;
    window.LoadPrefs();
    EXPECT_EQ(window.pos().x(), c.xKept ? Record().m_AppX : area.left());
    EXPECT_EQ(window.pos().y(), c.yKept ? Record().m_AppY : area.top());
    // The default width is two thirds of the span from left to right, rounded up: a span of 1919
    // gives (3838 + 2) / 3 = 1280, where plain division would give 1279.
    EXPECT_EQ(window.width(), c.widthKept ? c.width : ((area.right() - area.left()) * 2 + 2) / 3);
    // Without a stored height the window takes the one from its size hint, not a share of the
    // desktop as the width does.
    EXPECT_EQ(window.height(), c.heightKept ? c.height : window.sizeHint().height());
}

// Each value is judged by itself: in the last row x = -5 is replaced by the left edge while y = 20
// is kept, and in the third row the width stays although both coordinates are dropped.
INSTANTIATE_TEST_SUITE_P(
    Stored, WindowGeometryTest,
    ::testing::Values(WindowGeometryCase{-1, -1, -1, -1, false, false, false, false},
                      WindowGeometryCase{40, 30, 420, 310, true, true, true, true},
                      WindowGeometryCase{100000, 100000, 420, -1, false, false, true, false},
                      WindowGeometryCase{99999, 99999, -1, 300, true, true, false, true},
                      WindowGeometryCase{-5, 20, -1, -1, false, true, false, false}));

// The lookups go by object name, so renaming one of these objects breaks the test even if the
// menus look the same.
TEST_F(AppWindowTest, TheWindowIsNamedAndHoldsTheFileMenuAndTheFragmentBox)
{
    AppWindow window;
    EXPECT_EQ(window.objectName(), QStringLiteral("app_window"));
    ASSERT_NE(window.centralWidget(), nullptr);
    EXPECT_EQ(window.centralWidget()->objectName(), QStringLiteral("fragment_box"));
    auto* fileMenu = window.findChild<QMenu*>(QStringLiteral("file_menu"));
    ASSERT_NE(fileMenu, nullptr);
    EXPECT_EQ(fileMenu->title(), QStringLiteral("&File"));
    // The calls to last() and first() below need a list with at least one entry, so an empty menu
    // must end the test here.
    ASSERT_FALSE(fileMenu->actions().isEmpty());
    EXPECT_EQ(fileMenu->actions().last()->objectName(), QStringLiteral("exit_action"));
    EXPECT_EQ(fileMenu->actions().first()->objectName(), QStringLiteral("new_action"));
    auto* windowsMenu = window.findChild<QMenu*>(QStringLiteral("windows_menu"));
    ASSERT_NE(windowsMenu, nullptr);
    EXPECT_EQ(windowsMenu->title(), QStringLiteral("&Windows"));
    EXPECT_TRUE(window.acceptDrops());
    EXPECT_TRUE(window.statusBar()->font().bold());
}

TEST_F(AppWindowTest, ClosingLeavesTheDecisionToExit)
{
    AppWindow window;
    QCloseEvent event;
    QCoreApplication::sendEvent(&window, &event);
    // A new QCloseEvent counts as accepted, so false here means the window itself refused it.
    // Closing alone therefore does not take the window away.
    EXPECT_FALSE(event.isAccepted());
}

// The buttons and modifiers held during a drag, the name of the second dragged file, and whether
// the window should take the drag.
struct DragCase
{
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    const char* name;
    bool accepted;
};

class DragEnterTest : public AppWindowTest, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P(DragEnterTest, TakesKnownFilesWithTheLeftRightOrCtrlLeftButton)
{
    AppWindow window;
    QMimeData data;
    // An unknown file comes first in each drag. The accepted rows thus show that one known file is
    // enough, wherever it stands, and other.xyz makes a drag with no known file at all.
    data.setUrls({QUrl::fromLocalFile(File(QStringLiteral("notes.xyz"))),
                  QUrl::fromLocalFile(File(QLatin1String(GetParam().name)))});
    QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, &data, GetParam().buttons, GetParam().modifiers);
    // Acceptance starts as false, so a true afterwards can only come from the handling of the
    // event.
    event.setAccepted(false);
    QCoreApplication::sendEvent(&window, &event);
    EXPECT_EQ(event.isAccepted(), GetParam().accepted);
}

// The refused rows change one thing each against the first: the file's extension, the middle
// button, Shift, or two buttons held together.
INSTANTIATE_TEST_SUITE_P(
    Drags, DragEnterTest,
    ::testing::Values(DragCase{Qt::LeftButton, Qt::NoModifier, "water.mol2", true},
                      DragCase{Qt::RightButton, Qt::NoModifier, "run.log", true},
                      DragCase{Qt::LeftButton, Qt::ControlModifier, "in.kjf", true},
                      DragCase{Qt::LeftButton, Qt::NoModifier, "other.xyz", false},
                      DragCase{Qt::MiddleButton, Qt::NoModifier, "water.mol2", false},
                      DragCase{Qt::LeftButton, Qt::ShiftModifier, "water.mol2", false},
                      DragCase{Qt::LeftButton | Qt::RightButton, Qt::NoModifier, "water.mol2", false}));

TEST_F(AppWindowTest, ADragOfMissingFilesIsNotTaken)
{
    AppWindow window;
    QMimeData data;
    // The extension is a known one, so only the absence of the file can be the reason for the
    // refusal.
    data.setUrls({QUrl::fromLocalFile(File(QStringLiteral("gone.mol2"), false))});
    QDragEnterEvent event(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    event.setAccepted(false);
    QCoreApplication::sendEvent(&window, &event);
    EXPECT_FALSE(event.isAccepted());
}

// While alive, answers drop menus by the text of the entry to choose (none:
// closed) and records the entries offered.
struct MenuChoice
{
    QStringList offered;
    explicit MenuChoice(const QString& choice)
    {
        // The hook holds a pointer to this object, so the object must stay alive and in place
        // until the destructor clears the hook. There is one hook for the program, so two of these
        // must not overlap.
        SetPopupMenuAnswerHook([this, choice](QMenu& menu) -> QAction* {
            QAction* chosen = nullptr;
            for (QAction* action : menu.actions()) {
                offered.append(action->text());
                // The loop goes on after a match so that the entries behind it are recorded too.
                if (action->text() == choice)
                    chosen = action;
            }
            return chosen;
        });
    }
    ~MenuChoice() { SetPopupMenuAnswerHook(nullptr); }
};

// How a number of files is dropped, and whether the drop should bring up the menu of load targets.
struct DropCase
{
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    int files;
    bool menu;
};

class DropMenuTest : public AppWindowTest, public ::testing::WithParamInterface<DropCase>
{
};

TEST_P(DropMenuTest, AsksForTheTargetOnlyForSeveralFilesWithRightOrCtrlLeft)
{
    AppWindow window;
    QList<QUrl> urls;
    for (int i = 0; i < GetParam().files; ++i)
        urls.append(QUrl::fromLocalFile(File(QStringLiteral("m%1.mol2").arg(i))));
    QMimeData data;
    data.setUrls(urls);
    // A real drop follows a drag-enter, so the window gets one first with the same data, buttons
    // and modifiers.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, GetParam().buttons, GetParam().modifiers);
    QCoreApplication::sendEvent(&window, &enter);
    // An empty choice matches none of the menu's texts, so the hook answers null, as if the user
    // had closed the menu. It has to be in place before the drop is sent, or a real menu would
    // wait for input.
    MenuChoice answer{QString()};
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, GetParam().buttons, GetParam().modifiers);
    drop.setAccepted(false);
    QCoreApplication::sendEvent(&window, &drop);
    // The drop counts as accepted in each row, even where the menu was closed without a choice.
    EXPECT_TRUE(drop.isAccepted());
    if (GetParam().menu) {
        EXPECT_EQ(answer.offered, (QStringList{QStringLiteral("Separate new molecule group for each file"),
                                               QStringLiteral("Single new molecule group for all files"),
                                               QStringLiteral("Single new molecule for all files")}));
    } else {
        EXPECT_TRUE(answer.offered.isEmpty());
    }
}

// Both conditions are needed: the right button with one file asks nothing, and neither does the
// plain left button with three.
INSTANTIATE_TEST_SUITE_P(Drops, DropMenuTest,
                         ::testing::Values(DropCase{Qt::LeftButton, Qt::ControlModifier, 3, true},
                                           DropCase{Qt::RightButton, Qt::NoModifier, 2, true},
                                           DropCase{Qt::RightButton, Qt::NoModifier, 1, false},
                                           DropCase{Qt::LeftButton, Qt::NoModifier, 3, false}));

// A start target with the result of each load, and the target that each call should then receive.
// Both vectors have one element for each file.
struct TargetCase
{
    int target;
    std::vector<bool> loads;   // what each file's load reports
    std::vector<int> targets;  // the target each file was loaded with
};

class DroppedTargetsTest : public AppWindowTest, public ::testing::WithParamInterface<TargetCase>
{
};

TEST_P(DroppedTargetsTest, SwitchToAddingOnlyAfterALoadSucceeded)
{
    QStringList names;
    // The files must exist, because LoadDroppedFiles passes over missing ones and the results
    // would then no longer line up with the calls.
    for (size_t i = 0; i < GetParam().loads.size(); ++i)
        names.append(File(QStringLiteral("f%1.mol2").arg(i)));
    std::vector<int> targets;
    size_t call = 0;
    // Stands in for the real loading: it notes the target and gives the next prepared result. The
    // index moves by one on each call, so there must be no more calls than results.
    const int loaded = LoadDroppedFiles(names, GetParam().target, [&](const QString&, int target) {
        targets.push_back(target);
        return GetParam().loads[call++];
    });
    EXPECT_EQ(targets, GetParam().targets);
    // The return value counts the loads that succeeded, not the files tried: the row that starts
    // with target 4 tries three and returns 2.
    EXPECT_EQ(loaded, int(std::count(GetParam().loads.begin(), GetParam().loads.end(), true)));
}

// In the second row the first load fails, so the second file still gets target 1; its success
// switches the third to 3. Target 4 switches to 2 in the same way, while 0 stays 0 after a
// success.
INSTANTIATE_TEST_SUITE_P(Targets, DroppedTargetsTest,
                         ::testing::Values(TargetCase{1, {true, true, true}, {1, 3, 3}},
                                           TargetCase{1, {false, true, true}, {1, 1, 3}},
                                           TargetCase{4, {true, true, false}, {4, 2, 2}},
                                           TargetCase{0, {true, true}, {0, 0}},
                                           TargetCase{1, {false, false}, {1, 1}}));

TEST_F(AppWindowTest, MissingDroppedFilesAreSkipped)
{
    const QStringList names = {File(QStringLiteral("a.mol2")), File(QStringLiteral("gone.mol2"), false),
                               File(QStringLiteral("b.mol2"))};
    QStringList loaded;
    LoadDroppedFiles(names, 0, [&loaded](const QString& name, int) {
        loaded.append(name);
        return true;
    });
    // The loader is not even called for the missing file, and the other two keep their order.
    EXPECT_EQ(loaded, (QStringList{names[0], names[2]}));
}

// Each group's Update puts back the enabled states it set and that are
// flipped here, so the first change of a group's actions shows when its
// refresh ran.
TEST_F(AppWindowTest, UpdateActionsRefreshesTheGroupsInTheirFixedOrder)
{
    AppWindow window;
    // This list is both the set of groups to look up and the expected order of their refreshes, so
    // a reordering in UpdateActions has to be repeated here.
    const QStringList groups{QStringLiteral("app_builder_action"), QStringLiteral("app_calc_action"),
                             QStringLiteral("app_edit_action"),
                             QStringLiteral("app_file_action"),    QStringLiteral("app_help_action"),
                             QStringLiteral("app_view_action"),    QStringLiteral("app_window_action")};
    // Brings the actions to the states the refresh gives them, so that the flips below are sure to
    // differ from what the second call sets.
    window.UpdateActions();
    QStringList order;
    for (const QString& name : groups) {
        auto* group = window.findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
        ASSERT_NE(group, nullptr) << name.toStdString();
        for (QAction* action : group->findChildren<QAction*>()) {
            action->setEnabled(!action->isEnabled());
            // Connected only after the flip, since the flip itself emits changed and would record
            // the groups in the order of this loop.
            QObject::connect(action, &QAction::changed, &window, [&order, name]() {
                if (!order.contains(name))
                    order.append(name);
            });
        }
    }
    window.UpdateActions();
    // A group whose refresh changed no action is missing from the order, so this also fails when a
    // group is not refreshed at all.
    EXPECT_EQ(order.join(QLatin1Char(' ')).toStdString(), groups.join(QLatin1Char(' ')).toStdString());
}

TEST_F(AppWindowTest, TheToolBarMenuListsTheBarsThenLineUpAndDefault)
{
    AppWindow window;
    QToolBar* positioning = window.addToolBar(QStringLiteral("Positioning Tools"));
    // The caller owns the menu that createPopupMenu returns, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(window.createPopupMenu());
    QStringList texts;
    for (QAction* action : menu->actions())
        texts.append(action->text());
    // The bar added above comes last among the bars. The empty text is the separator in front of
    // the two commands.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Builder"), QStringLiteral("File"), QStringLiteral("Molecule"), QStringLiteral("Coordinates"), QStringLiteral("View"), QStringLiteral("Calculate"), QStringLiteral("Windows"), QStringLiteral("Fragment View - Positioning Tools"), QStringLiteral("Positioning Tools"), QString(),
                                  QStringLiteral("Line Up"), QStringLiteral("Default")}));
    EXPECT_TRUE(menu->actions().first()->isCheckable());

    // A tool bar counts as visible only while its window is shown, so the isVisible checks below
    // need this.
    window.show();
    auto* file = window.findChild<QToolBar*>(QStringLiteral("file_toolbar"));
    // Brings the bars into disorder: the positioning bar goes to a new row at the top and the file
    // bar to the left side. removeToolBar also hides the file bar, so the default state must show
    // it again as well as move it.
    window.addToolBarBreak(Qt::TopToolBarArea);
    window.addToolBar(Qt::TopToolBarArea, positioning);
    window.removeToolBar(file);
    window.addToolBar(Qt::LeftToolBarArea, file);
    window.DefaultToolBarStateSlot();
    EXPECT_EQ(window.toolBarArea(positioning), Qt::BottomToolBarArea);
    EXPECT_FALSE(positioning->isVisible());
    EXPECT_EQ(window.toolBarArea(file), Qt::TopToolBarArea);
    EXPECT_TRUE(file->isVisible());
    EXPECT_FALSE(window.toolBarBreak(file));
    window.hide();
}

// A size as AppIcon takes it, and the size under which the icon store holds the same picture.
struct IconCase
{
    int size;
    int storeSize; // -1: empty
};

class AppIconTest : public ::testing::TestWithParam<IconCase>
{
};

TEST_P(AppIconTest, IsTheStoredApplicationPicture)
{
    const QPixmap icon = AppIcon(GetParam().size);
    // Sizes outside the known range give a null pixmap, and there is no stored picture to compare
    // it with.
    if (GetParam().storeSize < 0) {
        EXPECT_TRUE(icon.isNull());
        return;
    }
    const QImage expected = GlobalIconFactory()->findImage(GetParam().storeSize, QStringLiteral("appvx"), 2);
    // Both sides are brought to one pixel format, so only the picture counts and not how each
    // image happens to be stored.
    EXPECT_EQ(icon.toImage().convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
}

// Sizes 0, 1, 2 are the store's 16, 32 and 48 pixel tables; 3 counts as 0.
INSTANTIATE_TEST_SUITE_P(Sizes, AppIconTest,
                         ::testing::Values(IconCase{0, 0}, IconCase{1, 2}, IconCase{2, 3}, IconCase{3, 0},
                                           IconCase{4, -1}, IconCase{-1, -1}));

// A name without its directory, the files that exist beside it, and the name expected afterwards.
struct ExtensionCase
{
    const char* name;
    std::vector<const char*> existing;
    const char* result;
};

class InputExtensionTest : public AppWindowTest, public ::testing::WithParamInterface<ExtensionCase>
{
};

TEST_P(InputExtensionTest, AddsTheFirstExistingInputExtension)
{
    for (const char* name : GetParam().existing)
        File(QLatin1String(name));
    QString name = m_Dir.filePath(QLatin1String(GetParam().name));
    // Changes the string in place, and leaves it as it was if no extension fits.
    AppWindow::AddInputFileExtension(name);
    EXPECT_EQ(name, m_Dir.filePath(QLatin1String(GetParam().result)));
}

// With both files present, .kjf wins over .com. A name that already has an extension is left
// alone, so job.txt stays although job.txt.kjf exists.
INSTANTIATE_TEST_SUITE_P(Names, InputExtensionTest,
                         ::testing::Values(ExtensionCase{"job", {"job.kjf", "job.com"}, "job.kjf"},
                                           ExtensionCase{"job", {"job.com"}, "job.com"},
                                           ExtensionCase{"job", {}, "job"},
                                           ExtensionCase{"job.txt", {"job.txt.kjf"}, "job.txt"}));

TEST(HiddenParents, AChildlessHiddenParentGoesWhenTheNextIsMade)
{
    // A QPointer turns null when its widget is deleted, which lets the test see whether an earlier
    // parent is gone without touching freed memory.
    QPointer<QWidget> first = GApp::NewHiddenParent();
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->size(), QSize(5, 5));
    QPointer<QWidget> second = GApp::NewHiddenParent();
    EXPECT_TRUE(first.isNull());
    // With a child the second parent is in use, so the next call must leave it alone and make
    // another.
    auto* child = new QWidget(second);
    QPointer<QWidget> third = GApp::NewHiddenParent();
    EXPECT_FALSE(second.isNull());
    EXPECT_NE(third, second);
    // Leaves the second parent childless again, the state in which the first one was dropped.
    delete child;
}

} // namespace
