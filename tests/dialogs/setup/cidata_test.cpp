// CI settings: the fixed counts without a molecule, the orbital counts of a
// bound molecule, the bracket, range and selection rules, the repair of an
// odd-electron molecule, and copies and bindings that follow the molecule.
#include "dialogs/setup/cidata.h"

#include "../../rbuilder/atomlistsupport.h"
#include "rbuilder/molecule/molecule.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// With no molecule bound, the counts are those of two electrons in two MOs: MO 1 is occupied and
// MO 2 is the lowest virtual one.
TEST(CIData, WithoutAMoleculeCountsAreFixedAndMoleculeRulesAccept)
{
    CCIData data;
    EXPECT_EQ(data.NumValenceElectrons(), 2);
    EXPECT_EQ(data.NumOccupiedMOs(), 1);
    EXPECT_EQ(data.NumVirtualMOs(), 1);
    EXPECT_EQ(data.NumMOs(), 2);
    EXPECT_EQ(data.LowestVirtualMO(), 2);

    EXPECT_FALSE(data.SetNumOpenElectrons(1, false)) << "parity of 2";
    // 4 has the right parity but exceeds the two electrons there are. The 2 taken next spreads
    // over both MOs, one occupied and one virtual.
    EXPECT_FALSE(data.SetNumOpenElectrons(4, false));
    EXPECT_TRUE(data.SetNumOpenElectrons(2, false));
    EXPECT_EQ(data.NumOpenMOs(), 2);
    EXPECT_EQ(data.SCFCINumOccMOs(), 1);
    EXPECT_EQ(data.SCFCINumVirtMOs(), 1);

    // Limits that come from a molecule do not apply here, so 40 and MO 30 pass although NumMOs()
    // is 2. Rules about the list itself still hold: no repeats and no number below 1.
    EXPECT_TRUE(data.SetBracket(40, false));
    EXPECT_TRUE(data.SetSelectedMOs({7, 30}, false));
    EXPECT_FALSE(data.SetSelectedMOs({7, 7}, false));
    EXPECT_FALSE(data.SetSelectedMOs({0, 3}, false));

    data.SetNumEigenStates(0, false);
    data.SetRoot(-1, false);
    // Both settings count from 1, so 0 and -1 end up as 1.
    EXPECT_EQ(data.NumEigenStates(), 1);
    EXPECT_EQ(data.Root(), 1);

    // In C++ -3 % 2 is -1, so a test for a remainder of 1 would miss negative odd numbers.
    for (const auto& [n, odd] : {std::pair{0, false}, {3, true}, {-3, true}, {4, false}})
        EXPECT_EQ(IsOdd(n), odd) << n;
}

class CIDataAcetylene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testatomlist::Fill(*molecule.GetAtomList(),
                           {{6, 0, 0, 0.6}, {6, 0, 0, -0.6}, {1, 0, 0, 1.66}, {1, 0, 0, -1.66}});
        // The electrons are counted after the atoms are in and before data is bound: two carbons
        // with 4 and two hydrogens with 1 make 10.
        molecule.RecountElectrons();
        data.SetMolecule(&molecule);
    }

    // Declared before data, so data is destroyed first, while the molecule it is bound to still
    // exists.
    CMolecule molecule;
    CCIData data;
};

TEST_F(CIDataAcetylene, BracketAndRangeFollowTheFermiLevel)
{
    EXPECT_EQ(data.NumValenceElectrons(), 10);
    EXPECT_EQ(data.NumOccupiedMOs(), 5);
    EXPECT_EQ(data.NumVirtualMOs(), 5);
    EXPECT_EQ(data.MOListType(), 0);

    ASSERT_TRUE(data.SetBracket(3, false));
    // Half the bracket, rounded down, is occupied: 3 gives MO 5 below the Fermi level and MOs 6
    // and 7 above it. By the same rule 12 would need six occupied MOs where there are five, and
    // the refusal leaves 3 in place.
    EXPECT_EQ(data.RangeLower(), 5);
    EXPECT_EQ(data.RangeUpper(), 7);
    EXPECT_EQ(data.SelectedMOs(), QList<int>({5, 6, 7}));

    EXPECT_FALSE(data.SetBracket(12, false)) << "six occupied MOs needed";
    EXPECT_EQ(data.Bracket(), 3);
    EXPECT_FALSE(data.SetRangeUpper(4, false)) << "below the highest occupied MO";
    EXPECT_TRUE(data.SetRangeUpper(10, false));
    EXPECT_FALSE(data.SetRangeUpper(11, false));
}

// The five numbers are compared when taken is true. Rows for refused lists fill them with zeros
// that are not read.
struct CISelectionCase
{
    const char* name;
    QList<int> selection;
    bool taken;
    int lower, upper, reclasFirst, reclasLast, listType;
};

class CIDataSelection : public CIDataAcetylene, public ::testing::WithParamInterface<CISelectionCase>
{
};

