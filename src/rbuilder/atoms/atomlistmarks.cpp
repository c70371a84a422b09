/*
 * Maintains the marks that clients keep on atoms and copies per-atom properties between lists.
 * Mark changes follow one pattern: take a copy of the atom's mark map, edit one client's entry and
 * store the map back. The hot atom is held twice, as a flag on the atom and as a mark of this
 * list's client, and the flag decides which marks are shown. The copying methods pair atoms by
 * index and change nothing when the lengths differ.
 */
#include "rbuilder/atoms/atomlist.h"

#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/mmdata.h"
#include "rbuilder/pdb/pdbdata.h"

namespace {

// Sets or clears one flag of a client's entry; clearing never creates an
// entry and drops one that is left at its defaults, so that the atom can free
// its mark record.
void SetClientFlag(CAtomMarkMap& marks, int flag, bool on, const BRUtil_UniqueID& client)
{
    if (on) {
        marks.Entry(client).m_Flags |= flag;
        return;
    }
    if (!marks.HasEntry(client))
        return;
    CAtomMark& entry = marks.Entry(client);
    entry.m_Flags &= ~flag;
    // An entry that still differs from the defaults stays, for example one whose HotAtom flag was
    // cleared while BuilderPick is set.
    if (entry == CAtomMark())
        marks.ClearFlags(client);
}

} // namespace

// ---- Marks on all atoms

void CAtomList::ClearMarkFlags(const BRUtil_UniqueID& client)
{
    for (const auto& atom : m_Atoms) {
        if (!atom->HasMarks())
            continue;
        CAtomMarkMap marks = atom->GetMarks();
        marks.ClearFlags(client);
        atom->SetMarks(marks);
    }
}

void CAtomList::ClearAllMarks()
{
    for (const auto& atom : m_Atoms) {
        if (atom->HasMarks())
            atom->SetMarks(CAtomMarkMap());
    }
}

void CAtomList::SetMarksActive(bool active, const BRUtil_UniqueID* client)
{
    // Without a client there is no entry to address, so null changes nothing; it does not mean all
    // clients.
    if (!client)
        return;
    for (const auto& atom : m_Atoms) {
        if (!atom->HasMarks() || !atom->GetMarks().HasEntry(*client))
            continue;
        CAtomMarkMap marks = atom->GetMarks();
        marks.SetActive(active, *client);
        atom->SetMarks(marks);
    }
}

void CAtomList::SetHotAtom(CAtom* hot)
{
    // A null or foreign atom leaves the present hot atom as it is, so this method cannot be used
    // to have none.
    if (!hot || !Contains(hot))
        return;
    for (const auto& atom : m_Atoms) {
        const bool isHot = atom.get() == hot;
        // The flag is set or cleared on every atom, which leaves exactly one hot atom.
        // UpdateHotAtomMarks() later relies on it.
        atom->SetFlag(CAtom::HotAtomFlag, isHot);
        CAtomMarkMap marks = atom->GetMarks();
        if (isHot)
            SetClientFlag(marks, CAtomMark::HotAtom, true, m_ClientID);
        else if (marks.AnyHotAtom())
            SetClientFlag(marks, CAtomMark::HotAtom, false, m_ClientID);
        atom->SetMarks(marks);
    }
}

// Makes the marks follow the hot atom flags. Hiding removes the mark but keeps the flag, so a
// later call with show set brings the mark back on the same atom.
void CAtomList::UpdateHotAtomMarks(bool show)
{
    for (const auto& atom : m_Atoms) {
        const bool flagged = atom->HasFlag(CAtom::HotAtomFlag);
        // An atom without the flag still needs a visit if it carries a hot mark, since that mark
        // is out of date and is cleared below.
        if (!flagged && !atom->GetMarks().AnyHotAtom())
            continue;
        CAtomMarkMap marks = atom->GetMarks();
        SetClientFlag(marks, CAtomMark::HotAtom, flagged && show, m_ClientID);
        atom->SetMarks(marks);
    }
}

void CAtomList::SetAllBuilderPicks(bool on)
{
    for (const auto& atom : m_Atoms) {
        // Atoms that already report the wanted state are skipped, which spares copying and storing
        // their marks.
        if (atom->GetMarks().AnyBuilderPick() == on)
            continue;
        CAtomMarkMap marks = atom->GetMarks();
        SetClientFlag(marks, CAtomMark::BuilderPick, on, m_ClientID);
        atom->SetMarks(marks);
    }
}

