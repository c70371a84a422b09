// The atom tag editor: what a completed edit becomes against the bound
// molecule, what it announces, and the list and range helpers.

#include "dialogs/atomlist/atomtageditor.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/inputfield.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fills the molecule with one atom per element, on a line, tags 1, 2, ...
void FillTagged(CMolecule& molecule, const std::vector<int>& elements)
{
    CAtomList& atoms = *molecule.GetAtomList();
    atoms.Reset(int(elements.size()));
    for (int i = 0; i < int(elements.size()); ++i) {
        atoms.AtomAt(i)->Set(elements[std::size_t(i)], 1.5 * i, 0, 0);
        // Tags start at 1 while the index starts at 0, so the atom at index 4 carries tag 5.
        atoms.AtomAt(i)->SetTag(i + 1);
    }
}

// Every list the editor announces.
struct Announcements
{
    // The slot captures this, so the recorder must stay at one address and outlive every edit made
    // on the editor; a copy would not receive the lists.
    explicit Announcements(CAtomTagEditor& editor)
    {
        QObject::connect(&editor, &CAtomTagEditor::TagsEditedSignal,
                         [this](const std::vector<int>& tags) { lists.push_back(tags); });
    }
    std::vector<std::vector<int>> lists;
};

// Types the text into the editor's field and completes the edit with Return.
void Edit(CAtomTagEditor& editor, const QString& text)
{
    RInputField* field = editor.Field();
    field->setFocus();
    // With the old text selected, the insert replaces it instead of adding to it.
    field->selectAll();
    field->insert(text);
    QTest::keyClick(field, Qt::Key_Return);
}

// One edit and its two results: the text left in the field, with runs folded, and the announced
// tags written out singly, so "1-3" goes with {1, 2, 3}.
struct EditCase
{
    int kind;
    std::vector<int> elements; // the molecule's atoms
    const char* typed;
    const char* shown;
    std::vector<int> announced;
};

class AtomTagEditTest : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(AtomTagEditTest, CompletedEditIsCheckedNormalisedAndAnnounced)
{
    const EditCase& c = GetParam();
    CMolecule molecule;
    FillTagged(molecule, c.elements);
    CAtomTagEditor editor(c.kind);
    editor.SetMolecule(&molecule);
    // Connected after the binding, so the count below covers the edit alone. Even an edit that
    // leaves nothing, such as "0,12", must announce one empty list.
    Announcements announced(editor);
    Edit(editor, QLatin1String(c.typed));
    EXPECT_EQ(editor.Text(), QLatin1String(c.shown));
    ASSERT_EQ(announced.lists.size(), 1u);
    EXPECT_EQ(announced.lists[0], c.announced);
}

// By tag: O1, C2, H3, C4, H5, H6, N7, H8. So "9-7 C" gives 7 and 8 from the reversed range, drops
// 9, and adds 2 and 4 for the carbons.
const std::vector<int> EightAtoms{8, 6, 1, 6, 1, 1, 7, 1};
// Parentheses matter: ten entries of 1. Braces would make a list of two elements, 10 and 1.
const std::vector<int> TenHydrogens(10, 1);

// In "5:3" the colon only separates, since 4 is not in the result. Results come out sorted and
// without duplicates, whatever order was typed.
INSTANTIATE_TEST_SUITE_P(
    Edits, AtomTagEditTest,
    ::testing::Values(EditCase{CAtomTagEditor::AtomList, {1, 1, 1, 1}, "3 1,2;2", "1-3", {1, 2, 3}},
                      EditCase{CAtomTagEditor::AtomList, EightAtoms, "9-7 C", "2,4,7-8", {2, 4, 7, 8}},
                      EditCase{CAtomTagEditor::AtomList, TenHydrogens, "0,12", "", {}},
                      EditCase{CAtomTagEditor::AtomList, EightAtoms, "N\t5:3\n1", "1,3,5,7", {1, 3, 5, 7}},
                      // An unknown name counts for nothing; so do symbols of absent elements.
                      EditCase{CAtomTagEditor::AtomList, EightAtoms, "xyz Fe 8", "8", {8}},
                      // Three atoms have three modes; names mean nothing in the modes form.
                      EditCase{CAtomTagEditor::ModeList, {8, 1, 1}, "abc", "", {}},
                      EditCase{CAtomTagEditor::ModeList, {8, 1, 1}, "5-2,1", "1-3", {1, 2, 3}},
                      EditCase{CAtomTagEditor::ModeList, {8, 8}, "1-4", "1", {1}},
                      // A huge range counts only what the molecule can have.
                      EditCase{CAtomTagEditor::AtomList, TenHydrogens, "9-2000000000,1", "1,9-10", {1, 9, 10}},
                      EditCase{CAtomTagEditor::AtomList, TenHydrogens, "2000000000-1999999999", "", {}}));

TEST(AtomTagEditorTest, WithoutMoleculeAnEditEmptiesTheFieldSilently)
{
    CAtomTagEditor editor(CAtomTagEditor::AtomList);
    Announcements announced(editor);
    Edit(editor, QStringLiteral("1-3"));
    EXPECT_EQ(editor.Text(), QString());
    // Unlike an edit that comes out empty against a molecule, this one announces nothing at all.
    EXPECT_TRUE(announced.lists.empty());
}

