// Z-matrix rows of an atom list: conversion of rows to Cartesian coordinates
// (dihedral and second-angle rows, the first three atoms, failures), the
// choice of reference atoms from the geometry and the bonds, and the update
// of a range with its messages.

#include "../atomlistsupport.h"

#include "main/window/appwindow.h"
#include "rbuilder/building/internalcoord.h"
#include "utils/core/error.h"
#include "utils/math/mathutil.h"

#include <QSignalSpy>
#include <QStatusBar>
#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <random>
#include <tuple>
#include <vector>

using testatomlist::AtomRow;
using testatomlist::Bond;
using testatomlist::Fill;

namespace {

double Sin(double degrees)
{
    return std::sin(degrees * DegreesToRadians);
}

double Cos(double degrees)
{
    return std::cos(degrees * DegreesToRadians);
}

void ExpectZMatrixAt(const CAtom* atom, double x, double y, double z, double tolerance = 1e-9)
{
    EXPECT_NEAR(atom->Position()[0], x, tolerance);
    EXPECT_NEAR(atom->Position()[1], y, tolerance);
    EXPECT_NEAR(atom->Position()[2], z, tolerance);
}

// Difference of two angles in degrees, folded into [0, 180].
double ZMatrixAngleGap(double a, double b)
{
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// A molecule-like tree: each new atom hangs 1.0 to 1.6 Angstrom off an
// earlier one, with a bond angle of 100 to 125 degrees to that atom's own
// parent and no atom closer than 1.0 to another. Bonded to its parent.
void FillBranchedMolecule(CAtomList& list, int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    std::vector<int> parent(size_t(count), -1);
    std::vector<std::array<double, 3>> points;
    points.push_back({ 0.0, 0.0, 0.0 });
    while (int(points.size()) < count) {
        const int i = int(points.size());
        const int p = i == 1 ? 0 : int(std::uniform_int_distribution<int>(std::max(1, i - 3), i - 1)(random));
        double direction[3] = { uniform(random), uniform(random), uniform(random) };
        const double length = 1.0 + 0.3 * (uniform(random) + 1.0);
        CMathUtil::VectorNormalize(direction, 3);
        std::array<double, 3> candidate;
        for (int a = 0; a < 3; ++a)
            candidate[size_t(a)] = points[size_t(p)][size_t(a)] + length * direction[a];
        if (parent[size_t(p)] >= 0) {
            const double angle = CMathUtil::AngleDegrees(candidate.data(), points[size_t(p)].data(),
                                                         points[size_t(parent[size_t(p)])].data(), 3);
            if (angle < 100.0 || angle > 125.0)
                continue;
        }
        bool crowded = false;
        for (size_t k = 0; k < points.size() && !crowded; ++k)
            crowded = k != size_t(p) && CMathUtil::Distance(points[k].data(), candidate.data(), 3) < 1.0;
        if (crowded)
            continue;
        parent[size_t(i)] = p;
        points.push_back(candidate);
    }
    list.Reset(count);
    for (int i = 0; i < count; ++i) {
        list.AtomAt(i)->Set(6, points[size_t(i)][0], points[size_t(i)][1], points[size_t(i)][2]);
        list.AtomAt(i)->SetTag(i + 1);
    }
    for (int i = 1; i < count; ++i)
        Bond(list, i + 1, parent[size_t(i)] + 1);
    list.SetCoordinateSource(4);
}

CInternalCoord RowOf(CAtom* atom, CAtom* na, CAtom* nb, CAtom* nc, double r, double angle, double third,
                     int kind = 0)
{
    CInternalCoord row;
    row.m_Atom = atom;
    row.m_NA = na;
    row.m_NB = nb;
    row.m_NC = nc;
    row.m_BondLength = r;
    row.m_Angle = angle;
    row.m_ThirdValue = third;
    row.m_Kind = kind;
    return row;
}

} // namespace

// ---- Round trip: rows from a geometry give the geometry back

class ZMatrixRoundTrip : public ::testing::TestWithParam<std::tuple<bool, double, bool>>
{
};

TEST_P(ZMatrixRoundTrip, ThirtyAtomsKeepDistancesAndDihedrals)
{
    const auto [alongZ, angleLimit, useBonds] = GetParam();
    CAtomList list;
    FillBranchedMolecule(list, 30, 20261216u);
    const int count = list.Count();
    std::vector<std::array<double, 3>> before;
    for (int i = 0; i < count; ++i)
        before.push_back({ list.AtomAt(i)->Position()[0], list.AtomAt(i)->Position()[1],
                           list.AtomAt(i)->Position()[2] });

    EXPECT_EQ(list.UpdateInternalCoordinateData(true, 0, -1, angleLimit, useBonds), nullptr);
    for (int i = 3; i < count; ++i)
        ASSERT_NE(list.AtomAt(i)->GetInternalCoord().m_NC, nullptr) << "atom " << i + 1;

    // The rows are now the master copy; the old positions must not matter.
    for (int i = 0; i < count; ++i)
        list.AtomAt(i)->SetPosition(7.0 * i, -3.0, 11.0);
    list.SetCoordinateSource(5);
    EXPECT_EQ(list.InternalToCartesian(alongZ, 0, -1), nullptr);
    EXPECT_EQ(list.CoordinateSource(), 4);

    const double r12 = CMathUtil::Distance(before[0].data(), before[1].data(), 3);
    if (alongZ)
        ExpectZMatrixAt(list.AtomAt(1), 0, 0, r12);
    else
        ExpectZMatrixAt(list.AtomAt(1), r12, 0, 0);

    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            const double wanted = CMathUtil::Distance(before[size_t(i)].data(), before[size_t(j)].data(), 3);
            const double got = CMathUtil::Distance(list.AtomAt(i)->Position(), list.AtomAt(j)->Position(), 3);
            EXPECT_NEAR(got, wanted, 1e-6) << "atoms " << i + 1 << " and " << j + 1;
        }
    }
    // A mirror image keeps every distance; the dihedrals tell it apart.
    for (int i = 3; i < count; ++i) {
        const CInternalCoord& row = list.AtomAt(i)->GetInternalCoord();
        const double* p = before[size_t(i)].data();
        const double wanted = CMathUtil::DihedralDegrees(p, before[size_t(row.m_NA->Tag() - 1)].data(),
                                                         before[size_t(row.m_NB->Tag() - 1)].data(),
                                                         before[size_t(row.m_NC->Tag() - 1)].data());
        EXPECT_LT(ZMatrixAngleGap(row.m_ThirdValue, wanted), 1e-9) << "atom " << i + 1;
        EXPECT_LT(ZMatrixAngleGap(row.MeasuredValue(2), row.m_ThirdValue), 1e-6) << "atom " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(AtomListZMatrix, ZMatrixRoundTrip,
                         ::testing::Values(std::make_tuple(true, 180.0, false), std::make_tuple(false, 180.0, false),
                                           std::make_tuple(true, 160.0, true)));

// ---- Conversion of single rows

struct LeadingCase
{
    bool alongZ;
    int thirdBondedTo; // tag of atom 3's NA
    double x, y, z;    // where atom 3 lands (r 1.5, angle 100, first bond 1.0)
};

class ZMatrixLeadingAtoms : public ::testing::TestWithParam<LeadingCase>
{
};

TEST_P(ZMatrixLeadingAtoms, ThirdAtomLiesInThePlaneOfTheFirstBond)
{
    const LeadingCase c = GetParam();
    CAtomList list;
    Fill(list, { { 6, 5, 5, 5 }, { 6, -4, 2, 9 }, { 8, 1, 1, 1 } });
    CAtom* a1 = list.AtomAt(0);
    CAtom* a2 = list.AtomAt(1);
    CAtom* a3 = list.AtomAt(2);
    a1->SetInternalCoord(RowOf(a1, nullptr, nullptr, nullptr, HUGE_VAL, HUGE_VAL, HUGE_VAL));
    a2->SetInternalCoord(RowOf(a2, a1, nullptr, nullptr, 1.0, HUGE_VAL, HUGE_VAL));
    CAtom* na = c.thirdBondedTo == 1 ? a1 : a2;
    a3->SetInternalCoord(RowOf(a3, na, na == a1 ? a2 : a1, nullptr, 1.5, 100.0, HUGE_VAL));

    EXPECT_EQ(list.InternalToCartesian(c.alongZ, 0, -1), nullptr);
    ExpectZMatrixAt(a1, 0, 0, 0);
    ExpectZMatrixAt(a2, c.alongZ ? 0.0 : 1.0, 0, c.alongZ ? 1.0 : 0.0);
    ExpectZMatrixAt(a3, c.x, c.y, c.z);
}

INSTANTIATE_TEST_SUITE_P(
    AtomListZMatrix, ZMatrixLeadingAtoms,
    ::testing::Values(LeadingCase { true, 1, 1.5 * Sin(100), 0, 1.5 * Cos(100) },
                      LeadingCase { true, 2, 1.5 * Sin(100), 0, 1.0 - 1.5 * Cos(100) },
                      LeadingCase { false, 1, 1.5 * Cos(100), 1.5 * Sin(100), 0 },
                      LeadingCase { false, 2, 1.0 - 1.5 * Cos(100), 1.5 * Sin(100), 0 }));

// Four atoms: NA at the origin, NB on +x, NC in the xy plane, and the atom
// to place.
class ZMatrixFourAtoms : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Fill(list, { { 6, 0, 0, 0 }, { 6, 1.2, 0, 0 }, { 6, -0.3, 1.1, 0 }, { 8, 9, 9, 9 }, { 1, 4, 4, 4 } });
        list.SetCoordinateSource(5);
    }
    CAtom* At(int tag) { return list.AtomByTag(tag); }
    void SetRow(double r, double angle, double third, int kind)
    {
        At(4)->SetInternalCoord(RowOf(At(4), At(1), At(2), At(3), r, angle, third, kind));
    }

    CAtomList list;
};

