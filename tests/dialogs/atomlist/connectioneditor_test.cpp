// The connection editor's matching: neighbour lists and the bond table, tag
// swaps, the verdict, the check's messages, automatic renumbering of
// reordered geometries and the atom groups behind the click swap.

#include "dialogs/atomlist/connectioneditor.h"

#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

namespace {

// The matching operations are the editor's own; the tests reach them here.
class TestEditor : public CConnectionEditor
{
public:
    using CConnectionEditor::AddBondInfo;
    using CConnectionEditor::CountUnpaired;
    using CConnectionEditor::ElementClass;
    using CConnectionEditor::ElementIndex;
    using CConnectionEditor::MakeNeighbourList;
    using CConnectionEditor::RecursiveMatch;
    using CConnectionEditor::SameElementAtTag;
    using CConnectionEditor::SwapAtomTags;
    using CConnectionEditor::VerifyStructures;
    using CConnectionEditor::m_BondTable;
    using CConnectionEditor::m_CompareLimit;
    using CConnectionEditor::m_GroupNumbers;
    using CConnectionEditor::m_SwapCount;

    QStringList statuses;

protected:
    void SetStatusMessage(const QString& text, bool bold, int milliseconds) override
    {
        statuses << text;
        CConnectionEditor::SetStatusMessage(text, bold, milliseconds);
    }
};

// A molecule as elements, positions and bonds between 1-based tags.
struct Structure
{
    std::vector<int> elements;
    std::vector<std::vector<double>> positions;
    std::vector<std::pair<int, int>> bonds;
};

void Bond(CAtom* a, CAtom* b)
{
    CBondList first = a->GetBondList();
    first.AddBond(a, b, CBond::Single, 0);
    a->SetBondList(first);
    CBondList second = b->GetBondList();
    second.AddBond(b, a, CBond::Single, 0);
    b->SetBondList(second);
}

void FillConnections(CMolecule* molecule, const Structure& structure)
{
    CAtomList* atoms = molecule->GetAtomList();
    atoms->Reset(int(structure.elements.size()));
    for (size_t i = 0; i < structure.elements.size(); ++i) {
        const std::vector<double>& p = structure.positions[i];
        atoms->AtomAt(int(i))->Set(structure.elements[i], p[0], p[1], p[2]);
    }
    atoms->RenumberTags();
    for (const auto& bond : structure.bonds)
        Bond(atoms->AtomByTag(bond.first), atoms->AtomByTag(bond.second));
}

// The same atoms listed in another order: new tag i+1 holds old tag order[i].
Structure Reordered(const Structure& structure, const std::vector<int>& order)
{
    Structure result;
    std::vector<int> newTag(structure.elements.size() + 1, 0);
    for (size_t i = 0; i < order.size(); ++i) {
        result.elements.push_back(structure.elements[size_t(order[i] - 1)]);
        result.positions.push_back(structure.positions[size_t(order[i] - 1)]);
        newTag[size_t(order[i])] = int(i) + 1;
    }
    for (const auto& bond : structure.bonds)
        result.bonds.emplace_back(newTag[size_t(bond.first)], newTag[size_t(bond.second)]);
    return result;
}

// Builds a tree from (element, parent tag) pairs, each atom 1.5 from its
// parent in a direction of its own, so that no two atoms coincide.
Structure Tree(const std::vector<std::pair<int, int>>& atoms)
{
    Structure s;
    for (size_t i = 0; i < atoms.size(); ++i) {
        s.elements.push_back(atoms[i].first);
        std::vector<double> p{ 0.0, 0.0, 0.0 };
        if (atoms[i].second > 0) {
            p = s.positions[size_t(atoms[i].second - 1)];
            const double turn = 2.39996 * double(i);
            p[0] += 1.5 * std::cos(turn);
            p[1] += 1.5 * std::sin(turn);
            p[2] += 0.3 * double(i % 3);
            s.bonds.emplace_back(atoms[i].second, int(i) + 1);
        }
        s.positions.push_back(p);
    }
    return s;
}

// N(CH2CH3)(CH2CH3)(CH2CH2CH3) with its hydrogens: 25 atoms.
Structure Amine()
{
    return Tree({ { 7, 0 }, { 6, 1 }, { 6, 2 }, { 6, 1 }, { 6, 4 }, { 6, 1 }, { 6, 6 }, { 6, 7 },
                  { 1, 2 }, { 1, 2 }, { 1, 3 }, { 1, 3 }, { 1, 3 }, { 1, 4 }, { 1, 4 }, { 1, 5 }, { 1, 5 },
                  { 1, 5 }, { 1, 6 }, { 1, 6 }, { 1, 7 }, { 1, 7 }, { 1, 8 }, { 1, 8 }, { 1, 8 } });
}

// CH3-CH2-OH: methyl hydrogens 4-6, methylene hydrogens 7-8, hydroxyl 9.
Structure Ethanol()
{
    return Tree({ { 6, 0 }, { 6, 1 }, { 8, 2 }, { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 2 }, { 1, 2 }, { 1, 3 } });
}

// Chair-free planar cyclohexane: carbons 1-6 on a ring of radius 1.53, two
// hydrogens each; open = C1-C6 not bonded, C6 pulled out to 1.9 from C1.
Structure Cyclohexane(bool open)
{
    Structure s;
    for (int i = 0; i < 6; ++i) {
        const double angle = double(i) * M_PI / 3.0;
        s.elements.push_back(6);
        s.positions.push_back({ 1.53 * std::cos(angle), 1.53 * std::sin(angle), 0.0 });
    }
    if (open)
        s.positions[5] = { 1.53 * std::cos(-M_PI / 3.0) - 0.2, 1.53 * std::sin(-M_PI / 3.0) - 0.3, 0.0 };
    for (int i = 0; i < 6; ++i) {
        for (int side : { -1, 1 }) {
            s.elements.push_back(1);
            const std::vector<double>& c = s.positions[size_t(i)];
            s.positions.push_back({ c[0] * 1.7, c[1] * 1.7, 0.9 * side });
            s.bonds.emplace_back(i + 1, int(s.elements.size()));
        }
    }
    for (int i = 1; i < 6; ++i)
        s.bonds.emplace_back(i, i + 1);
    if (!open)
        s.bonds.emplace_back(6, 1);
    return s;
}

// The straight-chain alkane of the given carbons, carbons first.
Structure Alkane(int carbons)
{
    std::vector<std::pair<int, int>> atoms;
    for (int c = 0; c < carbons; ++c)
        atoms.emplace_back(6, c);
    for (int c = 1; c <= carbons; ++c) {
        for (int h = c == 1 || c == carbons ? 3 : 2; h > 0; --h)
            atoms.emplace_back(1, c);
    }
    return Tree(atoms);
}

// A group of the structures; the first molecule is current.
std::unique_ptr<CMolGroup> GroupOf(const std::vector<Structure>& structures)
{
    auto group = std::make_unique<CMolGroup>(1);
    for (const Structure& s : structures)
        FillConnections(group->NewMolecule(false, false, nullptr), s);
    if (group->MoleculeCount() > 0)
        group->SetCurrentMolecule(group->MoleculeAt(0));
    return group;
}

std::vector<int> ElementsOf(const CMolecule* molecule)
{
    std::vector<int> elements;
    for (int i = 0; i < molecule->GetAtomList()->Count(); ++i)
        elements.push_back(molecule->GetAtomList()->AtomAt(i)->AtomicNumber());
    return elements;
}

const CAtom* AtomOf(const CMolGroup& group, int k, int tag)
{
    return group.MoleculeAt(k)->GetAtomList()->AtomByTag(tag);
}

// ---- Neighbour lists

struct NeighbourCase
{
    const char* name;
    bool oxygenOnSecondSide;       // atom 1 of the second molecule also bonds an O
    bool removeHydrogenOnFirst;    // bond table: {first, add false, 1, 3}
    std::vector<abt_str> expected; // in list order; hydrogens in any order
    int unpaired;
};

class NeighbourListTest : public ::testing::TestWithParam<NeighbourCase>
{
};

TEST_P(NeighbourListTest, PairsNeighboursOfOneElementByTag)
{
    const NeighbourCase& c = GetParam();
    // Atom 1: a carbon bonded to C2, H3, H4; O5 stands apart in the first
    // molecule. The second molecule lists the bonds H3, C2, H4.
    Structure first = Tree({ { 6, 0 }, { 6, 1 }, { 1, 1 }, { 1, 1 }, { 8, 2 } });
    first.bonds = { { 1, 2 }, { 1, 3 }, { 1, 4 } };
    Structure second = first;
    second.bonds = { { 1, 3 }, { 1, 2 }, { 1, 4 } };
    if (c.oxygenOnSecondSide)
        second.bonds.emplace_back(1, 5);
    auto group = GroupOf({ first, second });
    TestEditor editor;
    editor.SetMolGroup(group.get());
    CMolecule* m1 = group->MoleculeAt(0);
    CMolecule* m2 = group->MoleculeAt(1);
    if (c.removeHydrogenOnFirst)
        editor.m_BondTable.push_back({ m1, false, 1, 3 });

    CNeighbourList list;
    editor.MakeNeighbourList(list, m1, m2, 1, 1);
    ASSERT_EQ(list.size(), c.expected.size());
    // Elements descending; the hydrogens' order among themselves is free.
    auto key = [](const abt_str& e) { return std::make_tuple(-e.atnum, e.atom1, e.atom2); };
    std::vector<abt_str> sorted = list;
    std::vector<abt_str> expected = c.expected;
    for (auto* v : { &sorted, &expected })
        std::sort(v->begin(), v->end(), [&](const abt_str& x, const abt_str& y) { return key(x) < key(y); });
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].atnum, expected[i].atnum) << i;
        EXPECT_EQ(key(sorted[i]), key(expected[i])) << i;
    }
    EXPECT_EQ(editor.CountUnpaired(list), c.unpaired);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NeighbourListTest,
    ::testing::Values(NeighbourCase{ "SameNeighbours", false, false, { { 6, 2, 2 }, { 1, 3, 3 }, { 1, 4, 4 } }, 0 },
                      NeighbourCase{ "OxygenOnOneSide",
                                     true,
                                     false,
                                     { { 8, 0, 5 }, { 6, 2, 2 }, { 1, 3, 3 }, { 1, 4, 4 } },
                                     1 },
                      NeighbourCase{ "BondTableRemovesH3OnTheFirstSide",
                                     false,
                                     true,
                                     { { 6, 2, 2 }, { 1, 0, 3 }, { 1, 4, 4 } },
                                     1 }),
    [](const ::testing::TestParamInfo<NeighbourCase>& info) { return info.param.name; });

