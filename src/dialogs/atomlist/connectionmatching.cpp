// The comparison layer of the connection editor: neighbour lists, the bond
// table, tag swaps, the element index and the final verdict.

#include "dialogs/atomlist/connectioneditor.h"

#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/trace.h"

#include <QtGlobal>
#include <algorithm>

namespace {

// Compares the group's molecules atom by atom and swaps tags to bring them into line.
// MakeNeighbourList sets the neighbours of two atoms side by side in rows, with 0 for a missing
// side, and lays the added and removed bonds of m_BondTable over the real ones. CountUnpaired
// turns the rows into a score, from which SwapGain rates a swap before SwapAtomTags carries it
// out. ElementIndex sorts the tags by element for ElementClass to look up, and VerifyStructures
// gives the verdict on the whole group.
int MoleculeNumberOf(const CMolGroup* group, const CMolecule* molecule)
{
    return group ? group->MoleculeNumber(molecule) : 0;
}

// Appends the bonded neighbours of the atom, on side 1 or side 2.
void AppendNeighbours(CNeighbourList& list, const CMolecule* molecule, int tag, bool firstSide)
{
    if (!molecule)
        return;
    const CAtom* atom = molecule->GetAtomList()->AtomByTag(tag);
    if (!atom)
        return;
    const CBondList& bonds = atom->GetBondList();
    const int count = bonds.CountBonds();
    for (int i = 0; i < count; ++i) {
        const CAtom* partner = bonds.GetBond(i)->m_SecondAtom;
        if (!partner)
            continue;
        if (firstSide)
            list.push_back({ partner->AtomicNumber(), partner->Tag(), 0 });
        else
            list.push_back({ partner->AtomicNumber(), 0, partner->Tag() });
    }
}

} // namespace

// Equal or invalid tags return before anything changes, so m_SwapCount counts only swaps that were
// carried out.
void CConnectionEditor::SwapAtomTags(CMolecule* molecule, int a, int b)
{
    if (a == b)
        return;
    if (!molecule || !molecule->GetAtomList()->IsValidTag(a) || !molecule->GetAtomList()->IsValidTag(b)) {
        qCDebug(VelorixTrace, "SwapAtomTags - Bad data!");
        return;
    }
    qCDebug(VelorixTrace, "SwapAtomTags - molecule %d swap %d and %d", MoleculeNumberOf(m_MolGroup, molecule), a, b);
    // Tags start at 1 while SwapAtoms is given positions from 0.
    molecule->SwapAtoms(a - 1, b - 1, false);
    // The table stores tags, not atoms. Without the renumbering, its entries for this molecule
    // would point at the wrong atoms after the swap.
    RenumberBondTable(molecule, a, b);
    PrintBondTable();
    ++m_SwapCount;
}

void CConnectionEditor::RenumberBondTable(const CMolecule* molecule, int a, int b)
{
    for (bt_str& entry : m_BondTable) {
        if (entry.mol != molecule)
            continue;
        // The else matters: with a = 3 and b = 7 an entry 3-7 becomes 7-3, whereas two separate
        // tests would turn the 3 into 7 and straight back.
        if (entry.atom1 == a)
            entry.atom1 = b;
        else if (entry.atom1 == b)
            entry.atom1 = a;
        if (entry.atom2 == a)
            entry.atom2 = b;
        else if (entry.atom2 == b)
            entry.atom2 = a;
    }
}

void CConnectionEditor::PrintBondTable() const
{
    for (size_t i = 0; i < m_BondTable.size(); ++i) {
        const bt_str& entry = m_BondTable[i];
        qCDebug(VelorixTrace, "BondTable: i= %d, mol= %d, add= %s, atom1= %d, atom2= %d", int(i),
            MoleculeNumberOf(m_MolGroup, entry.mol), entry.add ? "true" : "false", entry.atom1, entry.atom2);
    }
}

