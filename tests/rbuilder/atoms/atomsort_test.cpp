// The atom orderings behind the editor's sortable columns: ties by tag in
// both directions, where unset and missing keys go, text keys as unsigned
// bytes, the refusals of impossible indexes, the two mark partitions and
// whether each reports a change.

#include "rbuilder/atoms/atomsort.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/uniqueid.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

// Carbon atoms with the given tags, in that order, all at the origin.
class Atoms
{
public:
    explicit Atoms(std::vector<int> tags)
    {
        for (int tag : tags) {
            m_Owned.push_back(std::make_unique<CAtom>(6, 0.0, 0.0, 0.0));
            m_Owned.back()->SetTag(tag);
            vector.push_back(m_Owned.back().get());
        }
    }
    CAtom& operator[](size_t i) { return *m_Owned[i]; }
    std::vector<int> Tags() const
    {
        std::vector<int> tags;
        for (const CAtom* atom : vector)
            tags.push_back(atom->Tag());
        return tags;
    }

    std::vector<CAtom*> vector;

private:
    std::vector<std::unique_ptr<CAtom>> m_Owned;
};

void SetPDB(CAtom& atom, const char* name, int residueNumber)
{
    CPDBAtomData pdb;
    pdb.m_AtomName = QString::fromLatin1(name);
    pdb.m_ResidueNumber = residueNumber;
    atom.SetPDBData(pdb);
}

using Sorter = std::function<bool(bool, std::vector<CAtom*>&)>;

struct SortCase
{
    const char* name;
    std::vector<int> tags;
    std::function<void(Atoms&)> prepare;
    Sorter sort;
    bool ascending;
    std::vector<int> expectedTags;
    bool expectedChanged;
};

class AtomSortKeys : public ::testing::TestWithParam<SortCase>
{
};

TEST_P(AtomSortKeys, OrderAtomsAndReportAChange)
{
    const SortCase& c = GetParam();
    Atoms atoms(c.tags);
    if (c.prepare)
        c.prepare(atoms);
    EXPECT_EQ(c.sort(c.ascending, atoms.vector), c.expectedChanged);
    EXPECT_EQ(atoms.Tags(), c.expectedTags);
}

const CPBCData& PlaneCell()
{
    static CPBCData cell;
    cell.SetLatticeDimension(2, false);
    return cell;
}

const SortCase SortCases[] = {
    { "EqualKeysByTagAscending", { 7, 2, 5 }, nullptr, SortAtomsByElement, true, { 2, 5, 7 }, true },
    { "EqualKeysByTagDescending", { 7, 2, 5 }, nullptr, SortAtomsByElement, false, { 2, 5, 7 }, true },
    { "SortedVectorUnchanged", { 1, 2, 3 }, nullptr, SortAtomsByTag, true, { 1, 2, 3 }, false },
    { "EmptyVector", {}, nullptr, SortAtomsByTag, true, {}, false },
    { "TagsDescending", { 1, 3, 2 }, nullptr, SortAtomsByTag, false, { 3, 2, 1 }, true },
    { "UnsetMMChargeFirstAscending", { 1, 2, 3 },
      [](Atoms& a) {
          a[0].SetMMCharge(0.5, 0, false);
          a[2].SetMMCharge(-0.3, 0, false);
      },
      SortAtomsByMMCharge, true, { 2, 3, 1 }, true },
    { "UnsetMMChargeLastDescending", { 1, 2, 3 },
      [](Atoms& a) {
          a[0].SetMMCharge(0.5, 0, false);
          a[2].SetMMCharge(-0.3, 0, false);
      },
      SortAtomsByMMCharge, false, { 1, 3, 2 }, true },
    { "NaNCoordinateCountsAsUnset", { 1, 2, 3 },
      [](Atoms& a) {
          a[0].SetPosition(-5.0, 0.0, 0.0);
          a[1].SetPosition(-4.0, 0.0, 0.0);
          a[2].SetPosition(std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0);
      },
      [](bool up, std::vector<CAtom*>& v) { return SortAtomsByCoordinate(up, v, 0); }, true, { 3, 1, 2 }, true },
    { "ThirdAxisOfAPlaneCellRefused", { 2, 1 },
      [](Atoms& a) { a[0].SetPosition(9.0, 9.0, 9.0); },
      [](bool up, std::vector<CAtom*>& v) { return SortAtomsByFractional(up, v, 2, &PlaneCell()); }, true, { 2, 1 },
      false },
    { "FractionalWithoutCellRefused", { 2, 1 }, nullptr,
      [](bool up, std::vector<CAtom*>& v) { return SortAtomsByFractional(up, v, 0, nullptr); }, true, { 2, 1 },
      false },
    { "CoordinateAxisOutOfRangeRefused", { 2, 1 }, nullptr,
      [](bool up, std::vector<CAtom*>& v) { return SortAtomsByCoordinate(up, v, 3); }, true, { 2, 1 }, false },
    { "ReferenceIndexOutOfRangeRefused", { 2, 1 }, nullptr,
      [](bool up, std::vector<CAtom*>& v) { return SortAtomsByReference(up, v, 0); }, true, { 2, 1 }, false },
    // Explicit masses are held negative: before mass numbers and default masses.
    { "ExplicitMassFirst", { 1, 2, 3 },
      [](Atoms& a) {
          a[0].massData.SetMass(0, 11.0);
          a[2].massData.SetMass(0, -12.5);
      },
      [](bool up, std::vector<CAtom*>& v) { return SortAtomsByMass(up, v, 0); }, true, { 3, 1, 2 }, true },
    { "ResidueNumberWithoutPDBFirst", { 1, 2, 3 },
      [](Atoms& a) {
          SetPDB(a[0], "CA", -7);
          SetPDB(a[2], "CB", 4);
      },
      SortAtomsByResidueNumber, true, { 2, 1, 3 }, true },
    // Bytes compare unsigned and case-sensitively; a prefix comes first.
    { "PDBAtomNamesAsLatin1Bytes", { 1, 2, 3, 4 },
      [](Atoms& a) {
          SetPDB(a[0], "\xe9", 1);
          SetPDB(a[1], "a", 1);
          SetPDB(a[2], "ab", 1);
          SetPDB(a[3], "B", 1);
      },
      SortAtomsByPDBAtomName, true, { 4, 2, 3, 1 }, true },
    { "NegativeResidueTemplatesEqual", { 3, 1, 2 },
      [](Atoms& a) {
          a[0].SetResidueTemplateCode(-5);
          a[1].SetResidueTemplateCode(2);
          a[2].SetResidueTemplateCode(-1);
      },
      SortAtomsByResidueTemplate, true, { 2, 3, 1 }, true },
};

