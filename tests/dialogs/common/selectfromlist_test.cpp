// Select from list: the target texts made with the item word, the targets an
// active molecule allows, the selections handed back, and the wait of exec
// ended by the buttons or by closing the window.

#include "dialogs/common/selectfromlist.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/modalanswer.h"
#include "utils/widgets/combobox.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The tests below expect zero-based positions in this list, so Model 2 and Model 3 selected
// together come back as {1, 2}.
const QStringList Models = {QStringLiteral("Model 1"), QStringLiteral("Model 2"), QStringLiteral("Model 3")};

// Matches the whole caption, mnemonic ampersand included, as in "&Ok". It returns null when no
// button has that text, and callers click the result directly, so the text passed must be exact.
QPushButton* ListButton(CSelectFromList& window, const QString& text)
{
    for (QPushButton* button : window.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// Without any answer hook, as with a person at the screen; the test's own
// timer plays the person. Puts the test main's hook back afterwards.
class LiveSelectTest : public ::testing::Test
{
protected:
    // With no hook installed, exec really waits, so a test on this fixture has to queue whatever
    // ends the wait before it calls exec.
    void SetUp() override { SetModalAnswerHook(nullptr); }
    void TearDown() override
    {
        SetModalAnswerHook([](QDialog&) { return 0; });
        // The active molecule belongs to the global view control and would otherwise outlast the
        // test.
        GlobalViewCtrl()->SetActiveMolecule(nullptr);
    }
};

TEST(SelectFromList, TargetTextsUseTheItemWord)
{
    // The first argument chooses the list box (false) or the tree view (true), and the sixth
    // whether the intermediate geometries box exists.
    CSelectFromList window(false, QStringLiteral("Models"), QStringLiteral("Select models"), Models,
                           QStringLiteral("model"), false);
    const TComboBox* target = window.targetCombo();
    ASSERT_EQ(target->count(), 5);
    // The order counts as much as the wording, because targets are chosen by index: 2 appends to
    // the active molecule and 3 adds to its group.
    EXPECT_EQ(target->itemText(0), QStringLiteral("Separate new molecule group for each model"));
    EXPECT_EQ(target->itemText(1), QStringLiteral("Single new molecule group for all models"));
    EXPECT_EQ(target->itemText(2), QStringLiteral("Append all models to active molecule"));
    EXPECT_EQ(target->itemText(3), QStringLiteral("Add all models to active molecule group"));
    EXPECT_EQ(target->itemText(4), QStringLiteral("Single new molecule for all models"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Models"));
}

// Whether an active molecule exists and whether a tool modifies it, and which
// of the targets 2 and 3 can then be chosen.
struct ActiveCase
{
    bool active;
    bool modifying;
    // Expected for target 2, which needs an active molecule that no tool is modifying.
    bool appendAllowed;
    // Expected for target 3, which needs an active molecule but stays open while a tool modifies
    // it.
    bool addAllowed;
};

class SelectTargetTest : public ::testing::TestWithParam<ActiveCase>
{
protected:
    void TearDown() override { GlobalViewCtrl()->SetActiveMolecule(nullptr); }
};

TEST_P(SelectTargetTest, ActiveMoleculeTargetsNeedAnActiveMolecule)
{
    const ActiveCase& c = GetParam();
    CMolecule molecule;
    // The modifying state and the active molecule are both set before the window is built, so the
    // test covers what the window finds on opening, not a change while it is open.
    molecule.SetModifying(c.modifying, false, false);
    GlobalViewCtrl()->SetActiveMolecule(c.active ? &molecule : nullptr);
    CSelectFromList window(true, QString(), QString(), Models, QStringLiteral("model"), false);
    EXPECT_EQ(window.targetCombo()->isSelectable(2), c.appendAllowed);
    EXPECT_EQ(window.targetCombo()->isSelectable(3), c.addAllowed);
    for (int target : {0, 1, 4})
        EXPECT_TRUE(window.targetCombo()->isSelectable(target));

    // A target that can't be chosen leaves the previous index standing. With an active molecule
    // being modified, the index goes to 1, stays 1 when 2 is refused, then becomes 3. With no
    // active molecule it stays 1 throughout.
    window.SetTargetIndex(1);
    window.SetTargetIndex(2);
    EXPECT_EQ(window.GetTargetIndex(), c.appendAllowed ? 2 : 1);
    window.SetTargetIndex(3);
    EXPECT_EQ(window.GetTargetIndex(), c.addAllowed ? 3 : c.appendAllowed ? 2 : 1);
    molecule.SetModifying(false, false, false);
}

INSTANTIATE_TEST_SUITE_P(Molecules, SelectTargetTest,
                         ::testing::Values(ActiveCase{false, false, false, false},
                                           ActiveCase{true, false, true, true},
                                           ActiveCase{true, true, false, true}));

// The parameter is the window's first constructor argument: true gives the tree reached through
// listView(), false the list reached through listBox().
class SelectListKindTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(SelectListKindTest, FirstItemIsSelectedAndSelectionsComeBackInOrder)
{
    CSelectFromList window(GetParam(), QString(), QString(), Models, QStringLiteral("model"), false);
    EXPECT_EQ(window.GetSelectedTexts(), QStringList{QStringLiteral("Model 1")});
    if (GetParam()) {
        QTreeWidget* list = window.listView();
        ASSERT_NE(list, nullptr);
        // The tree's first column holds the one-based row number, so the third row reads "3" while
        // its index in the results is 2.
        EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("3"));
        // The first row starts selected and has to be cleared. The third is then selected before
        // the second, so the result expected below shows list order, not the order of selection.
        // Both staying selected also needs a list that allows multiple selection.
        list->topLevelItem(0)->setSelected(false);
        list->topLevelItem(2)->setSelected(true);
        list->topLevelItem(1)->setSelected(true);
    } else {
        QListWidget* list = window.listBox();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->objectName(), QStringLiteral("Select From List Box"));
        list->item(0)->setSelected(false);
        list->item(2)->setSelected(true);
        list->item(1)->setSelected(true);
    }
    EXPECT_EQ(window.GetSelectedTexts(), (QStringList{QStringLiteral("Model 2"), QStringLiteral("Model 3")}));
    EXPECT_EQ(window.GetSelectedIndices(), (std::vector<int>{1, 2}));
}

TEST_P(SelectListKindTest, NoItemsGiveEmptySelections)
{
    CSelectFromList window(GetParam(), QString(), QString(), {}, QStringLiteral("file"), false);
    // This hook answers exec in place of a user. It is global, so it is removed straight after the
    // call. An Okay answer still makes exec return true when there is nothing to select.
    SetSelectFromListAnswerHook([](CSelectFromList&) { return CSelectFromList::Okay; });
    EXPECT_TRUE(window.exec());
    SetSelectFromListAnswerHook(nullptr);
    EXPECT_TRUE(window.GetSelectedTexts().isEmpty());
    EXPECT_TRUE(window.GetSelectedIndices().empty());
}

INSTANTIATE_TEST_SUITE_P(ListKinds, SelectListKindTest, ::testing::Values(false, true));

TEST(SelectFromList, IntermediateGeometriesBoxOnlyWhenAskedFor)
{
    CSelectFromList without(false, QString(), QString(), Models, QStringLiteral("model"), false);
    // Without the box the setter has no effect, and the getter goes on answering false.
    without.SetReadIntermediateGeometries(true);
    EXPECT_FALSE(without.ReadIntermediateGeometries());
    EXPECT_EQ(without.findChild<QCheckBox*>(), nullptr);

    CSelectFromList with(false, QString(), QString(), Models, QStringLiteral("model"), true);
    EXPECT_FALSE(with.ReadIntermediateGeometries());
    with.SetReadIntermediateGeometries(true);
    EXPECT_TRUE(with.ReadIntermediateGeometries());
}

TEST(SelectFromList, RunsWithoutAPersonAnswerCancelUnshown)
{
    // Relies on an answer hook already being installed; with none, exec would wait for a user.
    CSelectFromList window(false, QString(), QString(), Models, QStringLiteral("model"), false);
    EXPECT_FALSE(window.exec());
    EXPECT_FALSE(window.isVisible());
}

// How the user ends the wait, and what exec answers.
enum class Ending { OkButton, CancelButton, CloseWindow };

// LiveSelectTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SelectWaitTest : public LiveSelectTest, public ::testing::WithParamInterface<Ending>
{
};

TEST_P(SelectWaitTest, ExecWaitsForTheAnswerAndCanBeAskedAgain)
{
    CSelectFromList window(false, QString(), QString(), Models, QStringLiteral("model"), false,
                           nullptr, nullptr, Qt::Dialog);
    // The second round reuses the same window, so an answer left over from the first must neither
    // end the new wait early nor decide its result.
    for (int round = 0; round < 2; ++round) {
        bool shownWhileWaiting = false;
        // The zero timer is queued before exec but fires only once exec runs its event loop, so
        // the lambda acts during the wait. Its captured locals stay alive because exec blocks
        // until then.
        QTimer::singleShot(0, &window, [&] {
            // Visibility has to be read before the answer, which hides the window.
            shownWhileWaiting = window.isVisible();
            switch (GetParam()) {
            case Ending::OkButton:
                ListButton(window, QStringLiteral("&Ok"))->click();
                break;
            case Ending::CancelButton:
                ListButton(window, QStringLiteral("&Cancel"))->click();
                break;
            case Ending::CloseWindow:
                window.close();
                break;
            }
        });
        // Closing the window counts as Cancel: of the three endings, only Ok makes exec return
        // true.
        EXPECT_EQ(window.exec(), GetParam() == Ending::OkButton);
        EXPECT_TRUE(shownWhileWaiting);
        EXPECT_FALSE(window.isVisible());
    }
}

// Made as the file readers make it, without window flags: while exec waits,
// no other window (the main window's menus, another load) takes input.
TEST_F(LiveSelectTest, WaitingWindowTakesInputAlone)
{
    QWidget mainWindow;
    mainWindow.show();
    CSelectFromList window(true, QString(), QString(), Models, QStringLiteral("model"), false);
    QWidget* modal = nullptr;
    QTimer::singleShot(0, &window, [&] {
        // Taken during the wait, since the window stops being modal once the click ends it. A
        // window that did not block the others would leave this null and fail the comparison
        // below.
        modal = QApplication::activeModalWidget();
        ListButton(window, QStringLiteral("&Ok"))->click();
    });
    EXPECT_TRUE(window.exec());
    EXPECT_EQ(modal, &window);
}

INSTANTIATE_TEST_SUITE_P(Endings, SelectWaitTest,
                         ::testing::Values(Ending::OkButton, Ending::CancelButton, Ending::CloseWindow));

} // namespace
