// Walks over the bond network of an atom list (connected atoms, branches
// beyond a bond, fragment marks, bond sides), the choice of the fragment
// atom to join, and the torsion searches that turn a joined fragment to its
// least crowded orientation.

#include "../atomlistsupport.h"
#include "../cellsupport.h"

#include "rbuilder/atoms/element.h"
#include "utils/math/mathutil.h"

#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <vector>

using testatomlist::Bond;
using testatomlist::Fill;

namespace {

std::vector<int> Tags(const CAtomPointerList& atoms)
{
    std::vector<int> tags;
    for (const CAtom* atom : atoms)
        tags.push_back(atom->Tag());
    return tags;
}

// A ring of six carbons, bonds 1-2, 2-3, ..., 6-1.
void FillRing(CAtomList& list)
{
    Fill(list, { { 6, 1.4, 0, 0 },
                 { 6, 0.7, 1.21, 0 },
                 { 6, -0.7, 1.21, 0 },
                 { 6, -1.4, 0, 0 },
                 { 6, -0.7, -1.21, 0 },
                 { 6, 0.7, -1.21, 0 } });
    for (int tag = 1; tag <= 6; ++tag)
        Bond(list, tag, tag % 6 + 1);
}

std::array<double, 3> PositionOf(const CAtom* atom)
{
    return { atom->Position()[0], atom->Position()[1], atom->Position()[2] };
}

// The angle (degrees) by which a matrix turns a point about the x axis.
double TurnAboutX(const double* m, double y, double z)
{
    double p[3] = { 0.0, y, z };
    CMathUtil::TransformPoint(m, p, 3);
    return CMathUtil::NormalizeAngle(std::atan2(p[2], p[1]) * RadiansToDegrees - std::atan2(z, y) * RadiansToDegrees,
                                     0, false);
}

double AngleGap(double a, double b)
{
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

} // namespace

// ---- Connected atoms and marks

TEST(AtomListFragments, ConnectedAtomsComeInDepthFirstOrder)
{
    CAtomList list;
    FillRing(list);
    CAtomPointerList out;
    list.CollectConnected(list.AtomAt(0), out, true, list.AtomAt(1));
    EXPECT_EQ(Tags(out), (std::vector<int> { 1, 6, 5, 4, 3 }));

    // Without clearing, atoms already collected are neither repeated nor
    // walked from again.
    out = { list.AtomAt(3) };
    list.CollectConnected(list.AtomAt(1), out, false, nullptr);
    EXPECT_EQ(Tags(out), (std::vector<int> { 4, 2, 1, 6, 5, 3 }));

    CAtomList other;
    FillRing(other);
    list.CollectConnected(other.AtomAt(0), out, true, nullptr);
    EXPECT_TRUE(out.isEmpty());
    list.CollectConnected(nullptr, out, true, nullptr);
    EXPECT_TRUE(out.isEmpty());
}

TEST(AtomListFragments, WalkEndsAtAtomsOfAnotherList)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 } });
    Bond(list, 1, 2);
    CAtomList other;
    Fill(other, { { 8, 3, 0, 0 }, { 1, 4, 0, 0 } });
    Bond(other, 1, 2);
    CBondList bonds = list.AtomAt(1)->GetBondList();
    bonds.AddBond(list.AtomAt(1), other.AtomAt(0), CBond::Single, 0);
    list.AtomAt(1)->SetBondList(bonds);
    CAtomPointerList out;
    list.CollectConnected(list.AtomAt(0), out, true, nullptr);
    EXPECT_EQ(out, (CAtomPointerList { list.AtomAt(0), list.AtomAt(1) }));
}

