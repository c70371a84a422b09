// Adding and removing atoms of an atom list: tags, index and signal after
// each change, every reference to a removed atom dropped (bonds, Z-matrix
// rows, symmetry sources, link partners, the pending atom), removal by
// element and by keep list, and duplicate removal, also across the periodic
// cell and in fractional coordinates.

#include "../atomlistsupport.h"
#include "../cellsupport.h"

#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/error.h"
#include "utils/math/mathutil.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <chrono>
#include <vector>

using cellsupport::CellShape;
using cellsupport::PlaceCell;
using testatomlist::Bond;
using testatomlist::Fill;

namespace {

// Tags run 1..count, the index agrees with the order, and every pointer an
// atom (or the pending atom) holds names an atom of the list.
void ExpectConsistent(const CAtomList& list)
{
    auto inside = [&](const CAtom* atom) { return !atom || list.Contains(atom); };
    // The extra pass takes the pending atom, whose tag must then be Count() + 1.
    for (int i = 0; i <= list.Count(); ++i) {
        SCOPED_TRACE(i);
        const CAtom* atom = i < list.Count() ? list.AtomAt(i) : list.PendingAtom();
        EXPECT_EQ(atom->Tag(), i + 1);
        const CBondList& bonds = atom->GetBondList();
        for (int b = 0; b < bonds.CountBonds(false); ++b)
            EXPECT_TRUE(inside(bonds.GetBond(b)->m_SecondAtom));
        const CInternalCoord& row = atom->GetInternalCoord();
        EXPECT_TRUE(inside(row.m_NA) && inside(row.m_NB) && inside(row.m_NC));
        EXPECT_TRUE(inside(atom->GetSymmetryOrigin().m_FirstSource));
        EXPECT_TRUE(inside(atom->GetSymmetryOrigin().m_SecondSource));
        EXPECT_TRUE(inside(atom->GetONIOMData().m_LinkPartner));
    }
}

// C1-C2-O3-H4-C5 (a chain), with rows from the geometry, a link partner
// and a symmetry source that name atom 2.
class AtomListRemoval : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 8, 2.2, 1.2, 0 }, { 1, 3.1, 1.3, 0.2 }, { 6, 2.0, 2.5, 1.0 } });
        Bond(list, 1, 2);
        Bond(list, 2, 3);
        Bond(list, 3, 4);
        Bond(list, 3, 5);
        list.SetCoordinateSource(4);
        // Replaces hand-written rows by ones computed from the positions set above, so removal
        // tests can compare them with rows derived again later.
        list.UpdateInternalCoordinateData(true, 0, -1, 180.0, false);
        CONIOMData oniom;
        oniom.m_LinkPartner = list.AtomAt(1);
        list.AtomAt(0)->SetONIOMData(oniom);
        CSymmetryOrigin origin;
        origin.m_FirstSource = list.AtomAt(1);
        list.AtomAt(4)->SetSymmetryOrigin(origin);
    }
    // Looks the atom up afresh on each call. Removal renumbers the tags, so after atom 2 is gone
    // At(3) is the hydrogen, no longer the oxygen; tests that follow an atom take its pointer
    // first.
    CAtom* At(int tag) { return list.AtomByTag(tag); }

    CAtomList list;
};

} // namespace

TEST(AtomListAdd, AppendedAtomTakesTheNextTag)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 8, 2.2, 1.2, 0 } });
    // Kept to show that appending leaves the existing atom objects and their order alone.
    const std::vector<CAtom*> before { list.AtomAt(0), list.AtomAt(1), list.AtomAt(2) };
    QSignalSpy tags(&list, &CAtomList::TagsChanged);

    // The list takes this very object, not a copy: the lookup by tag below returns the same
    // pointer.
    CAtom* plain = new CAtom(1, 3.0, 1.4, 0.3);
    list.AddAtom(plain, false, false);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(plain->Tag(), 4);
    EXPECT_EQ(list.AtomByTag(4), plain);
    EXPECT_FALSE(plain->HasInternalCoord());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.AtomAt(i), before[size_t(i)]);

    // Lies 1.1 from the first atom, the square root of 0.36 + 0.81 + 0.04, and farther from the
    // others, so the first atom is the expected reference of its row.
    CAtom* connected = new CAtom(1, -0.6, -0.9, 0.2);
    list.AddAtom(connected, true, true);
    EXPECT_EQ(connected->Tag(), 5);
    EXPECT_EQ(connected->GetInternalCoord().m_NA, list.AtomByTag(1));
    // Four atoms precede this one, enough to fill all three references.
    EXPECT_NE(connected->GetInternalCoord().m_NC, nullptr);
    EXPECT_EQ(list.PendingAtom()->Tag(), 6);

    // Here the list makes its own object, so the atom passed in keeps its place and tag.
    list.AddAtomCopy(*connected, false, false);
    EXPECT_EQ(list.Count(), 6);
    EXPECT_NE(list.AtomAt(5), connected);
    EXPECT_EQ(list.AtomAt(5)->Tag(), 6);
    // A null atom is ignored, even with both flags set.
    list.AddAtom(nullptr, true, true);
    EXPECT_EQ(list.Count(), 6);
    // Appending changes no existing tag, and none of the calls above emits the signal.
    EXPECT_EQ(tags.count(), 0);
}