INSTANTIATE_TEST_SUITE_P(Keys, AtomSortKeys, ::testing::ValuesIn(SortCases),
                         [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

struct PartitionCase
{
    const char* name;
    bool hidden; // partition by display state, else by marks
    std::vector<int> flagged; // positions 0-based
    bool ascending;
    std::vector<int> expectedTags;
    bool expectedResult;
};

class MarkPartitions : public ::testing::TestWithParam<PartitionCase>
{
};

TEST_P(MarkPartitions, KeepRelativeOrderAndAnswerForTheRequestedSide)
{
    const PartitionCase& c = GetParam();
    const BRUtil_UniqueID client(true);
    Atoms atoms({ 1, 2, 3, 4 });
    for (int i : c.flagged) {
        CAtomMarkMap marks = atoms[size_t(i)].GetMarks();
        if (c.hidden)
            marks.SetDisplayState(1, client);
        else
            marks.SetHighlighted(true, client);
        atoms[size_t(i)].SetMarks(marks);
    }
    const bool result = c.hidden ? PartitionAtomsByHidden(c.ascending, atoms.vector, client)
                                 : PartitionAtomsByMarked(c.ascending, atoms.vector, client);
    EXPECT_EQ(result, c.expectedResult);
    EXPECT_EQ(atoms.Tags(), c.expectedTags);
}

INSTANTIATE_TEST_SUITE_P(
    Partitions, MarkPartitions,
    ::testing::Values(PartitionCase{ "MarkedDescendingFirst", false, { 1, 3 }, false, { 2, 4, 1, 3 }, true },
                      PartitionCase{ "MarkedAscendingLast", false, { 0, 2 }, true, { 2, 4, 1, 3 }, true },
                      PartitionCase{ "NoneHiddenAscending", true, {}, true, { 1, 2, 3, 4 }, false },
                      PartitionCase{ "NoneHiddenDescending", true, {}, false, { 1, 2, 3, 4 }, true }),
    [](const ::testing::TestParamInfo<PartitionCase>& info) { return std::string(info.param.name); });

// Group values belong to the list: the first freeze group holding an atom
// gives its key, atoms in none take 1.
TEST(AtomSortGroups, FreezeValueOfTheFirstHoldingGroup)
{
    CAtomList list;
    list.Reset(3);
    list.RenumberTags();
    CAtomGroupList& groups = list.GetGroups();
    const int index = groups.FindGroupByValue(QStringLiteral("Freeze"), -1);
    ASSERT_GE(index, 0);
    groups[size_t(index)].SetAtomMember(&list, list.AtomAt(2), true);
    std::vector<CAtom*> atoms{ list.AtomAt(0), list.AtomAt(1), list.AtomAt(2) };
    EXPECT_TRUE(SortAtomsByFreezeValue(true, atoms, &list));
    EXPECT_EQ(atoms.front(), list.AtomAt(2));
    EXPECT_FALSE(SortAtomsByFreezeValue(true, atoms, &list));
}

// Sorting by a Z-matrix value measures the rows afresh; an atom without a row
// counts as unset and is given none.
TEST(AtomSortInternalValues, MeasureRowsAndLeaveAtomsWithoutOne)
{
    Atoms atoms({ 1, 2, 3 });
    atoms[1].SetPosition(2.0, 0.0, 0.0);
    atoms[2].SetPosition(1.0, 0.0, 0.0);
    for (size_t i : { size_t(1), size_t(2) }) {
        CInternalCoord row;
        row.m_NA = &atoms[0];
        row.m_BondLength = i == 1 ? 0.1 : 9.0; // stale values in the other order
        atoms[i].SetInternalCoord(row);
    }
    EXPECT_TRUE(SortAtomsByInternalValue(true, atoms.vector, 0));
    EXPECT_EQ(atoms.Tags(), (std::vector<int>{ 1, 3, 2 }));
    EXPECT_FALSE(atoms[0].HasInternalCoord());
}

} // namespace
