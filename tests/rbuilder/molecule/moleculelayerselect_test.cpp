// The molecule's side of the layer selection tool: the centre click and the
// toggle click, growth by bond shells and by distance, and runs that apply,
// keep or cancel layers.

#include "../atomlistsupport.h"

#include "graphics/windows/graphicview.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

using testatomlist::Bond;
using testatomlist::Fill;

// Takes the place of real picking: whatever the coordinates, the hit is the atom the test has set,
// and null stands for a click on empty space.
class LayerPickingView : public CGraphicView
{
public:
    CRepAtom PickAtom(int, int) override { return CRepAtom{ atom, 0, 0 }; }
    CAtom* atom = nullptr;
};

// Passed as the kind of a click; any other value, such as the 3 of the right click below, selects
// nothing.
constexpr int PlainClick = 1;
constexpr int ToggleClick = 2;
// Passed to ExpandLayerSelection, where the mode decides whether the slider value counts bonds
// from the centre or is a radius in Angstrom.
constexpr int BondMode = 0;
constexpr int DistanceMode = 1;

// A chain 1-2-3-4-5 along x at 0, 1, 2, 2.5 and 3 Angstrom, and atom 6 bonded
// to 5, far out at 10.
class LayerSelection : public ::testing::Test
{
protected:
    // Tags count from 1 and AtomAt from 0, so tag 1 is AtomAt(0). The loop bonds 1-2 up to 5-6.
    // The layers repeat as Low 0, Medium 1, High 2, which gives each layer two atoms: Medium, for
    // example, has tags 2 and 5.
    void SetUp() override
    {
        Fill(*atoms, { { 6, 0, 0, 0 }, { 6, 1, 0, 0 }, { 6, 2, 0, 0 }, { 6, 2.5, 0, 0 }, { 6, 3, 0, 0 },
                       { 6, 10, 0, 0 } });
        for (int tag = 1; tag < 6; ++tag)
            Bond(*atoms, tag, tag + 1);
        SetLayers({ 0, 1, 2, 0, 1, 2 });
    }

    void SetLayers(const std::vector<int>& layers)
    {
        for (int i = 0; i < int(layers.size()); ++i) {
            // The data is read, changed in one field and written back, so that the other fields,
            // the saved m_SecondLayer among them, keep their values.
            CONIOMData data = atoms->AtomAt(i)->GetONIOMData();
            data.m_Layer = layers[size_t(i)];
            atoms->AtomAt(i)->SetONIOMData(data);
        }
    }
    std::vector<int> Layers() const
    {
        std::vector<int> layers;
        for (int i = 0; i < atoms->Count(); ++i)
            layers.push_back(atoms->AtomAt(i)->GetONIOMData().m_Layer);
        return layers;
    }
    // A tag of 0 or less means a miss. The coordinates have no effect, since the view returns the
    // atom set here.
    bool Click(int tag, int kind)
    {
        view.atom = tag > 0 ? atoms->AtomByTag(tag) : nullptr;
        return molecule.LayerSelectionClick(5, 5, 0, kind, &view);
    }
    // Each atom's mark; the builder pick must be on exactly for the atoms in
    // the selection.
    std::vector<int> Marks() const
    {
        std::vector<int> marks;
        for (int i = 0; i < atoms->Count(); ++i) {
            const CAtom* atom = atoms->AtomAt(i);
            // An atom can be selected in two ways, by a mark from the centre and its growth or by
            // the flag from a click, and either one is enough for the builder pick.
            const bool selected = atom->m_LayerMark != 0 || atom->HasFlag(CAtom::LayerSelectedFlag);
            EXPECT_EQ(atom->GetMarks().IsBuilderPick(atoms->ClientID()), selected) << "atom " << i + 1;
            marks.push_back(atom->m_LayerMark);
        }
        return marks;
    }

    CMolecule molecule;
    // Declared after the molecule because its initialiser calls it. The pointer has to be fetched
    // again once the molecule's list may have been replaced, as the residue test does.
    CAtomList* atoms = molecule.GetAtomList();
    LayerPickingView view;
};

