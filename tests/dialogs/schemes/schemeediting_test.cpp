// Editing the scheme editor's tree with real widgets (double clicks, typed
// names, keys, the context menu) and what closing the window stores.

#include "dialogs/schemes/schemedialog.h"

#include "dialogs/schemes/scheme.h"
#include "dialogs/schemes/schemeitems.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/orlexdialogdata.h"
#include "graphics/windows/viewctrl.h"
#include "schemetreesupport.h"
#include "testsupport.h"
#include "utils/core/persistentdata.h"
#include "utils/widgets/listview.h"
#include "utils/widgets/popupmenu.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace schemetreesupport;

// Fixture for driving the editor as a user does. The persistent data and the view control are
// global, so each test starts without an active molecule and TearDown empties both engines' lists;
// otherwise one test's schemes would show up in the next one's tree. The tests follow one pattern:
// fill the store, open an editor, act through the helpers below, then compare the tree, the boxes
// asked and the stored lists.
class SchemeEditingTest : public ::testing::Test
{
protected:
    void SetUp() override { GlobalViewCtrl()->SetActiveMolecule(nullptr); }
    void TearDown() override
    {
        // Menu clears its own hook; this repeats it so that no callable holding references to a
        // finished test's locals stays installed.
        SetPopupMenuAnswerHook(nullptr);
        GlobalPersistentData()->SetDuvarSchemes({}, {}, {}, {}, {}, {}, true);
        GlobalPersistentData()->SetOrlexSchemes({}, {}, {}, {}, true);
    }

    // A shown and active editor over the stored lists.
    static std::unique_ptr<CSchemeDialog> Shown(int kind = 1)
    {
        // Kind 1 edits the Duvar lists, whose messages say Korvane, and kind 2 the Orlex lists.
        // The order matters: a widget gets the keyboard focus only in an active window, and Type
        // finds the cell's line edit through the application's focus widget.
        auto editor = std::make_unique<CSchemeDialog>(kind, nullptr, "scheme_editor", Qt::Window);
        editor->show();
        QApplication::setActiveWindow(editor.get());
        editor->SchemeTree()->setFocus();
        return editor;
    }
    // Stored Korvane schemes; the titles tell them apart.
    static void Store(const QStringList& names)
    {
        // Parallel lists: entry i of each belongs to names[i], so all must grow together.
        QStringList routes;
        QStringList link0s;
        QStringList titles;
        QStringList inputs;
        QStringList used;
        for (int i = 0; i < names.size(); ++i) {
            routes << QStringLiteral("#p sp hf/sto-3g");
            // The multi-line form in which Link0 commands are stored, a line break before each
            // command; for i = 0 this is a break, %mem=1GB, a break, %chk=s0.chk.
            link0s << QStringLiteral("\n%mem=1GB\n%chk=s%1.chk").arg(i);
            titles << QStringLiteral("title %1").arg(i);
            inputs << QStringLiteral("input %1\nline 2").arg(i);
            used << QStringLiteral("Mon Jan 4 10:00:00 2027");
        }
        // A fatal assertion leaves only this helper, not the calling test, which would go on with
        // whatever the store then holds.
        ASSERT_TRUE(GlobalPersistentData()->SetDuvarSchemes(names, routes, link0s, titles, inputs, used, true));
    }
    static QPoint Cell(const CSchemeDialog& editor, QTreeWidgetItem* row, int column)
    {
        // The result is in viewport coordinates, as Type sends the click to the viewport.
        // Scrolling comes first because a row out of view has its rectangle outside the viewport.
        // The 5 pixels move the point off the section's left edge into the cell.
        TListView* tree = editor.SchemeTree();
        tree->scrollToItem(row);
        return QPoint(tree->header()->sectionViewportPosition(column) + 5, tree->visualItemRect(row).center().y());
    }
    // Double-clicks the cell, types the text over it and presses Return.
    static void Type(CSchemeDialog& editor, QTreeWidgetItem* row, int column, const QString& text)
    {
        TListView* tree = editor.SchemeTree();
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, Cell(editor, row, column));
        // The double click must have opened the cell's editor and given it the focus. A cell that
        // cannot be edited leaves the focus elsewhere, and the assertion stops before keys go to a
        // wrong widget.
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(line, nullptr);
        // The old text is removed by an explicit Delete because the text to type may be empty:
        // keyClicks would then send nothing and Return would confirm the old name.
        line->selectAll();
        QTest::keyClick(line, Qt::Key_Delete);
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        QApplication::processEvents();
        // Holds for accepted and refused text alike: a refusal puts the old name back and ends the
        // renaming, it does not reopen the cell.
        ASSERT_EQ(tree->RenamingItem(), nullptr);
    }
    static void Key(CSchemeDialog& editor, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sent to the tree itself, not to the focus widget, so shortcuts such as Ctrl+N and Delete
        // reach it wherever the focus is.
        QTest::keyClick(editor.SchemeTree(), Qt::Key(key), modifiers);
    }
    // Runs the context menu on the cell and chooses the entry; the states
    // of the entries while it ran are kept.
    QMap<int, bool> Menu(CSchemeDialog& editor, QTreeWidgetItem* row, int column, int id)
    {
        QMap<int, bool> enabled;
        // The hook answers in place of a user while the menu runs. It captures locals by
        // reference, so it has to be removed again before this method returns.
        SetPopupMenuAnswerHook([&](QMenu&) -> QAction* {
            // The states are read before the entry is chosen, since the chosen action may change
            // the selection or the tree they depend on.
            for (int entry = 1; entry <= 18; ++entry)
                enabled[entry] = editor.MenuAction(entry)->isEnabled();
            // An id of 0 dismisses the menu without an action, for tests that only want the
            // states.
            return id ? editor.MenuAction(id) : nullptr;
        });
        // Callers pass a null row and column -1 for a click beside the rows.
        editor.ContextMenuSlot(row, QPoint(), column);
        SetPopupMenuAnswerHook(nullptr);
        return enabled;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the clearing writes in
    // TearDown still happen while it is alive.
    testsupport::ScopedSettingsStore m_store;
};

