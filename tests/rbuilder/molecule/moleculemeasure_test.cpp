// Unit-cell tags and the measures between atoms taken in replica cells of
// their own: translations added, missing atoms, vanishing arms.

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class MoleculeMeasureTest : public ::testing::Test
{
protected:
    CAtom* Add(int element, double x, double y, double z)
    {
        m_molecule.GetAtomList()->AddAtomCopy(CAtom(element, x, y, z), false, false);
        CAtomList* atoms = m_molecule.GetAtomList();
        return atoms->AtomByTag(atoms->Count());
    }

    CMolecule m_molecule;
};

TEST_F(MoleculeMeasureTest, TagsOfAPlainMoleculeStayInItsAtoms)
{
    EXPECT_EQ(m_molecule.UnitCellTag(1), -1); // no atoms
    Add(6, 0, 0, 0);
    Add(8, 1.2, 0, 0);
    EXPECT_EQ(m_molecule.UnitCellTag(1), 1);
    EXPECT_EQ(m_molecule.UnitCellTag(2), 2);
    EXPECT_EQ(m_molecule.UnitCellTag(3), -1);
    EXPECT_EQ(m_molecule.UnitCellTag(0), -1);
    EXPECT_EQ(m_molecule.UnitCellTag(-2), -1);
}

TEST_F(MoleculeMeasureTest, ReplicaCellsAddTheirTranslation)
{
    CAtom* origin = Add(6, 0, 0, 0);
    CAtom* onX = Add(6, 1, 0, 0);
    CPBCData* cell = m_molecule.GetPBCData();
    cell->SetLatticeDimension(1, false);
    const double* a = cell->LatticeVector(0);
    ASSERT_NE(a, nullptr);
    const double length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    ASSERT_GT(length, 1.0);
    const int home = cell->HomeCellIndex();
    const int next = cell->ReplicaNeighbour(home, CPBCData::PlusA);
    ASSERT_GE(next, 0);

    EXPECT_DOUBLE_EQ(m_molecule.AtomDistance(origin, onX, home, home), 1.0);
    EXPECT_NEAR(m_molecule.AtomDistance(origin, origin, home, next), length, 1e-12);
    // The angle at the origin between the lattice vector and x.
    EXPECT_NEAR(m_molecule.BondAngle(origin, origin, onX, next, home, home),
                std::acos(a[0] / length) * 180.0 / M_PI, 1e-9);
    // The tag of the next cell's first atom is the unit cell's first.
    EXPECT_EQ(m_molecule.UnitCellTag(3), 1);
    EXPECT_EQ(m_molecule.UnitCellTag(2 * cell->ReplicaCellCount()), 2);
    EXPECT_EQ(m_molecule.UnitCellTag(2 * cell->ReplicaCellCount() + 1), -1);
}

TEST_F(MoleculeMeasureTest, MissingAtomsAndVanishingArms)
{
    CAtom* a1 = Add(6, 1, 0, 0);
    CAtom* a2 = Add(6, 0, 0, 0);
    CAtom* a3 = Add(6, 0, 0, 1);
    CAtom* a4 = Add(1, 0, 1, 1);
    CAtom* nearA2 = Add(1, 1e-13, 0, 0);
    EXPECT_EQ(m_molecule.AtomDistance(nullptr, a2, 0, 0), HUGE_VAL);
    // A missing first atom is no more measurable than the others.
    EXPECT_EQ(m_molecule.BondAngle(nullptr, a2, a3, 0, 0, 0), HUGE_VAL);
    EXPECT_EQ(m_molecule.BondAngle(a1, a2, nullptr, 0, 0, 0), HUGE_VAL);
    EXPECT_EQ(m_molecule.DihedralAngle(nullptr, a2, a3, a4, 0, 0, 0, 0), HUGE_VAL);
    EXPECT_EQ(m_molecule.DihedralAngle(a1, a2, a3, nullptr, 0, 0, 0, 0), HUGE_VAL);
    EXPECT_EQ(m_molecule.BondAngle(nearA2, a2, a1, 0, 0, 0), 0.0);
    EXPECT_EQ(m_molecule.DihedralAngle(nearA2, a2, a3, a4, 0, 0, 0, 0), 0.0);
    EXPECT_NEAR(m_molecule.DihedralAngle(a1, a2, a3, a4, 0, 0, 0, 0), 90.0, 1e-9);
    EXPECT_NEAR(m_molecule.BondAngle(a1, a2, a3, 0, 0, 0), 90.0, 1e-9);
}

} // namespace
