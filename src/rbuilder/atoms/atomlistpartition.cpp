#include "rbuilder/atoms/atomlist.h"

#include "rbuilder/atoms/atompartition.h"
#include "rbuilder/building/internalcoord.h"
#include "utils/math/mathutil.h"

#include <cfloat>
#include <cmath>

void CAtomList::RebuildPartitions()
{
    m_Partitions.SetAtomList(this);
}

void CAtomList::ClearPartitions()
{
    m_Partitions.Clear();
}

void CAtomList::SetUsePartitions(bool on)
{
    if (on == m_UsePartitions)
        return;
    m_UsePartitions = on;
    if (on)
        RebuildPartitions();
}

namespace {

// One pass of the nearest-atom search over a set of candidates.
struct NearestSearch
{
    const CAtom* atom;
    int last;
    const CAtomPointerList& excluded;
    bool terminal; // hydrogen and halogens instead of the other atoms
    double best2 = DBL_MAX;
    CAtom* result = nullptr;

    bool IsCandidate(const CAtom* candidate, int position) const
    {
        return candidate != atom && position <= last && candidate->IsHalogen(true) == terminal
               && !excluded.contains(const_cast<CAtom*>(candidate));
    }
    void Examine(CAtom* candidate, int position)
    {
        if (!IsCandidate(candidate, position))
            return;
        const double d2 = CMathUtil::DistanceSquared(atom->Position(), candidate->Position(), 3);
        if (d2 < best2) {
            best2 = d2;
            result = candidate;
        }
    }
    // The atoms of one cell in the cell's order; a crowded cell answers
    // through its grid with the atom a scan would keep, the nearest and among
    // equally near ones the first.
    void ExamineCell(const CALPartition* cell)
    {
        const CALPartitionGrid* grid = cell->Grid(terminal);
        if (!grid) {
            for (CAtom* candidate : cell->Atoms())
                Examine(candidate, candidate->Tag() - 1);
            return;
        }
        CALPartitionGrid::Walk walk(*grid, atom->Position(), [this](const CAtom* candidate) {
            return IsCandidate(candidate, candidate->Tag() - 1);
        });
        CALPartitionGrid::Found found {};
        if (walk.Next(found) && found.distance2 < best2) {
            best2 = found.distance2;
            result = found.atom;
        }
    }
    // The nearest candidate beyond the own cell and its adjacent ones, as a
    // scan of all earlier atoms finds it once those cells hold none; the
    // cells are walked outwards rather than every atom scanned.
    void ExamineOuterCells(const CALPartitionVector& partition, const CALPartition* own)
    {
        CALPartitionOuterWalk walk(partition, own, atom->Position(), last, [this](const CAtom* candidate) {
            return IsCandidate(candidate, candidate->Tag() - 1);
        });
        CALPartitionOuterWalk::Found found {};
        if (walk.Next(found)) {
            best2 = found.distance2;
            result = found.atom;
        }
    }
};

} // namespace

CAtom* CAtomList::NearestEarlierAtom(double* distance, CAtom* atom, int last,
                                     const CAtomPointerList& excluded) const
{
    CAtom* result = nullptr;
    double best2 = DBL_MAX;
    if (atom) {
        CAtom* na = atom->GetInternalCoord().m_NA;
        if (na && !excluded.contains(na)) {
            result = na;
        } else {
            CALPartition* own = m_Partitions.NonEmptyCount() > 0 ? m_Partitions.CellOfAtom(atom) : nullptr;
            for (bool terminal : { false, true }) {
                NearestSearch search { atom, last, excluded, terminal };
                if (own) {
                    search.ExamineCell(own);
                    if (own->FaceDistanceSquared(atom) < search.best2) {
                        for (const CALPartition* cell : m_Partitions.NeighbourCells(own)) {
                            if (cell == own || cell->m_MinTag - 1 > last)
                                continue;
                            search.ExamineCell(cell);
                        }
                    }
                }
                if (!search.result) {
                    if (CALPartitionOuterWalk::Applies(m_Partitions, own, atom->Position())) {
                        search.ExamineOuterCells(m_Partitions, own);
                    } else {
                        for (int i = 0; i <= last && i < Count(); ++i)
                            search.Examine(AtomAt(i), i);
                    }
                }
                if (search.result) {
                    result = search.result;
                    best2 = search.best2;
                    break;
                }
            }
        }
    }
    if (distance)
        *distance = std::sqrt(best2);
    return result;
}