// Side 1 holds the neighbours of atom a in m1, side 2 those of atom b in m2. A null molecule or an
// unknown tag adds no bonded neighbours to its side.
void CConnectionEditor::MakeNeighbourList(CNeighbourList& list, CMolecule* m1, CMolecule* m2, int a, int b) const
{
    list.clear();
    AppendNeighbours(list, m1, a, true);
    AppendNeighbours(list, m2, b, false);
    SortNeighbourList(list);
    AddBondInfo(list, m1, m2, a, b);
    // AddBondInfo appends rows with one side and blanks sides of others, so the rows must be
    // paired again and the empty ones dropped.
    SortNeighbourList(list);
}

// Pairs the two sides within each element. Neighbours C5 and H7 on side 1 and C5 and H9 on side 2
// arrive as four rows with one side each and leave as two: carbon 5|5 and hydrogen 7|9. The passes
// depend on their order, as the last one can only line up tags once the sides are filled.
void CConnectionEditor::SortNeighbourList(CNeighbourList& list)
{
    const size_t count = list.size();
    // Elements descending; the first of equal maxima wins.
    for (size_t j = 0; j < count; ++j) {
        size_t best = j;
        for (size_t i = j + 1; i < count; ++i) {
            if (list[i].atnum > list[best].atnum)
                best = i;
        }
        if (best != j)
            std::swap(list[j], list[best]);
    }
    // An entry with one side only takes the first later entry of its element
    // that has only the other side.
    for (size_t j = 0; j < count; ++j) {
        abt_str& entry = list[j];
        const bool only1 = entry.atom1 != 0 && entry.atom2 == 0;
        const bool only2 = entry.atom1 == 0 && entry.atom2 != 0;
        if (!only1 && !only2)
            continue;
        for (size_t i = j + 1; i < count; ++i) {
            abt_str& other = list[i];
            if (other.atnum != entry.atnum)
                continue;
            if (only1 && other.atom1 == 0 && other.atom2 != 0) {
                entry.atom2 = other.atom2;
                // The other row is now empty but stays in place, so the indices of the running
                // loops hold; the erase at the end removes it.
                other.atom2 = 0;
                break;
            }
            if (only2 && other.atom2 == 0 && other.atom1 != 0) {
                entry.atom1 = other.atom1;
                other.atom1 = 0;
                break;
            }
        }
    }
    // Equal tags side by side where both atoms have a neighbour of that tag.
    for (size_t j = 0; j < count; ++j) {
        abt_str& entry = list[j];
        if (entry.atom1 == entry.atom2)
            continue;
        for (size_t i = j + 1; i < count; ++i) {
            abt_str& other = list[i];
            if (other.atnum != entry.atnum)
                continue;
            if (other.atom2 == entry.atom1) {
                // Exchanging one side changes only who is paired with whom: carbon rows 3|5 and
                // 4|3 become 3|3 and 4|5.
                std::swap(entry.atom2, other.atom2);
                break;
            }
            if (other.atom1 == entry.atom2) {
                std::swap(entry.atom1, other.atom1);
                break;
            }
        }
    }
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const abt_str& entry) { return entry.atom1 == 0 && entry.atom2 == 0; }),
               list.end());
}

