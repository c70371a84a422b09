// The atom list: construction, reset, tags and access, deep copies, equality,
// shrinking and clearing with every reference kept consistent, PDB data.

#include "../atomlistsupport.h"

#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/atomselectiondata.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/pdb/pdbdata.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

using testatomlist::Bond;
using testatomlist::Fill;

namespace {

// Every atom pointer held by an atom of the list (and its pending atom)
// names an atom of that list.
void ExpectReferencesInside(const CAtomList& list)
{
    // Null passes because an unset reference is legal. The pending atom does not count as
    // contained, so a reference to it would fail here.
    auto inside = [&](const CAtom* atom) { return !atom || list.Contains(atom); };
    // Runs one index past the last atom so that the pending atom goes through the same checks;
    // AtomAt(Count()) would give null there.
    for (int i = 0; i <= list.Count(); ++i) {
        const CAtom* atom = i < list.Count() ? list.AtomAt(i) : list.PendingAtom();
        SCOPED_TRACE(i);
        const CBondList& bonds = atom->GetBondList();
        for (int b = 0; b < bonds.CountBonds(false); ++b) {
            EXPECT_TRUE(inside(bonds.GetBond(b)->m_SecondAtom));
            // The first atom of a bond record must be the holder itself, not just some atom of the
            // list, so a copy that kept the source's pointer shows up here.
            EXPECT_EQ(bonds.GetBond(b)->m_FirstAtom, atom);
        }
        const CInternalCoord& row = atom->GetInternalCoord();
        EXPECT_TRUE(inside(row.m_NA));
        EXPECT_TRUE(inside(row.m_NB));
        EXPECT_TRUE(inside(row.m_NC));
        EXPECT_TRUE(inside(atom->GetSymmetryOrigin().m_FirstSource));
        EXPECT_TRUE(inside(atom->GetSymmetryOrigin().m_SecondSource));
        EXPECT_TRUE(inside(atom->GetONIOMData().m_LinkPartner));
    }
}

// Leaves m_Atom untouched and writes a fixed length of 1.0 whatever the geometry, so tests on
// these rows can rely on the references but not on the values.
void SetRow(CAtom* atom, CAtom* na, CAtom* nb, CAtom* nc)
{
    CInternalCoord row;
    row.m_NA = na;
    row.m_NB = nb;
    row.m_NC = nc;
    row.m_BondLength = 1.0;
    atom->SetInternalCoord(row);
}

// C1-C2-O3-H4 with a Z-matrix, a link partner, a symmetry source, a hot-atom
// mark of the list and a membership in a fragment group.
std::unique_ptr<CAtomList> MakeRichList()
{
    auto list = std::make_unique<CAtomList>();
    Fill(*list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 8, 2.2, 1.2, 0 }, { 1, 3.1, 1.3, 0.2 } });
    // Bond takes tags, which start at 1, while AtomAt takes positions, which start at 0: tags 1
    // and 2 are AtomAt(0) and AtomAt(1).
    Bond(*list, 1, 2);
    Bond(*list, 2, 3);
    Bond(*list, 3, 4);
    // A row names earlier atoms only, so the second atom has one reference, the third two and the
    // fourth three. The pending atom's row is that of a fifth atom and names the last three.
    SetRow(list->AtomAt(1), list->AtomAt(0), nullptr, nullptr);
    SetRow(list->AtomAt(2), list->AtomAt(1), list->AtomAt(0), nullptr);
    SetRow(list->AtomAt(3), list->AtomAt(2), list->AtomAt(1), list->AtomAt(0));
    SetRow(list->PendingAtom(), list->AtomAt(3), list->AtomAt(2), list->AtomAt(1));
    CONIOMData oniom;
    oniom.m_Layer = CONIOMData::Low;
    oniom.m_LinkElement = 1;
    oniom.m_LinkPartner = list->AtomAt(1);
    list->AtomAt(0)->SetONIOMData(oniom);
    CSymmetryOrigin origin;
    origin.m_FirstSource = list->AtomAt(0);
    origin.m_FirstOperation = 2;
    origin.m_SecondSource = list->AtomAt(2);
    list->AtomAt(3)->SetSymmetryOrigin(origin);
    CAtomMarkMap marks;
    // The mark is filed under the list's own client ID, so a copy with another ID has to refile it
    // to find it again.
    marks.SetHotAtom(true, list->ClientID());
    list->AtomAt(1)->SetMarks(marks);
    const CAtomGroup& second = list->GetGroups()[size_t(list->GetGroups().FindGroup("Korvane Fragment", "Korvane Fragment (2)"))];
    second.SetAtomMember(list.get(), list->AtomAt(2), true);
    // Any value other than the 0 of a new list will do; it shows that a copy takes the source
    // over.
    list->SetCoordinateSource(4);
    return list;
}

} // namespace

