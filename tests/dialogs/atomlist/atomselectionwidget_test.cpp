// The atom selection editor: all and none, atom groups, tag lists, clicks in
// the view's click mode, the rubber band, growth by bond, distance and PDB
// residue, the "Up To:" field, and showing and closing the window.

#include "../../rbuilder/atomlistsupport.h"

#include "dialogs/atomlist/atomselectionwidget.h"
#include "dialogs/atomlist/atomtageditor.h"
#include "dialogs/common/helpdialog.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/atomselectiondata.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/slider.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <map>
#include <queue>
#include <random>
#include <set>
#include <vector>

namespace {

using testatomlist::Bond;
using testatomlist::Fill;
using SelectionTags = std::set<int>;

// A view whose pick returns the atom the test names.
class PickingView : public CGraphicView
{
public:
    // Ignores the coordinates, so the position passed to HandleClick is arbitrary and only the
    // atom member decides what is hit.
    CRepAtom PickAtom(int, int) override { return CRepAtom{atom, 0, 0}; }
    // Set before each HandleClick call and kept afterwards, so a later click without a new
    // assignment would hit the same atom again. It points into the molecule's atom list and owns
    // nothing.
    CAtom* atom = nullptr;
};

// A molecule with the editor of a view window bound to it; every
// announcement is recorded by the identity it carries.
class SelectionEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.CreateAtomSelectionWidget();
        editor = view.AtomSelectionWidget();
        ASSERT_NE(editor, nullptr);
        // The lambda appends one value per signal, so the length of the vector counts
        // announcements and its entries tell who made them.
        QObject::connect(molecule.GetAtomList(), &CAtomList::SelectionChangedSignal,
                         [this](const BRUtil_UniqueID& client) { announcements.push_back(client.Value()); });
    }

    // A straight chain of n carbons one unit apart along x, bonded in order.
    void Chain(int n)
    {
        // AtomAt counts from 0 while tags count from 1, so the atom at index i gets tag i + 1.
        // Chain(3) gives tags 1, 2, 3 at x = 0, 1, 2.
        CAtomList& list = atoms();
        list.Reset(n);
        for (int i = 0; i < n; ++i) {
            list.AtomAt(i)->Set(6, double(i), 0, 0);
            list.AtomAt(i)->SetTag(i + 1);
        }
        // Bond takes tags, not indices. For n = 4 the bonds are 1-2, 2-3 and 3-4.
        for (int i = 1; i < n; ++i)
            Bond(list, i, i + 1);
        // Comes last, so the editor is bound to a list whose atoms, tags and bonds are already
        // complete.
        editor->SetMolecule(&molecule);
    }

    CAtomList& atoms() { return *molecule.GetAtomList(); }
    CAtom* Atom(int tag) { return atoms().AtomByTag(tag); }
    // Asks for the marks only when the atom has them, and looks under this molecule's ID, the key
    // the selection entries use too.
    bool Marked(int tag) { return Atom(tag)->HasMarks() && Atom(tag)->GetMarks().IsSelected(molecule.ID()); }
    // An entry pairs the selected flag with a growth level: {1, 1} is a start atom, {1, 2} an atom
    // one growth step away, and {1, 0} a selected atom that no longer takes part in growth.
    CAtomSelectionEntry Entry(int tag) { return Atom(tag)->GetSelectionData().value(molecule.ID()); }
    SelectionTags MarkedTags()
    {
        // Reads the marks on the atoms and not the editor's text, so the two can be checked
        // against each other. The loop relies on the tags being exactly 1 to Count().
        SelectionTags tags;
        for (int tag = 1; tag <= atoms().Count(); ++tag) {
            if (Marked(tag))
                tags.insert(tag);
        }
        return tags;
    }
    std::vector<CAtom*> AtomsOf(const SelectionTags& tags)
    {
        std::vector<CAtom*> list;
        for (int tag : tags)
            list.push_back(Atom(tag));
        return list;
    }
    // The tags the editor's own list shows.
    QString TagText() { return editor->TagEditor()->Text(); }
    // Sends a single-atom click through the molecule, as a view would. The last argument is false
    // here; the fragment test passes true to take the whole connected fragment.
    bool Click(int tag)
    {
        view.atom = Atom(tag);
        return molecule.HandleClick(5, 5, 0, 1, &view, false);
    }
    // Calls the slot itself after setting the index, so the change of mode does not depend on the
    // box reporting a change made in code.
    void SetGrowth(int mode)
    {
        editor->GrowthModeBox()->setCurrentIndex(mode);
        editor->ExpandSelectionModeSlot();
    }

    // Declared before the view, so it is destroyed after it.
    CMolecule molecule;
    PickingView view;
    CAtomSelectionWidget* editor = nullptr;
    // Tests clear this just before the step they examine, so that announcements from the
    // preparation are not counted.
    std::vector<int> announcements;
};