TEST(AtomListFragments, FragmentMarksCoverOneFragment)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 8, 9, 0, 0 }, { 1, 10, 0, 0 } });
    Bond(list, 1, 2);
    Bond(list, 3, 4);
    list.SetFragmentMoveMarksFrom(true, list.AtomAt(1));
    EXPECT_TRUE(list.AtomAt(0)->HasFlag(CAtom::FragmentMoveFlag));
    EXPECT_TRUE(list.AtomAt(1)->HasFlag(CAtom::FragmentMoveFlag));
    EXPECT_FALSE(list.AtomAt(2)->HasFlag(CAtom::FragmentMoveFlag));
    EXPECT_TRUE(list.HasFragmentMoveMarksFrom(true, list.AtomAt(0)));
    EXPECT_FALSE(list.HasFragmentMoveMarksFrom(false, list.AtomAt(3)));

    list.AtomAt(3)->SetFlag(CAtom::FragmentMoveFlag, true);
    EXPECT_TRUE(list.HasFragmentMoveMarksFrom(false, list.AtomAt(2)));
    EXPECT_FALSE(list.HasFragmentMoveMarksFrom(true, list.AtomAt(2)));
    // Nothing collected: none has the mark, and all of none have it.
    EXPECT_TRUE(list.HasFragmentMoveMarksFrom(true, nullptr));
    EXPECT_FALSE(list.HasFragmentMoveMarksFrom(false, nullptr));

    list.SetFragmentMoveMarksFrom(false, list.AtomAt(0));
    EXPECT_FALSE(list.AtomAt(0)->HasFlag(CAtom::FragmentMoveFlag));
    EXPECT_TRUE(list.AtomAt(3)->HasFlag(CAtom::FragmentMoveFlag));
}

TEST(AtomListFragments, BondSides)
{
    // Chain 1-2-3-4, with 5 on 2.
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 6, 3, 0, 0 }, { 6, 4.5, 0, 0 }, { 1, 1.5, 1, 0 } });
    Bond(list, 1, 2);
    Bond(list, 2, 3);
    Bond(list, 3, 4);
    Bond(list, 2, 5);
    CAtom* a[6] = { nullptr, list.AtomAt(0), list.AtomAt(1), list.AtomAt(2), list.AtomAt(3), list.AtomAt(4) };
    EXPECT_TRUE(list.BondSideContainsAny(a[2], a[3], { a[1], a[4] }));
    EXPECT_FALSE(list.BondSideContainsAny(a[2], a[3], { a[1], a[5] }));
    EXPECT_TRUE(list.BondSideContainsAny(a[3], a[2], { a[5] }));
    // A terminal far atom, atoms that are not bonded, nothing to look for.
    EXPECT_FALSE(list.BondSideContainsAny(a[3], a[4], { a[4] }));
    EXPECT_FALSE(list.BondSideContainsAny(a[1], a[3], { a[4] }));
    EXPECT_FALSE(list.BondSideContainsAny(a[2], a[3], {}));
    EXPECT_FALSE(list.BondSideContainsAny(nullptr, a[3], { a[4] }));
}

TEST(AtomListFragments, BranchIntoARingIsVoid)
{
    CAtomList list;
    Fill(list, { { 6, 1.4, 0, 0 },
                 { 6, 0.7, 1.21, 0 },
                 { 6, -0.7, 1.21, 0 },
                 { 6, -1.4, 0, 0 },
                 { 6, -0.7, -1.21, 0 },
                 { 6, 0.7, -1.21, 0 },
                 { 1, 2.4, 0, 0 },
                 { 1, 3.0, 0.8, 0 } });
    for (int tag = 1; tag <= 6; ++tag)
        Bond(list, tag, tag % 6 + 1);
    Bond(list, 1, 7);
    Bond(list, 7, 8);
    CAtom* g = list.AtomAt(0);
    CAtom* i = list.AtomAt(1);

    CAtomPointerList out { g };
    EXPECT_FALSE(CAtomList::CollectBranch(g, list.AtomAt(5), { i }, {}, out));
    EXPECT_TRUE(out.isEmpty());

    out = { g };
    EXPECT_TRUE(CAtomList::CollectBranch(g, list.AtomAt(6), { i }, {}, out));
    EXPECT_EQ(Tags(out), (std::vector<int> { 1, 7, 8 }));

    // A skipped atom is left out, and as the start it ends the walk.
    out = { g };
    EXPECT_TRUE(CAtomList::CollectBranch(g, list.AtomAt(6), { i }, { list.AtomAt(7) }, out));
    EXPECT_EQ(Tags(out), (std::vector<int> { 1, 7 }));
    EXPECT_FALSE(CAtomList::CollectBranch(g, list.AtomAt(6), {}, { list.AtomAt(6) }, out));
    EXPECT_EQ(Tags(out), (std::vector<int> { 1, 7 }));
    EXPECT_TRUE(CAtomList::CollectBranch(g, nullptr, { i }, {}, out));
}