TEST(AtomList, NewListIsEmptyWithPendingAtomAndDefaultGroups)
{
    CAtomList list;
    EXPECT_EQ(list.Count(), 0);
    // The pending atom carries the tag the next atom would get, Count() + 1, which is 1 for an
    // empty list.
    EXPECT_EQ(list.PendingAtom()->Tag(), 1);
    EXPECT_EQ(list.PendingAtom()->AtomicNumber(), 0);
    EXPECT_EQ(list.CoordinateSource(), 0);
    EXPECT_EQ(list.AngleLimit(), 180.0);
    EXPECT_FALSE(list.UseBonds());
    EXPECT_EQ(list.GetGroups().GetClassNames().size(), 7);
    EXPECT_EQ(list.GetGroups().GroupCount(), 20);
    EXPECT_FALSE(list.HasPDBData());
    EXPECT_EQ(list.Partitions().NonEmptyCount(), 0);
    EXPECT_EQ(list.Partitions().AtomList(), &list);
}

TEST(AtomList, ResetShrinksToBlankAtomsAndMovesThePendingTag)
{
    CAtomList list;
    Fill(list, { { 6, 1, 2, 3 }, { 1, 0, 0, 1 }, { 8, 0, 1, 0 }, { 7, 5, 5, 5 }, { 1, 9, 9, 9 } });
    // The bond joins an atom that stays within the new count to one beyond it, so a bond list
    // surviving the reset would hold a deleted atom.
    Bond(list, 1, 5);
    // Both settings are moved off their defaults so that the 180.0 and 0 expected below prove a
    // reset.
    list.SetAngleLimit(170.0);
    list.SetCoordinateSource(5);

    list.Reset(3);
    ASSERT_EQ(list.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.AtomAt(i)->Tag(), i + 1);
        EXPECT_EQ(list.AtomAt(i)->AtomicNumber(), 0);
        EXPECT_EQ(list.AtomAt(i)->Position()[0], 0.0);
        EXPECT_FALSE(list.AtomAt(i)->HasBondList());
    }
    EXPECT_EQ(list.PendingAtom()->Tag(), 4);
    EXPECT_EQ(list.AngleLimit(), 180.0);
    EXPECT_EQ(list.CoordinateSource(), 0);

    // With no atoms left, position 0 is already outside the list and gives null, while the pending
    // atom remains and goes back to tag 1.
    list.Reset(0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.AtomAt(0), nullptr);
    EXPECT_EQ(list.PendingAtom()->Tag(), 1);
}

TEST(AtomList, ShrinkingDropsEveryReferenceToTheRemovedAtoms)
{
    auto list = MakeRichList();
    // Removes the atoms with tags 3 and 4. They are named by a bond of atom 2 and by the pending
    // row, which refers to tags 4, 3 and 2, so both places must be cleaned.
    list->SetAtomCount(2);
    ASSERT_EQ(list->Count(), 2);
    ExpectReferencesInside(*list);
    EXPECT_EQ(list->AtomAt(1)->GetBondList().CountBonds(false), 1); // only the bond to atom 1 is left
    // References between the two remaining atoms must survive: dropping all of them would also
    // pass the check above.
    EXPECT_EQ(list->AtomAt(0)->GetONIOMData().m_LinkPartner, list->AtomAt(1));
    EXPECT_EQ(list->AtomAt(1)->GetInternalCoord().m_NA, list->AtomAt(0));
}

