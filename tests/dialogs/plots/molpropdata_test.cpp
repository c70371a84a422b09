// The molecular property descriptor: titles, names and units; values of
// every kind (periodic tags, coinciding and missing atoms, charges the atom
// lacks, strangers to the group); the charge kind and the availability that
// the plotted geometries give, the first one included; shared positions and
// a group that goes away.

#include "dialogs/plots/molpropdata.h"
#include "io/results/resultdata.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/mmdata.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using Point = std::array<double, 3>;

// What one geometry's result record carries besides its atoms.
struct Results
{
    // Each entry is an index into the flags table in Record, so it must lie between 0 and 6.
    // Naming a kind twice just sets the same flag again.
    std::vector<int> chargeKinds;  // flags set in the record
    // HUGE_VAL marks a missing dipole. The magnitude and the vector are separate, so a test can
    // supply one without the other and expect only that kind to be available.
    double dipoleMagnitude = HUGE_VAL;
    Point dipole{ { HUGE_VAL, HUGE_VAL, HUGE_VAL } };
};

// Builds a result record on the heap with one atom per element. Both callers pass the raw pointer
// straight on to NewMolecule. The points list may be shorter than the element list or empty.
CResultData* Record(const std::vector<int>& elements, const std::vector<Point>& points, const Results& results)
{
    auto* record = new CResultData;
    record->atomList = std::make_unique<CAtomList>();
    for (size_t i = 0; i < elements.size(); ++i) {
        // Atoms without a given point are laid out on the x axis 1.5 apart: the third atom (i = 2)
        // goes to x = 3.0. Neighbours are therefore 1.5 apart, the bond length that later tests
        // expect.
        const Point p = i < points.size() ? points[i] : Point{ { 1.5 * double(i), 0.0, 0.0 } };
        record->atomList->AddAtomCopy(CAtom(elements[i], p[0], p[1], p[2]), false, false);
    }
    // The order of this table must follow the charge kind numbers, because the kind is used
    // directly as the index: 0 Mulliken, 2 ESP, 3 NBO, 6 Coulson. Moving an entry would flag the
    // wrong kind.
    bool* flags[] = { &record->hasMullikenCharges, &record->hasAPTCharges, &record->hasESPCharges,
                      &record->hasNBOCharges,      &record->hasAIMCharges, &record->hasMMCharges,
                      &record->hasCoulsonCharges };
    for (int kind : results.chargeKinds)
        *flags[kind] = true;
    record->dipoleMagnitude = results.dipoleMagnitude;
    record->dipole = results.dipole;
    return record;
}

// The list is shared, not copied, by the descriptors it is given to. A test that keeps the pointer
// can change the plotted positions afterwards.
CMolPropData::PositionList Positions(std::vector<int> positions)
{
    return std::make_shared<std::vector<int>>(std::move(positions));
}

// Each test gets a fresh group, so positions count from 0 in the order of the Add calls: the first
// geometry is position 0, the second position 1.
class MolPropDataTest : public ::testing::Test
{
protected:
    CMolecule* Add(const std::vector<int>& elements, const Results& results = {},
                   const std::vector<Point>& points = {})
    {
        return m_group.NewMolecule(false, false, Record(elements, points, results));
    }

    // Declared before the group, so it is constructed first and destroyed last, and is still in
    // place while the group is torn down.
    testsupport::ScopedMessageCapture m_quiet;
    CMolGroup m_group{ 1 };
};

// ---- Titles, names and units

struct TitleCase
{
    std::vector<int> first;
    std::vector<int> second;
    // 0 is a coordinate, 1 a bond length, 2 an angle, 3 a dihedral, 4 a charge, 5 the dipole
    // moment and 6 the dipole vector.
    unsigned kind;
    int component;
    int chargeKind;
    // Tags count from 1. A kind reads only as many as it needs, from the front: one for a
    // coordinate or charge, two for a bond, three for an angle, four for a dihedral. The rest are
    // filler.
    std::array<unsigned, 4> atoms;
    const char* title;
};

class MolPropTitleTest : public MolPropDataTest, public ::testing::WithParamInterface<TitleCase>
{
};

