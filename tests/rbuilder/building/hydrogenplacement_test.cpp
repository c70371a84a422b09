// Hydrogen placement rules by domain count, the valence atom, the separation
// of collinear terminal atoms and the PDB names of new hydrogens.

#include "rbuilder/building/hydrogenplacement.h"

#include "../moleculebuilder.h"
#include "rbuilder/atoms/oniomdata.h"
#include "utils/math/mathutil.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

using testmolecule::Molecule;

double Angle(const CAtom& a, const CAtom& b, const CAtom& c)
{
    return CMathUtil::AngleDegrees(a.Position(), b.Position(), c.Position(), 3);
}

double Distance(const CAtom& a, const CAtom& b)
{
    return CMathUtil::Distance(a.Position(), b.Position(), 3);
}

double UnitDot(const CAtom& centre, const CAtom& a, const CAtom& b)
{
    double u[3], v[3];
    for (int k = 0; k < 3; ++k) {
        u[k] = a.Position()[k] - centre.Position()[k];
        v[k] = b.Position()[k] - centre.Position()[k];
    }
    return CMathUtil::DotProduct(u, v, 3) / (CMathUtil::VectorLength(u, 3) * CMathUtil::VectorLength(v, 3));
}

// Adds count hydrogens bonded to the atom at tag, provisionally 1 Angstrom
// along +x, as the molecule does before it places them.
std::vector<CAtom*> AddNewHydrogens(Molecule& m, int tag, int count)
{
    std::vector<CAtom*> hydrogens;
    const double* p = m[tag].Position();
    for (int i = 0; i < count; ++i) {
        CAtom& h = m.Add(1, p[0] + 1.0, p[1], p[2]);
        m.Bond(tag, h.Tag());
        hydrogens.push_back(&h);
    }
    return hydrogens;
}

TEST(HydrogenPlacement, ThirdBondOfFourDomainsGoesOppositeTheOthersWithoutCleanUp)
{
    // A carbon with three tetrahedral bonds; the missing one points along +z.
    Molecule m;
    m.Add(6);
    const double c = std::sqrt(8.0 / 9.0), s = 1.0 / 3.0;
    m.Add(6, c * 1.5, 0, -s * 1.5);
    m.Add(6, -c / 2 * 1.5, std::sqrt(2.0 / 3.0) * 1.5, -s * 1.5);
    m.Add(8, -c / 2 * 1.5, -std::sqrt(2.0 / 3.0) * 1.5, -s * 1.5);
    for (int tag = 2; tag <= 4; ++tag)
        m.Bond(1, tag);
    const auto h = AddNewHydrogens(m, 1, 1);
    EXPECT_FALSE(CHydrogenPlacement::PlaceHydrogens(&m[1], 3, h, 4, 1.09));
    EXPECT_NEAR(h[0]->Position()[0], 0.0, 1e-12);
    EXPECT_NEAR(h[0]->Position()[1], 0.0, 1e-12);
    EXPECT_NEAR(h[0]->Position()[2], 1.09, 1e-12);
}

TEST(HydrogenPlacement, TwoBondsAndFourDomainsGiveTwoHydrogensOutOfTheBondPlane)
{
    // Bonds in the xy plane at 110 degrees, bisector along -y.
    Molecule m;
    m.Add(6);
    const double half = 55.0 * M_PI / 180.0;
    m.Add(6, 1.5 * std::sin(half), -1.5 * std::cos(half), 0);
    m.Add(6, -1.5 * std::sin(half), -1.5 * std::cos(half), 0);
    m.Bond(1, 2);
    m.Bond(1, 3);
    const auto h = AddNewHydrogens(m, 1, 2);
    EXPECT_FALSE(CHydrogenPlacement::PlaceHydrogens(&m[1], 2, h, 4, 1.0));
    // 60 degrees either side of +y in the yz plane.
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(h[i]->Position()[0], 0.0, 1e-12);
        EXPECT_NEAR(h[i]->Position()[1], 0.5, 1e-12);
        EXPECT_NEAR(std::fabs(h[i]->Position()[2]), std::sqrt(0.75), 1e-12);
    }
    EXPECT_NEAR(h[0]->Position()[2], -h[1]->Position()[2], 1e-12);
}

