// Edits under a point group: atoms inserted with their images, moves kept
// symmetric through the image records, and bonds set on every equivalent
// pair. Each molecule is symmetrised first, so it stands in its group's
// orientation with its images recorded, then constrained to the full group.

#include "dialogs/builder/pointgroupdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/molecule/molecule.h"
#include "symmetrymolecules.h"
#include "testsupport.h"
#include "utils/core/error.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace symmetrymolecules;

namespace {

using Vec = std::array<double, 3>;

Vec ConstrainedPositionOf(const CAtom* atom)
{
    return { atom->Position()[0], atom->Position()[1], atom->Position()[2] };
}

Vec Plus(const Vec& a, const Vec& b, double f = 1)
{
    return { a[0] + f * b[0], a[1] + f * b[1], a[2] + f * b[2] };
}

// The turn by 180 degrees about z.
Vec TwoFold(const Vec& v)
{
    return { -v[0], -v[1], v[2] };
}

void ExpectNear(const Vec& actual, const Vec& expected, double tol)
{
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(actual[size_t(k)], expected[size_t(k)], tol) << "component " << k;
}

// Symmetrises the molecule, then constrains edits to the full group.
void ConstrainToFullGroup(CMolecule& molecule, const Sites& sites)
{
    const double axis[3] = { 1, 0.4, -0.2 };
    const double shift[3] = { 0.5, -1.0, 2.0 };
    Place(molecule, sites, RotationMatrix(axis, 50), shift);
    molecule.SymmetrizePointGroup();
    molecule.GetPointGroupData()->SelectSubgroup(0);
    molecule.GetPointGroupData()->SetConstraintMode(1);
}

class WaterUnderC2v : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConstrainToFullGroup(molecule, Water());
        ASSERT_EQ(molecule.SymmetryStatusText(), QStringLiteral("C2v"));
        h1 = molecule.GetAtomList()->AtomAt(1);
        h2 = molecule.GetAtomList()->AtomAt(2);
        ASSERT_EQ(h2->GetSymmetryOrigin().m_SecondSource, h1);
        r1 = ConstrainedPositionOf(h1);
        r2 = ConstrainedPositionOf(h2);
        // The hydrogens lie in a mirror plane through z; n is its normal.
        const double length = std::hypot(r1[0], r1[1]);
        normal = { -r1[1] / length, r1[0] / length, 0 };
    }

    Vec InPlane(const Vec& d) const
    {
        const double along = d[0] * normal[0] + d[1] * normal[1] + d[2] * normal[2];
        return Plus(d, normal, -along);
    }

    testsupport::ScopedModalAnswers answers;
    CMolecule molecule;
    CAtom* h1 = nullptr;
    CAtom* h2 = nullptr;
    Vec r1 {}, r2 {}, normal {};
};

} // namespace

struct ConstrainedInsertCase
{
    const char* name;
    Vec position;
    int mode;
    bool fullGroup;
    int added;
};

class InsertWithImages : public WaterUnderC2v, public ::testing::WithParamInterface<ConstrainedInsertCase>
{
};

TEST_P(InsertWithImages, BringsTheDistinctImagesUnderTheConstraint)
{
    const ConstrainedInsertCase& c = GetParam();
    CPointGroupData& data = *molecule.GetPointGroupData();
    data.SetConstraintMode(c.mode);
    if (!c.fullGroup)
        data.SelectSubgroup(data.GroupRecord()->SubgroupCount() - 1);
    CAtom* atom = new CAtom(9, c.position[0], c.position[1], c.position[2]);

    molecule.InsertAtom(atom, true, false);

    const CAtomList& atoms = *molecule.GetAtomList();
    ASSERT_EQ(atoms.Count(), 4 + c.added);
    const Vec p = c.position;
    std::vector<Vec> expected = { { -p[0], -p[1], p[2] }, { p[0], -p[1], p[2] }, { -p[0], p[1], p[2] } };
    for (int i = 0; i < c.added; ++i) {
        const CAtom* image = atoms.AtomAt(4 + i);
        EXPECT_EQ(image->AtomicNumber(), 9);
        EXPECT_EQ(image->GetSymmetryOrigin().m_SecondSource, atom);
        EXPECT_EQ(image->GetSymmetryOrigin().m_SecondImage, i + 1);
        const Vec q = ConstrainedPositionOf(image);
        const auto match = std::find_if(expected.begin(), expected.end(), [&q](const Vec& e) {
            return std::hypot(q[0] - e[0], q[1] - e[1], q[2] - e[2]) < 1e-9;
        });
        ASSERT_NE(match, expected.end()) << "image " << i + 1 << " at no C2v image of the atom";
        expected.erase(match);
    }

    // The same settings decide whether a move is kept symmetric: a hydrogen
    // dragged out of its mirror plane either drops that part and carries its
    // image, or moves alone.
    const bool constrained = c.mode == 1 && c.fullGroup;
    const Vec target = Plus(r1, normal, 0.2);
    molecule.MoveAtomTo(h1, target[0], target[1], target[2]);
    ExpectNear(ConstrainedPositionOf(h1), constrained ? r1 : target, 1e-10);
    ExpectNear(ConstrainedPositionOf(h2), r2, 1e-10);
    const Vec along = Plus(r1, { 0, 0, 0.1 });
    molecule.MoveAtomTo(h1, along[0], along[1], along[2]);
    ExpectNear(ConstrainedPositionOf(h2), constrained ? TwoFold(along) : r2, 1e-10);
}

