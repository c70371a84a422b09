// The electron and selection counts of the orbital data, read by the
// calculation setup for charge, spin and the active space. Type 0 counts
// nothing.

#include "dialogs/orbitals/modata.h"

#include "dialogs/orbitals/molist.h"

namespace {

int Frozen(const CMOList* list, bool withFrozen)
{
    // Without a list, or with withFrozen false, the frozen core counts 0.
    return list && withFrozen ? list->FrozenCoreElectrons() : 0;
}

int Electrons(const CMOList* list, bool withFrozen)
{
    // The list's own count leaves the frozen core out, so it is added here on request.
    return list ? list->ElectronCount() + Frozen(list, withFrozen) : 0;
}

// The sum of count over the alpha list and, for open shells, the list of the
// beta electrons.
template <typename Count>
int OverLists(const CMOData& data, Count count)
{
    const CMOList* alpha = data.AlphaList();
    // Outside an open shell a beta list is passed over, so its selection stays out of the totals.
    const CMOList* beta = data.IsOpenShell() ? data.BetaList() : nullptr;
    return (alpha ? count(*alpha) : 0) + (beta ? count(*beta) : 0);
}

} // namespace

int CMOData::ElectronCount(bool withFrozen) const
{
    if (m_WfnType == 0)
        return 0;
    const int alpha = Electrons(AlphaList(), withFrozen);
    // In type 1 the alpha list carries the electrons of both spins and is already the whole sum.
    return m_WfnType == 1 ? alpha : alpha + Electrons(BetaList(), withFrozen);
}

int CMOData::AlphaElectronCount(bool withFrozen) const
{
    const CMOList* alpha = AlphaList();
    if (!alpha)
        return 0;
    const int frozen = Frozen(alpha, withFrozen);
    // Type 1 keeps both spins in one list, so alpha gets one electron per occupied orbital and
    // half the frozen core: 4 doubly and 1 singly occupied orbitals with 2 frozen electrons give 5
    // + 1 = 6.
    return alpha->OccupiedCount() + (m_WfnType == 1 ? frozen / 2 : frozen);
}

int CMOData::BetaElectronCount(bool withFrozen) const
{
    const CMOList* alpha = AlphaList();
    if (!alpha)
        return 0;
    // The same orbitals give 4 + 1 = 5 here, because the singly occupied one is left to alpha.
    if (m_WfnType == 1)
        return alpha->DoublyOccupiedCount() + Frozen(alpha, withFrozen) / 2;
    return Electrons(BetaList(), withFrozen);
}

int CMOData::SelectedMOCount() const
{
    return OverLists(*this, [](const CMOList& list) { return list.SelectedCount(); });
}

int CMOData::SelectedMOCountForSpin(int which) const
{
    // 0 and 1 read their list directly, without the open-shell test that the total for other
    // values applies.
    if (which == 0) {
        const CMOList* alpha = AlphaList();
        return alpha ? alpha->SelectedCount() : 0;
    }
    if (which == 1) {
        const CMOList* beta = BetaList();
        return beta ? beta->SelectedCount() : 0;
    }
    return SelectedMOCount();
}

int CMOData::SelectedElectronCount() const
{
    return OverLists(*this, [](const CMOList& list) { return list.SelectedElectrons(); });
}

int CMOData::SelectedOccupiedMOCount() const
{
    return OverLists(*this, [](const CMOList& list) { return list.SelectedOccupiedCount(); });
}

int CMOData::SelectedEmptyMOCount() const
{
    return OverLists(*this, [](const CMOList& list) { return list.SelectedEmptyCount(); });
}
