/*
 * Checks a Z-matrix row against atom positions: measuring bond, angle and dihedral, turning them
 * into local coordinates, spotting near-linear references, and dropping references that break the
 * atom order. The later tests store rows and symmetry sources on atoms and place an atom from the
 * row it carries. Rows point at atoms of a test molecule, so moving an atom changes what its row
 * measures. Expected distances and angles are worked out from the positions by the two helpers
 * here, apart from the row's own measuring. HUGE_VAL stands for an undefined value throughout.
 */
#include "rbuilder/building/internalcoord.h"

#include "../moleculebuilder.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "utils/core/error.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using testmolecule::Molecule;

double InternalDistance(const CAtom& a, const CAtom& b)
{
    const double dx = a.Position()[0] - b.Position()[0];
    const double dy = a.Position()[1] - b.Position()[1];
    const double dz = a.Position()[2] - b.Position()[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Angle a-b-c at b, degrees, from the law of cosines.
double AngleAt(const CAtom& a, const CAtom& b, const CAtom& c)
{
    // Both arms need a length: if a or c coincides with b, this divides zero by zero and the NaN
    // fails any EXPECT_NEAR.
    const double ab = InternalDistance(a, b), bc = InternalDistance(b, c), ac = InternalDistance(a, c);
    return std::acos((ab * ab + bc * bc - ac * ac) / (2 * ab * bc)) * 180.0 / M_PI;
}

TEST(InternalCoord, UndefinedValuesReadAsHugeVal)
{
    Molecule m;
    m.Add(6);
    m.Add(6, 1.5, 0, 0);
    CInternalCoord row;
    row.m_Atom = &m[2];
    row.m_NA = &m[1];
    row.m_BondLength = 1.5;
    EXPECT_EQ(row.Value(0), 1.5);
    EXPECT_EQ(row.Value(1), HUGE_VAL);
    // An index past the three values reads the same as a value that is not set, as does -1 below.
    EXPECT_EQ(row.Value(3), HUGE_VAL);
    EXPECT_DOUBLE_EQ(row.MeasuredValue(0), 1.5);
    EXPECT_EQ(row.MeasuredValue(1), HUGE_VAL);
    EXPECT_EQ(row.MeasuredValue(2), HUGE_VAL);
    EXPECT_EQ(row.MeasuredValue(-1), HUGE_VAL);
    EXPECT_FALSE(row.IsEmpty()) << "a row naming its atom is not empty";
    EXPECT_EQ(row.IndexOf(&m[1]), 1);
    EXPECT_EQ(row.IndexOf(&m[2]), 0);
    // NB and NC are not set in this row, yet looking up null must not match those empty places.
    EXPECT_EQ(row.IndexOf(nullptr), -1);
}

// Four atoms: 1 at the origin, 2 on x, 3 in the xy plane, 4 out of it.
class ZMatrixRow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m.Add(6, 0, 0, 0);
        m.Add(6, 1.5, 0, 0);
        m.Add(6, 2.0, 1.4, 0);
        m.Add(1, -0.5, -0.6, 0.7);
        row.m_Atom = &m[4];
        row.m_NA = &m[1];
        row.m_NB = &m[2];
        row.m_NC = &m[3];
    }
    Molecule m;
    CInternalCoord row;
};

TEST_F(ZMatrixRow, UpdateFromGeometryMeasuresTheThreeValues)
{
    // Validate resets the kind to 0 when it drops a reference; measuring must leave it alone, so a
    // non-zero kind is set first.
    row.m_Kind = 1;
    EXPECT_TRUE(row.UpdateFromGeometry());
    EXPECT_DOUBLE_EQ(row.m_BondLength, InternalDistance(m[4], m[1]));
    EXPECT_NEAR(row.m_Angle, AngleAt(m[4], m[1], m[2]), 1e-9);
    // Looking along 1->2 (+x), atom 3 points to +y and atom 4 to (-0.6, 0.7)
    // in the yz plane: the dihedral's size is the angle between those.
    const double size = std::acos(-0.6 / std::hypot(0.6, 0.7)) * 180.0 / M_PI;
    // acos gives only the size, here about 130.6 degrees, so the sign is compared only with the
    // row's own measurement below.
    EXPECT_NEAR(std::fabs(row.m_ThirdValue), size, 1e-9);
    EXPECT_EQ(row.m_ThirdValue, row.MeasuredValue(2));
    EXPECT_EQ(row.m_Kind, 1) << "the kind stays";
}