TEST(HydrogenPlacement, TrigonalEndOfADoubleBondIsCoplanarWithThePartnersSubstituent)
{
    // C1=C2 along x, C2 carrying a methyl carbon in the xz plane.
    Molecule m;
    m.Add(6);
    m.Add(6, 1.34, 0, 0);
    m.Add(6, 2.1, 0, 1.3);
    m.Bond(1, 2, CBond::Double);
    m.Bond(2, 3);
    const auto h = AddNewHydrogens(m, 1, 2);
    EXPECT_TRUE(CHydrogenPlacement::PlaceHydrogens(&m[1], 1, h, 3, 1.08));
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(Distance(m[1], *h[i]), 1.08, 1e-9);
        EXPECT_NEAR(Angle(m[2], m[1], *h[i]), 120.0, 1e-9);
        EXPECT_NEAR(h[i]->Position()[1], 0.0, 1e-9); // in the plane of C3
    }
    EXPECT_NEAR(Angle(*h[0], m[1], *h[1]), 120.0, 1e-9);
}

TEST(HydrogenPlacement, MethylOnOneBondStartsTetrahedralFromThePartner)
{
    Molecule m;
    m.Add(6);
    m.Add(8, -1.43, 0, 0);
    m.Bond(1, 2);
    const auto h = AddNewHydrogens(m, 1, 3);
    EXPECT_TRUE(CHydrogenPlacement::PlaceHydrogens(&m[1], 1, h, 4, 1.09));
    EXPECT_NEAR(Angle(m[2], m[1], *h[0]), 180.0 - 70.5, 1e-9);
    // The other two mirror each other through the plane of O, C and the first.
    EXPECT_NEAR(Angle(m[2], m[1], *h[1]), Angle(m[2], m[1], *h[2]), 1e-9);
    EXPECT_NEAR(Angle(*h[0], m[1], *h[1]), Angle(*h[0], m[1], *h[2]), 1e-9);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(Distance(m[1], *h[i]), 1.09, 1e-9);
}

TEST(HydrogenPlacement, LoneAtomStacksItsHydrogensAlongXThenPullsThemApart)
{
    Molecule m;
    m.Add(6, 1, 2, 3);
    const auto h = AddNewHydrogens(m, 1, 4);
    EXPECT_TRUE(CHydrogenPlacement::PlaceHydrogens(&m[1], 0, h, 4, 1.09));
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_LE(UnitDot(m[1], *h[i], *h[j]), CHydrogenPlacement::ParallelCosine) << i << " " << j;
}

TEST(HydrogenPlacement, SecondBondOfAnAtomNotMeantLinearIsBentOffTheLine)
{
    // One hydrogen on a bare nitrogen with one partner and three domains:
    // the first nudge moves the new hydrogen 0.2 along x in any case.
    Molecule m;
    m.Add(7);
    m.Add(6, -1.3, 0, 0);
    m.Add(1, -1.9, 0.9, 0);
    m.Bond(1, 2, CBond::Double);
    m.Bond(2, 3);
    const auto h = AddNewHydrogens(m, 1, 1);
    EXPECT_TRUE(CHydrogenPlacement::PlaceHydrogens(&m[1], 1, h, 3, 1.0));
    // Without the nudge it would lie 60 degrees from +x in the xy plane.
    EXPECT_NEAR(h[0]->Position()[0], 0.5 + 0.2, 1e-9);
    EXPECT_NEAR(std::fabs(h[0]->Position()[1]), std::sqrt(0.75), 1e-9);

    // Two domains with one partner: a linear hydrogen, straight on.
    Molecule n;
    n.Add(6);
    n.Add(7, -1.16, 0, 0);
    n.Bond(1, 2, CBond::Triple);
    const auto hn = AddNewHydrogens(n, 1, 1);
    EXPECT_FALSE(CHydrogenPlacement::PlaceHydrogens(&n[1], 1, hn, 2, 1.06));
    EXPECT_NEAR(Angle(n[2], n[1], *hn[0]), 180.0, 1e-9);
}

