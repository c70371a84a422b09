// The periodic bond search against a plain scan of every pair at every
// neighbour image: the same bonds, types, cell codes and order in each
// atom's list, for chains, slabs and crystals, skewed cells, atoms on faces
// and corners, a cell shorter than a bond, and stray atoms far away; and a
// crystal of some thousand atoms beside strays out to 1e12 Angstrom.

#include "../cellsupport.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/perception/bondperception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

using cellsupport::CellShape;
using cellsupport::Vec;

namespace {

struct SearchCase
{
    CellShape shape;
    bool strays; // one atom a million Angstrom away and one without a position
};

// Atoms on corners and face centres of the cell, then a scatter of C, H, N
// and O in and around it, moved off the lattice directions by up to 1.2.
void PlaceAtoms(CAtomList& list, const SearchCase& test)
{
    const std::vector<Vec> fixed = {{0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0.5, 0.5, 0}, {0, 0.5, 0.5}};
    const int scattered = 60;
    const int elements[4] = {6, 1, 7, 8};
    list.Reset(int(fixed.size()) + scattered + (test.strays ? 2 : 0));
    unsigned seed = 12345u;
    auto next = [&seed](double low, double high) {
        seed = seed * 1103515245u + 12345u;
        return low + (high - low) * double((seed >> 8) & 0xffffu) / 65535.0;
    };
    int n = 0;
    for (const Vec& f : fixed) {
        const Vec p = test.shape.PointAt(f);
        list.AtomAt(n++)->Set(6, p[0], p[1], p[2]);
    }
    for (int i = 0; i < scattered; ++i) {
        const Vec f = {next(-0.2, 1.2), next(-0.2, 1.2), next(-0.2, 1.2)};
        const Vec p = cellsupport::Add(test.shape.PointAt(f), {next(-1.2, 1.2), next(-1.2, 1.2), next(-1.2, 1.2)});
        list.AtomAt(n++)->Set(elements[i % 4], p[0], p[1], p[2]);
    }
    if (test.strays) {
        list.AtomAt(n++)->Set(6, 1.0e6, -1.0e6, 0.5);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        list.AtomAt(n++)->Set(6, nan, nan, nan);
    }
    for (int i = 0; i < list.Count(); ++i)
        list.AtomAt(i)->SetTag(i + 1);
}

// Each atom's bond list as every pair at every image, in list order, makes it.
std::vector<CBondList> ScanAllPairs(CAtomList& list, const CPBCData& cell, bool inCell)
{
    CBondPerception types(list, GlobalBondDistanceFactors());
    std::vector<CBondList> bonds(std::size_t(list.Count()));
    for (int i = 0; i < list.Count(); ++i) {
        CAtom* outer = list.AtomAt(i);
        for (int n = inCell ? 0 : 1; n < cell.NeighbourCount(); ++n) {
            const int code = cell.NeighbourFlagsOfIndex(n);
            double shift[3] = {0, 0, 0};
            cell.LatticeVectorSum(code, shift, false);
            for (int j = 0; j < list.Count(); ++j) {
                CAtom* partner = list.AtomAt(j);
                if (n == 0 && i == j)
                    continue;
                const double* o = outer->Position();
                const double* p = partner->Position();
                const double d = std::sqrt(std::pow(p[0] + shift[0] - o[0], 2) + std::pow(p[1] + shift[1] - o[1], 2) +
                                           std::pow(p[2] + shift[2] - o[2], 2));
                const int type = types.BondTypeFor(outer, partner, d, false);
                if (type == CBond::NoBond)
                    continue;
                bonds[std::size_t(i)].AddBond(outer, partner, type, code);
                bonds[std::size_t(j)].AddBond(partner, outer, type, CPBCData::OppositeFlags(code));
            }
        }
    }
    return bonds;
}

using SearchRecord = std::tuple<int, int, int>; // partner tag, cell code, type

std::vector<SearchRecord> Records(const CBondList& bonds)
{
    std::vector<SearchRecord> records;
    for (int k = 0; k < bonds.CountBonds(); ++k) {
        const CBond* bond = bonds.GetBond(k);
        records.emplace_back(bond->m_SecondAtom->Tag(), bond->m_CellCode, bond->m_Type);
    }
    return records;
}

class PeriodicBondSearch : public ::testing::TestWithParam<SearchCase>
{
};

TEST_P(PeriodicBondSearch, FindsWhatAScanOfAllPairsFinds)
{
    CPBCData cell;
    cellsupport::PlaceCell(cell, GetParam().shape);
    for (bool inCell : {true, false}) {
        SCOPED_TRACE(inCell ? "with in-cell bonds" : "images only");
        CAtomList list;
        PlaceAtoms(list, GetParam());
        const std::vector<CBondList> expected = ScanAllPairs(list, cell, inCell);
        int bonds = 0;
        for (const CBondList& b : expected)
            bonds += b.CountBonds();
        ASSERT_GT(bonds, 0) << "the fixture bonds nothing";

        EXPECT_TRUE(CBondPerception(list, GlobalBondDistanceFactors()).FindPeriodicBonds(cell, true, inCell));
        for (int i = 0; i < list.Count(); ++i)
            EXPECT_EQ(Records(list.AtomAt(i)->GetBondList()), Records(expected[std::size_t(i)]))
                << "atom " << i + 1;
    }
}

void PrintTo(const SearchCase& test, std::ostream* out)
{
    *out << test.shape.name << (test.strays ? " with strays" : "");
}

const SearchCase SearchCases[] = {
    {{"chain", 1, {0, 0, 0}, {2.6, 0, 0}, {}, {}}, false},
    {{"long chain", 1, {3, -2, 1}, {16, 0.5, 0}, {}, {}}, false},
    {{"short chain", 1, {0.4, -0.3, 0.2}, {0.9, 0.3, 0}, {}, {}}, false},
    {{"skewed slab", 2, {1, 2, 3}, {3.0, 0, 0}, {1.6, 2.7, 0.2}, {}}, false},
    {{"wide skewed slab", 2, {0, 0, 0}, {15, 0, 0}, {6, 14, 0.5}, {}}, false},
    {{"triclinic crystal", 3, {-0.5, 0.5, 0}, {3.1, 0.2, 0}, {1.4, 2.9, 0.1}, {0.7, -0.6, 3.3}}, false},
    {{"large crystal", 3, {-20, 5, 100}, {9.5, 0, 0}, {0, 10.5, 0}, {0, 0, 16}}, false},
    {{"crystal with strays", 3, {0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}}, true},
};

INSTANTIATE_TEST_SUITE_P(Cells, PeriodicBondSearch, ::testing::ValuesIn(SearchCases));

// A crystal of carbons 1.5 Angstrom apart beside stray atoms far out, as a
// mistyped coordinate leaves them. The crystal is big enough that a search
// spread over the box out to the strays takes seconds, not milliseconds.
struct StrayCase
{
    const char* name;
    Vec stray;
    bool pair; // a second stray 1.5 Angstrom along x from the first
};

const double CrystalSpacing = 1.5;
const int CrystalSide = 12;
const CellShape SearchCrystal = {"crystal",
                           3,
                           {0, 0, 0},
                           {CrystalSide * CrystalSpacing, 0, 0},
                           {0, CrystalSide * CrystalSpacing, 0},
                           {0, 0, CrystalSide * CrystalSpacing}};

void PlaceCrystal(CAtomList& list, const StrayCase* strays)
{
    const int atoms = CrystalSide * CrystalSide * CrystalSide;
    list.Reset(atoms + (strays ? (strays->pair ? 2 : 1) : 0));
    int n = 0;
    for (int i = 0; i < CrystalSide; ++i)
        for (int j = 0; j < CrystalSide; ++j)
            for (int k = 0; k < CrystalSide; ++k)
                list.AtomAt(n++)->Set(6, CrystalSpacing * (i + 0.25), CrystalSpacing * (j + 0.25),
                                      CrystalSpacing * (k + 0.25));
    if (strays) {
        const Vec& p = strays->stray;
        list.AtomAt(n++)->Set(6, p[0], p[1], p[2]);
        if (strays->pair)
            list.AtomAt(n++)->Set(6, p[0] + CrystalSpacing, p[1], p[2]);
    }
    for (int i = 0; i < list.Count(); ++i)
        list.AtomAt(i)->SetTag(i + 1);
}

class PeriodicBondSearchWithStrays : public ::testing::TestWithParam<StrayCase>
{
};

TEST_P(PeriodicBondSearchWithStrays, CrystalKeepsItsBondsAndStraysBondOnlyEachOther)
{
    CPBCData cell;
    cellsupport::PlaceCell(cell, SearchCrystal);
    CAtomList alone;
    PlaceCrystal(alone, nullptr);
    ASSERT_TRUE(CBondPerception(alone, GlobalBondDistanceFactors()).FindPeriodicBonds(cell, true, true));
    CAtomList list;
    PlaceCrystal(list, &GetParam());
    CBondPerception(list, GlobalBondDistanceFactors()).FindPeriodicBonds(cell, true, true);

    for (int i = 0; i < alone.Count(); ++i)
        ASSERT_EQ(Records(list.AtomAt(i)->GetBondList()), Records(alone.AtomAt(i)->GetBondList()))
            << "atom " << i + 1;
    // A stray pair bonds in the home cell as neighbours of the crystal do.
    const int home = cell.NeighbourFlagsOfIndex(0);
    const int type = alone.AtomAt(0)->GetBondList().GetBond(0)->m_Type;
    const int first = alone.Count(); // the first stray's index; its tag is one more
    std::vector<SearchRecord> firstBonds;
    if (GetParam().pair) {
        firstBonds = {{first + 2, home, type}};
        const std::vector<SearchRecord> secondBonds = {{first + 1, home, type}};
        EXPECT_EQ(Records(list.AtomAt(first + 1)->GetBondList()), secondBonds);
    }
    EXPECT_EQ(Records(list.AtomAt(first)->GetBondList()), firstBonds);
}

void PrintTo(const StrayCase& test, std::ostream* out) { *out << test.name; }

const StrayCase StrayCases[] = {
    {"stray 1000 Angstrom out", {1000, 1000, 1000}, false},
    {"stray 1e12 Angstrom out", {1e12, -1e12, 0.5}, false},
    {"stray pair 1e12 Angstrom out", {-1e12, 1e12, 1e12}, true},
    {"stray pair beside the crystal and 1e12 Angstrom out", {-3, 2, -1e12}, true},
};

INSTANTIATE_TEST_SUITE_P(Crystal, PeriodicBondSearchWithStrays, ::testing::ValuesIn(StrayCases));

} // namespace
