/*
 * Keeps the builder's picked (atom, replica) records, carries bonds and Z-matrix rows from one
 * list to another, and answers element, contact and selection queries. Adding and looking up a
 * record go through FindRecord, which matches the atom pointer together with the replica cell. The
 * two transfers pair atoms by position: they copy a record, redirect its atom pointers through
 * MapAtomFrom and store it with the target atom's setter. The contact searches share m_Partitions,
 * which they rebuild from the current atoms and clear again when done.
 */
#include "rbuilder/atomlist.h"

#include "rbuilder/atomselectiondata.h"
#include "rbuilder/bond.h"
#include "rbuilder/element.h"
#include "rbuilder/internalcoord.h"
#include "utils/mathutil.h"

#include <QMap>

// ---- Atoms picked by the builder

namespace {

// The first record of the atom in the replica cell; the extra word is not
// compared.
int FindRecord(const QList<CRepAtom>& records, const CAtom* atom, int replica)
{
    // A record without an atom is never found, even if the list held one.
    if (!atom)
        return -1;
    for (int i = 0; i < records.size(); ++i) {
        if (records[i].atom == atom && records[i].replica == replica)
            return i;
    }
    return -1;
}

} // namespace

// Matches the atom in whichever replica cell it was picked, unlike IndexOfRepAtom, which needs the
// cell to agree as well.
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
    // A position outside the list gives a default-constructed record, so callers must check what
    // they got.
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
    // A negative replica is refused here, while the overload taking a record passes its replica on
    // unchanged.
    return replica < 0 ? -1 : FindRecord(m_RepAtoms, atom, replica);
}

void CAtomList::AddRepAtom(const CRepAtom& record)
{
    // Only atoms of this list are admitted, once per replica: the same atom in cells 0 and 1 makes
    // two records, and a second request for cell 1 is silently dropped.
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
    // The record is copied first because removeAll changes the very list a reference would point
    // into. Every record equal to the copy goes, not just the one at this position.
    if (position >= 0 && position < m_RepAtoms.size())
        m_RepAtoms.removeAll(CRepAtom(m_RepAtoms[position]));
}

// ---- Transfers between two geometries of one molecule

void CAtomList::CopyConnectivity(const CAtomList& other)
{
    // Atom i here corresponds to atom i there, so with unequal counts nothing is changed.
    if (other.Count() != Count())
        return;
    for (int i = 0; i < Count(); ++i) {
        CAtom* target = AtomAt(i);
        CBondList bonds = other.AtomAt(i)->GetBondList();
        // Runs backwards because RemoveBondAt shifts the later bonds down: dropping bond 2 of 0 to
        // 3 moves only bond 3, which has been handled already.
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
        // Works on a copy, since its reference atoms still belong to the other list and must be
        // mapped before the row is stored here.
        CInternalCoord row = other.AtomAt(i)->GetInternalCoord();
        if (!row.IsEmpty()) {
            row.m_Atom = target;
            row.m_NA = MapAtomFrom(other, row.m_NA);
            row.m_NB = MapAtomFrom(other, row.m_NB);
            row.m_NC = MapAtomFrom(other, row.m_NC);
        }
        // An empty row is stored too; that frees whatever row the target had before.
        target->SetInternalCoord(row);
    }
}

// ---- Element summaries

void CAtomList::ElementHistogram(std::vector<int>& counts) const
{
    counts.clear();
    if (m_Atoms.empty())
        return;
    // One slot for each number from 0 to the highest: water gets nine slots, with counts[1] = 2
    // and counts[8] = 1. The lower bound of 0 keeps the size valid when the highest number is
    // negative.
    counts.assign(size_t(std::max(MaxAtomicNumber(), 0)) + 1, 0);
    for (const auto& atom : m_Atoms) {
        if (atom->AtomicNumber() >= 0)
            ++counts[size_t(atom->AtomicNumber())];
    }
}

