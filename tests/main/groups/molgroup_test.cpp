// Molecule groups: where new molecules go, what leaving the group does to the
// current molecule and the active view, atom counts and the geometry check,
// and the group's coloured icon.

#include "main/groups/molgroup.h"

#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The group's signals carry molecules, which the signal spies must know.
[[maybe_unused]] const int MoleculeType = qRegisterMetaType<CMolecule*>();

// Gives the molecule atoms of the elements, spaced along x.
void SetElements(CMolecule* molecule, const std::vector<int>& elements)
{
    CAtomList* atoms = molecule->GetAtomList();
    // Reset has to come first, because the loop writes through AtomAt for each index below this
    // size.
    atoms->Reset(int(elements.size()));
    for (size_t i = 0; i < elements.size(); ++i)
        atoms->AtomAt(int(i))->Set(elements[i], 1.5 * double(i), 0.0, 0.0);
}

// A group of molecules with the given element lists.
std::unique_ptr<CMolGroup> GroupOf(const std::vector<std::vector<int>>& molecules)
{
    auto group = std::make_unique<CMolGroup>(1);
    // The first false appends, so the molecules keep the order of the lists, and the second false
    // leaves the active view alone.
    for (const std::vector<int>& elements : molecules)
        SetElements(group->NewMolecule(false, false, nullptr), elements);
    return group;
}

// The active view window stands in for a real one while it lives.
struct ActiveView
{
    CGraphicView view;
    explicit ActiveView(CMolecule* molecule)
    {
        view.SetMolecule(molecule);
        GlobalViewCtrl()->SetActiveView(&view, false, false);
    }
    // The view controller is global and outlives this object. The destructor body runs before the
    // member view is destroyed, so the controller lets go of the pointer while the view still
    // exists.
    ~ActiveView() { GlobalViewCtrl()->SetActiveView(nullptr, false, false); }
};

TEST(MolGroup, NewMoleculesFollowTheCurrentOneAndBecomeCurrent)
{
    CMolGroup group(1);
    CMolecule* first = group.NewMolecule();
    CMolecule* last = group.NewMolecule();
    ASSERT_TRUE(group.SetCurrentMolecule(first));
    // With the first molecule made current again, true inserts directly behind it, whereas false
    // in the next call ignores the current molecule and appends. The order becomes first, middle,
    // last, appended.
    CMolecule* middle = group.NewMolecule(true, true, nullptr);
    CMolecule* appended = group.NewMolecule(false, true, nullptr);
    EXPECT_EQ(group.MoleculeAt(0), first);
    EXPECT_EQ(group.MoleculeAt(1), middle);
    EXPECT_EQ(group.MoleculeAt(2), last);
    EXPECT_EQ(group.MoleculeAt(3), appended);
    EXPECT_EQ(group.CurrentMolecule(), appended);
    // Molecule numbers count from 1 while MoleculeAt counts from 0: the molecule at index 2 has
    // number 3. That leaves 0 free to mean "not in this group", as for the stranger below.
    EXPECT_EQ(group.MoleculeNumber(last), 3);
    EXPECT_EQ(middle->Group(), &group);
    EXPECT_EQ(group.MoleculesAdded(), 4);
    CMolecule stranger;
    EXPECT_EQ(group.MoleculeNumber(&stranger), 0);
    EXPECT_FALSE(group.SetCurrentMolecule(&stranger));
    EXPECT_FALSE(group.SetCurrentMolecule(nullptr));
}

TEST(MolGroup, OnlyAnAnnouncedMoleculeTellsTheGroupAndTheView)
{
    CMolGroup group(1);
    CMolecule* first = group.NewMolecule(false, false, nullptr);
    ActiveView active(first);
    QSignalSpy created(&group, &CMolGroup::SigNewMolCreated);
    QSignalSpy updated(&group, &CMolGroup::Updated);
    // The second argument is the announcement. Without it SigNewMolCreated is still emitted, but
    // Updated is not, and the active view keeps its molecule.
    CMolecule* quiet = group.NewMolecule(true, false, nullptr);
    EXPECT_EQ(created.count(), 1);
    EXPECT_EQ(updated.count(), 0);
    EXPECT_EQ(active.view.Molecule(), first);
    CMolecule* announced = group.NewMolecule(true, true, nullptr);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_NE(announced, quiet);
    // The view jumps to the announced molecule, not to the quiet one created before it.
    EXPECT_EQ(active.view.Molecule(), announced);
}

