// Atom-list marks (hot atom, builder picks, clearing, activity) and the
// transfer of per-atom data from another list of the same length.

#include "../atomlistsupport.h"

#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/mmdata.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"

#include <gtest/gtest.h>

using testatomlist::Fill;

namespace {

// GetMarks is edited as a copy here, so the change reaches the atom only through SetMarks. The
// flags are or-ed in, which keeps those the client already has on that atom.
void Mark(CAtom* atom, const BRUtil_UniqueID& client, int flags)
{
    CAtomMarkMap marks = atom->GetMarks();
    marks.Entry(client).m_Flags |= flags;
    atom->SetMarks(marks);
}

class AtomListMarks : public ::testing::Test
{
protected:
    // Carbon, oxygen and hydrogen at x = 0, 1 and 2. Each test gets its own fixture, so marks set
    // in one test do not reach the next.
    void SetUp() override { Fill(list, { { 6, 0, 0, 0 }, { 8, 1, 0, 0 }, { 1, 2, 0, 0 } }); }
    CAtomList list;
    // Two clients besides the list itself, which marks atoms under its own ClientID(). The tests
    // rely on all three ids being different.
    BRUtil_UniqueID editor { true };
    BRUtil_UniqueID view { true };
};

} // namespace

TEST_F(AtomListMarks, HotAtomMovesWithItsMark)
{
    list.SetHotAtom(list.AtomAt(0));
    // Moving the hot atom has to take both the flag and the mark entry off atom 0; an entry left
    // behind without flags would still show in HasMarks().
    list.SetHotAtom(list.AtomAt(1));
    EXPECT_FALSE(list.AtomAt(0)->HasFlag(CAtom::HotAtomFlag));
    EXPECT_FALSE(list.AtomAt(0)->HasMarks());
    EXPECT_TRUE(list.AtomAt(1)->HasFlag(CAtom::HotAtomFlag));
    EXPECT_TRUE(list.AtomAt(1)->GetMarks().IsHotAtom(list.ClientID()));

    CAtomList other;
    Fill(other, { { 6, 0, 0, 0 } });
    // An atom of another list and a null pointer are both ignored, so neither call clears the
    // current hot atom.
    list.SetHotAtom(other.AtomAt(0));
    list.SetHotAtom(nullptr);
    EXPECT_EQ(list.FindHotAtom(), list.AtomAt(1));

    // Passing false removes the mark but leaves HotAtomFlag, and from that flag the later call
    // with true can put the mark back.
    list.UpdateHotAtomMarks(false);
    EXPECT_TRUE(list.AtomAt(1)->HasFlag(CAtom::HotAtomFlag));
    EXPECT_FALSE(list.AtomAt(1)->GetMarks().IsHotAtom(list.ClientID()));
    list.UpdateHotAtomMarks(true);
    EXPECT_TRUE(list.AtomAt(1)->GetMarks().IsHotAtom(list.ClientID()));
}

TEST_F(AtomListMarks, AnotherClientsHotMarkStays)
{
    Mark(list.AtomAt(2), view, CAtomMark::HotAtom);
    list.SetHotAtom(list.AtomAt(0));
    EXPECT_TRUE(list.AtomAt(2)->GetMarks().IsHotAtom(view));
    // Atoms passed over by SetHotAtom must not gain an empty entry for the list's client.
    EXPECT_FALSE(list.AtomAt(2)->GetMarks().HasEntry(list.ClientID()));
}

TEST_F(AtomListMarks, ClearingAndActivatingMarks)
{
    Mark(list.AtomAt(0), editor, CAtomMark::Selected);
    Mark(list.AtomAt(0), view, CAtomMark::Highlighted);
    Mark(list.AtomAt(1), view, CAtomMark::Highlighted);

    // Atom 0 is selected by the editor alone, so deactivating that client leaves no active
    // selection. Atom 1 has no editor entry and must not get one.
    list.SetMarksActive(false, &editor);
    EXPECT_FALSE(list.AtomAt(0)->GetMarks().AnySelectedAndActive());
    EXPECT_FALSE(list.AtomAt(1)->GetMarks().HasEntry(editor));
    // A null client does not stand for every client: the editor's selection stays inactive.
    list.SetMarksActive(true, nullptr);
    EXPECT_FALSE(list.AtomAt(0)->GetMarks().AnySelectedAndActive());

    // Only the view's marks go. Atom 1 had nothing else and ends up unmarked, while atom 0 keeps
    // the editor's selection.
    list.ClearMarkFlags(view);
    EXPECT_FALSE(list.AtomAt(1)->HasMarks());
    EXPECT_TRUE(list.AtomAt(0)->GetMarks().IsSelected(editor));
    list.ClearAllMarks();
    EXPECT_FALSE(list.AtomAt(0)->HasMarks());
}

TEST_F(AtomListMarks, BuilderPicksForAllAtoms)
{
    Mark(list.AtomAt(1), editor, CAtomMark::BuilderPick);
    // Atom 1 is already picked by the editor, so it is skipped and gets no second pick under the
    // list's id.
    list.SetAllBuilderPicks(true);
    EXPECT_TRUE(list.AtomAt(0)->GetMarks().IsBuilderPick(list.ClientID()));
    EXPECT_FALSE(list.AtomAt(1)->GetMarks().HasEntry(list.ClientID()));
    // Switching off removes the list's own picks only; the editor's pick on atom 1 survives.
    list.SetAllBuilderPicks(false);
    EXPECT_FALSE(list.AtomAt(0)->HasMarks());
    EXPECT_TRUE(list.AtomAt(1)->GetMarks().IsBuilderPick(editor));
}