INSTANTIATE_TEST_SUITE_P(C2v, InsertWithImages,
    ::testing::Values(ConstrainedInsertCase { "OffEveryElement", { 0.3, 0.5, 1.7 }, 1, true, 3 },
        ConstrainedInsertCase { "OnTheTwoFoldAxis", { 0, 0, 1.7 }, 1, true, 0 },
        ConstrainedInsertCase { "ModeNone", { 0.3, 0.5, 1.7 }, 0, true, 0 },
        ConstrainedInsertCase { "SubgroupC1", { 0.3, 0.5, 1.7 }, 1, false, 0 }),
    [](const ::testing::TestParamInfo<ConstrainedInsertCase>& info) { return std::string(info.param.name); });

TEST_F(WaterUnderC2v, ParentDraggedAcrossItsMirrorKeepsTheInPlanePartAndCarriesItsImage)
{
    const Vec d = Plus({ 0.05, -0.02, 0.08 }, normal, 0.3);
    const Vec target = Plus(r1, d);
    molecule.MoveAtomTo(h1, target[0], target[1], target[2]);

    ExpectNear(ConstrainedPositionOf(h1), Plus(r1, InPlane(d)), 1e-10);
    ExpectNear(ConstrainedPositionOf(h2), TwoFold(ConstrainedPositionOf(h1)), 1e-10);
    EXPECT_EQ(molecule.GetSymmetryReferenceList()->Count(), 0);
}

TEST_F(WaterUnderC2v, MovedImageMovesItsParentByTheInverseOperation)
{
    const Vec d = InPlane({ 0.04, 0.07, -0.05 });
    const Vec target = Plus(r2, d);
    molecule.MoveAtomTo(h2, target[0], target[1], target[2]);

    ExpectNear(ConstrainedPositionOf(h2), target, 1e-10);
    ExpectNear(ConstrainedPositionOf(h1), TwoFold(target), 1e-10);
}

TEST_F(WaterUnderC2v, ParentAndImageMovedApartGiveTheParentTheMean)
{
    const Vec d1 = InPlane({ 0.06, 0.01, 0.02 });
    const Vec d2 = InPlane({ -0.03, 0.05, -0.04 });
    molecule.SaveSymmetryReference(true);
    const Vec p1 = Plus(r1, d1), p2 = Plus(r2, d2);
    h1->SetPosition(p1[0], p1[1], p1[2]);
    h2->SetPosition(p2[0], p2[1], p2[2]);
    molecule.ApplyPointGroupConstraints();
    molecule.ClearSymmetryReference();

    const Vec mean = Plus(Plus(r1, d1, 1), TwoFold(d2), 1);
    const Vec expected = { (r1[0] + mean[0]) / 2, (r1[1] + mean[1]) / 2, (r1[2] + mean[2]) / 2 };
    ExpectNear(ConstrainedPositionOf(h1), expected, 1e-10);
    ExpectNear(ConstrainedPositionOf(h2), TwoFold(expected), 1e-10);
}

TEST_F(WaterUnderC2v, MovesWithinTheThresholdAndUpdatesOutsideAnEditAreLeftAlone)
{
    // Out of the plane by just under 1e-4: not undone, and the image stays.
    const Vec small = Plus(r1, normal, 0.99e-4);
    molecule.MoveAtomTo(h1, small[0], small[1], small[2]);
    ExpectNear(ConstrainedPositionOf(h1), small, 1e-12);
    ExpectNear(ConstrainedPositionOf(h2), r2, 1e-12);

    // With no reference taken, an update moves nothing, however asymmetric.
    const Vec far = Plus(r1, normal, 0.2);
    h1->SetPosition(far[0], far[1], far[2]);
    molecule.Update(false);
    ExpectNear(ConstrainedPositionOf(h1), far, 1e-12);
    ExpectNear(ConstrainedPositionOf(h2), r2, 1e-12);
}