TEST_F(ZMatrixFourAtoms, StraightAnglesPlaceTheAtomOnTheLineOfItsReferences)
{
    SetRow(1.3, 180.0, 40.0, 0);
    EXPECT_EQ(list.InternalToCartesian(true, 3, -1), nullptr);
    ExpectZMatrixAt(At(4), -1.3, 0, 0);

    SetRow(0.7, 0.0, -75.0, 0);
    EXPECT_EQ(list.InternalToCartesian(true, 3, 3), nullptr);
    ExpectZMatrixAt(At(4), 0.7, 0, 0);
}

TEST_F(ZMatrixFourAtoms, DihedralRowKeepsItsSign)
{
    // With NB along +x and NC along +y: looking from NA towards NB, a
    // dihedral of +90 turns the atom clockwise from NC, onto -z. With NB
    // along +z it lands on +x. A very short NA-NB along x still gives a
    // direction.
    struct Case
    {
        double nb[3];
        double nc[3];
        double expected[3];
    };
    for (const Case& c : { Case { { 1.2, 0, 0 }, { -0.3, 1.1, 0 }, { 0, 0, -1 } },
                           Case { { 0, 0, 1.2 }, { 0, 1, 0 }, { 1, 0, 0 } },
                           Case { { 0.05, 0, 0 }, { 0, 1, 0 }, { 0, 0, -1 } } }) {
        At(2)->SetPosition(c.nb);
        At(3)->SetPosition(c.nc);
        SetRow(1.0, 90.0, 90.0, 0);
        EXPECT_EQ(list.InternalToCartesian(true, 3, 3), nullptr);
        ExpectZMatrixAt(At(4), c.expected[0], c.expected[1], c.expected[2]);
    }
}

