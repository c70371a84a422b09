// Display orders, level numbers and the orbital permutation texts of an
// orbital list.

#include "dialogs/orbitals/molist.h"

#include "utils/text/textlist.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Energies are finite; a damaged one (not a number) sorts last instead of
// breaking the sort.
bool EnergyBefore(double a, double b)
{
    // Two damaged energies compare as equal both ways, which gives std::stable_sort the strict
    // weak ordering it requires. A plain a < b would make a damaged value equal to every number at
    // once.
    if (std::isnan(b))
        return !std::isnan(a);
    return !std::isnan(a) && a < b;
}

} // namespace

// Entry p of the result is the list index to show at position p. The displayed order stays
// untouched, so the permutation texts can ask for an order that is not on screen; an unknown mode
// gives the natural order.
std::vector<int> CMOList::OrderFor(int mode) const
{
    const int n = Count();
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    if (n < 2 || mode == NaturalOrder)
        return order;
    if (mode == EnergyOrder) {
        std::stable_sort(order.begin(), order.end(),
                         [this](int a, int b) { return EnergyBefore(m_Energies[a], m_Energies[b]); });
    } else if (mode == OccupancyOrder) {
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
            return ElectronsOf(m_Occupations[a]) > ElectronsOf(m_Occupations[b]);
        });
    } else if (mode == CIOrder) {
        // Inactive doubly, inactive singly, active doubly, singly, empty,
        // inactive empty; the index inside each group is the tie-break, as
        // the stable sort keeps it.
        const auto group = [this](int i) {
            const int kind = m_Occupations[i];
            if (!m_Selected[i])
                return kind == Double ? 0 : kind == Single ? 1 : 5;
            return kind == Double ? 2 : kind == Single ? 3 : 4;
        };
        // Occupations double, double, double, single with only indices 1 and 3 selected give
        // groups 0, 2, 0, 3 and so the order 0, 2, 1, 3.
        std::stable_sort(order.begin(), order.end(), [&group](int a, int b) { return group(a) < group(b); });
    }
    return order;
}

void CMOList::ApplyOrder(int mode)
{
    // A mode outside the range leaves both the order and the mode as they were, so the two stay in
    // step.
    if (mode < NaturalOrder || mode > CIOrder)
        return;
    m_DisplayOrder = OrderFor(mode);
    m_OrderMode = mode;
}

void CMOList::OrderNatural()
{
    ApplyOrder(NaturalOrder);
}

void CMOList::OrderByEnergy()
{
    ApplyOrder(EnergyOrder);
}

void CMOList::OrderByOccupancy()
{
    ApplyOrder(OccupancyOrder);
}

void CMOList::OrderByCI()
{
    ApplyOrder(CIOrder);
}

void CMOList::SetOrderMode(int mode)
{
    // Setting the current mode again does not re-sort, even after occupations or the selection
    // changed; the Order methods do.
    if (mode != m_OrderMode)
        ApplyOrder(mode);
}

void CMOList::UpdateLevels(double threshold)
{
    const int n = Count();
    m_Levels.assign(n, 0);
    // Only neighbours are compared, so small steps chain: with threshold 0.1, energies 0, 0.06 and
    // 0.12 share level 0 although the ends differ by 0.12. A large enough step down also opens a
    // new level.
    for (int p = 1; p < n; ++p)
        m_Levels[p] = m_Levels[p - 1] + (std::fabs(Energy(p) - Energy(p - 1)) >= threshold ? 1 : 0);
    // An empty list still counts as one level.
    m_LevelCount = n < 2 ? 1 : m_Levels[n - 1] + 1;
}

QString CMOList::PermutationList(int mode) const
{
    QList<int> numbers;
    numbers.reserve(Count());
    for (int index : OrderFor(mode))
        numbers.append(m_FileIndices[index] + 1);
    return IntListToString(numbers, CommaSeparator, true);
}

QString CMOList::CIPermutationList() const
{
    return PermutationList(CIOrder);
}

QString CMOList::OccupancyPermutationList() const
{
    return PermutationList(OccupancyOrder);
}

bool CMOList::IsPermutedFor(int mode) const
{
    const std::vector<int> order = OrderFor(mode);
    for (int p = 0; p < Count(); ++p) {
        // The file index is compared with the position, so a list that is not in file order counts
        // as permuted even when this mode moves nothing.
        if (m_FileIndices[order[p]] != p)
            return true;
    }
    return false;
}

bool CMOList::IsPermutedForCI() const
{
    return IsPermutedFor(CIOrder);
}

bool CMOList::IsPermutedForOccupancy() const
{
    return IsPermutedFor(OccupancyOrder);
}

int CMOList::HighestNonPositivePosition() const
{
    if (Count() == 0)
        return 0;
    const std::vector<int> byEnergy = OrderFor(EnergyOrder);
    int firstPositive = 0;
    // Sorted energies -0.5, -0.1 and 0.3 stop the count at 2, so sorted place 1 is taken. Zero
    // counts as non-positive, and when all are positive the lowest one is taken.
    while (firstPositive < Count() && !(m_Energies[byEnergy[firstPositive]] > 0.0))
        ++firstPositive;
    const int index = byEnergy[std::max(firstPositive - 1, 0)];
    // The display may follow another order than energy, so the index is looked up to get its
    // position there.
    const auto at = std::find(m_DisplayOrder.begin(), m_DisplayOrder.end(), index);
    return at == m_DisplayOrder.end() ? 0 : int(at - m_DisplayOrder.begin());
}