TEST_P(MolPropTitleTest, TitleNamesTheAtomsOnlyWhenAllGeometriesAgree)
{
    const TitleCase& c = GetParam();
    Add(c.first);
    Add(c.second);
    // Both geometries are plotted, so an element may appear in the title only if the tag means the
    // same element in each.
    CMolPropData data(&m_group, Positions({ 0, 1 }));
    data.kind = c.kind;
    data.component = c.component;
    data.chargeKind = c.chargeKind;
    std::copy(c.atoms.begin(), c.atoms.end(), data.atoms);
    EXPECT_EQ(data.Title(), QString::fromLatin1(c.title));
}

// The elements are carbon, hydrogen and oxygen in tag order, unlike the order in the name. Tag 2
// is therefore labelled 2H and tag 3 is 3O.
const std::vector<int> COH = { 6, 1, 8 };
const std::vector<int> CCCH = { 6, 6, 6, 1 };

// With { 6, 8, 1 } as the second geometry, tag 2 is hydrogen in one and oxygen in the other, so
// the whole atom list is dropped, including tag 1 on which they agree. The dipole kinds ignore the
// tags altogether. Kind 9 matches no property and gives "Unknown", although Name returns an empty
// text for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, MolPropTitleTest,
    ::testing::Values(TitleCase{ COH, COH, 1, 0, 0, { 1, 2, 3, 4 }, "Bond Length (1C, 2H)" },
                      TitleCase{ COH, COH, 0, 2, 0, { 3, 2, 3, 4 }, "Cartesian Coordinate (3Oz)" },
                      TitleCase{ CCCH, CCCH, 3, 0, 0, { 1, 2, 3, 4 }, "Dihedral Angle (1C, 2C, 3C, 4H)" },
                      TitleCase{ COH, COH, 2, 0, 0, { 2, 1, 3, 4 }, "Bond Angle (2H, 1C, 3O)" },
                      TitleCase{ COH, COH, 4, 0, 2, { 3, 2, 3, 4 }, "ESP Charge (3O)" },
                      // A tag without an atom keeps its number only.
                      TitleCase{ COH, COH, 1, 0, 0, { 1, 5, 3, 4 }, "Bond Length (1C, 5)" },
                      // Different atom orders, or atoms missing in one geometry: the base text.
                      TitleCase{ COH, { 6, 8, 1 }, 1, 0, 0, { 1, 2, 3, 4 }, "Bond Length" },
                      TitleCase{ CCCH, { 6, 6, 6 }, 3, 0, 0, { 1, 2, 3, 4 }, "Dihedral Angle" },
                      TitleCase{ COH, COH, 6, 1, 0, { 1, 2, 3, 4 }, "Dipole Vector Y-Component" },
                      TitleCase{ COH, COH, 5, 0, 0, { 1, 2, 3, 4 }, "Dipole Moment" },
                      TitleCase{ COH, COH, 9, 0, 0, { 1, 2, 3, 4 }, "Unknown" }));

struct NameCase
{
    unsigned kind;
    int chargeKind;
    const char* name;
    // The base unit comes first, then alternatives separated by semicolons, each with the factor
    // that converts from the base unit. A length of 3 Angstroms is 3 * 1.889726 = 5.669178 Bohr or
    // 0.3 nm.
    const char* units;
};

class MolPropNameTest : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(MolPropNameTest, NameAndUnitsFollowTheKind)
{
    // No group is bound: the name and units must come from the descriptor's own fields alone.
    CMolPropData data;
    data.kind = GetParam().kind;
    data.chargeKind = GetParam().chargeKind;
    // A component is set for each case to show that Name leaves it out. Kind 6 expects plain
    // "Dipole Vector", whereas Title adds "Y-Component".
    data.component = 1;
    EXPECT_EQ(data.Name(), QString::fromLatin1(GetParam().name));
    EXPECT_EQ(data.Units(), QString::fromLatin1(GetParam().units));
}

// Charge kind 5 is the MM slot of the flags table and has no name here, just like 7, which lies
// past the last kind. Coulson, at 6, does have one.
INSTANTIATE_TEST_SUITE_P(
    Cases, MolPropNameTest,
    ::testing::Values(NameCase{ 0, 0, "Cartesian Coordinate", "Angstroms;Bohr=1.889726;nm=0.1" },
                      NameCase{ 1, 0, "Bond Length", "Angstroms;Bohr=1.889726;nm=0.1" },
                      NameCase{ 2, 0, "Bond Angle", "Degrees;Radians=0.017453" },
                      NameCase{ 3, 0, "Dihedral Angle", "Degrees;Radians=0.017453" },
                      NameCase{ 4, 3, "NBO Charge", "" }, NameCase{ 4, 5, "Unknown", "" },
                      NameCase{ 4, 6, "Coulson Charge", "" }, NameCase{ 4, 7, "Unknown", "" },
                      NameCase{ 5, 0, "Dipole Moment", "Debye" }, NameCase{ 6, 0, "Dipole Vector", "Debye" },
                      NameCase{ 9, 0, "", "" }));

