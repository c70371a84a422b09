/*
 * Stores orbitals in parallel arrays by orbital index and addresses them by display position, with
 * m_DisplayOrder translating one into the other. The accessors check the position and then go
 * through that table; the counting methods run over the arrays directly, since order does not
 * change a total. Truncate must shorten the arrays and the table together.
 */
#include "dialogs/molist.h"

#include <algorithm>
#include <limits>

CMOList::CMOList(int count, int engineCode)
    : m_EngineCode(engineCode)
{
    count = std::max(count, 0);
    m_Energies.assign(count, 0.0);
    m_Occupations.assign(count, Empty);
    m_Selected.assign(count, false);
    for (int i = 0; i < count; ++i) {
        // Position, index and file index agree at first: orbital 2 of a new list sits at position
        // 2 with file index 2.
        m_FileIndices.push_back(i);
        m_DisplayOrder.push_back(i);
        m_Symmetries.append(QString());
    }
}

double CMOList::Energy(int position) const
{
    return IsValidPosition(position) ? m_Energies[m_DisplayOrder[position]] : std::numeric_limits<double>::infinity();
}

void CMOList::SetEnergy(int position, double energy)
{
    if (IsValidPosition(position))
        m_Energies[m_DisplayOrder[position]] = energy;
}

int CMOList::Occupation(int position) const
{
    return IsValidPosition(position) ? m_Occupations[m_DisplayOrder[position]] : 0;
}

void CMOList::SetOccupation(int position, int kind)
{
    if (IsValidPosition(position))
        m_Occupations[m_DisplayOrder[position]] = kind;
}

QString CMOList::Symmetry(int position) const
{
    return IsValidPosition(position) ? m_Symmetries[m_DisplayOrder[position]] : QString();
}

void CMOList::SetSymmetry(int position, const QString& label)
{
    if (IsValidPosition(position))
        m_Symmetries[m_DisplayOrder[position]] = label;
}

bool CMOList::IsSelected(int position) const
{
    return IsValidPosition(position) && m_Selected[m_DisplayOrder[position]];
}

void CMOList::SetSelected(int position, bool selected)
{
    if (IsValidPosition(position))
        m_Selected[m_DisplayOrder[position]] = selected;
}

int CMOList::FileIndex(int position) const
{
    return IsValidPosition(position) ? m_FileIndices[m_DisplayOrder[position]] : -1;
}

int CMOList::ElectronCount() const
{
    int electrons = 0;
    for (int kind : m_Occupations)
        electrons += ElectronsOf(kind);
    return electrons;
}

int CMOList::CountOccupation(int kind) const
{
    return int(std::count(m_Occupations.begin(), m_Occupations.end(), kind));
}

int CMOList::OccupiedCount() const
{
    // Every kind other than Empty counts here: occupations 2, 2, 1, 0 give 4 - 1 = 3 occupied
    // orbitals, while ElectronCount gives 5.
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

void CMOList::Truncate(int count)
{
    if (count < 0 || count >= Count())
        return;
    // Count() reads m_Energies alone, so the other arrays have to shrink with it.
    m_Energies.resize(count);
    m_FileIndices.resize(count);
    m_Occupations.resize(count);
    m_Selected.resize(count);
    m_Symmetries = m_Symmetries.mid(0, count);
    // The display order keeps the positions of the orbitals that remain.
    std::vector<int> order;
    // Indices at or above count are dropped and the rest keep their relative order: with count 2,
    // the order 2, 0, 3, 1 becomes 0, 1. What remains are the orbitals with the lowest indices,
    // not those shown first.
    for (int index : m_DisplayOrder) {
        if (index < count)
            order.push_back(index);
    }
    m_DisplayOrder = order;
}