TEST_F(ZMatrixFourAtoms, SecondAngleRowsPlaceTheAtomOnEitherSide)
{
    // A point off the plane of the references, with its distance to NA and
    // its angles to NB and NC; kind +1 is the side of (NA - NC) x (NB - NA),
    // which is +z here, kind -1 the mirror image.
    const double p[3] = { 0.4, 0.5, 0.9 };
    const double r = CMathUtil::Distance(p, At(1)->Position(), 3);
    const double toNB = CMathUtil::AngleDegrees(p, At(1)->Position(), At(2)->Position(), 3);
    const double toNC = CMathUtil::AngleDegrees(p, At(1)->Position(), At(3)->Position(), 3);

    SetRow(r, toNB, toNC, 1);
    EXPECT_EQ(list.InternalToCartesian(true, 3, 3), nullptr);
    ExpectZMatrixAt(At(4), 0.4, 0.5, 0.9);

    SetRow(r, toNB, toNC, -1);
    EXPECT_EQ(list.BAAToXYZ(At(4)), nullptr);
    ExpectZMatrixAt(At(4), 0.4, 0.5, -0.9);
}

TEST_F(ZMatrixFourAtoms, SecondAnglesAddingUpToAFullTurnStayInThePlane)
{
    // NB along +x and NC along +y (angle 90): 135 degrees to both points
    // along (-1, -1, 0), whichever side the kind asks for.
    At(3)->SetPosition(0, 2, 0);
    for (int kind : { 1, -1 }) {
        SetRow(2.0, 135.0, 135.0, kind);
        EXPECT_EQ(list.BAAToXYZ(At(4)), nullptr);
        ExpectZMatrixAt(At(4), -std::sqrt(2.0), -std::sqrt(2.0), 0);
    }
}

