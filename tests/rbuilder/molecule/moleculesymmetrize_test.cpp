// A molecule's point-group state and symmetrisation: the summary text, the
// quick re-detection, water put on exact C2v positions with its image
// record, and a symmetrisation that stops quietly on a missing image.

#include "dialogs/builder/pointgroupdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/molecule/molecule.h"
#include "symmetrymolecules.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using namespace symmetrymolecules;

namespace {

int SubgroupIndexOf(const CPointGroup& group, const QString& name)
{
    return group.SubgroupNames().indexOf(name);
}

// Water turned away from every axis and shifted, so that symmetrising has to
// bring it into the group's own orientation.
void PlaceWater(CMolecule& molecule, double hydrogenShift)
{
    Sites sites = Water();
    sites[2].z += hydrogenShift;
    const double axis[3] = { 0.3, -1, 0.6 };
    const double shift[3] = { 1.5, 2.0, -0.7 };
    Place(molecule, sites, RotationMatrix(axis, 35), shift);
}

} // namespace

struct StatusCase
{
    const char* subgroup;
    const char* text;
};

class MoleculeSymmetryStatus : public ::testing::TestWithParam<StatusCase>
{
};

TEST_P(MoleculeSymmetryStatus, NamesTheFoundGroupAndAnyConstraintSubgroup)
{
    CMolecule molecule;
    Place(molecule, Water());
    molecule.SetPointGroupSymmetry(true);
    CPointGroupData& data = *molecule.GetPointGroupData();
    ASSERT_EQ(data.GroupRecord()->Name(), QStringLiteral("C2v"));
    ASSERT_TRUE(data.SelectSubgroup(SubgroupIndexOf(*data.GroupRecord(), QString::fromLatin1(GetParam().subgroup))));
    EXPECT_EQ(molecule.SymmetryStatusText(), QString::fromLatin1(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(C2v, MoleculeSymmetryStatus,
    ::testing::Values(StatusCase { "C2v", "C2v" }, StatusCase { "C2", "C2v / C2" }, StatusCase { "C1", "C2v / C1" }));

TEST(MoleculeSymmetryState, SwitchingOnDetectsAndTheQuickCheckStaysQuietWhileTheGroupHolds)
{
    CMolecule molecule;
    Place(molecule, Water());
    QSignalSpy messages(&molecule, &CMolecule::symmMessage);
    EXPECT_TRUE(molecule.SymmetryStatusText().isEmpty());

    molecule.SetPointGroupSymmetry(true);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last().at(0).toString(), QStringLiteral("C2v / C1"));

    messages.clear();
    molecule.UpdatePointGroup(true, true, true);
    EXPECT_TRUE(messages.isEmpty());

    // Off C2v at 1e-4 (in its plane, so still Cs) the quick check goes on
    // to detect and report.
    CAtom* hydrogen = molecule.GetAtomList()->AtomAt(1);
    hydrogen->SetPosition(hydrogen->Position()[0], hydrogen->Position()[1] + 0.003, hydrogen->Position()[2]);
    molecule.UpdatePointGroup(true, true, true);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().at(0).toString(), QStringLiteral("Cs / C1"));
}

TEST(MoleculeSymmetrize, PutsSlightlyBentWaterOnExactC2vPlacesAndRecordsTheImage)
{
    testsupport::ScopedModalAnswers answers;
    CMolecule molecule;
    PlaceWater(molecule, 0.004);
    CPointGroupData& data = *molecule.GetPointGroupData();
    molecule.SetPointGroupSymmetry(true);
    ASSERT_EQ(data.CandidateGroupNames().value(data.CandidateIndex()), QStringLiteral("C2v"));

    molecule.SymmetrizePointGroup();

    const CAtomList& atoms = *molecule.GetAtomList();
    const double* o = atoms.AtomAt(0)->Position();
    const double* h1 = atoms.AtomAt(1)->Position();
    const double* h2 = atoms.AtomAt(2)->Position();
    // Standard orientation: the two-fold axis along z through the origin.
    EXPECT_NEAR(o[0], 0, 1e-10);
    EXPECT_NEAR(o[1], 0, 1e-10);
    EXPECT_NEAR(h2[0], -h1[0], 1e-10);
    EXPECT_NEAR(h2[1], -h1[1], 1e-10);
    EXPECT_NEAR(h2[2], h1[2], 1e-10);
    const CSymmetryOrigin& origin = atoms.AtomAt(2)->GetSymmetryOrigin();
    EXPECT_EQ(origin.m_SecondSource, atoms.AtomAt(1));
    EXPECT_EQ(origin.m_SecondImage, 1);
    EXPECT_EQ(data.GroupRecord()->Name(), QStringLiteral("C2v"));
    EXPECT_EQ(data.SubgroupNumber(), 1);
    EXPECT_TRUE(answers.Asked().empty());
}

TEST(MoleculeSymmetrize, AnUnmatchedImageStopsQuietlyWithNoImageRecorded)
{
    testsupport::ScopedModalAnswers answers;
    CMolecule molecule;
    PlaceWater(molecule, 0.0);
    molecule.SetPointGroupSymmetry(true);
    CPointGroupData& data = *molecule.GetPointGroupData();
    ASSERT_TRUE(data.SelectSubgroup(0));
    // One hydrogen 0.2 off its place has no partner within the tolerance.
    CAtom* hydrogen = molecule.GetAtomList()->AtomAt(2);
    hydrogen->SetPosition(hydrogen->Position()[0] + 0.2, hydrogen->Position()[1], hydrogen->Position()[2]);

    molecule.SymmetrizeAtoms(true);

    EXPECT_TRUE(answers.Asked().empty());
    for (int i = 0; i < molecule.GetAtomList()->Count(); ++i)
        EXPECT_FALSE(molecule.GetAtomList()->AtomAt(i)->GetSymmetryOrigin().m_SecondSource) << i;
}

namespace {
double SymmetrizeDot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
} // namespace

TEST(MoleculeSymmetrize, RetriesToASubgroupKeepTheGroupsOrientationAndTheImageRecords)
{
    testsupport::ScopedModalAnswers answers;
    CMolecule molecule;
    // Methane a little off Td, turned away from every axis: its Td stands in
    // a standard orientation other than the first.
    Sites sites = Methane();
    for (size_t i = 0; i < sites.size(); ++i) {
        sites[i].x += 0.0007 * std::sin(7.0 * double(i) + 1);
        sites[i].y += 0.0007 * std::sin(3.0 * double(i) + 2);
        sites[i].z += 0.0007 * std::cos(5.0 * double(i));
    }
    const double axis[3] = { 1, 0.4, -0.2 };
    const double shift[3] = { 0.5, -1.0, 2.0 };
    Place(molecule, sites, RotationMatrix(axis, 50), shift);
    molecule.SetPointGroupSymmetry(true);
    CPointGroupData& data = *molecule.GetPointGroupData();
    ASSERT_EQ(data.CandidateGroupNames().value(data.CandidateIndex()), QStringLiteral("Td"));
    data.ChooseCandidate(data.CandidateIndex());
    ASSERT_NE(data.OrientationIndex(), 0);
    ASSERT_TRUE(data.SelectSubgroup(SubgroupIndexOf(*data.GroupRecord(), QStringLiteral("C2v"))));

    // Made C2v only, the molecule misses Td at the fine tolerance on every
    // attempt: the last one warns, and the C2v images stay recorded.
    molecule.SymmetrizeAtoms(true);

    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Point Group Symmetrizing"));
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Failed to fully symmetrize to point group:  Td"));
    // In C2v the four hydrogens, each on a mirror plane, form two pairs
    // turned into each other by the one two-fold axis through the carbon.
    const CAtomList& atoms = *molecule.GetAtomList();
    const double* c = atoms.AtomAt(0)->Position();
    std::vector<std::pair<const CAtom*, const CAtom*>> pairs;
    for (int i = 1; i < atoms.Count(); ++i) {
        const CSymmetryOrigin& origin = atoms.AtomAt(i)->GetSymmetryOrigin();
        if (origin.m_SecondSource)
            pairs.emplace_back(origin.m_SecondSource, atoms.AtomAt(i));
    }
    ASSERT_EQ(pairs.size(), 2u);
    const double* a = pairs[0].first->Position();
    const double* b = pairs[0].second->Position();
    double u[3] = { (a[0] + b[0]) / 2 - c[0], (a[1] + b[1]) / 2 - c[1], (a[2] + b[2]) / 2 - c[2] };
    const double length = std::sqrt(SymmetrizeDot(u, u));
    ASSERT_GT(length, 0.1);
    for (double& x : u)
        x /= length;
    for (const auto& pair : pairs) {
        const double* p = pair.first->Position();
        const double* q = pair.second->Position();
        const double v[3] = { p[0] - c[0], p[1] - c[1], p[2] - c[2] };
        const double along = SymmetrizeDot(u, v);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(q[k] - c[k], 2 * along * u[k] - v[k], 1e-10) << k;
    }
}