TEST_F(AtomListMarks, TransfersNeedListsOfTheSameLength)
{
    CAtomList longer;
    // Four atoms against three, with other coordinates, so that even a partial copy would break
    // the comparison with the saved list.
    Fill(longer, { { 6, 5, 5, 5 }, { 8, 5, 5, 5 }, { 1, 5, 5, 5 }, { 1, 5, 5, 5 } });
    longer.AtomAt(0)->SetMMCharge(0.5, CAtom::ChargeExplicit, false);
    longer.AtomAt(0)->SetOptFlags(0, 0, 0);
    CPDBData structure;
    structure.AddHeaderLine("HEADER", "HEADER    X");
    longer.SetPDBData(structure);
    const CAtomList before(list);

    list.CopyCoordinatesFrom(longer);
    list.CopyChargesFrom(longer);
    list.CopyChargeFrom(5, longer);
    list.CopyMassesFrom(longer);
    list.CopyMMTypesFrom(longer);
    list.CopyOptFlagsFrom(longer);
    list.CopyMarksFrom(longer);
    // The result is 3 although nothing is copied, the same as after the successful transfer in the
    // last test, so it does not tell the two apart.
    EXPECT_EQ(list.CopyPDBDataFrom(longer), 3);
    EXPECT_TRUE(list == before);
    EXPECT_FALSE(list.HasPDBData());
}

TEST_F(AtomListMarks, ChargesByKind)
{
    CAtomList source;
    Fill(source, { { 6, 0, 0, 0 }, { 8, 1, 0, 0 }, { 1, 2, 0, 0 } });
    CMMData charges;
    charges.SetCharge(CMMData::ESP, -0.4);
    charges.SetCharge(CMMData::Mulliken, -0.2);
    source.AtomAt(1)->SetMMData(charges);
    source.AtomAt(1)->SetMMCharge(-0.6, CAtom::ChargeExplicit, false);

    // Copying one kind leaves the others alone: Mulliken still reads HUGE_VAL, the value of a
    // charge that is not set, and the charge source does not change.
    list.CopyChargeFrom(CMMData::ESP, source);
    EXPECT_EQ(list.AtomAt(1)->GetMMData().Charge(CMMData::ESP), -0.4);
    EXPECT_EQ(list.AtomAt(1)->GetMMData().Charge(CMMData::Mulliken), HUGE_VAL);
    EXPECT_EQ(list.AtomAt(1)->GetChargeSource(), CAtom::NoChargeSource);
    list.CopyChargeFrom(9, source);
    // The MM kind brings its charge source along with the value, unlike the ESP copy above.
    list.CopyChargeFrom(CMMData::MM, source);
    EXPECT_EQ(list.AtomAt(1)->GetMMCharge(), -0.6);
    EXPECT_EQ(list.AtomAt(1)->GetChargeSource(), CAtom::ChargeExplicit);

    CAtomList fresh;
    Fill(fresh, { { 6, 0, 0, 0 }, { 8, 1, 0, 0 }, { 1, 2, 0, 0 } });
    fresh.CopyChargesFrom(source);
    EXPECT_EQ(fresh.AtomAt(1)->GetMMData(), source.AtomAt(1)->GetMMData());
    EXPECT_EQ(fresh.AtomAt(1)->GetChargeSource(), CAtom::ChargeExplicit);
}

TEST_F(AtomListMarks, TypesFlagsCoordinatesPDBAndMarksTransfer)
{
    CAtomList source;
    Fill(source, { { 6, 9, 8, 7 }, { 8, 1, 0, 0 }, { 1, 2, 0, 0 } });
    CAtom* s = source.AtomAt(0);
    s->SetResidueTemplateCode(203);
    // The type comes first and the force field index second: type 7 for field 1, as read back
    // below.
    s->SetMMType(7, 1, CAtom::TypeExplicit);
    s->SetMMCharge(0.1, CAtom::ChargeAssigned, false);
    s->SetOptFlags(-1, 0, 1);
    CPDBAtomData atomRecord;
    atomRecord.m_ResidueIndex = 1;
    atomRecord.m_AtomName = "CA";
    s->SetPDBData(atomRecord);
    CPDBData structure;
    structure.AddHeaderLine("CRYST1", "CRYST1 1");
    source.SetPDBData(structure);
    source.SetHotAtom(s);

    list.CopyMMTypesFrom(source);
    list.CopyOptFlagsFrom(source);
    list.CopyCoordinatesFrom(source);
    EXPECT_EQ(list.CopyPDBDataFrom(source), 3);
    list.CopyMarksFrom(source);
    CAtom* t = list.AtomAt(0);
    EXPECT_EQ(t->GetResidueTemplateCode(), 203);
    EXPECT_EQ(t->GetMMType(1), 7);
    EXPECT_EQ(t->GetMMTypeState(1), CAtom::TypeExplicit);
    // CopyChargesFrom is not called in this test; the MM charge arrives with the other transfers.
    EXPECT_EQ(t->GetMMCharge(), 0.1);
    EXPECT_EQ(t->GetOptFlag(0), -1);
    EXPECT_EQ(t->GetOptFlag(1), 0);
    EXPECT_EQ(t->Position()[0], 9.0);
    // Only the current position follows the source, from 0 to 9 in x; the saved one keeps its old
    // value.
    EXPECT_EQ(t->SavedPosition()[0], 0.0);
    EXPECT_EQ(t->GetPDBData(), atomRecord);
    EXPECT_EQ(list.GetPDBData(), structure);
    // The source's hot mark is stored under the source's ClientID(). Copying files it under the
    // receiving list's id instead, so the list recognises it as its own.
    EXPECT_TRUE(t->GetMarks().IsHotAtom(list.ClientID()));
    EXPECT_FALSE(t->GetMarks().HasEntry(source.ClientID()));
}