struct SecondAngleFailure
{
    const char* name;
    double ncX, ncY; // where NC is moved to
    double angle, third;
    int kind;
    const char* text;
};

class ZMatrixSecondAngleFailure : public ZMatrixFourAtoms, public ::testing::WithParamInterface<SecondAngleFailure>
{
};

TEST_P(ZMatrixSecondAngleFailure, StopsTheConversionAtThatAtom)
{
    const SecondAngleFailure c = GetParam();
    At(3)->SetPosition(c.ncX, c.ncY, 0);
    SetRow(1.0, c.angle, c.third, c.kind);
    // Atom 5 would be placed, were the conversion to reach it.
    At(5)->SetInternalCoord(RowOf(At(5), At(1), At(2), At(4), 1.0, 90.0, 90.0));

    const std::unique_ptr<CError> error = list.InternalToCartesian(true, 3, -1);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Text(), QString::fromLatin1(c.text));
    EXPECT_EQ(error->Severity(), CError::Error);
    ExpectZMatrixAt(At(4), 9, 9, 9);
    ExpectZMatrixAt(At(5), 4, 4, 4);
    EXPECT_EQ(list.CoordinateSource(), 5);
}

INSTANTIATE_TEST_SUITE_P(
    AtomListZMatrix, ZMatrixSecondAngleFailure,
    ::testing::Values(
        SecondAngleFailure { "KindTwo", -0.3, 1.1, 100, 100, 2,
                             "Bad second bond angle type for atom 4 in CAtomList::BAAToXYZ()" },
        SecondAngleFailure { "NCOnNA", 0, 0, 100, 100, 1, "Bad second bond angle for atom 4 in CAtomList::BAAToXYZ()" },
        SecondAngleFailure { "ReferencesInALine", -2, 0, 100, 100, 1,
                             "Bad second bond angle for atom 4 in CAtomList::BAAToXYZ()" },
        // 10 degrees from each of two directions 90 degrees apart: no such
        // direction exists.
        SecondAngleFailure { "AnglesTooSmall", 0, 1, 10, 10, -1,
                             "Bad second bond angle for atom 4 in CAtomList::BAAToXYZ()" }),
    [](const ::testing::TestParamInfo<SecondAngleFailure>& info) { return info.param.name; });

TEST_F(ZMatrixFourAtoms, IncompleteSecondAngleRowIsReported)
{
    CInternalCoord row = RowOf(At(4), At(1), At(2), At(3), 1.0, 100.0, HUGE_VAL, 1);
    At(4)->SetInternalCoord(row);
    const std::unique_ptr<CError> error = list.BAAToXYZ(At(4));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Text(),
              QStringLiteral("Second bond angle data inconsistency for atom 4 in CAtomList::BAAToXYZ()"));
    EXPECT_EQ(list.BAAToXYZ(nullptr)->Text(),
              QStringLiteral("Invalid atom (null atom pointer) in CAtomList::BAAToXYZ()"));
}

TEST_F(ZMatrixFourAtoms, InvalidRangeMovesNothing)
{
    SetRow(1.0, 90.0, 90.0, 0);
    for (auto range : { std::make_pair(5, 7), std::make_pair(-1, 2), std::make_pair(2, 9) }) {
        const std::unique_ptr<CError> error = list.InternalToCartesian(true, range.first, range.second);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->Text(),
                  QStringLiteral("Invalid index argument(s) to converting internal coordinates to Cartesian()"));
        EXPECT_EQ(error->Severity(), CError::Error);
    }
    ExpectZMatrixAt(At(4), 9, 9, 9);
    EXPECT_EQ(list.CoordinateSource(), 5);
}

// ---- Choice of reference atoms

TEST(AtomListZMatrixConnect, ThirdAtomTakesTheOtherLeadingAtomAsNB)
{
    struct Case
    {
        double x, y;
        bool bondToSecond;
        int na, nb;
    };
    // Nearer to atom 1, nearer to atom 2, and nearer to atom 1 but bonded
    // to atom 2 only.
    for (const Case& c : { Case { -0.5, 1.0, false, 1, 2 }, Case { 2.0, 1.0, false, 2, 1 },
                           Case { -0.5, 1.0, true, 2, 1 } }) {
        CAtomList list;
        Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 8, c.x, c.y, 0 } });
        if (c.bondToSecond)
            Bond(list, 3, 2);
        EXPECT_EQ(list.UpdateInternalCoordinateData(true, 0, -1, 180.0, c.bondToSecond), nullptr);
        const CInternalCoord& row = list.AtomAt(2)->GetInternalCoord();
        EXPECT_EQ(row.m_NA, list.AtomByTag(c.na));
        EXPECT_EQ(row.m_NB, list.AtomByTag(c.nb));
        EXPECT_EQ(row.m_NC, nullptr);
        EXPECT_NEAR(row.m_BondLength, CMathUtil::Distance(list.AtomAt(2)->Position(), row.m_NA->Position(), 3),
                    1e-12);
        EXPECT_EQ(list.AtomAt(1)->GetInternalCoord().m_NA, list.AtomAt(0));
        EXPECT_EQ(list.AtomAt(0)->GetInternalCoord().m_NA, nullptr);
    }
}