// ---- All and none

TEST_F(SelectionEditor, SelectAllThenSelectNoneLeavesNoMarkAndNoEntry)
{
    Chain(5);
    QTest::mouseClick(editor->SelectAllButton(), Qt::LeftButton);
    EXPECT_EQ(MarkedTags(), (SelectionTags{1, 2, 3, 4, 5}));
    // Selecting all makes every atom a start atom at level 1, not only the first one.
    for (int tag = 1; tag <= 5; ++tag)
        EXPECT_EQ(Entry(tag), (CAtomSelectionEntry{1, 1})) << tag;
    EXPECT_EQ(editor->CountSelectedAtoms(true), 5);
    EXPECT_EQ(TagText(), QStringLiteral("1-5"));
    // Five atoms change but one announcement is made, carrying the editor's own identity.
    EXPECT_EQ(announcements, std::vector<int>{editor->ID().Value()});

    QTest::mouseClick(editor->SelectNoneButton(), Qt::LeftButton);
    EXPECT_TRUE(MarkedTags().empty());
    // Selecting none removes the entries altogether; an entry left behind with a cleared flag
    // would fail here.
    for (int tag = 1; tag <= 5; ++tag)
        EXPECT_FALSE(Atom(tag)->HasSelectionData()) << tag;
    EXPECT_EQ(editor->CountSelectedAtoms(false), 0);
    EXPECT_EQ(TagText(), QString());
    EXPECT_EQ(announcements.size(), 2u);

    // Nothing left to change: no announcement.
    editor->DeselectAllAtomsSlot();
    EXPECT_EQ(announcements.size(), 2u);
}

TEST_F(SelectionEditor, SelectAllInDistanceModeKeepsEveryAtom)
{
    // Resetting the slider must not run a growth step that shrinks the
    // selection to the first atom's surroundings.
    Chain(6);
    SetGrowth(CAtomSelectionWidget::DistanceGrowth);
    editor->SelectAtoms({Atom(1)});
    // Slider 1 means radius 2, which around atom 1 reaches atoms 1, 2 and 3 of the chain.
    editor->GrowthSlider()->setValue(1);
    editor->SelectAllAtomsSlot();
    // The slider goes back from 1 to 0. If that ran a growth step, radius 1 around atom 1 would
    // leave only atoms 1 and 2 marked.
    EXPECT_EQ(editor->GrowthSlider()->value(), 0);
    EXPECT_EQ(MarkedTags(), (SelectionTags{1, 2, 3, 4, 5, 6}));
}

// ---- Clicks in the view's click mode

class ClickSelection : public SelectionEditor
{
protected:
    void SetUp() override
    {
        SelectionEditor::SetUp();
        Chain(7);
        // Switching the editor's mode also sets the molecule's action, and the clicks in these
        // tests depend on that action. The assertion below stops the test early if the link fails.
        editor->SetMouseSelectionMode(CAtomSelectionWidget::ClickMouseMode);
        ASSERT_EQ(molecule.CurrentActionMode(), CMolecule::ClickSelectionAction);
    }
};

TEST_F(ClickSelection, ClickOnSelectedAtomWithoutClickDeselectionOnlyAnnounces)
{
    ASSERT_TRUE(Click(3));
    editor->ClickDeselectionBox()->setChecked(false);
    // Drops the announcement of the first click, so the single one expected below can only come
    // from the second click.
    announcements.clear();
    EXPECT_TRUE(Click(3));
    EXPECT_EQ(MarkedTags(), SelectionTags{3});
    EXPECT_EQ(Entry(3), (CAtomSelectionEntry{1, 1}));
    EXPECT_EQ(announcements, std::vector<int>{editor->ID().Value()});

    editor->ClickDeselectionBox()->setChecked(true);
    EXPECT_TRUE(Click(3));
    EXPECT_TRUE(MarkedTags().empty());
    // Toggling an atom off clears both the selected flag and the level, so the atom cannot serve
    // as a growth start afterwards.
    EXPECT_EQ(Entry(3), (CAtomSelectionEntry{0, 0}));
    EXPECT_EQ(TagText(), QString());
}

