// The atom group editor: new, renamed and refused classes and groups, the
// default names and values of new groups, fragment charge, electrons and
// multiplicity, members typed as tags and elements, hiding, membership from
// the followed selection, and the visual states left when it closes. Every
// change must reach the current undo step's snapshot as well.

#include "dialogs/atomlist/atomgroupswidget.h"
#include "dialogs/atomlist/atomselectionwidget.h"
#include "dialogs/common/helpdialog.h"
#include "dialogs/tables/table.h"
#include "dialogs/tables/tableitems.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/widgets/combobox.h"

#include <QAction>
#include <QCheckBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <set>
#include <string>

namespace {

using testsupport::ScopedModalAnswers;
using Tags = std::set<int>;

// The class name as the combo shows it. Class lookups and combo checks use this constant, while
// group names such as "Korvane Fragment (2)" are spelled out in the tests, so a changed class name
// must be changed in both places.
const QString FragmentClassName = QStringLiteral("Korvane Fragment");

// A molecule of the given elements (tag = position + 1) with one undo step,
// and an editor bound to it.
class GroupEditor : public ::testing::Test
{
protected:
    // The order matters. The atoms are complete before the undo step is saved, so the snapshot
    // starts with the same atoms and groups as the current list, and the editor is bound last,
    // when both exist. With {6, 6, 8} the list holds carbons with tags 1 and 2 and an oxygen with
    // tag 3, and index 0 is tag 1.
    void Build(const std::vector<int>& elements)
    {
        CAtomList& list = *molecule.GetAtomList();
        list.Reset(int(elements.size()));
        for (size_t i = 0; i < elements.size(); ++i) {
            // The 1.2 spacing along x keeps the atoms from lying on top of each other.
            list.AtomAt(int(i))->Set(elements[i], 1.2 * double(i), 0, 0);
            list.AtomAt(int(i))->SetTag(int(i) + 1);
        }
        molecule.SaveUndo(CMolecule::UndoCopyFlags);
        editor = std::make_unique<CAtomGroupsWidget>();
        editor->SetMolecule(&molecule);
    }

    CAtomList& atoms() { return *molecule.GetAtomList(); }
    // This needs a saved undo step, since the pointer is null without one. The step is looked up
    // on every call, so after an Undo or Redo the result is the snapshot of the step that is
    // current then; a reference taken earlier may belong to another step.
    CAtomList& snapshot() { return *molecule.CurrentUndoSnapshotAtoms(); }
    CAtomGroupList& groups() { return atoms().GetGroups(); }
    // The group is sought in the class the combo shows at this moment, so a test has to choose the
    // class first and cannot use this helper once the editor is gone. The same name is looked up
    // separately in each list, so the two lists need not agree on the index.
    CAtomGroup& Group(CAtomList& list, const QString& name)
    {
        CAtomGroupList& all = list.GetGroups();
        const int index = all.FindGroup(editor->ClassCombo()->currentText(), name);
        EXPECT_GE(index, 0) << name.toStdString();
        return all[size_t(index)];
    }
    // Comparing sets of tags makes the order in which the list reports its members irrelevant.
    Tags Members(CAtomList& list, const QString& name)
    {
        QList<int> tags;
        Group(list, name).GetAtomTags(&list, tags);
        return Tags(tags.begin(), tags.end());
    }

