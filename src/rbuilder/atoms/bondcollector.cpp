#include "rbuilder/atoms/bondcollector.h"

#include "rbuilder/atoms/atom.h"

CBondCollector::~CBondCollector()
{
    Store();
}

CBondList& CBondCollector::WorkingList(CAtom* owner)
{
    auto gathered = m_Gathered.find(owner);
    if (gathered == m_Gathered.end())
        gathered = m_Gathered.emplace(owner, Gathered { owner, owner->GetBondList() }).first;
    return gathered->second.bonds;
}

void CBondCollector::AddBond(CAtom* owner, CAtom* partner, int type, int cellCode)
{
    CBondList& bonds = WorkingList(owner);
    const int before = bonds.CountBonds(false);
    bonds.AddBond(owner, partner, type, cellCode);
    if (bonds.CountBonds(false) != before)
        return;
    // A retyped record keeps its order only while the order maps to the new
    // type, as storing the list would leave it.
    CBond* bond = bonds.FindBond(partner, cellCode);
    if (bond && CBond::TypeForOrder(bond->m_Order) != bond->m_Type)
        bond->m_Order = CBond::BondOrderForType(bond->m_Type);
}

void CBondCollector::AddBondByOrder(CAtom* owner, CAtom* partner, double order, int cellCode)
{
    // The type follows the order, so the record is as a stored one would be.
    WorkingList(owner).AddBondByOrder(owner, partner, order, cellCode);
}

const CBondList& CBondCollector::BondsOf(const CAtom* atom) const
{
    const auto gathered = m_Gathered.find(atom);
    return gathered == m_Gathered.end() ? atom->GetBondList() : gathered->second.bonds;
}

void CBondCollector::Store()
{
    for (auto& gathered : m_Gathered)
        gathered.second.atom->SetBondList(gathered.second.bonds);
    m_Gathered.clear();
}