// ---- The atom to join

// A fragment C1-?2 and N3-?4 (open valences of one bond) with O5 marked
// hot; a target with an open valence on carbon and one on sulphur.
class ChooseHotAtomTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Fill(fragment, { { 6, 0, 0, 0 }, { FirstOpenValenceElement, 1, 0, 0 }, { 7, 3, 0, 0 },
                         { FirstOpenValenceElement, 4, 0, 0 }, { 8, 6, 0, 0 } });
        Bond(fragment, 1, 2);
        Bond(fragment, 3, 4);
        fragment.SetHotAtom(fragment.AtomAt(4));
        Fill(target, { { 6, 0, 0, 0 }, { FirstOpenValenceElement, 1, 0, 0 }, { 16, 5, 0, 0 },
                       { FirstOpenValenceElement, 6, 0, 0 } });
        Bond(target, 1, 2);
        Bond(target, 3, 4);
    }

    CAtomList fragment;
    CAtomList target;
};

TEST_F(ChooseHotAtomTest, OpenValencesPairCarbonWithNitrogen)
{
    EXPECT_EQ(fragment.ChooseHotAtom(&target, target.AtomAt(1), true), fragment.AtomAt(2));
    // Without pairing, or with a partner that pairs with nothing, the
    // default choice (the partner of the first open valence) comes first.
    EXPECT_EQ(fragment.ChooseHotAtom(&target, target.AtomAt(1), false), fragment.AtomAt(0));
    EXPECT_EQ(fragment.ChooseHotAtom(&target, target.AtomAt(3), true), fragment.AtomAt(0));
}

TEST_F(ChooseHotAtomTest, WithoutAUsableTargetTheMarkedAtomComesFirst)
{
    EXPECT_EQ(fragment.ChooseHotAtom(nullptr, nullptr, true), fragment.AtomAt(4));
    EXPECT_EQ(fragment.ChooseHotAtom(&target, fragment.AtomAt(1), true), fragment.AtomAt(4));
    EXPECT_EQ(fragment.ChooseHotAtom(&target, target.AtomAt(0), true), fragment.AtomAt(4));
}

// ---- Torsion search

TEST(AtomListTorsion, LoneBondTurnsByTheFirstCoarseStep)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 } });
    Bond(list, 1, 2);
    double m[16];
    EXPECT_DOUBLE_EQ(CAtomList::FindBestTorsion(true, list.AtomAt(0), list.AtomAt(1), m), 2.0);
    EXPECT_NEAR(TurnAboutX(m, 1.0, 0.0), 2.0, 1e-9);
    EXPECT_NEAR(m[12], 0.0, 1e-12);

    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 } });
    EXPECT_EQ(CAtomList::FindBestTorsion(true, list.AtomAt(0), list.AtomAt(1), m), 0.0);
    EXPECT_EQ(m[0], 1.0);
    EXPECT_EQ(CAtomList::FindBestTorsion(true, nullptr, list.AtomAt(1), m), 0.0);
}

TEST(AtomListTorsion, SubstituentsEndUpOpposite)
{
    // Cl-C1-C2-Cl starting cis about the x axis: half a turn makes it anti.
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 17, -0.5, 1.4, 0 }, { 17, 2.0, 1.4, 0 } });
    Bond(list, 1, 2);
    Bond(list, 1, 3);
    Bond(list, 2, 4);
    const auto before = PositionOf(list.AtomAt(2));
    double m[16];
    const double angle = CAtomList::FindBestTorsion(false, list.AtomAt(0), list.AtomAt(1), m);
    EXPECT_NEAR(angle, 180.0, 1e-3);
    EXPECT_NEAR(TurnAboutX(m, 1.0, 0.0), 180.0, 1e-3);
    for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(list.AtomAt(2)->Position()[a], before[size_t(a)], 1e-9);
}