TEST_F(LayerSelection, OpeningSavesTheLayersAndEntersSetLayer)
{
    // All picks are switched on first, so Marks below also proves that opening the tool clears
    // picks left from earlier.
    atoms->SetAllBuilderPicks(true);
    molecule.BeginLayerSelection();
    EXPECT_EQ(molecule.CurrentActionMode(), CMolecule::SetLayerAction);
    // The state is checked together with the mode, as both are set when the tool opens.
    EXPECT_EQ(molecule.CurrentActionState(), 24);
    for (int i = 0; i < atoms->Count(); ++i)
        EXPECT_EQ(atoms->AtomAt(i)->GetONIOMData().m_SecondLayer, Layers()[size_t(i)]);
    EXPECT_EQ(Marks(), std::vector<int>(6, 0));
    EXPECT_FALSE(molecule.HasPendingLayerChanges(0));
}

TEST_F(LayerSelection, ClicksThatHitNoAtomChangeNothing)
{
    molecule.BeginLayerSelection();
    EXPECT_FALSE(Click(0, PlainClick));
    EXPECT_FALSE(Click(0, ToggleClick));
    EXPECT_FALSE(Click(2, 3)); // a right click picks nothing here
    EXPECT_EQ(Marks(), std::vector<int>(6, 0));
}

TEST_F(LayerSelection, TheClickDispatchHandsSetLayerClicksOn)
{
    molecule.BeginLayerSelection();
    view.atom = atoms->AtomByTag(3);
    // This goes through the general click handler instead of LayerSelectionClick, so it checks
    // that the SetLayer mode sends the click on.
    EXPECT_TRUE(molecule.HandleClick(5, 5, 0, PlainClick, &view, false));
    EXPECT_EQ(Marks(), (std::vector<int>{ 0, 0, 1, 0, 0, 0 }));
}

TEST_F(LayerSelection, ToggleClicks)
{
    molecule.BeginLayerSelection();
    // Without a centre the toggled atom becomes the centre.
    EXPECT_TRUE(Click(2, ToggleClick));
    EXPECT_EQ(Marks(), (std::vector<int>{ 0, 1, 0, 0, 0, 0 }));
    EXPECT_TRUE(atoms->AtomByTag(2)->HasFlag(CAtom::LayerSelectedFlag));
    // With one it only joins the selection.
    EXPECT_TRUE(Click(4, ToggleClick));
    // Atom 4 is selected by its flag alone; its mark stays 0, so the centre is still atom 2.
    EXPECT_EQ(Marks(), (std::vector<int>{ 0, 1, 0, 0, 0, 0 }));
    EXPECT_TRUE(atoms->AtomByTag(4)->HasFlag(CAtom::LayerSelectedFlag));
    EXPECT_TRUE(Click(4, ToggleClick));
    EXPECT_FALSE(atoms->AtomByTag(4)->HasFlag(CAtom::LayerSelectedFlag));

    // A plain click makes a new centre: the old one stays selected through
    // its flag only. A toggle click on the new centre takes it out.
    EXPECT_TRUE(Click(5, PlainClick));
    EXPECT_EQ(Marks(), (std::vector<int>{ 0, 0, 0, 0, 1, 0 }));
    EXPECT_TRUE(atoms->AtomByTag(2)->HasFlag(CAtom::LayerSelectedFlag));
    EXPECT_TRUE(Click(5, ToggleClick));
    EXPECT_EQ(Marks(), std::vector<int>(6, 0));
    EXPECT_FALSE(atoms->AtomByTag(5)->HasFlag(CAtom::LayerSelectedFlag));
}

// Slider values in turn, the mode, and the marks after the last.
struct ExpansionCase
{
    const char* name;
    int mode;
    // Applied one after another to the same selection, so each value starts from the marks the one
    // before it left.
    std::vector<int> values;
    // One entry for each atom in tag order. In bond mode the mark is the number of bonds from the
    // centre plus one, in distance mode it is 1 for each atom taken.
    std::vector<int> marks;
};

class LayerExpansion : public LayerSelection, public ::testing::WithParamInterface<ExpansionCase>
{
};

