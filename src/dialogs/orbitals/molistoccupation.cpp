// Occupation and selection changes of an orbital list. Each works in the
// order it needs and leaves the list in its own mode, re-sorted from the new
// occupations, so a list shown by occupancy or active space follows at once.

#include "dialogs/orbitals/molist.h"

#include <cstdlib>

bool CMOList::ChangeElectronCount(int change, bool paired)
{
    if (change == 0)
        return false;
    if (change > 0) {
        // Paired filling gives an empty orbital room for two electrons and a singly occupied one
        // room for one; otherwise only empty orbitals take one each. Two empty and one singly
        // occupied orbital thus have room for 5 paired or 2 unpaired. Checking before any write is
        // what leaves the list unchanged on failure.
        const int room = paired ? 2 * EmptyCount() + SinglyOccupiedCount() : EmptyCount();
        if (change > room)
            return false;
    } else {
        const int available = paired ? 2 * DoublyOccupiedCount() + SinglyOccupiedCount() : SinglyOccupiedCount();
        if (-change > available)
            return false;
    }
    // Electrons are placed by energy whatever mode the list is shown in. One sort is enough, since
    // the loops change occupations and not energies.
    const std::vector<int> byEnergy = OrderFor(EnergyOrder);
    int remaining = std::abs(change);
    if (change > 0) {
        for (int p = 0; p < Count() && remaining > 0; ++p) {
            int& kind = m_Occupations[byEnergy[p]];
            // A doubly occupied orbital is full in either kind of list.
            while (remaining > 0 && kind != Double && !(kind == Single && !paired)) {
                // Each pass adds one electron, so a paired change of 3 on a singly occupied
                // orbital followed by an empty one fills both: one electron, then two.
                kind = kind == Empty ? Single : Double;
                --remaining;
            }
        }
    } else {
        for (int p = Count() - 1; p >= 0 && remaining > 0; --p) {
            int& kind = m_Occupations[byEnergy[p]];
            // Unpaired removal passes over doubly occupied orbitals, whose electrons were not
            // counted as available above.
            if (!paired && kind == Double)
                continue;
            while (remaining > 0 && kind != Empty) {
                kind = kind == Double ? Single : Empty;
                --remaining;
            }
        }
    }
    // The current mode is applied again because the new occupations can move orbitals in an
    // occupancy or active-space order.
    ApplyOrder(m_OrderMode);
    return true;
}

bool CMOList::ChangeUnpairedCount(int change)
{
    if (change == 0)
        return false;
    // Each pair changes the unpaired count by 2 and keeps the electron total; an odd remainder
    // changes it by 1 and takes one electron out, in either direction. For example, occupations 2
    // 2 0 0 with change 3 become 1 1 1 0, going from 4 electrons to 3.
    const int pairs = std::abs(change) / 2;
    const int odd = std::abs(change) % 2;
    // The cursors below have no bounds checks. These conditions guarantee that each search finds
    // its orbital.
    if (change > 0 ? DoublyOccupiedCount() < pairs + odd || EmptyCount() < pairs
                   : SinglyOccupiedCount() < 2 * pairs + odd)
        return false;

    // Cursors that only move inwards: what one has passed is never again
    // the kind it looks for, so the whole change is one pass.
    int high = LastIndex();
    int low = 0;
    const auto highest = [this, &high](int kind) {
        while (m_Occupations[high] != kind)
            --high;
        return high;
    };
    const auto lowest = [this, &low](int kind) {
        while (m_Occupations[low] != kind)
            ++low;
        return low;
    };
    for (int i = 0; i < pairs; ++i) {
        if (change > 0) {
            m_Occupations[highest(Double)] = Single;
            m_Occupations[lowest(Empty)] = Single;
        } else {
            // Two singly occupied orbitals become one empty and one doubly occupied: the electron
            // moves from the highest index to the lowest.
            m_Occupations[highest(Single)] = Empty;
            m_Occupations[lowest(Single)] = Double;
        }
    }
    if (odd)
        m_Occupations[highest(change > 0 ? Double : Single)] = change > 0 ? Single : Empty;
    ApplyOrder(m_OrderMode);
    return true;
}