TEST(AtomListTorsion, LargerSideStaysAndTheSmallerOneTurns)
{
    // Two chlorines on C1 at 0 and 120 degrees about the axis, one on C2
    // at 0: the best place for it is 240 degrees relative to C1's side,
    // reached by turning C1's side by 120.
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 },
                 { 6, 1.5, 0, 0 },
                 { 17, -0.5, 1.4, 0 },
                 { 17, -0.5, 1.4 * std::cos(2 * Pi / 3), 1.4 * std::sin(2 * Pi / 3) },
                 { 17, 2.0, 1.4, 0 } });
    Bond(list, 1, 2);
    Bond(list, 1, 3);
    Bond(list, 1, 4);
    Bond(list, 2, 5);
    const auto before = PositionOf(list.AtomAt(4));
    double m[16];
    EXPECT_NEAR(CAtomList::FindBestTorsion(false, list.AtomAt(0), list.AtomAt(1), m), 120.0, 1e-3);
    for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(list.AtomAt(4)->Position()[a], before[size_t(a)], 1e-9);
}

TEST(AtomListTorsion, BestAngleOfAFullTurnComesBackNearZero)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 17, -0.5, 1.4, 0 }, { 17, 2.0, -1.4, 0 } });
    Bond(list, 1, 2);
    Bond(list, 1, 3);
    Bond(list, 2, 4);
    double m[16];
    const double angle = CAtomList::FindBestTorsion(false, list.AtomAt(0), list.AtomAt(1), m);
    EXPECT_GE(angle, 0.0);
    EXPECT_LT(angle, 360.0);
    EXPECT_LT(AngleGap(angle, 0.0), 1e-3);
}

TEST(AtomListTorsion, DoubleBondBringsThePlanesTogether)
{
    // C1=C2 along x; C1's other bonds lie in the xy plane, C2's in the xz
    // plane: the normals are 90 degrees apart.
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 },
                 { 6, 1.3, 0, 0 },
                 { 1, -0.5, 0.9, 0 },
                 { 1, -0.5, -0.9, 0 },
                 { 1, 1.8, 0, 0.9 },
                 { 1, 1.8, 0, -0.9 } });
    Bond(list, 1, 2, CBond::Double);
    Bond(list, 1, 3);
    Bond(list, 1, 4);
    Bond(list, 2, 5);
    Bond(list, 2, 6);
    double m[16];
    EXPECT_NEAR(CAtomList::FindBestTorsion(true, list.AtomAt(0), list.AtomAt(1), m), 90.0, 1e-9);
    EXPECT_NEAR(TurnAboutX(m, 1.0, 0.0), 90.0, 1e-9);

    // Ends whose other bonds lie in one line have no plane to match.
    list.AtomAt(3)->SetPosition(0.5, -0.9, 0.0);
    EXPECT_EQ(CAtomList::FindBestTorsion(true, list.AtomAt(0), list.AtomAt(1), m), 0.0);
    EXPECT_EQ(m[5], 1.0);
}

