// Replica cells of CPBCData: numbering, translations, kinds and the rules
// that decide which atom and vertex images the displayed block shows.

#include "rbuilder/periodic/pbcdata.h"

#include <algorithm>
#include <cmath>

namespace {

// Guards the loops and divisions that use m_latticeDim as an axis count; dimension 0, a cell
// without periodicity, fails here and is handled separately where it matters.
bool IsPeriodicDimension(int dim)
{
    return dim >= 1 && dim <= 3;
}

// Axis letters per lower-neighbour code 1..7: which of a, b, c step down.
const bool AxesOfLowerCode[8][3] = {
    {false, false, false}, {true, false, false}, {false, true, false}, {false, false, true},
    {true, true, false},   {true, false, true},  {false, true, true},  {true, true, true},
};

// The lower-neighbour codes a dimension accepts, in the order the boundary
// atoms are looked up.
const int LowerCodesOfLine[] = {1};
// Codes index AxesOfLowerCode, so a plane takes 1 (a), 2 (b) and 4 (a and b); 3 is skipped because
// it steps along c.
const int LowerCodesOfPlane[] = {1, 2, 4};
const int LowerCodesOfSpace[] = {1, 2, 3, 4, 5, 6, 7};

bool ContainsAxis(const CPBCVert& v, int axis)
{
    switch (axis) {
    case 0: return v.ContainsA();
    case 1: return v.ContainsB();
    default: return v.ContainsC();
    }
}

// Only the lattice points of the dimension take part: O, a in a line and O,
// a, b, ab in a plane.
bool TypeTakesPart(int type, int dim)
{
    switch (dim) {
    case 1: return type == CPBCVert::O || type == CPBCVert::A;
    case 2: return type == CPBCVert::O || type == CPBCVert::A || type == CPBCVert::B || type == CPBCVert::AB;
    default: return type >= CPBCVert::O && type <= CPBCVert::ABC;
    }
}

} // namespace

// Counts every cell of the block, including the outer layers that are not displayed in full. With
// m_repPlus 3 and m_repMinus 1 on three axes the count is 4 * 4 * 4 = 64. An unsupported dimension
// gives 0, so loops over the cells do nothing.
int CPBCData::ReplicaCellCount() const
{
    if (m_latticeDim == 0)
        return 1;
    if (!IsPeriodicDimension(m_latticeDim))
        return 0;
    int count = 1;
    for (int k = 0; k < m_latticeDim; ++k)
        count *= m_repPlus[k] + m_repMinus[k];
    return count;
}

int CPBCData::ReplicaAxisCount(unsigned k) const
{
    return int(k) < m_latticeDim ? m_repPlus[k] + m_repMinus[k] : 0;
}

// Numbering starts at the most negative corner of the block, so the home cell is 0 only when no
// axis has cells on its minus side. With 3 plus and 1 minus on three axes it is (1 * 4 + 1) * 4 +
// 1 = 21.
int CPBCData::HomeCellIndex() const
{
    if (m_latticeDim == 0)
        return 0;
    if (!IsPeriodicDimension(m_latticeDim))
        return -1;
    const int home[3] = {0, 0, 0};
    return ReplicaNumberOfIndices(home);
}

// Splits the number into mixed-radix digits, one per axis, and shifts each down by m_repMinus; it
// is the inverse of ReplicaNumberOfIndices. With 3 plus and 1 minus per axis, cell 22 has digits
// 1, 1, 2 and gives (0, 0, 1). On failure, dimension 0 included, the three indices are left at
// zero.
bool CPBCData::IndicesOfReplica(int cell, int* indices) const
{
    indices[0] = indices[1] = indices[2] = 0;
    // The range test also protects the division below: an axis with no cells makes the count 0, so
    // no cell number gets past this line.
    if (!IsPeriodicDimension(m_latticeDim) || cell < 0 || cell >= ReplicaCellCount())
        return false;
    // c varies fastest.
    for (int k = m_latticeDim - 1; k >= 0; --k) {
        const int count = m_repPlus[k] + m_repMinus[k];
        indices[k] = cell % count - m_repMinus[k];
        cell /= count;
    }
    return true;
}

