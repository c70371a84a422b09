// The clean-up force field: which terms a run builds, their ideal values,
// that ideal geometries have no energy, and that the analytic gradient is
// the derivative of the energy.

#include "../atomlistsupport.h"
#include "../cellsupport.h"
#include "../cleansupport.h"

#include "dialogs/builder/cleandata.h"
#include "rbuilder/cleanup/cleanforcefield.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/math/mathutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <random>
#include <vector>

using namespace testclean;
using testatomlist::Bond;
using testatomlist::Fill;

namespace {

struct FieldFixture : public ::testing::Test
{
    std::unique_ptr<CleanInfo> Build(bool allAtoms = true)
    {
        return CleanInfo::Build(list, allAtoms, &settings, &cell);
    }

    CAtomList list;
    CCleanData settings;
    CPBCData cell; // dimension 0 unless a test gives it a lattice
};

using CleanForceField = FieldFixture;

TEST_F(CleanForceField, EthaneHasEveryKindOfTerm)
{
    Ethane(list);
    auto info = Build();
    EXPECT_EQ(info->MovableCount(), 8);
    EXPECT_EQ(info->bondTerms.size(), 7u);
    EXPECT_EQ(info->nonBondTerms.size(), 12u); // six H...H or C...H pairs per carbon
    EXPECT_EQ(info->angleTerms.size(), 12u);
    EXPECT_EQ(info->oneCentreTerms.size(), 24u); // three slots per bond of each carbon
    EXPECT_EQ(info->twoCentreTerms.size(), 9u);  // H-C-C-H about the one C-C bond
    for (const CleanAngleTerm& t : info->angleTerms) {
        EXPECT_DOUBLE_EQ(t.weight, 10.0);
        EXPECT_NEAR(t.idealAngle * RadiansToDegrees, 109.4712, 1e-4);
    }
    for (const CleanNonBondTerm& t : info->nonBondTerms)
        EXPECT_DOUBLE_EQ(t.minimumDistance, Length(t.a->AtomicNumber(), t.b->AtomicNumber()));

    settings.record.oneDihedralPerBond = 1;
    EXPECT_EQ(Build()->twoCentreTerms.size(), 1u);
}

TEST_F(CleanForceField, NoBondWeightMeansNothingToClean)
{
    Ethane(list);
    settings.record.bondWeight = 0.0;
    auto info = Build();
    EXPECT_TRUE(info->bondTerms.empty());
    EXPECT_TRUE(info->twoCentreTerms.empty());
}

TEST_F(CleanForceField, WeightsOfZeroLeaveTheirTermsOut)
{
    Ethane(list);
    settings.record.nonBondWeight = 0.0;
    settings.record.hardAngleWeight = 0.0;
    settings.record.oneCentreDihedralWeight = 0.0;
    settings.record.twoCentreDihedralWeight = 0.0;
    auto info = Build();
    EXPECT_EQ(info->bondTerms.size(), 7u);
    EXPECT_TRUE(info->nonBondTerms.empty());
    EXPECT_TRUE(info->angleTerms.empty());
    EXPECT_TRUE(info->oneCentreTerms.empty());
    EXPECT_TRUE(info->twoCentreTerms.empty());
}

struct CentreCase
{
    const char* name;
    int centre;
    int ligand;
    int ligands;
    int loneElectrons;
    double idealDegrees;
    double weight; // of the angle between the first two ligands
};

class CleanAngleIdeals : public ::testing::TestWithParam<CentreCase>
{
};

TEST_P(CleanAngleIdeals, FollowTheStericNumber)
{
    // Ligands along the axes: +x, -x, +y, -y, +z, -z, so the first two are
    // collinear with the centre.
    const CentreCase c = GetParam();
    static const double axes[6][3] = { { 1, 0, 0 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, -1, 0 }, { 0, 0, 1 }, { 0, 0, -1 } };
    CAtomList list;
    list.Reset(c.ligands + 1);
    list.AtomAt(0)->Set(c.centre, 0, 0, 0);
    list.AtomAt(0)->SetLoneElectrons(c.loneElectrons);
    for (int k = 0; k < c.ligands; ++k)
        list.AtomAt(k + 1)->Set(c.ligand, 1.5 * axes[k][0], 1.5 * axes[k][1], 1.5 * axes[k][2]);
    for (int i = 0; i <= c.ligands; ++i)
        list.AtomAt(i)->SetTag(i + 1);
    for (int k = 0; k < c.ligands; ++k)
        Bond(list, 1, k + 2);
    CCleanData settings;
    auto info = CleanInfo::Build(list, true, &settings);
    ASSERT_EQ(info->angleTerms.size(), size_t(c.ligands * (c.ligands - 1) / 2));
    EXPECT_NEAR(info->angleTerms[0].idealAngle * RadiansToDegrees, c.idealDegrees, 1e-4);
    EXPECT_DOUBLE_EQ(info->angleTerms[0].weight, c.weight);
}

// Water's oxygen: 2 bonds and 2 lone pairs; carbon dioxide's carbon: 2
// bonds, none; a trigonal centre; six ligands take Soft Angle, doubled for
// the trans pair that starts on a line (as the linear pair of CO2 doubles
// Hard Angle).
INSTANTIATE_TEST_SUITE_P(Clean, CleanAngleIdeals,
                         ::testing::Values(CentreCase { "Water", 8, 1, 2, 4, 109.4712, 20.0 },
                                           CentreCase { "CarbonDioxide", 6, 8, 2, 0, 180.0, 20.0 },
                                           CentreCase { "Trigonal", 5, 9, 3, 0, 120.0, 20.0 },
                                           CentreCase { "Octahedral", 16, 9, 6, 0, 180.0, 10.0 }),
                         [](const ::testing::TestParamInfo<CentreCase>& info) { return info.param.name; });

TEST_F(CleanForceField, NonBondTermPushesOnlyBelowASingleBond)
{
    // H-C-H with ideal C-H bonds: only the H...H term can contribute, and
    // only below twice hydrogen's bonding radius (0.6).
    settings.record.hardAngleWeight = 0.0;
    settings.record.oneCentreDihedralWeight = 0.0;
    settings.record.twoCentreDihedralWeight = 0.0;
    const double ch = Length(6, 1);
    for (double hh : { 0.5, 0.7 }) {
        const double half = std::asin(hh / 2.0 / ch);
        Fill(list, { { 6, 0, 0, 0 }, { 1, ch * std::cos(half), ch * std::sin(half), 0 },
                     { 1, ch * std::cos(half), -ch * std::sin(half), 0 } });
        Bond(list, 1, 2);
        Bond(list, 1, 3);
        auto info = Build();
        ASSERT_EQ(info->nonBondTerms.size(), 1u);
        EXPECT_DOUBLE_EQ(info->nonBondTerms[0].minimumDistance, 0.6);
        const double expected = hh < 0.6 ? 30.0 * (hh - 0.6) * (hh - 0.6) : 0.0;
        EXPECT_NEAR(info->Energy(info->coordinates.data(), nullptr), expected, 1e-12) << "H...H " << hh;
    }
}

TEST_F(CleanForceField, IdealGeometriesHaveNoEnergy)
{
    for (auto build : { std::function<void(CAtomList&)>([](CAtomList& l) { Ethane(l); }),
                        std::function<void(CAtomList&)>(Ethylene) }) {
        build(list);
        auto info = Build();
        std::vector<double> gradient(info->coordinates.size());
        EXPECT_NEAR(info->Energy(info->coordinates.data(), gradient.data()), 0.0, 1e-12);
        for (double g : gradient)
            EXPECT_NEAR(g, 0.0, 1e-6);
    }
}

TEST_F(CleanForceField, EclipsedEthaneIsPulledTowardsStaggered)
{
    // 10 degrees off staggered the torsion targets of 60 and 180 degrees
    // cost 9 H-C-C-H terms x (10 degrees)^2.
    Ethane(list, 10.0);
    auto info = Build();
    const double deviation = 10.0 * DegreesToRadians;
    EXPECT_NEAR(info->Energy(info->coordinates.data(), nullptr), 9.0 * deviation * deviation, 1e-9);
}

class CleanGradient : public FieldFixture, public ::testing::WithParamInterface<const char*>
{
};

// A zig-zag carbon chain along a one-dimensional cell, two CH2 groups a
// cell, the second carbon bonded to the +a image of the first: every kind
// of term reaches across the face.
void PeriodicPolyethylene(CAtomList& list, CPBCData& cell)
{
    cellsupport::PlaceCell(cell, { "chain", 1, { 0, 0, 0 }, { 2.54, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } });
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.27, 0.85, 0 }, { 1, 0, -0.63, 0.89 }, { 1, 0, -0.63, -0.89 },
                 { 1, 1.27, 1.48, 0.89 }, { 1, 1.27, 1.48, -0.89 } });
    Bond(list, 1, 2);
    CBondList second = list.AtomAt(1)->GetBondList();
    second.AddBond(list.AtomAt(1), list.AtomAt(0), CBond::Single, CPBCData::PlusA);
    list.AtomAt(1)->SetBondList(second);
    CBondList first = list.AtomAt(0)->GetBondList();
    first.AddBond(list.AtomAt(0), list.AtomAt(1), CBond::Single, CPBCData::MinusA);
    list.AtomAt(0)->SetBondList(first);
    for (auto [carbon, hydrogen] : { std::pair { 1, 3 }, std::pair { 1, 4 }, std::pair { 2, 5 }, std::pair { 2, 6 } })
        Bond(list, carbon, hydrogen);
    CountLoneElectrons(list);
}