TEST(AtomListTorsion, ConjugatedEndsTurnTrans)
{
    // C3=C1-C2=C4 with a hydrogen more on C1 and C2, about the x axis: C4
    // points along +y, C3 60 degrees towards -z, so looking from C2 to C1
    // the dihedral C4-C2-C1-C3 is +60; that gives -120, and the matrix
    // makes it 180.
    CAtomList list;
    const double y60 = 1.3 * std::cos(Pi / 3);
    const double z60 = 1.3 * std::sin(Pi / 3);
    Fill(list, { { 6, 0, 0, 0 },
                 { 6, 1.5, 0, 0 },
                 { 6, -0.6, y60, -z60 },
                 { 6, 2.1, 1.3, 0 },
                 { 1, -0.6, -0.9, 0.3 },
                 { 1, 2.1, -0.9, 0.2 } });
    Bond(list, 1, 2);
    Bond(list, 1, 3, CBond::Double);
    Bond(list, 2, 4, CBond::Double);
    Bond(list, 1, 5);
    Bond(list, 2, 6);
    CAtom* g = list.AtomAt(0);
    CAtom* i = list.AtomAt(1);
    const double dihedral =
        CMathUtil::DihedralDegrees(list.AtomAt(3)->Position(), i->Position(), g->Position(), list.AtomAt(2)->Position());
    ASSERT_NEAR(dihedral, 60.0, 1e-9);
    double m[16];
    EXPECT_NEAR(CAtomList::FindBestTorsion(true, g, i, m), -120.0, 1e-9);
    double turned[3] = { list.AtomAt(2)->Position()[0], list.AtomAt(2)->Position()[1],
                         list.AtomAt(2)->Position()[2] };
    CMathUtil::TransformPoint(m, turned, 3);
    EXPECT_LT(AngleGap(CMathUtil::DihedralDegrees(list.AtomAt(3)->Position(), i->Position(), g->Position(), turned),
                       180.0),
              1e-9);
}

// The planar rules on a structure in a cell whose lattice vectors point
// out of the planes of the join: a bond of the second end across a cell face
// reaches its partner's image, which sits where the partner sits in the
// plain cases above, so the turn is theirs; the partner's own position in
// the home cell would tilt the plane or flip cis and trans.
struct PeriodicTorsionCase
{
    const char* name;
    bool conjugated;  // the conjugated ends above, else the double bond
    int partner;      // tag of the second end's partner put in the home cell
    int code;         // the second end's cell code for that bond
    double expected;  // the turn of the plain case
};

void PrintTo(const PeriodicTorsionCase& c, std::ostream* out)
{
    *out << c.name;
}

class AtomListPeriodicTorsion : public ::testing::TestWithParam<PeriodicTorsionCase>
{
};