// Clearing deletes every atom: no pick of the builder may outlive them, nor
// the pending row's reference to one, whichever way the list is emptied.
TEST(AtomListClear, DropsThePicksOfTheDeletedAtoms)
{
    // The unary plus turns each lambda into a plain function pointer. Without it the two would
    // have different types and could not share one initializer list.
    for (auto clear : {+[](CAtomList& atoms) { atoms.Clear(true); },
                       +[](CAtomList& atoms) { atoms.SetAtomCount(0); }}) {
        CAtomList list;
        Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 8, 2.2, 1.2, 0 } });
        Bond(list, 1, 2);
        Bond(list, 2, 3);
        list.UpdateInternalCoordinateData(true, 0, -1, 180.0, false);
        list.AddRepAtom(list.AtomAt(1), 0);
        list.AddRepAtom(list.AtomAt(2), 1);
        // Makes sure there are picks to lose; otherwise the check for an empty list below would
        // prove nothing.
        ASSERT_EQ(list.RepAtoms().size(), 2);
        clear(list);
        EXPECT_EQ(list.Count(), 0);
        EXPECT_TRUE(list.RepAtoms().isEmpty());
        const CInternalCoord& pending = list.PendingAtom()->GetInternalCoord();
        EXPECT_EQ(pending.m_NA, nullptr);
        EXPECT_EQ(pending.m_NB, nullptr);
        EXPECT_EQ(pending.m_NC, nullptr);
    }
}

TEST_F(AtomListRemoval, RemovingAnAtomDropsEveryReferenceToIt)
{
    // Confirms that the oxygen's row really refers to the atom about to go.
    ASSERT_EQ(At(3)->GetInternalCoord().m_NA, At(2));
    CAtom* oxygen = At(3);
    CAtom* hydrogen = At(4);
    // One pick is on the atom to be removed and one on an atom that stays, so both outcomes are
    // seen.
    list.AddRepAtom(At(2), 0);
    list.AddRepAtom(oxygen, 0);
    QSignalSpy tags(&list, &CAtomList::TagsChanged);

    list.RemoveAtom(At(2), true);

    // Only the pick of the remaining atom is left.
    ASSERT_EQ(list.RepAtoms().size(), 1);
    EXPECT_EQ(list.RepAtoms().front().atom, oxygen);

    EXPECT_EQ(tags.count(), 1);
    ASSERT_EQ(list.Count(), 4);
    // The remaining atoms move down one position as the same objects.
    EXPECT_EQ(list.AtomAt(1), oxygen);
    EXPECT_EQ(list.AtomAt(2), hydrogen);
    ExpectConsistent(list);
    // The first carbon was bonded to the removed atom only and ends with none. The oxygen had
    // three bonds, to tags 2, 4 and 5, and keeps two.
    EXPECT_EQ(list.AtomAt(0)->GetBondList().CountBonds(false), 0);
    EXPECT_EQ(oxygen->GetBondList().CountBonds(false), 2);
    // The link partner and the symmetry source both named the removed atom and become null; they
    // are not passed on to a neighbour.
    EXPECT_EQ(list.AtomAt(0)->GetONIOMData().m_LinkPartner, nullptr);
    EXPECT_EQ(list.AtomAt(3)->GetSymmetryOrigin().m_FirstSource, nullptr);
    // The rows are derived afresh for the new order.
    EXPECT_EQ(oxygen->GetInternalCoord().m_NA, list.AtomAt(0));
    EXPECT_EQ(hydrogen->GetInternalCoord().m_NB, list.AtomAt(0));
}

