// Placing a fragment by a click on an atom: which neighbours stay and take
// the join bonds, the refusals under the placement rules, the turn that lays
// the fragment's join bond along the target's old bond, and placement on
// every symmetry-equivalent atom in one undo step.

#include "../atomlistsupport.h"

#include "dialogs/builder/builderdata.h"
#include "dialogs/builder/pointgroupdata.h"
#include "graphics/windows/graphicview.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/molecule/molecule.h"
#include "symmetrymolecules.h"
#include "testsupport.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using testatomlist::Bond;
using testatomlist::Fill;

constexpr int OpenValence = 112;

const QString RefusalText =
    QStringLiteral("Invalid Fragment Placement According to Current Builder Fragment Placement Settings.");
const QString R1 = QStringLiteral(
    "\n\nReasons:\n     Terminal Hot Atom\n     Terminal Hot Atoms Define Join Bonds\n     Number of Target Bond Atoms > 1");
const QString R3 = QStringLiteral("\n\nReasons:\n     Number of Hot Bond Atoms is Less Than Number of Target Bond "
                                  "Atoms\n     Join Bond Types Must Match\n     Do Not Create Join Bonds");
const QString R4 = QStringLiteral(
    "\n\nReasons:\n     Number of Hot Bond Atoms is Less Than Number of Target Bond Atoms\n     Do Not Create Join Bonds");

class PickingView : public CGraphicView
{
public:
    CRepAtom PickAtom(int, int) override { return CRepAtom{atom, 0, 0}; }
    CAtom* atom = nullptr;
};

double PlacedDistance(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

CAtom* FirstOfElement(const CAtomList& atoms, int element)
{
    for (int i = 0; i < atoms.Count(); ++i)
        if (atoms.AtomAt(i)->AtomicNumber() == element)
            return atoms.AtomAt(i);
    return nullptr;
}

// The placement rules are those of the main window's fragment box; each
// test starts from the built-in ones and leaves them so.
class PlaceFragmentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings = GlobalAppWindow()->BuilderData();
        ASSERT_NE(settings, nullptr);
        Rules() = CBuilderData::DefaultSettings();
    }
    void TearDown() override { Rules() = CBuilderData::DefaultSettings(); }
    CBuilderSettings& Rules() { return *settings; }

    // A click on the atom with a dropped list.
    bool ClickOn(CMolecule& molecule, CAtom* target, const CAtomList& fragment)
    {
        view.atom = target;
        return molecule.PlaceFragment(10, 10, 0, 1, &view, &fragment);
    }

    CBuilderData* settings = nullptr;
    PickingView view;
};

// Ethane's second carbon with its three hydrogens, the first carbon bare.
void MethylOnCarbon(CMolecule& molecule)
{
    const double a = 0.363, b = 1.027;
    Fill(*molecule.GetAtomList(),
         {{6, 0, 0, 0}, {6, 1.54, 0, 0}, {1, 1.54 + a, b, 0}, {1, 1.54 + a, -b / 2, 0.889}, {1, 1.54 + a, -b / 2, -0.889}});
    for (int h = 3; h <= 5; ++h)
        Bond(*molecule.GetAtomList(), 2, h);
    Bond(*molecule.GetAtomList(), 1, 2);
}