namespace {
// A three-bladed propeller of C3 symmetry only: carbons on an inner ring,
// oxygens on an outer ring turned 25 degrees and raised, one N on the axis.
Sites Propeller()
{
    Sites s;
    Ring(s, 6, 3, 1.0, 0, 0);
    Ring(s, 8, 3, 1.6, 0.5, 25);
    s.push_back({ 7, 0, 0, 1.2 });
    return s;
}

bool Bonded(const CAtom* a, const CAtom* b)
{
    return a->GetBondList().FindBond(b, 0) && b->GetBondList().FindBond(a, 0);
}
} // namespace

TEST(MoleculeSymmetryBonds, BondSetOrRemovedOnOnePairActsOnEveryEquivalentPair)
{
    testsupport::ScopedModalAnswers answers;
    CMolecule molecule;
    ConstrainToFullGroup(molecule, Propeller());
    ASSERT_EQ(molecule.SymmetryStatusText(), QStringLiteral("C3"));
    const CAtomList& atoms = *molecule.GetAtomList();
    auto atom = [&atoms](int i) { return atoms.AtomAt(i); };

    ASSERT_TRUE(molecule.SetBond(CBond::Single, atom(0), atom(3), 0, 0, false));
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(Bonded(atom(k), atom(3 + k)));
        EXPECT_FALSE(Bonded(atom(k), atom(3 + (k + 1) % 3)));
    }
    int bonds = 0;
    for (int i = 0; i < atoms.Count(); ++i)
        bonds += atom(i)->GetBondList().CountBonds(false);
    EXPECT_EQ(bonds, 6);

    ASSERT_TRUE(molecule.SetBond(CBond::NoBond, atom(0), atom(3), 0, 0, false));
    for (int i = 0; i < atoms.Count(); ++i)
        EXPECT_EQ(atom(i)->GetBondList().CountBonds(false), 0) << i;
}

TEST(MoleculeSymmetryBonds, AnAtomIsNeverBondedToItselfWhenItsPairIsVeryShort)
{
    testsupport::ScopedModalAnswers answers;
    CMolecule molecule;
    ConstrainToFullGroup(molecule, Water());
    ASSERT_EQ(molecule.SymmetryStatusText(), QStringLiteral("C2v"));
    // Two atoms on the two-fold axis, closer than the bond tolerance: each
    // alone also passes the length and midpoint test of the pair.
    CAtom* a = new CAtom(9, 0, 0, 1.5);
    CAtom* b = new CAtom(9, 0, 0, 1.508);
    molecule.InsertAtom(a, false, false);
    molecule.InsertAtom(b, false, false);

    ASSERT_TRUE(molecule.SetBond(CBond::Single, a, b, 0, 0, false));

    EXPECT_TRUE(Bonded(a, b));
    for (const CAtom* atom : { a, b }) {
        EXPECT_FALSE(atom->GetBondList().FindBond(atom, 0));
        EXPECT_EQ(atom->GetBondList().CountBonds(false), 1);
    }
}

TEST(MoleculeSymmetryDummies, IgnoredDummyLeavingTheEditKeepsEachAtomPairedWithItsOwnReference)
{
    testsupport::ScopedModalAnswers answers;
    CMolecule molecule;
    Sites sites = Water();
    sites.insert(sites.begin() + 2, { 110, 0.5, 0.5, 3.0 });
    Place(molecule, sites);
    molecule.SetIgnoreDummyAtoms(true);
    molecule.SymmetrizePointGroup();
    molecule.GetPointGroupData()->SelectSubgroup(0);
    ASSERT_EQ(molecule.SymmetryStatusText(), QStringLiteral("C2v"));
    CAtomList& atoms = *molecule.GetAtomList();
    CAtom* h1 = atoms.AtomAt(1);
    CAtom* dummy = atoms.AtomAt(2);
    CAtom* h2 = atoms.AtomAt(3);
    ASSERT_EQ(h2->GetSymmetryOrigin().m_SecondSource, h1);

    // Without the dummy both lists hold the same atoms that take part, so
    // the step runs; the hydrogens must still meet their own references.
    molecule.SaveSymmetryReference(true);
    atoms.RemoveAtom(dummy, false);
    const Vec target = Plus(ConstrainedPositionOf(h1), { 0, 0, 0.1 });
    h1->SetPosition(target[0], target[1], target[2]);
    molecule.ApplyPointGroupConstraints();
    molecule.ClearSymmetryReference();

    ExpectNear(ConstrainedPositionOf(h1), target, 1e-10);
    ExpectNear(ConstrainedPositionOf(h2), TwoFold(target), 1e-10);
}

// ---- One reference held over a command of many edits

