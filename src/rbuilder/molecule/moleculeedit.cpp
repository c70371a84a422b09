// The molecule's small edits: atoms in, atoms replaced, moved, re-elemented,
// mirrored, bonds set and removed, and the tool windows shown and hidden.

#include "rbuilder/molecule/molecule.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "utils/widgets/showhidegroup.h"

#include <cmath>

void CMolecule::InsertAtom(CAtom* atom, bool addImages, bool connect)
{
    if (!atom)
        return;
    m_AtomList->AddAtom(atom, connect, false);
    // Images are made only after the atom itself is in the list. DeleteAtom passes false here, as
    // it places a valence for each image itself.
    if (addImages) {
        AddPointGroupImages(atom, connect);
        AddSpaceGroupImages(atom, connect);
    }
    MarkModified();
}

void CMolecule::AssignAtomList(const CAtomList* atoms, bool saveUndo)
{
    // Assigning the molecule's own list skips the copy, but like a null list it still marks the
    // molecule modified and updates it.
    if (atoms && atoms != m_AtomList.get())
        m_AtomList->CopyFrom(*atoms);
    MarkModified();
    Update(saveUndo);
}

bool CMolecule::MoveAtom(int from, int to, bool update)
{
    if (!m_AtomList->MoveAtom(from, to, false, false))
        return false;
    // A refused move returns earlier, so it neither marks the molecule modified nor records an
    // undo step.
    MarkModified();
    if (update)
        Update(true);
    return true;
}

void CMolecule::MoveAtomTo(CAtom* atom, double x, double y, double z)
{
    if (!atom)
        return;
    const double* p = atom->Position();
    const double dx = x - p[0], dy = y - p[1], dz = z - p[2];
    // Only an exact zero distance counts as no move; the smallest real shift still runs the
    // symmetry steps below.
    if (std::sqrt(dx * dx + dy * dy + dz * dz) == 0.0)
        return;
    // The order matters: the reference is saved while the atom is still at its old position, the
    // constraints then act on the new one, and the groups are updated from the constrained
    // positions before the reference is cleared.
    SaveSymmetryReference(false);
    atom->SetPosition(x, y, z);
    ApplyPointGroupConstraints();
    ApplySpaceGroupConstraints();
    UpdatePointGroup(m_AlwaysTrackPointGroup, false, false);
    UpdateSpaceGroup(m_AlwaysTrackSpaceGroup, false, false);
    ClearSymmetryReference({ atom });
}

namespace {
// Runs change on the atom and every atom made from the same source by the
// molecule's point-group and space-group images, as far as each propagates.
template <typename Change>
void ChangeWithImages(CMolecule& molecule, CAtom* atom, Change change)
{
    // Each propagating symmetry replaces atom by its source, changes the other atoms of that
    // source, and leaves the source to the last line. An atom can belong to both families and be
    // changed twice, so change must give the same result when repeated, as setting a fixed element
    // or mass does.
    CAtomList* atoms = molecule.GetAtomList();
    if (molecule.PointGroupPropagates(atom)) {
        atom = molecule.PointGroupSource(atom);
        for (int i = 0; i < atoms->Count(); ++i) {
            CAtom* other = atoms->AtomAt(i);
            if (other != atom && molecule.PointGroupSource(other) == atom)
                change(other);
        }
    }
    if (molecule.SpaceGroupPropagates()) {
        atom = molecule.SpaceGroupSource(atom);
        for (int i = 0; i < atoms->Count(); ++i) {
            CAtom* other = atoms->AtomAt(i);
            if (other != atom && molecule.SpaceGroupSource(other) == atom)
                change(other);
        }
    }
    change(atom);
}
} // namespace

void CMolecule::SetElement(CAtom* atom, int atomicNumber)
{
    if (!atom || atom->AtomicNumber() == atomicNumber || !m_AtomList->Contains(atom))
        return;
    ChangeWithImages(*this, atom, [atomicNumber](CAtom* target) { target->SetAtomicNumber(atomicNumber); });
}

