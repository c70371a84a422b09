#ifndef VELORIX_RBUILDER_BUILDING_NEARESTEARLIERATOMS_H
#define VELORIX_RBUILDER_BUILDING_NEARESTEARLIERATOMS_H

#include "rbuilder/atoms/atompartition.h"
#include "rbuilder/atoms/atompartitiongrid.h"

#include <QList>
#include <memory>
#include <unordered_set>
#include <vector>

class CAtom;
class CAtomList;

// The answers that CAtomList::NearestEarlierAtom gives for one atom while the
// caller's exclusion list grows, as when a Z-matrix reference search tries
// candidate after candidate. Each candidate pass is ordered by distance once,
// so trying every earlier atom costs one ordering instead of a full scan per
// candidate. Made by the search for one atom and dropped with it; the list's
// positions, tags and partition must not change meanwhile.
class CNearestEarlierAtoms
{
public:
    CNearestEarlierAtoms(const CAtomList& list, CAtom* atom, int last);

    // The same atom and distance as list.NearestEarlierAtom(distance, atom,
    // last, excluded). Between calls the exclusion list may only have had
    // atoms appended; a shorter list starts the ordering afresh.
    CAtom* Next(double* distance, const QList<CAtom*>& excluded);

private:
    // A candidate and its rank: nearer first, then the one the scan meets
    // first, which is the one a scan keeps among equally near atoms.
    struct Candidate
    {
        double distance2;
        int order;
        CAtom* atom;
    };
    // The candidates of one pass in rank order; those before next are
    // excluded.
    // A crowded own cell, and the cells beyond the adjacent ones, rank
    // their candidates as they are asked for.
    struct Pass
    {
        bool built = false;
        std::vector<Candidate> ranked;
        size_t next = 0;
        std::unique_ptr<CALPartitionGrid::Walk> walk;
        std::unique_ptr<CALPartitionOuterWalk> outerWalk;
    };
    enum PassKind { OwnCell, NeighbourCells, AllEarlier };

    void SyncExclusions(const QList<CAtom*>& excluded);
    bool IsExcluded(const CAtom* atom) const;
    bool IsListedAt(const CAtom* atom, int position) const;
    static constexpr int FewExclusions = 16;
    const Candidate* Front(PassKind kind, bool terminal);
    void Build(Pass& pass, PassKind kind, bool terminal) const;
    static void RankNextWalked(Pass& pass);
    void Consider(Pass& pass, CAtom* candidate, int position, bool terminal) const;

    const CAtomList& m_List;
    CAtom* m_Atom;
    int m_Last;
    const CALPartition* m_Own = nullptr; // the atom's cell, none without a partition
    double m_FaceDistance2 = 0.0;
    int m_Calls = 0;
    Pass m_Passes[3][2]; // by pass kind, heavy then terminal
    // Few exclusions are looked up in a short list; many are marked by
    // position among the candidates, the rest kept in a set.
    std::vector<const CAtom*> m_FewExcluded;
    std::vector<char> m_ExcludedByPosition;
    std::unordered_set<const CAtom*> m_ExcludedOthers;
    int m_SyncedExclusions = 0;
};

#endif