// ---- Values

// Seven atoms placed so that every measure is known by hand: 2 at the
// origin, 1 on x, 3 on z, 4 and 7 on either side of the 2-3 axis, 5 at
// (3, 4, 0) and 6 on top of 2.
const std::vector<int> Seven = { 6, 6, 6, 1, 8, 1, 1 };
const std::vector<Point> SevenPoints = { { { 1, 0, 0 } }, { { 0, 0, 0 } }, { { 0, 0, 1 } }, { { 0, 1, 1 } },
                                         { { 3, 4, 0 } }, { { 0, 0, 0 } }, { { 0, -1, 1 } } };

struct ValueCase
{
    unsigned kind;
    std::array<unsigned, 4> atoms;
    int component;
    int chargeKind;
    // HUGE_VAL here means that the descriptor must report no value.
    double value;
};

class MolPropValueTest : public MolPropDataTest, public ::testing::WithParamInterface<ValueCase>
{
};

// Checks each measure by two routes, by molecule pointer and by group position. Both must give the
// same answer, because the molecule is the one at position 0.
TEST_P(MolPropValueTest, ValueOfAMeasuredGeometry)
{
    Results results;
    results.chargeKinds = { CMMData::Mulliken, CMMData::ESP };
    results.dipoleMagnitude = 1.5;
    results.dipole = { { 0.5, -1.25, 2.0 } };
    CMolecule* molecule = Add(Seven, results, SevenPoints);
    // The record's flags only say that the geometry has these charges. The numbers themselves sit
    // on the atoms, and only atom 1 receives any, which lets the cases tell an absent kind from an
    // atom without charges.
    CMMData charges;
    charges.SetCharge(CMMData::Mulliken, 0.25);
    charges.SetCharge(CMMData::ESP, -0.5);
    molecule->GetAtomList()->AtomByTag(1)->SetMMData(charges);

    const ValueCase& c = GetParam();
    CMolPropData data(&m_group, Positions({ 0 }));
    data.kind = c.kind;
    data.component = c.component;
    data.chargeKind = c.chargeKind;
    std::copy(c.atoms.begin(), c.atoms.end(), data.atoms);
    // Where HUGE_VAL is infinity, subtracting it from itself gives NaN, so a missing value is
    // compared exactly instead of within a tolerance.
    if (c.value == HUGE_VAL) {
        EXPECT_EQ(data.ValueOf(molecule), HUGE_VAL);
        EXPECT_EQ(data.ValueAt(0), HUGE_VAL);
    } else {
        EXPECT_NEAR(data.ValueOf(molecule), c.value, 1e-9);
        EXPECT_NEAR(data.ValueAt(0), c.value, 1e-9);
    }
}

const double Huge = HUGE_VAL;