TEST(AtomListZMatrixConnect, BondedPartnerIsPreferredAsNA)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 6, 2.0, 1.4, 0 }, { 8, 2.2, 2.3, 0.5 } });
    Bond(list, 4, 2);
    for (bool useBonds : { false, true }) {
        EXPECT_EQ(list.UpdateInternalCoordinateData(true, 0, -1, 180.0, useBonds), nullptr);
        EXPECT_EQ(list.AtomAt(3)->GetInternalCoord().m_NA, list.AtomByTag(useBonds ? 2 : 3));
    }
}

// NB candidates around NA (the origin): atom 2 at 1.5 makes 165 degrees
// with the atom, atom 3 at 2.0 makes 75.
class ZMatrixAngleLimit : public ::testing::TestWithParam<std::pair<double, int>>
{
};

TEST_P(ZMatrixAngleLimit, WideAngleCandidateIsPassedOverBelowTheLimit)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 6, 0, 2.0, 0 }, { 6, Cos(165), Sin(165), 0.0 } });
    EXPECT_EQ(list.UpdateInternalCoordinateData(true, 0, -1, GetParam().first, false), nullptr);
    const CInternalCoord& row = list.AtomAt(3)->GetInternalCoord();
    EXPECT_EQ(row.m_NA, list.AtomByTag(1));
    EXPECT_EQ(row.m_NB, list.AtomByTag(GetParam().second));
    EXPECT_EQ(row.m_NC, list.AtomByTag(5 - GetParam().second));
}

INSTANTIATE_TEST_SUITE_P(AtomListZMatrix, ZMatrixAngleLimit,
                         ::testing::Values(std::make_pair(160.0, 3), std::make_pair(180.0, 2)));

TEST(AtomListZMatrixConnect, SearchEndingOnALineRunsAgainWithoutLimit)
{
    // Atoms 1-3 on the x axis and atom 4 just off it: every reference triple
    // bends by less than 20 degrees, so a limit of 160 admits none. The last
    // set tried (1, 3, 2) is a straight line, so the search runs again
    // without limit and keeps the first set that is not: 4, 3, 2, whose
    // angle 4-3-2 of about 161.6 degrees the limit had refused.
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 },
                 { 6, 1.5, 0, 0 },
                 { 6, 3.0, 0, 0 },
                 { 6, 4.2, 0.4, 0 },
                 { 6, 5.0 * Cos(23), 5.0 * Sin(23), 0.0 } });
    CAtom* atom = list.AtomAt(4);
    EXPECT_TRUE(list.ConnectInternalCoordinate(atom, 160.0, false));
    const CInternalCoord& row = atom->GetInternalCoord();
    EXPECT_EQ(row.m_NA, list.AtomByTag(4));
    EXPECT_EQ(row.m_NB, list.AtomByTag(3));
    EXPECT_EQ(row.m_NC, list.AtomByTag(2));
    EXPECT_GT(CMathUtil::AngleDegrees(row.m_NA->Position(), row.m_NB->Position(), row.m_NC->Position(), 3), 160.0);
}

// Atoms on a line: no NB candidate bends away from the line of the atom and
// its NA, so every search fails and ends with the last NA tried, the one
// farthest away. An atom beside the line finds NA and NB, but no NC off the
// line of NA and NB: it ends with the farthest NA, that NA's last NB (the one
// farthest from it) and that NB's last NC. A line bent at atom 3, even by
// 1e-4 Angstrom (7e-5 radians seen from its neighbours, where collinear ends
// at 4.5e-6), is no line: atom 4 passes over the rows (3, 2, 1) and
// (3, 1, 2), whose angles 4-2-1 and 4-1-2 are straight, and atom 5 takes the
// row its NA's own references offer first.
struct LineCase
{
    const char* name;
    std::vector<AtomRow> atoms;
    int warnedAtom; // 0: no warning
    std::vector<std::array<int, 4>> rows; // tag, NA, NB, NC (0: none)
};

