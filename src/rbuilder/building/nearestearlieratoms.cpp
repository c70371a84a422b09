/*
 * Answers repeated requests for the nearest earlier atom while the caller's exclusion list grows.
 * The first request goes to the list's plain scan; later ones offer the atom's m_NA reference
 * first, then search the atom's own cell, the adjacent cells and finally all earlier atoms. Each
 * of these passes is built when first needed and keeps a cursor past its excluded candidates, so
 * the work carries over from one request to the next. The exclusions have to be synchronised
 * before any pass is consulted.
 */
#include "rbuilder/building/nearestearlieratoms.h"

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atompartition.h"
#include "rbuilder/building/internalcoord.h"
#include "utils/math/mathutil.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Nearer first; among equally near candidates the one a scan meets first.
template <typename Candidate> bool RanksBefore(const Candidate& a, const Candidate& b)
{
    return a.distance2 < b.distance2 || (a.distance2 == b.distance2 && a.order < b.order);
}

} // namespace

// Without an atom or a filled partition m_Own stays null, and the search then relies on the pass
// over all earlier atoms alone.
CNearestEarlierAtoms::CNearestEarlierAtoms(const CAtomList& list, CAtom* atom, int last)
    : m_List(list)
    , m_Atom(atom)
    , m_Last(last)
{
    const CALPartitionVector& partition = list.Partitions();
    if (atom && partition.NonEmptyCount() > 0)
        m_Own = partition.CellOfAtom(atom);
    if (m_Own)
        m_FaceDistance2 = m_Own->FaceDistanceSquared(atom);
}

CAtom* CNearestEarlierAtoms::Next(double* distance, const QList<CAtom*>& excluded)
{
    // Most searches stop after their first question, which a plain scan
    // answers without ordering anything.
    if (m_Calls++ == 0 || !m_Atom)
        return m_List.NearestEarlierAtom(distance, m_Atom, m_Last, excluded);

    SyncExclusions(excluded);
    const Candidate* result = nullptr;
    CAtom* na = m_Atom->GetInternalCoord().m_NA;
    if (na && !IsExcluded(na)) {
        // The reference atom is returned unmeasured, so the distance reported is the same huge
        // bound as when nothing is found.
        if (distance)
            *distance = std::sqrt(DBL_MAX);
        return na;
    }
    // Terminal candidates get a turn only when no other candidate is left, however near they are.
    for (bool terminal : { false, true }) {
        if (m_Own) {
            // With an own-cell result at squared distance 4.0 and a face at 2.25, a neighbour at
            // 3.0 can win and must be looked for. With the face at 6.25 the neighbour pass is not
            // even built. On a tie the own-cell result stays.
            result = Front(OwnCell, terminal);
            // Atoms outside the cell are at least as far as its nearest face.
            if (m_FaceDistance2 < (result ? result->distance2 : DBL_MAX)) {
                const Candidate* neighbour = Front(NeighbourCells, terminal);
                if (neighbour && (!result || neighbour->distance2 < result->distance2))
                    result = neighbour;
            }
        }
        if (!result)
            result = Front(AllEarlier, terminal);
        if (result)
            break;
    }
    if (distance)
        *distance = std::sqrt(result ? result->distance2 : DBL_MAX);
    return result ? result->atom : nullptr;
}

// Reads only the entries appended since the previous call. Only the length is compared, so earlier
// entries must not be replaced in place.
void CNearestEarlierAtoms::SyncExclusions(const QList<CAtom*>& excluded)
{
    if (excluded.size() < m_SyncedExclusions) {
        // Not the grown list of the previous call: candidates passed over
        // may be wanted again.
        m_FewExcluded.clear();
        m_ExcludedByPosition.clear();
        m_ExcludedOthers.clear();
        m_SyncedExclusions = 0;
        // Rewinding the cursors is enough, because the ranking itself does not depend on the
        // exclusions.
        for (auto& byKind : m_Passes)
            for (Pass& pass : byKind)
                pass.next = 0;
    }
    if (m_SyncedExclusions == excluded.size())
        return;
    if (excluded.size() <= FewExclusions) {
        for (; m_SyncedExclusions < excluded.size(); ++m_SyncedExclusions)
            m_FewExcluded.push_back(excluded.at(m_SyncedExclusions));
        return;
    }
    // The 17th exclusion switches from the short list to one mark per candidate position.
    // Resetting the count makes the loop below read the whole list again, so the first 16 are
    // marked too.
    if (m_ExcludedByPosition.empty()) {
        m_ExcludedByPosition.assign(size_t(std::clamp(m_Last + 1, 0, m_List.Count())), 0);
        m_FewExcluded.clear();
        m_SyncedExclusions = 0;
    }
    for (; m_SyncedExclusions < excluded.size(); ++m_SyncedExclusions) {
        CAtom* atom = excluded.at(m_SyncedExclusions);
        // Tags count from one, positions from zero. A null entry gets -1 and ends up in the set.
        const int position = atom ? atom->Tag() - 1 : -1;
        if (IsListedAt(atom, position))
            m_ExcludedByPosition[size_t(position)] = 1;
        else
            m_ExcludedOthers.insert(atom);
    }
}