// ---- names ----

struct SchemeNameCase
{
    // Group alone, or group and scheme joined by a plain slash; the stored names use "_/_"
    // instead.
    const char* path;
    // 0 is the group name, 1 the scheme name, 2 the route.
    int column;
    const char* typed;
    const char* shown;   // the cell afterwards
    const char* refusal; // the error's text, or null
};

class SchemeEditingNames : public SchemeEditingTest, public ::testing::WithParamInterface<SchemeNameCase>
{
};

// An accepted name must stay exactly as typed and ask nothing. A refused one must restore the old
// cell and show one box whose caption depends on whether a group or a scheme was being named.
TEST_P(SchemeEditingNames, TypedNamesAreTestedByTheRulesAndARefusedOneIsTakenBack)
{
    Store({ QStringLiteral("Group A_/_Opt"), QStringLiteral("Group A_/_Freq"), QStringLiteral("Group B_/_Scan") });
    auto editor = Shown();
    const SchemeNameCase& c = GetParam();
    QTreeWidgetItem* row = Row(*editor, QLatin1String(c.path));
    ASSERT_NE(row, nullptr);
    // Has to exist before the typing, because the refusal box opens while Return is still being
    // handled.
    testsupport::ScopedModalAnswers answers;
    Type(*editor, row, c.column, QString::fromUtf8(c.typed));
    EXPECT_EQ(row->text(c.column), QString::fromUtf8(c.shown));
    if (!c.refusal) {
        EXPECT_TRUE(answers.Asked().empty());
        return;
    }
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption,
              c.column == 0 ? QStringLiteral("Illegal Scheme Group Name") : QStringLiteral("Illegal Scheme Name"));
    EXPECT_EQ(answers.Asked()[0].text, QString::fromUtf8(c.refusal));
}

// Comparison ignores case and outer blanks: "main" clashes with Main and "FREQ " with Freq. A row
// is not compared with itself, so "group a" may replace "Group A", and an accepted " Solvents "
// keeps its blanks. Blanks alone count as empty. Uniqueness is per group, so Opt may become Scan
// although Group B has one. "_/_" is barred because it separates group and scheme in stored names.
// Column 2 is no name and follows none of these rules.
INSTANTIATE_TEST_SUITE_P(
    Rules, SchemeEditingNames,
    ::testing::Values(
        SchemeNameCase{ "Group A", 0, "group a", "group a", nullptr },
        SchemeNameCase{ "Group A", 0, " Solvents ", " Solvents ", nullptr },
        SchemeNameCase{ "Group A", 0, "main", "Group A", "Scheme group names must be unique" },
        SchemeNameCase{ "Group A", 0, "GROUP B", "Group A", "Scheme group names must be unique" },
        SchemeNameCase{ "Group A", 0, "   ", "Group A", "Scheme group names cannot be empty" },
        SchemeNameCase{ "Group A", 0, "a_/_b", "Group A", "Scheme group names cannot contain the substring \"_/_\"" },
        SchemeNameCase{ "Group A/Opt", 1, "  ", "Opt", "Scheme names cannot be empty" },
        SchemeNameCase{ "Group A/Opt", 1, "FREQ ", "Opt", "Scheme names must be unique within a group" },
        SchemeNameCase{ "Group A/Opt", 1, "x_/_y", "Opt", "Scheme names cannot contain the substring \"_/_\"" },
        SchemeNameCase{ "Group A/Opt", 1, "Scan", "Scan", nullptr },
        SchemeNameCase{ "Group A/Opt", 2, "#p opt=tight", "#p opt=tight", nullptr }));

