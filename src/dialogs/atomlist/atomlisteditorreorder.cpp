// The atom list editor's reorders of the molecule's atom list: along the
// bonds, by the editor's row order, hydrogens last and by PDB residue. The
// row and residue orders are worked out whole and given to the list in one
// pass, so that a large molecule costs no move per atom.

#include "dialogs/atomlist/atomlisteditor.h"

#include "dialogs/tables/table.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atomreorder.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"

#include <QHash>
#include <algorithm>

namespace {

// The list order in which the given atoms (each once) follow one another as
// in rows, the other atoms keeping their order. Each row atom goes, in row
// order, just before the earliest of the row atoms after it when it stands
// behind that one; so it ends up among the other atoms where the earliest of
// itself and the row atoms after it stood.
std::vector<CAtom*> OrderByRows(const CAtomList& list, const std::vector<CAtom*>& rows)
{
    const int count = list.Count();
    std::vector<char> inRows(size_t(count), 0);
    for (const CAtom* atom : rows)
        inRows[size_t(atom->Tag() - 1)] = 1;
    // Other atoms before each list position.
    std::vector<int> othersBefore(size_t(count), 0);
    for (int i = 1; i < count; ++i)
        othersBefore[size_t(i)] = othersBefore[size_t(i - 1)] + (inRows[size_t(i - 1)] ? 0 : 1);
    std::vector<int> slot(rows.size());
    int lowest = count;
    for (size_t k = rows.size(); k-- > 0;) {
        lowest = std::min(lowest, othersBefore[size_t(rows[k]->Tag() - 1)]);
        slot[k] = lowest;
    }

    std::vector<CAtom*> order;
    order.reserve(size_t(count));
    size_t next = 0;
    int others = 0;
    for (int i = 0; i < count; ++i) {
        if (inRows[size_t(i)])
            continue;
        while (next < rows.size() && slot[next] <= others)
            order.push_back(rows[next++]);
        order.push_back(list.AtomAt(i));
        ++others;
    }
    while (next < rows.size())
        order.push_back(rows[next++]);
    return order;
}

// Residues made contiguous in the order of their first row, each residue's
// atoms in row order.
std::vector<CAtom*> OrderByResidue(const std::vector<CAtom*>& rows)
{
    QHash<QString, size_t> residueOf;
    std::vector<std::vector<CAtom*>> residues;
    for (CAtom* atom : rows) {
        const QString label = atom->HasPDBData() ? atom->GetPDBData().ResidueLabel(false) : QString();
        auto found = residueOf.constFind(label);
        if (found == residueOf.constEnd()) {
            found = residueOf.insert(label, residues.size());
            residues.emplace_back();
        }
        residues[*found].push_back(atom);
    }
    std::vector<CAtom*> order;
    order.reserve(rows.size());
    for (const std::vector<CAtom*>& residue : residues)
        order.insert(order.end(), residue.begin(), residue.end());
    return order;
}

} // namespace

void CAtomListEditor::ApplyAtomOrder(const std::vector<CAtom*>& order)
{
    if (ReorderAtomList(*m_Molecule->GetAtomList(), order))
        CommitChange();
}

void CAtomListEditor::ReorderSelectedAtomsByBondingSlot()
{
    if (!AddRowSelected())
        ReorderAllAtomsByBondingSlot();
}

void CAtomListEditor::ReorderAllAtomsByBondingSlot()
{
    if (BeginChange() && m_Molecule->ReorderAtomsByBonding(0))
        m_Molecule->Update(true);
}

void CAtomListEditor::ReorderAllAtomsHydrogensLastSlot()
{
    if (BeginChange())
        m_Molecule->ReorderHydrogensLast();
}

void CAtomListEditor::ReorderSelectedAtomsHydrogensLastSlot()
{
    if (!BeginChange() || AddRowSelected())
        return;
    const std::vector<CAtom*> selection = LiveRowAtoms(true);
    if (selection.size() < 2)
        return;
    const CAtomList& list = *m_Molecule->GetAtomList();
    if (int(selection.size()) == list.Count()) {
        m_Molecule->ReorderHydrogensLast();
        return;
    }
    // Each hydrogen before the last selected heavy atom (in row order) takes
    // that atom's current list place, the places read afresh for every move.
    auto anchor = std::find_if(selection.rbegin(), selection.rend(),
                               [](const CAtom* atom) { return atom->AtomicNumber() != 1; });
    if (anchor == selection.rend())
        return;
    bool moved = false;
    for (auto it = selection.begin(); *it != *anchor; ++it) {
        if ((*it)->AtomicNumber() == 1)
            moved = m_Molecule->MoveAtom((*it)->Tag() - 1, (*anchor)->Tag() - 1, false) || moved;
    }
    if (moved)
        CommitChange();
}

void CAtomListEditor::ReorderByRow(bool selectedOnly)
{
    if (!BeginChange() || (selectedOnly && AddRowSelected()))
        return;
    const std::vector<CAtom*> rows = LiveRowAtoms(selectedOnly);
    if (rows.size() < 2)
        return;
    ApplyAtomOrder(OrderByRows(*m_Molecule->GetAtomList(), rows));
}

void CAtomListEditor::ReorderSelectedAtomsByRowSlot()
{
    ReorderByRow(true);
}

void CAtomListEditor::ReorderAllAtomsByRowSlot()
{
    ReorderByRow(false);
}

void CAtomListEditor::ReorderAllAtomsByPDBResidueSlot()
{
    if (!BeginChange())
        return;
    const std::vector<CAtom*> rows = LiveRowAtoms(false);
    if (rows.size() < 2)
        return;
    const std::vector<CAtom*> order = OrderByResidue(rows);
    if (order != rows)
        ApplyAtomOrder(order);
}