TEST_F(ZMatrixRow, CollinearReferencesNeedingADihedralFail)
{
    // Atoms 4, 1 and 2 now lie on the x axis. The dihedral is undefined and the update fails, but
    // bond and angle are still stored.
    m[4].SetPosition(-1.0, 0, 0);
    EXPECT_FALSE(row.UpdateFromGeometry());
    EXPECT_EQ(row.m_BondLength, 1.0);
    EXPECT_NEAR(row.m_Angle, 180.0, 1e-9);
    EXPECT_EQ(row.m_ThirdValue, HUGE_VAL);
    // Without NC no dihedral is asked for, so the same collinear geometry succeeds.
    row.m_NC = nullptr;
    EXPECT_TRUE(row.UpdateFromGeometry());

    // Atom 4 leaves the axis first, so that the line through 1, 2 and 3 is the only cause of the
    // failure.
    m[4].SetPosition(-0.5, -0.6, 0.7);
    m[3].SetPosition(3.0, 0, 0);
    row.m_NC = &m[3];
    EXPECT_FALSE(row.UpdateFromGeometry()) << "NA, NB and NC on one line";
    EXPECT_EQ(row.m_ThirdValue, HUGE_VAL);
}

TEST_F(ZMatrixRow, LocalCoordinatesOfTheRow)
{
    row.m_BondLength = 2.0;
    row.m_Angle = 60.0;
    double x, y, z;
    EXPECT_EQ(row.LocalCoordinates(x, y, z), 0) << "no dihedral yet";
    // x is bond times cosine of the angle, 2 * 0.5, and is filled in even when the return value is
    // 0.
    EXPECT_NEAR(x, 1.0, 1e-12);
    EXPECT_EQ(y, HUGE_VAL);
    row.m_ThirdValue = 90.0;
    EXPECT_EQ(row.LocalCoordinates(x, y, z), 1);
    EXPECT_NEAR(y, 0.0, 1e-12);
    // The part off the x axis is 2 * sin 60 = sqrt(3). The dihedral splits it between y and z, and
    // at 90 degrees all of it goes to z, with a minus sign.
    EXPECT_NEAR(z, -std::sqrt(3.0), 1e-12);
}

TEST_F(ZMatrixRow, BadAnglesNeedNCAndAreTestedOnThreeTriples)
{
    row.m_NC = nullptr;
    m[4].SetPosition(-1.0, 0, 0);
    EXPECT_FALSE(row.HasBadAngles(170.0)) << "rows without NC are never bad";
    row.m_NC = &m[3];
    EXPECT_TRUE(row.HasBadAngles(180.0)) << "collinear counts even at limit 180";

    // The angle 4-1-2 at atom 1 set to a given size, out of the plane of 1-2-3.
    auto placeAtAngle = [this](double degrees) {
        // 0.6 and 0.8 form a unit vector in the yz plane, so atom 4 stays 1 from atom 1 and its
        // angle to +x is exactly the one given.
        const double a = degrees * M_PI / 180.0;
        m[4].SetPosition(std::cos(a), 0.6 * std::sin(a), 0.8 * std::sin(a));
    };
    placeAtAngle(175.0);
    EXPECT_TRUE(row.HasBadAngles(170.0));
    // Small angles are bad as well: at 4 degrees atom 4 is as close to the line through 1 and 2 as
    // it would be at 176.
    placeAtAngle(4.0);
    EXPECT_TRUE(row.HasBadAngles(170.0));
    placeAtAngle(109.0);
    EXPECT_FALSE(row.HasBadAngles(170.0));
    m[4].SetPosition(-0.5, -0.6, 0.7);
    EXPECT_FALSE(row.HasBadAngles(170.0));
    EXPECT_FALSE(row.HasBadAngles(180.0));
}