TEST(AtomList, ClearSignalsOnlyWhenAtomsWentAndFreesThePendingRow)
{
    auto list = MakeRichList();
    QSignalSpy tags(list.get(), &CAtomList::TagsChanged);
    list->Clear(true);
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(tags.count(), 1);
    // The pending atom outlives the clearing, but its row named three of the deleted atoms.
    const CInternalCoord& pendingRow = list->PendingAtom()->GetInternalCoord();
    EXPECT_EQ(pendingRow.m_NA, nullptr);
    EXPECT_EQ(pendingRow.m_NB, nullptr);
    EXPECT_EQ(pendingRow.m_NC, nullptr);

    // The list is already empty, so asking for the signal again emits none and the count stays at
    // 1.
    list->Clear(true);
    EXPECT_EQ(tags.count(), 1);
}

TEST(AtomList, AccessByTagAndPositionRejectsOutsideValues)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 1, 1, 0, 0 } });
    // Valid tags run from 1 to Count(), here 1 and 2; the values on either side give null.
    EXPECT_EQ(list.AtomByTag(0), nullptr);
    EXPECT_EQ(list.AtomByTag(3), nullptr);
    EXPECT_EQ(list.AtomByTag(2), list.AtomAt(1));
    EXPECT_FALSE(list.IsValidTag(0));
    EXPECT_TRUE(list.IsValidTag(2));
    EXPECT_FALSE(list.IsValidTag(3));
    EXPECT_EQ(list.AtomAt(-1), nullptr);
    EXPECT_FALSE(list.Contains(nullptr));
    EXPECT_FALSE(list.Contains(list.PendingAtom()));
    // Both ends of a range are positions and belong to it: with two atoms 0 to 1 fits, 0 to 2 runs
    // past the end and a reversed pair is refused.
    EXPECT_TRUE(list.IsValidRange(0, 1));
    EXPECT_FALSE(list.IsValidRange(1, 0));
    EXPECT_FALSE(list.IsValidRange(0, 2));
    CAtomList empty;
    // Even the range 0 to 0 needs one atom to exist.
    EXPECT_FALSE(empty.IsValidRange(0, 0));
}

// A pointer kept across a removal names freed memory: asking the list about
// it must not read it (the address sanitizer build catches a read).
TEST(AtomList, ContainsAnswersForRemovedAtomsWithoutReadingThem)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 1, 1, 0, 0 }, { 8, 2, 0, 0 } });
    CAtom* removed = list.AtomAt(1);
    CAtom* kept = list.AtomAt(2);
    // Deletes the atom, so from here on the local pointer may be compared but not dereferenced.
    list.RemoveAtom(removed, false);
    EXPECT_FALSE(list.Contains(removed));
    EXPECT_TRUE(list.Contains(kept));

    // Removing only contained atoms skips the stale pointer and takes the rest.
    list.RemoveAtoms(CAtomPointerList { removed, kept }, false, true);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.AtomAt(0)->AtomicNumber(), 6);
}

TEST(AtomList, DummyAtomsAreSkippedOnRequest)
{
    CAtomList list;
    // Element number 110 is what the list treats as a dummy atom. With it skipped, carbon counts
    // as 0 and hydrogen as 1, although hydrogen sits at position 2.
    Fill(list, { { 110, 0, 0, 0 }, { 6, 1, 0, 0 }, { 1, 2, 0, 0 } });
    CAtom* h = list.AtomAt(2);
    EXPECT_EQ(list.GetNthAtom(1, true), h);
    EXPECT_EQ(list.GetNthAtom(2, true), nullptr);
    EXPECT_EQ(list.GetNthAtom(3, false), nullptr);
    EXPECT_EQ(list.IndexOf(h, true), 1);
    EXPECT_EQ(list.IndexOf(h, false), 2);
    // A skipped atom has no index of its own, so the answer is -1 although the atom is in the
    // list.
    EXPECT_EQ(list.IndexOf(list.AtomAt(0), true), -1);
    CAtom stranger(6, 0, 0, 0);
    // Tag 2 is also carried by an atom of the list, so a lookup by tag alone would answer 1. The
    // pointer has to match as well.
    stranger.SetTag(2);
    EXPECT_EQ(list.IndexOf(&stranger, false), -1);
}

