/*
 * Divides the padded bounding box of an atom list into cubic cells and answers which cell holds an
 * atom or a set of cell indices, and which cells surround a given one. Rebuild does the work: it
 * sizes the box, computes a cell number for each atom, stores only the occupied cells and then
 * files the atoms in them. The cell numbers and the cells are parallel arrays in ascending order,
 * so a lookup by indices is a binary search, while a table indexed by tag leads straight to an
 * atom's cell. Lookups reflect the tags and positions at the last Rebuild.
 */
#include "rbuilder/atoms/atompartition.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "utils/math/vector3.h"

#include <algorithm>
#include <cmath>

CALPartition::CALPartition(int ix, int iy, int iz, const double* origin, double length)
    : m_Length(length)
    , m_IX(ix)
    , m_IY(iy)
    , m_IZ(iz)
{
    for (int a = 0; a < 3; ++a)
        m_Origin[a] = origin ? origin[a] : 0.0;
}

double CALPartition::FaceDistanceSquared(const CAtom* atom) const
{
    if (!atom)
        return HUGE_VAL;
    double nearest = HUGE_VAL;
    for (int a = 0; a < 3; ++a) {
        const double d = atom->Position()[a] - m_Origin[a];
        // With the corner at 0 and an edge of 6, the point (1, 3, 5.5) has squared face distances
        // 1 and 25, 9 and 9, 30.25 and 0.25, so the result is 0.25.
        nearest = std::min({ nearest, d * d, (m_Length - d) * (m_Length - d) });
    }
    return nearest;
}

void CALPartition::Append(CAtom* atom)
{
    m_Atoms.push_back(atom);
    // A grid filed before would miss the atom.
    m_Grids[0].reset();
    m_Grids[1].reset();
    // The outer walk uses this to skip a cell whose atoms all come after the last list position it
    // is asked for.
    m_MinTag = std::min(m_MinTag, atom->Tag());
}

void CALPartition::BuildGrids()
{
    // A scan of a few atoms is as quick as a grid.
    constexpr int Crowded = 48;
    // The count is that of the whole cell, so 49 atoms give both classes a grid, even a class
    // without atoms. Each grid keeps a reference to m_Atoms rather than a copy.
    for (bool terminal : { false, true })
        m_Grids[terminal ? 1 : 0] =
            Count() > Crowded ? std::make_unique<CALPartitionGrid>(m_Atoms, terminal) : nullptr;
}

CALPartitionVector::CALPartitionVector() = default;

CALPartitionVector::~CALPartitionVector() = default;

void CALPartitionVector::Clear()
{
    // The list pointer is not reset here, because Rebuild clears first and then reads the list
    // again.
    m_Cells.clear();
    m_TagToCell.clear();
    m_NonEmptyCells.clear();
    m_Length = 6.0;
    m_NX = m_NY = m_NZ = 0;
    for (double& o : m_Origin)
        o = 0.0;
    m_Exact = false;
    m_Slack = 0.0;
}

void CALPartitionVector::SetAtomList(CAtomList* list)
{
    m_AtomList = list;
    Rebuild();
}

int CALPartitionVector::AxisIndex(double coordinate, int axis) const
{
    const int count = axis == 0 ? m_NX : axis == 1 ? m_NY : m_NZ;
    const double quotient = (coordinate - m_Origin[axis]) / m_Length;
    // The margin keeps finite, moderate coordinates inside; the guards only
    // catch values that would overflow the conversion (or NaN).
    if (!(quotient >= 0.0))
        return 0;
    if (quotient >= double(count - 1))
        return count - 1;
    return int(std::trunc(quotient));
}