TEST_F(AtomListRemoval, EmptyRequestsChangeNothing)
{
    QSignalSpy tags(&list, &CAtomList::TagsChanged);
    list.RemoveAtoms(CAtomPointerList(), true, false);
    list.RemoveAtomsAt(QList<int>(), true, false);
    list.RemoveAtom(nullptr, true);
    // Position 5 is one past the last of five atoms, and -1 lies before the first.
    list.RemoveAtomAt(5, true);
    list.RemoveAtomAt(-1, true);
    // The chain holds no atom of element 17, so although the flag is set there is nothing to
    // signal.
    list.RemoveElement(17, true);
    EXPECT_EQ(tags.count(), 0);
    EXPECT_EQ(list.Count(), 5);
}

TEST_F(AtomListRemoval, AtomsAtPositionsGoInOneStep)
{
    CAtom* carbon = At(5);
    QSignalSpy tags(&list, &CAtomList::TagsChanged);
    // Both positions refer to the list as it is before the call, and their order does not matter:
    // the hydrogen at 3 and the first carbon at 0 go, and the last carbon moves from 4 to 2.
    list.RemoveAtomsAt({ 3, 0 }, true, true);
    EXPECT_EQ(tags.count(), 1);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.AtomAt(2), carbon);
    ExpectConsistent(list);
}

TEST_F(AtomListRemoval, AtomOfAnotherListIsNotDeletedButForgotten)
{
    CAtomList other;
    Fill(other, { { 17, 5, 5, 5 } });
    CAtom* foreign = other.AtomAt(0);
    // Only atom 5 gets a record of this bond; the foreign atom knows nothing of it.
    CBondList bonds = At(5)->GetBondList();
    bonds.AddBond(At(5), foreign, CBond::Single, 0);
    At(5)->SetBondList(bonds);

    // Passed over when only contained atoms count; the closing steps run.
    QSignalSpy tags(&list, &CAtomList::TagsChanged);
    list.RemoveAtoms({ foreign }, true, true);
    EXPECT_TRUE(At(5)->GetBondList().HasPartner(foreign));
    // The signal comes although no atom went, unlike for an empty request, which does nothing at
    // all.
    EXPECT_EQ(tags.count(), 1);

    // Without the restriction to contained atoms the references to the foreign atom are dropped,
    // but the atom belongs to the other list and must not be deleted.
    list.RemoveAtoms({ foreign }, false, false);
    EXPECT_FALSE(At(5)->GetBondList().HasPartner(foreign));
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(other.AtomAt(0), foreign);
    // Reads the atom itself, so it has to be alive still.
    EXPECT_EQ(foreign->AtomicNumber(), 17);
    EXPECT_EQ(tags.count(), 1);
}

TEST_F(AtomListRemoval, ShrinkingKeepsTheRemainingReferencesSound)
{
    // Names the last three atoms, which all go when the list shrinks to two.
    CInternalCoord pending;
    pending.m_NA = At(5);
    pending.m_NB = At(4);
    pending.m_NC = At(3);
    list.PendingAtom()->SetInternalCoord(pending);
    QSignalSpy tags(&list, &CAtomList::TagsChanged);
    list.SetAtomCount(2);
    // Shrinking emits no signal, unlike the removal calls that ask for one.
    EXPECT_EQ(tags.count(), 0);
    ASSERT_EQ(list.Count(), 2);
    ExpectConsistent(list);
    // Of the bonds to tags 1 and 3 only the first is left.
    EXPECT_EQ(At(2)->GetBondList().CountBonds(false), 1);
}

TEST_F(AtomListRemoval, RemovingAnElementTakesAllItsAtoms)
{
    QSignalSpy tags(&list, &CAtomList::TagsChanged);
    // The carbons have tags 1, 2 and 5, so the oxygen and hydrogen between them close up to tags 1
    // and 2.
    list.RemoveElement(6, true);
    EXPECT_EQ(tags.count(), 1);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.AtomAt(0)->AtomicNumber(), 8);
    EXPECT_EQ(list.AtomAt(1)->AtomicNumber(), 1);
    ExpectConsistent(list);
    // No carbon is left, so the repeated call stays silent.
    list.RemoveElement(6, true);
    EXPECT_EQ(tags.count(), 1);
}