// ---- Transfer from a list of the same length, atom by atom

void CAtomList::CopyChargesFrom(const CAtomList& other)
{
    if (other.Count() != Count())
        return;
    for (int i = 0; i < Count(); ++i) {
        const CAtom* source = other.AtomAt(i);
        CAtom* target = AtomAt(i);
        target->SetMMData(source->GetMMData());
        // The MM charge is also kept on the atom along with its source, apart from the MM data, so
        // both have to be copied.
        target->SetMMCharge(source->GetMMCharge(), source->GetChargeSource(), false);
    }
}

void CAtomList::CopyChargeFrom(int kind, const CAtomList& other)
{
    // The kind must lie between 0 and KindCount - 1; anything else leaves all charges unchanged.
    if (other.Count() != Count() || kind < 0 || kind >= CMMData::KindCount)
        return;
    for (int i = 0; i < Count(); ++i) {
        const CAtom* source = other.AtomAt(i);
        CAtom* target = AtomAt(i);
        // Starting from the target's own data keeps its charges of the other kinds.
        CMMData charges = target->GetMMData();
        charges.SetCharge(kind, source->GetMMData().Charge(kind));
        target->SetMMData(charges);
        if (kind == CMMData::MM)
            target->SetMMCharge(source->GetMMCharge(), source->GetChargeSource(), false);
    }
}

void CAtomList::CopyMassesFrom(const CAtomList& other)
{
    if (other.Count() != Count())
        return;
    for (int i = 0; i < Count(); ++i)
        AtomAt(i)->SetMassData(other.AtomAt(i)->massData);
}

// Transfers more than the types: the MM charge with its source and the residue template code come
// along. Each type is copied with its state, so an explicit type stays explicit in the target.
void CAtomList::CopyMMTypesFrom(const CAtomList& other)
{
    if (other.Count() != Count())
        return;
    for (int i = 0; i < Count(); ++i) {
        const CAtom* source = other.AtomAt(i);
        CAtom* target = AtomAt(i);
        target->SetMMCharge(source->GetMMCharge(), source->GetChargeSource(), false);
        target->SetResidueTemplateCode(source->GetResidueTemplateCode());
        for (int forceField = 0; forceField < 3; ++forceField)
            target->SetMMType(source->GetMMType(forceField), forceField, source->GetMMTypeState(forceField));
    }
}

// Copies the list's own PDB data as well as that of each atom. The atom count of this list is
// returned even when the lengths differ and nothing is copied.
int CAtomList::CopyPDBDataFrom(const CAtomList& other)
{
    if (other.Count() != Count())
        return Count();
    SetPDBData(other.GetPDBData());
    for (int i = 0; i < Count(); ++i)
        AtomAt(i)->SetPDBData(other.AtomAt(i)->GetPDBData());
    return Count();
}

void CAtomList::CopyOptFlagsFrom(const CAtomList& other)
{
    if (other.Count() != Count())
        return;
    for (int i = 0; i < Count(); ++i) {
        const CAtom* source = other.AtomAt(i);
        AtomAt(i)->SetOptFlags(source->GetOptFlag(0), source->GetOptFlag(1), source->GetOptFlag(2));
    }
}

void CAtomList::CopyCoordinatesFrom(const CAtomList& other)
{
    if (other.Count() != Count())
        return;
    for (int i = 0; i < Count(); ++i)
        AtomAt(i)->SetPosition(other.AtomAt(i)->Position());
}

void CAtomList::CopyMarksFrom(const CAtomList& other)
{
    if (other.Count() != Count())
        return;
    for (int i = 0; i < Count(); ++i) {
        CAtomMarkMap marks = other.AtomAt(i)->GetMarks();
        // The other list's entries are moved to this list's client, because methods such as
        // SetHotAtom() and SetAllBuilderPicks() edit marks under m_ClientID. The result replaces
        // the target's earlier marks as a whole instead of being merged with them.
        marks.ReplaceClient(other.m_ClientID, m_ClientID);
        AtomAt(i)->SetMarks(marks);
    }
}