    // The slot is called directly because setting the index from code does not emit the signal Qt
    // sends for a user's choice. The table is thus refilled for the new class before this returns.
    void ChooseClass(int position)
    {
        editor->ClassCombo()->setCurrentIndex(position);
        editor->AtomGroupClassSlot();
    }
    TTable* table() { return editor->Table(); }
    QString Cell(int row, int col) { return table()->text(row, col); }
    // The id is the position in the menu: 0 makes a group, 1 removes the current one, 2 and 3 add
    // and remove the selected atoms, 4 and 5 select and deselect the group's atoms. An item
    // inserted into the menu shifts these numbers in all the tests.
    QAction* GroupItem(int id) { return editor->GroupMenu()->actions().at(id); }
    // Position 0 makes a class, 2 removes the shown one and 3 renames it.
    QAction* ClassItem(int id) { return editor->ClassMenu()->actions().at(id); }
    // The search ends at the last visible row, because rows left over from a larger class are
    // hidden and not removed. With no visible row the limit is -1, the loop does not run and the
    // result is -1.
    int RowOf(const QString& name)
    {
        for (int row = 0; row <= table()->LastVisibleRow(); ++row) {
            if (Cell(row, CAtomGroupsWidget::GroupIdColumn) == name)
                return row;
        }
        return -1;
    }
    // Types text into a cell's own editor, as a user does, and presses Return.
    void TypeInto(int row, int col, const QString& text)
    {
        // Arriving at the cell opens its editor.
        table()->setCurrentCell(row, CAtomGroupsWidget::GroupIdColumn);
        // Coming from the name column makes this a real change of cell even when the target was
        // already current, as in two edits of the same cell in a row. Setting the current cell to
        // itself would change nothing and open no editor.
        table()->setCurrentCell(row, col);
        auto* field = qobject_cast<QLineEdit*>(table()->cellWidget(row, col));
        // A failed ASSERT leaves only this helper, and the calling test goes on. It also requires
        // the helper to return void.
        ASSERT_NE(field, nullptr);
        // Key clicks insert at the cursor, so without clearing, the new text would mix with the
        // old content of the cell.
        field->clear();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Picks a choice in a combo cell and ends the edit.
    void Choose(int row, int col, const QString& choice)
    {
        table()->setCurrentCell(row, CAtomGroupsWidget::GroupIdColumn);
        table()->setCurrentCell(row, col);
        auto* combo = qobject_cast<QComboBox*>(table()->cellWidget(row, col));
        ASSERT_NE(combo, nullptr);
        // An entry the combo does not offer gives -1, which leaves nothing chosen, so a misspelled
        // choice shows up in the check that follows.
        combo->setCurrentIndex(combo->findText(choice));
        // The tests read the group as soon as this returns, so the choice has to reach it now and
        // not when the cell is next left.
        table()->FinishEditing(true);
    }
    // Answers the next name prompts with these texts (null: Cancel).
    static void AnswerPrompts(ScopedModalAnswers& answers, std::deque<QString> texts)
    {
        // The inspector runs after this method has returned, so the queue must live on with the
        // lambda. Copies of the lambda share one queue and therefore keep one position in it.
        auto queue = std::make_shared<std::deque<QString>>(std::move(texts));
        answers.SetInspector([queue](QDialog& dialog) {
            auto* prompt = qobject_cast<QInputDialog*>(&dialog);
            // A dialog that is not a name prompt uses up no text. The texts therefore line up with
            // the prompts, while the list of answers given to ScopedModalAnswers must also count
            // the warnings: two prompts and one warning need two texts and three answers.
            if (!prompt || queue->empty())
                return;
            // A null text leaves the prompt as it opened, so together with an Accepted answer the
            // proposed name is taken. An empty text that is not null is typed in as an empty name.
            if (!queue->front().isNull())
                prompt->setTextValue(queue->front());
            queue->pop_front();
        });
    }

    // Declared before the editor and so destroyed after it: the editor does not outlive the
    // molecule it is bound to.
    CMolecule molecule;
    std::unique_ptr<CAtomGroupsWidget> editor;
};

// ---- Classes

TEST_F(GroupEditor, ANewClassStartsEmptyAndItsGroupsTakeTheUserKinds)
{
    Build({6, 6, 8});
    ScopedModalAnswers answers({QDialog::Accepted, QDialog::Accepted, QDialog::Accepted});
    // The padded class name has to arrive trimmed. The two null texts accept the names proposed
    // for the first and second group.
    AnswerPrompts(answers, {QStringLiteral("  MyClass "), QString(), QString()});
    ClassItem(0)->trigger();
    const QString name = QStringLiteral("MyClass");
    ASSERT_EQ(editor->ClassCombo()->currentText(), name);
    EXPECT_TRUE(groups().GetClassNames().contains(name));
    EXPECT_TRUE(snapshot().GetGroups().GetClassNames().contains(name));
    EXPECT_TRUE(groups().IsClassRemovable(name) && groups().IsClassRenamable(name));
    // A class without groups shows no row at all, which the table reports as -1.
    EXPECT_EQ(table()->LastVisibleRow(), -1);
    EXPECT_TRUE(GroupItem(0)->isEnabled());
    const char* const prefixes[] = {"Remove ", "Add Selected Atoms to ", "Remove Selected Atoms from ",
                                    "Select Atoms of ", "Deselect Atoms of "};
    // Items 1 to 5 act on the current group. With none, they are disabled and their texts end in
    // an empty pair of quotes. Item 0 needs no group, hence the shift by one into the prefixes.
    for (int id = 1; id <= 5; ++id) {
        EXPECT_EQ(GroupItem(id)->text(), QString::fromLatin1(prefixes[id - 1]) + QStringLiteral("\"\"")) << id;
        EXPECT_FALSE(GroupItem(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(editor->ExclusiveBox()->isEnabled());

    // The first group of a user's class becomes its default group with value 0, the second an
    // ordinary one with value 1. That difference in kind is why two groups are made.
    GroupItem(0)->trigger();
    GroupItem(0)->trigger();
    ASSERT_EQ(answers.Asked().size(), 3u);
    EXPECT_EQ(answers.Asked()[1].caption, QStringLiteral("Atom Group Name"));
    for (CAtomList* list : {&atoms(), &snapshot()}) {
        const CAtomGroup& first = Group(*list, QStringLiteral("MyClass (0)"));
        EXPECT_EQ(first.m_Kind, UserDefaultKind);
        EXPECT_EQ(first.m_Value, 0);
        const CAtomGroup& second = Group(*list, QStringLiteral("MyClass (1)"));
        EXPECT_EQ(second.m_Kind, UserKind);
        EXPECT_EQ(second.m_Value, 1);
    }
    EXPECT_EQ(Cell(1, CAtomGroupsWidget::GroupIdColumn), QStringLiteral("MyClass (1)"));
    // The new group's row becomes the current one, so the menu items name it and the removal below
    // acts on it without any further choice of a row.
    EXPECT_EQ(table()->currentRow(), 1);
    EXPECT_EQ(GroupItem(1)->text(), QStringLiteral("Remove \"MyClass (1)\""));
    EXPECT_TRUE(GroupItem(1)->isEnabled());
    // The default group holds every atom that no other group of the class holds.
    EXPECT_EQ(Cell(0, CAtomGroupsWidget::AtomTagsColumn), QStringLiteral("1-3"));

    // Removing a group: gone from both lists, its row hidden.
    GroupItem(1)->trigger();
    EXPECT_EQ(groups().FindGroup(name, QStringLiteral("MyClass (1)")), -1);
    EXPECT_EQ(snapshot().GetGroups().FindGroup(name, QStringLiteral("MyClass (1)")), -1);
    // Only the default group in row 0 is left.
    EXPECT_EQ(table()->LastVisibleRow(), 0);

    // Removing the class removes it from both lists and shows the first class.
    ClassItem(2)->trigger();
    EXPECT_FALSE(groups().GetClassNames().contains(name));
    EXPECT_FALSE(snapshot().GetGroups().GetClassNames().contains(name));
    EXPECT_EQ(editor->ClassCombo()->currentIndex(), 0);
}

struct RefusedClassName
{
    // This becomes the last part of the test's name, so googletest requires it to be unique in the
    // suite and made of letters and digits.
    const char* name;
    const char* typed;
    // Chooses the menu item: 3 to rename the shown class, 0 to make a new one.
    bool rename;
    const char* caption;
    const char* text;
};

// GroupEditor already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class RefusedClassNames : public GroupEditor, public ::testing::WithParamInterface<RefusedClassName>
{
};

TEST_P(RefusedClassNames, WarnAndChangeNothing)
{
    Build({6});
    const RefusedClassName& c = GetParam();
    ScopedModalAnswers answers({QDialog::Accepted, QDialog::Accepted, QDialog::Accepted});
    const QString own = QStringLiteral("Mine");
    // An empty C string converts to an empty QString that is not null, so in the EmptyRename case
    // the prompt really is emptied and does not keep the text it opened with.
    AnswerPrompts(answers, {own, QString::fromLatin1(c.typed)});
    // The class made here gives the rename cases something to rename, and it is the class that
    // must still be shown after the refusal.
    ClassItem(0)->trigger();
    const QStringList before = groups().GetClassNames();
    ClassItem(c.rename ? 3 : 0)->trigger();
    // The three dialogs are the prompt for "Mine", the prompt that gets the refused name, and the
    // warning, which is therefore at index 2.
    ASSERT_EQ(answers.Asked().size(), 3u);
    EXPECT_EQ(answers.Asked()[2].caption, QString::fromLatin1(c.caption));
    EXPECT_EQ(answers.Asked()[2].text, QString::fromLatin1(c.text));
    EXPECT_EQ(groups().GetClassNames(), before);
    EXPECT_EQ(editor->ClassCombo()->currentText(), own);
}

// Three spaces count as empty because names are trimmed before they are checked. "Freeze" and
// "ONIOM Layer" clash with classes that a new atom list already has.
INSTANTIATE_TEST_SUITE_P(
    GroupEditor, RefusedClassNames,
    ::testing::Values(
        RefusedClassName{"EmptyNew", "   ", false, "Invalid Atom Group Class Name",
                         "An atom group class name cannot be empty"},
        RefusedClassName{"DuplicateNew", "Freeze", false, "Duplicate Atom Group Class Name",
                         "Atom group class names must be unique"},
        RefusedClassName{"EmptyRename", "", true, "Invalid Atom Group Class Name",
                         "An atom group class name cannot be empty"},
        RefusedClassName{"DuplicateRename", "ONIOM Layer", true, "Duplicate Atom Group Class Name",
                         "Atom group class names must be unique"}),
    [](const ::testing::TestParamInfo<RefusedClassName>& info) { return std::string(info.param.name); });

// ---- New groups by class

struct NewGroupCase
{
    const char* name;
    // Position in the class combo. The class constants of the widget are used as such positions.
    int classPosition;
    const char* defaultName; // null: refused with the text below
    // Kind and value are compared only when the group is made; the refused cases leave both at 0.
    int kind;
    int value;
    const char* refusal;
};

class NewGroups : public GroupEditor, public ::testing::WithParamInterface<NewGroupCase>
{
};

// One dialog is expected either way: the name prompt, accepted with its proposed name, or the
// message that refuses the class. A new list has fragments 1 to 3, so the next value is 4. The
// Freeze class counts downwards and already has -2 and -3, so its next value is -4.
TEST_P(NewGroups, TakeTheClassKindAndTheNextValue)
{
    Build({6, 8});
    const NewGroupCase& c = GetParam();
    ChooseClass(c.classPosition);
    const QString className = editor->ClassCombo()->currentText();
    // The count also serves as the row expected for the new group: rows start at 0, so with 3
    // groups present the fourth goes into row 3.
    const int before = groups().CountGroupsOfClass(className);
    ScopedModalAnswers answers({QDialog::Accepted});
    editor->NewAtomGroupSlot();
    ASSERT_EQ(answers.Asked().size(), 1u);
    if (!c.defaultName) {
        EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("New Atom Group"));
        EXPECT_EQ(answers.Asked()[0].text, QString::fromLatin1(c.refusal));
        EXPECT_EQ(groups().CountGroupsOfClass(className), before);
        return;
    }
    for (CAtomList* list : {&atoms(), &snapshot()}) {
        ASSERT_EQ(list->GetGroups().CountGroupsOfClass(className), before + 1);
        const CAtomGroup& added = Group(*list, QString::fromLatin1(c.defaultName));
        EXPECT_EQ(added.m_Kind, c.kind);
        EXPECT_EQ(added.m_Value, c.value);
    }
    EXPECT_EQ(Cell(before, CAtomGroupsWidget::GroupIdColumn), QString::fromLatin1(c.defaultName));
}

INSTANTIATE_TEST_SUITE_P(
    GroupEditor, NewGroups,
    ::testing::Values(
        NewGroupCase{"Freeze", CAtomGroupsWidget::FreezeClass, "Freeze (-4)", FreezeGroupMoveKind, -4, nullptr},
        NewGroupCase{"Fragment", CAtomGroupsWidget::FragmentClass, "Korvane Fragment (4)", FragmentKind, 4, nullptr},
        NewGroupCase{"Counterpoise", CAtomGroupsWidget::CounterpoiseClass, "Counterpoise (4)",
                     CounterpoiseFragmentKind, 4, nullptr},
        NewGroupCase{"ONIOM", CAtomGroupsWidget::ONIOMClass, nullptr, 0, 0,
                     "Atom groups cannot be added to (or removed from) the ONIOM Layer class"},
        NewGroupCase{"NMR", CAtomGroupsWidget::NMRClass, nullptr, 0, 0,
                     "Atom groups cannot be added to (or removed from) the NMR Spin-Spin class"},
        NewGroupCase{"NormalModes", CAtomGroupsWidget::NormalModesClass, nullptr, 0, 0,
                     "Atom groups cannot be added to (or removed from) the Select Normal Modes class"}),
    [](const ::testing::TestParamInfo<NewGroupCase>& info) { return std::string(info.param.name); });

// Making and renaming are tried with the same kinds of bad name, since each has warnings of its
// own. The first answers live in an inner block so that they are gone before the second set is
// installed.
TEST_F(GroupEditor, GroupNamesMustBeUniqueAndNotEmpty)
{
    Build({6});
    ChooseClass(CAtomGroupsWidget::FragmentClass);
    const int count = groups().GroupCount();
    {
        ScopedModalAnswers answers({QDialog::Accepted, QDialog::Accepted, QDialog::Accepted, QDialog::Accepted});
        AnswerPrompts(answers, {QStringLiteral("Korvane Fragment (2)"), QStringLiteral(" ")});
        editor->NewAtomGroupSlot();
        editor->NewAtomGroupSlot();
        // Each refused name costs two dialogs, the prompt and its warning, so the warnings are at
        // indexes 1 and 3.
        ASSERT_EQ(answers.Asked().size(), 4u);
        EXPECT_EQ(answers.Asked()[1].text, QStringLiteral("Atom group names must be unique within a class"));
        EXPECT_EQ(answers.Asked()[3].text, QStringLiteral("An atom group name cannot be empty"));
        EXPECT_EQ(groups().GroupCount(), count);
    }
    // Renaming: the own name is taken, another group's is refused, and so is
    // an empty one, which would leave the group unreachable from its row.
    table()->setCurrentCell(1, CAtomGroupsWidget::GroupIdColumn);
    // Six answers cover four prompts and two warnings. Keeping the own name takes one dialog, the
    // duplicate and the empty name take two each, which makes five before the last rename to
    // "Ligand". The warnings are thus at indexes 2 and 4.
    ScopedModalAnswers answers({QDialog::Accepted, QDialog::Accepted, QDialog::Accepted, QDialog::Accepted,
                                QDialog::Accepted, QDialog::Accepted});
    AnswerPrompts(answers, {QStringLiteral("Korvane Fragment (2)"), QStringLiteral("Korvane Fragment (3)"),
                            QStringLiteral(""), QStringLiteral("Ligand")});
    editor->RenameAtomGroupSlot();
    editor->RenameAtomGroupSlot();
    editor->RenameAtomGroupSlot();
    ASSERT_EQ(answers.Asked().size(), 5u);
    EXPECT_EQ(answers.Asked()[2].caption, QStringLiteral("Duplicate Atom Group Name"));
    EXPECT_EQ(answers.Asked()[2].text, QStringLiteral("Atom group names must be unique within an atom group class"));
    EXPECT_EQ(answers.Asked()[4].caption, QStringLiteral("Invalid Atom Group Name"));
    // After three renames the row still has its first name: one changed nothing and two were
    // refused.
    EXPECT_EQ(Cell(1, CAtomGroupsWidget::GroupIdColumn), QStringLiteral("Korvane Fragment (2)"));
    editor->RenameAtomGroupSlot();
    EXPECT_EQ(Cell(1, CAtomGroupsWidget::GroupIdColumn), QStringLiteral("Ligand"));
    // The index found in the current list can be used in the snapshot here because both lists have
    // had the same groups added and removed.
    EXPECT_EQ(snapshot().GetGroups()[size_t(groups().FindGroup(FragmentClassName, QStringLiteral("Ligand")))].m_Name,
              QStringLiteral("Ligand"));
}

// ---- Fragment charge and spin

TEST_F(GroupEditor, AFragmentOfOneOxygenFitsItsMultiplicityToTheCharge)
{
    Build({6, 8, 1});
    ChooseClass(CAtomGroupsWidget::FragmentClass);
    // The oxygen has tag 2. Setting the member directly on the list bypasses the editor, so the
    // slot below has to refresh the table before the row can be read.
    Group(atoms(), QStringLiteral("Korvane Fragment (2)")).SetAtomsMember(&atoms(), {2}, true);
    editor->MoleculeUpdatedSlot();
    const int row = RowOf(QStringLiteral("Korvane Fragment (2)"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(Cell(row, CAtomGroupsWidget::ElectronsColumn), QStringLiteral("8"));
    auto* spin = static_cast<TComboTableItem*>(table()->item(row, CAtomGroupsWidget::SpinMultColumn));
    // A neutral oxygen has 8 electrons. An even count allows only odd multiplicities, so the combo
    // offers Singlet, Triplet and so on.
    EXPECT_EQ(spin->Entries(), CAtomGroupsWidget::OddMultiplicityNames());
    EXPECT_EQ(spin->currentText(), QStringLiteral("Singlet"));

    // The spy starts only now, so it counts the updates caused by the edits and not the earlier
    // set-up.
    QSignalSpy updates(&molecule, &CMolecule::signalUpdate);
    TypeInto(row, CAtomGroupsWidget::ChargeColumn, QStringLiteral("1"));
    const CAtomGroup& group = Group(atoms(), QStringLiteral("Korvane Fragment (2)"));
    EXPECT_EQ(group.m_Charge, 1);
    // Charge 1 leaves 8 - 1 = 7 electrons. An odd count rules out Singlet, so the multiplicity
    // moves from 1 to 2 without being edited.
    EXPECT_EQ(group.m_SpinMultiplicity, 2);
    EXPECT_GE(updates.count(), 1);
    EXPECT_EQ(Cell(row, CAtomGroupsWidget::ElectronsColumn), QStringLiteral("7"));
    // The item is fetched again, because the pointer from before the edit need not be the item the
    // cell has now.
    spin = static_cast<TComboTableItem*>(table()->item(row, CAtomGroupsWidget::SpinMultColumn));
    EXPECT_EQ(spin->Entries(), CAtomGroupsWidget::EvenMultiplicityNames());
    EXPECT_EQ(spin->currentText(), QStringLiteral("Doublet"));

    TypeInto(row, CAtomGroupsWidget::ChargeColumn, QStringLiteral("x"));
    // Text that is not a number is dropped: the group keeps its charge and the cell goes back to
    // showing it.
    EXPECT_EQ(Group(atoms(), QStringLiteral("Korvane Fragment (2)")).m_Charge, 1);
    EXPECT_EQ(Cell(row, CAtomGroupsWidget::ChargeColumn), QStringLiteral("1"));

    Choose(row, CAtomGroupsWidget::SpinMultColumn, QStringLiteral("Quartet"));
    // A quartet also fits seven electrons, so a valid choice is kept and not brought back to the
    // lowest multiplicity.
    EXPECT_EQ(Group(atoms(), QStringLiteral("Korvane Fragment (2)")).m_SpinMultiplicity, 4);
    Choose(row, CAtomGroupsWidget::UnpairedSpinsColumn, QStringLiteral("Beta"));
    EXPECT_TRUE(Group(atoms(), QStringLiteral("Korvane Fragment (2)")).m_BetaUnpaired);
}

TEST_F(GroupEditor, FragmentChargeAndSpinSurviveUndoingALaterEdit)
{
    Build({6, 8, 1});
    ChooseClass(CAtomGroupsWidget::FragmentClass);
    const QString name = QStringLiteral("Korvane Fragment (2)");
    const int row = RowOf(name);
    // Typing the member, unlike setting it on the list, also puts it into the undo step, so the
    // electron count is the same in both lists.
    TypeInto(row, CAtomGroupsWidget::AtomTagsColumn, QStringLiteral("2"));
    TypeInto(row, CAtomGroupsWidget::ChargeColumn, QStringLiteral("1"));
    // The multiplicity fitted to seven electrons is the step's too, for an
    // input written with the editor closed.
    EXPECT_EQ(Group(snapshot(), name).m_SpinMultiplicity, 2);
    Choose(row, CAtomGroupsWidget::UnpairedSpinsColumn, QStringLiteral("Beta"));
    // This fragment has no atoms, so charge -2 means two electrons. The count is even, and
    // Quintet, multiplicity 5, is among the choices.
    TypeInto(RowOf(QStringLiteral("Korvane Fragment (3)")), CAtomGroupsWidget::ChargeColumn, QStringLiteral("-2"));
    Choose(RowOf(QStringLiteral("Korvane Fragment (3)")), CAtomGroupsWidget::SpinMultColumn, QStringLiteral("Quintet"));

    // A later edit, undone.
    molecule.SaveUndo(CMolecule::UndoCopyFlags);
    // The new step is a copy made after the edits, and undoing it returns to the step they were
    // made in. The undo takes the current list from that step's snapshot, so a value that had
    // reached only the current list would be lost here.
    ASSERT_TRUE(molecule.Undo());
    for (CAtomList* list : {&atoms(), &snapshot()}) {
        EXPECT_EQ(Group(*list, name).m_Charge, 1);
        EXPECT_EQ(Group(*list, name).m_SpinMultiplicity, 2);
        EXPECT_TRUE(Group(*list, name).m_BetaUnpaired);
        EXPECT_EQ(Group(*list, QStringLiteral("Korvane Fragment (3)")).m_Charge, -2);
        EXPECT_EQ(Group(*list, QStringLiteral("Korvane Fragment (3)")).m_SpinMultiplicity, 5);
    }
    // No slot is called by hand after the undo: the table has to follow it by itself.
    EXPECT_EQ(Cell(row, CAtomGroupsWidget::ChargeColumn), QStringLiteral("1"));
    EXPECT_EQ(Cell(row, CAtomGroupsWidget::UnpairedSpinsColumn), QStringLiteral("Beta"));
}

TEST_F(GroupEditor, TheMultiplicityIsFittedInWhicheverClassIsShown)
{
    Build({8});
    // The charge column is hidden for this class, yet its groups have a multiplicity as well, and
    // that must fit the electrons. The single oxygen lies in the default group, which makes 8
    // electrons.
    ChooseClass(CAtomGroupsWidget::FreezeClass);
    // Doublet on an even count: brought down to Singlet, and the molecule told.
    Group(atoms(), QStringLiteral("Freeze (No)")).m_SpinMultiplicity = 2;
    QSignalSpy updates(&molecule, &CMolecule::signalUpdate);
    editor->MoleculeUpdatedSlot();
    EXPECT_EQ(Group(atoms(), QStringLiteral("Freeze (No)")).m_SpinMultiplicity, 1);
    EXPECT_GE(updates.count(), 1);
}

// ---- Members typed into the table

TEST_F(GroupEditor, TypedTagsAndElementsBecomeExactlyTheMembers)
{
    // Tags 1 to 6 are carbons, 7 and 9 oxygens and 8 is a hydrogen, so an element symbol can stand
    // for atoms that are not neighbours in the list.
    Build({6, 6, 6, 6, 6, 6, 8, 1, 8});
    ChooseClass(CAtomGroupsWidget::FragmentClass);
    const int row = RowOf(QStringLiteral("Korvane Fragment (2)"));
    TypeInto(row, CAtomGroupsWidget::AtomTagsColumn, QStringLiteral("1-3,5 O"));
    // The range gives 1, 2 and 3, the single tag gives 5, and the symbol O gives the oxygens 7 and
    // 9. The cell then shows the result as tags only, with the symbol resolved.
    const Tags expected{1, 2, 3, 5, 7, 9};
    EXPECT_EQ(Members(atoms(), QStringLiteral("Korvane Fragment (2)")), expected);
    EXPECT_EQ(Members(snapshot(), QStringLiteral("Korvane Fragment (2)")), expected);
    EXPECT_EQ(Cell(row, CAtomGroupsWidget::AtomTagsColumn), QStringLiteral("1-3,5,7,9"));
    EXPECT_EQ(Cell(row, CAtomGroupsWidget::AtomCountColumn), QStringLiteral("6"));
    // Exclusive: the default group keeps the rest.
    EXPECT_EQ(Members(atoms(), QStringLiteral("Korvane Fragment (1)")), (Tags{4, 6, 8}));

    // A typed range stops at the atoms there are.
    TypeInto(row, CAtomGroupsWidget::AtomTagsColumn, QStringLiteral("2-2000000000"));
    // The typed text replaces the members and does not add to them: tag 1 drops out, and the range
    // ends at tag 9.
    EXPECT_EQ(Members(atoms(), QStringLiteral("Korvane Fragment (2)")), (Tags{2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Members(snapshot(), QStringLiteral("Korvane Fragment (2)")), (Tags{2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(GroupEditor, AnEditAfterUndoGoesIntoTheCurrentStepNotTheNewest)
{
    Build({6, 6, 6});
    // Together with the step from Build this makes three equal steps. The Undo goes back to the
    // second, so the current step is no longer the newest one.
    molecule.SaveUndo(CMolecule::UndoCopyFlags);
    molecule.SaveUndo(CMolecule::UndoCopyFlags);
    ASSERT_TRUE(molecule.Undo());
    editor->SetMolecule(&molecule);
    ChooseClass(CAtomGroupsWidget::FragmentClass);
    TypeInto(RowOf(QStringLiteral("Korvane Fragment (3)")), CAtomGroupsWidget::AtomTagsColumn, QStringLiteral("2"));
    // A redo and an undo come back to the step that took the edit.
    ASSERT_TRUE(molecule.Redo());
    // The newest step must not have the edit. Had the editor written to the end of the history,
    // tag 2 would show up here.
    EXPECT_EQ(Members(atoms(), QStringLiteral("Korvane Fragment (3)")), Tags{});
    ASSERT_TRUE(molecule.Undo());
    // The current list is filled from the second step again, so the member can only come from that
    // step's snapshot.
    EXPECT_EQ(Members(atoms(), QStringLiteral("Korvane Fragment (3)")), Tags{2});
}

TEST_F(GroupEditor, WithoutAnUndoHistoryOnlyTheCurrentListChanges)
{
    // Build is left out because it would save a step. The editor and the atoms are set up by hand
    // instead.
    editor = std::make_unique<CAtomGroupsWidget>();
    CAtomList& list = atoms();
    list.Reset(2);
    for (int i = 0; i < 2; ++i) {
        list.AtomAt(i)->Set(6, double(i), 0, 0);
        list.AtomAt(i)->SetTag(i + 1);
    }
    editor->SetMolecule(&molecule);
    // Makes sure that the case is the intended one. For the same reason the snapshot helper cannot
    // be used in this test.
    ASSERT_EQ(molecule.CurrentUndoSnapshotAtoms(), nullptr);
    ChooseClass(CAtomGroupsWidget::FragmentClass);
    TypeInto(RowOf(QStringLiteral("Korvane Fragment (2)")), CAtomGroupsWidget::AtomTagsColumn, QStringLiteral("2"));
    EXPECT_EQ(Members(atoms(), QStringLiteral("Korvane Fragment (2)")), Tags{2});
}

TEST_F(GroupEditor, AnEditLeavesAnotherGroupAtTheSameIndexOfTheStepAlone)
{
    Build({6, 6, 6});
    ChooseClass(CAtomGroupsWidget::FreezeClass);
    const QString freeze = QStringLiteral("Freeze");
    // The current list loses "Freeze (-2)" outside the undo step, so the
    // step's group at the index of "Freeze (-3)" is "Freeze (-2)".
    groups().RemoveGroup(&atoms(), groups().FindGroup(freeze, QStringLiteral("Freeze (-2)")));
    // The group was removed behind the editor's back, so the table is refreshed before the row of
    // "Freeze (-3)" is looked up.
    editor->MoleculeUpdatedSlot();
    const int row = RowOf(QStringLiteral("Freeze (-3)"));
    ASSERT_GE(row, 0);
    TypeInto(row, CAtomGroupsWidget::AtomTagsColumn, QStringLiteral("2"));
    EXPECT_EQ(Members(atoms(), QStringLiteral("Freeze (-3)")), Tags{2});
    // Within the class, "Freeze (-3)" is now at position 2 of the current list, while position 2
    // of the step is still "Freeze (-2)". Writing to the step by index would give tag 2 to the
    // wrong group.
    EXPECT_EQ(Members(snapshot(), QStringLiteral("Freeze (-2)")), Tags{});

    table()->setCurrentCell(row, CAtomGroupsWidget::GroupIdColumn);
    ScopedModalAnswers answers({QDialog::Accepted});
    AnswerPrompts(answers, {QStringLiteral("Rigid")});
    editor->RenameAtomGroupSlot();
    EXPECT_EQ(Cell(row, CAtomGroupsWidget::GroupIdColumn), QStringLiteral("Rigid"));
    // Renaming by index would have turned the step's "Freeze (-2)" into "Rigid".
    EXPECT_GE(snapshot().GetGroups().FindGroup(freeze, QStringLiteral("Freeze (-2)")), 0);

    GroupItem(1)->trigger();
    EXPECT_EQ(groups().FindGroup(freeze, QStringLiteral("Rigid")), -1);
    // The same holds for removal, where a wrong index would delete a group the user did not
    // choose.
    EXPECT_GE(snapshot().GetGroups().FindGroup(freeze, QStringLiteral("Freeze (-2)")), 0);
}

TEST_F(GroupEditor, TheClassesFollowAnUndoAndARedo)
{
    Build({6, 6});
    // Three prompts are answered: the new class, its new name, and the group made after the undo.
    ScopedModalAnswers answers({QDialog::Accepted, QDialog::Accepted, QDialog::Accepted});
    AnswerPrompts(answers, {QStringLiteral("Site"), QStringLiteral("Pocket")});
    editor->NewAtomGroupClassSlot();
    const int position = editor->ClassCombo()->currentIndex();
    // The first step keeps the class as "Site", and the rename below goes into this second step.
    // Without it the undo would have no older name to return to.
    molecule.SaveUndo(CMolecule::UndoCopyFlags);
    editor->RenameAtomGroupClassSlot();
    ASSERT_EQ(editor->ClassCombo()->currentText(), QStringLiteral("Pocket"));
    // Reads the entries in combo order, so the comparisons below also check that the combo lists
    // the classes in the order of the atom list.
    auto comboNames = [this] {
        QStringList names;
        for (int i = 0; i < editor->ClassCombo()->count(); ++i)
            names.append(editor->ClassCombo()->itemText(i));
        return names;
    };

    // The step before the rename knows the class as "Site": a group made now
    // goes into it, not into a stray class "Pocket".
    ASSERT_TRUE(molecule.Undo());
    EXPECT_EQ(comboNames(), groups().GetClassNames());
    // The editor stays at the same position although the name there has changed. The old text
    // "Pocket" could not be found in the undone list.
    EXPECT_EQ(editor->ClassCombo()->currentIndex(), position);
    EXPECT_EQ(editor->ClassCombo()->currentText(), QStringLiteral("Site"));
    // The first two texts are used up, so a new queue is installed for the group's name.
    AnswerPrompts(answers, {QStringLiteral("Site (0)")});
    editor->NewAtomGroupSlot();
    EXPECT_FALSE(groups().GetClassNames().contains(QStringLiteral("Pocket")));
    EXPECT_EQ(groups().CountGroupsOfClass(QStringLiteral("Site")), 1);
    EXPECT_EQ(RowOf(QStringLiteral("Site (0)")), 0);

    // Making a group changes the current step and saves no new one, so the redo is still
    // available.
    ASSERT_TRUE(molecule.Redo());
    EXPECT_EQ(comboNames(), groups().GetClassNames());
    EXPECT_EQ(editor->ClassCombo()->currentText(), QStringLiteral("Pocket"));
}

TEST_F(GroupEditor, AMoleculeDeletedUnderTheEditorLeavesNothingOnShow)
{
    // Allocated on the heap so that the test can delete it while the editor is bound to it, which
    // the fixture's own molecule does not allow.
    auto* doomed = new CMolecule;
    CAtomList& list = *doomed->GetAtomList();
    list.Reset(1);
    list.AtomAt(0)->Set(8, 0, 0, 0);
    list.AtomAt(0)->SetTag(1);
    editor = std::make_unique<CAtomGroupsWidget>();
    editor->SetMolecule(doomed);
    ChooseClass(CAtomGroupsWidget::FragmentClass);
    // Makes sure that rows were on show beforehand; otherwise an empty table at the end would
    // prove nothing.
    ASSERT_GE(table()->LastVisibleRow(), 0);
    delete doomed;
    // What the view window does when its molecule goes.
    editor->SetMolecule(nullptr);
    EXPECT_EQ(editor->ClassCombo()->count(), 0);
    EXPECT_EQ(table()->LastVisibleRow(), -1);
}

// A molecule deleted while a name prompt is open: the answer is dropped.
struct PromptCase
{
    const char* name;
    // A pointer to the slot lets one test body run each action that opens a name prompt.
    void (CAtomGroupsWidget::*slot)();
};

class MoleculeGoneDuringPrompt : public GroupEditor, public ::testing::WithParamInterface<PromptCase>
{
};

TEST_P(MoleculeGoneDuringPrompt, DropsTheAnswer)
{
    auto* doomed = new CMolecule;
    CAtomList& list = *doomed->GetAtomList();
    list.Reset(1);
    list.AtomAt(0)->Set(8, 0, 0, 0);
    list.AtomAt(0)->SetTag(1);
    // With a saved step, both the current list and the undo snapshot disappear together with the
    // molecule.
    doomed->SaveUndo(CMolecule::UndoCopyFlags);
    editor = std::make_unique<CAtomGroupsWidget>();
    editor->SetMolecule(doomed);
    ChooseClass(CAtomGroupsWidget::FragmentClass);
    // Row 1 is the second fragment, which gives the rename action a group to ask about.
    table()->setCurrentCell(1, CAtomGroupsWidget::GroupIdColumn);
    ScopedModalAnswers answers({QDialog::Accepted, QDialog::Accepted});
    // The inspector runs while the slot is still waiting for its prompt, so the molecule goes in
    // the middle of the action. Setting the pointer to null lets the test check afterwards that
    // the prompt did open.
    answers.SetInspector([&doomed](QDialog& dialog) {
        if (auto* prompt = qobject_cast<QInputDialog*>(&dialog)) {
            prompt->setTextValue(QStringLiteral("Ligand"));
            delete doomed;
            doomed = nullptr;
        }
    });
    (editor.get()->*GetParam().slot)();
    EXPECT_EQ(doomed, nullptr);
    // The editor must notice the deletion by itself, since nobody calls SetMolecule here.
    EXPECT_EQ(editor->Molecule(), nullptr);
    // The dropped answer must not lead to a warning or a second prompt.
    EXPECT_EQ(answers.Asked().size(), 1u);
}

// Shared by the two suites that take something away during a prompt, so a new prompting slot added
// here is tested for both.
const PromptCase PromptCases[] = {{"NewClass", &CAtomGroupsWidget::NewAtomGroupClassSlot},
                                  {"RenameClass", &CAtomGroupsWidget::RenameAtomGroupClassSlot},
                                  {"NewGroup", &CAtomGroupsWidget::NewAtomGroupSlot},
                                  {"RenameGroup", &CAtomGroupsWidget::RenameAtomGroupSlot}};

std::string PromptCaseName(const ::testing::TestParamInfo<PromptCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(GroupEditor, MoleculeGoneDuringPrompt, ::testing::ValuesIn(PromptCases), PromptCaseName);

// The editor deleted (its view window closed) while a name prompt is open:
// the prompt goes with it and nothing of the editor is touched afterwards.
class EditorGoneDuringPrompt : public GroupEditor, public ::testing::WithParamInterface<PromptCase>
{
};

// The slot is still running when its own object is destroyed, so after the prompt returns it may
// not use any member. The molecule lives on and must show no trace of the typed name.
TEST_P(EditorGoneDuringPrompt, EndsTheAction)
{
    Build({8});
    ChooseClass(CAtomGroupsWidget::FragmentClass);
    table()->setCurrentCell(1, CAtomGroupsWidget::GroupIdColumn);
    // The names are recorded beforehand because the action may neither add nor rename anything,
    // whichever of the four slots is run.
    const QStringList classes = groups().GetClassNames();
    const QStringList names = groups().GetAllGroupNames();
    ScopedModalAnswers answers({QDialog::Accepted});
    answers.SetInspector([this](QDialog& dialog) {
        if (auto* prompt = qobject_cast<QInputDialog*>(&dialog)) {
            prompt->setTextValue(QStringLiteral("Ligand"));
            editor.reset();
        }
    });
    // Serves only to make the call. The object is gone when the slot returns, so the pointer is
    // not used again.
    CAtomGroupsWidget* doomed = editor.get();
    (doomed->*GetParam().slot)();
    EXPECT_EQ(editor, nullptr);
    // Read straight from the molecule, because the lookup helpers of the fixture need the editor's
    // class combo.
    EXPECT_EQ(groups().GetClassNames(), classes);
    EXPECT_EQ(groups().GetAllGroupNames(), names);
}

INSTANTIATE_TEST_SUITE_P(GroupEditor, EditorGoneDuringPrompt, ::testing::ValuesIn(PromptCases), PromptCaseName);

// Groups changed while the rename prompt is open (results read into the
// molecule): the name goes to the group asked about, or to none when it went.
struct RenameCase
{
    const char* name;
    const char* removed;  // group taken out of the current list during the prompt
    const char* renamed;  // group expected to carry the new name, or null
};

class GroupsChangedDuringRename : public GroupEditor, public ::testing::WithParamInterface<RenameCase>
{
};

// Removing "Freeze (-2)" moves "Freeze (-3)" down by one index while the prompt is open. An index
// remembered from before the prompt would then point past the group, and when "Freeze (-3)" itself
// goes, it would point at a different one.
TEST_P(GroupsChangedDuringRename, NamesOnlyTheGroupAskedAbout)
{
    Build({6, 6});
    ChooseClass(CAtomGroupsWidget::FreezeClass);
    const QString freeze = QStringLiteral("Freeze");
    table()->setCurrentCell(RowOf(QStringLiteral("Freeze (-3)")), CAtomGroupsWidget::GroupIdColumn);
    // The names of all classes are compared, so a name given to a group of another class would be
    // noticed too.
    const QStringList before = groups().GetAllGroupNames();
    ScopedModalAnswers answers({QDialog::Accepted});
    answers.SetInspector([this, &freeze](QDialog& dialog) {
        if (auto* prompt = qobject_cast<QInputDialog*>(&dialog)) {
            prompt->setTextValue(QStringLiteral("Rigid"));
            groups().RemoveGroup(&atoms(), groups().FindGroup(freeze, QLatin1String(GetParam().removed)));
        }
    });
    editor->RenameAtomGroupSlot();
    // The expected list is the old one without the removed name, and with "Rigid" in place of the
    // group asked about if that one is still there. In the other case "Rigid" may not appear
    // anywhere.
    QStringList expected = before;
    expected.removeOne(QLatin1String(GetParam().removed));
    if (GetParam().renamed)
        expected[expected.indexOf(QLatin1String(GetParam().renamed))] = QStringLiteral("Rigid");
    EXPECT_EQ(groups().GetAllGroupNames(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    GroupEditor, GroupsChangedDuringRename,
    ::testing::Values(RenameCase{"AnEarlierGroupWent", "Freeze (-2)", "Freeze (-3)"},
                      RenameCase{"TheGroupWent", "Freeze (-3)", nullptr}),
    [](const ::testing::TestParamInfo<RenameCase>& info) { return std::string(info.param.name); });

// ---- Display and highlight

TEST_F(GroupEditor, HideOthersHidesTheRestOfTheClassAndShowsThisGroup)
{
    Build({6, 6});
    ChooseClass(CAtomGroupsWidget::FragmentClass);
    const int row = RowOf(QStringLiteral("Korvane Fragment (2)"));
    Choose(row, CAtomGroupsWidget::DisplayColumn, QStringLiteral("Hide"));
    // Display state 2 means hidden and 0 means shown. Hiding this group first makes sure that
    // "Hide Others" has to show it again.
    EXPECT_EQ(Group(atoms(), QStringLiteral("Korvane Fragment (2)")).m_DisplayState, 2);
    Choose(row, CAtomGroupsWidget::DisplayColumn, QStringLiteral("Hide Others"));
    for (CAtomList* list : {&atoms(), &snapshot()}) {
        EXPECT_EQ(Group(*list, QStringLiteral("Korvane Fragment (1)")).m_DisplayState, 2);
        EXPECT_EQ(Group(*list, QStringLiteral("Korvane Fragment (2)")).m_DisplayState, 0);
        EXPECT_EQ(Group(*list, QStringLiteral("Korvane Fragment (3)")).m_DisplayState, 2);
    }
    EXPECT_EQ(Cell(0, CAtomGroupsWidget::DisplayColumn), QStringLiteral("Hide"));
    // "Hide Others" is an action and not a state of the group, so the cell goes back to "Show"
    // once it is done.
    EXPECT_EQ(Cell(row, CAtomGroupsWidget::DisplayColumn), QStringLiteral("Show"));
    EXPECT_EQ(Cell(2, CAtomGroupsWidget::DisplayColumn), QStringLiteral("Hide"));
    // Other classes are untouched.
    EXPECT_EQ(groups()[size_t(groups().FindGroup(QStringLiteral("Freeze"), QStringLiteral("Freeze (No)")))]
                  .m_DisplayState,
              0);
}

TEST_F(GroupEditor, ALeftClickInTheHighlightCellTogglesIt)
{
    Build({6});
    // The window is shown so that the table is laid out and the rectangle of the cell can be used
    // for mouse clicks.
    editor->show();
    ChooseClass(CAtomGroupsWidget::FragmentClass);
    const QRect cell = table()->visualRect(table()->model()->index(1, CAtomGroupsWidget::HighlightColumn));
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // The toggle goes between 0 and 2, in the current list and in the step alike.
    EXPECT_EQ(Group(atoms(), QStringLiteral("Korvane Fragment (2)")).m_HighlightState, 2);
    EXPECT_EQ(Group(snapshot(), QStringLiteral("Korvane Fragment (2)")).m_HighlightState, 2);
    QTest::mouseClick(table()->viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
    // A right click must leave the highlight as it is.
    EXPECT_EQ(Group(atoms(), QStringLiteral("Korvane Fragment (2)")).m_HighlightState, 2);
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(Group(atoms(), QStringLiteral("Korvane Fragment (2)")).m_HighlightState, 0);
}

// Visual states take three values here: 0 is off, 2 is active, and 1 is what an active state
// becomes when the editor closes without keeping its visuals.
struct CloseCase
{
    const char* name;
    bool persistent;
    int fragmentState; // of the shown class after closing
};

class ClosingTheEditor : public GroupEditor, public ::testing::WithParamInterface<CloseCase>
{
};

// The shown class gets one highlighted group, one hidden group and one left alone. Closing must
// turn 2 into 1 unless the visuals are persistent, and must not turn 0 into 1.
TEST_P(ClosingTheEditor, LeavesTheVisualStatesActiveOnlyWhenPersistent)
{
    Build({6, 6});
    editor->show();
    // No class is chosen by hand, since the first showing selects the fragments.
    ASSERT_EQ(editor->ClassCombo()->currentText(), FragmentClassName);
    const int freeze = groups().FindGroup(QStringLiteral("Freeze"), QStringLiteral("Freeze (Yes)"));
    // A group of a class that is not shown gets state 1 in both lists. The last check of the test
    // expects closing to leave it at 1 in either case. The same index serves both lists because
    // the step was saved from this one.
    groups()[size_t(freeze)].m_HighlightState = 1;
    snapshot().GetGroups()[size_t(freeze)].m_HighlightState = 1;
    table()->setCurrentCell(1, CAtomGroupsWidget::GroupIdColumn);
    Choose(1, CAtomGroupsWidget::DisplayColumn, QStringLiteral("Hide"));
    const QRect cell = table()->visualRect(table()->model()->index(0, CAtomGroupsWidget::HighlightColumn));
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_EQ(Group(atoms(), QStringLiteral("Korvane Fragment (1)")).m_HighlightState, 2);

    editor->PersistentVisualsBox()->setChecked(GetParam().persistent);
    editor->OkButton()->click();
    EXPECT_FALSE(editor->isVisible());
    for (CAtomList* list : {&atoms(), &snapshot()}) {
        EXPECT_EQ(Group(*list, QStringLiteral("Korvane Fragment (1)")).m_HighlightState, GetParam().fragmentState);
        EXPECT_EQ(Group(*list, QStringLiteral("Korvane Fragment (2)")).m_DisplayState, GetParam().fragmentState);
        EXPECT_EQ(Group(*list, QStringLiteral("Korvane Fragment (3)")).m_DisplayState, 0);
        EXPECT_EQ(list->GetGroups()[size_t(freeze)].m_HighlightState, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(GroupEditor, ClosingTheEditor,
                         ::testing::Values(CloseCase{"NotPersistent", false, 1}, CloseCase{"Persistent", true, 2}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// ---- Membership from the selection

class SelectionMembers : public GroupEditor
{
protected:
    // Binds the editor, a graphics view and the view's selection editor to the same molecule, then
    // makes the view the active one. The atoms selected at the end are at indexes 1 and 3, so the
    // tests expect tags 2 and 4. The atom group editor does not follow that selection yet; a test
    // that needs it calls FollowSelectionId.
    void SetUp() override
    {
        Build({6, 6, 6, 6});
        view.CreateAtomSelectionWidget();
        selection = view.AtomSelectionWidget();
        selection->SetMolecule(&molecule);
        GlobalViewCtrl()->SetActiveView(&view, false, true);
        ChooseClass(CAtomGroupsWidget::FragmentClass);
        table()->setCurrentCell(0, CAtomGroupsWidget::GroupIdColumn);
        selection->SelectAtoms({atoms().AtomAt(1), atoms().AtomAt(3)});
    }
    // Runs before the members are destroyed, so the global view controller lets go of the view
    // while it still exists.
    void TearDown() override { GlobalViewCtrl()->SetActiveView(nullptr, false, true); }

    CGraphicView view;
    // Obtained from the view in SetUp and not deleted here.
    CAtomSelectionWidget* selection = nullptr;
};

// Two atoms are selected, but the editor has not been told to follow that selection, so for the
// editor there is none.
TEST_F(SelectionMembers, WithoutAFollowedSelectionTheButtonsStayDisabled)
{
    EXPECT_FALSE(editor->HaveSelection());
    for (int row = 0; row < 3; ++row) {
        EXPECT_FALSE(editor->AddButton(row)->isEnabled()) << row;
        EXPECT_FALSE(editor->RemoveButton(row)->isEnabled()) << row;
    }
    EXPECT_FALSE(GroupItem(2)->isEnabled());
    EXPECT_FALSE(GroupItem(3)->isEnabled());
    // The slot is called past the disabled menu item and must still change nothing: the default
    // group keeps all four atoms.
    editor->AddSelectionToAtomGroupSlot();
    EXPECT_EQ(Members(atoms(), QStringLiteral("Korvane Fragment (1)")), (Tags{1, 2, 3, 4}));
    EXPECT_EQ(Members(atoms(), QStringLiteral("Korvane Fragment (2)")), Tags{});
}

// The current row is 0 when the button of row 2 is clicked, so the test shows that a button works
// on its own row and makes it current.
TEST_F(SelectionMembers, PlusAddsTheSelectedAtomsToItsRowAndClearsTheSelectionWhenAsked)
{
    editor->FollowSelectionId(molecule.ID());
    EXPECT_TRUE(editor->HaveSelection());
    ASSERT_TRUE(editor->AddButton(2)->isEnabled());
    EXPECT_TRUE(GroupItem(2)->isEnabled());
    selection->ClearAfterUseBox()->setChecked(true);

    editor->AddButton(2)->click();
    EXPECT_EQ(table()->currentRow(), 2);
    for (CAtomList* list : {&atoms(), &snapshot()}) {
        EXPECT_EQ(Members(*list, QStringLiteral("Korvane Fragment (3)")), (Tags{2, 4}));
        // The groups of the class exclude each other, so tags 2 and 4 leave the default group as
        // they join the third fragment.
        EXPECT_EQ(Members(*list, QStringLiteral("Korvane Fragment (1)")), (Tags{1, 3}));
    }
    EXPECT_EQ(selection->CountSelectedAtoms(true), 0);
    // Using the selection emptied it, so there is nothing left to add and the button is disabled.
    EXPECT_FALSE(editor->AddButton(2)->isEnabled());
}

// The fragment starts with tags 1, 2 and 4. Taking out the selected 2 and 4 leaves tag 1, and the
// atoms set free return to the default group beside tag 3.
TEST_F(SelectionMembers, MinusTakesTheSelectedAtomsOutAndKeepsTheSelection)
{
    editor->FollowSelectionId(molecule.ID());
    // Setting members directly reaches one list only, so it is done for the current list and for
    // the step; otherwise the two would start from different members.
    Group(atoms(), QStringLiteral("Korvane Fragment (2)")).SetAtomsMember(&atoms(), {1, 2, 4}, true);
    Group(snapshot(), QStringLiteral("Korvane Fragment (2)")).SetAtomsMember(&snapshot(), {1, 2, 4}, true);
    selection->ClearAfterUseBox()->setChecked(false);
    editor->RemoveButton(1)->click();
    for (CAtomList* list : {&atoms(), &snapshot()}) {
        EXPECT_EQ(Members(*list, QStringLiteral("Korvane Fragment (2)")), Tags{1});
        EXPECT_EQ(Members(*list, QStringLiteral("Korvane Fragment (1)")), (Tags{2, 3, 4}));
    }
    EXPECT_EQ(selection->CountSelectedAtoms(true), 2);
}

// A cell edit still open in one row when another row's "+" is clicked: the
// table has made that row current by the time the edit arrives, yet the edit
// belongs to the row it was made in.
struct OpenEditCase
{
    const char* name;
    int column;
    const char* entry;
    // A pointer to the field lets one test body check charge, display state and multiplicity
    // alike.
    int CAtomGroup::*field; // null: the entry is the member tags
    int value;
};

class OpenEditThenPlus : public SelectionMembers, public ::testing::WithParamInterface<OpenEditCase>
{
};

// The edit is left open on purpose, with no Return and no call to finish it, so that the click on
// the other row is what ends it. The edit must land in the row it was made in and the selected
// atoms in the row of the button.
TEST_P(OpenEditThenPlus, TheEditStaysWithItsRow)
{
    const OpenEditCase& c = GetParam();
    editor->FollowSelectionId(molecule.ID());
    selection->ClearAfterUseBox()->setChecked(false);
    const QString edited = QStringLiteral("Korvane Fragment (2)");
    const QString plus = QStringLiteral("Korvane Fragment (3)");
    const int row = RowOf(edited);
    table()->setCurrentCell(row, CAtomGroupsWidget::GroupIdColumn);
    table()->setCurrentCell(row, c.column);
    QWidget* field = table()->cellWidget(row, c.column);
    // Text cells open a line edit and choice cells a combo, so the kind of editor found decides
    // how the entry is made.
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->clear();
        QTest::keyClicks(line, QString::fromLatin1(c.entry));
    } else {
        auto* combo = qobject_cast<QComboBox*>(field);
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(combo->findText(QString::fromLatin1(c.entry)));
    }
    editor->AddButton(RowOf(plus))->click();
    ASSERT_EQ(table()->currentRow(), RowOf(plus));
    for (CAtomList* list : {&atoms(), &snapshot()}) {
        if (c.field)
            EXPECT_EQ(Group(*list, edited).*c.field, c.value);
        else
            EXPECT_EQ(Members(*list, edited), Tags{1});
        // The typed tag 1 is not among the selected tags 2 and 4, so the two changes do not
        // compete for an atom and each can be checked by itself.
        EXPECT_EQ(Members(*list, plus), (Tags{2, 4}));
    }
    EXPECT_EQ(Cell(row, c.column), QString::fromLatin1(c.entry));
}

// The second fragment has no atoms, so its electron count of 0 is even and Triplet, multiplicity
// 3, is among the choices.
INSTANTIATE_TEST_SUITE_P(
    GroupEditor, OpenEditThenPlus,
    ::testing::Values(OpenEditCase{"AtomTags", CAtomGroupsWidget::AtomTagsColumn, "1", nullptr, 0},
                      OpenEditCase{"Charge", CAtomGroupsWidget::ChargeColumn, "1", &CAtomGroup::m_Charge, 1},
                      OpenEditCase{"Display", CAtomGroupsWidget::DisplayColumn, "Hide", &CAtomGroup::m_DisplayState, 2},
                      OpenEditCase{"SpinMult", CAtomGroupsWidget::SpinMultColumn, "Triplet",
                                   &CAtomGroup::m_SpinMultiplicity, 3}),
    [](const ::testing::TestParamInfo<OpenEditCase>& info) { return std::string(info.param.name); });

// FollowSelectionId is not called here: unlike adding and removing, selecting a group's atoms
// works without a followed selection.
TEST_F(SelectionMembers, SelectAndDeselectHandTheGroupsAtomsToTheSelectionEditor)
{
    // SetUp has already selected two atoms. Without clearing them, the count of 2 below could come
    // from the old selection.
    selection->DeselectAllAtomsSlot();
    Group(atoms(), QStringLiteral("Korvane Fragment (2)")).SetAtomsMember(&atoms(), {1, 3}, true);
    // Making the row current after the members are set lets the menu items take account of them.
    table()->setCurrentCell(1, CAtomGroupsWidget::GroupIdColumn);
    ASSERT_TRUE(GroupItem(4)->isEnabled());
    GroupItem(4)->trigger();
    EXPECT_EQ(selection->CountSelectedAtoms(true), 2);
    GroupItem(5)->trigger();
    EXPECT_EQ(selection->CountSelectedAtoms(true), 0);
}

// ---- Window

TEST_F(GroupEditor, TheFirstShowingChoosesTheFragmentsAndHelpShowsItsPage)
{
    Build({6});
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Atom Group Editor"));
    // The slot is invoked by name and puts the given prefix in front of the window's own title.
    QMetaObject::invokeMethod(editor.get(), "setCaption", Q_ARG(QString, QStringLiteral("W - ")));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("W - Atom Group Editor"));
    // Before the first showing the combo still stands at its first class, so the change to the
    // fragments comes from showing the window.
    EXPECT_EQ(editor->ClassCombo()->currentIndex(), 0);
    editor->show();
    EXPECT_TRUE(editor->IsShownOnce());
    EXPECT_EQ(editor->ClassCombo()->currentText(), FragmentClassName);
    EXPECT_FALSE(table()->isColumnHidden(CAtomGroupsWidget::ChargeColumn));
    ChooseClass(CAtomGroupsWidget::FreezeClass);
    // Charge and unpaired spins belong to the fragments, so their columns are hidden for the
    // Freeze class.
    EXPECT_TRUE(table()->isColumnHidden(CAtomGroupsWidget::ChargeColumn));
    EXPECT_TRUE(table()->isColumnHidden(CAtomGroupsWidget::UnpairedSpinsColumn));
    editor->close();
    editor->show();
    // Only the first showing chooses a class. Later ones keep what the user had, which is why the
    // window is closed and shown again here.
    EXPECT_EQ(editor->ClassCombo()->currentText(), QStringLiteral("Freeze"));
    editor->HelpButton()->click();
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), QStringLiteral("dialogs/atomgroupeditor"));
}

// The three fragments of a new list and the 27 added ones, with values 4 to 30, make 30 groups.
// The last row is therefore 29 and holds "F30".
TEST_F(GroupEditor, GroupsBeyondTwentyRowsAllShow)
{
    Build({6});
    ChooseClass(CAtomGroupsWidget::FragmentClass);
    for (int value = 4; value <= 30; ++value)
        groups().AddGroup(FragmentClassName, QStringLiteral("F%1").arg(value), FragmentKind, value, 0, 0);
    // The groups were added directly to the list, so the editor has to be told before its table
    // can grow.
    editor->MoleculeUpdatedSlot();
    EXPECT_EQ(table()->LastVisibleRow(), 29);
    EXPECT_EQ(Cell(29, CAtomGroupsWidget::GroupIdColumn), QStringLiteral("F30"));
    table()->setCurrentCell(29, CAtomGroupsWidget::GroupIdColumn);
    EXPECT_EQ(GroupItem(1)->text(), QStringLiteral("Remove \"F30\""));
    // Back to a class of few groups: the extra rows hide.
    ChooseClass(CAtomGroupsWidget::FreezeClass);
    // The Freeze class has four groups, No, Yes, -2 and -3, which end at row 3.
    EXPECT_EQ(table()->LastVisibleRow(), 3);
}

} // namespace