void CAtomList::GetElementSymbols(QStringList& symbols) const
{
    symbols.clear();
    // QMap iterates in ascending key order, so the symbols come out sorted by atomic number.
    QMap<int, int> counts;
    CountElements(counts);
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        if (it.value() == 0)
            continue;
        const int element = it.key();
        // Each number outside 1 to 116 adds its own "?", so that entry can occur more than once.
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
    // A tag without an atom leaves the current hot atom as it is.
    if (CAtom* atom = AtomByTag(tag))
        SetHotAtom(atom);
}

// Writes a flat array of tags, two per contact with the larger tag first: atoms 3 and 7 in contact
// give 7, 3. Dummy and ghost atoms take no part.
void CAtomList::FindCloseContacts(double distance, std::vector<int>& pairs)
{
    pairs.clear();
    if (m_Atoms.empty())
        return;
    RebuildPartitions();
    if (m_Partitions.NonEmptyCount() > 0) {
        // Comparing squares saves a root per pair: with distance 1.5 the limit is 2.25, and a pair
        // exactly 1.5 apart still counts.
        const double limit = distance * distance;
        auto counts = [](const CAtom* atom) {
            return atom->AtomicNumber() != DummyAtomElement && atom->AtomicNumber() != GhostAtomElement;
        };
        for (const auto& owned : m_Atoms) {
            const CAtom* q = owned.get();
            if (!counts(q))
                continue;
            // The atom's own cell and its neighbours, in ascending order.
            for (const CALPartition* cell : m_Partitions.NeighbourCells(m_Partitions.CellOfAtom(q))) {
                // Partners need a smaller tag than q, so that a pair is reported once; a cell
                // whose smallest tag is not below q's has none to offer.
                if (cell->m_MinTag >= q->Tag())
                    continue;
                for (const CAtom* p : cell->Atoms()) {
                    if (p->Tag() < q->Tag() && counts(p)
                        && CMathUtil::DistanceSquared(q->Position(), p->Position(), 3) <= limit) {
                        pairs.push_back(q->Tag());
                        pairs.push_back(p->Tag());
                    }
                }
            }
        }
    }
    ClearPartitions();
}

void CAtomList::FindAtomsInCloseContact(double distance, std::vector<int>& tags)
{
    tags.clear();
    if (m_Atoms.empty())
        return;
    RebuildPartitions();
    if (m_Partitions.NonEmptyCount() > 0) {
        const double limit = distance * distance;
        auto counts = [](const CAtom* atom) {
            return atom->AtomicNumber() != DummyAtomElement && atom->AtomicNumber() != GhostAtomElement;
        };
        for (const auto& owned : m_Atoms) {
            const CAtom* q = owned.get();
            if (!counts(q))
                continue;
            // The first contact settles it: a crowd at one point costs one
            // look per atom, not one per pair.
            bool found = false;
            for (const CALPartition* cell : m_Partitions.NeighbourCells(m_Partitions.CellOfAtom(q))) {
                for (const CAtom* p : cell->Atoms()) {
                    // Partners of either tag order count here, because both atoms of a contact
                    // must be listed. Only q itself is excluded, by pointer.
                    if (p != q && counts(p)
                        && CMathUtil::DistanceSquared(q->Position(), p->Position(), 3) <= limit) {
                        found = true;
                        break;
                    }
                }
                if (found)
                    break;
            }
            if (found)
                tags.push_back(q->Tag());
        }
    }
    ClearPartitions();
}

// With all set, asks whether every atom is a member; otherwise whether at least one is. The loop
// stops at the first atom that decides the answer. An empty list therefore gives true for the
// first question and false for the second.
bool CAtomList::HasSelectionMembers(bool all, const BRUtil_UniqueID& key) const
{
    for (const auto& atom : m_Atoms) {
        const bool member = atom->GetSelectionData().value(key).m_Selected != 0;
        if (member != all)
            return !all;
    }
    return all;
}