TEST_P(CIDataSelection, SelectionSetsRangeAndPermutation)
{
    const CISelectionCase& c = GetParam();
    const CCIData before(data);
    EXPECT_EQ(data.SetSelectedMOs(c.selection, false), c.taken);
    if (!c.taken) {
        // A refused list must leave the settings as they were, hence the copy made before the
        // call.
        EXPECT_TRUE(data == before);
        return;
    }
    EXPECT_EQ(data.SelectedMOs(), c.selection);
    EXPECT_EQ(data.RangeLower(), c.lower);
    EXPECT_EQ(data.RangeUpper(), c.upper);
    EXPECT_EQ(data.ReclasFirst(), c.reclasFirst);
    EXPECT_EQ(data.ReclasLast(), c.reclasLast);
    EXPECT_EQ(data.MOListType(), c.listType);
    EXPECT_EQ(data.Bracket(), c.selection.size());
}

// "Scattered" has two occupied and two virtual MOs, so its range is the four MOs around the Fermi
// level, 4 to 7, while 3 and 8 bound the permutation and the type is 2. "OneRun" already is that
// range, so it counts as a plain bracket, type 0, without bounds.
INSTANTIATE_TEST_SUITE_P(
    Lists, CIDataSelection,
    ::testing::Values(CISelectionCase{"Scattered", {3, 5, 6, 8}, true, 4, 7, 3, 8, 2},
                      CISelectionCase{"OneRun", {4, 5, 6, 7}, true, 4, 7, 0, 0, 0},
                      CISelectionCase{"NoOccupied", {6, 7}, false, 0, 0, 0, 0, 0},
                      CISelectionCase{"BeyondAllMOs", {5, 11}, false, 0, 0, 0, 0, 0},
                      CISelectionCase{"Repeated", {5, 5, 6}, false, 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<CISelectionCase>& info) { return std::string(info.param.name); });

TEST(CIData, AnOddMoleculeGetsItsOpenShellAsARange)
{
    CMolecule molecule;
    testatomlist::Fill(*molecule.GetAtomList(),
                       {{6, 0, 0, 0}, {1, 1.08, 0, 0}, {1, -0.54, 0.94, 0}, {1, -0.54, -0.94, 0}});
    molecule.RecountElectrons();
    CCIData data;
    data.SetMolecule(&molecule);
    // Carbon gives 4 and three hydrogens give 3. Three pairs fill MOs 1 to 3 and the single
    // electron sits in MO 4, so the range is 4 to 4.
    EXPECT_EQ(data.NumValenceElectrons(), 7);
    EXPECT_EQ(data.NumOpenElectrons(), 1);
    EXPECT_EQ(data.NumOpenMOs(), 1);
    EXPECT_EQ(data.OpenRHFMethod(), 1);
    EXPECT_EQ(data.MOListType(), 1);
    EXPECT_EQ(data.RangeLower(), 4);
    EXPECT_EQ(data.RangeUpper(), 4);
    EXPECT_EQ(data.SelectedMOs(), QList<int>({4}));
    // A bracket gives way to a range while open-shell MOs exist.
    EXPECT_TRUE(data.SetMOListType(0, false));
    EXPECT_EQ(data.MOListType(), 1);

    EXPECT_FALSE(data.SetSelectedMOs({3, 5}, false)) << "the open-shell MO 4 is left out";
    EXPECT_TRUE(data.SetSelectedMOs({3, 4, 5}, false));

    // The number of open electrons must share the parity of 7. Three of them occupy two MOs, both
    // counted as occupied, which leaves no virtual ones.
    EXPECT_FALSE(data.SetNumOpenElectrons(2, false));
    ASSERT_TRUE(data.SetNumOpenElectrons(3, false));
    EXPECT_EQ(data.NumOpenMOs(), 2);
    EXPECT_EQ(data.SCFCINumOccMOs(), 2);
    EXPECT_EQ(data.SCFCINumVirtMOs(), 0);
}

TEST(CIData, CopiesRebindAndADeletedMoleculeResetsTheSettings)
{
    // Held by pointer so that the test can destroy the molecule while the settings bound to it
    // live on.
    auto molecule = std::make_unique<CMolecule>();
    testatomlist::Fill(*molecule->GetAtomList(), {{8, 0, 0, 0}, {1, 0.96, 0, 0}, {1, -0.24, 0.93, 0}});
    molecule->RecountElectrons();
    CCIData data;
    data.SetMolecule(molecule.get());
    ASSERT_TRUE(data.SetBracket(4, false));
    data.SetLevel(1, false);

    CCIData copy(data);
    EXPECT_EQ(copy.Molecule(), molecule.get());
    EXPECT_TRUE(copy == data);
    copy.SetRoot(2, false);
    EXPECT_TRUE(copy != data);

    // The copy must be told of the deletion as well as the original, or its pointer would dangle.
    // The settings then equal a fresh CCIData, with the fixed counts back.
    molecule.reset();
    EXPECT_EQ(data.Molecule(), nullptr);
    EXPECT_EQ(copy.Molecule(), nullptr);
    EXPECT_TRUE(data == CCIData());
    EXPECT_EQ(data.NumVirtualMOs(), 1);
}

} // namespace