// Bond 2-5 runs from the origin to (3, 4, 0): sqrt(9 + 16) = 5. In dihedral 1-2-3-4 the axis is z,
// with atom 1 towards +x and atom 4 towards +y, giving 90. Atom 7 points to -y and gives -90,
// while reversing the tags keeps the sign. Coinciding atoms yield 0, not a missing value; a tag of
// 0 or one past the seventh atom yields no value.
INSTANTIATE_TEST_SUITE_P(
    Cases, MolPropValueTest,
    ::testing::Values(ValueCase{ 0, { 5, 1, 1, 1 }, 0, 0, 3.0 }, ValueCase{ 0, { 5, 1, 1, 1 }, 1, 0, 4.0 },
                      ValueCase{ 0, { 5, 1, 1, 1 }, 3, 0, Huge }, // no such axis
                      ValueCase{ 1, { 2, 5, 1, 1 }, 0, 0, 5.0 }, ValueCase{ 1, { 0, 5, 1, 1 }, 0, 0, Huge },
                      ValueCase{ 1, { 2, 8, 1, 1 }, 0, 0, Huge }, // beyond the atoms
                      ValueCase{ 2, { 1, 2, 3, 1 }, 0, 0, 90.0 },
                      ValueCase{ 2, { 1, 2, 5, 1 }, 0, 0, 53.13010235415598 }, // acos(3/5)
                      ValueCase{ 2, { 6, 2, 1, 1 }, 0, 0, 0.0 },               // 6 lies on 2
                      ValueCase{ 2, { 1, 2, 0, 1 }, 0, 0, Huge }, ValueCase{ 3, { 1, 2, 3, 4 }, 0, 0, 90.0 },
                      ValueCase{ 3, { 4, 3, 2, 1 }, 0, 0, 90.0 }, ValueCase{ 3, { 1, 2, 3, 7 }, 0, 0, -90.0 },
                      ValueCase{ 3, { 6, 2, 3, 4 }, 0, 0, 0.0 }, // degenerate
                      ValueCase{ 3, { 1, 2, 3, 9 }, 0, 0, Huge }, ValueCase{ 4, { 1, 2, 3, 4 }, 0, 0, 0.25 },
                      ValueCase{ 4, { 1, 2, 3, 4 }, 0, 2, -0.5 },
                      ValueCase{ 4, { 1, 2, 3, 4 }, 0, 1, Huge }, // the atom has no APT charge
                      ValueCase{ 4, { 2, 2, 3, 4 }, 0, 0, Huge }, // no charges of its own at all
                      ValueCase{ 5, { 0, 0, 0, 0 }, 0, 0, 1.5 }, ValueCase{ 6, { 0, 0, 0, 0 }, 1, 0, -1.25 },
                      ValueCase{ 6, { 0, 0, 0, 0 }, 2, 0, 2.0 }, ValueCase{ 6, { 0, 0, 0, 0 }, -1, 0, Huge },
                      ValueCase{ 9, { 1, 2, 3, 4 }, 0, 0, Huge }));

TEST_F(MolPropDataTest, NoValueOutsideTheGroupOrWithoutAResult)
{
    CMolecule* inGroup = Add(COH);
    CMolecule stranger;
    // A new descriptor measures the bond length between tags 1 and 2, so no field needs setting
    // before the first check.
    CMolPropData data(&m_group, Positions({ 0 }));
    EXPECT_NEAR(data.ValueOf(inGroup), 1.5, 1e-12); // atoms 1.5 Angstrom apart on x
    EXPECT_EQ(data.ValueOf(&stranger), HUGE_VAL);
    EXPECT_EQ(data.ValueOf(nullptr), HUGE_VAL);
    EXPECT_EQ(data.ValueAt(-1), HUGE_VAL);
    EXPECT_EQ(data.ValueAt(1), HUGE_VAL);
    // The molecule is valid and has a value above, but a descriptor without a group cannot claim
    // it as a member.
    EXPECT_EQ(CMolPropData().ValueOf(inGroup), HUGE_VAL);

    // A geometry without a result record has no dipole.
    CMolecule* built = m_group.NewMolecule(false, false);
    data.kind = CMolPropData::DipoleMoment;
    EXPECT_EQ(data.ValueOf(built), HUGE_VAL);
}