TEST(AtomList, BondedMeansBothRecordsInsideTheCell)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 6, 1.5, 0, 0 }, { 6, 3, 0, 0 } });
    Bond(list, 1, 2);
    EXPECT_TRUE(list.AreBonded(list.AtomAt(0), list.AtomAt(1)));
    EXPECT_TRUE(list.AreBondedByTags(2, 1));
    // Tag 4 does not exist among three atoms; the answer is a plain no.
    EXPECT_FALSE(list.AreBondedByTags(1, 4));
    // A bond to a periodic image only, and a record on one side only.
    Bond(list, 2, 3, CBond::Single, 1);
    EXPECT_FALSE(list.AreBondedByTags(2, 3));
    // Works on a copy of the first atom's bonds and sets it back, so the third atom gets no
    // matching record.
    CBondList oneSided = list.AtomAt(0)->GetBondList();
    oneSided.AddBond(list.AtomAt(0), list.AtomAt(2), CBond::Single, 0);
    list.AtomAt(0)->SetBondList(oneSided);
    EXPECT_FALSE(list.AreBondedByTags(1, 3));
}

TEST(AtomList, CopyIsDeepAndOutlivesItsSource)
{
    auto source = MakeRichList();
    CAtomList copy(*source);
    // The index has to be read now, since the source is gone after the next statement.
    const int sourceGroup = source->GetGroups().FindGroup("Korvane Fragment", "Korvane Fragment (2)");
    // Destroying the source first means that a pointer copied without translation names freed
    // memory, which the reference check finds by comparing addresses.
    source.reset();

    ASSERT_EQ(copy.Count(), 4);
    ExpectReferencesInside(copy);
    EXPECT_TRUE(copy.AreBondedByTags(1, 2));
    EXPECT_TRUE(copy.AreBondedByTags(3, 4));
    EXPECT_EQ(copy.AtomAt(3)->GetInternalCoord().m_NC, copy.AtomAt(0));
    // The row also names its own atom. SetRow never set that field, and in the copy it must be the
    // copied atom, not the source's.
    EXPECT_EQ(copy.AtomAt(3)->GetInternalCoord().m_Atom, copy.AtomAt(3));
    EXPECT_EQ(copy.PendingAtom()->GetInternalCoord().m_NA, copy.AtomAt(3));
    EXPECT_EQ(copy.PendingAtom()->Tag(), 5);
    EXPECT_EQ(copy.AtomAt(0)->GetONIOMData().m_LinkPartner, copy.AtomAt(1));
    EXPECT_EQ(copy.AtomAt(3)->GetSymmetryOrigin().m_FirstSource, copy.AtomAt(0));
    EXPECT_EQ(copy.AtomAt(3)->GetSymmetryOrigin().m_FirstOperation, 2);
    EXPECT_EQ(copy.AtomAt(3)->GetSymmetryOrigin().m_SecondSource, copy.AtomAt(2));
    EXPECT_EQ(copy.CoordinateSource(), 4);
    // Group identities travel with the copy, so memberships hold.
    const CAtomGroupList& groups = copy.GetGroups();
    EXPECT_EQ(groups.FindGroupOfAtom("Korvane Fragment", &copy, copy.AtomAt(2)), sourceGroup);
    // Only the third atom was put into the second fragment; the first one still reports value 1.
    EXPECT_EQ(groups.GroupValueOfAtom("Korvane Fragment", &copy, copy.AtomAt(0)), 1);
}