void CConnectionEditor::AddBondInfo(CNeighbourList& list, CMolecule* m1, CMolecule* m2, int a, int b) const
{
    // Removals search only the rows present at the start, so a bond added by one table entry is
    // not cancelled by another.
    const size_t candidates = list.size();
    for (size_t index = 0; index < m_BondTable.size(); ++index) {
        const bt_str& entry = m_BondTable[index];
        // Each holds the far end of the entry's bond as seen from a or b, and stays 0 if the entry
        // does not touch that atom.
        int other1 = 0;
        int other2 = 0;
        if (entry.mol == m1) {
            if (entry.atom1 == a)
                other1 = entry.atom2;
            else if (entry.atom2 == a)
                other1 = entry.atom1;
        }
        // Not an else: m1 and m2 may be the same molecule. Then an entry 3-7 with a = 3 and b = 7
        // sets other1 to 7 and other2 to 3.
        if (entry.mol == m2) {
            if (entry.atom1 == b)
                other2 = entry.atom2;
            else if (entry.atom2 == b)
                other2 = entry.atom1;
        }
        // A tag that names no atom cannot stand for a neighbour.
        const int element1 = ElementAt(m1, other1);
        const int element2 = ElementAt(m2, other2);
        if (!m1 || !m1->GetAtomList()->IsValidTag(other1))
            other1 = 0;
        if (!m2 || !m2->GetAtomList()->IsValidTag(other2))
            other2 = 0;
        if (entry.add) {
            // One molecule on both sides: the second side's form stands.
            if (other2 != 0)
                list.push_back({ element2, 0, other2 });
            else if (other1 != 0)
                list.push_back({ element1, other1, 0 });
            continue;
        }
        if (other1 != 0) {
            bool removed = false;
            for (size_t i = 0; i < candidates && !removed; ++i) {
                if (list[i].atnum == element1 && list[i].atom1 == other1) {
                    // Only this side is blanked. Removing 7 from a row 7|7 leaves 0|7, which
                    // counts as unpaired unless the next sort finds another neighbour of that
                    // element.
                    list[i].atom1 = 0;
                    removed = true;
                }
            }
            if (!removed)
                qCDebug(VelorixTrace, "AddBondInfo:  Failed to remove bond1 %d", int(index));
        }
        if (other2 != 0) {
            bool removed = false;
            for (size_t i = 0; i < candidates && !removed; ++i) {
                if (list[i].atnum == element2 && list[i].atom2 == other2) {
                    list[i].atom2 = 0;
                    removed = true;
                }
            }
            if (!removed)
                qCDebug(VelorixTrace, "AddBondInfo:  Failed to remove bond2 %d", int(index));
        }
    }
}

// A full row adds 0 and a row with one side adds 1.
int CConnectionEditor::CountUnpaired(const CNeighbourList& list)
{
    int count = 0;
    for (const abt_str& entry : list)
        count += (entry.atom1 == 0 ? 1 : 0) + (entry.atom2 == 0 ? 1 : 0);
    return count;
}

// Zero means that both atoms have the same number of neighbours of each element; their tags need
// not agree. A carbon on one side against an oxygen on the other gives two half rows and a score
// of 2.
int CConnectionEditor::NeighbourMismatch(CMolecule* m1, CMolecule* m2, int a, int b) const
{
    CNeighbourList list;
    MakeNeighbourList(list, m1, m2, a, b);
    return CountUnpaired(list);
}

// Takes the mismatch after exchanging a and b from the mismatch now, without changing the
// molecule. Scores of 2 and 2 now against 0 and 1 crosswise give 3; a positive result means the
// swap helps.
int CConnectionEditor::SwapGain(CMolecule* molecule, CMolecule* reference, int a, int b) const
{
    return NeighbourMismatch(molecule, reference, a, a) + NeighbourMismatch(molecule, reference, b, b)
           - NeighbourMismatch(molecule, reference, a, b) - NeighbourMismatch(molecule, reference, b, a);
}

// A tag missing from one of the molecules counts as a difference, while a group without molecules
// counts as equal.
bool CConnectionEditor::SameElementAtTag(int tag) const
{
    const std::vector<CMolecule*> molecules = Molecules();
    if (molecules.empty())
        return true;
    const CAtom* first = molecules.front()->GetAtomList()->AtomByTag(tag);
    if (!first)
        return false;
    for (const CMolecule* molecule : molecules) {
        const CAtom* atom = molecule->GetAtomList()->AtomByTag(tag);
        if (!atom || atom->AtomicNumber() != first->AtomicNumber())
            return false;
    }
    return true;
}