TEST_F(ClickSelection, ANewClickAfterGrowthKeepsTheGrownAtomsAndGrowsOnlyFromTheNewAtom)
{
    ASSERT_TRUE(Click(2));
    editor->GrowthSlider()->setValue(1);
    EXPECT_EQ(MarkedTags(), (SelectionTags{1, 2, 3}));

    ASSERT_TRUE(Click(6));
    // The new click sets the slider back to 0, since growth now counts from atom 6 and not from
    // atom 2.
    EXPECT_EQ(editor->GrowthSlider()->value(), 0);
    // The earlier atoms stay selected but fall to level 0. Even atom 2, the former start, is no
    // longer grown from.
    for (int tag : {1, 2, 3})
        EXPECT_EQ(Entry(tag), (CAtomSelectionEntry{1, 0})) << tag;
    EXPECT_EQ(Entry(6), (CAtomSelectionEntry{1, 1}));
    EXPECT_EQ(TagText(), QStringLiteral("1-3,6"));

    editor->GrowthSlider()->setValue(1);
    EXPECT_EQ(MarkedTags(), (SelectionTags{1, 2, 3, 5, 6, 7}));
    // Atom 4 is bonded to atom 3, which is selected at level 0. It would be picked up here if the
    // older atoms still grew.
    EXPECT_EQ(Entry(4), (CAtomSelectionEntry{}));
    EXPECT_EQ(Entry(5), (CAtomSelectionEntry{1, 2}));
    // Shrinking takes back only what grew from the new atom.
    editor->GrowthSlider()->setValue(0);
    EXPECT_EQ(MarkedTags(), (SelectionTags{1, 2, 3, 6}));
}

// ---- A click on a whole fragment

// A fragment click must leave exactly what clicking its atoms one by one, in
// the order the fragment is collected, leaves: marks, entries, level, slider.
struct FragmentCase
{
    const char* name;
    // State of the click deselection box for the fragment click itself; the clicks of the
    // preparation run with the box checked.
    bool deselection;
    std::vector<int> clicksBefore; // single clicks, each then grown by the slider below
    int sliderBefore;
    // Tag of the atom clicked to take its whole fragment.
    int clicked;
    // Tags marked after the fragment click, checked on the atom-by-atom run; the single click is
    // then compared with that run.
    SelectionTags after;
};

class FragmentClick : public SelectionEditor, public ::testing::WithParamInterface<FragmentCase>
{
protected:
    // Two fragments: the chain 1-5 and the chain 6-9.
    void SetUp() override
    {
        SelectionEditor::SetUp();
        CAtomList& list = atoms();
        list.Reset(9);
        for (int tag = 1; tag <= 9; ++tag) {
            list.AtomAt(tag - 1)->Set(6, double(tag), 0, 0);
            list.AtomAt(tag - 1)->SetTag(tag);
        }
        // Leaves out tag 5, so atoms 5 and 6 are not bonded although they lie one unit apart like
        // the other neighbours. The chains are therefore separate fragments.
        for (int tag : {1, 2, 3, 4, 6, 7, 8})
            Bond(list, tag, tag + 1);
        editor->SetMolecule(&molecule);
        editor->SetMouseSelectionMode(CAtomSelectionWidget::ClickMouseMode);
        ASSERT_EQ(molecule.CurrentActionMode(), CMolecule::ClickSelectionAction);
    }

    void Prepare(const FragmentCase& c)
    {
        // The test prepares twice on the same molecule, so each preparation has to begin from an
        // empty selection.
        editor->DeselectAllAtomsSlot();
        editor->ClickDeselectionBox()->setChecked(true);
        for (int tag : c.clicksBefore) {
            ASSERT_TRUE(Click(tag));
            // Runs after every click because each click resets the slider. With clicks {2, 7} and
            // slider 1, atom 2 grows to 1-3, then atom 7 to 6-8, and atoms 1-3 stay marked at
            // level 0.
            editor->GrowthSlider()->setValue(c.sliderBefore);
        }
        // Set only after the preparing clicks, so the box of the case affects the fragment click
        // alone.
        editor->ClickDeselectionBox()->setChecked(c.deselection);
    }

    // Everything a fragment click may alter, with the vectors indexed by tag - 1. Presence of data
    // is kept apart from flag and level, because Entry also yields a value for an atom that has no
    // data.
    struct State
    {
        std::vector<bool> marked;
        std::vector<bool> hasData;
        std::vector<int> selected;
        std::vector<int> levels;
        int growthLevel;
        int slider;
        QString tags;
    };
    State Snapshot()
    {
        State state;
        for (int tag = 1; tag <= atoms().Count(); ++tag) {
            state.marked.push_back(Marked(tag));
            state.hasData.push_back(Atom(tag)->HasSelectionData());
            state.selected.push_back(Entry(tag).m_Selected);
            state.levels.push_back(Entry(tag).m_Level);
        }
        state.growthLevel = editor->GrowthLevel();
        state.slider = editor->GrowthSlider()->value();
        state.tags = TagText();
        return state;
    }
};

