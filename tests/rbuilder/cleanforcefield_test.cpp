// The clean-up force field: which terms a run builds, their ideal values,
// that ideal geometries have no energy, and that the analytic gradient is
// the derivative of the energy.

#include "atomlistsupport.h"
#include "cleansupport.h"

#include "dialogs/cleandata.h"
#include "rbuilder/cleanforcefield.h"
#include "utils/mathutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace testclean;
using testatomlist::Bond;
using testatomlist::Fill;

namespace {

struct FieldFixture : public ::testing::Test
{
    std::unique_ptr<CleanInfo> Build(bool allAtoms = true)
    {
        return CleanInfo::Build(list, allAtoms, &settings);
    }

    CAtomList list;
    CCleanData settings;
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

TEST_P(CleanGradient, IsTheDerivativeOfTheEnergy)
{
    const std::string which = GetParam();
    if (which == "ethylene")
        Ethylene(list);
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
                         ::testing::Values("ethane", "ethylene", "ethane, first carbon fixed"));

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

} // namespace