// Each index must lie in -m_repMinus to m_repPlus - 1 on its axis. Nothing is checked here, and an
// index outside that range yields a number that belongs to another cell or to none.
int CPBCData::ReplicaNumberOfIndices(const int* indices) const
{
    int number = 0;
    for (int k = 0; k < m_latticeDim; ++k)
        number = number * (m_repPlus[k] + m_repMinus[k]) + indices[k] + m_repMinus[k];
    return number;
}

// Null outputs are skipped. Outputs for axes beyond the dimension, and all of them when the cell
// is invalid, keep the caller's values, so they should be set beforehand.
void CPBCData::ReplicaIndices(int cell, int* i, int* j, int* l) const
{
    int indices[3];
    if (!IndicesOfReplica(cell, indices))
        return;
    int* out[3] = {i, j, l};
    for (int k = 0; k < m_latticeDim; ++k)
        if (out[k])
            *out[k] = indices[k];
}

// The result is cleared before the cell is checked, so an invalid cell or dimension 0 gives a zero
// shift rather than leaving t unset. With ref the shift is built from the reference lattice
// vectors instead of the current ones.
void CPBCData::ReplicaTranslation(int cell, double* t, bool ref) const
{
    if (!t)
        return;
    t[0] = t[1] = t[2] = 0;
    int indices[3];
    if (!IndicesOfReplica(cell, indices))
        return;
    const double(&vectors)[3][3] = ref ? m_refLatticeVectors : m_latticeVectors;
    for (int k = 0; k < m_latticeDim; ++k)
        for (int x = 0; x < 3; ++x)
            t[x] += indices[k] * vectors[k][x];
}

int CPBCData::ReplicaNeighbour(int cell, int flags) const
{
    if (cell < 0 || cell >= ReplicaCellCount() || flags < 0)
        return -1;
    if (m_latticeDim == 0)
        return cell;
    int indices[3];
    IndicesOfReplica(cell, indices);
    for (int k = 0; k < m_latticeDim; ++k) {
        // Shifting PlusA and MinusA by the axis number relies on the flags for a, b and c being
        // consecutive bits. Opposite flags on one axis cancel out.
        if (flags & (PlusA << k))
            ++indices[k];
        if (flags & (MinusA << k))
            --indices[k];
    }
    return ReplicaNumberOfIndices(indices);
}

// Returns the cell one step down along the axes of the code, or -1. A single-axis code fails at
// the bottom of its axis, while a combined code drops the axes that are at the bottom and steps
// along the rest: code 4 in a plane, from a cell at the bottom of a, steps along b alone.
int CPBCData::NeighbourBelow(int code, int cell) const
{
    // Cell 0 is at the bottom of every axis, so nothing can lie below it.
    if (code == 0 || cell < 1 || cell >= ReplicaCellCount())
        return -1;
    // A line has only one axis to step along, so any nonzero code is taken as a.
    if (m_latticeDim == 1)
        code = 1;
    else if (m_latticeDim == 2 && code != 1 && code != 2 && code != 4)
        return -1;
    else if (code < 1 || code > 7)
        return -1;

    int indices[3];
    if (!IndicesOfReplica(cell, indices))
        return -1;
    const bool* axes = AxesOfLowerCode[code];
    const bool combined = std::count(axes, axes + 3, true) > 1;
    bool stepped = false;
    for (int k = 0; k < m_latticeDim; ++k) {
        if (!axes[k])
            continue;
        if (indices[k] + m_repMinus[k] == 0) {
            if (!combined)
                return -1;
            continue;   // this axis is already at the bottom of the block
        }
        --indices[k];
        stepped = true;
    }
    return stepped ? ReplicaNumberOfIndices(indices) : -1;
}

// Layers are counted inwards from both ends of the axis. With 4 plus and 2 minus, indices -2 to 3
// are outer, last displayed, home, interior, last displayed, outer. Index 0 is tested first, so it
// stays the home cell even where the counts would also place it in another layer.
int CPBCData::AxisCellKind(int axis, int index) const
{
    const int plus = m_repPlus[axis];
    const int minus = m_repMinus[axis];
    if (index == 0)
        return HomeCell;
    if (index < 0) {
        if (index == -minus)
            return OuterLayerCell;
        return index == -minus + 1 ? LastDisplayedLayerCell : InteriorCell;
    }
    if (index < plus - 2)
        return InteriorCell;
    return index == plus - 2 ? LastDisplayedLayerCell : OuterLayerCell;
}