TEST_P(FragmentClick, EqualsTogglingItsAtomsOneByOneAndAnnouncesOnce)
{
    const FragmentCase& c = GetParam();
    Prepare(c);
    CAtomPointerList fragment;
    // Fills the list with the fragment of the clicked atom. Its order matters, since the levels
    // left by toggling depend on which atom comes last.
    atoms().CollectConnected(Atom(c.clicked), fragment, true, nullptr);
    for (CAtom* atom : fragment)
        editor->ToggleAtom(atom);
    const State oneByOne = Snapshot();
    EXPECT_EQ(MarkedTags(), c.after);

    // Rebuilds the same starting state, so the two snapshots differ only in how the fragment was
    // toggled.
    Prepare(c);
    announcements.clear();
    view.atom = Atom(c.clicked);
    // The final true asks for the whole fragment instead of the picked atom.
    ASSERT_TRUE(molecule.HandleClick(5, 5, 0, 1, &view, true));
    const State once = Snapshot();
    EXPECT_EQ(once.marked, oneByOne.marked);
    EXPECT_EQ(once.hasData, oneByOne.hasData);
    EXPECT_EQ(once.selected, oneByOne.selected);
    EXPECT_EQ(once.levels, oneByOne.levels);
    EXPECT_EQ(once.growthLevel, oneByOne.growthLevel);
    EXPECT_EQ(once.slider, oneByOne.slider);
    EXPECT_EQ(once.tags, oneByOne.tags);
    // The fragment has up to five atoms, yet the click announces once and not once per atom.
    EXPECT_EQ(announcements, std::vector<int>{editor->ID().Value()});
}

// In the third case the clicks on 2 and 7 with slider 1 mark 1-3 and 6-8. Clicking atom 4 toggles
// the chain 1-5: 1-3 go off, 4 and 5 come on, and 4-8 remain. Without deselection the marked atoms
// stay, so 1-8 result. Atom 9 is never marked, being two bonds from 7.
INSTANTIATE_TEST_SUITE_P(
    AtomSelection, FragmentClick,
    ::testing::Values(FragmentCase{"IntoAnEmptySelection", true, {}, 0, 3, {1, 2, 3, 4, 5}},
                      FragmentCase{"BesideAGrownSelection", true, {7}, 1, 3, {1, 2, 3, 4, 5, 6, 7, 8}},
                      FragmentCase{"OverPartOfTheSelectionWithDeselection", true, {2, 7}, 1, 4, {4, 5, 6, 7, 8}},
                      FragmentCase{"OverPartOfTheSelectionWithoutDeselection", false, {2, 7}, 1, 4,
                                   {1, 2, 3, 4, 5, 6, 7, 8}},
                      FragmentCase{"OverAWhollySelectedFragmentWithDeselection", true, {3}, 2, 1, {}},
                      FragmentCase{"OverAWhollySelectedFragmentWithoutDeselection", false, {3}, 2, 1,
                                   {1, 2, 3, 4, 5}}),
    [](const ::testing::TestParamInfo<FragmentCase>& info) { return std::string(info.param.name); });

// ---- Growth by bonds, checked against distances in the bond graph