TEST_P(AtomListPeriodicTorsion, BondsAcrossACellFaceReachThePartnersImage)
{
    const PeriodicTorsionCase& c = GetParam();
    CPBCData cell;
    cellsupport::PlaceCell(cell, { "box", 3, { -3, -3, -3 }, { 0, 9, 0 }, { 0, 0, 8 }, { 7, 0, 0 } });
    double shift[3] = { 0, 0, 0 };
    const double steps[3] = { c.code & CPBCData::PlusA ? 1.0 : c.code & CPBCData::MinusA ? -1.0 : 0.0,
                              c.code & CPBCData::PlusB ? 1.0 : c.code & CPBCData::MinusB ? -1.0 : 0.0,
                              c.code & CPBCData::PlusC ? 1.0 : c.code & CPBCData::MinusC ? -1.0 : 0.0 };
    const double lattice[3][3] = { { 0, 9, 0 }, { 0, 0, 8 }, { 7, 0, 0 } };
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(cell.LatticeVector(k), nullptr);
        for (int x = 0; x < 3; ++x)
            ASSERT_NEAR(cell.LatticeVector(k)[x], lattice[k][x], 1e-12);
        for (int x = 0; x < 3; ++x)
            shift[x] += steps[k] * lattice[k][x];
    }

    CAtomList list;
    const double y60 = 1.3 * std::cos(Pi / 3);
    const double z60 = 1.3 * std::sin(Pi / 3);
    if (c.conjugated) {
        Fill(list, { { 6, 0, 0, 0 },
                     { 6, 1.5, 0, 0 },
                     { 6, -0.6, y60, -z60 },
                     { 6, 2.1, 1.3, 0 },
                     { 1, -0.6, -0.9, 0.3 },
                     { 1, 2.1, -0.9, 0.2 } });
    } else {
        Fill(list, { { 6, 0, 0, 0 },
                     { 6, 1.3, 0, 0 },
                     { 1, -0.5, 0.9, 0 },
                     { 1, -0.5, -0.9, 0 },
                     { 1, 1.8, 0, 0.9 },
                     { 1, 1.8, 0, -0.9 } });
    }
    CAtom* g = list.AtomAt(0);
    CAtom* i = list.AtomAt(1);
    CAtom* moved = list.AtomByTag(c.partner);
    const double image[3] = { moved->Position()[0], moved->Position()[1], moved->Position()[2] };
    moved->SetPosition(image[0] - shift[0], image[1] - shift[1], image[2] - shift[2]);

    // The second end's record names the image; the partner's the mirror.
    auto bond = [&](int tag1, int tag2, int type) {
        const int code = tag1 == 2 && tag2 == c.partner ? c.code : 0;
        CAtom* a = list.AtomByTag(tag1);
        CAtom* b = list.AtomByTag(tag2);
        CBondList first = a->GetBondList();
        first.AddBond(a, b, type, code);
        a->SetBondList(first);
        CBondList second = b->GetBondList();
        second.AddBond(b, a, type, CPBCData::OppositeFlags(code));
        b->SetBondList(second);
    };
    if (c.conjugated) {
        bond(1, 2, CBond::Single);
        bond(1, 3, CBond::Double);
        bond(2, 4, CBond::Double);
        bond(1, 5, CBond::Single);
        bond(2, 6, CBond::Single);
    } else {
        bond(1, 2, CBond::Double);
        bond(1, 3, CBond::Single);
        bond(1, 4, CBond::Single);
        bond(2, 5, CBond::Single);
        bond(2, 6, CBond::Single);
    }

    double m[16];
    EXPECT_NEAR(CAtomList::FindBestTorsion(true, g, i, m, &cell), c.expected, 1e-9);
    if (!c.conjugated) {
        EXPECT_NEAR(TurnAboutX(m, 1.0, 0.0), c.expected, 1e-9);
        return;
    }
    // Trans to the image of the second end's double-bond partner.
    double turned[3] = { list.AtomAt(2)->Position()[0], list.AtomAt(2)->Position()[1], list.AtomAt(2)->Position()[2] };
    CMathUtil::TransformPoint(m, turned, 3);
    EXPECT_LT(AngleGap(CMathUtil::DihedralDegrees(image, i->Position(), g->Position(), turned), 180.0), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Torsion, AtomListPeriodicTorsion,
    ::testing::Values(PeriodicTorsionCase { "double_across_plus_a", false, 5, CPBCData::PlusA, 90.0 },
                      PeriodicTorsionCase { "double_across_a_and_minus_b", false, 6,
                                            CPBCData::PlusA | CPBCData::MinusB, 90.0 },
                      PeriodicTorsionCase { "double_inside_the_cell", false, 5, 0, 90.0 },
                      PeriodicTorsionCase { "conjugated_across_plus_a", true, 4, CPBCData::PlusA, -120.0 },
                      PeriodicTorsionCase { "conjugated_across_minus_b", true, 4, CPBCData::MinusB, -120.0 }));

TEST(AtomListTorsion, TwoAnchorsTurnAboutTheirMidpoint)
{
    // Atom 1 joined to atoms 2 and 3, whose midpoint lies on the x axis;
    // the chlorines on 1 and on 2 start on the same side.
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 },
                 { 6, 1.5, 0.6, 0 },
                 { 6, 1.5, -0.6, 0 },
                 { 17, -0.5, 1.4, 0 },
                 { 17, 2.2, 1.6, 0 } });
    Bond(list, 1, 2);
    Bond(list, 1, 3);
    Bond(list, 1, 4);
    Bond(list, 2, 5);
    double m[16];
    const double angle = CAtomList::FindBestTwoAnchorRotation(list.AtomAt(0), list.AtomAt(1), list.AtomAt(2), m);
    EXPECT_NEAR(angle, 180.0, 1e-3);
    EXPECT_NEAR(TurnAboutX(m, 1.0, 0.0), 180.0, 1e-3);
    EXPECT_NEAR(list.AtomAt(3)->Position()[1], 1.4, 1e-9);
    EXPECT_EQ(CAtomList::FindBestTwoAnchorRotation(list.AtomAt(0), nullptr, list.AtomAt(2), m), 0.0);
}