TEST(InternalCoordValidate, KeepsOnlyEarlierDistinctReferences)
{
    Molecule m;
    // No positions are given, since these cases turn on the order of the atoms alone.
    for (int i = 0; i < 5; ++i)
        m.Add(6);
    CInternalCoord full;
    full.m_Kind = -1;
    full.m_Atom = &m[4];
    full.m_NA = &m[3];
    full.m_NB = &m[2];
    full.m_NC = &m[1];
    full.m_BondLength = 1.5;
    full.m_Angle = 109.5;
    full.m_ThirdValue = 60.0;

    CInternalCoord row = full;
    row.Validate();
    EXPECT_EQ(row, full) << "earlier, distinct references change nothing, not even the kind";

    row = full;
    // NB and NC are still valid here, but they go too, because angle and dihedral build on NA.
    row.m_NA = &m[5];
    row.Validate();
    EXPECT_EQ(row.m_Atom, &m[4]);
    // A row that names its atom does not count as empty, so the atom is cleared by hand to show
    // that nothing else is left.
    row.m_Atom = nullptr;
    EXPECT_TRUE(row.IsEmpty()) << "a later NA empties the row but its atom";

    row = full;
    // NB repeats NA. The bond survives, while NC is lost along with NB although it is itself an
    // earlier, distinct atom.
    row.m_NB = &m[3];
    row.Validate();
    EXPECT_EQ(row.m_NA, &m[3]);
    EXPECT_EQ(row.m_BondLength, 1.5);
    EXPECT_EQ(row.m_NB, nullptr);
    EXPECT_EQ(row.m_NC, nullptr);
    EXPECT_EQ(row.m_Angle, HUGE_VAL);
    EXPECT_EQ(row.m_ThirdValue, HUGE_VAL);
    EXPECT_EQ(row.m_Kind, 0);

    row = full;
    // NC names the row's own atom, which costs only the dihedral and the kind.
    row.m_NC = &m[4];
    row.Validate();
    EXPECT_EQ(row.m_NB, &m[2]);
    EXPECT_EQ(row.m_Angle, 109.5);
    EXPECT_EQ(row.m_NC, nullptr);
    EXPECT_EQ(row.m_ThirdValue, HUGE_VAL);
    EXPECT_EQ(row.m_Kind, 0);

    row = full;
    row.m_Atom = nullptr;
    row.Validate();
    EXPECT_TRUE(row.IsEmpty());
}

TEST(AtomRecords, TheZMatrixRowBelongsToTheAtomThatStoresIt)
{
    Molecule m;
    m.Add(6);
    m.Add(6);
    CInternalCoord row;
    row.m_Atom = &m[1];
    // The row claims atom 1 as its own, but storing it on atom 2 rewrites m_Atom, and NA then
    // refers to another atom.
    row.m_NA = &m[1];
    row.m_BondLength = 1.2;
    CInternalCoord* stored = m[2].SetInternalCoord(row);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->m_Atom, &m[2]);
    EXPECT_TRUE(m[2].HasInternalCoord());
    // Storing an empty row removes the one held, and null is returned because nothing is stored.
    EXPECT_EQ(m[2].SetInternalCoord(CInternalCoord()), nullptr);
    EXPECT_FALSE(m[2].HasInternalCoord());
}

TEST(AtomRecords, SymmetrySourcesAreClearedSeparately)
{
    Molecule m;
    m.Add(6);
    m.Add(6);
    CSymmetryOrigin origin;
    origin.m_FirstSource = &m[1];
    origin.m_FirstImage = 2;
    origin.m_FirstOperation = 5;
    origin.m_SecondSource = &m[1];
    origin.m_SecondImage = 1;
    m[2].SetSymmetryOrigin(origin);
    CSymmetryOrigin copy = m[2].GetSymmetryOrigin();
    copy.ClearFirstSource();
    EXPECT_EQ(copy.m_FirstImage + copy.m_FirstOperation, 0);
    EXPECT_EQ(copy.m_SecondSource, &m[1]);
    // One remaining source is enough for the atom to keep its record; storing an empty one below
    // removes it.
    m[2].SetSymmetryOrigin(copy);
    EXPECT_TRUE(m[2].HasSymmetryOrigin());
    copy.ClearSecondSource();
    EXPECT_TRUE(copy.IsEmpty());
    m[2].SetSymmetryOrigin(copy);
    EXPECT_FALSE(m[2].HasSymmetryOrigin());
}