TEST_P(CleanGradient, IsTheDerivativeOfTheEnergy)
{
    const std::string which = GetParam();
    if (which == "ethylene")
        Ethylene(list);
    else if (which == "polyethylene across a cell face")
        PeriodicPolyethylene(list, cell);
    else
        Ethane(list, 25.0);
    // Distort every atom a little, deterministically.
    for (int i = 0; i < list.Count(); ++i) {
        const double* p = list.AtomAt(i)->Position();
        list.AtomAt(i)->SetPosition(p[0] + 0.07 * std::sin(3.1 * i), p[1] + 0.05 * std::cos(1.7 * i),
                                    p[2] + 0.06 * std::sin(0.9 * i + 1.0));
    }
    if (which == "ethane, first carbon fixed")
        list.AtomAt(1)->SetFlag(CAtom::CleanFixedFlag, true);
    const bool allAtoms = which != "ethane, first carbon fixed";
    for (int i = 2; i < list.Count(); ++i)
        list.AtomAt(i)->SetFlag(CAtom::CleanFixedFlag, true);
    auto info = Build(allAtoms);

    std::vector<double> x = info->coordinates;
    std::vector<double> gradient(x.size());
    info->Energy(x.data(), gradient.data());
    const double h = 1e-6;
    for (size_t k = 0; k < x.size(); ++k) {
        std::vector<double> plus = x, minus = x;
        plus[k] += h;
        minus[k] -= h;
        const double numeric = (info->Energy(plus.data(), nullptr) - info->Energy(minus.data(), nullptr)) / (2 * h);
        EXPECT_NEAR(gradient[k], numeric, 1e-5 * std::max(1.0, std::fabs(numeric))) << "coordinate " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Clean, CleanGradient,
                         ::testing::Values("ethane", "ethylene", "ethane, first carbon fixed",
                                           "polyethylene across a cell face"));

TEST_F(CleanForceField, FixedAtomsTakePartButNeverMove)
{
    // H-O-H with only the hydrogens movable: the angle at the fixed oxygen
    // is a term, the oxygen has no coordinates and stays where it is.
    Fill(list, { { 8, 0, 0, 0 }, { 1, 1, 0, 0 }, { 1, 0, 1, 0 } });
    Bond(list, 1, 2);
    Bond(list, 1, 3);
    list.AtomAt(1)->SetFlag(CAtom::CleanFixedFlag, true);
    list.AtomAt(2)->SetFlag(CAtom::CleanFixedFlag, true);
    auto info = Build(false);
    EXPECT_EQ(info->MovableCount(), 2);
    ASSERT_EQ(info->angleTerms.size(), 1u);
    EXPECT_EQ(info->angleTerms[0].indexX, -1);
    std::vector<double> moved { 0.9, 0.1, 0.0, 0.1, 0.9, 0.0 };
    std::vector<double> gradient(6);
    info->Energy(moved.data(), gradient.data());
    EXPECT_EQ(list.AtomAt(0)->Position()[0], 0.0);
    EXPECT_EQ(list.AtomAt(1)->Position()[0], 0.9);
}

// A build around a few atoms against the whole-list build over the same
// atoms marked: the same terms, field by field and in the same order, and
// the same energy and gradient. The structure is a random branched one
// (each atom bonded to an earlier one, a few ring closures, some double
// bonds), so that list order, bond order and neighbourhoods all vary.
struct AroundCase
{
    const char* name;
    bool terminalNeighbours; // of one atom, else random atoms
    bool oneCentreTerms;
    bool oneDihedralPerBond;
    bool tagsOffPositions; // a movable atom's tag names another position
};

class CleanBuildAround : public ::testing::TestWithParam<AroundCase>
{
};

void RandomBranched(CAtomList& list, std::mt19937& random)
{
    const int count = 40;
    static const int elements[] = { 6, 6, 6, 7, 8, 1, 1 };
    std::uniform_int_distribution<int> element(0, 6);
    std::uniform_real_distribution<double> coordinate(-4.0, 4.0);
    list.Reset(count);
    for (int i = 0; i < count; ++i) {
        list.AtomAt(i)->Set(elements[element(random)], coordinate(random), coordinate(random), coordinate(random));
        list.AtomAt(i)->SetTag(i + 1);
    }
    auto degree = [&list](int tag) { return list.AtomAt(tag - 1)->GetBondList().CountBonds(); };
    for (int tag = 2; tag <= count; ++tag) {
        std::uniform_int_distribution<int> earlier(1, tag - 1);
        int partner = earlier(random);
        for (int tries = 0; tries < 20 && degree(partner) >= 4; ++tries)
            partner = earlier(random);
        Bond(list, partner, tag, tag % 7 == 0 ? CBond::Double : CBond::Single);
    }
    for (auto [a, b] : { std::pair { 3, 17 }, std::pair { 8, 30 }, std::pair { 12, 39 } })
        if (!list.AreBondedByTags(a, b))
            Bond(list, a, b);
    CountLoneElectrons(list);
}

void ExpectSameTerms(const CleanInfo& expected, const CleanInfo& actual)
{
    EXPECT_EQ(actual.movableAtoms, expected.movableAtoms);
    EXPECT_EQ(actual.coordinates, expected.coordinates);
    ASSERT_EQ(actual.bondTerms.size(), expected.bondTerms.size());
    for (size_t i = 0; i < expected.bondTerms.size(); ++i) {
        const CleanBondTerm& e = expected.bondTerms[i];
        const CleanBondTerm& a = actual.bondTerms[i];
        EXPECT_TRUE(a.x == e.x && a.y == e.y && a.indexX == e.indexX && a.indexY == e.indexY && a.weight == e.weight
                    && a.idealLength == e.idealLength && a.bondType == e.bondType)
            << "bond term " << i;
    }
    ASSERT_EQ(actual.nonBondTerms.size(), expected.nonBondTerms.size());
    for (size_t i = 0; i < expected.nonBondTerms.size(); ++i) {
        const CleanNonBondTerm& e = expected.nonBondTerms[i];
        const CleanNonBondTerm& a = actual.nonBondTerms[i];
        EXPECT_TRUE(a.a == e.a && a.b == e.b && a.indexA == e.indexA && a.indexB == e.indexB && a.weight == e.weight
                    && a.minimumDistance == e.minimumDistance)
            << "non-bond term " << i;
    }
    ASSERT_EQ(actual.angleTerms.size(), expected.angleTerms.size());
    for (size_t i = 0; i < expected.angleTerms.size(); ++i) {
        const CleanAngleTerm& e = expected.angleTerms[i];
        const CleanAngleTerm& a = actual.angleTerms[i];
        EXPECT_TRUE(a.x == e.x && a.y == e.y && a.w == e.w && a.indexX == e.indexX && a.indexY == e.indexY
                    && a.indexW == e.indexW && a.weight == e.weight && a.idealAngle == e.idealAngle)
            << "angle term " << i;
    }
    ASSERT_EQ(actual.oneCentreTerms.size(), expected.oneCentreTerms.size());
    for (size_t i = 0; i < expected.oneCentreTerms.size(); ++i) {
        const CleanOneCentreTerm& e = expected.oneCentreTerms[i];
        const CleanOneCentreTerm& a = actual.oneCentreTerms[i];
        EXPECT_TRUE(a.x == e.x && a.y == e.y && a.indexX == e.indexX && a.indexY == e.indexY && a.weight == e.weight)
            << "one-centre slot " << i;
    }
    ASSERT_EQ(actual.twoCentreTerms.size(), expected.twoCentreTerms.size());
    for (size_t i = 0; i < expected.twoCentreTerms.size(); ++i) {
        const CleanTwoCentreTerm& e = expected.twoCentreTerms[i];
        const CleanTwoCentreTerm& a = actual.twoCentreTerms[i];
        EXPECT_TRUE(a.n1 == e.n1 && a.n2 == e.n2 && a.indexN1 == e.indexN1 && a.indexN2 == e.indexN2
                    && a.bondTerm == e.bondTerm && a.domainsX == e.domainsX && a.domainsY == e.domainsY
                    && a.multipleBond == e.multipleBond && a.weight == e.weight)
            << "two-centre term " << i;
    }
}

TEST_P(CleanBuildAround, GivesTheTermsOfTheWholeListBuild)
{
    const AroundCase c = GetParam();
    CCleanData settings;
    if (!c.oneCentreTerms)
        settings.record.oneCentreDihedralWeight = 0.0;
    settings.record.oneDihedralPerBond = c.oneDihedralPerBond ? 1 : 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        CAtomList list;
        std::mt19937 random(seed);
        RandomBranched(list, random);

        std::vector<CAtom*> movable;
        if (c.terminalNeighbours) {
            // The atom with the most single-bonded neighbours.
            auto terminals = [](const CAtom* atom) {
                int n = 0;
                for (int k = 0; k < atom->GetBondList().CountBonds(); ++k)
                    n += atom->GetBondList().GetBond(k)->m_SecondAtom->GetBondList().CountBonds() == 1;
                return n;
            };
            CAtom* centre = list.AtomAt(0);
            for (int i = 1; i < list.Count(); ++i)
                if (terminals(list.AtomAt(i)) > terminals(centre))
                    centre = list.AtomAt(i);
            for (int k = 0; k < centre->GetBondList().CountBonds(); ++k) {
                CAtom* neighbour = centre->GetBondList().GetBond(k)->m_SecondAtom;
                if (neighbour->GetBondList().CountBonds() == 1)
                    movable.push_back(neighbour);
            }
        } else {
            std::bernoulli_distribution chosen(0.15);
            for (int i = 0; i < list.Count(); ++i)
                if (chosen(random))
                    movable.push_back(list.AtomAt(i));
        }

        if (c.tagsOffPositions) {
            // A movable atom carries the tag of a later one.
            if (std::find(movable.begin(), movable.end(), list.AtomAt(5)) == movable.end())
                movable.push_back(list.AtomAt(5));
            list.AtomAt(5)->SetTag(9);
        }

        for (int i = 0; i < list.Count(); ++i)
            list.AtomAt(i)->SetFlag(CAtom::CleanFixedFlag, false);
        for (CAtom* atom : movable)
            atom->SetFlag(CAtom::CleanFixedFlag, true);
        auto expected = CleanInfo::Build(list, false, &settings);

        // The marks are not read: here every other atom carries one, and
        // the atoms come in reverse order.
        for (int i = 0; i < list.Count(); ++i)
            list.AtomAt(i)->SetFlag(CAtom::CleanFixedFlag, !list.AtomAt(i)->HasFlag(CAtom::CleanFixedFlag));
        std::reverse(movable.begin(), movable.end());
        auto actual = CleanInfo::BuildAround(list, movable, &settings);
        // Each case takes the pass it is meant to: the local one only where
        // it can give the same terms.
        EXPECT_EQ(actual->indexedByAtom, !c.oneCentreTerms && !c.tagsOffPositions);

        ExpectSameTerms(*expected, *actual);
        std::vector<double> x = expected->coordinates;
        std::vector<double> expectedGradient(x.size()), actualGradient(x.size());
        const double expectedEnergy = expected->Energy(x.data(), expectedGradient.data());
        EXPECT_EQ(actual->Energy(x.data(), actualGradient.data()), expectedEnergy);
        EXPECT_EQ(actualGradient, expectedGradient);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clean, CleanBuildAround,
    ::testing::Values(AroundCase { "TerminalNeighbours", true, false, false, false },
                      AroundCase { "RandomAtoms", false, false, false, false },
                      AroundCase { "OneDihedralPerBond", false, false, true, false },
                      AroundCase { "WithOneCentreTerms", false, true, false, false },
                      AroundCase { "TagsOffPositions", false, false, false, true }),
    [](const ::testing::TestParamInfo<AroundCase>& info) { return std::string(info.param.name); });

} // namespace