TEST_P(LayerExpansion, MarksFromTheCentreAtom)
{
    molecule.BeginLayerSelection();
    ASSERT_TRUE(Click(1, PlainClick));
    for (int value : GetParam().values)
        molecule.ExpandLayerSelection(value, GetParam().mode);
    EXPECT_EQ(Marks(), GetParam().marks);
}

// With the centre at 0, bond value 2 marks atoms 1, 2 and 3 with 1, 2 and 3; going back to 1
// clears the 3. Distance 2 takes the atoms at 0, 1 and 2 but not the one at 2.5. For the largest
// int the chain ends the growth at mark 6; as marks run one above the bond count, a limit computed
// as value + 1 would overflow there.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerExpansion,
    ::testing::Values(ExpansionCase{ "BondZeroKeepsTheCentre", BondMode, { 0 }, { 1, 0, 0, 0, 0, 0 } },
                      ExpansionCase{ "BondTwoMarksTwoShells", BondMode, { 2 }, { 1, 2, 3, 0, 0, 0 } },
                      ExpansionCase{ "BondBackToOneUnmarksTheThrees", BondMode, { 2, 1 }, { 1, 2, 0, 0, 0, 0 } },
                      ExpansionCase{ "BondThreeBackToOne", BondMode, { 3, 1 }, { 1, 2, 0, 0, 0, 0 } },
                      ExpansionCase{ "BondStepwiseEqualsOneStep", BondMode, { 1, 2, 4 }, { 1, 2, 3, 4, 5, 0 } },
                      // The slider's maximum has no upper bound.
                      ExpansionCase{ "BondLargestSliderValueMarksAllShells", BondMode,
                                     { std::numeric_limits<int>::max() }, { 1, 2, 3, 4, 5, 6 } },
                      ExpansionCase{ "BondFromFarOutBackToOne", BondMode, { 2000000000, 1 },
                                     { 1, 2, 0, 0, 0, 0 } },
                      ExpansionCase{ "DistanceZeroKeepsTheCentre", DistanceMode, { 0 }, { 1, 0, 0, 0, 0, 0 } },
                      ExpansionCase{ "DistanceTwoTakesAnAtomAtExactlyTwo", DistanceMode, { 2 },
                                     { 1, 1, 1, 0, 0, 0 } },
                      ExpansionCase{ "DistanceLoweredUnmarksThoseOutside", DistanceMode, { 3, 1 },
                                     { 1, 1, 0, 0, 0, 0 } }),
    [](const ::testing::TestParamInfo<ExpansionCase>& info) { return std::string(info.param.name); });

// Four shells would reach atom 5, but atom 3 carries the flag. It gets no mark, and atoms 4 and 5
// can be reached only through it, so the growth ends at atom 2.
TEST_F(LayerSelection, ALayerSelectedAtomStopsTheBondGrowth)
{
    molecule.BeginLayerSelection();
    ASSERT_TRUE(Click(1, PlainClick));
    ASSERT_TRUE(Click(3, ToggleClick));
    molecule.ExpandLayerSelection(4, BondMode);
    EXPECT_EQ(Marks(), (std::vector<int>{ 1, 2, 0, 0, 0, 0 }));
    EXPECT_TRUE(atoms->AtomByTag(3)->HasFlag(CAtom::LayerSelectedFlag));
}

TEST_F(LayerSelection, DistanceWithoutACentreChangesNothing)
{
    molecule.BeginLayerSelection();
    molecule.ExpandLayerSelection(5, DistanceMode);
    EXPECT_EQ(Marks(), std::vector<int>(6, 0));
}

// The centre atom is removed while the tool runs (an edit elsewhere): the
// growth by distance has no centre left instead of measuring from an atom
// that is gone.
TEST_F(LayerSelection, ARemovedCentreLeavesNoCentre)
{
    molecule.BeginLayerSelection();
    ASSERT_TRUE(Click(6, PlainClick));
    // Cuts off atom 6, the centre at x = 10. Measured from there, a radius of 8 would still take
    // the atoms at 2, 2.5 and 3, so a remembered old position would show up in the marks.
    atoms->SetAtomCount(5);
    molecule.ExpandLayerSelection(8, DistanceMode);
    EXPECT_EQ(Marks(), std::vector<int>(5, 0));
}