TEST_F(MolPropDataTest, TagsBeyondThePeriodicCellMeasureItsAtoms)
{
    CMolecule* molecule = Add(COH, {}, { { { 0.5, 0, 0 } }, { { 0.5, 2, 0 } }, { { 0.5, 2, 3 } } });
    CPBCData* cell = molecule->GetPBCData();
    cell->SetLatticeDimension(1, false);
    // Three cells of three atoms make tags 1 to 9 valid. The mapping is (tag - 1) % 3 + 1, so tag
    // 9 gives 8 % 3 + 1 = 3, while 0 and 10 give -1. The checks below depend on this count.
    ASSERT_EQ(cell->ReplicaCellCount(), 3); // the smallest block of a line
    double a[3] = { 0, 0, 0 };
    std::copy(cell->LatticeVector(0), cell->LatticeVector(0) + 3, a);
    // The lattice vector must be clearly longer than zero. Otherwise a coordinate wrongly shifted
    // by it could not be told from the unshifted 0.5 expected below.
    ASSERT_GT(std::fabs(a[0]) + std::fabs(a[1]) + std::fabs(a[2]), 1.0);

    EXPECT_EQ(molecule->UnitCellTag(4), 1);
    EXPECT_EQ(molecule->UnitCellTag(9), 3);
    EXPECT_EQ(molecule->UnitCellTag(10), -1);
    EXPECT_EQ(molecule->UnitCellTag(0), -1);

    CMolPropData data(&m_group, Positions({ 0 }));
    data.kind = CMolPropData::CartesianCoordinate;
    data.atoms[0] = 4;
    // The home cell adds no translation: atom 1 where it stands.
    EXPECT_DOUBLE_EQ(data.ValueAt(0), 0.5);
    data.kind = CMolPropData::BondLength;
    // Tag 5 stands for atom 2 at (0.5, 2, 0) and tag 9 for atom 3 at (0.5, 2, 3). The distance is
    // taken between those home atoms, hence 3.0 with no lattice shift.
    data.atoms[0] = 5;
    data.atoms[1] = 9;
    EXPECT_DOUBLE_EQ(data.ValueAt(0), 3.0); // atoms 2 and 3
    data.atoms[1] = 10;
    EXPECT_EQ(data.ValueAt(0), HUGE_VAL);

    // A larger block numbers more replica atoms.
    ASSERT_TRUE(cell->SetReplicationCount(0, 3));
    EXPECT_EQ(molecule->UnitCellTag(12), 3);
    EXPECT_EQ(molecule->UnitCellTag(13), -1);
    // The title keeps the tags as entered but takes the elements from the home atoms: 5 maps to
    // atom 2, hydrogen, and 10 to atom 1, carbon. Tag 10 gained an element only because the block
    // grew.
    EXPECT_EQ(data.Title(), QStringLiteral("Bond Length (5H, 10C)"));
}

// ---- Charge kind and availability

struct ChargeDefaultCase
{
    std::vector<std::vector<int>> kindsPerGeometry;
    int preset;
    int expected;
};

class MolPropChargeDefaultTest : public MolPropDataTest, public ::testing::WithParamInterface<ChargeDefaultCase>
{
};

TEST_P(MolPropChargeDefaultTest, ANewDescriptorTakesAChargeKindThePlotHas)
{
    std::vector<int> positions;
    for (const std::vector<int>& kinds : GetParam().kindsPerGeometry) {
        Results results;
        results.chargeKinds = kinds;
        Add(COH, results);
        // The size is read before the push, so the entries run 0, 1, 2 and match the geometries
        // just added.
        positions.push_back(int(positions.size()));
    }
    CMolPropData data;
    // The preset has to be in place before SetMolGroup, because binding is the step that keeps or
    // replaces the charge kind.
    data.chargeKind = GetParam().preset;
    data.SetMolGroup(&m_group, Positions(positions));
    EXPECT_EQ(data.chargeKind, GetParam().expected);
}

// A preset held by at least one plotted geometry is kept. Otherwise a kind that the plot has
// replaces it, as ESP replaces the preset 0 in the first case. If nothing can be picked, 0
// (Mulliken) is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, MolPropChargeDefaultTest,
    ::testing::Values(ChargeDefaultCase{ { { CMMData::ESP }, { CMMData::ESP } }, 0, CMMData::ESP },
                      ChargeDefaultCase{ { {}, {} }, 0, CMMData::Mulliken },
                      // A single plotted geometry is enough.
                      ChargeDefaultCase{ { { CMMData::ESP } }, 0, CMMData::ESP },
                      // The charges of the first geometry count too.
                      ChargeDefaultCase{ { { CMMData::APT }, {} }, 0, CMMData::APT },
                      ChargeDefaultCase{ { { CMMData::Coulson, CMMData::AIM } }, 0, CMMData::AIM },
                      // Neither Coulson nor MM charges are picked this way.
                      ChargeDefaultCase{ { { CMMData::Coulson } }, 0, CMMData::Mulliken },
                      ChargeDefaultCase{ { { CMMData::MM } }, 0, CMMData::Mulliken },
                      // A kind the plot has stays.
                      ChargeDefaultCase{ { { CMMData::Mulliken, CMMData::NPA } }, 3, CMMData::NPA }));