// ---- Tag swaps

TEST(ConnectionEditor, SwapAtomTagsSwapsValidTagsOnlyAndRenumbersTheBondTable)
{
    auto group = GroupOf({ Ethanol(), Ethanol() });
    TestEditor editor;
    editor.SetMolGroup(group.get());
    CMolecule* m2 = group->MoleculeAt(1);
    editor.m_BondTable.push_back({ m2, true, 1, 3 });
    editor.m_BondTable.push_back({ group->MoleculeAt(0), true, 1, 3 });
    const std::vector<int> before = ElementsOf(m2);

    editor.SwapAtomTags(m2, 2, 2);
    EXPECT_EQ(editor.m_SwapCount, 0);
    {
        testsupport::ScopedMessageCapture capture;
        editor.SwapAtomTags(m2, 2, 10);
        EXPECT_TRUE(capture.Contains(QStringLiteral("SwapAtomTags - Bad data!")));
    }
    EXPECT_EQ(ElementsOf(m2), before);
    EXPECT_EQ(editor.m_SwapCount, 0);

    editor.SwapAtomTags(m2, 3, 4); // O and a hydrogen
    EXPECT_EQ(editor.m_SwapCount, 1);
    EXPECT_EQ(m2->GetAtomList()->AtomByTag(4)->AtomicNumber(), 8);
    EXPECT_EQ(editor.m_BondTable[0].atom2, 4);
    EXPECT_EQ(editor.m_BondTable[1].atom2, 3); // another molecule's entry stays

    EXPECT_TRUE(editor.SameElementAtTag(1));
    EXPECT_FALSE(editor.SameElementAtTag(3));
    EXPECT_FALSE(editor.SameElementAtTag(10));
}