// The unnamed row is not renamed itself: a valid name creates a new row at the end of Main with
// the unnamed row's contents, and the unnamed row is hidden. Refused names leave it visible under
// its fixed label.
TEST_F(SchemeEditingTest, NamingTheUnnamedSchemeMakesItAStoredSchemeOfMain)
{
    Store({ QStringLiteral("Opt") });
    auto editor = Shown();
    QTreeWidgetItem* unnamed = editor->UnnamedSchemeItem();
    // Set directly on the row, to show later that the contents move along with the name.
    unnamed->setText(4, QStringLiteral("my title"));
    {
        // One recorder spans both attempts, so its list grows and the second refusal is entry 1.
        testsupport::ScopedModalAnswers answers;
        // Clashes with the fixed "(Default Scheme)" row, again regardless of case.
        Type(*editor, unnamed, 1, QStringLiteral("(default scheme)"));
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Scheme names must be unique within a group"));
        Type(*editor, unnamed, 1, QString());
        ASSERT_EQ(answers.Asked().size(), 2u);
        EXPECT_EQ(answers.Asked()[1].text, QStringLiteral("Scheme names cannot be empty"));
    }
    EXPECT_EQ(unnamed->text(1), QStringLiteral("(Unnamed Scheme)"));
    EXPECT_FALSE(unnamed->isHidden());

    Type(*editor, unnamed, 1, QStringLiteral("Run 1"));
    // The tree listing includes hidden rows, which is why the unnamed row still appears here
    // although the next check finds it hidden.
    EXPECT_EQ(Tree(*editor), (QList<QStringList>{ { QStringLiteral("Main"), QStringLiteral("(Unnamed Scheme)"),
                                                    QStringLiteral("(Default Scheme)"), QStringLiteral("Opt"),
                                                    QStringLiteral("Run 1") } }));
    EXPECT_TRUE(unnamed->isHidden());
    EXPECT_FALSE(unnamed->flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(SelectedPaths(*editor), QStringList{ QStringLiteral("Main/Run 1") });
    EXPECT_EQ(Row(*editor, QStringLiteral("Main/Run 1"))->text(4), QStringLiteral("my title"));

    editor->findChild<QPushButton*>(QStringLiteral("ok_button"))->click();
    // Main's two fixed rows are not written. "Opt", stored without a group, is now written with
    // Main as its group.
    EXPECT_EQ(GlobalPersistentData()->GetDuvarSchemeNames(false),
              (QStringList{ QStringLiteral("Main_/_Opt"), QStringLiteral("Main_/_Run 1") }));
    EXPECT_EQ(GlobalPersistentData()->GetDuvarSchemeTitles(false).value(1), QStringLiteral("my title"));
}

// ---- new rows ----

TEST_F(SchemeEditingTest, NewGroupsAndSchemesGetTheFirstFreeNameAndTheirPlace)
{
    // One placeholder entry per letter uses up every single-letter group name, so the next free
    // one is "Group A1".
    QStringList names;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        names << QStringLiteral("Group %1_/_(Empty)").arg(QLatin1Char(letter));
    // Group Z now has both a placeholder and a real scheme; the placeholder makes no row, so
    // "Scheme A" is its only scheme.
    names << QStringLiteral("Group Z_/_Scheme A");
    Store(names);
    auto editor = Shown();
    Select(*editor, { QStringLiteral("Group C") });
    Key(*editor, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(SelectedPaths(*editor), QStringList{ QStringLiteral("Group A1") });
    // A new group goes right after the selected one: Main is 0, A 1, B 2, C 3, so the new group is
    // 4.
    EXPECT_EQ(editor->SchemeTree()->indexOfTopLevelItem(Row(*editor, QStringLiteral("Group A1"))), 4);

    // Nothing selected: the end of the last group.
    editor->SchemeTree()->clearSelection();
    Key(*editor, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Tree(*editor).last(), (QStringList{ QStringLiteral("Group Z"), QStringLiteral("Scheme A"),
                                                   QStringLiteral("Scheme B") }));
    EXPECT_EQ(SelectedPaths(*editor), QStringList{ QStringLiteral("Group Z/Scheme B") });
    QString route;
    CLink0Data link0;
    QString title;
    QString input;
    // A new scheme starts from the default sections, so the expected route is fetched rather than
    // spelled out.
    CDuvarDialogData::GetDefaultSections(route, link0, title, input);
    EXPECT_EQ(Row(*editor, QStringLiteral("Group Z/Scheme B"))->text(2), route);

    // The unnamed row last selected: right after the default one.
    Select(*editor, { QStringLiteral("Main/(Unnamed Scheme)") });
    // Entry 2 is the menu's way to a new scheme. Main has no "Scheme A" yet, so the name is free
    // there although Group Z uses it.
    Menu(*editor, nullptr, -1, 2);
    EXPECT_EQ(Tree(*editor).first(), (QStringList{ QStringLiteral("Main"), QStringLiteral("(Unnamed Scheme)"),
                                                    QStringLiteral("(Default Scheme)"), QStringLiteral("Scheme A") }));
}

// ---- deleting ----

TEST_F(SchemeEditingTest, MainAndItsFixedRowsCannotBeDeleted)
{
    Store({ QStringLiteral("Opt"), QStringLiteral("G_/_A") });
    auto editor = Shown();
    // A deletable scheme is selected together with Main, to show that one fixed row blocks the
    // whole selection.
    Select(*editor, { QStringLiteral("Main"), QStringLiteral("G/A") });
    const QMap<int, bool> enabled = Menu(*editor, Row(*editor, QStringLiteral("G/A")), 1, 0);
    // 13 deletes and 7 edits a cell; the two entries checked below as enabled do not depend on a
    // deletable selection.
    EXPECT_FALSE(enabled.value(13));
    EXPECT_FALSE(enabled.value(8));
    EXPECT_FALSE(enabled.value(7));
    EXPECT_TRUE(enabled.value(1));
    EXPECT_TRUE(enabled.value(2));

    testsupport::ScopedModalAnswers answers;
    // The key does not go through the disabled menu entry, so the deletion has to refuse by
    // itself. It refuses as a whole: G/A stays too.
    Key(*editor, Qt::Key_Delete);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Illegal Change to \"Main\" Korvane scheme group"));
    EXPECT_EQ(Tree(*editor).size(), 2);
    EXPECT_NE(Row(*editor, QStringLiteral("G/A")), nullptr);
}