TEST_F(AtomListRemoval, KeepingOnlySomeAtoms)
{
    QSignalSpy tags(&list, &CAtomList::TagsChanged);
    // Keeping everything still re-derives the rows and signals.
    CInternalCoord stale = At(5)->GetInternalCoord();
    // A length the geometry cannot give: if the rows were not derived again, the comparison with
    // the real distance below would meet 99.
    stale.m_BondLength = 99.0;
    At(5)->SetInternalCoord(stale);
    list.KeepOnlyAtoms({ At(1), At(2), At(3), At(4), At(5) }, true);
    EXPECT_EQ(tags.count(), 1);
    EXPECT_EQ(list.Count(), 5);
    EXPECT_NEAR(At(5)->GetInternalCoord().m_BondLength,
                CMathUtil::Distance(At(5)->Position(), At(5)->GetInternalCoord().m_NA->Position(), 3), 1e-12);

    CAtom* oxygen = At(3);
    // The keep list names atom 5 before the oxygen, yet the oxygen comes first afterwards: the
    // keep list selects atoms and does not reorder them.
    list.KeepOnlyAtoms({ At(5), oxygen }, false);
    EXPECT_EQ(tags.count(), 1);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.AtomAt(0), oxygen);
    ExpectConsistent(list);

    // An empty keep list removes everything, whereas an empty list given to RemoveAtoms removes
    // nothing.
    list.KeepOnlyAtoms({}, true);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(tags.count(), 2);
    // Nothing is left to remove, so no further signal comes.
    list.KeepOnlyAtoms({}, true);
    EXPECT_EQ(tags.count(), 2);
}

// ---- Duplicates

struct DuplicateCase
{
    // Becomes part of the test name, so googletest allows only letters, digits and underscores
    // here.
    const char* name;
    int first, second;           // elements
    double p[3], q[3];           // positions
    double tolerance;
    // The cases below use 4 for positions taken as they are and 6 for fractional ones, where 0 and
    // 1 are the same place.
    int coordinateSource;
    // Expected return value; it also decides whether one or two atoms remain and whether the
    // signal comes.
    bool removed;
};

class AtomListDuplicates : public ::testing::TestWithParam<DuplicateCase>
{
};

TEST_P(AtomListDuplicates, LaterCopyOfTheSameElementGoes)
{
    const DuplicateCase c = GetParam();
    CAtomList list;
    Fill(list, { { c.first, c.p[0], c.p[1], c.p[2] }, { c.second, c.q[0], c.q[1], c.q[2] } });
    list.SetCoordinateSource(c.coordinateSource);
    CAtom* first = list.AtomAt(0);
    QSignalSpy tags(&list, &CAtomList::TagsChanged);
    EXPECT_EQ(list.RemoveDuplicateAtoms(c.tolerance, nullptr, nullptr, true), c.removed);
    EXPECT_EQ(list.Count(), c.removed ? 1 : 2);
    // In both outcomes the earlier atom stays in front, so when a duplicate goes it is the later
    // one.
    EXPECT_EQ(list.AtomAt(0), first);
    EXPECT_EQ(tags.count(), c.removed ? 1 : 0);
}

// With a tolerance of 0.01, a gap of 0.005 counts as a duplicate and 0.02 does not. The fractional
// pair at 0 and 0.99995 is only 0.00005 apart through the cell face, while 0.5 is as far as two
// fractions can be. A negative tolerance matches nothing, even at equal positions.
INSTANTIATE_TEST_SUITE_P(
    AtomList, AtomListDuplicates,
    ::testing::Values(DuplicateCase { "CloseCarbons", 6, 6, { 0, 0, 0 }, { 0.005, 0, 0 }, 0.01, 4, true },
                      DuplicateCase { "CarbonAndOxygen", 6, 8, { 1, 2, 3 }, { 1, 2, 3 }, 0.01, 4, false },
                      DuplicateCase { "NegativeTolerance", 6, 6, { 1, 2, 3 }, { 1, 2, 3 }, -1, 4, false },
                      DuplicateCase { "FarCarbons", 6, 6, { 0, 0, 0 }, { 0.02, 0, 0 }, 0.01, 4, false },
                      DuplicateCase { "FractionalAcrossTheCell", 6, 6, { 0, 0.3, 0.7 }, { 0.99995, 0.3, 0.7 },
                                      0.01, 6, true },
                      DuplicateCase { "FractionalHalfACellApart", 6, 6, { 0, 0.3, 0.7 }, { 0.5, 0.3, 0.7 }, 0.01, 6,
                                      false }),
    [](const ::testing::TestParamInfo<DuplicateCase>& info) { return info.param.name; });