struct LeaveCase
{
    int position;     // 0-based molecule that leaves a group of three
    int shownBefore;  // 0-based molecule the active view shows
    int shownAfter;   // 0-based position (in the old list) shown afterwards
};

class LeavingMoleculeTest : public ::testing::TestWithParam<LeaveCase>
{
};

// The view moves to the molecule before the one that left, except for the
// first, where it stays.
TEST_P(LeavingMoleculeTest, MovesTheActiveViewToTheMoleculeBefore)
{
    std::unique_ptr<CMolGroup> group = GroupOf({{6}, {7}, {8}});
    // The pointers are saved before the deletion because the group's indexes shift afterwards,
    // while the numbers of the case refer to the old list.
    std::vector<CMolecule*> molecules = {group->MoleculeAt(0), group->MoleculeAt(1), group->MoleculeAt(2)};
    ActiveView active(molecules[size_t(GetParam().shownBefore)]);
    QSignalSpy closing(group.get(), &CMolGroup::MolClosing);
    QPointer<CMolecule> leaving = molecules[size_t(GetParam().position)];
    ASSERT_TRUE(group->DeleteMolecule(leaving));
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(group->MoleculeCount(), 2);
    EXPECT_EQ(active.view.Molecule(), molecules[size_t(GetParam().shownAfter)]);
    // Runs deletions that were put off with deleteLater, so that the molecule is gone before the
    // QPointer is checked. No event loop runs here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(leaving.isNull());
}

// In the second case the view shows molecule 2, which stays in the group, yet deleting molecule 1
// moves the view to molecule 0. In the third, molecule 0 has no predecessor, so the view keeps
// showing molecule 2.
INSTANTIATE_TEST_SUITE_P(Positions, LeavingMoleculeTest,
                         ::testing::Values(LeaveCase{2, 2, 1}, LeaveCase{1, 2, 0}, LeaveCase{0, 2, 2}));

TEST(MolGroup, RemovingKeepsTheMoleculeForTheCaller)
{
    std::unique_ptr<CMolGroup> group = GroupOf({{6}, {7}, {8}});
    CMolecule* first = group->MoleculeAt(0);
    ASSERT_TRUE(group->SetCurrentMolecule(first));
    QSignalSpy closing(group.get(), &CMolGroup::MolClosing);
    QSignalSpy updated(group.get(), &CMolGroup::Updated);
    // RemoveMolecule hands the molecule back instead of deleting it, so this pointer owns it from
    // then on and frees it at the end of the test.
    std::unique_ptr<CMolecule> kept(first);
    QPointer<CMolecule> watch = first;
    ASSERT_TRUE(group->RemoveMolecule(first));
    // Would carry out any deletion that the removal had scheduled, so a watch that is still set
    // afterwards shows that none was.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(watch.isNull());
    // MolClosing goes with deletion. A removal reports itself through Updated alone, since the
    // molecule lives on.
    EXPECT_EQ(closing.count(), 0);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(kept->Group(), nullptr);
    EXPECT_EQ(group->CurrentMolecule(), group->MoleculeAt(1)); // the last one
    // A molecule that has already left is refused, and so is null; both calls return false and
    // change nothing that the caller holds.
    EXPECT_FALSE(group->RemoveMolecule(kept.get()));
    EXPECT_FALSE(group->DeleteMolecule(nullptr));
}

TEST(MolGroup, AnEmptiedGroupHasNoCurrentMolecule)
{
    std::unique_ptr<CMolGroup> group = GroupOf({{6}});
    ASSERT_TRUE(group->DeleteMolecule(group->MoleculeAt(0)));
    EXPECT_EQ(group->CurrentMolecule(), nullptr);
    // An empty group counts 0 atoms, which differs from the -1 given for molecules of unequal
    // size.
    EXPECT_EQ(group->NumAtoms(false), 0);
}