TEST_F(SchemeEditingTest, DeletingSelectsTheNextRowAndAsksBeforeAGroupGoes)
{
    Store({ QStringLiteral("Opt"), QStringLiteral("G_/_A"), QStringLiteral("H_/_B"), QStringLiteral("H_/_C") });
    auto editor = Shown();
    // The only scheme of a group: the group is selected.
    Select(*editor, { QStringLiteral("G/A") });
    // Removing a group's last scheme leaves the group in place, empty and selected.
    const QMap<int, bool> enabled = Menu(*editor, Row(*editor, QStringLiteral("G/A")), 1, 13);
    EXPECT_TRUE(enabled.value(13));
    EXPECT_EQ(SelectedPaths(*editor), QStringList{ QStringLiteral("G") });

    // The group question: Cancel, and a box closed unanswered, keep it.
    Select(*editor, { QStringLiteral("H") });
    {
        // Only one answer is given for two key presses: the first box gets Cancel, the second is
        // closed without a button.
        testsupport::ScopedModalAnswers answers({ QMessageBox::Cancel });
        Key(*editor, Qt::Key_Delete);
        Key(*editor, Qt::Key_Delete);
        ASSERT_EQ(answers.Asked().size(), 2u);
        EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Deleting Scheme Group"));
    }
    EXPECT_NE(Row(*editor, QStringLiteral("H")), nullptr);
    // The last group gone with its question answered: the first is selected.
    {
        testsupport::ScopedModalAnswers answers({ QMessageBox::Ok });
        // The selection covers a whole group and a scheme of another, and one Delete removes both.
        Select(*editor, { QStringLiteral("H"), QStringLiteral("Main/Opt") });
        Key(*editor, Qt::Key_Delete);
    }
    EXPECT_EQ(Tree(*editor), (QList<QStringList>{ { QStringLiteral("Main"), QStringLiteral("(Unnamed Scheme)"),
                                                    QStringLiteral("(Default Scheme)") },
                                                  { QStringLiteral("G") } }));
    EXPECT_EQ(SelectedPaths(*editor), QStringList{ QStringLiteral("Main") });

    // Saved, the emptied group is one placeholder and comes back empty.
    editor->findChild<QPushButton*>(QStringLiteral("ok_button"))->click();
    CPersistentData* lists = GlobalPersistentData();
    // An empty group has no scheme to carry its name, so a placeholder entry is written. The other
    // five lists get "(Empty)" at the same index, which keeps them the same length.
    EXPECT_EQ(lists->GetDuvarSchemeNames(false), QStringList{ QStringLiteral("G_/_(Empty)") });
    for (const QStringList& list : { lists->GetDuvarSchemeRoutes(false), lists->GetDuvarSchemeLink0s(false),
                                     lists->GetDuvarSchemeTitles(false), lists->GetDuvarSchemeAddInputs(false),
                                     lists->GetDuvarSchemeLastUsed(false) })
        EXPECT_EQ(list, QStringList{ QStringLiteral("(Empty)") });
    // A second editor is built from the store alone, so this shows the placeholder being read back
    // as a group without rows.
    auto later = Shown();
    EXPECT_EQ(Tree(*later).value(1), QStringList{ QStringLiteral("G") });
}

