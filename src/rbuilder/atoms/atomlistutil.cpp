#include "rbuilder/atoms/atomlist.h"

#include "rbuilder/atoms/atomselectiondata.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/building/internalcoord.h"
#include "utils/math/mathutil.h"

#include <QMap>

// ---- Atoms picked by the builder

namespace {

// The first record of the atom in the replica cell; the extra word is not
// compared.
int FindRecord(const QList<CRepAtom>& records, const CAtom* atom, int replica)
{
    if (!atom)
        return -1;
    for (int i = 0; i < records.size(); ++i) {
        if (records[i].atom == atom && records[i].replica == replica)
            return i;
    }
    return -1;
}

// Dummy and ghost atoms take up no room.
bool TakesRoom(const CAtom* atom)
{
    return atom->AtomicNumber() != DummyAtomElement && atom->AtomicNumber() != GhostAtomElement;
}

// Calls contact(q, p) for each atom q that takes room and each such atom p
// not farther away than the distance, looked for in q's own and neighbouring
// cells only, until contact returns false for that q. With earlierOnly, p
// has a smaller tag than q (each pair once) and cells holding only later
// atoms are skipped.
template <class Contact>
void ForEachCloseContact(const std::vector<std::unique_ptr<CAtom>>& atoms, const CALPartitionVector& partitions,
                         double distance, bool earlierOnly, Contact contact)
{
    if (partitions.NonEmptyCount() == 0)
        return;
    const double limit = distance * distance;
    for (const auto& owned : atoms) {
        const CAtom* q = owned.get();
        if (!TakesRoom(q))
            continue;
        bool goOn = true;
        // The atom's own cell and its neighbours, in ascending order.
        for (const CALPartition* cell : partitions.NeighbourCells(partitions.CellOfAtom(q))) {
            if (earlierOnly && cell->m_MinTag >= q->Tag())
                continue;
            for (const CAtom* p : cell->Atoms()) {
                if (p == q || (earlierOnly && p->Tag() >= q->Tag()) || !TakesRoom(p)
                    || CMathUtil::DistanceSquared(q->Position(), p->Position(), 3) > limit)
                    continue;
                goOn = contact(q, p);
                if (!goOn)
                    break;
            }
            if (!goOn)
                break;
        }
    }
}

} // namespace

bool CAtomList::IsRepAtom(const CAtom* atom) const
{
    if (!atom)
        return false;
    for (const CRepAtom& record : m_RepAtoms) {
        if (record.atom == atom)
            return true;
    }
    return false;
}

CRepAtom CAtomList::GetRepAtom(int position) const
{
    if (position < 0 || position >= m_RepAtoms.size())
        return CRepAtom();
    return m_RepAtoms[position];
}

int CAtomList::IndexOfRepAtom(const CRepAtom& record) const
{
    return FindRecord(m_RepAtoms, record.atom, record.replica);
}

int CAtomList::IndexOfRepAtom(const CAtom* atom, int replica) const
{
    return replica < 0 ? -1 : FindRecord(m_RepAtoms, atom, replica);
}

void CAtomList::AddRepAtom(const CRepAtom& record)
{
    if (record.atom && Contains(record.atom) && FindRecord(m_RepAtoms, record.atom, record.replica) < 0)
        m_RepAtoms.append(record);
}

void CAtomList::AddRepAtom(CAtom* atom, int replica)
{
    CRepAtom record;
    record.atom = atom;
    record.replica = replica;
    AddRepAtom(record);
}

void CAtomList::RemoveRepAtom(const CRepAtom& record)
{
    if (FindRecord(m_RepAtoms, record.atom, record.replica) >= 0)
        m_RepAtoms.removeAll(record);
}

void CAtomList::RemoveRepAtom(const CAtom* atom, int replica)
{
    const int position = IndexOfRepAtom(atom, replica);
    if (position >= 0)
        RemoveRepAtomAt(position);
}

void CAtomList::RemoveRepAtomAt(int position)
{
    if (position >= 0 && position < m_RepAtoms.size())
        m_RepAtoms.removeAll(CRepAtom(m_RepAtoms[position]));
}

