// The redundant-coordinate editor and the views: the active coordinate's
// atoms marked with their slot numbers, and atoms clicked into its slotCount.

#include "dialogs/setup/modreddialog.h"

#include "dialogs/setup/modredtableview.h"
#include "dialogs/setup/mrwidget.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/building/modcoord.h"
#include "rbuilder/building/modredundant.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/beep.h"
#include "utils/core/trace.h"

#include <QtDebug>

// Links the active coordinate with the atoms in the views, in both directions. hilightChangedSlot
// numbers the atoms that fill the coordinate's slots, while HandleClick turns a click into an atom
// number that AtomPicked puts into a slot or takes out of one. The numbers are kept as marks on
// the atoms under m_clientID, and the old ones are cleared before new ones are set. m_highlight
// governs both directions: while it is off, no numbers are set and AtomPicked ignores its atom.
void CModRedDialog::hilightChangedSlot()
{
    if (m_table) {
        m_table->SetHighlight(m_highlight);
        m_table->RefreshRows();
    }
    CMolecule* molecule = ListMolecule();
    if (!molecule)
        return;
    CAtomList* atoms = molecule->GetAtomList();
    atoms->ClearMarkFlags(m_clientID);
    if (m_activeCoordinate && m_highlight) {
        int slotCount = 0;
        int values = 0;
        m_activeCoordinate->AtomAndValueCounts(slotCount, values);
        for (int i = 0; i < slotCount; ++i) {
            const int tag = m_activeCoordinate->Tag(i);
            if (tag == CModCoord::WildcardTag) {
                qCDebug(VelorixTrace, "Wildcard atom detected");
                continue;
            }
            CAtom* atom = tag > 0 ? atoms->AtomByTag(tag) : nullptr;
            if (!atom)
                continue;
            CAtomMarkMap marks = atom->GetMarks();
            marks.SetPickNumberShown(true, m_clientID);
            // Slots count from 0 but are shown from 1, so the atom in slot 0 gets number 1.
            marks.SetPickNumber(i + 1, m_clientID);
            atom->SetMarks(marks);
        }
    }
    molecule->UpdateViews(false, false);
}

bool CModRedDialog::HandleClick(double x, double y, double z, int clickKind, CGraphicView* view)
{
    CMolecule* molecule = ListMolecule();
    if (!molecule)
        return false;
    const CRepAtom pick = molecule->PickAtom(x, y, z, view);
    if (!pick.atom) {
        Beep();
        return false;
    }
    // An atom of a periodic image is numbered after the home cell's atoms,
    // one block of atoms per neighbour cell.
    const CPBCData* cell = molecule->GetPBCData();
    int image = 0;
    if (cell->LatticeDimension() > 0) {
        image = cell->NeighbourIndexOfFlags(cell->CellOffsetFlags(cell->HomeCellIndex(), pick.replica));
        if (image < 0) {
            Beep();
            return false;
        }
    }
    // Image 0 keeps the plain tag. In a molecule of 10 atoms, tag 3 in image 2 becomes 3 + 10 * 2
    // = 23.
    const int number = pick.atom->Tag() + molecule->GetAtomList()->Count() * image;
    if (clickKind != CMolecule::PlainLeftClick)
        return false;
    // The true that follows means a plain left click hit an atom, even if AtomPicked then had no
    // use for it.
    AtomPicked(number);
    return true;
}

void CModRedDialog::AtomPicked(int atomNumber)
{
    CModCoord* coord = m_activeCoordinate;
    if (!coord || !m_list || !m_list->Contains(coord) || !m_highlight)
        return;
    int slotCount = 0;
    int values = 0;
    coord->AtomAndValueCounts(slotCount, values);
    int target = -1;
    // Clicking an atom that is already in a slot takes it out. With slots 5, 8 and unspecified, a
    // click on 8 frees the second slot, and a click on 9 then fills that one, the first free slot
    // from the front.
    for (int i = 0; i < slotCount && target < 0; ++i) {
        if (coord->Tag(i) == atomNumber) {
            coord->setAtom(i, CModCoord::UnspecifiedTag);
            target = i;
        }
    }
    if (target < 0) {
        for (int i = 0; i < slotCount && target < 0; ++i) {
            const int tag = coord->Tag(i);
            if (tag == CModCoord::UnspecifiedTag || tag <= CModCoord::InvalidTag) {
                coord->setAtom(i, atomNumber);
                target = i;
            }
        }
    }
    if (target < 0) {
        Beep();
        return;
    }
    // The member is tested again instead of coord, since it turns null if the coordinate is
    // deleted in the meantime.
    if (m_activeCoordinate)
        m_rowEditor->SetCoordinate(m_activeCoordinate);
}