TEST_F(MolPropDataTest, OnePlottedGeometryOffersWhatItHas)
{
    Results results;
    // Only the magnitude is supplied, so kind 5 opens while kind 6, which needs the vector, stays
    // closed. Three atoms are too few for the dihedral, kind 3.
    results.dipoleMagnitude = 2.0;
    Add(COH, results);
    CMolPropData data(&m_group, Positions({ 0 }));
    EXPECT_EQ(data.MaxAtomCount(), 3);
    for (unsigned kind = 0; kind < 9; ++kind)
        EXPECT_EQ(data.IsKindAvailable(kind), kind <= 2 || kind == 5) << kind;
    // The range runs past both ends on purpose: -1 and 7 are no charge kinds and must be answered
    // with false as well.
    for (int chargeKind = -1; chargeKind < 8; ++chargeKind)
        EXPECT_FALSE(data.IsChargeKindAvailable(chargeKind)) << chargeKind;
    EXPECT_TRUE(data.SameAtomsInAll());
    EXPECT_EQ(data.Title(), QStringLiteral("Bond Length (1C, 2H)"));
}

TEST_F(MolPropDataTest, OnlyThePlottedGeometriesCount)
{
    Results vector;
    vector.dipole = { { 1, 2, 3 } };
    // Coulson alone is enough to open the atomic charge kind. MM is flagged in the record too, yet
    // must not be offered.
    vector.chargeKinds = { CMMData::Coulson, CMMData::MM };
    Add(COH, vector);      // 0: plotted, first
    // Its five atoms would raise the maximum to 5 and open the dihedral if this geometry were
    // counted.
    Add({ 6, 6, 6, 6, 1 }); // 1: not plotted
    Add({ 6, 1 });         // 2: plotted
    CMolPropData data(&m_group, Positions({ 0, 2, 7 })); // 7 holds no molecule
    // This is the largest count among the plotted geometries, max(3, 2), not the number of atoms
    // they have in common.
    EXPECT_EQ(data.MaxAtomCount(), 3);
    EXPECT_FALSE(data.IsKindAvailable(CMolPropData::DihedralAngle));
    EXPECT_TRUE(data.IsKindAvailable(CMolPropData::AtomicCharge));
    EXPECT_FALSE(data.IsKindAvailable(CMolPropData::DipoleMoment));
    EXPECT_TRUE(data.IsKindAvailable(CMolPropData::DipoleVector));
    EXPECT_TRUE(data.IsChargeKindAvailable(CMMData::Coulson));
    EXPECT_FALSE(data.IsChargeKindAvailable(CMMData::MM));
    EXPECT_FALSE(data.SameAtomsInAll()); // the second has no third atom

    CMolPropData unbound;
    EXPECT_EQ(unbound.MaxAtomCount(), 0);
    EXPECT_FALSE(unbound.IsKindAvailable(CMolPropData::CartesianCoordinate));
    EXPECT_FALSE(unbound.SameAtomsInAll());
    EXPECT_EQ(unbound.Title(), QStringLiteral("Bond Length"));
}

TEST_F(MolPropDataTest, CopiesShareThePlottedPositions)
{
    Add(COH);
    Add({ 6, 6, 6, 1, 1 });
    // The const applies to the pointer only. The vector behind it can still change, which the push
    // further down relies on.
    const CMolPropData::PositionList plotted = Positions({ 0 });
    CMolPropData original(&m_group, plotted);
    const CMolPropData copy = original;
    CMolPropData assigned;
    assigned = copy;
    EXPECT_EQ(copy.MaxAtomCount(), 3);
    // Only the shared list is touched, not the descriptors. Position 1 has five atoms, so both
    // copies must now answer 5, which also shows that the count is not cached.
    plotted->push_back(1); // the window recomputes its list
    EXPECT_EQ(copy.MaxAtomCount(), 5);
    EXPECT_EQ(assigned.MaxAtomCount(), 5);
    EXPECT_EQ(assigned.positions, plotted);
}

TEST_F(MolPropDataTest, ADescriptorOutlivesItsGroup)
{
    // The group lives on the heap so that it can be destroyed while the descriptor still exists.
    auto group = std::make_unique<CMolGroup>(2);
    group->NewMolecule(false, false, Record(COH, {}, {}));
    CMolPropData data(group.get(), Positions({ 0 }));
    // Proves that the value was there beforehand, so the HUGE_VAL after the reset can only come
    // from losing the group.
    ASSERT_NEAR(data.ValueAt(0), 1.5, 1e-12);
    group.reset();
    // Nothing here clears the pointer by hand: the descriptor's reference must become null by
    // itself when the group is destroyed.
    EXPECT_EQ(data.group, nullptr);
    EXPECT_EQ(data.ValueAt(0), HUGE_VAL);
    EXPECT_EQ(data.MaxAtomCount(), 0);
    EXPECT_EQ(data.Title(), QStringLiteral("Bond Length"));
}

} // namespace
