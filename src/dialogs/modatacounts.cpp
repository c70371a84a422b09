// The electron and selection counts of the orbital data, read by the engine
// job description for charge, spin and the active space. A type set without
// lists (the molecule's "no orbitals" paths) counts nothing.

#include "dialogs/modata.h"

#include "dialogs/molist.h"

namespace {

int Occupied(const CMOList* list)
{
    return list ? list->OccupiedCount() : 0;
}

int Frozen(const CMOList* list)
{
    return list ? list->FrozenCoreElectrons() : 0;
}

int Electrons(const CMOList* list, bool withFrozen)
{
    return list ? list->ElectronCount() + (withFrozen ? list->FrozenCoreElectrons() : 0) : 0;
}

int SelectedElectrons(const CMOList* list)
{
    int electrons = 0;
    if (list) {
        for (int position = 0; position < list->Count(); ++position)
            if (list->IsSelected(position))
                electrons += CMOList::ElectronsOf(list->Occupation(position));
    }
    return electrons;
}

} // namespace

bool CMOData::IsPermuted() const
{
    // Orbitals keep their natural order until the orbital editor can reorder
    // them.
    return false;
}

bool CMOData::IsRestricted() const
{
    return m_WfnType == 1;
}

int CMOData::ElectronCount(bool withFrozen) const
{
    if (m_WfnType == 0)
        return 0;
    const int alpha = Electrons(AlphaList(), withFrozen);
    return m_WfnType == 1 ? alpha : alpha + Electrons(BetaList(), withFrozen);
}

int CMOData::AlphaElectronCount(bool withFrozen) const
{
    const CMOList* alpha = AlphaList();
    if (m_WfnType == 0)
        return 0;
    const int frozen = withFrozen ? Frozen(alpha) : 0;
    return Occupied(alpha) + (m_WfnType == 1 ? frozen / 2 : frozen);
}

int CMOData::BetaElectronCount(bool withFrozen) const
{
    if (m_WfnType == 0)
        return 0;
    if (m_WfnType == 1) {
        const CMOList* alpha = AlphaList();
        return (alpha ? alpha->DoublyOccupiedCount() : 0) + (withFrozen ? Frozen(alpha) / 2 : 0);
    }
    return Electrons(BetaList(), withFrozen);
}

int CMOData::SelectedElectronCount() const
{
    if (m_WfnType == 0)
        return 0;
    return SelectedElectrons(AlphaList()) + (m_WfnType == 1 ? 0 : SelectedElectrons(BetaList()));
}

int CMOData::SelectedMOCount() const
{
    if (m_WfnType == 0)
        return 0;
    const CMOList* alpha = AlphaList();
    const CMOList* beta = m_WfnType == 1 ? nullptr : BetaList();
    return (alpha ? alpha->SelectedCount() : 0) + (beta ? beta->SelectedCount() : 0);
}