// The list is indexed by cell number and its length follows from the dimension and the repeat
// counts, so it has to be rebuilt whenever one of these changes.
void CPBCData::ComputeRepCellTypes()
{
    m_repCellTypes.clear();
    if (m_latticeDim == 0) {
        m_repCellTypes.push_back(HomeCell);
        return;
    }
    if (!IsPeriodicDimension(m_latticeDim))
        return;

    const int count = ReplicaCellCount();
    m_repCellTypes.reserve(count);
    for (int cell = 0; cell < count; ++cell) {
        int indices[3];
        IndicesOfReplica(cell, indices);
        // The home cell has kind 4 on every axis; any other cell takes the
        // outermost kind of its axes.
        int kind = HomeCell;
        for (int k = 0; k < m_latticeDim; ++k)
            kind = std::min(kind, AxisCellKind(k, indices[k]));
        m_repCellTypes.push_back(_RepCellType(kind));
    }
}

// Compares indices rather than the stored kind, so the home cell can qualify too: with m_repPlus
// 2, index 0 equals 2 - 2 and is the last displayed layer on the plus side. One matching side out
// of those requested is enough.
bool CPBCData::IsInLastDisplayedLayer(int cell, int sides) const
{
    int indices[3];
    if (!IndicesOfReplica(cell, indices))
        return false;
    for (int k = 0; k < m_latticeDim; ++k) {
        if ((sides & (MinusA << k)) && indices[k] == -m_repMinus[k] + 1)
            return true;
        if ((sides & (PlusA << k)) && indices[k] == m_repPlus[k] - 2)
            return true;
    }
    return false;
}

// The coordinates are those of the image itself, already moved into this replica, because the face
// tests subtract the replica's translation. Interior and home cells show everything; the last
// displayed layer loses the atoms on its upper faces when boundary atoms are switched off.
bool CPBCData::IsReplicaAtomShown(int cell, double x, double y, double z) const
{
    switch (ReplicaCellType(cell)) {
    case InteriorCell:
    case HomeCell:
        return true;
    case LastDisplayedLayerCell:
        return m_showRepBoundaryAtoms || !IsOnUpperFaceOfReplica(x, y, z, cell, true);
    case OuterLayerCell:
        break;
    default:
        return false;
    }

    // The outer layer completes the upper faces of the displayed block: an
    // image on a lower face of this replica is shown when it is on an upper
    // face of a displayed lower neighbour.
    if (!m_showRepBoundaryAtoms || !IsOnLowerFaceOnlyOfReplica(x, y, z, cell, true))
        return false;
    const int* codes = LowerCodesOfSpace;
    int codeCount = int(std::size(LowerCodesOfSpace));
    if (m_latticeDim == 1) {
        codes = LowerCodesOfLine;
        codeCount = int(std::size(LowerCodesOfLine));
    } else if (m_latticeDim == 2) {
        codes = LowerCodesOfPlane;
        codeCount = int(std::size(LowerCodesOfPlane));
    }
    for (int c = 0; c < codeCount; ++c) {
        const int below = NeighbourBelow(codes[c], cell);
        // A lower neighbour that is itself in the outer layer is not displayed as a block cell, so
        // its upper faces give no reason to show the image.
        if (below < 0 || ReplicaCellType(below) == OuterLayerCell)
            continue;
        // The same untranslated point is tested against the neighbour, whose own shift puts it one
        // cell higher in that neighbour's frame.
        if (IsOnUpperFaceOfReplica(x, y, z, below, true))
            return true;
    }
    return false;
}

// Moves a point back by the replica's translation so that the home-cell tests can be used on it.
// Without anyKind, cells of the outer layer are refused. On false, local is not written, which is
// why the callers test the result before they read the point.
bool CPBCData::PointInReplicaFrame(double x, double y, double z, int cell, bool anyKind, double* local) const
{
    if (cell < 0 || cell >= ReplicaCellCount() || (!anyKind && ReplicaCellType(cell) == OuterLayerCell))
        return false;
    double t[3];
    ReplicaTranslation(cell, t, false);
    local[0] = x - t[0];
    local[1] = y - t[1];
    local[2] = z - t[2];
    return true;
}