// A counting sort of molecule k's tags by element. For atoms C, H, H, C the hydrogens start at
// slot 0 and the carbons at slot 2, so m_ElementTags becomes 2, 3, 1, 4. The early returns leave
// the previous index in place.
void CConnectionEditor::ElementIndex(int k)
{
    if (!m_MolGroup || m_MolGroup->NumAtoms(false) < 0)
        return;
    const CMolecule* molecule = m_MolGroup->MoleculeAt(k);
    if (!molecule)
        return;
    const int n = m_MolGroup->NumAtoms(false);
    std::vector<int> counts;
    molecule->GetAtomList()->ElementHistogram(counts);
    const size_t classes = counts.size(); // maxZ + 1
    auto fillStart = [&]() {
        // One slot more than there are classes, so that the last class also has an end.
        m_ElementStart.assign(classes + 1, 0);
        for (size_t z = 0; z < classes; ++z)
            m_ElementStart[z + 1] = m_ElementStart[z] + counts[z];
    };
    fillStart();
    if (m_ElementStart[classes] != n)
        qCDebug(VelorixTrace, "ElementIndex:  Counting error in ElementIndex");
    m_ElementTags.assign(size_t(n), 0);
    for (int tag = 1; tag <= n; ++tag) {
        if (!SameElementAtTag(tag))
            qCDebug(VelorixTrace, "Warning:  ElementIndex detected a mismatch!");
        // An element outside 0..maxZ belongs to no class.
        const int element = ElementAt(molecule, tag);
        if (element < 0 || size_t(element) >= classes)
            continue;
        // The start offset doubles as the next free slot and moves on with each tag placed, which
        // is why the offsets are computed afresh after the loop.
        const int position = m_ElementStart[size_t(element)]++;
        // Keeps the write inside the array when the histogram and the atom count disagree, which
        // is only traced above.
        if (position >= 0 && position < n)
            m_ElementTags[size_t(position)] = tag;
    }
    fillStart();
}

// Returns a copy of the tags of one element in ascending order, or nothing for an element outside
// the index or before an index exists. In the C, H, H, C example element 6 covers slots 2 and 3,
// giving tags 1 and 4.
std::vector<int> CConnectionEditor::ElementClass(int element) const
{
    if (element < 0 || size_t(element) + 1 >= m_ElementStart.size())
        return {};
    const int first = std::max(m_ElementStart[size_t(element)], 0);
    const int end = std::min(m_ElementStart[size_t(element) + 1], int(m_ElementTags.size()));
    if (first >= end)
        return {};
    return std::vector<int>(m_ElementTags.begin() + first, m_ElementTags.begin() + end);
}

// Returns 0 without a group or with a negative atom count, 1 if some tag has different elements, 2
// if the elements agree but some neighbours do not, and 3 if everything matches. A single molecule
// with no elements in conflict gives 3.
int CConnectionEditor::VerifyStructures() const
{
    if (!m_MolGroup)
        return 0;
    const int n = m_MolGroup->NumAtoms(false);
    if (n < 0)
        return 0;
    for (int tag = 1; tag <= n; ++tag) {
        if (!SameElementAtTag(tag))
            return 1;
    }
    const std::vector<CMolecule*> molecules = Molecules();
    CNeighbourList list;
    // The first molecule is the reference, so comparing each of the others with it is enough.
    for (size_t k = 1; k < molecules.size(); ++k) {
        for (int tag = 1; tag <= n; ++tag) {
            MakeNeighbourList(list, molecules[k], molecules.front(), tag, tag);
            for (const abt_str& entry : list) {
                // Stricter than NeighbourMismatch: a hydrogen row 7|9 is paired and scores 0
                // there, but its tags differ, so the verdict here is 2.
                if (entry.atom1 == 0 || entry.atom2 == 0 || entry.atom1 != entry.atom2)
                    return 2;
            }
        }
    }
    return 3;
}

// SetMolGroup calls this when it changes the group, because the bond table and the element index
// describe the old group's molecules and tags.
void CConnectionEditor::ResetMatching()
{
    m_RefMolecule = nullptr;
    m_Valid = false;
    m_BondTable.clear();
    m_ElementStart.clear();
    m_ElementTags.clear();
    m_GroupNumbers.clear();
    ClearVisited(0);
}