// ---- Transfers between two geometries of one molecule

void CAtomList::CopyConnectivity(const CAtomList& other)
{
    if (other.Count() != Count())
        return;
    for (int i = 0; i < Count(); ++i) {
        CAtom* target = AtomAt(i);
        CBondList bonds = other.AtomAt(i)->GetBondList();
        for (int b = bonds.CountBonds(false) - 1; b >= 0; --b) {
            CBond* bond = bonds.GetBond(b);
            // A bond into neither list has no counterpart and is dropped
            // rather than left without a partner.
            CAtom* partner = MapAtomFrom(other, bond->m_SecondAtom);
            if (partner)
                bond->m_SecondAtom = partner;
            else
                bonds.RemoveBondAt(b);
        }
        target->SetBondList(bonds);
    }
}

void CAtomList::CopyInternalCoordinatesFrom(const CAtomList& other)
{
    if (other.Count() != Count())
        return;
    for (int i = 0; i < Count(); ++i) {
        CAtom* target = AtomAt(i);
        CInternalCoord row = other.AtomAt(i)->GetInternalCoord();
        if (!row.IsEmpty()) {
            row.m_Atom = target;
            row.m_NA = MapAtomFrom(other, row.m_NA);
            row.m_NB = MapAtomFrom(other, row.m_NB);
            row.m_NC = MapAtomFrom(other, row.m_NC);
        }
        target->SetInternalCoord(row);
    }
}

// ---- Element summaries

void CAtomList::ElementHistogram(std::vector<int>& counts) const
{
    counts.clear();
    if (m_Atoms.empty())
        return;
    counts.assign(size_t(std::max(MaxAtomicNumber(), 0)) + 1, 0);
    for (const auto& atom : m_Atoms) {
        if (atom->AtomicNumber() >= 0)
            ++counts[size_t(atom->AtomicNumber())];
    }
}

void CAtomList::GetElementSymbols(QStringList& symbols) const
{
    symbols.clear();
    QMap<int, int> counts;
    CountElements(counts);
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        if (it.value() == 0)
            continue;
        const int element = it.key();
        symbols.append(element >= 1 && element <= 116 ? QString::fromLatin1(ElementRecord(element).symbol)
                                                      : QStringLiteral("?"));
    }
}

// ---- Others

void CAtomList::MoveCenterToOrigin(int weighting)
{
    if (m_Atoms.empty())
        return;
    double centre[3];
    GetCenter(centre, weighting, true);
    ShiftOrigin(centre[0], centre[1], centre[2]);
}

void CAtomList::SetHotAtomByTag(int tag)
{
    if (CAtom* atom = AtomByTag(tag))
        SetHotAtom(atom);
}

void CAtomList::FindCloseContacts(double distance, std::vector<int>& pairs)
{
    pairs.clear();
    if (m_Atoms.empty())
        return;
    RebuildPartitions();
    ForEachCloseContact(m_Atoms, m_Partitions, distance, true, [&pairs](const CAtom* q, const CAtom* p) {
        pairs.push_back(q->Tag());
        pairs.push_back(p->Tag());
        return true;
    });
    ClearPartitions();
}

void CAtomList::FindAtomsInCloseContact(double distance, std::vector<int>& tags)
{
    tags.clear();
    if (m_Atoms.empty())
        return;
    RebuildPartitions();
    // The first contact settles it: a crowd at one point costs one look per
    // atom, not one per pair.
    ForEachCloseContact(m_Atoms, m_Partitions, distance, false, [&tags](const CAtom* q, const CAtom*) {
        tags.push_back(q->Tag());
        return false;
    });
    ClearPartitions();
}

bool CAtomList::HasSelectionMembers(bool all, const BRUtil_UniqueID& key) const
{
    for (const auto& atom : m_Atoms) {
        const bool member = atom->GetSelectionData().value(key).m_Selected != 0;
        if (member != all)
            return !all;
    }
    return all;
}