// ---- closing ----

struct SchemeCloseCase
{
    const char* how;   // "ok", "cancel" or "close"
    bool titleEdited;
    // 0 stands for a box closed without any button.
    int answer;        // to the question, when asked
    bool asked;
    bool stored;       // the edited title reached the store
    bool open;         // the window stayed open
    bool treeKept;     // the tree still shows the edit
};

class SchemeEditingClose : public SchemeEditingTest, public ::testing::WithParamInterface<SchemeCloseCase>
{
};

// Each case closes the window one way and then checks five results independently: whether it
// asked, what was stored, whether the window is open, whether the signal was sent and what the
// tree shows.
TEST_P(SchemeEditingClose, ClosingSavesDropsOrAsks)
{
    Store({ QStringLiteral("G_/_A") });
    auto editor = Shown();
    QSignalSpy done(editor.get(), &CSchemeDialog::DoneSignal);
    const SchemeCloseCase& c = GetParam();
    if (c.titleEdited)
        Type(*editor, Row(*editor, QStringLiteral("G/A")), 4, QStringLiteral("new title"));
    const QString how = QLatin1String(c.how);
    // Created after the edit, so that only boxes from the closing are counted.
    testsupport::ScopedModalAnswers answers({ c.answer });
    if (how == QLatin1String("close"))
        editor->close();
    else
        editor->findChild<QPushButton*>(how == QLatin1String("ok") ? QStringLiteral("ok_button")
                                                                   : QStringLiteral("cancel_button"))
            ->click();
    ASSERT_EQ(answers.Asked().size(), c.asked ? 1u : 0u);
    if (c.asked) {
        EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Korvane Scheme Data Changed"));
        EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Do you wish to keep the changes to your Korvane scheme data?"));
    }
    const QString expected = c.stored ? QStringLiteral("new title") : QStringLiteral("title 0");
    EXPECT_EQ(GlobalPersistentData()->GetDuvarSchemeTitles(false), QStringList{ expected });
    EXPECT_EQ(editor->isVisible(), c.open);
    // The signal goes with a save, not with closing: Cancel and the answer No close the window
    // without it.
    EXPECT_EQ(done.count(), c.stored ? 1 : 0);
    // The closed editor object still exists, so its tree can be read. Dropping the edit must also
    // put the stored title back into the tree, or it would reappear when the window is next shown.
    EXPECT_EQ(Row(*editor, QStringLiteral("G/A"))->text(4) == QLatin1String("new title"), c.treeKept);
}

// Ok and Cancel never ask. Closing the window asks only if the tree differs from the store: Yes
// saves, No drops, and Cancel or no answer keeps both window and edit.
INSTANTIATE_TEST_SUITE_P(
    Ways, SchemeEditingClose,
    ::testing::Values(SchemeCloseCase{ "ok", true, 0, false, true, false, true },
                      SchemeCloseCase{ "cancel", true, 0, false, false, false, false },
                      SchemeCloseCase{ "close", false, 0, false, false, false, false },
                      SchemeCloseCase{ "close", true, QMessageBox::Yes, true, true, false, true },
                      SchemeCloseCase{ "close", true, QMessageBox::No, true, false, false, false },
                      SchemeCloseCase{ "close", true, QMessageBox::Cancel, true, false, true, true },
                      // Closed without a button: the window stays.
                      SchemeCloseCase{ "close", true, 0, true, false, true, true }));

// Nothing is edited here. Loading puts "Opt" into Main, and the tree would be written as
// "Main_/_Opt", which differs from the stored text, so closing counts it as a change.
TEST_F(SchemeEditingTest, StoredNamesWithoutGroupAreAskedAboutAndSavedIntoMain)
{
    Store({ QStringLiteral("Opt") });
    auto editor = Shown();
    testsupport::ScopedModalAnswers answers({ QMessageBox::Yes });
    editor->close();
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(GlobalPersistentData()->GetDuvarSchemeNames(false), QStringList{ QStringLiteral("Main_/_Opt") });
    // Stored as this editor writes it, the same tree is no change.
    editor->show();
    editor->close();
    // Still the one question from before: after the save, store and tree agree.
    EXPECT_EQ(answers.Asked().size(), 1u);
}

struct SchemeLink0Case
{
    const char* typed;
    const char* stored;
};

class SchemeEditingLink0 : public SchemeEditingTest, public ::testing::WithParamInterface<SchemeLink0Case>
{
};

