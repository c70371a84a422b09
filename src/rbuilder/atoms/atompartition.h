#ifndef VELORIX_RBUILDER_ATOMS_ATOMPARTITION_H
#define VELORIX_RBUILDER_ATOMS_ATOMPARTITION_H

#include "rbuilder/atoms/atompartitiongrid.h"

#include <QtGlobal>
#include <memory>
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
};

#endif