// Placement of an atom from its own row: atom 4 is placed against 1, 2, 3.
class Placement : public ZMatrixRow
{
protected:
    void Place(double bond, double angle, double dihedral)
    {
        row.m_BondLength = bond;
        row.m_Angle = angle;
        row.m_ThirdValue = dihedral;
        // The row must be on the atom before the call, since placement reads the atom's own row.
        m[4].SetInternalCoord(row);
        error = m[4].PlaceFromInternalCoord();
    }
    std::unique_ptr<CError> error;
};

TEST_F(Placement, EndsWithTheRowsBondAngleAndDihedral)
{
    for (double dihedral : { -179.0, -120.0, -60.0, -1.0, 0.0, 35.0, 90.0, 150.0, 180.0 }) {
        SCOPED_TRACE(dihedral);
        // Each pass starts from the same place off the axis, not from the previous result.
        m[4].SetPosition(-0.5, -0.6, 0.7);
        Place(1.09, 109.5, dihedral);
        EXPECT_EQ(error, nullptr);
        CInternalCoord measured = m[4].GetInternalCoord();
        EXPECT_NEAR(InternalDistance(m[4], m[1]), 1.09, 1e-9);
        EXPECT_NEAR(AngleAt(m[4], m[1], m[2]), 109.5, 1e-7);
        // The row's own measurement: the sign convention of the dihedral.
        double difference = std::fmod(measured.MeasuredValue(2) - dihedral + 540.0, 360.0) - 180.0;
        // The fold treats angles a full turn apart as equal: -180 measured for 180 gives -360 +
        // 540 = 180, then 0. Adding 540 also keeps the argument of fmod positive.
        EXPECT_NEAR(difference, 0.0, 1e-7);
    }
}

TEST_F(Placement, ReferencesThatAreMissingStopEarly)
{
    row.m_NB = nullptr;
    row.m_NC = nullptr;
    m[4].SetPosition(0, 3.0, 4.0);
    Place(2.0, 100.0, 30.0);
    EXPECT_EQ(error, nullptr);
    // The atom was 5 from NA and is pulled in to 2, so 3 * 2 / 5 = 1.2 and 4 * 2 / 5 = 1.6.
    EXPECT_NEAR(m[4].Position()[1], 1.2, 1e-12) << "along its direction from NA";
    EXPECT_NEAR(m[4].Position()[2], 1.6, 1e-12);

    m[4].SetPosition(0, 0, 0);
    Place(2.0, 100.0, 30.0);
    EXPECT_EQ(m[4].Position()[0], 0.0) << "an atom on NA has no direction and stays";
    EXPECT_EQ(m[4].Position()[1], 0.0);

    row.m_NA = nullptr;
    m[4].SetPosition(7, 7, 7);
    Place(2.0, 100.0, 30.0);
    EXPECT_EQ(m[4].Position()[0], 7.0);
}

TEST_F(Placement, CoincidingReferencesLeaveTheAtomWhereTheBondStepPutIt)
{
    row.m_NC = nullptr;
    // The bond step still scales 5 down to 2 as before; the angle step is then passed over without
    // an error.
    m[2].SetPosition(0, 0, 0); // NB on NA: no angle to measure
    m[4].SetPosition(0, 3.0, 4.0);
    Place(2.0, 100.0, 30.0);
    EXPECT_EQ(error, nullptr);
    EXPECT_NEAR(m[4].Position()[1], 1.2, 1e-12);
    EXPECT_NEAR(m[4].Position()[2], 1.6, 1e-12);
}

TEST_F(Placement, LinearReferencesAreAnError)
{
    m[3].SetPosition(3.0, 0, 0);
    Place(1.1, 100.0, 30.0);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Text(), QStringLiteral("Bad dihedral angle:  atoms 1, 2 and 3 are linear"));
    EXPECT_EQ(error->Severity(), CError::Error);
    EXPECT_NEAR(AngleAt(m[4], m[1], m[2]), 100.0, 1e-7) << "the bond and angle steps stay";

    // NC is off the line again, so the error now comes from the 180 degree angle, which puts atom
    // 4 in line with 1 and 2.
    m[3].SetPosition(2.0, 1.4, 0);
    Place(1.1, 180.0, 30.0);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Text(), QStringLiteral("Bad dihedral angle:  atoms 4, 1 and 2 are linear"));
}

} // namespace