void CMolecule::SetIsotopeMass(CAtom* atom, int isotopologue, double mass)
{
    if (!atom || !m_AtomList->Contains(atom))
        return;
    // Compared with what is stored, not with the element's default: an
    // element whose default weight is a whole number (145 for Pm) must still
    // take that mass number.
    const CMassData& masses = atom->massData;
    // HUGE_VAL stands for "nothing stored" and equals no finite mass, so a first mass is always
    // written, even one equal to the element's default.
    if ((masses.HasMass(isotopologue) ? masses.GetMass(isotopologue, true, false) : HUGE_VAL) == mass)
        return;
    ChangeWithImages(*this, atom,
                     [isotopologue, mass](CAtom* target) { target->massData.SetMass(isotopologue, mass); });
}

void CMolecule::MirrorInvert()
{
    for (int i = 0; i < m_AtomList->Count(); ++i) {
        CAtom* atom = m_AtomList->AtomAt(i);
        const double* p = atom->Position();
        // Negating z mirrors the atoms through the xy plane, which swaps the handedness: (1, 2, 3)
        // becomes (1, 2, -3).
        atom->SetPosition(p[0], p[1], -p[2]);
    }
    MarkModified();
    Update(true);
}

// Sets, retypes or, with NoBond, removes a bond, which is held as two records: b in a's list under
// cellA, and a in b's list under cellB. Returns true only when something changed; the caller then
// marks the molecule modified and updates it.
bool CMolecule::SetBond(int type, CAtom* a, CAtom* b, int cellA, int cellB, bool noImages)
{
    if (!a || !b || cellA < 0 || cellB < 0)
        return false;
    const CBond* onA = a->GetBondList().FindBond(b, cellA);
    const CBond* onB = b->GetBondList().FindBond(a, cellB);
    // Removal needs both records. Setting a type needs both or neither, so a bond recorded on one
    // side only is refused.
    if (type == CBond::NoBond ? !(onA && onB) : (!onA) != (!onB))
        return false;
    if (onA && onB && onA->m_Type == type && onB->m_Type == type)
        return false;
    CBondList bondsA(a->GetBondList());
    CBondList bondsB(b->GetBondList());
    // An atom bonded to its own periodic image holds both records in one list.
    CBondList& partnerBonds = a == b ? bondsA : bondsB;
    if (type == CBond::NoBond) {
        bondsA.RemoveBond(b, cellA);
        partnerBonds.RemoveBond(a, cellB);
    } else {
        bondsA.AddBond(a, b, type, cellA);
        partnerBonds.AddBond(b, a, type, cellB);
    }
    // The edits were made on copies and take effect here. When a and b are the same atom, bondsB
    // is still the old list, and storing it would undo the change.
    a->SetBondList(bondsA);
    if (a != b)
        b->SetBondList(bondsB);
    if (!noImages) {
        SetPointGroupImageBonds(type, a, b, cellA, cellB);
        SetSpaceGroupImageBonds(type, a, b, cellA, cellB);
    }
    return true;
}

void CMolecule::RemoveBonds(bool inCell, bool crossCell, bool saveUndo)
{
    if (!inCell && !crossCell)
        return;
    // When no bond was removed, the molecule stays unmodified and no undo step is recorded.
    if (!m_AtomList->RemoveBonds(inCell, crossCell, CBondList::Derived))
        return;
    MarkModified();
    Update(saveUndo);
}

void CMolecule::ShowTools()
{
    m_WindowGroup->ShowSlaves();
}

void CMolecule::RaiseTools()
{
    m_WindowGroup->RaiseSlaves();
}

void CMolecule::HideTools()
{
    m_WindowGroup->HideSlaves();
    // The flag is cleared before the signal, so a slot that checks it sees the edit as ended. If
    // nothing was being modified, no signal is sent.
    if (m_Modifying) {
        m_Modifying = false;
        emit ModifyingSignal(false, m_ActionMode == ReadOnlyAction, false, false);
    }
    RefreshMainWindowActions();
}