namespace {

enum class HeldSymmetry { Off, OnWithoutGroup, FullC3v };

struct HeldReferenceCase
{
    const char* name;
    HeldSymmetry symmetry;
};

class HeldReferenceTest : public ::testing::TestWithParam<HeldReferenceCase>
{
protected:
    static void Prepare(CMolecule& molecule, HeldSymmetry symmetry)
    {
        if (symmetry == HeldSymmetry::FullC3v) {
            ConstrainToFullGroup(molecule, Ammonia());
            return;
        }
        Place(molecule, Ammonia());
        molecule.SetPointGroupEnabled(symmetry == HeldSymmetry::OnWithoutGroup);
    }

    testsupport::ScopedModalAnswers answers;
};

// The text of an edit's refusal, empty for none.
QString HeldReferenceOutcome(std::unique_ptr<CError> error)
{
    return error ? error->GetFullText() : QString();
}

} // namespace

// A held reference is brought up to date atom by atom instead of being
// copied for every edit: moves, refusals that put every atom back from the
// reference, and constraint steps must come out exactly as when each edit
// takes a fresh copy. The angle of 2 degrees is out of the vertex's reach
// and refused, so a stale entry would show in the atoms put back.
TEST_P(HeldReferenceTest, EditsComeOutAsWithAFreshReferenceEach)
{
    CMolecule fresh;
    CMolecule held;
    Prepare(fresh, GetParam().symmetry);
    Prepare(held, GetParam().symmetry);
    if (GetParam().symmetry == HeldSymmetry::FullC3v) {
        ASSERT_EQ(held.SymmetryStatusText(), QStringLiteral("C3v"));
    }
    const auto pick = [](CMolecule& molecule, int index) { return CRepAtom { molecule.GetAtomList()->AtomAt(index) }; };
    const std::vector<std::function<QString(CMolecule&)>> edits = {
        [](CMolecule& m) {
            const double* p = m.GetAtomList()->AtomAt(1)->Position();
            m.MoveAtomTo(m.GetAtomList()->AtomAt(1), p[0] + 0.05, p[1] - 0.03, p[2] + 0.04);
            return QString();
        },
        [&pick](CMolecule& m) { return HeldReferenceOutcome(m.ChangeDihedral(100.0, pick(m, 3), pick(m, 0), pick(m, 1), pick(m, 2), 2, 3, false)); },
        [&pick](CMolecule& m) { return HeldReferenceOutcome(m.ChangeBondAngle(2.0, pick(m, 2), pick(m, 0), pick(m, 3), 2, 1, 2, nullptr, false)); },
        [&pick](CMolecule& m) { return HeldReferenceOutcome(m.ChangeBondAngle(100.0, pick(m, 1), pick(m, 0), pick(m, 2), 1, 2, 2, nullptr, false)); },
        [&pick](CMolecule& m) { return HeldReferenceOutcome(m.ChangeBondLength(1.2, pick(m, 2), pick(m, 0), 1, 2, false)); },
        [](CMolecule& m) {
            const double* p = m.GetAtomList()->AtomAt(3)->Position();
            m.MoveAtomTo(m.GetAtomList()->AtomAt(3), p[0] - 0.02, p[1] + 0.06, p[2]);
            return QString();
        },
        [&pick](CMolecule& m) { return HeldReferenceOutcome(m.ChangeBondAngle(2.0, pick(m, 1), pick(m, 0), pick(m, 3), 2, 1, 2, nullptr, false)); },
    };
    std::vector<QString> refusals;
    {
        const CSymmetryReferenceHold hold(&held);
        for (std::size_t e = 0; e < edits.size(); ++e) {
            refusals.push_back(edits[e](fresh));
            EXPECT_EQ(edits[e](held), refusals.back()) << "edit " << e;
            for (int i = 0; i < fresh.GetAtomList()->Count(); ++i)
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(held.GetAtomList()->AtomAt(i)->Position()[k], fresh.GetAtomList()->AtomAt(i)->Position()[k])
                        << "edit " << e << ", atom " << i << ", coordinate " << k;
        }
    }
    EXPECT_FALSE(refusals[2].isEmpty()) << "the far angle is refused";
    EXPECT_FALSE(refusals[6].isEmpty()) << "the far angle is refused";
    EXPECT_EQ(held.GetSymmetryReferenceList()->Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ammonia, HeldReferenceTest,
    ::testing::Values(HeldReferenceCase { "SymmetryOff", HeldSymmetry::Off },
        HeldReferenceCase { "PointGroupOnWithoutGroup", HeldSymmetry::OnWithoutGroup },
        HeldReferenceCase { "ConstrainedToC3v", HeldSymmetry::FullC3v }),
    [](const ::testing::TestParamInfo<HeldReferenceCase>& info) { return std::string(info.param.name); });