bool CPBCData::IsInsideReplica(double x, double y, double z, int cell, bool anyKind) const
{
    double p[3];
    return PointInReplicaFrame(x, y, z, cell, anyKind, p) && IsInsideCell(p[0], p[1], p[2]);
}

bool CPBCData::IsOnLowerFaceOnlyOfReplica(double x, double y, double z, int cell, bool anyKind) const
{
    double p[3];
    return PointInReplicaFrame(x, y, z, cell, anyKind, p) && IsOnLowerFaceOnly(p[0], p[1], p[2]);
}

bool CPBCData::IsOnUpperFaceOfReplica(double x, double y, double z, int cell, bool anyKind) const
{
    double p[3];
    return PointInReplicaFrame(x, y, z, cell, anyKind, p) && IsOnUpperFace(p[0], p[1], p[2]);
}

bool CPBCData::IsOnFaceOfReplica(double x, double y, double z, int cell, bool anyKind) const
{
    return IsOnLowerFaceOnlyOfReplica(x, y, z, cell, anyKind) || IsOnUpperFaceOfReplica(x, y, z, cell, anyKind);
}

bool CPBCData::IsInsideAnyReplica(double x, double y, double z, bool anyKind) const
{
    const int count = ReplicaCellCount();
    for (int cell = 0; cell < count; ++cell)
        if (IsInsideReplica(x, y, z, cell, anyKind))
            return true;
    return false;
}

bool CPBCData::IsOnFaceOfAnyReplica(double x, double y, double z, bool anyKind) const
{
    const int count = ReplicaCellCount();
    for (int cell = 0; cell < count; ++cell)
        if (IsOnFaceOfReplica(x, y, z, cell, anyKind))
            return true;
    return false;
}

// Decides which replica makes a shared corner. In a line with displayed cells -1, 0 and 1, the
// home cell makes both its ends (0 and 1), cell 1 only its far end (2) and cell -1 only its near
// end (-1), so each of the four points appears once.
bool CPBCData::IsVertexImageDrawn(int cell, const CPBCVert* v) const
{
    if (!v || !IsPeriodicDimension(m_latticeDim))
        return false;
    // A cell has two corners per periodic axis, hence 2, 4 or 8 valid indices.
    if (v->Index() < 0 || v->Index() >= (1 << m_latticeDim))
        return false;
    int indices[3];
    if (!IndicesOfReplica(cell, indices))
        return false;
    if (!TypeTakesPart(v->Type(), m_latticeDim) || ReplicaCellType(cell) == OuterLayerCell)
        return false;
    // A replica above the home cell on an axis makes only the corners at its
    // far end on that axis, one below it only those at its near end, so that
    // neighbouring replicas never make the same lattice point twice.
    for (int k = 0; k < m_latticeDim; ++k) {
        if (indices[k] > 0 && !ContainsAxis(*v, k))
            return false;
        if (indices[k] < 0 && ContainsAxis(*v, k))
            return false;
    }
    return true;
}

// The largest distance from the centre to a drawn vertex image, with the vertex size included. A
// null centre means the origin; a cell that is not periodic or has no vertices gives 0.
double CPBCData::ReplicaBoundingRadius(const double* centre) const
{
    if (!IsPeriodicDimension(m_latticeDim) || m_vertList.empty())
        return 0;
    const double origin[3] = {0, 0, 0};
    if (!centre)
        centre = origin;

    const int vertexCount = std::min(VertexCount(), int(m_vertList.size()));
    const int cellCount = ReplicaCellCount();
    double largest = 0;
    for (int cell = 0; cell < cellCount; ++cell) {
        if (ReplicaCellType(cell) == OuterLayerCell)
            continue;
        double t[3];
        ReplicaTranslation(cell, t, false);
        for (int i = 0; i < vertexCount; ++i) {
            const CPBCVert* v = m_vertList[i].get();
            if (!IsVertexImageDrawn(cell, v))
                continue;
            // Size and distance are added as squares, so a vertex of size 4 at distance 3 counts
            // as 5, not 7. The root is taken once, after the maximum is known.
            double squared = v->Size() * v->Size();
            for (int x = 0; x < 3; ++x) {
                const double d = v->Pos()[x] - centre[x] + t[x];
                squared += d * d;
            }
            largest = std::max(largest, squared);
        }
    }
    return std::sqrt(largest);
}