class ZMatrixLine : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(ZMatrixLine, SearchEndsWithTheLastReferencesTried)
{
    const std::vector<AtomRow>& atoms = GetParam().atoms;
    CAtomList list;
    list.Reset(int(atoms.size()));
    for (int i = 0; i < list.Count(); ++i) {
        list.AtomAt(i)->Set(atoms[size_t(i)].element, atoms[size_t(i)].x, atoms[size_t(i)].y, atoms[size_t(i)].z);
        list.AtomAt(i)->SetTag(i + 1);
    }
    const std::unique_ptr<CError> warning = list.UpdateInternalCoordinateData(true, 0, -1, 180.0, false);
    if (GetParam().warnedAtom == 0) {
        EXPECT_EQ(warning, nullptr);
    } else {
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->Text(), QString::asprintf("Bad dihedral angle coordinate for atom %d, consider reordering "
                                                     "atoms.",
                                                     GetParam().warnedAtom));
    }
    const auto tagOf = [](const CAtom* atom) { return atom ? atom->Tag() : 0; };
    for (const std::array<int, 4>& expected : GetParam().rows) {
        SCOPED_TRACE(expected[0]);
        const CInternalCoord& row = list.AtomByTag(expected[0])->GetInternalCoord();
        EXPECT_EQ(tagOf(row.m_NA), expected[1]);
        EXPECT_EQ(tagOf(row.m_NB), expected[2]);
        EXPECT_EQ(tagOf(row.m_NC), expected[3]);
    }
}

std::vector<AtomRow> OnALine(int count, double dx, double dy, double dz)
{
    std::vector<AtomRow> atoms;
    for (int i = 0; i < count; ++i)
        atoms.push_back({ 6, i * dx, i * dy, i * dz });
    return atoms;
}

// Five atoms 1.5 Angstrom apart on the x axis but the third, moved off it.
std::vector<AtomRow> BentAtTheThirdAtom(double offset)
{
    std::vector<AtomRow> atoms = OnALine(5, 1.5, 0, 0);
    atoms[2].y = offset;
    return atoms;
}

std::vector<AtomRow> Joined(std::vector<AtomRow> atoms, std::initializer_list<AtomRow> more)
{
    atoms.insert(atoms.end(), more);
    return atoms;
}

INSTANTIATE_TEST_SUITE_P(
    AtomListZMatrix, ZMatrixLine,
    ::testing::Values(
        LineCase { "AlongTheXAxis", OnALine(6, 1.5, 0, 0), 4, { { 4, 1, 0, 0 }, { 5, 1, 0, 0 }, { 6, 1, 0, 0 } } },
        LineCase { "AlongASlantedLine", OnALine(6, 1.2, -0.6, 0.3), 4,
                   { { 4, 1, 0, 0 }, { 5, 1, 0, 0 }, { 6, 1, 0, 0 } } },
        LineCase { "AtomBesideALine", Joined(OnALine(5, 1.5, 0, 0), { { 6, 6.0, 1.5, 0 } }), 4,
                   { { 4, 1, 0, 0 }, { 5, 1, 0, 0 }, { 6, 1, 5, 2 } } },
        LineCase { "BentByAHundredth", BentAtTheThirdAtom(0.01), 0, { { 4, 2, 3, 1 }, { 5, 4, 3, 2 } } },
        LineCase { "BentByATenThousandth", BentAtTheThirdAtom(1e-4), 0, { { 4, 2, 3, 1 }, { 5, 4, 3, 2 } } }),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(AtomListZMatrixConnect, AtomOnTopOfAnotherNeverTakesItAsNA)
{
    // Atom 4 sits on atom 3. Every reference set that avoids atom 3 as NA
    // still meets it as NB or NC, on the line of sight of atom 4: nothing is
    // acceptable, and the update warns about the first such atom.
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 6, 2, 1.2, 0 }, { 6, 2, 1.2, 0 }, { 6, 0.5, 2.5, 1.0 } });
    const std::unique_ptr<CError> warning = list.UpdateInternalCoordinateData(true, 0, -1, 180.0, false);
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->Severity(), CError::Warning);
    EXPECT_EQ(warning->Text(), QStringLiteral("Bad dihedral angle coordinate for atom 4, consider reordering atoms."));
    const CInternalCoord& row = list.AtomAt(3)->GetInternalCoord();
    EXPECT_NE(row.m_NA, list.AtomByTag(3));
    EXPECT_NE(row.m_NA, nullptr);
}

