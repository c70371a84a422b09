/*
 * Holds the state of a periodic cell and keeps its corner graph in step with its lattice vectors.
 * Reset puts the settings at their defaults, builds eight vertices as a cube while the dimension
 * is 3, and then lowers the dimension to 0. UpdateVertexGeometry places the other corners from
 * vertex O and the lattice vectors, and relinks the edges as raw pointers within the owned list.
 * The accessors check their indices and answer out-of-range ones with a neutral value.
 * SaveReferenceCell copies the present cell aside, so it has to run before an edit whose starting
 * point is needed.
 */
#include "rbuilder/periodic/pbcdata.h"

#include "rbuilder/periodic/spacegroup.h"
#include "utils/math/mathutil.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// ---------------------------------------------------------------- CPBCVert

CPBCVert::CPBCVert(const CPBCVert& other)
    : index(other.index), size(other.size), type(other.type)
{
    // The edges keep their empty defaults because the source's targets belong to the source's list
    // and would dangle once that list is cleared.
    SetPos(other.pos);
}

void CPBCVert::SetPos(double x, double y, double z)
{
    pos[0] = x;
    pos[1] = y;
    pos[2] = z;
}

void CPBCVert::SetSize(double s)
{
    // NaN fails this comparison too, so it also leaves the old size in place.
    if (s >= 0)
        size = s;
}

void CPBCVert::SetEdgeCount(int n)
{
    // The slots themselves are not cleared: raising the count exposes whatever they last held, so
    // a caller fills each new slot straight away.
    if (n >= 0 && n <= MaxEdges)
        edgeCount = n;
}

int CPBCVert::EdgeAxis(int i) const
{
    return i >= 0 && i < edgeCount ? edgeAxis[i] : 0;
}

CPBCVert* CPBCVert::EdgeTarget(int i) const
{
    return i >= 0 && i < edgeCount ? edgeTarget[i] : nullptr;
}

void CPBCVert::SetEdge(int i, int axis, CPBCVert* target)
{
    // The count must already cover slot i; an edge set before SetEdgeCount is dropped silently.
    if (i < 0 || i >= edgeCount)
        return;
    edgeAxis[i] = axis;
    edgeTarget[i] = target;
}

QString CPBCVert::Label() const
{
    switch (type) {
    case O: return QStringLiteral("O");
    case A: return QStringLiteral("a");
    case B: return QStringLiteral("b");
    case C: return QStringLiteral("c");
    default: return QString();
    }
}

void CPBCVert::EdgeColor(int i, float* rgba) const
{
    if (!rgba)
        return;
    // An edge index out of range gives axis 0, which matches none of the three tests and so comes
    // out black.
    const int axis = EdgeAxis(i);
    rgba[0] = axis == 1 ? 1.0f : 0.0f;
    rgba[1] = axis == 2 ? 1.0f : 0.0f;
    rgba[2] = axis == 3 ? 1.0f : 0.0f;
    rgba[3] = 1.0f;
}

void CPBCVert::BlackEdgeColor(float* rgba)
{
    if (!rgba)
        return;
    rgba[0] = rgba[1] = rgba[2] = 0.0f;
    rgba[3] = 1.0f;
}

// ---------------------------------------------------------------- CPBCData

namespace {

// Vertex types in list order for dimensions 1 to 3 (abc stands before ac and
// bc), and the cell edges of each dimension, stored once on the end nearer O:
// from list position, to list position, axis.
struct CellEdge
{
    int from;
    int to;
    int axis;
};

// List position and enum value part ways after the first five entries: ABC has value 8 but stands
// at position 5, so a type must not be used to index the vertex list.
const int VertexTypesInListOrder[8] = {
    CPBCVert::O, CPBCVert::A, CPBCVert::B, CPBCVert::C,
    CPBCVert::AB, CPBCVert::ABC, CPBCVert::AC, CPBCVert::BC,
};
const int VertexTypesOfSquare[4] = {CPBCVert::O, CPBCVert::A, CPBCVert::B, CPBCVert::AB};

const CellEdge EdgesOfLine[] = {{0, 1, 1}};
const CellEdge EdgesOfSquare[] = {{0, 1, 1}, {0, 2, 2}, {1, 3, 2}, {2, 3, 1}};
// O a b c ab abc ac bc at positions 0 .. 7.
const CellEdge EdgesOfCube[] = {
    {0, 1, 1}, {0, 2, 2}, {0, 3, 3}, {1, 4, 2}, {1, 6, 3}, {2, 4, 1},
    {2, 7, 3}, {3, 6, 1}, {3, 7, 2}, {4, 5, 3}, {6, 5, 2}, {7, 5, 1},
};

const double ZeroPoint[3] = {0, 0, 0};

} // namespace

