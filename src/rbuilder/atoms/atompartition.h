#ifndef VELORIX_RBUILDER_ATOMS_ATOMPARTITION_H
#define VELORIX_RBUILDER_ATOMS_ATOMPARTITION_H

#include "rbuilder/atoms/atompartitiongrid.h"

#include <QtGlobal>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

class CAtom;
class CAtomList;

// One cubic cell of a spatial partition: the atoms of the list that lie in
// it (not owned), its indices along x, y and z and its lower corner.
class CALPartition
{
public:
    CALPartition(int ix, int iy, int iz, const double* origin, double length);

    // The squared distance from a point inside the cell to its nearest face;
    // HUGE_VAL for a null atom.
    double FaceDistanceSquared(const CAtom* atom) const;
    void Append(CAtom* atom);
    const std::vector<CAtom*>& Atoms() const { return m_Atoms; }
    int Count() const { return int(m_Atoms.size()); }
    // Files the atoms of a crowded cell in finer grids, one per class
    // (hydrogen and halogens, the others), once all are appended.
    void BuildGrids();
    // The grid of the class, none for a cell of few atoms.
    const CALPartitionGrid* Grid(bool terminal) const { return m_Grids[terminal ? 1 : 0].get(); }

    double m_Length = 6.0;
    int m_MinTag = 2147483647; // smallest tag of the cell's atoms
    int m_IX = -1;
    int m_IY = -1;
    int m_IZ = -1;
    double m_Origin[3] = { 0, 0, 0 };

private:
    std::vector<CAtom*> m_Atoms;
    std::unique_ptr<CALPartitionGrid> m_Grids[2];
};

// The spatial partition of one atom list, which owns it: the padded bounding
// box of the atoms divided into cubes of edge 6.0, of which only the cells
// that hold atoms are stored, in ascending cell order (the cell index is
// (ix * NY + iy) * NZ + iz). A far-away atom thus costs one cell, not a box
// of millions. Built for the duration of one operation and emptied again:
// moving, adding or removing atoms makes it stale.
class CALPartitionVector
{
public:
    // Cells per axis at most; guards the index arithmetic against absurd
    // coordinates (a span of about 6e6 Angstrom).
    static constexpr int MaxCellsPerAxis = 1 << 20;

    CALPartitionVector();
    CALPartitionVector(const CALPartitionVector&) = delete;
    CALPartitionVector& operator=(const CALPartitionVector&) = delete;
    ~CALPartitionVector();

    void Clear();
    void SetAtomList(CAtomList* list);
    CAtomList* AtomList() const { return m_AtomList; }
    void Rebuild();

    CALPartition* CellOfAtom(const CAtom* atom) const;
    static bool AreAdjacent(const CALPartition* a, const CALPartition* b);
    // The non-empty cells among the cell itself and its adjacent cells, in
    // ascending cell order: the neighbourhood that a search visits, found by
    // at most 27 look-ups rather than a test of every non-empty cell.
    std::vector<CALPartition*> NeighbourCells(const CALPartition* cell) const;

    // The non-empty cells, in ascending cell order.
    int NonEmptyCount() const { return int(m_Cells.size()); }
    CALPartition* NonEmptyCell(int i) const { return m_Cells[size_t(i)].get(); }
    const std::vector<qint64>& NonEmptyCells() const { return m_NonEmptyCells; }
    // Number of cells of the box, empty ones included.
    qint64 CellCount() const { return qint64(m_NX) * m_NY * m_NZ; }
    int NX() const { return m_NX; }
    int NY() const { return m_NY; }
    int NZ() const { return m_NZ; }
    const double* Origin() const { return m_Origin; }
    double Length() const { return m_Length; }
    int TagMapCount() const { return int(m_TagToCell.size()); }
    // The cell index of the atom with a tag, -1 outside the map.
    qint64 CellIndexOfTag(int tag) const;
    // Whether, when built, every atom lay inside the box of its cell (no
    // coordinate clamped or undefined) and had its position + 1 as its tag,
    // so that cells may be passed over by their distance.
    bool IsExact() const { return m_Exact; }
    // The rounding allowance of the cell boxes.
    double Slack() const { return m_Slack; }
    // The stored cell of the cell indices, null for an empty one.
    CALPartition* CellAt(int ix, int iy, int iz) const;
    // Whether a finite point lies in the box of the cell, give or take the
    // slack.
    bool CellContains(const CALPartition* cell, const double* point) const;

private:
    int AxisIndex(double coordinate, int axis) const;

    std::vector<std::unique_ptr<CALPartition>> m_Cells; // non-empty cells, ascending index
    std::vector<int> m_TagToCell;                       // tag - 1 -> position in m_Cells
    double m_Length = 6.0;
    std::vector<qint64> m_NonEmptyCells;                // their cell indices
    int m_NX = 0;
    int m_NY = 0;
    int m_NZ = 0;
    double m_Origin[3] = { 0, 0, 0 };
    CAtomList* m_AtomList = nullptr;
    bool m_Exact = false;
    double m_Slack = 0.0;
};

// Walks the atoms that a test accepts in the cells beyond a cell and its
// adjacent ones, in the order in which a scan of the list ranks them: nearer
// to the point first, then earlier in the list. The cells are visited ring
// by ring outwards, so a question costs the cells up to its answer rather
// than every atom; where a ring would look up more cells than are stored,
// the stored cells left are ranked by their distance instead. Only cells
// holding atoms at positions up to last are visited. The partition must be
// exact and stay unchanged; the point must lie in the cell (Applies).
class CALPartitionOuterWalk
{
public:
    using Found = CALPartitionGrid::Found; // order: the atom's position

    static bool Applies(const CALPartitionVector& partition, const CALPartition* cell, const double* point);

    CALPartitionOuterWalk(const CALPartitionVector& partition, const CALPartition* cell, const double* point,
                          int last, std::function<bool(const CAtom*)> accept);
    // The next accepted atom in rank order; false when none is left.
    bool Next(Found& found);

private:
    qint64 RingLookups(int ring) const;
    void VisitRing();
    void RankCellsLeft();
    void VisitCell(const CALPartition* cell);
    double UnvisitedBound2() const;

    struct Later
    {
        bool operator()(const Found& a, const Found& b) const
        {
            return a.distance2 > b.distance2 || (a.distance2 == b.distance2 && a.order > b.order);
        }
    };
    struct RankedCell
    {
        double bound2;
        const CALPartition* cell;
    };

    const CALPartitionVector& m_Partition;
    double m_Point[3];
    int m_Centre[3];
    int m_Last;
    std::function<bool(const CAtom*)> m_Accept;
    int m_Ring = 2; // rings below it are visited (the cell and its adjacent ones by the caller)
    int m_LastRing = 0;
    qint64 m_LookupsLeft = 0;
    bool m_Ranking = false; // the cells left are taken from m_Ranked
    std::vector<RankedCell> m_Ranked;
    size_t m_NextRanked = 0;
    std::priority_queue<Found, std::vector<Found>, Later> m_Waiting;
};

#endif
