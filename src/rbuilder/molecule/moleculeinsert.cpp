// Inserting a whole atom list into the molecule: the atoms of a pasted
// molecule, or of a loaded structure that is appended to the active one.

#include "rbuilder/molecule/molecule.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"

namespace {
// The gap along x between the molecule and shifted new atoms, in Angstrom.
constexpr double InsertGap = 3.0;
} // namespace

void CMolecule::InsertAtomList(const CAtomList* atoms, bool shift, bool update)
{
    if (!atoms || atoms->Count() == 0)
        return;
    if (m_AtomList->Count() == 0) {
        m_AtomList->CopyFrom(*atoms);
        MarkModified();
    } else {
        // A copy whose atoms, bonds and rows point among themselves; its
        // atoms move over as they are.
        CAtomList copy(*atoms);
        if (shift) {
            double ownMax[3];
            double newMin[3];
            m_AtomList->GetMaxCoordinates(ownMax);
            copy.GetMinCoordinates(newMin);
            const double offset[3] = {ownMax[0] + InsertGap - newMin[0], 0.0, 0.0};
            copy.Translate(offset);
        }
        for (std::unique_ptr<CAtom>& owned : copy.TakeAtoms())
            InsertAtom(owned.release(), false, false);
    }
    if (update)
        Update(true);
}