CPBCData::CPBCData()
{
    Reset();
}

CPBCData::CPBCData(const CPBCData& other)
    : QObject()
{
    // Every member gets a defined state before the copy; the QObject base is built fresh, so
    // signal connections are not carried over.
    Reset();
    CopyFrom(other);
}

CPBCData::~CPBCData() = default;

CPBCData& CPBCData::operator=(const CPBCData& other)
{
    CopyFrom(other);
    return *this;
}

void CPBCData::Reset()
{
    InitPBCTables();
    m_symmTolerance = 0.01;

    for (int d = 0; d < 4; ++d) {
        // Dimension 0 has no lattice to choose, hence -1 there and the first choice elsewhere.
        m_latticeChoice[d] = d == 0 ? -1 : 0;
        m_possibleIndex[d] = 0;
        m_approxIndex[d] = -1;
        m_latticeSystem[d] = 0;
        m_latticeChoiceNames[d].clear();
        m_latticeChoiceCodes[d].clear();
        m_currentGroup[d] = 0;
        m_approxGroups[d].clear();
        m_activeGroup[d] = 1;
        m_possibleGroups[d] = QList<int>{1};
    }
    m_asymUnitMode = 0;
    m_cellChangeAddRemove = false;
    m_cellChangeMode = 0;
    m_emptyContents = true;
    m_interCellChangeMode = 0;
    for (int i = 0; i < 3; ++i) {
        m_cellAngles[i] = 90;
        m_angleChangeMode[i] = 2;
        m_cellLengths[i] = 4.0;
        // With plus 2 and minus 1 the replica indices on an axis run over -1, 0 and 1, which makes
        // three cells.
        m_repPlus[i] = 2;
        m_repMinus[i] = 1;
        m_angleLocked[i] = false;
        m_millerMultiple[i] = 1;
        m_millerIndex[i] = 0;
        m_refAngles[i] = 90;
        m_refLengths[i] = 4.0;
        m_refOrigin[i] = 0;
        m_savedLengths[i] = 4.0;
        for (int k = 0; k < 3; ++k) {
            m_latticeVectors[i][k] = i == k ? 1.0 : 0.0;
            m_refLatticeVectors[i][k] = i == k ? 1.0 : 0.0;
        }
    }
    m_millerPoints.clear();
    m_millerCornerCounts.clear();
    m_millerPointCount = 0;
    m_sitePointCount = 0;
    m_sitePointsX.clear();
    m_sitePointsY.clear();
    m_sitePointsZ.clear();
    m_sitePointTags.clear();
    // 48 is three directions times the 16 entries of a 4x4 matrix, filled as one contiguous run.
    std::fill(&m_refToCell[0][0], &m_refToCell[0][0] + 48, 0.0);
    std::fill(&m_refFromCell[0][0], &m_refFromCell[0][0] + 48, 0.0);
    std::fill(&m_toCell[0][0], &m_toCell[0][0] + 48, 0.0);
    std::fill(&m_fromCell[0][0], &m_fromCell[0][0] + 48, 0.0);
    m_moveWholeCell = false;
    m_repCellTypes.clear();
    m_showCellEdges = true;
    m_highlightReduced = true;
    m_showRepBoundaryAtoms = false;
    m_showRepCellEdges = true;
    m_specialPosEntry = -1;
    m_symmConstraintMode = 3;
    m_symmetryEnabled = false;
    m_viewAsymUnitMode = 0;
    m_viewSpecialPosMode = 0;
    m_repContentsView = 2;
    m_anglesPending = false;
    // The default dimension of -1 matches no lattice dimension, so a matrix cached for the earlier
    // cell cannot be reused.
    m_fractionalization[0] = Fractionalization();
    m_fractionalization[1] = Fractionalization();

    // The vertices are made as a three-dimensional 4 Angstrom cube, which
    // raising the dimension later shows from the origin.
    m_latticeDim = 3;
    CreateVertices();
    SetLatticeDimension(0, false);
}