TEST_F(PlaceFragmentTest, AMethylCarbonGivesWayToTheHotAtomAlongTheOldBond)
{
    CMolecule molecule;
    MethylOnCarbon(molecule);
    CAtom* firstCarbon = molecule.GetAtomList()->AtomAt(0);
    // An amino group whose open valence points along +z, away from the old
    // bond's direction: the fragment must turn.
    CAtomList fragment;
    Fill(fragment, {{7, 5, 5, 5}, {OpenValence, 5, 5, 6}, {1, 5.95, 5, 4.67}, {1, 4.53, 5.82, 4.67}});
    Bond(fragment, 1, 2);
    Bond(fragment, 1, 3);
    Bond(fragment, 1, 4);
    fragment.SetHotAtom(fragment.AtomAt(0));
    const int undoBefore = molecule.UndoCount();

    ASSERT_TRUE(ClickOn(molecule, molecule.GetAtomList()->AtomAt(1), fragment));
    const CAtomList& atoms = *molecule.GetAtomList();
    ASSERT_EQ(atoms.Count(), 4); // the first carbon, N and its two H
    EXPECT_EQ(atoms.CountElement(6), 1);
    EXPECT_EQ(atoms.CountElement(OpenValence), 0);
    CAtom* nitrogen = FirstOfElement(atoms, 7);
    ASSERT_NE(nitrogen, nullptr);
    EXPECT_TRUE(nitrogen->GetBondList().HasPartner(firstCarbon));
    // On the old bond's line, at a bonding distance from the first carbon.
    EXPECT_GT(nitrogen->Position()[0], 1.2);
    EXPECT_NEAR(nitrogen->Position()[1], 0.0, 1e-6);
    EXPECT_NEAR(nitrogen->Position()[2], 0.0, 1e-6);
    // The turn kept the fragment's shape: each N-H makes with N->C the angle
    // it made with N->open valence (cos = -0.33 for these positions).
    for (int i = 0; i < atoms.Count(); ++i) {
        const CAtom* h = atoms.AtomAt(i);
        if (h->AtomicNumber() != 1)
            continue;
        const double origin[3] = {0, 0, 0};
        double u[3], v[3];
        for (int k = 0; k < 3; ++k) {
            u[k] = h->Position()[k] - nitrogen->Position()[k];
            v[k] = firstCarbon->Position()[k] - nitrogen->Position()[k];
        }
        const double c = (u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / (PlacedDistance(u, origin) * PlacedDistance(v, origin));
        EXPECT_NEAR(c, -0.33, 0.01);
    }
    EXPECT_EQ(molecule.UndoCount(), undoBefore + 1);
    EXPECT_TRUE(molecule.IsModified());
}

// The join bond antiparallel to the old bond along (1,1,0), a direction
// whose largest components tie: a half turn about a perpendicular of it.
TEST_F(PlaceFragmentTest, AnAntiparallelJoinAlongATieDirectionTurnsAboutAPerpendicular)
{
    CMolecule molecule;
    const double s = 1.54 / std::sqrt(2.0);
    Fill(*molecule.GetAtomList(), {{6, 0, 0, 0}, {6, s, s, 0}});
    Bond(*molecule.GetAtomList(), 1, 2);
    // Hot N at the origin, its open valence at -(1,1,0) and a hydrogen on
    // the far side at +(1,1,0): d2 = (1,1,0) while d1 = -(1,1,0).
    const double h = 1.01 / std::sqrt(2.0);
    CAtomList fragment;
    Fill(fragment, {{7, 0, 0, 0}, {OpenValence, -0.7, -0.7, 0}, {1, h, h, 0}});
    Bond(fragment, 1, 2);
    Bond(fragment, 1, 3);
    fragment.SetHotAtom(fragment.AtomAt(0));

    ASSERT_TRUE(ClickOn(molecule, molecule.GetAtomList()->AtomAt(1), fragment));
    const CAtomList& atoms = *molecule.GetAtomList();
    ASSERT_EQ(atoms.Count(), 3);
    const CAtom* nitrogen = FirstOfElement(atoms, 7);
    const CAtom* hydrogen = FirstOfElement(atoms, 1);
    ASSERT_TRUE(nitrogen && hydrogen);
    // C, N and H stay on the line (1,1,0), in that order.
    for (const CAtom* atom : {nitrogen, hydrogen}) {
        EXPECT_NEAR(atom->Position()[0], atom->Position()[1], 1e-6);
        EXPECT_NEAR(atom->Position()[2], 0.0, 1e-6);
    }
    EXPECT_GT(nitrogen->Position()[0], 0.5);
    EXPECT_NEAR(hydrogen->Position()[0] - nitrogen->Position()[0], h, 1e-6);
}

struct RefusalCase
{
    const char* name;
    bool exact;
    bool create;
    bool terminalHot;
    bool isolatedTarget;
    const QString* reason; // null: placed
};

class PlacementRules : public PlaceFragmentTest, public ::testing::WithParamInterface<RefusalCase>
{
};

// Target O between two carbons, or an isolated O; fragment N-H, or F-C
// (a terminal hot atom) for the terminal-hot rule.
TEST_P(PlacementRules, RefuseOrPlaceAsTheRulesSay)
{
    const RefusalCase& c = GetParam();
    Rules().m_ExactJoinBondTypeMatch = c.exact;
    Rules().m_CreateJoinBonds = c.create;
    Rules().m_TerminalHotAtomsForJoinBonds = c.terminalHot;
    CMolecule molecule;
    if (c.isolatedTarget) {
        Fill(*molecule.GetAtomList(), {{8, 0, 0, 0}});
    } else {
        Fill(*molecule.GetAtomList(), {{6, -1.2, 0.8, 0}, {8, 0, 0, 0}, {6, 1.2, 0.8, 0}});
        Bond(*molecule.GetAtomList(), 1, 2);
        Bond(*molecule.GetAtomList(), 2, 3);
    }
    CAtomList fragment;
    if (c.terminalHot) {
        Fill(fragment, {{9, 0, 0, 0}, {6, 1.35, 0, 0}});
        Bond(fragment, 1, 2);
    } else {
        Fill(fragment, {{7, 0, 0, 0}, {1, 1.01, 0, 0}});
        Bond(fragment, 1, 2);
    }
    fragment.SetHotAtom(fragment.AtomAt(0));
    CAtom* target = c.isolatedTarget ? molecule.GetAtomList()->AtomAt(0) : molecule.GetAtomList()->AtomAt(1);
    const int countBefore = molecule.GetAtomList()->Count();
    molecule.SetAction(CMolecule::BuildAction, false);

    testsupport::ScopedModalAnswers answers;
    EXPECT_TRUE(ClickOn(molecule, target, fragment));
    const CAtomList& atoms = *molecule.GetAtomList();
    if (c.reason) {
        ASSERT_EQ(answers.Asked().size(), 1u);
        EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Placing Fragment"));
        EXPECT_EQ(answers.Asked()[0].text, RefusalText + *c.reason);
        EXPECT_EQ(atoms.Count(), countBefore);
        EXPECT_EQ(molecule.UndoCount(), 0);
        EXPECT_EQ(molecule.CurrentActionMode(), CMolecule::DefaultActionMode);
        return;
    }
    EXPECT_TRUE(answers.Asked().empty());
    // O replaced by N bonded to both carbons: its H and the one added took
    // the second join.
    EXPECT_EQ(atoms.CountElement(8), 0);
    const CAtom* nitrogen = FirstOfElement(atoms, 7);
    ASSERT_NE(nitrogen, nullptr);
    EXPECT_TRUE(nitrogen->GetBondList().HasPartner(atoms.AtomAt(0)));
    EXPECT_EQ(nitrogen->GetBondList().CountCarbons(), 2);
    EXPECT_EQ(molecule.UndoCount(), 1);
    EXPECT_EQ(molecule.CurrentActionMode(), CMolecule::BuildAction);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PlacementRules,
    ::testing::Values(RefusalCase{"ExactWithoutCreate", true, false, false, false, &R3},
                      RefusalCase{"ExactWithCreate", true, true, false, false, nullptr},
                      RefusalCase{"NoMatchWithoutCreate", false, false, false, false, &R4},
                      RefusalCase{"TerminalHotOnIsolatedAtom", false, true, true, true, &R1}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(PlaceFragmentTest, ARefusedBondToTargetLeavesTheAtomsAsBefore)
{
    Rules().m_BondToTargetAtom = true;
    Rules().m_CreateJoinBonds = false;
    CMolecule molecule;
    MethylOnCarbon(molecule);
    CAtomList before;
    before.CopyFrom(*molecule.GetAtomList());
    // A lone atom has no join atom for the clicked atom, and may make none.
    CAtomList fragment;
    Fill(fragment, {{17, 0, 0, 0}});

    testsupport::ScopedModalAnswers answers;
    EXPECT_TRUE(ClickOn(molecule, molecule.GetAtomList()->AtomAt(1), fragment));
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].text, RefusalText + R4);
    const CAtomList& atoms = *molecule.GetAtomList();
    ASSERT_EQ(atoms.Count(), before.Count());
    for (int i = 0; i < atoms.Count(); ++i) {
        EXPECT_EQ(atoms.AtomAt(i)->AtomicNumber(), before.AtomAt(i)->AtomicNumber());
        EXPECT_LT(PlacedDistance(atoms.AtomAt(i)->Position(), before.AtomAt(i)->Position()), 1e-12) << i;
        EXPECT_EQ(atoms.AtomAt(i)->GetBondList().CountBonds(), before.AtomAt(i)->GetBondList().CountBonds());
    }

    // Accepted, the clicked atom stays and bonds to the hot atom.
    Rules().m_CreateJoinBonds = true;
    EXPECT_TRUE(ClickOn(molecule, molecule.GetAtomList()->AtomAt(1), fragment));
    const CAtom* chlorine = FirstOfElement(*molecule.GetAtomList(), 17);
    ASSERT_NE(chlorine, nullptr);
    EXPECT_TRUE(chlorine->GetBondList().HasPartner(molecule.GetAtomList()->AtomAt(1)));
    EXPECT_EQ(molecule.GetAtomList()->CountElement(6), 2);
}

TEST_F(PlaceFragmentTest, ClicksOutsidePlacementOnlyReturnToTheDefaultMode)
{
    CMolecule molecule;
    Fill(*molecule.GetAtomList(), {{6, 0, 0, 0}});
    molecule.SetAction(CMolecule::BuildAction, false);
    ASSERT_EQ(molecule.CurrentActionState(), 2);
    // A right click is not consumed.
    EXPECT_FALSE(molecule.HandleClick(1, 1, 0, 2, &view, false));
    EXPECT_EQ(molecule.CurrentActionMode(), CMolecule::DefaultActionMode);
    // A left click outside the placement state is consumed, nothing placed.
    molecule.SetAction(CMolecule::InquireAction, false);
    EXPECT_TRUE(molecule.PlaceFragment(1, 1, 0, 1, &view, nullptr));
    EXPECT_EQ(molecule.CurrentActionMode(), CMolecule::DefaultActionMode);
    EXPECT_EQ(molecule.GetAtomList()->Count(), 1);
}

// Methane constrained to Td: one click on a hydrogen puts a fluorine on all
// four, and the molecule is symmetric again under the same group.
TEST_F(PlaceFragmentTest, UnderSymmetryEveryEquivalentAtomIsReplacedInOneUndoStep)
{
    using namespace symmetrymolecules;
    CMolecule molecule;
    Place(molecule, Methane());
    for (int h = 2; h <= 5; ++h)
        Bond(*molecule.GetAtomList(), 1, h);
    molecule.SymmetrizePointGroup();
    CPointGroupData* data = molecule.GetPointGroupData();
    data->SelectSubgroup(0);
    data->SetConstraintMode(1);
    ASSERT_EQ(molecule.SymmetryStatusText(), QStringLiteral("Td"));
    std::vector<CAtom*> targets;
    molecule.SymmetryEquivalentTargets(molecule.GetAtomList()->AtomAt(1), targets);
    ASSERT_EQ(targets.size(), 4u);
    const int undoBefore = molecule.UndoCount();

    CAtomList fragment;
    Fill(fragment, {{9, 0, 0, 0}, {OpenValence, 0, 0, 1}});
    Bond(fragment, 1, 2);
    fragment.SetHotAtom(fragment.AtomAt(0));
    ASSERT_TRUE(ClickOn(molecule, molecule.GetAtomList()->AtomAt(1), fragment));

    const CAtomList& atoms = *molecule.GetAtomList();
    EXPECT_EQ(atoms.Count(), 5);
    EXPECT_EQ(atoms.CountElement(9), 4);
    EXPECT_EQ(atoms.CountElement(1), 0);
    EXPECT_TRUE(molecule.PointGroupEnabled());
    EXPECT_EQ(molecule.SymmetryStatusText(), QStringLiteral("Td"));
    EXPECT_EQ(data->SubgroupIndex(), 0);
    EXPECT_EQ(molecule.UndoCount(), undoBefore + 1);
}

// Two equivalent hydrogens bonded to each other: the first placement deletes
// the second as a terminal of its target, which is then skipped.
TEST_F(PlaceFragmentTest, ATargetDeletedByAnEarlierPlacementOfTheClickIsSkipped)
{
    using namespace symmetrymolecules;
    CMolecule molecule;
    Place(molecule, {{1, 0, 0, -0.37}, {1, 0, 0, 0.37}});
    Bond(*molecule.GetAtomList(), 1, 2);
    molecule.SymmetrizePointGroup();
    molecule.GetPointGroupData()->SelectSubgroup(0);
    molecule.GetPointGroupData()->SetConstraintMode(1);
    std::vector<CAtom*> targets;
    molecule.SymmetryEquivalentTargets(molecule.GetAtomList()->AtomAt(0), targets);
    ASSERT_EQ(targets.size(), 2u);

    CAtomList fragment;
    Fill(fragment, {{9, 0, 0, 0}, {OpenValence, 0, 0, 1}});
    Bond(fragment, 1, 2);
    fragment.SetHotAtom(fragment.AtomAt(0));
    ASSERT_TRUE(ClickOn(molecule, molecule.GetAtomList()->AtomAt(0), fragment));
    const CAtomList& atoms = *molecule.GetAtomList();
    EXPECT_EQ(atoms.CountElement(1), 0);
    EXPECT_EQ(atoms.CountElement(9), 1);
}

// A refusal under symmetry keeps the symmetry flag and the subgroup chosen.
TEST_F(PlaceFragmentTest, ARefusalUnderSymmetryRestoresTheFlagAndTheSubgroup)
{
    using namespace symmetrymolecules;
    Rules().m_CreateJoinBonds = false;
    CMolecule molecule;
    Place(molecule, Methane());
    for (int h = 2; h <= 5; ++h)
        Bond(*molecule.GetAtomList(), 1, h);
    molecule.SymmetrizePointGroup();
    molecule.GetPointGroupData()->SelectSubgroup(0);
    molecule.GetPointGroupData()->SetConstraintMode(1);
    const int undoBefore = molecule.UndoCount();
    // The bare carbon: its four hydrogens want four join atoms.
    CAtomList fragment;
    Fill(fragment, {{17, 0, 0, 0}});
    testsupport::ScopedModalAnswers answers;
    EXPECT_TRUE(ClickOn(molecule, molecule.GetAtomList()->AtomAt(0), fragment));
    EXPECT_EQ(answers.Asked().size(), 1u);
    EXPECT_TRUE(molecule.PointGroupEnabled());
    EXPECT_EQ(molecule.GetPointGroupData()->SubgroupIndex(), 0);
    EXPECT_EQ(molecule.GetAtomList()->Count(), 5);
    EXPECT_EQ(molecule.UndoCount(), undoBefore);
}

} // namespace