TEST(AtomList, CopyTakesOverTheMarksOfItsSourceUnderItsOwnIdentity)
{
    auto source = MakeRichList();
    // Stands for a client other than the two lists. Its marks must arrive under the same ID, while
    // those of the source list move to the ID of the copy.
    BRUtil_UniqueID editor(true);
    CAtomMarkMap marks = source->AtomAt(1)->GetMarks();
    marks.SetSelected(true, editor);
    source->AtomAt(1)->SetMarks(marks);

    CAtomList copy;
    // Assigns to an existing list, where the deep copy test uses the copy constructor.
    copy = *source;
    EXPECT_NE(copy.ClientID(), source->ClientID());
    const CAtomMarkMap& copied = copy.AtomAt(1)->GetMarks();
    EXPECT_TRUE(copied.IsHotAtom(copy.ClientID()));
    EXPECT_FALSE(copied.HasEntry(source->ClientID()));
    EXPECT_TRUE(copied.IsSelected(editor));
}

TEST(AtomList, EqualityToleratesTinyAngleLimitDifferences)
{
    CAtomList a;
    CAtomList b;
    Fill(a, { { 6, 0, 0, 0 } });
    Fill(b, { { 6, 0, 0, 0 } });
    // Doubles near 180 are about 3e-14 apart, so adding 1e-12 really changes the value. It still
    // counts as equal, while 1e-10 does not.
    b.SetAngleLimit(180.0 + 1e-12);
    EXPECT_TRUE(a == b);
    b.SetAngleLimit(180.0 + 1e-10);
    EXPECT_TRUE(a != b);
    // The limit goes back to its exact value so that only the position can make the lists differ;
    // a shift of 1e-9 is enough.
    b.SetAngleLimit(180.0);
    b.AtomAt(0)->SetPosition(0, 0, 1e-9);
    EXPECT_FALSE(a == b);
    Fill(b, { { 6, 0, 0, 0 }, { 1, 0, 0, 0 } });
    EXPECT_FALSE(a == b);
}

TEST(AtomList, EmptyPDBDataIsNotKept)
{
    CAtomList list;
    list.SetPDBData(CPDBData());
    EXPECT_FALSE(list.HasPDBData());
    // The addresses are compared: a list without data hands out the one shared empty object.
    EXPECT_EQ(&list.GetPDBData(), &CAtomList::SharedEmptyPDBData());

    CPDBData data;
    data.AddHeaderLine("HEADER", "HEADER    TEST");
    list.SetPDBData(data);
    EXPECT_TRUE(list.HasPDBData());
    EXPECT_EQ(list.GetPDBData(), data);
    CAtomList copy(list);
    EXPECT_EQ(copy.GetPDBData(), data);
    // Equal content at different addresses shows that the copy owns its data.
    EXPECT_NE(&copy.GetPDBData(), &list.GetPDBData());

    list.SetPDBData(CPDBData());
    EXPECT_FALSE(list.HasPDBData());
    // The copy still has its header line, so PDB data takes part in equality.
    EXPECT_FALSE(list == copy);
}

TEST(AtomList, SortByTagRestoresTagOrder)
{
    CAtomList list;
    Fill(list, { { 6, 0, 0, 0 }, { 7, 0, 0, 0 }, { 8, 0, 0, 0 } });
    // Carbon, nitrogen and oxygen now carry tags 3, 2 and 1, so sorting has to reverse the order
    // while the atoms keep their tags.
    list.AtomAt(0)->SetTag(3);
    list.AtomAt(2)->SetTag(1);
    list.SortByTag();
    EXPECT_EQ(list.AtomAt(0)->AtomicNumber(), 8);
    EXPECT_EQ(list.AtomAt(2)->AtomicNumber(), 6);
    EXPECT_EQ(list.AtomAt(0)->Tag(), 1);
    EXPECT_EQ(list.AtomAt(2)->Tag(), 3);
}

TEST(AtomList, DestructionIsAnnouncedWhileAtomsAreIntact)
{
    auto list = MakeRichList();
    int countSeen = -1;
    // Reads the count through the list itself, so the signal must come before the list's own
    // members are torn down. A value of -1 would mean it never came.
    QObject::connect(list.get(), &QObject::destroyed, [&](QObject* object) {
        countSeen = static_cast<CAtomList*>(object)->Count();
    });
    list.reset();
    EXPECT_EQ(countSeen, 4);
}