const double* CPBCData::LatticeVector(int i) const
{
    // The bound is the current dimension, not 3: in a two-dimensional cell index 2 gives null,
    // although a third vector is stored.
    return i >= 0 && i < m_latticeDim ? m_latticeVectors[i] : nullptr;
}

const double* CPBCData::RefLatticeVector(int i) const
{
    return i >= 0 && i < m_latticeDim ? m_refLatticeVectors[i] : nullptr;
}

double CPBCData::CellLength(unsigned i) const
{
    // A negative argument converts to a large unsigned value and so also gives 0. Unlike
    // LatticeVector, this does not look at the dimension.
    return i <= 2 ? m_cellLengths[i] : 0.0;
}

double CPBCData::CellAngle(unsigned i) const
{
    return i <= 2 ? m_cellAngles[i] : 0.0;
}

double CPBCData::LongestCellLength() const
{
    double longest = 0;
    for (int i = 0; i < m_latticeDim; ++i)
        longest = std::max(longest, m_cellLengths[i]);
    return longest;
}

int CPBCData::AngleChangeMode(unsigned i) const
{
    return i <= 2 ? m_angleChangeMode[i] : -1;
}

void CPBCData::SetAngleChangeMode(unsigned i, unsigned mode)
{
    if (i <= 2 && mode <= 2)
        m_angleChangeMode[i] = int(mode);
}

void CPBCData::SaveCellLengths()
{
    // Lengths beyond the dimension keep what was saved earlier.
    for (int i = 0; i < m_latticeDim; ++i)
        m_savedLengths[i] = m_cellLengths[i];
}

int CPBCData::CellChangeContentsMode() const
{
    return m_cellChangeMode == 0 && m_cellChangeAddRemove ? 2 : m_cellChangeMode;
}

const double* CPBCData::CellOrigin(bool ref) const
{
    if (ref)
        return m_refOrigin;
    // Vertex O is always first in the list; the pointer refers to its own storage and is valid
    // only until the vertices are rebuilt.
    return m_vertList.empty() ? ZeroPoint : m_vertList.front()->Pos();
}

int CPBCData::VertexCount() const
{
    switch (m_latticeDim) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 8;
    default: return 0;
    }
}

CPBCVert* CPBCData::VertexAt(int i) const
{
    return i >= 0 && i < int(m_vertList.size()) ? m_vertList[size_t(i)].get() : nullptr;
}

CPBCVert* CPBCData::VertexOfType(int type) const
{
    // Only vertices of the present dimension are searched, so C is not found in a square cell. The
    // list size also bounds the search because ClearVertices can leave it empty.
    const int count = std::min<int>(VertexCount(), int(m_vertList.size()));
    for (int i = 0; i < count; ++i)
        if (m_vertList[i]->Type() == type)
            return m_vertList[i].get();
    return nullptr;
}