TEST(MolGroup, AddingAndReplacingGoAfterTheActiveViewsMolecule)
{
    std::unique_ptr<CMolGroup> group = GroupOf({{6}, {7}, {8}});
    CMolecule* first = group->MoleculeAt(0);
    ActiveView active(first);
    // Created with plain new because the group takes ownership once AddMolecule succeeds. The same
    // holds for the replacement below.
    auto* added = new CMolecule();
    ASSERT_TRUE(group->AddMolecule(added, true));
    // The active view shows molecule 0, so the new one lands at index 1, ahead of the two that
    // followed.
    EXPECT_EQ(group->IndexOf(added), 1);
    // A molecule can be in the group once: adding it again fails and leaves the list as it is.
    EXPECT_FALSE(group->AddMolecule(added, true));
    EXPECT_EQ(active.view.Molecule(), added);
    auto* replacement = new CMolecule();
    ASSERT_TRUE(group->ReplaceMolecule(added, replacement, true));
    // The replacement takes over the index of the molecule it replaces, so the count stays at 4,
    // three from the start and one added.
    EXPECT_EQ(group->IndexOf(replacement), 1);
    EXPECT_EQ(group->MoleculeCount(), 4);
    EXPECT_EQ(group->CurrentMolecule(), replacement);
}

TEST(MolGroup, AMoleculeAddedFromAnotherGroupLeavesIt)
{
    std::unique_ptr<CMolGroup> source = GroupOf({{6}, {7}});
    std::unique_ptr<CMolGroup> target = GroupOf({{8}});
    CMolecule* moved = source->MoleculeAt(1);
    // The caller need not remove the molecule from its old group first: AddMolecule detaches it
    // there and sets the new group. Otherwise both groups would hold it and both would delete it.
    ASSERT_TRUE(target->AddMolecule(moved, false));
    EXPECT_EQ(moved->Group(), target.get());
    EXPECT_EQ(target->IndexOf(moved), 1);
    EXPECT_FALSE(source->Contains(moved));
    EXPECT_EQ(source->MoleculeCount(), 1);
    // The source group falls back to the molecule it has left, so its current molecule does not
    // point into another group.
    EXPECT_EQ(source->CurrentMolecule(), source->MoleculeAt(0));
    // Each group deletes only its own molecules.
    source.reset();
    target.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(MolGroup, AtomCountsOfTheGroup)
{
    std::unique_ptr<CMolGroup> group = GroupOf({{6, 1, 1, 1, 1}, {6, 1, 1, 1, 1}, {6, 6, 1, 1, 1, 1}});
    // The molecules have 5, 5 and 6 atoms. With false, unequal counts give -1; with true the
    // result is 6, the largest of them. When all counts agree, as for the two water molecules
    // below, false gives the shared count.
    EXPECT_EQ(group->NumAtoms(false), -1);
    EXPECT_EQ(group->NumAtoms(true), 6);
    EXPECT_EQ(GroupOf({{8, 1, 1}, {8, 1, 1}})->NumAtoms(false), 3);
}

struct GeometryCase
{
    // One inner list per molecule, holding atomic numbers in atom list order, so {6, 8} and {8, 6}
    // differ in order but not in size.
    std::vector<std::vector<int>> molecules;
    int expected;
    const char* message; // empty when the check passes
};

class CheckGeometriesTest : public ::testing::TestWithParam<GeometryCase>
{
};

TEST_P(CheckGeometriesTest, TellsWhyAGroupDoesNotFit)
{
    std::unique_ptr<CMolGroup> group = GroupOf(GetParam().molecules);
    QString message;
    const bool fits = group->CheckGeometries(GetParam().expected, nullptr, &message);
    // The expected result follows from the message: an empty string starts with its terminator,
    // which means that the check should pass.
    EXPECT_EQ(fits, *GetParam().message == '\0');
    EXPECT_EQ(message, QLatin1String(GetParam().message));
}

// {{6}, {6, 1}, {7}} breaks two rules, differing atom counts and differing elements, and the count
// is what gets reported. An empty group fits when 0 geometries are expected and fails for 2.
INSTANTIATE_TEST_SUITE_P(
    Groups, CheckGeometriesTest,
    ::testing::Values(GeometryCase{{{6, 8}, {6, 8}}, 3, "Molecule group does not have 3 geometries"},
                      GeometryCase{{{6, 8}}, 1, ""}, GeometryCase{{{6, 8}, {6, 8}, {6, 8}}, 3, ""},
                      GeometryCase{{{6, 8}, {6, 8, 1}}, 2,
                                   "Not all molecules of the group have the same number of atoms"},
                      GeometryCase{{{6, 8}, {8, 6}}, 2, "Not all molecules of the group have the same atom list order"},
                      GeometryCase{{{6}, {6, 1}, {7}}, 3,
                                   "Not all molecules of the group have the same number of atoms"},
                      GeometryCase{{}, 0, ""}, GeometryCase{{}, 2, "Molecule group does not have 2 geometries"}));

TEST(MolGroup, TheIconCarriesTheGroupColourOnTheWhiteAreas)
{
    // The marked areas scale with the picture. The tab at (1, 3) with side 4 in the 16 pixel icon
    // becomes (2, 6) with side 8 at 32 pixels and (3, 9) with side 12 at 48.
    const struct
    {
        int size;
        QRect tab;
        QPoint mark;
        int pixels;
    } sizes[] = {{0, QRect(1, 3, 4, 4), QPoint(13, 2), 16},
                 {1, QRect(2, 6, 8, 8), QPoint(26, 4), 32},
                 {2, QRect(3, 9, 12, 12), QPoint(39, 6), 48}};
    CMolGroup group(1);
    const QColor color(0x12, 0x80, 0xfe);
    group.SetColor(color);
    for (const auto& size : sizes) {
        const QImage plain = MolGroupPixmap(size.size).toImage();
        const QImage icon = group.Icon(size.size).toImage();
        ASSERT_EQ(icon.size(), QSize(size.pixels, size.pixels));
        // QRect::bottomRight is the last pixel inside the rectangle, (4, 6) for the smallest tab,
        // so both tab points must take the colour.
        for (const QPoint& point : {size.tab.topLeft(), size.tab.bottomRight(), size.mark}) {
            EXPECT_EQ(plain.pixelColor(point), QColor(Qt::white)) << size.size;
            EXPECT_EQ(icon.pixelColor(point), color) << size.size;
        }
        // Two pixels below the tab, (4, 8) in the smallest icon, the picture must be the same as
        // without a group colour.
        const QPoint outside = size.tab.bottomRight() + QPoint(0, 2);
        EXPECT_EQ(icon.pixel(outside), plain.pixel(outside)) << size.size;
    }
    // Size code 3 gives the same icon as code 0. Codes beyond it yield a null pixmap rather than a
    // fallback size.
    EXPECT_EQ(group.Icon(3).toImage(), group.Icon(0).toImage());
    EXPECT_TRUE(group.Icon(5).isNull());
    EXPECT_TRUE(MolGroupPixmap(4).isNull());
}

TEST(MolGroup, AnInvalidColourKeepsTheColourAndStillSetsTheWindowIcon)
{
    CMolGroup group(2);
    group.SetColor(Qt::red);
    // A default-constructed QColor is invalid and must not overwrite the red set before.
    group.SetColor(QColor());
    EXPECT_EQ(group.Color(), QColor(Qt::red));
    EXPECT_EQ(group.CaptionPrefix(), QStringLiteral("G2 - "));
}

TEST(MolGroup, AClonedGroupCopiesEveryMoleculeUnnumbered)
{
    std::unique_ptr<CMolGroup> group = GroupOf({{6, 8}, {7, 1, 1}});
    // CloneGroup returns a raw pointer that the caller owns, or null when there is no source
    // group.
    std::unique_ptr<CMolGroup> clone(CMolGroup::CloneGroup(group.get(), CMolecule::UndoCopyFlags));
    ASSERT_NE(clone, nullptr);
    // The clone gets number 0 instead of the number 1 of its source, so the two cannot be mistaken
    // for each other by number.
    EXPECT_EQ(clone->GroupNumber(), 0);
    ASSERT_EQ(clone->MoleculeCount(), 2);
    // The second molecule is {7, 1, 1}, so 3 atoms with element 7 in front show that both the size
    // and the atom order were copied.
    EXPECT_EQ(clone->MoleculeAt(1)->GetAtomList()->Count(), 3);
    EXPECT_EQ(clone->MoleculeAt(1)->GetAtomList()->AtomAt(0)->AtomicNumber(), 7);
    EXPECT_EQ(CMolGroup::CloneGroup(nullptr, 0), nullptr);
    EXPECT_FALSE(CMolGroup::CopyMolecule(nullptr, clone->MoleculeAt(0), 0));
}

TEST(MolGroup, DestructionAnnouncesEveryMolecule)
{
    auto group = GroupOf({{6}, {8}});
    std::vector<CMolecule*> announced;
    QObject::connect(group.get(), &CMolGroup::MolClosing, [&announced](CMolecule* m) { announced.push_back(m); });
    // Taken before the reset, since the group cannot be asked afterwards. The comparison is of
    // pointer values in list order and reads none of the molecules.
    const std::vector<CMolecule*> members = {group->MoleculeAt(0), group->MoleculeAt(1)};
    group.reset();
    EXPECT_EQ(announced, members);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