TEST_F(SelectionEditor, BondGrowthSelectsExactlyTheAtomsWithinTheSliderCountOfBonds)
{
    // A random tree: atom k bonds to an earlier atom.
    const int n = 60;
    CAtomList& list = atoms();
    list.Reset(n);
    // A fixed seed keeps the run repeatable. The expected values are computed from the tree
    // actually built, so they hold for whatever shape the distribution yields.
    std::mt19937 random(79);
    std::vector<std::vector<int>> neighbours(std::size_t(n) + 1);
    for (int tag = 1; tag <= n; ++tag) {
        list.AtomAt(tag - 1)->Set(6, double(tag), 0, 0);
        list.AtomAt(tag - 1)->SetTag(tag);
    }
    for (int tag = 2; tag <= n; ++tag) {
        // Drawing the parent from 1 to tag - 1 joins each atom to one already in the tree, so the
        // graph is connected and has no rings.
        const int parent = std::uniform_int_distribution<int>(1, tag - 1)(random);
        Bond(list, parent, tag);
        neighbours[std::size_t(parent)].push_back(tag);
        neighbours[std::size_t(tag)].push_back(parent);
    }
    editor->SetMolecule(&molecule);
    const int start = 17;
    // Bond counts from the start atom, found by a breadth-first search independent of the editor;
    // -1 means not reached yet. As the tree is connected, no -1 remains, which matters because -1
    // would pass the h <= slider test below.
    std::vector<int> hops(std::size_t(n) + 1, -1);
    std::queue<int> queue;
    hops[std::size_t(start)] = 0;
    queue.push(start);
    while (!queue.empty()) {
        const int tag = queue.front();
        queue.pop();
        for (int next : neighbours[std::size_t(tag)]) {
            if (hops[std::size_t(next)] < 0) {
                hops[std::size_t(next)] = hops[std::size_t(tag)] + 1;
                queue.push(next);
            }
        }
    }

    editor->SelectAtoms({Atom(start)});
    // The order mixes growing and shrinking: 2 to 5 and 1 to 3 add shells, 5 to 1 and 3 to 0 take
    // them away.
    for (int slider : {2, 5, 1, 3, 0}) {
        editor->GrowthSlider()->setValue(slider);
        EXPECT_EQ(editor->GrowthLevel(), slider + 1);
        for (int tag = 1; tag <= n; ++tag) {
            const int h = hops[std::size_t(tag)];
            // An atom two bonds away is {1, 3} at slider 2 and has a default entry at slider 1.
            const CAtomSelectionEntry expected = h <= slider ? CAtomSelectionEntry{1, h + 1} : CAtomSelectionEntry{};
            EXPECT_EQ(Marked(tag), h <= slider) << "slider " << slider << " atom " << tag;
            EXPECT_EQ(Entry(tag), expected) << "slider " << slider << " atom " << tag;
        }
    }
    EXPECT_EQ(MarkedTags(), SelectionTags{start});
}

// ---- Growth by distance

TEST_F(SelectionEditor, DistanceGrowthUsesTheSliderPlusOneAsRadiusAroundTheFirstStartAtom)
{
    Fill(atoms(), {{6, 0, 0, 0}, {6, 0.9, 0, 0}, {6, 0, 1.5, 0}, {6, 0, 0, 3}, {6, 1.9, 0, 0}});
    editor->SetMolecule(&molecule);
    SetGrowth(CAtomSelectionWidget::DistanceGrowth);
    // AtomsOf walks a sorted set, so atom 1 comes first and is the centre of the radius; atom 4 is
    // a second start atom that does not act as a centre.
    editor->SelectAtoms(AtomsOf({1, 4}));

    struct Step
    {
        int slider;
        SelectionTags marked;
    };
    // Radius 2 takes atoms 2, 3 and 5 and drops atom 4 (3 away); radius 1
    // keeps atom 2 only; radius 3 takes back atom 4 (exactly 3 away).
    for (const Step& step : {Step{1, {1, 2, 3, 5}}, Step{0, {1, 2}}, Step{2, {1, 2, 3, 4, 5}}}) {
        editor->GrowthSlider()->setValue(step.slider);
        EXPECT_EQ(MarkedTags(), step.marked) << "slider " << step.slider;
    }
    // Dropped at radius 2 and taken back at radius 3, atom 4 again stands at level 1.
    EXPECT_EQ(Entry(4), (CAtomSelectionEntry{1, 1}));
    // Distance growth does not raise the level: it is still 1 at slider 2, where bond growth would
    // be at 3.
    EXPECT_EQ(editor->GrowthLevel(), 1);
}

// ---- Growth by PDB residue