TEST_F(LayerSelection, ANewCentreAndClearingTheExpansionKeepOnlyTheCentre)
{
    molecule.BeginLayerSelection();
    ASSERT_TRUE(Click(1, PlainClick));
    molecule.ExpandLayerSelection(3, BondMode);
    ASSERT_TRUE(Click(6, ToggleClick)); // selected by the other route
    // Drops the marks 2, 3 and 4 of the growth but keeps the centre's 1, and leaves atom 6
    // selected because its flag does not come from the growth.
    molecule.ClearExpandedSelection();
    EXPECT_EQ(Marks(), (std::vector<int>{ 1, 0, 0, 0, 0, 0 }));
    EXPECT_TRUE(atoms->AtomByTag(6)->GetMarks().IsBuilderPick(atoms->ClientID()));

    molecule.ExpandLayerSelection(2, BondMode);
    // The new centre clears the marks of the old growth as well as that of the old centre.
    ASSERT_TRUE(Click(5, PlainClick));
    EXPECT_EQ(Marks(), (std::vector<int>{ 0, 0, 0, 0, 1, 0 }));
    // The growth starts again from the new centre's first shell.
    molecule.ExpandLayerSelection(1, BondMode);
    // Atom 5 is bonded to 4 and 6, but 6 still has the flag from the toggle click, which stops the
    // growth there; so only 4 gets mark 2.
    EXPECT_EQ(Marks(), (std::vector<int>{ 0, 0, 0, 2, 1, 0 }));
}

TEST_F(LayerSelection, SelectByLayerAllAndNone)
{
    molecule.BeginLayerSelection();
    molecule.SelectLayerAtoms(CONIOMData::Medium);
    for (int i = 0; i < atoms->Count(); ++i)
        EXPECT_EQ(atoms->AtomAt(i)->HasFlag(CAtom::LayerSelectedFlag), i == 1 || i == 4) << i;
    ASSERT_TRUE(Click(1, PlainClick));
    // Both kinds of selection are present here, flags from the layer and a mark from the click,
    // and both must go.
    molecule.ClearLayerSelection();
    EXPECT_EQ(Marks(), std::vector<int>(6, 0));
    for (int i = 0; i < atoms->Count(); ++i)
        EXPECT_FALSE(atoms->AtomAt(i)->HasFlag(CAtom::LayerSelectedFlag));
    molecule.SelectAllAtoms();
    for (int i = 0; i < atoms->Count(); ++i)
        EXPECT_TRUE(atoms->AtomAt(i)->HasFlag(CAtom::LayerSelectedFlag));
    // Called for the checks inside it, that the builder picks agree with the flags; the marks
    // themselves are not needed.
    Marks();
}

TEST_F(LayerSelection, ApplyThenCancelRestoresTheOpeningLayersWithoutAnUndoStep)
{
    const std::vector<int> opening = Layers();
    molecule.BeginLayerSelection();
    const int undoSteps = molecule.UndoCount();
    ASSERT_TRUE(Click(1, PlainClick));
    molecule.ExpandLayerSelection(1, BondMode);
    // Atoms 1 and 2 are selected and change from 0 and 1 to 2; atom 3 was at 2 already. Applying
    // also empties the selection, as the next marks show.
    molecule.ApplyLayer(CONIOMData::High);
    EXPECT_EQ(Layers(), (std::vector<int>{ 2, 2, 2, 0, 1, 2 }));
    EXPECT_EQ(Marks(), std::vector<int>(6, 0));
    molecule.SelectAllAtoms();
    molecule.ApplyLayer(CONIOMData::Low);
    EXPECT_EQ(Layers(), std::vector<int>(6, 0));

    // After two applies the layers must return to those at the opening, not to the state between
    // the applies.
    molecule.CancelLayerSelection();
    EXPECT_EQ(Layers(), opening);
    EXPECT_EQ(molecule.UndoCount(), undoSteps);
    EXPECT_NE(molecule.CurrentActionMode(), CMolecule::SetLayerAction);
    EXPECT_EQ(Marks(), std::vector<int>(6, 0));
}