// The cell is a single line, while the store holds one command per line, so saving has to split
// the text.
TEST_P(SchemeEditingLink0, TheLink0CellIsStoredOneCommandALine)
{
    Store({ QStringLiteral("G_/_A") });
    auto editor = Shown();
    Type(*editor, Row(*editor, QStringLiteral("G/A")), 3, QString::fromUtf8(GetParam().typed));
    editor->findChild<QPushButton*>(QStringLiteral("ok_button"))->click();
    EXPECT_EQ(GlobalPersistentData()->GetDuvarSchemeLink0s(false), QStringList{ QString::fromUtf8(GetParam().stored) });
}

// A word beginning with %, @ or ! starts a new line, and the blanks around it are dropped. The
// same signs inside a word split nothing, so "u@h" stays whole. In "mem%=1 x!y" no word begins
// with one, and the text is stored as typed, without a leading line break.
INSTANTIATE_TEST_SUITE_P(Texts, SchemeEditingLink0,
                         ::testing::Values(SchemeLink0Case{ "%chk=a %mem=2GB", "\n%chk=a\n%mem=2GB" },
                                           SchemeLink0Case{ "%chk=/w/u@h/a.chk", "\n%chk=/w/u@h/a.chk" },
                                           SchemeLink0Case{ "  %nproc=4   @extra !note  ", "\n%nproc=4\n@extra\n!note" },
                                           SchemeLink0Case{ "mem%=1 x!y", "mem%=1 x!y" }));

