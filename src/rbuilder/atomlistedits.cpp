/*
 * Rids an atom's records of pointers to another atom, and revalidates its Z-matrix row. Each
 * record is copied, changed and stored back through its setter, and only when it names the atom in
 * question. A changed row goes through ValidateInternalCoordinate last.
 */
#include "rbuilder/atomlist.h"

#include "rbuilder/bond.h"
#include "rbuilder/internalcoord.h"
#include "rbuilder/oniomdata.h"
#include "rbuilder/symmetryorigin.h"

// ---- Internal-coordinate rows

void CAtomList::ValidateInternalCoordinate(CAtom* atom)
{
    if (!atom)
        return;
    CInternalCoord row = atom->GetInternalCoord();
    row.Validate();
    // Set after validation, so the row names its owner again even if that slot had been cleared.
    row.m_Atom = atom;
    atom->SetInternalCoord(row);
}

void CAtomList::RemoveReferencesTo(CAtom* atom, const CAtom* gone)
{
    if (!atom || !gone)
        return;
    if (atom->GetBondList().HasPartner(gone)) {
        CBondList bonds = atom->GetBondList();
        bonds.RemovePartner(gone);
        atom->SetBondList(bonds);
    }
    const CSymmetryOrigin& origin = atom->GetSymmetryOrigin();
    if (origin.m_FirstSource == gone || origin.m_SecondSource == gone) {
        CSymmetryOrigin changed = origin;
        // Two separate tests, since one atom may be both sources and then both must go.
        if (changed.m_FirstSource == gone)
            changed.ClearFirstSource();
        if (changed.m_SecondSource == gone)
            changed.ClearSecondSource();
        atom->SetSymmetryOrigin(changed);
    }
    if (atom->GetONIOMData().m_LinkPartner == gone) {
        CONIOMData oniom = atom->GetONIOMData();
        oniom.m_LinkPartner = nullptr;
        atom->SetONIOMData(oniom);
    }
    if (atom->GetInternalCoord().IndexOf(gone) >= 0) {
        // Every slot naming the atom goes, not only the first one found.
        CInternalCoord row = atom->GetInternalCoord();
        // If NA and NC both name the atom, both become null here.
        for (CAtom** slot : { &row.m_Atom, &row.m_NA, &row.m_NB, &row.m_NC }) {
            if (*slot == gone)
                *slot = nullptr;
        }
        atom->SetInternalCoord(row);
        // Must follow the store above, because it reads the row back from the atom.
        ValidateInternalCoordinate(atom);
    }
}