void CMOList::AufbauOccupations()
{
    // Both counts are taken before the loop overwrites the occupations they come from. With two
    // doubly and one singly occupied orbital, the three lowest energies get 2, 2 and 1 electrons
    // and the rest none.
    const int doubly = DoublyOccupiedCount();
    const int singly = SinglyOccupiedCount();
    const std::vector<int> byEnergy = OrderFor(EnergyOrder);
    for (int p = 0; p < Count(); ++p)
        m_Occupations[byEnergy[p]] = p < doubly ? Double : p < doubly + singly ? Single : Empty;
    ApplyOrder(m_OrderMode);
}

void CMOList::SelectActiveSpace(int electrons, int orbitals)
{
    const std::vector<int> byOccupancy = OrderFor(OccupancyOrder);
    // The previous selection is dropped, not extended.
    m_Selected.assign(Count(), false);
    int selectedElectrons = 0;
    int selectedOrbitals = 0;
    // From the top of the occupancy order: singly occupied orbitals from the
    // highest index down, then doubly occupied ones.
    for (int p = Count() - 1; p >= 0 && selectedElectrons < electrons; --p) {
        const int index = byOccupancy[p];
        if (m_Occupations[index] != Empty) {
            m_Selected[index] = true;
            // Orbitals are taken whole, so the sum can pass the request: asking for 3 electrons
            // from doubly occupied orbitals selects 4.
            selectedElectrons += ElectronsOf(m_Occupations[index]);
            ++selectedOrbitals;
        }
    }
    // The count continues from the occupied orbitals. Asking for 4 electrons in 4 orbitals takes
    // two doubly occupied ones, then the first two empty ones; if the occupied ones already reach
    // the number, no empty one is added.
    for (int p = 0; p < Count() && selectedOrbitals < orbitals; ++p) {
        const int index = byOccupancy[p];
        if (m_Occupations[index] == Empty) {
            m_Selected[index] = true;
            ++selectedOrbitals;
        }
    }
    ApplyOrder(m_OrderMode);
}

void CMOList::SplitOccupations(CMOList* other)
{
    // With the same list on both sides, the else branch would wipe its own singly occupied
    // orbitals.
    if (!other || other == this || other->Count() != Count())
        return;
    for (int p = 0; p < Count(); ++p) {
        if (Occupation(p) == Double) {
            SetOccupation(p, Single);
            other->SetOccupation(p, Single);
        } else {
            // A singly occupied orbital keeps its electron in this list, so the other list gets
            // none at that position.
            other->SetOccupation(p, Empty);
        }
    }
    m_FrozenCoreElectrons /= 2;
    other->m_FrozenCoreElectrons = m_FrozenCoreElectrons;
}

void CMOList::MergeSpinOccupations(const CMOList* other)
{
    if (!other || other == this || other->Count() != Count())
        return;
    for (int p = 0; p < Count(); ++p) {
        // Undoes SplitOccupations: 1 and 1 give a doubly occupied orbital, 1 and 0 a singly
        // occupied one. Sums above 2 end up Empty, so the two lists together must hold at most two
        // electrons per position.
        const int sum = ElectronsOf(Occupation(p)) + ElectronsOf(other->Occupation(p));
        SetOccupation(p, sum == 2 ? Double : sum == 1 ? Single : Empty);
    }
    m_FrozenCoreElectrons += other->m_FrozenCoreElectrons;
}

void CMOList::CopySinglesTo(CMOList* other) const
{
    if (!other || other == this || other->Count() != Count())
        return;
    // Doubly occupied orbitals become Empty in the other list, so only the unpaired electrons
    // carry over.
    for (int p = 0; p < Count(); ++p)
        other->SetOccupation(p, Occupation(p) == Single ? Single : Empty);
    // The frozen-core number is copied whole, not halved as in SplitOccupations.
    other->m_FrozenCoreElectrons = m_FrozenCoreElectrons;
}