// Both engines have stored schemes, so a save that touched the wrong lists would show. An Orlex
// title is in column 3, not in column 4 as for Duvar.
TEST_F(SchemeEditingTest, AnOrlexEditorStoresItsOwnListsOnly)
{
    ASSERT_TRUE(GlobalPersistentData()->SetOrlexSchemes({ QStringLiteral("G_/_A") }, { QStringLiteral("pm3 1scf") },
                                                        { QStringLiteral("t") }, { QString() }, true));
    Store({ QStringLiteral("K_/_Opt") });
    auto editor = Shown(2);
    auto hidden = std::make_unique<CSchemeDialog>(2, nullptr, "other_editor", Qt::Window);
    Type(*editor, Row(*editor, QStringLiteral("G/A")), 3, QStringLiteral("orlex title"));
    testsupport::ScopedModalAnswers answers({ QMessageBox::Yes });
    editor->close();
    // The question, then the reports of the stored records made anew.
    ASSERT_GE(answers.Asked().size(), 2u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Orlex Scheme Data Changed"));
    for (std::size_t i = 1; i < answers.Asked().size(); ++i)
        EXPECT_EQ(answers.Asked()[i].caption, QStringLiteral("COrlexDialogData::COrlexDialogData() Illegally Called"));
    CPersistentData* lists = GlobalPersistentData();
    EXPECT_EQ(lists->GetOrlexSchemeNames(false), QStringList{ QStringLiteral("G_/_A") });
    EXPECT_EQ(lists->GetOrlexSchemeKeywords(false), QStringList{ QStringLiteral("pm3 1scf") });
    EXPECT_EQ(lists->GetOrlexSchemeTitles(false), QStringList{ QStringLiteral("orlex title") });
    EXPECT_EQ(lists->GetDuvarSchemeNames(false), QStringList{ QStringLiteral("K_/_Opt") });
    // Another Orlex editor, hidden, follows its engine's lists.
    EXPECT_EQ(Row(*hidden, QStringLiteral("G/A"))->text(3), QStringLiteral("orlex title"));

    // Its fixed-group message names its engine.
    Select(*editor, { QStringLiteral("Main") });
    // A fresh recorder, so the boxes of the save above are not counted with this one.
    testsupport::ScopedModalAnswers more;
    editor->DeleteSelected(false);
    ASSERT_EQ(more.Asked().size(), 1u);
    EXPECT_EQ(more.Asked()[0].caption, QStringLiteral("Illegal Change to \"Main\" ORLEX scheme group"));
}

TEST_F(SchemeEditingTest, AnOrlexNewSchemeCarriesTheStoredDefaultsAndOkStoresIt)
{
    auto editor = Shown(2);
    Key(*editor, Qt::Key_N, Qt::ControlModifier);
    // With nothing stored, Main is the only group, so the new scheme lands there.
    ASSERT_EQ(SelectedPaths(*editor), QStringList{ QStringLiteral("Main/Scheme A") });
    QString keywords;
    QString title;
    COrlexDialogData::DefaultScheme(keywords, title);
    QTreeWidgetItem* row = Row(*editor, QStringLiteral("Main/Scheme A"));
    EXPECT_EQ(row->text(2), keywords);
    EXPECT_EQ(row->text(3), title);
    EXPECT_EQ(row->text(4), QString());
    Type(*editor, row, 2, QStringLiteral("am1 sing 1scf"));

    // Covers the save and the comparison object built further down, since creating an Orlex job
    // description itself opens a report box that needs an answer.
    testsupport::ScopedModalAnswers answers;
    editor->OkaySlot();
    EXPECT_FALSE(editor->isVisible());
    CPersistentData* lists = GlobalPersistentData();
    EXPECT_EQ(lists->GetOrlexSchemeNames(false), QStringList{ QStringLiteral("Main_/_Scheme A") });
    EXPECT_EQ(lists->GetOrlexSchemeKeywords(false), QStringList{ QStringLiteral("am1 sing 1scf") });
    EXPECT_EQ(lists->GetOrlexSchemeTitles(false), QStringList{ title });
    EXPECT_EQ(lists->GetDuvarSchemeNames(false), QStringList());
    // The stored record derives its job description, reporting as every
    // Orlex job description does; the report is answered, the save goes on.
    ASSERT_EQ(lists->GetOrlexSchemes(false).size(), 1);
    auto singlet = std::make_unique<COrlexDialogData>();
    singlet->LoadKeywordLine("am1 singlet 1scf", nullptr, nullptr, nullptr, false);
    // The stored line keeps the short "sing" as typed, yet the record derived from it equals one
    // loaded from "singlet": the keywords are interpreted, not compared as text.
    EXPECT_TRUE(lists->GetOrlexSchemes(false).at(0)->DialogData().IsEqual(*singlet));
    ASSERT_FALSE(answers.Asked().empty());
    for (const testsupport::AskedQuestion& asked : answers.Asked())
        EXPECT_EQ(asked.caption, QStringLiteral("COrlexDialogData::COrlexDialogData() Illegally Called"));
}

TEST_F(SchemeEditingTest, ListsTheStoreRefusesKeepTheWindowOpen)
{
    Store({ QStringLiteral("G_/_A") });
    auto editor = Shown();
    QSignalSpy done(editor.get(), &CSchemeDialog::DoneSignal);
    // The cell itself accepts this text; the refusal comes from the store when the lists are
    // saved.
    Type(*editor, Row(*editor, QStringLiteral("G/A")), 4, QStringLiteral("a_;_b"));
    {
        testsupport::ScopedModalAnswers answers;
        editor->findChild<QPushButton*>(QStringLiteral("ok_button"))->click();
        EXPECT_EQ(answers.Asked().size(), 1u);
    }
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(done.count(), 0);
    // A failed save must cost nothing: the edit stays in the tree for correction, and the stored
    // lists keep the old title.
    EXPECT_EQ(Row(*editor, QStringLiteral("G/A"))->text(4), QStringLiteral("a_;_b"));
    EXPECT_EQ(GlobalPersistentData()->GetDuvarSchemeTitles(false), QStringList{ QStringLiteral("title 0") });

    // Mended, the next Ok stores and closes.
    Type(*editor, Row(*editor, QStringLiteral("G/A")), 4, QStringLiteral("a b"));
    editor->findChild<QPushButton*>(QStringLiteral("ok_button"))->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(done.count(), 1);
}

// A shown editor may hold unsaved edits, so a change of the stored lists must not reload it. A
// hidden one has none and follows at once, and a closing one follows after its own save.
TEST_F(SchemeEditingTest, OnlyAHiddenOrClosingEditorFollowsNewerStoredLists)
{
    Store({ QStringLiteral("G_/_A"), QStringLiteral("G_/_B") });
    auto shown = Shown();
    Type(*shown, Row(*shown, QStringLiteral("G/A")), 4, QStringLiteral("edited"));
    auto hidden = std::make_unique<CSchemeDialog>(1, nullptr, "other_editor", Qt::Window);

    // A use stamp while one editor is shown.
    QStringList used = GlobalPersistentData()->GetDuvarSchemeLastUsed(false);
    // Index 1 is G/B, while the unsaved edit is in G/A; the new stamp therefore concerns another
    // row than the edit.
    used[1] = QStringLiteral("Tue Jan 5 10:00:00 2027");
    CPersistentData* lists = GlobalPersistentData();
    ASSERT_TRUE(lists->SetDuvarSchemes(lists->GetDuvarSchemeNames(false), lists->GetDuvarSchemeRoutes(false),
                                       lists->GetDuvarSchemeLink0s(false), lists->GetDuvarSchemeTitles(false),
                                       lists->GetDuvarSchemeAddInputs(false), used, true));
    EXPECT_EQ(Row(*shown, QStringLiteral("G/A"))->text(4), QStringLiteral("edited"));
    EXPECT_EQ(Row(*hidden, QStringLiteral("G/B"))->text(6), used[1]);

    // Its caller reads the chosen scheme, then stamps its use.
    Select(*shown, { QStringLiteral("G/B") });
    // Stays -1 if the signal is never sent.
    int chosen = -1;
    QObject::connect(shown.get(), &CSchemeDialog::DoneSignal, [&] {
        // The index is read before the stamp is stored, because storing makes the closing editor
        // reload its tree, and the selection need not survive that.
        chosen = shown->CurrentSchemeIndex();
        QStringList stamped = lists->GetDuvarSchemeLastUsed(false);
        stamped[1] = QStringLiteral("Wed Jan 6 10:00:00 2027");
        // Writes back the titles currently stored. That "edited" survives this, as checked below,
        // shows that the lists are saved before the signal is sent.
        lists->SetDuvarSchemes(lists->GetDuvarSchemeNames(false), lists->GetDuvarSchemeRoutes(false),
                               lists->GetDuvarSchemeLink0s(false), lists->GetDuvarSchemeTitles(false),
                               lists->GetDuvarSchemeAddInputs(false), stamped, true);
    });
    shown->findChild<QPushButton*>(QStringLiteral("ok_button"))->click();
    // Main's two fixed rows count as well: G/B has stored index 1, plus 2 gives 3.
    EXPECT_EQ(chosen, 3);
    EXPECT_EQ(Row(*shown, QStringLiteral("G/B"))->text(6), QStringLiteral("Wed Jan 6 10:00:00 2027"));
    EXPECT_EQ(Row(*hidden, QStringLiteral("G/A"))->text(4), QStringLiteral("edited"));
    EXPECT_EQ(lists->GetDuvarSchemeTitles(false).value(0), QStringLiteral("edited"));
}

TEST_F(SchemeEditingTest, TheMenuOffersWhatTheSelectionAndTheClipboardAllow)
{
    Store({ QStringLiteral("G_/_A") });
    auto editor = Shown();
    QApplication::clipboard()->setText(QStringLiteral("no schemes here"));
    editor->SchemeTree()->clearSelection();
    // With no selection and no scheme text on the clipboard, the entries that need either are
    // disabled.
    QMap<int, bool> enabled = Menu(*editor, nullptr, -1, 0);
    for (int id : { 6, 7, 8, 9, 10, 13 })
        EXPECT_FALSE(enabled.value(id)) << id;
    for (int id : { 1, 2, 3, 4, 5, 11, 12, 14, 15, 16, 17, 18 })
        EXPECT_TRUE(enabled.value(id)) << id;

    // Scheme text on the clipboard: Paste's Replace puts it in place of the
    // tree, after the question.
    QApplication::clipboard()->setText(QStringLiteral("H_/_B_=_#p sp_Link0__Title_t_AddInp__LastUsed_\n"));
    // One scheme as clipboard text: the name, "_=_", the route, then a marker before each further
    // section, with Link0, additional input and last use left empty, and a line break at the end.
    Select(*editor, { QStringLiteral("G/A") });
    testsupport::ScopedModalAnswers answers({ QMessageBox::Yes });
    enabled = Menu(*editor, Row(*editor, QStringLiteral("G/A")), 1, 12);
    // These states were taken before the replacement ran, with G/A still selected.
    for (int id : { 6, 7, 8, 9, 10, 13 })
        EXPECT_TRUE(enabled.value(id)) << id;
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Replacing Scheme Data"));
    // Main is skipped; after it only H is left, so G was replaced and not merged.
    EXPECT_EQ(Tree(*editor).mid(1), (QList<QStringList>{ { QStringLiteral("H"), QStringLiteral("B") } }));
}

TEST_F(SchemeEditingTest, EditCellOpensTheCellsEditorFromTheMenu)
{
    Store({ QStringLiteral("G_/_A") });
    auto editor = Shown();
    QTreeWidgetItem* row = Row(*editor, QStringLiteral("G/A"));
    Select(*editor, { QStringLiteral("G/A") });
    // The last-used column offers no editing even in an ordinary scheme, and the default scheme
    // none even in its route cell. Id 0 just reads the state.
    EXPECT_FALSE(Menu(*editor, row, 6, 0).value(7));
    EXPECT_FALSE(Menu(*editor, editor->DefaultSchemeItem(), 2, 0).value(7));

    testsupport::ScopedModalAnswers answers({ QDialog::Accepted });
    // Stands in for the user's typing: it fills the dialog's text field before the dialog is
    // accepted. If the field is not found, nothing is set and the last check fails.
    answers.SetInspector([](QDialog& dialog) {
        if (auto* text = dialog.findChild<QTextEdit*>(QStringLiteral("text")))
            text->setPlainText(QStringLiteral("one\ntwo\nthree"));
    });
    EXPECT_TRUE(Menu(*editor, row, 5, 7).value(7));
    ASSERT_EQ(answers.Asked().size(), 1u);
    // The line breaks stay in the cell, unlike the Link0 text, which is split only when saved.
    EXPECT_EQ(row->text(5), QStringLiteral("one\ntwo\nthree"));
}

} // namespace
