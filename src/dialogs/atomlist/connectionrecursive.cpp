// Graph matching of the connection editor: the bond graph reached from one
// atom compared with the reference's, the renumbering that follows from it,
// and the groups of atoms that can stand for one another.

#include "dialogs/atomlist/connectioneditor.h"

#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/trace.h"

#include <QtGlobal>
#include <algorithm>

namespace {

int NumberOf(const CMolGroup* group, const CMolecule* molecule)
{
    return group ? group->MoleculeNumber(molecule) : 0;
}

void CountTag(std::vector<int>& counts, int tag, int step)
{
    if (tag <= 0)
        return;
    if (size_t(tag) >= counts.size())
        counts.resize(size_t(tag) + 1, 0);
    counts[size_t(tag)] += step;
}

bool Counted(const std::vector<int>& counts, int tag)
{
    return tag > 0 && size_t(tag) < counts.size() && counts[size_t(tag)] > 0;
}

// Matching a plain chain or tree takes a number of comparisons that grows
// with the cube of its atoms, so the base allowance (enough up to this size)
// grows likewise; a runaway matching of a ring system grows far faster and
// still ends.
const double AllowanceAtoms = 400.0;

} // namespace

void CConnectionEditor::StartCompareAllowance()
{
    // Up to 400 atoms the scale stays 1 and the limit applies unchanged; 800 atoms give a scale of
    // 2 and so eight times the limit.
    const double atoms = m_MolGroup ? m_MolGroup->NumAtoms(true) : 0;
    const double scale = std::max(1.0, atoms / AllowanceAtoms);
    m_ComparesLeft = long(std::min(double(m_CompareLimit) * scale * scale * scale, 1e18));
}

void CConnectionEditor::ClearVisited(int atomCount)
{
    m_Visited1.clear();
    m_Visited2.clear();
    // The tables are indexed by the tag itself, hence one slot more than there are atoms; CountTag
    // ignores tags of zero or below and extends a table for a higher one.
    m_VisitedCount1.assign(size_t(std::max(atomCount, 0)) + 1, 0);
    m_VisitedCount2.assign(size_t(std::max(atomCount, 0)) + 1, 0);
}

// Position i of the two lists forms one pair, the molecule's tag and the reference tag matched
// with it, so both lists must grow and shrink together.
void CConnectionEditor::AppendVisited(int tag1, int tag2)
{
    m_Visited1.push_back(tag1);
    m_Visited2.push_back(tag2);
    CountTag(m_VisitedCount1, tag1, 1);
    CountTag(m_VisitedCount2, tag2, 1);
}

// Undoes a failed trial completely, because deeper levels overwrite only positions they appended
// themselves. The counts must go down with the lists, or InVisited1 and InVisited2 would still
// report the dropped tags.
void CConnectionEditor::TruncateVisited(size_t length)
{
    while (m_Visited1.size() > length) {
        CountTag(m_VisitedCount1, m_Visited1.back(), -1);
        m_Visited1.pop_back();
    }
    while (m_Visited2.size() > length) {
        CountTag(m_VisitedCount2, m_Visited2.back(), -1);
        m_Visited2.pop_back();
    }
}

void CConnectionEditor::SetVisitedAt(size_t position, int tag1, int tag2)
{
    if (position >= m_Visited1.size() || position >= m_Visited2.size())
        return;
    // Counts are needed here, not flags, since a level's tags are reordered one position at a
    // time. Turning 5, 6 into 6, 5 first leaves 6 counted twice and 5 not at all; the second write
    // brings both back to one, where a flag would have lost the 6.
    CountTag(m_VisitedCount1, m_Visited1[position], -1);
    CountTag(m_VisitedCount2, m_Visited2[position], -1);
    m_Visited1[position] = tag1;
    m_Visited2[position] = tag2;
    CountTag(m_VisitedCount1, tag1, 1);
    CountTag(m_VisitedCount2, tag2, 1);
}

bool CConnectionEditor::InVisited1(int tag) const
{
    return Counted(m_VisitedCount1, tag);
}

bool CConnectionEditor::InVisited2(int tag) const
{
    return Counted(m_VisitedCount2, tag);
}