TEST(AtomTagEditorTest, BindingAndAtomChangesCheckWithoutAnnouncing)
{
    CMolecule molecule;
    FillTagged(molecule, {6, 6, 6, 6, 6});
    CAtomTagEditor editor(CAtomTagEditor::AtomList);
    Announcements announced(editor);
    editor.SetTags({2, 5, 4, 9});
    EXPECT_EQ(editor.Text(), QStringLiteral("2,5,4,9")); // as given, not checked
    // Binding runs the check: 9 exceeds the five atoms and is dropped, and the rest is sorted,
    // which lets 4 and 5 fold into a range.
    editor.SetMolecule(&molecule);
    EXPECT_EQ(editor.Text(), QStringLiteral("2,4-5"));

    // Index 4 holds tag 5, so only that tag leaves the text.
    molecule.GetAtomList()->RemoveAtomAt(4, true);
    EXPECT_EQ(editor.Text(), QStringLiteral("2,4"));

    // An unbound molecule no longer reaches the editor.
    CMolecule other;
    FillTagged(other, {1, 1, 1, 1, 1, 1});
    editor.SetMolecule(&other);
    // Tag 6 exists only in the second molecule. A check against the first, with three atoms left
    // after the removal below, would empty the field.
    editor.SetTags({6});
    molecule.GetAtomList()->RemoveAtomAt(0, true);
    EXPECT_EQ(editor.Text(), QStringLiteral("6"));
    EXPECT_TRUE(announced.lists.empty());
}

TEST(AtomTagEditorTest, DeletedMoleculeLeavesTheEditorUnbound)
{
    CAtomTagEditor editor(CAtomTagEditor::AtomList);
    {
        CMolecule molecule;
        FillTagged(molecule, {6, 6});
        editor.SetMolecule(&molecule);
    }
    // Tag 1 was valid in the destroyed molecule, so an empty field shows that the editor no longer
    // consults it.
    Edit(editor, QStringLiteral("1"));
    EXPECT_EQ(editor.Text(), QString());
}

TEST(AtomTagEditorTest, TagsReadInTextOrderOrNotAtAll)
{
    CAtomTagEditor editor(CAtomTagEditor::ModeList);
    // Set directly, without Return, so the text is read as it stands and no check reorders it.
    editor.Field()->setText(QStringLiteral("5,2-3"));
    EXPECT_EQ(editor.GetTags(), (std::vector<int>{5, 2, 3}));
    // One unreadable entry voids the whole list, including the valid range before it.
    editor.Field()->setText(QStringLiteral("1-3,x"));
    EXPECT_TRUE(editor.GetTags().empty());
    // Only rising runs fold: 1, 2, 3 becomes a range, while 7, 6 stays as two entries in the given
    // order.
    editor.SetTags({1, 2, 3, 7, 6});
    EXPECT_EQ(editor.Text(), QStringLiteral("1-3,7,6"));
    editor.Clear();
    EXPECT_EQ(editor.Text(), QString());
}

struct RangeCase
{
    int kind;
    int atoms;
    const char* shown;
};

class FullRangeTest : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(FullRangeTest, FullRangeCoversWhatTheMoleculeHas)
{
    const RangeCase& c = GetParam();
    CMolecule molecule;
    FillTagged(molecule, std::vector<int>(std::size_t(c.atoms), 1));
    CAtomTagEditor editor(c.kind);
    editor.SetMolecule(&molecule);
    // Gives the field some text first, so the cases expecting an empty range prove that it gets
    // cleared.
    editor.SetTags({1});
    editor.ShowFullRange();
    EXPECT_EQ(editor.Text(), QLatin1String(c.shown));
}

// Modes follow 3N - 6, so four atoms give 6. Two atoms are the exception with 1 mode, and a single
// atom has none.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FullRangeTest,
    ::testing::Values(RangeCase{CAtomTagEditor::AtomList, 4, "1-4"}, RangeCase{CAtomTagEditor::ModeList, 4, "1-6"},
                      RangeCase{CAtomTagEditor::AtomList, 1, "1"}, RangeCase{CAtomTagEditor::AtomList, 0, ""},
                      RangeCase{CAtomTagEditor::ModeList, 2, "1"}, RangeCase{CAtomTagEditor::ModeList, 1, ""}));

TEST(AtomTagEditorTest, LabelNamesTheListKindAndCanBeHidden)
{
    CAtomTagEditor atoms(CAtomTagEditor::AtomList);
    CAtomTagEditor modes(CAtomTagEditor::ModeList);
    EXPECT_EQ(atoms.findChild<QLabel*>()->text(), QStringLiteral("Atoms:  "));
    EXPECT_EQ(modes.findChild<QLabel*>()->text(), QStringLiteral("Modes:  "));
    modes.SetLabelShown(false);
    // The editor is never shown, so isVisible() would be false either way; isHidden() reports the
    // explicit hiding.
    EXPECT_TRUE(modes.findChild<QLabel*>()->isHidden());
}

} // namespace