TEST(AtomListZMatrixConnect, ReferenceSearchLooksOnlyAtTheNeighbouringCells)
{
    // Atom 4 lies in cell (1, 1, 1) of the 6 Angstrom partition. Atom 2 is
    // its nearest earlier atom (6.2 away) but two cells along x; atom 1 lies
    // in the adjacent cell (0, 0, 0), 15.4 away, and is found first.
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 15.1, 8.9, 8.9 }, { 6, 30, 20, 25 }, { 6, 8.9, 8.9, 8.9 } });
    EXPECT_EQ(list.UpdateInternalCoordinateData(true, 0, -1, 180.0, false), nullptr);
    EXPECT_EQ(list.AtomAt(3)->GetInternalCoord().m_NA, list.AtomByTag(1));
    // Without the partition the search is plain nearest distance.
    list.ClearInternalCoordinates(3, 3);
    EXPECT_TRUE(list.ConnectInternalCoordinate(list.AtomAt(3), 180.0, false));
    EXPECT_EQ(list.AtomAt(3)->GetInternalCoord().m_NA, list.AtomByTag(2));
}

TEST(AtomListZMatrixConnect, GoodRowIsKeptAndRemeasured)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 6, 0, 1.5, 0 }, { 8, 0, 0, 1.2 } });
    EXPECT_EQ(list.UpdateInternalCoordinateData(true, 0, -1, 180.0, false), nullptr);
    // A row not chosen by nearest distance, but sound, survives.
    CAtom* atom = list.AtomAt(3);
    atom->SetInternalCoord(RowOf(atom, list.AtomAt(1), list.AtomAt(2), list.AtomAt(0), 5, 5, 5));
    EXPECT_TRUE(list.ConnectInternalCoordinate(atom, 180.0, false));
    const CInternalCoord& row = atom->GetInternalCoord();
    EXPECT_EQ(row.m_NA, list.AtomAt(1));
    EXPECT_NEAR(row.m_BondLength, std::sqrt(1.5 * 1.5 + 1.2 * 1.2), 1e-12);

    // A second-angle row stays one and measures an angle, not a dihedral:
    // atom-NA-NC here is 90 degrees. Its sign follows the atom: at +z it is
    // on the side of (NA - NC) x (NB - NA), kind +1, whatever the row said.
    atom->SetInternalCoord(RowOf(atom, list.AtomAt(0), list.AtomAt(1), list.AtomAt(2), 1, 1, 1, -1));
    EXPECT_EQ(list.UpdateInternalCoordinateData(false, 0, -1, 180.0, false), nullptr);
    EXPECT_EQ(atom->GetInternalCoord().m_Kind, 1);
    EXPECT_NEAR(atom->GetInternalCoord().m_ThirdValue, 90.0, 1e-12);
    EXPECT_NEAR(atom->GetInternalCoord().m_Angle, 90.0, 1e-12);
}

TEST(AtomListZMatrixConnect, SecondAngleRowFollowsAnAtomToTheOtherSide)
{
    // A second-angle row converted, the atom then mirrored through the
    // plane of its references and the rows re-derived: converting again
    // gives the mirrored place, not the old one.
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 6, -0.4, 1.4, 0 }, { 8, 0.3, 0.4, 1.1 } });
    CAtom* atom = list.AtomAt(3);
    for (int kind : { 1, -1 }) {
        atom->SetPosition(0.3, 0.4, 1.1 * kind);
        atom->SetInternalCoord(RowOf(atom, list.AtomAt(0), list.AtomAt(1), list.AtomAt(2), 1, 1, 1, kind));
        EXPECT_EQ(list.UpdateInternalCoordinateData(false, 0, -1, 180.0, false), nullptr);
        EXPECT_EQ(atom->GetInternalCoord().m_Kind, kind);

        atom->SetPosition(0.3, 0.4, -1.1 * kind);
        EXPECT_EQ(list.UpdateInternalCoordinateData(false, 0, -1, 180.0, false), nullptr);
        EXPECT_EQ(atom->GetInternalCoord().m_Kind, -kind);
        atom->SetPosition(9, 9, 9);
        EXPECT_EQ(list.InternalToCartesian(false, 3, 3), nullptr);
        ExpectZMatrixAt(atom, 0.3, 0.4, -1.1 * kind);
    }
}

// ---- Updates of a range

