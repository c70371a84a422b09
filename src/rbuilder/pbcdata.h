#ifndef VELORIX_RBUILDER_PBCDATA_H
#define VELORIX_RBUILDER_PBCDATA_H

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

// One vertex of a periodic cell, a translation-vector point that the user
// places: O, a, b, c or one of the combined corners ab, ac, bc, abc. Owned by
// the cell's vertex list; its outgoing edges point at vertices of the same
// list.
class CPBCVert
{
public:
    // Which lattice point a vertex is.
    enum VertexType { None = 0, O = 1, A = 2, B = 3, C = 4, AB = 5, AC = 6, BC = 7, ABC = 8 };
    static constexpr int MaxEdges = 6;

    CPBCVert() = default;
    // Copies number, position, size and type; the copy starts without edges.
    CPBCVert(const CPBCVert& other);
    CPBCVert& operator=(const CPBCVert&) = delete;

    int Index() const { return index; }
    void SetIndex(int i) { index = i; }
    int Type() const { return type; }
    void SetType(int t) { type = t; }
    const double* Pos() const { return pos; }
    void SetPos(double x, double y, double z);
    void SetPos(const double* p) { SetPos(p[0], p[1], p[2]); }
    double Size() const { return size; }
    void SetSize(double s);          // ignored when negative

    int EdgeCount() const { return edgeCount; }
    void SetEdgeCount(int n);        // ignored above 6
    // Edge i, 0 .. EdgeCount()-1: its lattice axis (1 a, 2 b, 3 c) and far end.
    int EdgeAxis(int i) const;
    CPBCVert* EdgeTarget(int i) const;
    void SetEdge(int i, int axis, CPBCVert* target);

    // "O", "a", "b" or "c"; empty for the combined corners.
    QString Label() const;

    // Whether the lattice vector is summed from O to reach the vertex.
    bool ContainsA() const { return type == A || type == AB || type == AC || type == ABC; }
    bool ContainsB() const { return type == B || type == AB || type == BC || type == ABC; }
    bool ContainsC() const { return type == C || type == AC || type == BC || type == ABC; }
    bool ContainsAB() const { return type == AB || type == ABC; }
    bool ContainsAC() const { return type == AC || type == ABC; }
    bool ContainsBC() const { return type == BC || type == ABC; }

private:
    int edgeAxis[MaxEdges] = {0, 0, 0, 0, 0, 0};
    int index = 0;
    int edgeCount = 0;
    CPBCVert* edgeTarget[MaxEdges] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    double pos[3] = {0, 0, 0};
    double size = 0.025;
    int type = None;
};

// The periodic cell of a molecule: lattice dimension 0 (a plain molecule) to
// 3 (a crystal), the cell vertices, the lattice vectors with their lengths
// and angles, the transforms between Cartesian space and the cell's aligned
// frame, and a reference copy of the cell as it was before the edit under
// way. Every molecule owns one; readers and the cell editor build their own.
// GUI thread only: the conversions keep a small cache.
class CPBCData : public QObject
{
    Q_OBJECT

public:
    // One 4x4 column-major homogeneous matrix per lattice direction.
    using CellTransformBlock = double[3][16];

    // Tolerance on fractional coordinates, and on lengths in Angstrom and
    // angles in degrees where those are compared.
    static constexpr double PBCTolerance = 1e-4;

    // A new cell has dimension 0 with a 4 Angstrom cube behind it.
    CPBCData();
    ~CPBCData() override;
    CPBCData(const CPBCData&) = delete;
    CPBCData& operator=(const CPBCData&) = delete;
    // Takes over every setting of another cell (pbcdatacopy.cpp): the vertices
    // are rebuilt with their edges pointing into this cell's own list. No
    // signal.
    void CopyFrom(const CPBCData& other);

    int LatticeDimension() const { return m_latticeDim; }
    // Changes the dimension (0..3; other values change nothing) and updates
    // the cell.
    void SetLatticeDimension(int dim, bool emitSignal);

    // Lattice vector i (0 a, 1 b, 2 c) when i is below the dimension, else null.
    const double* LatticeVector(int i) const;
    const double* RefLatticeVector(int i) const;
    double CellLength(unsigned i) const;   // 0 above 2
    double CellAngle(unsigned i) const;    // alpha, beta, gamma in degrees; 0 above 2
    double LongestCellLength() const;      // over the lattice directions, at least 0

    // The cell origin: the position of vertex O, or the reference origin.
    const double* CellOrigin(bool ref) const;

    int VertexCount() const;               // 2, 4, 8 for dimensions 1, 2, 3; 0 for 0
    CPBCVert* VertexOfType(int type) const;
    void UpdateVertexGeometry();
    void ClearVertices();
    // Replaces the vertices by the eight corners of a 4 Angstrom cube at the
    // origin and updates the cell.
    void CreateVertices();

    const CellTransformBlock& ToCellTransforms(bool ref) const { return ref ? m_refToCell : m_toCell; }
    const CellTransformBlock& FromCellTransforms(bool ref) const { return ref ? m_refFromCell : m_fromCell; }

    // Keeps the present origin, vectors, lengths, angles and transforms as
    // the reference cell.
    void SaveReferenceCell();

    // Brings the cell into agreement after a change and recomputes what is
    // derived from it. Modes: 0 derived data only, 1 dimension changed,
    // 2 whole cell translated, 3 origin vertex moved, 5 vertices a, b, c moved.
    void UpdateCell(int mode, bool emitSignal);

    // Cell geometry (cellgeometry.cpp).
    void BuildCellTransforms();
    void CartesianToFractional(const double* p, double* f, bool ref) const;
    void FractionalToCartesian(const double* f, double* p, bool ref) const;
    bool IsInsideCell(double x, double y, double z) const;
    bool IsOnLowerFaceOnly(double x, double y, double z) const;
    bool IsOnUpperFace(double x, double y, double z) const;
    void CellCentre(double* p) const;
    bool IsRightHanded() const;
    bool IsPeriodicImageNear(const double* p, const double* q, double tol) const;
    bool CellFitsLatticeType(int latticeType, int uniqueAxis, double tol) const;

signals:
    void cellUpdated();

private:
    // The upper-triangular matrix from the aligned frame to fractional
    // coordinates, kept with the dimension, lengths and angles it was made
    // from; remade when any of them differs.
    struct Fractionalization
    {
        int dim = -1;
        double lengths[3] = {0, 0, 0};
        double angles[3] = {0, 0, 0};
        double m[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    };
    const Fractionalization& FractionalizationOf(bool ref) const;

    bool CellFromVertices();
    // Fractional coordinates of a Cartesian point, all three (0 beyond the
    // dimension); false when the dimension is not 1..3.
    bool FractionalOf(double x, double y, double z, double* f) const;

    double m_cellAngles[3] = {90, 90, 90};
    double m_latticeVectors[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double m_cellLengths[3] = {4.0, 4.0, 4.0};
    int m_latticeDim = 0;
    double m_refAngles[3] = {90, 90, 90};
    double m_refLatticeVectors[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double m_refLengths[3] = {4.0, 4.0, 4.0};
    double m_refOrigin[3] = {0, 0, 0};
    CellTransformBlock m_refToCell = {};
    CellTransformBlock m_refFromCell = {};
    std::vector<std::unique_ptr<CPBCVert>> m_vertList;
    CellTransformBlock m_toCell = {};
    CellTransformBlock m_fromCell = {};
    mutable Fractionalization m_fractionalization[2];   // current, reference
};

#endif
