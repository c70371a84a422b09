// Sorting the atom list editor's rows by a column: the rows that take part
// exchange their atoms among themselves, ordered by the column's key.

#include "utils/atoms/alecolumn.h"

#include "dialogs/atomlist/atomlisteditor.h"
#include "dialogs/tables/table.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atomsort.h"
#include "rbuilder/molecule/molecule.h"

namespace {

// Picks the ordering routine for a column kind and passes on its result; the atoms are reordered
// in place. Neighbouring kinds share a routine and are told apart by subtracting a base: kind 18
// (Y) becomes coordinate 1, kind 7 becomes isotopologue 2. The molecule is used without a null
// test, so the caller must have checked it, as Sort does.
bool SortByKind(int kind, bool ascending, std::vector<CAtom*>& atoms, const CAtomListEditor& editor)
{
    CMolecule* molecule = editor.Molecule();
    const CAtomList* list = molecule->GetAtomList();
    switch (kind) {
    case 1:
        return PartitionAtomsByMarked(ascending, atoms, editor.MarksClient());
    case 2:
        return PartitionAtomsByHidden(ascending, atoms, editor.MarksClient());
    case 3:
        return SortAtomsByTag(ascending, atoms);
    case 4:
        return SortAtomsByElement(ascending, atoms);
    case 5: case 6: case 7: case 8: case 9: case 10:
        return SortAtomsByMass(ascending, atoms, kind - 5);
    // The references count from 1, unlike the other groups: kinds 11, 12 and 13 become 1, 2 and 3.
    case 11: case 12: case 13:
        return SortAtomsByReference(ascending, atoms, kind - 10);
    case 14: case 15: case 16:
        return SortAtomsByInternalValue(ascending, atoms, kind - 14);
    case 17: case 18: case 19:
        return SortAtomsByCoordinate(ascending, atoms, kind - 17);
    case 20:
        return SortAtomsByFreezeValue(ascending, atoms, list);
    case 21: case 22: case 23:
        return SortAtomsByFractional(ascending, atoms, kind - 21, molecule->GetPBCData());
    case 24:
        return SortAtomsByLayer(ascending, atoms);
    case 25:
        return SortAtomsByLinkElement(ascending, atoms, list);
    case 26: case 27: case 28:
        return SortAtomsByLinkMMType(ascending, atoms, kind - 26, list);
    case 29:
        return SortAtomsByLinkCharge(ascending, atoms, list);
    case 30:
        return SortAtomsByLinkPartner(ascending, atoms, list);
    case 31:
        return SortAtomsByLinkDistance(ascending, atoms, list);
    case 32: case 33: case 34:
        return SortAtomsByMMType(ascending, atoms, kind - 32);
    case 35:
        return SortAtomsByMMCharge(ascending, atoms);
    case 36:
        return SortAtomsByResidueTemplate(ascending, atoms);
    case 43:
        return SortAtomsByFragmentValue(ascending, atoms, list);
    default:
        break;
    }
    // The PDB columns have nothing to order by without PDB data.
    if (kind < 37 || kind > 42 || !list->HasPDBData())
        return false;
    switch (kind) {
    case 37:
        return SortAtomsByPDBAtomName(ascending, atoms);
    case 38:
        return SortAtomsBySerialText(ascending, atoms);
    case 39:
        return SortAtomsByResidueName(ascending, atoms);
    case 40:
        return SortAtomsByResidueNumber(ascending, atoms);
    case 41:
        return SortAtomsByInsertionCode(ascending, atoms);
    // Only kind 42 gets here, since the range test above has turned away the others.
    default:
        return SortAtomsByChainID(ascending, atoms);
    }
}

} // namespace

// Gathers the rows taking part and their atoms in two parallel lists, sorts only the atoms, then
// puts them back row by row. With rows 1, 4 and 6 selected, the first atom of the new order goes
// to row 1, the second to row 4 and the third to row 6.
bool CALEColumn::Sort(bool ascending, bool allRows, CAtomListEditor* editor, std::vector<CAtom*>& rowAtoms)
{
    const TTable* table = editor ? editor->Table() : nullptr;
    // The table must have exactly one row more than there are atoms, 11 for 10 atoms; otherwise
    // row numbers and entries of rowAtoms could not be matched and nothing is sorted.
    if (!table || !editor->Molecule() || m_columnId <= 0 || m_columnId >= KindCount
        || size_t(table->numRows()) != rowAtoms.size() + 1)
        return false;
    // A row whose atom has left the molecule takes no part: its entry is
    // never read.
    std::vector<int> rows;
    std::vector<CAtom*> atoms;
    for (int row = 0; row < int(rowAtoms.size()); ++row) {
        if (!allRows && !table->IsVisibleRowSelected(row))
            continue;
        CAtom* atom = editor->AtomOfRow(row);
        if (!atom || atom != rowAtoms[size_t(row)])
            continue;
        rows.push_back(row);
        atoms.push_back(atom);
    }
    // A single atom has nothing to change places with.
    if (atoms.size() < 2)
        return false;
    const bool sorted = SortByKind(m_columnId, ascending, atoms, *editor);
    // Rows were collected from the top down, so the new order also reads downwards. The entries
    // are written back whatever the sort returned.
    for (size_t i = 0; i < rows.size(); ++i)
        rowAtoms[size_t(rows[i])] = atoms[i];
    return sorted;
}