TEST(HydrogenPlacement, NothingWithoutHydrogensOrDomains)
{
    Molecule m;
    m.Add(6);
    const auto h = AddNewHydrogens(m, 1, 1);
    EXPECT_FALSE(CHydrogenPlacement::PlaceHydrogens(&m[1], 0, {}, 4, 1.0));
    EXPECT_FALSE(CHydrogenPlacement::PlaceHydrogens(&m[1], 0, h, 0, 1.0));
    EXPECT_DOUBLE_EQ(h[0]->Position()[0], 1.0);
}

TEST(HydrogenPlacement, ValenceAtomGoesOppositeTheBonds)
{
    Molecule m;
    CAtom& lone = m.Add(6, 1, 1, 1);
    CAtom& probe = m.Add(1);
    CHydrogenPlacement::PlaceValenceAtom(&lone, &probe);
    EXPECT_DOUBLE_EQ(probe.Position()[0], 2.0);
    EXPECT_DOUBLE_EQ(probe.Position()[1], 1.0);

    // One partner: straight away from it.
    Molecule one;
    one.Add(6);
    one.Add(6, 0, 1.5, 0);
    one.Bond(1, 2);
    CAtom& h1 = one.Add(1);
    CHydrogenPlacement::PlaceValenceAtom(&one[1], &h1);
    EXPECT_NEAR(h1.Position()[1], -1.0, 1e-12);
    EXPECT_NEAR(h1.Position()[0], 0.0, 1e-12);

    // One partner and a lone pair: nudged once along x, off the line.
    one[1].SetLoneElectrons(-2);
    CHydrogenPlacement::PlaceValenceAtom(&one[1], &h1);
    EXPECT_NEAR(h1.Position()[0], 0.2, 1e-12);
    EXPECT_NEAR(h1.Position()[1], -1.0, 1e-12);

    // Two partners on one line: along the normal of the bond vectors.
    Molecule linear;
    linear.Add(6);
    linear.Add(8, 1.2, 0, 0);
    linear.Add(8, -1.2, 0, 0);
    linear.Bond(1, 2);
    linear.Bond(1, 3);
    CAtom& h2 = linear.Add(1);
    CHydrogenPlacement::PlaceValenceAtom(&linear[1], &h2);
    EXPECT_NEAR(Distance(linear[1], h2), 1.0, 1e-12);
    EXPECT_NEAR(Angle(linear[2], linear[1], h2), 90.0, 1e-9);

    // Two partners at an angle: opposite the sum of the bond directions.
    Molecule bent;
    bent.Add(8);
    bent.Add(1, 1, 0, 0);
    bent.Add(1, 0, 1, 0);
    bent.Bond(1, 2);
    bent.Bond(1, 3);
    CAtom& h3 = bent.Add(1);
    CHydrogenPlacement::PlaceValenceAtom(&bent[1], &h3);
    EXPECT_NEAR(h3.Position()[0], -std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(h3.Position()[1], -std::sqrt(0.5), 1e-12);
}

TEST(HydrogenPlacement, ValenceAtomOnAPartnerThatCoincidesEnds)
{
    // Atom and partner in one place: the bond gives no direction and there is
    // no bond line to keep off, so the new atom goes the bond length along the
    // default direction and stays there.
    Molecule m;
    m.Add(8, 0.5, -0.25, 2);
    m.Add(6, 0.5, -0.25, 2);
    m.Bond(1, 2);
    m[1].SetLoneElectrons(4);
    CAtom& h = m.Add(1);
    CHydrogenPlacement::PlaceValenceAtom(&m[1], &h);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(std::isfinite(h.Position()[k]));
    EXPECT_NEAR(Distance(m[1], h), CHydrogenPlacement::ValenceBondLength, 1e-12);
    EXPECT_NEAR(h.Position()[0], 1.5, 1e-12);
}

TEST(HydrogenPlacement, SeparatesOnlyTerminalAtomsThatPointTheSameWay)
{
    Molecule m;
    m.Add(6);
    m.Add(1, 1, 0, 0);
    m.Add(1, 1, 0, 0);
    m.Add(6, 2, 0, 0); // same direction but not terminal: the pair 4-5 is skipped
    m.Add(6, 0, 2, 0);
    m.Add(6, 0, 3, 0);
    m.Bond(1, 2);
    m.Bond(1, 3);
    m.Bond(1, 4);
    m.Bond(4, 5);
    m.Bond(1, 6);
    m.Bond(6, 5);
    CHydrogenPlacement::SeparateCollinearTerminals(&m[1]);
    // The hydrogens are pulled apart and off the line of the carbon 4; the
    // carbons stay.
    EXPECT_LE(UnitDot(m[1], m[2], m[3]), CHydrogenPlacement::ParallelCosine);
    EXPECT_LE(UnitDot(m[1], m[2], m[4]), CHydrogenPlacement::ParallelCosine);
    EXPECT_LE(UnitDot(m[1], m[3], m[4]), CHydrogenPlacement::ParallelCosine);
    EXPECT_DOUBLE_EQ(m[4].Position()[0], 2.0);
    EXPECT_DOUBLE_EQ(m[5].Position()[1], 2.0);
    EXPECT_DOUBLE_EQ(m[6].Position()[1], 3.0);
}

struct NameCase
{
    const char* atomName;
    const char* symbol;
    int total;
    int count;
    int index;
    const char* expected;
};

class HydrogenNames : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(HydrogenNames, FollowTheHeavyAtomsName)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(CHydrogenPlacement::HydrogenName(QString::fromLatin1(c.atomName), QString::fromLatin1(c.symbol),
                                               c.total, c.count, c.index),
              QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, HydrogenNames,
                         ::testing::Values(NameCase{ "CB", "C", 2, 2, 0, "1HB " }, NameCase{ "CB", "C", 2, 2, 1, "2HB " },
                                           NameCase{ "CA", "C", 2, 2, 1, "2HA " }, NameCase{ "CA", "C", 1, 1, 0, " HA " },
                                           NameCase{ "N", "N", 1, 1, 0, " H  " }, NameCase{ " CA ", "C", 1, 1, 0, " HA " },
                                           NameCase{ "NE2", "N", 2, 1, 0, "2HE2" }, NameCase{ "CD1", "C", 3, 3, 2, "3HD1" },
                                           NameCase{ "OG1", "O", 1, 1, 0, " HG1" }, NameCase{ "ND2", "n", 2, 2, 0, "1HD2" },
                                           NameCase{ "C5'", "C", 2, 2, 1, "2H5'" }, NameCase{ "NZ", "N", 3, 3, 2, "3HZ " }));

TEST(HydrogenPlacement, NewAtomTakesTheLayerOfAnAtomWithItsOwnLayer)
{
    CAtom atom(6, 0, 0, 0), fresh(1, 0, 0, 0), plain(6, 0, 0, 0);
    CONIOMData low;
    low.m_Layer = CONIOMData::Low;
    low.m_LinkElement = 1;
    atom.SetONIOMData(low);
    CHydrogenPlacement::TakeLayer(&atom, &fresh);
    EXPECT_EQ(fresh.GetONIOMData().m_Layer, CONIOMData::Low);
    EXPECT_EQ(fresh.GetONIOMData().m_LinkElement, 0); // only the layer is taken
    CAtom other(1, 0, 0, 0);
    CHydrogenPlacement::TakeLayer(&plain, &other);
    EXPECT_FALSE(other.HasONIOMData());
}

} // namespace