TEST(AtomListZMatrixUpdate, RowsThatAreTheMasterCopyStayUntouched)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 6, 0, 1.5, 0 }, { 8, 0, 0, 1.2 } });
    CAtom* atom = list.AtomAt(3);
    const CInternalCoord row = RowOf(atom, list.AtomAt(2), list.AtomAt(1), list.AtomAt(0), 9, 9, 9);
    atom->SetInternalCoord(row);
    list.SetCoordinateSource(5);
    EXPECT_EQ(list.UpdateInternalCoordinateData(true, 0, -1, 180.0, false), nullptr);
    EXPECT_EQ(list.UpdateInternalCoordinateDataByDistance(true, 0, -1), nullptr);
    EXPECT_EQ(atom->GetInternalCoord(), row);
    EXPECT_FALSE(list.AtomAt(1)->HasInternalCoord());
}

TEST(AtomListZMatrixUpdate, EmptyListConnectsOnlyThePendingAtom)
{
    CAtomList list;
    list.PendingAtom()->SetTag(7);
    EXPECT_EQ(list.UpdateInternalCoordinateData(false, 0, -1, 180.0, false), nullptr);
    EXPECT_EQ(list.PendingAtom()->Tag(), 1);
    EXPECT_EQ(list.PendingAtom()->GetInternalCoord().m_NA, nullptr);
}

TEST(AtomListZMatrixUpdate, PendingAtomFollowsTheLastAtom)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 6, 2.0, 1.4, 0 } });
    EXPECT_EQ(list.UpdateInternalCoordinateData(false, 0, -1, 180.0, false), nullptr);
    EXPECT_EQ(list.PendingAtom()->Tag(), 4);
    // Its place is the origin, on atom 1.
    EXPECT_NE(list.PendingAtom()->GetInternalCoord().m_NA, list.AtomByTag(1));
    EXPECT_NE(list.PendingAtom()->GetInternalCoord().m_NA, nullptr);
}

TEST(AtomListZMatrixUpdate, BadRangeIsAnError)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 6, 2.0, 1.4, 0 }, { 6, 3, 3, 3 } });
    const std::unique_ptr<CError> error = list.UpdateInternalCoordinateData(false, 3, 1, 180.0, false);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Text(), QStringLiteral("Bad range specified for updating internal coordinate data:  3-1"));
    EXPECT_EQ(error->Severity(), CError::Error);
    EXPECT_FALSE(list.AtomAt(3)->HasInternalCoord());
    EXPECT_NE(list.UpdateInternalCoordinateDataByDistance(false, 0, 4), nullptr);
}

TEST(AtomListZMatrixUpdate, ByDistanceIgnoresTheAngleLimit)
{
    // As in the angle-limit case: NB is the nearest atom to NA even at 165.
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 6, 0, 2.0, 0 }, { 6, Cos(165), Sin(165), 0.0 } });
    list.SetAngleLimit(160.0);
    EXPECT_EQ(list.UpdateInternalCoordinateDataByDistance(true, 0, -1), nullptr);
    const CInternalCoord& row = list.AtomAt(3)->GetInternalCoord();
    EXPECT_EQ(row.m_NA, list.AtomByTag(1));
    EXPECT_EQ(row.m_NB, list.AtomByTag(2));
    EXPECT_EQ(row.m_NC, list.AtomByTag(3));
}

TEST(AtomListZMatrixUpdate, LongUpdateByDistanceShowsAStatusText)
{
    AppWindow* window = GlobalAppWindow();
    QSignalSpy spy(window->statusBar(), &QStatusBar::messageChanged);
    for (int count : { 500, 501 }) {
        spy.clear();
        CAtomList list;
        list.Reset(count);
        for (int i = 0; i < count; ++i) {
            list.AtomAt(i)->Set(6, 1.5 * (i % 10), 1.5 * ((i / 10) % 10), 1.5 * (i / 100) + 0.05 * (i * i % 7));
            list.AtomAt(i)->SetTag(i + 1);
        }
        list.UpdateInternalCoordinateDataByDistance(true, 0, -1);
        QStringList texts;
        for (const QList<QVariant>& arguments : spy)
            texts.append(arguments.at(0).toString());
        if (count > 500)
            EXPECT_EQ(texts, QStringList({ QStringLiteral("Updating Internal Coordinate Data ..."), QString() }));
        else
            EXPECT_TRUE(texts.isEmpty());
    }
    DestroyGlobalAppWindow();
    EXPECT_EQ(ExistingAppWindow(), nullptr);
}