// Walks both bond graphs in step from a and b and, on success, leaves the pairs found in
// m_Visited1 and m_Visited2. After a failure the lists still hold what this call appended, until
// the caller truncates them or the next call with top set clears them.
bool CConnectionEditor::RecursiveCompare(CMolecule* molecule, CMolecule* reference, int a, int b, bool top)
{
    if (!molecule || !reference || !molecule->GetAtomList()->IsValidTag(a)
        || !reference->GetAtomList()->IsValidTag(b) || ElementAt(molecule, a) != ElementAt(reference, b)) {
        qCDebug(VelorixTrace, "RecursiveCompare:  Bad input information");
        return false;
    }
    // The allowance is shared by all trials since StartCompareAllowance, failed ones included, so
    // it bounds the total work, while m_Depth bounds only the current nesting.
    --m_ComparesLeft;
    if (top) {
        m_Depth = 0;
        ClearVisited(std::max(molecule->GetAtomList()->Count(), reference->GetAtomList()->Count()));
        AppendVisited(a, b);
    }
    // Past the work limit the comparison fails, as a runaway one would.
    if (m_ComparesLeft <= 0 || m_Depth > molecule->GetAtomList()->Count()) {
        qCDebug(VelorixTrace, "RecursiveCompare:  Failure to Terminate Properly");
        return false;
    }
    CNeighbourList list;
    MakeNeighbourList(list, molecule, reference, a, b);
    if (CountUnpaired(list) > 0)
        return false;
    // A neighbour already visited on one side must be one already visited
    // on the other.
    for (abt_str& entry : list) {
        if (InVisited1(entry.atom1))
            entry.atom1 = 0;
        if (InVisited2(entry.atom2))
            entry.atom2 = 0;
    }
    SortNeighbourList(list);
    // The first count looked at whole neighbourhoods; this one catches a neighbour struck out on
    // one side only, as when a bond closes a ring in one molecule but not in the other.
    if (CountUnpaired(list) > 0)
        return false;
    if (list.empty())
        return true;

    // All neighbours of this level count as visited before any of them is followed, so in a
    // three-membered ring the two siblings do not take each other for new atoms. The pairing
    // entered here is provisional; start marks where the final one is written.
    const size_t start = m_Visited1.size();
    const size_t count = list.size();
    for (const abt_str& entry : list)
        AppendVisited(entry.atom1, entry.atom2);

    for (size_t j = 0; j < count; ++j) {
        ++m_Depth;
        size_t chosen = count;
        for (size_t g = j; g < count; ++g) {
            if (list[g].atnum != list[j].atnum)
                continue;
            // A failed trial takes back only what it added itself: what the
            // earlier entries of this level matched stays visited.
            const size_t before = m_Visited1.size();
            if (RecursiveCompare(molecule, reference, list[j].atom1, list[g].atom2, false)) {
                chosen = g;
                break;
            }
            TruncateVisited(before);
        }
        --m_Depth;
        if (chosen == count)
            return false;
        // Leaves the displaced candidate to a later entry. With pairs 2-7 and 3-8, if 2 matches 8
        // but not 7, the list becomes 2-8 and 3-7, and 3 is then tried against 7. Both entries
        // have the same atnum, so exchanging atom2 alone is enough.
        if (chosen != j)
            std::swap(list[j].atom2, list[chosen].atom2);
    }
    for (size_t j = 0; j < count; ++j)
        SetVisitedAt(start + j, list[j].atom1, list[j].atom2);
    return true;
}

// Gives the matched atoms of the molecule the tags of their partners in the reference. Every check
// that can fail comes before the first SwapAtomTags, so a false return has swapped no tags.
bool CConnectionEditor::RecursiveMatch(CMolecule* molecule, CMolecule* reference, int tag)
{
    if (!molecule)
        return false;
    StartCompareAllowance();
    if (molecule->GetAtomList()->IsValidTag(tag)) {
        if (!RecursiveCompare(molecule, reference, tag, tag, true)) {
            qCDebug(VelorixTrace, "RecursiveMatch:  Unable to find exact match");
            return false;
        }
    } else {
        if (m_ElementStart.size() < 2)
            return false;
        // The rarest element; the lowest element number wins ties.
        int rarest = -1;
        int rarestSize = 0;
        // The size of class z is the distance to the next start: starts of 0, 0, 4, 5 give sizes
        // 0, 4 and 1, so element 2 is chosen. Empty classes are passed over.
        for (size_t z = 0; z + 1 < m_ElementStart.size(); ++z) {
            const int size = m_ElementStart[z + 1] - m_ElementStart[z];
            if (size > 0 && (rarest < 0 || size < rarestSize)) {
                rarest = int(z);
                rarestSize = size;
            }
        }
        const std::vector<int> tags = ElementClass(rarest);
        bool matched = false;
        // Only the reference side varies, because in a full match the first atom has to pair with
        // some atom of its own element.
        for (int r : tags) {
            if (RecursiveCompare(molecule, reference, tags.front(), r, true)) {
                matched = true;
                break;
            }
        }
        if (!matched) {
            qCDebug(VelorixTrace, "RecursiveMatch:  Unable to find exact match");
            return false;
        }
    }

    const size_t length = m_Visited1.size();
    if (m_Visited2.size() != length || length > size_t(molecule->GetAtomList()->Count()))
        return false;
    // Where each tag of the first list stands, while every tag stands once
    // there (the usual case); otherwise the list is searched.
    std::vector<int> where(size_t(molecule->GetAtomList()->Count()) + 1, -1);
    bool unique = true;
    for (size_t i = 0; i < length && unique; ++i) {
        const int tag1 = m_Visited1[i];
        if (tag1 <= 0 || size_t(tag1) >= where.size() || where[size_t(tag1)] >= 0)
            unique = false;
        else
            where[size_t(tag1)] = int(i);
    }
    for (size_t i = 0; i < length; ++i) {
        const int c = m_Visited1[i];
        const int d = m_Visited2[i];
        if (c == d)
            continue;
        // The swap also renumbers the atom that held d, so a later entry naming d must now name c.
        // With 1, 2, 3 to become 2, 3, 1, swapping 1 and 2 turns the second entry into 1; swapping
        // 1 and 3 then turns the third into 1, which already equals its target.
        SwapAtomTags(molecule, c, d);
        size_t later = length;
        if (unique) {
            if (d > 0 && size_t(d) < where.size() && where[size_t(d)] > int(i))
                later = size_t(where[size_t(d)]);
        } else {
            for (size_t j = i + 1; j < length; ++j) {
                if (m_Visited1[j] == d) {
                    later = j;
                    break;
                }
            }
        }
        if (later < length) {
            m_Visited1[later] = c;
            if (unique) {
                where[size_t(d)] = -1;
                if (c > 0 && size_t(c) < where.size())
                    where[size_t(c)] = int(later);
            }
        }
    }
    return true;
}