void CALPartitionVector::Rebuild()
{
    Clear();
    if (!m_AtomList)
        return;

    double lo[3] = { 0, 0, 0 };
    double hi[3] = { 0, 0, 0 };
    m_AtomList->GetMinCoordinates(lo);
    m_AtomList->GetMaxCoordinates(hi);
    const double margin = m_Length * 0.5 + 2 * 1e-11;
    int* counts[3] = { &m_NX, &m_NY, &m_NZ };
    bool clamped = false;
    double farthest = 0.0;
    for (int a = 0; a < 3; ++a) {
        lo[a] -= margin;
        hi[a] += margin;
        m_Origin[a] = lo[a];
        // Atoms from 0 to 10 along an axis give a padded span of about -3 to 13; 16 / 6 truncates
        // to 2, so there are 3 cells, and the atom at 10 falls into cell 2 (13 / 6).
        const double span = std::trunc((hi[a] - lo[a]) / m_Length);
        // A NaN span fails both comparisons and so counts as not fitting, just like one that is
        // too large.
        const bool fits = span >= 0.0 && span < double(MaxCellsPerAxis - 1);
        *counts[a] = fits ? int(span) + 1 : MaxCellsPerAxis;
        clamped = clamped || !fits;
        farthest = std::max({ farthest, std::abs(lo[a]), std::abs(hi[a]) });
    }
    // Rounding errors grow with the size of the coordinates, so the allowance scales with the
    // farthest box corner; for a box from -3 to 13 it is 1.9e-11.
    m_Slack = 1e-12 * (farthest + m_Length);

    const int atomCount = m_AtomList->Count();
    std::vector<qint64> cellOfPosition(size_t(atomCount), 0);
    for (int i = 0; i < atomCount; ++i) {
        const double* p = m_AtomList->AtomAt(i)->Position();
        cellOfPosition[size_t(i)] =
            (qint64(AxisIndex(p[0], 0)) * m_NY + AxisIndex(p[1], 1)) * m_NZ + AxisIndex(p[2], 2);
    }
    m_NonEmptyCells = cellOfPosition;
    std::sort(m_NonEmptyCells.begin(), m_NonEmptyCells.end());
    m_NonEmptyCells.erase(std::unique(m_NonEmptyCells.begin(), m_NonEmptyCells.end()), m_NonEmptyCells.end());
    for (qint64 index : m_NonEmptyCells) {
        // Undoes the cell numbering. With NY = 4 and NZ = 5, cell (1, 2, 3) has index (1 * 4 + 2)
        // * 5 + 3 = 33, which gives back 33 % 5 = 3, (33 / 5) % 4 = 2 and 33 / 20 = 1.
        const int iz = int(index % m_NZ);
        const int iy = int((index / m_NZ) % m_NY);
        const int ix = int(index / (qint64(m_NZ) * m_NY));
        const double corner[3] = { m_Origin[0] + ix * m_Length, m_Origin[1] + iy * m_Length,
                                   m_Origin[2] + iz * m_Length };
        m_Cells.push_back(std::make_unique<CALPartition>(ix, iy, iz, corner, m_Length));
    }

    m_TagToCell.assign(size_t(atomCount), -1);
    m_Exact = !clamped;
    for (int i = 0; i < atomCount; ++i) {
        CAtom* atom = m_AtomList->AtomAt(i);
        const int position = int(std::lower_bound(m_NonEmptyCells.begin(), m_NonEmptyCells.end(),
                                                  cellOfPosition[size_t(i)])
                                 - m_NonEmptyCells.begin());
        // Appending in list order keeps each cell's atoms in ascending list position, so a tie
        // broken by place in the cell agrees with one broken by place in the list.
        m_Cells[size_t(position)]->Append(atom);
        const int tag = atom->Tag();
        // An atom whose tag is outside 1 to atomCount is still stored in its cell, but CellOfAtom
        // cannot find it.
        if (tag >= 1 && tag <= atomCount)
            m_TagToCell[size_t(tag - 1)] = position;
        if (tag != i + 1 || !IsFinite3(atom->Position())
            || !CellContains(m_Cells[size_t(position)].get(), atom->Position()))
            m_Exact = false;
    }
    for (const auto& cell : m_Cells)
        cell->BuildGrids();
}

CALPartition* CALPartitionVector::CellOfAtom(const CAtom* atom) const
{
    if (!atom)
        return nullptr;
    const int tag = atom->Tag();
    if (tag < 1 || tag > int(m_TagToCell.size()))
        return nullptr;
    const int position = m_TagToCell[size_t(tag - 1)];
    return position < 0 ? nullptr : m_Cells[size_t(position)].get();
}

qint64 CALPartitionVector::CellIndexOfTag(int tag) const
{
    if (tag < 1 || tag > int(m_TagToCell.size()) || m_TagToCell[size_t(tag - 1)] < 0)
        return -1;
    return m_NonEmptyCells[size_t(m_TagToCell[size_t(tag - 1)])];
}

bool CALPartitionVector::AreAdjacent(const CALPartition* a, const CALPartition* b)
{
    if (!a || !b)
        return false;
    const int dx = std::abs(a->m_IX - b->m_IX);
    const int dy = std::abs(a->m_IY - b->m_IY);
    const int dz = std::abs(a->m_IZ - b->m_IZ);
    // Cells touching only at an edge or corner count as adjacent, but a cell is not adjacent to
    // itself.
    return dx <= 1 && dy <= 1 && dz <= 1 && (dx || dy || dz);
}

CALPartition* CALPartitionVector::CellAt(int ix, int iy, int iz) const
{
    // Without this check an index past the end of an axis would alias another cell: with NZ = 5,
    // (0, 0, 5) has the same number as (0, 1, 0).
    if (ix < 0 || ix >= m_NX || iy < 0 || iy >= m_NY || iz < 0 || iz >= m_NZ)
        return nullptr;
    const qint64 index = (qint64(ix) * m_NY + iy) * m_NZ + iz;
    const auto found = std::lower_bound(m_NonEmptyCells.begin(), m_NonEmptyCells.end(), index);
    if (found == m_NonEmptyCells.end() || *found != index)
        return nullptr;
    return m_Cells[size_t(found - m_NonEmptyCells.begin())].get();
}

bool CALPartitionVector::CellContains(const CALPartition* cell, const double* point) const
{
    for (int a = 0; a < 3; ++a) {
        // The test is written as a negated conjunction so that a NaN coordinate counts as outside.
        if (!(point[a] >= cell->m_Origin[a] - m_Slack && point[a] <= cell->m_Origin[a] + m_Length + m_Slack))
            return false;
    }
    return true;
}

std::vector<CALPartition*> CALPartitionVector::NeighbourCells(const CALPartition* cell) const
{
    std::vector<CALPartition*> cells;
    if (!cell)
        return cells;
    // Running through the offsets with x outermost and z innermost visits
    // the cell indices in ascending order.
    for (int ix = cell->m_IX - 1; ix <= cell->m_IX + 1; ++ix) {
        for (int iy = cell->m_IY - 1; iy <= cell->m_IY + 1; ++iy) {
            for (int iz = cell->m_IZ - 1; iz <= cell->m_IZ + 1; ++iz) {
                if (CALPartition* found = CellAt(ix, iy, iz))
                    cells.push_back(found);
            }
        }
    }
    return cells;
}