TEST_F(SelectionEditor, ResidueGrowthBringsWholeResiduesAndNeedsPDBData)
{
    Chain(8);
    TComboBox* using_ = editor->GrowthModeBox();
    // Without PDB data there are no residues to grow by, so the mode is listed but cannot be
    // chosen.
    EXPECT_FALSE(using_->isSelectable(CAtomSelectionWidget::ResidueGrowth));

    // Residues of atoms {1,2}, {3,4,5}, {6,7,8}.
    CPDBData data;
    for (const char* key : {"ALA A   1 ", "GLY A   2 ", "SER A   3 "})
        data.AddResidue(QLatin1String(key));
    atoms().SetPDBData(data);
    // Indexed by tag, so the leading 0 only fills the unused place of tag 0. Residue indices start
    // at 1 here.
    const int residueOf[] = {0, 1, 1, 2, 2, 2, 3, 3, 3};
    for (int tag = 1; tag <= 8; ++tag) {
        CPDBAtomData atomData;
        atomData.m_ResidueIndex = residueOf[tag];
        Atom(tag)->SetPDBData(atomData);
    }
    // Tells the editor that the molecule has changed, after which the residue mode must have
    // become selectable.
    editor->MoleculeUpdatedSlot();
    ASSERT_TRUE(using_->isSelectable(CAtomSelectionWidget::ResidueGrowth));
    SetGrowth(CAtomSelectionWidget::ResidueGrowth);

    editor->SelectAtoms({Atom(2)});
    editor->GrowthSlider()->setValue(1);
    // Partners 1 and 3 of atom 2, and the rest of atom 3's residue.
    EXPECT_EQ(MarkedTags(), (SelectionTags{1, 2, 3, 4, 5}));
    // Atoms 4 and 5 share level 2 with atom 3, although they are two and three bonds from atom 2:
    // a residue comes in whole in one step.
    for (int tag : {1, 3, 4, 5})
        EXPECT_EQ(Entry(tag), (CAtomSelectionEntry{1, 2})) << tag;
    // The second step crosses the bond 5-6 and brings all of residue 6-8 at level 3.
    editor->GrowthSlider()->setValue(2);
    EXPECT_EQ(MarkedTags(), (SelectionTags{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Entry(8), (CAtomSelectionEntry{1, 3}));
    editor->GrowthSlider()->setValue(0);
    EXPECT_EQ(MarkedTags(), SelectionTags{2});
}

// ---- The slider's range

TEST_F(SelectionEditor, UpToSetsTheSliderMaximumAndRefusesWhatIsNotAboveZero)
{
    Chain(3);
    RInputField* field = editor->MaximumRadiusField();
    EXPECT_EQ(field->text(), QStringLiteral("10"));
    EXPECT_EQ(editor->GrowthSlider()->maximum(), 10);
    // Selecting the old text first makes the keys replace it, Return commits the entry, and
    // processing events lets any queued reaction finish before the checks.
    auto type = [&](const char* text) {
        field->selectAll();
        QTest::keyClicks(field, QLatin1String(text));
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
    };
    type("25");
    EXPECT_EQ(editor->GrowthSlider()->minimum(), 0);
    EXPECT_EQ(editor->GrowthSlider()->maximum(), 25);
    // Zero and text that is not a number are both refused: the slider keeps its maximum of 25 and
    // the field shows 25 again.
    for (const char* refused : {"0", "x"}) {
        type(refused);
        EXPECT_EQ(editor->GrowthSlider()->maximum(), 25) << refused;
        EXPECT_EQ(field->text(), QStringLiteral("25")) << refused;
    }
    EXPECT_EQ(field->label(), QStringLiteral("Maximum Radius for Expanding Selection"));
}

TEST_F(SelectionEditor, TheLargestUpToLetsTheSliderGrowToItsEndAndBack)
{
    Chain(5);
    RInputField* field = editor->MaximumRadiusField();
    field->selectAll();
    QTest::keyClicks(field, QString::number(std::numeric_limits<int>::max()));
    QTest::keyClick(field, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(editor->GrowthSlider()->maximum(), std::numeric_limits<int>::max());

    editor->SelectAtoms({Atom(3)});
    // Bond growth normally puts the level at slider plus one, a sum that does not fit an int at
    // this value. Growth must still end once the chain is exhausted.
    editor->GrowthSlider()->setValue(editor->GrowthSlider()->maximum());
    // Atom 3 and every atom its bonds reach, each at its hop count plus one.
    EXPECT_EQ(MarkedTags(), (SelectionTags{1, 2, 3, 4, 5}));
    for (int tag = 1; tag <= 5; ++tag)
        EXPECT_EQ(Entry(tag), (CAtomSelectionEntry{1, std::abs(tag - 3) + 1})) << tag;
    // Coming back from the largest value has to drop atoms 1 and 5, which are two bonds from atom
    // 3.
    editor->GrowthSlider()->setValue(1);
    EXPECT_EQ(MarkedTags(), (SelectionTags{2, 3, 4}));
    EXPECT_EQ(editor->GrowthLevel(), 2);
}

// ---- Atom groups

TEST_F(SelectionEditor, GroupMenusOfferOnlyGroupsOfSomeButNotAllAtoms)
{
    Chain(4);
    // Every default group holds all atoms, the others none.
    EXPECT_TRUE(editor->SelectGroupMenu()->isEmpty());
    EXPECT_FALSE(editor->SelectGroupButton()->isEnabled());
    EXPECT_FALSE(editor->DeselectGroupButton()->isEnabled());

    CAtomGroupList& groups = atoms().GetGroups();
    const int frozen = groups.FindGroup(QStringLiteral("Freeze"), QStringLiteral("Freeze (Yes)"));
    const int thawed = groups.FindGroup(QStringLiteral("Freeze"), QStringLiteral("Freeze (No)"));
    ASSERT_GE(frozen, 0);
    // Putting atoms 2 and 3 in this group leaves 1 and 4 in the opposite one, so both groups now
    // hold some but not all atoms and both are offered.
    groups[std::size_t(frozen)].SetAtomsMember(&atoms(), {2, 3}, true);
    editor->MoleculeUpdatedSlot();

    std::map<QString, int> offered;
    // Each action carries the index of its group as data, which is how an entry is tied to a group
    // whatever its position in the menu.
    for (QAction* action : editor->SelectGroupMenu()->actions())
        offered[action->text()] = action->data().toInt();
    EXPECT_EQ(offered, (std::map<QString, int>{{QStringLiteral("Freeze (Yes)"), frozen},
                                               {QStringLiteral("Freeze (No)"), thawed}}));
    EXPECT_EQ(editor->DeselectGroupMenu()->actions().size(), 2);
    EXPECT_TRUE(editor->SelectGroupButton()->isEnabled());

    auto trigger = [](QMenu* menu, int index) {
        for (QAction* action : menu->actions()) {
            if (action->data().toInt() == index)
                action->trigger();
        }
    };
    trigger(editor->SelectGroupMenu(), frozen);
    EXPECT_EQ(MarkedTags(), (SelectionTags{2, 3}));
    EXPECT_EQ(TagText(), QStringLiteral("2-3"));

    // Deselecting a group takes the growth level from what stays.
    editor->GrowthSlider()->setValue(1);
    EXPECT_EQ(MarkedTags(), (SelectionTags{1, 2, 3, 4}));
    // This group holds atoms 1 and 4, which had just been grown at level 2. Atoms 2 and 3 remain
    // at level 1, so the growth level returns to 1 and the slider to 0.
    trigger(editor->DeselectGroupMenu(), thawed);
    EXPECT_EQ(MarkedTags(), (SelectionTags{2, 3}));
    EXPECT_FALSE(Atom(1)->HasSelectionData());
    EXPECT_EQ(editor->GrowthLevel(), 1);
    EXPECT_EQ(editor->GrowthSlider()->value(), 0);
}

// ---- Tag lists

TEST_F(SelectionEditor, TypedTagsReplaceTheSelectionAndKeepTheLevelsOfGrowthStarts)
{
    Chain(6);
    editor->SelectAtoms({Atom(3)});
    editor->GrowthSlider()->setValue(1); // 2 and 4 at level 2
    announcements.clear();
    // Atom 1 is new, atom 2 was grown, atom 3 is the start and atom 4 is left out, so one call
    // covers each way an atom can be affected.
    editor->AtomTagEditorSlot({1, 2, 3});
    EXPECT_EQ(MarkedTags(), (SelectionTags{1, 2, 3}));
    EXPECT_EQ(Entry(1), (CAtomSelectionEntry{1, 2})); // the current level
    EXPECT_EQ(Entry(2), (CAtomSelectionEntry{1, 2}));
    EXPECT_EQ(Entry(3), (CAtomSelectionEntry{1, 1}));
    EXPECT_FALSE(Atom(4)->HasSelectionData());
    EXPECT_EQ(announcements.size(), 1u);

    // Typed into the field: element symbols and ranges go through the tag
    // editor first.
    RInputField* field = editor->TagEditor()->Field();
    field->selectAll();
    // The range is typed backwards and still selects both atoms; the field then shows it in
    // ascending order.
    QTest::keyClicks(field, QStringLiteral("6-5"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(MarkedTags(), (SelectionTags{5, 6}));
    EXPECT_EQ(TagText(), QStringLiteral("5-6"));
}

// ---- The rubber band

struct BandCase
{
    const char* name;
    // State of the additive box: when set, selected atoms outside the band stay selected.
    bool additive;
    // State of the rubber band deselection box: when set, atoms inside the band that were already
    // selected are turned off.
    bool deselection;
    SelectionTags before;
    SelectionTags band;
    SelectionTags after;
    // As a periodic view lists an atom once per image inside the band.
    bool listedTwice = false;
};

class RubberBand : public SelectionEditor, public ::testing::WithParamInterface<BandCase>
{
};

TEST_P(RubberBand, SelectsTheAtomsInsideByTheTwoBoxes)
{
    const BandCase& c = GetParam();
    Chain(5);
    editor->AdditiveRubberbandBox()->setChecked(c.additive);
    editor->RubberbandDeselectionBox()->setChecked(c.deselection);
    editor->SelectAtoms(AtomsOf(c.before));
    std::vector<CAtom*> band = AtomsOf(c.band);
    if (c.listedTwice) {
        // Copied first because inserting a vector's own range into itself is not allowed: the
        // insertion may invalidate the iterators it reads from.
        const std::vector<CAtom*> images = band;
        band.insert(band.end(), images.begin(), images.end());
    }
    // Every case also carries a null entry, which the editor has to skip.
    band.push_back(nullptr);
    announcements.clear();
    editor->SelectInRectangle(band);
    EXPECT_EQ(MarkedTags(), c.after);
    // Only the last announcement is checked, so the number made along the way is left open.
    ASSERT_FALSE(announcements.empty());
    EXPECT_EQ(announcements.back(), editor->ID().Value());
}

// With before {1, 4} and band {1, 2}, toggling turns 1 off and 2 on and leaves 4, giving {2, 4}.
// If an atom listed twice were toggled twice, 1 would end up on and 2 off, giving {1, 4}.
// Replacing with deselection drops 4 for lying outside and 1 for being selected before, so band
// {1, 2, 3} gives {2, 3}.
INSTANTIATE_TEST_SUITE_P(
    AtomSelection, RubberBand,
    ::testing::Values(BandCase{"AddsToTheSelection", true, false, {1, 4}, {1, 2}, {1, 2, 4}},
                      BandCase{"TogglesTheAtomsInside", true, true, {1, 4}, {1, 2}, {2, 4}},
                      BandCase{"ReplacesTheSelection", false, false, {1, 4}, {1, 2}, {1, 2}},
                      BandCase{"TakesOnlyTheAtomsNotSelectedBefore", false, true, {1, 4}, {1, 2, 3}, {2, 3}},
                      BandCase{"TogglesAnAtomShownTwiceOnce", true, true, {1, 4}, {1, 2}, {2, 4}, true},
                      BandCase{"TakesAnAtomShownTwiceOnce", false, true, {1, 4}, {1, 2, 3}, {2, 3}, true}),
    [](const ::testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

// ---- Showing and closing

TEST_F(SelectionEditor, ShowingSwitchesToClickSelectionAndClosingBack)
{
    Chain(3);
    view.SetMolecule(&molecule);
    view.ShowAtomSelectionEditor();
    // Showing reuses the editor made in SetUp, so the pointer held by the fixture stays the right
    // one.
    EXPECT_EQ(view.AtomSelectionWidget(), editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->windowTitle().endsWith(QStringLiteral("Atom Selection Editor")));
    EXPECT_EQ(editor->MouseSelectionMode(), CAtomSelectionWidget::ClickMouseMode);
    EXPECT_EQ(molecule.CurrentActionMode(), CMolecule::ClickSelectionAction);
    EXPECT_TRUE(editor->ClickSelectionActive());

    // The molecule's action leads the mode box (as the view's R key sets it).
    molecule.SetAction(CMolecule::RubberBandSelectionAction, true);
    EXPECT_EQ(editor->MouseSelectionMode(), CAtomSelectionWidget::RubberbandMouseMode);
    EXPECT_TRUE(editor->RubberbandSelectionActive());

    editor->findChild<QPushButton*>(QStringLiteral("help_button"))->click();
    EXPECT_EQ(GlobalHelpDialog()->RequestedPage(), QStringLiteral("dialogs/atomgeneralselectioneditor"));

    // The view is not the active one: closing still ends the editor's mode.
    ASSERT_NE(GlobalViewCtrl()->ActiveMolecule(), &molecule);
    editor->findChild<QPushButton*>(QStringLiteral("ok_button"))->click();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->MouseSelectionMode(), CAtomSelectionWidget::DefaultMouseMode);
    EXPECT_EQ(molecule.CurrentActionMode(), CMolecule::DefaultActionMode);
}

TEST_F(SelectionEditor, OtherToolsAnnouncementsRefreshTheTagsButItsOwnDoNot)
{
    Chain(4);
    // Marked by another tool, which announces under its own identity.
    CAtomMarkMap marks;
    // Sets the mark directly on the atom, past the editor, so the editor can learn of it only
    // through an announcement.
    marks.SetSelected(true, molecule.ID());
    Atom(2)->SetMarks(marks);
    // A separate identity, so the editor does not take the announcement for its own.
    const BRUtil_UniqueID other(true);
    atoms().EmitSelectionChanged(other);
    EXPECT_EQ(TagText(), QStringLiteral("2"));
    Atom(3)->SetMarks(marks);
    atoms().EmitSelectionChanged(editor->ID());
    // Atom 3 is marked by now, yet the text still shows only 2: an announcement under the editor's
    // own identity does not make it read the marks again.
    EXPECT_EQ(TagText(), QStringLiteral("2"));
}

} // namespace