TEST(AtomListDuplicatesInACell, CopyOnTheUpperFaceGoesWhicheverComesFirst)
{
    CPBCData cell;
    PlaceCell(cell, CellShape { "cube", 3, { 0, 0, 0 }, { 5, 0, 0 }, { 0, 5, 0 }, { 0, 0, 5 } });
    // Runs both orders because the place in the cell, not the place in the list, decides here: x =
    // 0 and x = 5 differ by exactly one cell edge, and the atom left must be at x = 0.
    for (bool upperFirst : { false, true }) {
        CAtomList list;
        const double lower[3] = { 0, 2.5, 2.5 };
        const double upper[3] = { 5, 2.5, 2.5 };
        const double* first = upperFirst ? upper : lower;
        const double* second = upperFirst ? lower : upper;
        Fill(list, { { 6, first[0], first[1], first[2] }, { 6, second[0], second[1], second[2] }, { 6, 1, 1, 1 } });
        EXPECT_TRUE(list.RemoveDuplicateAtoms(0.01, &cell, nullptr, false));
        ASSERT_EQ(list.Count(), 2);
        EXPECT_DOUBLE_EQ(list.AtomAt(0)->Position()[0], 0.0);
        // The third atom is no copy of anything and moves up from position 2 to 1.
        EXPECT_DOUBLE_EQ(list.AtomAt(1)->Position()[0], 1.0);
    }
}

TEST(AtomListDuplicatesInACell, FarImagesInASmallCellAreFoundAtOnce)
{
    // Lattice vectors of 0.4 and an oblique cell: copies 400 cells apart
    // are found, a point between lattice points is not, and the answer
    // comes without walking through the cells in between.
    CPBCData cell;
    PlaceCell(cell, CellShape { "oblique", 3, { 0.1, 0.2, 0.3 }, { 0.4, 0, 0 }, { 0.1, 0.4, 0 }, { 0.05, 0.1, 0.4 } });
    CAtomList list;
    const double a[3] = { 0.4, 0, 0 };
    const double b[3] = { 0.1, 0.4, 0 };
    const double c[3] = { 0.05, 0.1, 0.4 };
    // Moves the point (1, 1, 1) by whole lattice vectors and then adds the offset to each
    // coordinate, so an offset of zero gives an exact periodic copy.
    auto image = [&](int i, int j, int k, double offset) {
        testatomlist::AtomRow row { 6, 1.0, 1.0, 1.0 };
        // Pointers to the three fields let the loop address them by axis.
        double* p[3] = { &row.x, &row.y, &row.z };
        for (int axis = 0; axis < 3; ++axis)
            *p[axis] += i * a[axis] + j * b[axis] + k * c[axis] + offset;
        return row;
    };
    // The second atom lands at (151.004, -68.996, 121.004). Its offset of 0.004 on each axis puts
    // it about 0.007 from an exact copy, inside the tolerance of 0.01. The third is about 0.17
    // from its lattice point and must stay; the fourth is an exact copy.
    Fill(list, { image(0, 0, 0, 0), image(400, -250, 300, 0.004), image(-3, 2, 1, 0.1), image(7, 7, 7, 0) });
    CAtom* far = list.AtomAt(1);
    CAtom* between = list.AtomAt(2);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(list.RemoveDuplicateAtoms(0.01, &cell, nullptr, false));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.AtomAt(1), between);
    // Compares addresses only, as the far copy has been deleted by now.
    EXPECT_NE(list.AtomAt(0), far);
}

TEST(AtomListDuplicatesInACell, OnlyRestrictedAtomsAreCompared)
{
    CAtomList list;
    // No two of these atoms are more than about 0.0014 apart, so without a restriction only one
    // would remain.
    Fill(list, { { 6, 0, 0, 0 }, { 6, 0, 0, 0.001 }, { 6, 0, 0.001, 0 }, { 6, 0.001, 0, 0 } });
    // Just the second and fourth atoms are compared, so the fourth goes as the later copy and the
    // first and third stay.
    const CAtomPointerList restrictTo { list.AtomAt(1), list.AtomAt(3) };
    CAtom* kept = list.AtomAt(1);
    EXPECT_TRUE(list.RemoveDuplicateAtoms(0.01, nullptr, &restrictTo, false));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.AtomAt(1), kept);
    // The y value of 0.001 identifies the former third atom, now last.
    EXPECT_DOUBLE_EQ(list.AtomAt(2)->Position()[1], 0.001);
    // A cell with lattice vectors no longer than the tolerance adds no
    // translations.
    CPBCData tiny;
    PlaceCell(tiny, CellShape { "tiny", 1, { 0, 0, 0 }, { 0.005, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } });
    CAtomList apart;
    // The gap of 0.5 is exactly 100 lattice vectors of 0.005, so the atoms would count as copies
    // if translations were applied.
    Fill(apart, { { 6, 0, 0, 0 }, { 6, 0.5, 0, 0 } });
    EXPECT_FALSE(apart.RemoveDuplicateAtoms(0.01, &tiny, nullptr, false));
}