void CPBCData::UpdateVertexGeometry()
{
    const int count = VertexCount();
    if (count == 0 || int(m_vertList.size()) < count)
        return;

    // This points into vertex O itself, which is why the loops below start at 1 and leave the
    // origin alone.
    const double* o = m_vertList[0]->Pos();
    const double* a = m_latticeVectors[0];
    const double* b = m_latticeVectors[1];
    const double* c = m_latticeVectors[2];
    // Positions of O, a, b, c, ab, abc, ac, bc; sums in the order the corners
    // are reached from O.
    double corners[8][3];
    for (int k = 0; k < 3; ++k) {
        corners[0][k] = o[k];
        corners[1][k] = o[k] + a[k];
        corners[2][k] = o[k] + b[k];
        corners[3][k] = o[k] + c[k];
        corners[4][k] = (o[k] + a[k]) + b[k];
        corners[5][k] = (o[k] + a[k] + b[k]) + c[k];
        corners[6][k] = (o[k] + a[k]) + c[k];
        corners[7][k] = (o[k] + b[k]) + c[k];
    }

    const CellEdge* edges = nullptr;
    int edgeTotal = 0;
    switch (m_latticeDim) {
    case 1:
        m_vertList[1]->SetType(CPBCVert::A);
        m_vertList[1]->SetPos(corners[1]);
        edges = EdgesOfLine;
        edgeTotal = int(std::size(EdgesOfLine));
        break;
    case 2: {
        // List position 3 of a square is ab, which is corner 4 above, since corner 3 is c.
        const int cornerOfSquare[4] = {0, 1, 2, 4};
        for (int i = 1; i < 4; ++i) {
            m_vertList[i]->SetType(VertexTypesOfSquare[i]);
            m_vertList[i]->SetPos(corners[cornerOfSquare[i]]);
        }
        edges = EdgesOfSquare;
        edgeTotal = int(std::size(EdgesOfSquare));
        break;
    }
    default:
        for (int i = 1; i < 8; ++i) {
            m_vertList[i]->SetType(VertexTypesInListOrder[i]);
            m_vertList[i]->SetPos(corners[i]);
        }
        edges = EdgesOfCube;
        edgeTotal = int(std::size(EdgesOfCube));
        break;
    }

    // Slots are handed out from the current count, so without this reset a repeated call would
    // append to the old edges. In a cube O then gets slots 0, 1 and 2 for axes 1, 2 and 3, while
    // abc at position 5 gets none.
    for (int i = 0; i < count; ++i)
        m_vertList[i]->SetEdgeCount(0);
    for (int e = 0; e < edgeTotal; ++e) {
        CPBCVert* from = m_vertList[edges[e].from].get();
        const int slot = from->EdgeCount();
        from->SetEdgeCount(slot + 1);
        from->SetEdge(slot, edges[e].axis, m_vertList[edges[e].to].get());
    }
}

void CPBCData::ClearVertices()
{
    // This destroys the vertices, so pointers obtained from VertexAt, VertexOfType or CellOrigin
    // no longer hold.
    m_vertList.clear();
}

void CPBCData::CreateVertices()
{
    ClearVertices();
    const double positions[4][3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}};
    for (int i = 0; i < 8; ++i) {
        auto vertex = std::make_unique<CPBCVert>();
        vertex->SetIndex(i);
        vertex->SetSize(0.025);
        // O, A, B and C are consecutive enum values, so O + i names the first four; the combined
        // corners stay untyped until UpdateVertexGeometry runs at dimension 3.
        if (i < 4) {
            vertex->SetType(CPBCVert::O + i);
            vertex->SetPos(positions[i]);
        }
        m_vertList.push_back(std::move(vertex));
    }
    // Mode 5 takes the cell from vertices a, b and c, so they must be in place first.
    UpdateCell(5, true);
}

int CPBCData::RepCount(unsigned i) const
{
    if (i <= 2)
        return m_repPlus[i];
    // Directions 3 to 5 map to minus counts 0 to 2; direction 4, for example, reads the count for
    // b.
    if (i <= 5)
        return m_repMinus[i - 3];
    return 0;
}

int CPBCData::ReplicaCellType(int i) const
{
    return i >= 0 && i < int(m_repCellTypes.size()) ? m_repCellTypes[i] : 0;
}

void CPBCData::SaveReferenceCell()
{
    // With an empty vertex list this is the zero point, so three values can be copied in either
    // case.
    const double* origin = CellOrigin(false);
    std::copy(origin, origin + 3, m_refOrigin);
    std::copy(m_cellLengths, m_cellLengths + 3, m_refLengths);
    std::copy(m_cellAngles, m_cellAngles + 3, m_refAngles);
    std::copy(&m_latticeVectors[0][0], &m_latticeVectors[0][0] + 9, &m_refLatticeVectors[0][0]);
    std::copy(&m_toCell[0][0], &m_toCell[0][0] + 48, &m_refToCell[0][0]);
    std::copy(&m_fromCell[0][0], &m_fromCell[0][0] + 48, &m_refFromCell[0][0]);
}