// A tag alone is not trusted: the list must hold this very atom at that position, or the mark
// would hit another one.
bool CNearestEarlierAtoms::IsListedAt(const CAtom* atom, int position) const
{
    return position >= 0 && size_t(position) < m_ExcludedByPosition.size() && m_List.AtomAt(position) == atom;
}

bool CNearestEarlierAtoms::IsExcluded(const CAtom* atom) const
{
    if (m_ExcludedByPosition.empty())
        return std::find(m_FewExcluded.begin(), m_FewExcluded.end(), atom) != m_FewExcluded.end();
    const int position = atom->Tag() - 1;
    if (IsListedAt(atom, position))
        return m_ExcludedByPosition[size_t(position)] != 0;
    return m_ExcludedOthers.count(atom) != 0;
}

// The returned pointer points into the pass's ranked vector, so a later call for the same pass may
// invalidate it. Next holds two results at once only from different passes.
const CNearestEarlierAtoms::Candidate* CNearestEarlierAtoms::Front(PassKind kind, bool terminal)
{
    Pass& pass = m_Passes[kind][terminal ? 1 : 0];
    if (!pass.built)
        Build(pass, kind, terminal);
    // The exclusion list only grows, so an excluded candidate is gone for good.
    for (;;) {
        // A walk is advanced only when the ranked candidates are used up; for a fully sorted pass
        // this call does nothing.
        if (pass.next == pass.ranked.size())
            RankNextWalked(pass);
        if (pass.next < pass.ranked.size() && IsExcluded(pass.ranked[pass.next].atom)) {
            ++pass.next;
            continue;
        }
        return pass.next < pass.ranked.size() ? &pass.ranked[pass.next] : nullptr;
    }
}

// Appends the next candidate of a walking pass; a walk that has none left
// is dropped.
void CNearestEarlierAtoms::RankNextWalked(Pass& pass)
{
    // Walked candidates are appended and never sorted, so the walk itself must deliver them in
    // rank order.
    CALPartitionGrid::Found found {};
    if (pass.walk) {
        if (pass.walk->Next(found))
            pass.ranked.push_back({ found.distance2, found.order, found.atom });
        else
            pass.walk.reset();
    } else if (pass.outerWalk) {
        if (pass.outerWalk->Next(found))
            pass.ranked.push_back({ found.distance2, found.order, found.atom });
        else
            pass.outerWalk.reset();
    }
}

void CNearestEarlierAtoms::Build(Pass& pass, PassKind kind, bool terminal) const
{
    pass.built = true;
    switch (kind) {
    case OwnCell:
        if (const CALPartitionGrid* grid = m_Own->Grid(terminal)) {
            // The filter captures this, so the object must stay at its address while a walk
            // exists.
            pass.walk = std::make_unique<CALPartitionGrid::Walk>(
                *grid, m_Atom->Position(), [this](const CAtom* candidate) {
                    return candidate != m_Atom && candidate->Tag() - 1 <= m_Last;
                });
            return;
        }
        for (CAtom* candidate : m_Own->Atoms())
            Consider(pass, candidate, candidate->Tag() - 1, terminal);
        break;
    case NeighbourCells:
        for (const CALPartition* cell : m_List.Partitions().NeighbourCells(m_Own)) {
            // With m_Last 9, a cell whose lowest tag is 12 starts at position 11 and can be
            // skipped whole.
            if (cell == m_Own || cell->m_MinTag - 1 > m_Last)
                continue;
            for (CAtom* candidate : cell->Atoms())
                Consider(pass, candidate, candidate->Tag() - 1, terminal);
        }
        break;
    case AllEarlier:
        // Asked only once the own and adjacent cells have no candidate left,
        // and the exclusions only grow: the cells beyond them hold the rest.
        if (CALPartitionOuterWalk::Applies(m_List.Partitions(), m_Own, m_Atom->Position())) {
            pass.outerWalk = std::make_unique<CALPartitionOuterWalk>(
                m_List.Partitions(), m_Own, m_Atom->Position(), m_Last, [this, terminal](const CAtom* candidate) {
                    return candidate != m_Atom && candidate->Tag() - 1 <= m_Last
                        && candidate->IsHalogen(true) == terminal;
                });
            return;
        }
        // This scan meets atoms of the nearer cells again, but those are already excluded and
        // Front passes over them.
        for (int i = 0; i <= m_Last && i < m_List.Count(); ++i)
            Consider(pass, m_List.AtomAt(i), i, terminal);
        break;
    }
    std::sort(pass.ranked.begin(), pass.ranked.end(), RanksBefore<Candidate>);
}

void CNearestEarlierAtoms::Consider(Pass& pass, CAtom* candidate, int position, bool terminal) const
{
    if (candidate == m_Atom || position > m_Last || candidate->IsHalogen(true) != terminal)
        return;
    const double distance2 = CMathUtil::DistanceSquared(m_Atom->Position(), candidate->Position(), 3);
    // A scan keeps only candidates nearer than its starting bound, which
    // also leaves out undefined distances.
    if (!(distance2 < DBL_MAX))
        return;
    // The order is the number kept so far, so equal distances rank by arrival and the unstable
    // sort cannot swap them.
    pass.ranked.push_back({ distance2, int(pass.ranked.size()), candidate });
}