TEST_F(LayerSelection, CloseRecordsOneUndoStepOnceApplied)
{
    molecule.BeginLayerSelection();
    const int undoSteps = molecule.UndoCount();
    // Even with nothing selected, this call counts as an apply: the layers stay as they were, yet
    // closing the tool records an undo step.
    molecule.ApplyLayer(CONIOMData::Medium); // nothing selected
    EXPECT_EQ(Layers(), (std::vector<int>{ 0, 1, 2, 0, 1, 2 }));
    molecule.EndLayerSelection();
    EXPECT_EQ(molecule.UndoCount(), undoSteps + 1);
    EXPECT_NE(molecule.CurrentActionMode(), CMolecule::SetLayerAction);

    // A run without Apply leaves no step.
    molecule.BeginLayerSelection();
    molecule.EndLayerSelection();
    EXPECT_EQ(molecule.UndoCount(), undoSteps + 1);
}

TEST_F(LayerSelection, PendingChanges)
{
    molecule.BeginLayerSelection();
    EXPECT_FALSE(molecule.HasPendingLayerChanges(CONIOMData::High));
    ASSERT_TRUE(Click(1, PlainClick)); // a Low atom
    // The layer asked about is compared with that of the selected atoms: atom 1 is Low already, so
    // choosing Low would change nothing while High would.
    EXPECT_FALSE(molecule.HasPendingLayerChanges(CONIOMData::Low));
    EXPECT_TRUE(molecule.HasPendingLayerChanges(CONIOMData::High));
    molecule.ApplyLayer(CONIOMData::High);
    // Nothing selected now, yet a layer differs from the opening one.
    EXPECT_TRUE(molecule.HasPendingLayerChanges(CONIOMData::High));
    // The answer no longer depends on the layer asked about, since atom 1 differs from its saved
    // layer in any case.
    EXPECT_TRUE(molecule.HasPendingLayerChanges(CONIOMData::Low));

    CMolecule empty;
    EXPECT_FALSE(empty.HasPendingLayerChanges(CONIOMData::High));
}

TEST_F(LayerSelection, ResiduesAreSelectedOnlyWithAResultAndACriterion)
{
    CPDBAtomData ala;
    ala.m_ResidueName = QStringLiteral("ALA");
    ala.m_ChainID = 'A';
    ala.m_ResidueNumber = 7;
    atoms->AtomAt(0)->SetPDBData(ala);
    atoms->AtomAt(1)->SetPDBData(ala);
    molecule.BeginLayerSelection();
    molecule.SelectResidueAtoms(QStringLiteral("ALA"), QString(), -1);
    EXPECT_FALSE(atoms->AtomAt(0)->HasFlag(CAtom::LayerSelectedFlag)); // no result attached

    auto* result = new CResultData();
    // The copy is taken before the result is attached and assigned back afterwards, so the atoms
    // with their residue data are there whatever the result brings along. The list pointer is then
    // fetched again, and the tool is opened anew on the restored atoms.
    CAtomList kept(*atoms);
    molecule.SetResultData(result, false, true);
    molecule.AssignAtomList(&kept, false);
    atoms = molecule.GetAtomList();
    molecule.BeginLayerSelection();
    // An empty name, an empty chain and number 0 set no criterion, and that selects nothing rather
    // than every atom.
    molecule.SelectResidueAtoms(QString(), QString(), 0);
    EXPECT_EQ(Marks(), std::vector<int>(6, 0));
    EXPECT_FALSE(atoms->AtomAt(0)->HasFlag(CAtom::LayerSelectedFlag));
    // Chain and residue number are given without a name; the first two atoms have both, the others
    // carry no residue data.
    molecule.SelectResidueAtoms(QString(), QStringLiteral("A"), 7);
    for (int i = 0; i < atoms->Count(); ++i)
        EXPECT_EQ(atoms->AtomAt(i)->HasFlag(CAtom::LayerSelectedFlag), i < 2) << i;
}

} // namespace