// Stops at the first molecule that does not match; those before it keep their new numbering.
bool CConnectionEditor::RecursiveSearch(int tag)
{
    const int referenceNumber = NumberOf(m_MolGroup, m_RefMolecule);
    const std::vector<CMolecule*> molecules = Molecules();
    // A reference that left the group is no reference.
    if (!molecules.empty() && referenceNumber == 0)
        return false;
    for (CMolecule* molecule : molecules) {
        if (molecule == m_RefMolecule)
            continue;
        qCDebug(VelorixTrace, "RecursiveSearch:  *** Molecule %d and RefMolecule %d ***",
            NumberOf(m_MolGroup, molecule), referenceNumber);
        if (!RecursiveMatch(molecule, m_RefMolecule, tag))
            return false;
    }
    return true;
}

// Atoms share a group number when they match the same reference atom. Each atom is first compared
// with the reference atom of the same tag, so the numbering must already agree, as RecursiveMatch
// brings about. m_GroupNumbers is refilled for each molecule and ends up with the last one's
// groups.
bool CConnectionEditor::GroupAtoms()
{
    const int referenceNumber = NumberOf(m_MolGroup, m_RefMolecule);
    for (CMolecule* molecule : Molecules()) {
        if (molecule == m_RefMolecule)
            continue;
        qCDebug(VelorixTrace, "GroupAtoms:  *** Molecule %d and RefMolecule %d ***",
            NumberOf(m_MolGroup, molecule), referenceNumber);
        StartCompareAllowance();
        const int n = molecule->GetAtomList()->Count();
        m_GroupNumbers.assign(size_t(n) + 1, -1);
        auto numberOf = [this](int tag) {
            return tag >= 0 && size_t(tag) < m_GroupNumbers.size() ? m_GroupNumbers[size_t(tag)] : -1;
        };
        int counter = 0;
        for (size_t z = 0; z + 1 < m_ElementStart.size(); ++z) {
            const std::vector<int> tags = ElementClass(int(z));
            for (size_t ci = 0; ci < tags.size(); ++ci) {
                const int c = tags[ci];
                if (numberOf(c) >= 1)
                    continue;
                if (!RecursiveCompare(molecule, m_RefMolecule, c, c, true)) {
                    qCDebug(VelorixTrace, "GroupAtoms:  Failure to match up bonding patterns for atom %d", c);
                    return false;
                }
                if (size_t(c) < m_GroupNumbers.size())
                    m_GroupNumbers[size_t(c)] = ++counter;
                // Earlier tags of the class have their number by now. If the first class holds 2,
                // 3 and 4, and 4 matches reference atom 2 but 3 does not, then 2 and 4 get 1 and 3
                // opens group 2.
                for (size_t gi = ci + 1; gi < tags.size(); ++gi) {
                    const int g = tags[gi];
                    if (numberOf(g) < 1 && RecursiveCompare(molecule, m_RefMolecule, g, c, true)
                        && size_t(g) < m_GroupNumbers.size())
                        m_GroupNumbers[size_t(g)] = counter;
                }
            }
        }
        qCDebug(VelorixTrace, "GroupAtoms %d", counter);
    }
    return true;
}
