// Counts and searches of an orbital list, over its orbitals in natural order.

#include "dialogs/orbitals/molist.h"

#include <algorithm>
#include <cmath>

// Reads the occupations directly by natural index, so the result does not depend on the display
// order.
int CMOList::CountOccupation(int kind) const
{
    return int(std::count(m_Occupations.begin(), m_Occupations.end(), kind));
}

int CMOList::ElectronCount() const
{
    int electrons = 0;
    for (int kind : m_Occupations)
        electrons += ElectronsOf(kind);
    return electrons;
}

int CMOList::OccupiedCount() const
{
    // Whatever is not Empty counts as occupied, the same test that SelectedOccupiedCount and
    // OccupiedIndices use.
    return Count() - CountOccupation(Empty);
}

int CMOList::DoublyOccupiedCount() const
{
    return CountOccupation(Double);
}

int CMOList::SinglyOccupiedCount() const
{
    return CountOccupation(Single);
}

int CMOList::EmptyCount() const
{
    return CountOccupation(Empty);
}

int CMOList::SelectedCount() const
{
    return int(std::count(m_Selected.begin(), m_Selected.end(), true));
}

int CMOList::SelectedElectrons() const
{
    // Frozen-core electrons are left out here too; only orbitals that are both selected and
    // occupied add to the sum.
    int electrons = 0;
    for (int i = 0; i < Count(); ++i) {
        if (m_Selected[i])
            electrons += ElectronsOf(m_Occupations[i]);
    }
    return electrons;
}

int CMOList::SelectedOccupiedCount() const
{
    int count = 0;
    // The condition adds 1 when true and 0 when false.
    for (int i = 0; i < Count(); ++i)
        count += m_Selected[i] && m_Occupations[i] != Empty;
    return count;
}

int CMOList::SelectedEmptyCount() const
{
    // Each selected orbital is either Empty or not, so the difference is exact: five selected with
    // three occupied leaves two empty.
    return SelectedCount() - SelectedOccupiedCount();
}

void CMOList::FileIndices(QList<int>& indices) const
{
    // The caller's earlier contents are dropped, so an empty list hands back an empty result.
    indices.clear();
    for (int i = 0; i < Count(); ++i)
        indices.append(m_FileIndices[i]);
}

void CMOList::SelectedIndices(QList<int>& indices) const
{
    // The results follow natural order but hold file indices, which need not equal the loop index.
    indices.clear();
    for (int i = 0; i < Count(); ++i) {
        if (m_Selected[i])
            indices.append(m_FileIndices[i]);
    }
}

void CMOList::OccupiedIndices(QList<int>& indices) const
{
    indices.clear();
    for (int i = 0; i < Count(); ++i) {
        if (m_Occupations[i] != Empty)
            indices.append(m_FileIndices[i]);
    }
}

void CMOList::EmptyIndices(QList<int>& indices) const
{
    indices.clear();
    for (int i = 0; i < Count(); ++i) {
        if (m_Occupations[i] == Empty)
            indices.append(m_FileIndices[i]);
    }
}

// Returns a natural index, unlike HighestOccupiedIndex and LowestEmptyIndex, which return file
// indices.
int CMOList::FirstIndexWithOccupation(int kind) const
{
    const auto at = std::find(m_Occupations.begin(), m_Occupations.end(), kind);
    return at == m_Occupations.end() ? -1 : int(at - m_Occupations.begin());
}

int CMOList::LastIndexWithOccupation(int kind) const
{
    // Searching from the end finds the last match first; an empty list starts at -1 and skips the
    // loop.
    for (int i = LastIndex(); i >= 0; --i) {
        if (m_Occupations[i] == kind)
            return i;
    }
    return -1;
}

int CMOList::HighestOccupiedIndex() const
{
    int best = -1;
    for (int i = 0; i < Count(); ++i) {
        // Highest is meant by energy, not by index. The strict comparison keeps the lowest natural
        // index among equal energies, and best < 0 lets the first occupied orbital in without
        // reading an energy at -1.
        if (m_Occupations[i] != Empty && (best < 0 || m_Energies[i] > m_Energies[best]))
            best = i;
    }
    return best < 0 ? -1 : m_FileIndices[best];
}

int CMOList::LowestEmptyIndex() const
{
    int best = -1;
    for (int i = 0; i < Count(); ++i) {
        // Mirrors HighestOccupiedIndex: with empty orbitals at 0.3, 0.1 and 0.1 the second one
        // wins, since an equal energy does not replace it.
        if (m_Occupations[i] == Empty && (best < 0 || m_Energies[i] < m_Energies[best]))
            best = i;
    }
    return best < 0 ? -1 : m_FileIndices[best];
}

double CMOList::LargestAbsEnergy() const
{
    // The search starts from element 0, which an empty list does not have.
    if (m_Energies.empty())
        return 0.0;
    double largest = std::fabs(m_Energies[0]);
    for (int i = 1; i < Count(); ++i) {
        if (std::fabs(m_Energies[i]) > std::fabs(largest))
            largest = m_Energies[i];
    }
    return largest;
}

QString CMOList::LongestSymmetry() const
{
    // Labels beyond a truncated count are kept but no longer belong to the
    // list.
    QString longest;
    for (int i = 0; i < Count(); ++i) {
        // Among labels of equal length the first stays; if no label has text, the result is empty.
        if (m_Symmetries[i].length() > longest.length())
            longest = m_Symmetries[i];
    }
    return longest;
}