// ---- Element index

TEST(ConnectionEditor, ElementIndexLeavesElementsOutsideItsRangeInNoClass)
{
    Structure s = Tree({ { 1, 0 }, { 6, 1 }, { -2, 2 }, { 1, 2 }, { 8, 2 } });
    auto group = GroupOf({ s, s });
    TestEditor editor;
    editor.SetMolGroup(group.get());
    testsupport::ScopedMessageCapture capture;
    editor.ElementIndex(0);
    EXPECT_TRUE(capture.Contains(QStringLiteral("ElementIndex:  Counting error in ElementIndex")));
    EXPECT_EQ(editor.ElementClass(1), (std::vector<int>{ 1, 4 }));
    EXPECT_EQ(editor.ElementClass(6), (std::vector<int>{ 2 }));
    EXPECT_EQ(editor.ElementClass(8), (std::vector<int>{ 5 }));
    EXPECT_TRUE(editor.ElementClass(-2).empty());
    EXPECT_TRUE(editor.ElementClass(9).empty());
}

// ---- Verdict

struct VerifyCase
{
    const char* name;
    int variant; // 0 identical, 1 reordered, 2 one bond missing
    int expected;
};

class VerifyStructuresTest : public ::testing::TestWithParam<VerifyCase>
{
};

TEST_P(VerifyStructuresTest, ComparesEveryGeometryWithTheFirst)
{
    const Structure ethanol = Ethanol();
    Structure second = ethanol;
    if (GetParam().variant == 1)
        second = Reordered(ethanol, { 3, 1, 2, 4, 5, 6, 7, 8, 9 });
    else if (GetParam().variant == 2)
        second.bonds.pop_back(); // O-H
    auto group = GroupOf({ ethanol, second });
    TestEditor editor;
    editor.SetMolGroup(group.get());
    EXPECT_EQ(editor.VerifyStructures(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, VerifyStructuresTest,
                         ::testing::Values(VerifyCase{ "Identical", 0, 3 }, VerifyCase{ "Reordered", 1, 1 },
                                           VerifyCase{ "BondMissing", 2, 2 }),
                         [](const ::testing::TestParamInfo<VerifyCase>& info) { return info.param.name; });

// ---- The check's messages

struct CheckCase
{
    const char* name;
    int groupKind; // 0 none, 1 one molecule, 2 five and six atoms, 3 other elements, 4 identical, 5 reordered
    bool autoFix;
    int result;
    const char* message;
    bool bold;
};

class CheckConnectionsTest : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(CheckConnectionsTest, ReportsTheFirstApplicableVerdict)
{
    const CheckCase& c = GetParam();
    const Structure ethanol = Ethanol();
    std::unique_ptr<CMolGroup> group;
    Structure other = ethanol;
    switch (c.groupKind) {
    case 1:
        group = GroupOf({ ethanol });
        break;
    case 2:
        group = GroupOf({ Tree({ { 6, 0 }, { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 } }),
                          Tree({ { 6, 0 }, { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 } }) });
        break;
    case 3:
        other.elements[2] = 7;
        group = GroupOf({ ethanol, other });
        break;
    case 4:
        group = GroupOf({ ethanol, ethanol });
        break;
    case 5:
        group = GroupOf({ ethanol, Reordered(ethanol, { 9, 4, 3, 1, 6, 8, 2, 5, 7 }) });
        break;
    default:
        break;
    }
    std::vector<std::vector<int>> before;
    if (group) {
        for (int k = 0; k < group->MoleculeCount(); ++k)
            before.push_back(ElementsOf(group->MoleculeAt(k)));
    }
    TestEditor editor;
    editor.SetMolGroup(group.get());
    editor.statuses.clear(); // the binding's own
    EXPECT_EQ(editor.CheckConnections(c.autoFix), c.result);
    EXPECT_EQ(editor.GroupMessage(), QString::fromLatin1(c.message));
    EXPECT_EQ(editor.GroupMessageBold(), c.bold);
    EXPECT_EQ(editor.IsValid(), c.result == 3);
    if (c.result == 0 && group) {
        for (int k = 0; k < group->MoleculeCount(); ++k)
            EXPECT_EQ(ElementsOf(group->MoleculeAt(k)), before[size_t(k)]);
    }
    if (c.autoFix && c.result > 0) {
        EXPECT_EQ(editor.statuses, (QStringList{ QStringLiteral("Wait..."), QString() }));
        EXPECT_TRUE(editor.StatusMessage().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckConnectionsTest,
    ::testing::Values(
        CheckCase{ "NoGroup", 0, false, 0, "No molecules present!", true },
        CheckCase{ "OneMolecule", 1, true, 0, "Only one molecule present!", true },
        CheckCase{ "AtomCountsDiffer", 2, true, 0, "Not all molecules in the group have the same number of atoms",
                   true },
        CheckCase{ "OtherElements", 3, true, 0, "Molecules do not have an identical set of atoms.", true },
        CheckCase{ "Identical", 4, false, 3, "Valid structure found.", false },
        CheckCase{ "IdenticalWithAutofix", 4, true, 3, "Valid structure found.", false },
        CheckCase{ "Reordered", 5, false, 1, "Structure does not match in all geometries.  (Use Enable Autofixing)",
                   true },
        CheckCase{ "ReorderedWithAutofix", 5, true, 3, "Valid structure found.", false }),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

// The renumbered geometry lists the reference's atoms at the reference's
// tags: ethanol's atoms are told apart by their bonds except the hydrogens
// of one carbon, so positions must match wherever the atom is unique.
TEST(ConnectionEditor, AutofixRenumbersTheOtherGeometriesAfterTheCurrentOne)
{
    const Structure ethanol = Ethanol();
    auto group = GroupOf({ Reordered(ethanol, { 9, 4, 3, 1, 6, 8, 2, 5, 7 }), ethanol });
    group->SetCurrentMolecule(group->MoleculeAt(1));
    TestEditor editor;
    editor.SetMolGroup(group.get());
    ASSERT_EQ(editor.CheckConnections(true), 3);
    EXPECT_TRUE(editor.IsModified());
    for (int tag = 1; tag <= 9; ++tag) {
        EXPECT_EQ(AtomOf(*group, 1, tag)->AtomicNumber(), ethanol.elements[size_t(tag - 1)]);
        EXPECT_EQ(AtomOf(*group, 1, tag)->Position()[0], ethanol.positions[size_t(tag - 1)][0]);
        EXPECT_EQ(AtomOf(*group, 0, tag)->AtomicNumber(), ethanol.elements[size_t(tag - 1)]);
    }
    for (int tag : { 1, 2, 3, 9 })
        EXPECT_EQ(AtomOf(*group, 0, tag)->Position()[1], ethanol.positions[size_t(tag - 1)][1]) << tag;
}

TEST(ConnectionEditor, ABondJustBeyondBondingDistanceGoesIntoTheBondTable)
{
    auto group = GroupOf({ Cyclohexane(false), Cyclohexane(true) });
    {
        TestEditor editor;
        editor.SetMolGroup(group.get());
        EXPECT_EQ(editor.CheckConnections(false), 2);
        EXPECT_EQ(editor.GroupMessage(),
                  QStringLiteral("Molecular structures aligned but mismatch in bond pattern.  (Use Enable Autofixing)"));
        EXPECT_FALSE(editor.GroupMessageBold());
    }
    TestEditor editor;
    editor.SetMolGroup(group.get());
    EXPECT_EQ(editor.CheckConnections(true), 3);
    ASSERT_EQ(editor.m_BondTable.size(), 1u);
    const bt_str& entry = editor.m_BondTable.front();
    EXPECT_EQ(entry.mol, group->MoleculeAt(1));
    EXPECT_TRUE(entry.add);
    EXPECT_EQ(std::minmax(entry.atom1, entry.atom2), std::minmax(1, 6));
}

// Before the mend, a failed trial dropped what the earlier branches of its
// level had matched, and branched molecules ended in a GroupAtoms failure.
TEST(ConnectionEditor, RandomRenumberingsOfABranchedAmineAreFixed)
{
    const Structure amine = Amine();
    std::mt19937 random(80);
    for (int trial = 0; trial < 25; ++trial) {
        std::vector<int> order(amine.elements.size());
        std::iota(order.begin(), order.end(), 1);
        std::shuffle(order.begin(), order.end(), random);
        auto group = GroupOf({ amine, Reordered(amine, order) });
        TestEditor editor;
        editor.SetMolGroup(group.get());
        EXPECT_EQ(editor.CheckConnections(true), 3) << "trial " << trial;
        EXPECT_EQ(editor.GroupMessage(), QStringLiteral("Valid structure found.")) << "trial " << trial;
    }
}

// Large ring systems can make the graph matching run for hours; past its
// work limit the renumbering ends as a failure the user is told about.
TEST(ConnectionEditor, AutofixPastItsWorkLimitEndsAsAFailure)
{
    const Structure amine = Amine();
    std::vector<int> order(amine.elements.size());
    std::iota(order.rbegin(), order.rend(), 1);
    for (const long limit : { 10L, 4000000L }) {
        auto group = GroupOf({ amine, Reordered(amine, order) });
        TestEditor editor;
        editor.SetMolGroup(group.get());
        // Matching 25 atoms takes at least one comparison per atom.
        editor.m_CompareLimit = limit;
        const bool enough = limit > 25;
        EXPECT_EQ(editor.CheckConnections(true), enough ? 3 : 1) << limit;
        EXPECT_EQ(editor.GroupMessage(), enough ? QStringLiteral("Valid structure found.")
                                                : QStringLiteral("Autofix failure detected!  Treat results with caution."))
            << limit;
        EXPECT_EQ(editor.IsValid(), enough) << limit;
    }
}

// A plain chain needs no renumbering, but matching its many alike hydrogens
// takes more comparisons than the allowance of smaller molecules: the
// allowance grows with the molecule.
TEST(ConnectionEditor, AutofixOfALongChainEndsWithinItsWorkLimit)
{
    const Structure chain = Alkane(200);
    ASSERT_EQ(chain.elements.size(), 602u);
    auto group = GroupOf({ chain, chain });
    TestEditor editor;
    editor.SetMolGroup(group.get());
    EXPECT_EQ(editor.CheckConnections(true), 3);
    EXPECT_EQ(editor.GroupMessage(), QStringLiteral("Valid structure found."));
    EXPECT_EQ(editor.m_SwapCount, 0);
}

// An optimisation trajectory: many geometries in one order. Each geometry's
// matching has an allowance of its own, so their number does not use it up.
TEST(ConnectionEditor, AutofixOfManyAlikeGeometriesEndsWithinItsWorkLimit)
{
    const Structure alkane = Alkane(50); // C50H102
    auto group = GroupOf(std::vector<Structure>(60, alkane));
    TestEditor editor;
    editor.SetMolGroup(group.get());
    EXPECT_EQ(editor.CheckConnections(true), 3);
    EXPECT_EQ(editor.GroupMessage(), QStringLiteral("Valid structure found."));
    EXPECT_EQ(editor.m_SwapCount, 0);
}

TEST(ConnectionEditor, SwappingTwoMethylHydrogensChangesTheCurrentMoleculeOnly)
{
    auto group = GroupOf({ Ethanol(), Ethanol() });
    TestEditor editor;
    editor.SetMolGroup(group.get());
    editor.SetAutoFixing(true);
    ASSERT_EQ(editor.CheckConnections(true), 3);
    ASSERT_GE(editor.m_GroupNumbers.size(), 10u);
    EXPECT_EQ(editor.m_GroupNumbers[0], -1);
    EXPECT_EQ(editor.m_GroupNumbers[4], editor.m_GroupNumbers[5]);
    EXPECT_EQ(editor.m_GroupNumbers[4], editor.m_GroupNumbers[6]);
    EXPECT_NE(editor.m_GroupNumbers[4], editor.m_GroupNumbers[7]);
    EXPECT_NE(editor.m_GroupNumbers[1], editor.m_GroupNumbers[2]);

    const double x4 = AtomOf(*group, 0, 4)->Position()[0];
    const double x5 = AtomOf(*group, 0, 5)->Position()[0];
    editor.SetRefAtomSlot(4);
    editor.SwapWithRef(0, 5);
    EXPECT_EQ(AtomOf(*group, 0, 4)->Position()[0], x5);
    EXPECT_EQ(AtomOf(*group, 0, 5)->Position()[0], x4);
    EXPECT_EQ(AtomOf(*group, 1, 4)->Position()[0], x4);
    EXPECT_EQ(AtomOf(*group, 1, 5)->Position()[0], x5);
    EXPECT_EQ(group->MoleculeAt(0)->ReferenceAtom(), 4);
    EXPECT_EQ(group->MoleculeAt(1)->ReferenceAtom(), 4);
}

TEST(ConnectionEditor, RecursiveMatchRenumbersOnlyTheFragmentReachedFromItsStart)
{
    // Methanol (C1 O2, H3-H5 on carbon, H6 on oxygen) and H-C#N apart
    // (N7 C8 H9); the second geometry swaps H3 with H6 and N7 with C8.
    Structure reference = Tree({ { 6, 0 }, { 8, 1 }, { 1, 1 }, { 1, 1 }, { 1, 1 }, { 1, 2 }, { 7, 0 }, { 6, 7 },
                                 { 1, 8 } });
    const Structure moved = Reordered(reference, { 1, 2, 6, 4, 5, 3, 8, 7, 9 });
    auto group = GroupOf({ reference, moved });
    TestEditor editor;
    editor.SetMolGroup(group.get());
    ASSERT_TRUE(editor.RecursiveMatch(group->MoleculeAt(1), group->MoleculeAt(0), 1));
    const CAtomList* atoms = group->MoleculeAt(1)->GetAtomList();
    EXPECT_TRUE(atoms->AreBondedByTags(1, 3));
    EXPECT_TRUE(atoms->AreBondedByTags(2, 6));
    EXPECT_EQ(atoms->AtomByTag(7)->AtomicNumber(), 6);
    EXPECT_EQ(atoms->AtomByTag(8)->AtomicNumber(), 7);
}

} // namespace
