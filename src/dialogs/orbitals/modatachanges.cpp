// Changes of the orbital data as a whole: electron count, multiplicity,
// active space, orders and the cubes made for the orbitals.

#include "dialogs/orbitals/modata.h"

#include "dialogs/orbitals/molist.h"
#include "graphics/surfaces/cube.h"

#include <QList>

namespace {

// Whether a list of one electron per orbital can gain (or, negative, lose)
// change electrons: the open-shell changes move both lists or neither, so a
// refused half never alters the electron count or the spin on its own.
bool CanCarry(const CMOList* list, int change)
{
    return !list || (change >= 0 ? list->EmptyCount() >= change : list->SinglyOccupiedCount() >= -change);
}

} // namespace

template <typename Operation>
void CMOData::ForEachList(Operation operation)
{
    for (CMOList* list : { m_AlphaList.get(), m_BetaList.get(), m_SpinList.get() }) {
        if (list)
            operation(*list);
    }
}

void CMOData::SetElectronCount(int count, bool withFrozen)
{
    CMOList* alpha = AlphaList();
    if (!alpha)
        return;
    const int alphaFrozen = withFrozen ? alpha->FrozenCoreElectrons() : 0;
    if (m_WfnType == 1) {
        const int change = count - alpha->ElectronCount() - alphaFrozen;
        if (change == 0)
            return;
        alpha->ChangeElectronCount(change, true);
        emit occChanged(true);
        return;
    }
    CMOList* beta = BetaList();
    const int betaElectrons = beta ? beta->ElectronCount() : 0;
    const int betaFrozen = beta && withFrozen ? beta->FrozenCoreElectrons() : 0;
    const int change = count - alpha->ElectronCount() - betaElectrons - alphaFrozen - betaFrozen;
    if (change == 0)
        return;
    // Added electrons first pair up the alpha excess, removed ones first come
    // out of it; the excess ends 0 or 1.
    const int excess = alpha->ElectronCount() - betaElectrons + alphaFrozen - betaFrozen;
    int alphaChange = 0;
    int betaChange = 0;
    if (change > 0 && excess < change) {
        const int half = (change - excess) / 2;
        alphaChange = half + (change - excess) % 2;
        betaChange = half + excess;
    } else if (change > 0) {
        betaChange = change;
    } else if (excess < -change) {
        const int rest = -change - excess;
        alphaChange = -(excess + rest / 2);
        betaChange = -(rest / 2 + rest % 2);
    } else {
        alphaChange = change;
    }
    if (CanCarry(alpha, alphaChange) && CanCarry(beta, betaChange)) {
        alpha->ChangeElectronCount(alphaChange, false);
        if (beta)
            beta->ChangeElectronCount(betaChange, false);
    }
    emit occChanged(true);
}

void CMOData::SetMultiplicity(int multiplicity)
{
    CMOList* alpha = AlphaList();
    if (!alpha)
        return;
    if (m_WfnType == 1) {
        const int change = multiplicity - 1 - alpha->SinglyOccupiedCount();
        if (change == 0)
            return;
        alpha->ChangeUnpairedCount(change);
        emit occChanged(true);
        return;
    }
    CMOList* beta = BetaList();
    const int change = multiplicity - 1 - (alpha->OccupiedCount() - (beta ? beta->OccupiedCount() : 0));
    if (change == 0)
        return;
    // An odd change moves the excess by one less, keeping the electron count.
    if (CanCarry(alpha, change / 2) && CanCarry(beta, -(change / 2))) {
        alpha->ChangeElectronCount(change / 2, false);
        if (beta)
            beta->ChangeElectronCount(-(change / 2), false);
    }
    emit occChanged(true);
}

void CMOData::SelectActiveSpace(int electrons, int orbitals)
{
    if (SelectedElectronCount() == electrons && SelectedMOCount() == orbitals)
        return;
    if (m_WfnType == 1) {
        m_AlphaList->SelectActiveSpace(electrons, orbitals);
    } else if (IsOpenShell()) {
        m_AlphaList->SelectActiveSpace(electrons / 2 + electrons % 2, orbitals / 2 + orbitals % 2);
        if (CMOList* beta = BetaList())
            beta->SelectActiveSpace(electrons / 2, orbitals / 2);
    }
    emit selectedChanged(true);
}

void CMOData::OrderByEnergy()
{
    ForEachList([](CMOList& list) { list.OrderByEnergy(); });
}

void CMOData::OrderByOccupancy()
{
    ForEachList([](CMOList& list) { list.OrderByOccupancy(); });
}

void CMOData::OrderByCI()
{
    ForEachList([](CMOList& list) { list.OrderByCI(); });
}

void CMOData::AufbauOccupations()
{
    ForEachList([](CMOList& list) { list.AufbauOccupations(); });
}

void CMOData::UpdateLevels()
{
    if (CMOList* alpha = AlphaList())
        alpha->UpdateLevels(m_DegeneracyThreshold);
    if (CMOList* beta = BetaList())
        beta->UpdateLevels(m_DegeneracyThreshold);
}

bool CMOData::AddCubes(CCube* chain)
{
    if (!m_AlphaList)
        return false;
    CMOList* beta = BetaList();
    const int alphaCount = m_AlphaList->Count();
    const int betaFirst = beta ? beta->Count() + 1 : 0;
    // Each cube is filed on its own, so the links go first; cutting every
    // link walked also ends a chain that loops. The chain is taken whole: a
    // cube that belongs to neither list and has no other holder goes.
    QList<CCube*> cubes;
    while (chain) {
        CCube* cube = chain;
        chain = cube->next;
        cube->next = nullptr;
        if (!cubes.contains(cube))
            cubes.append(cube);
    }
    for (CCube* cube : cubes) {
        const int number = cube->MONumber();
        if (number >= 1 && number <= alphaCount)
            m_AlphaList->AddCubeChain(cube);
        else if (beta && number >= betaFirst && number <= betaFirst + beta->Count() - 1)
            beta->AddCubeChain(cube);
        else if (cube->flag <= 0)
            delete cube;
    }
    return true;
}
