#ifndef VELORIX_RBUILDER_PBCDATA_H
#define VELORIX_RBUILDER_PBCDATA_H

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class CAtomList;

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

    // The kind of one replica cell of the displayed block: the outermost
    // replica on some axis (only atoms on the faces of the block may show
    // from it), the replica next to that layer, an interior replica, and the
    // home cell.
    enum _RepCellType { OuterLayerCell = 1, LastDisplayedLayerCell = 2, InteriorCell = 3, HomeCell = 4 };

    // Neighbour-cell direction flags, combined by or; 0 is the home cell and
    // -1 means none.
    enum NeighbourDirection { PlusA = 1, PlusB = 2, PlusC = 4, MinusA = 8, MinusB = 16, MinusC = 32 };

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

    // Replication for display: entries 0..2 the plus counts of a, b, c (the
    // home cell included), 3..5 the minus counts; 0 above 5.
    int RepCount(unsigned i) const;
    // Stores one count (a direction as in RepCount) and rebuilds the replica
    // kinds. Refused for a direction outside 0..5, a plus count below 2 or a
    // minus count below 1; an unchanged count does nothing.
    bool SetReplicationCount(int direction, int count);
    // The kind of replica cell i; 0 outside the block.
    int ReplicaCellType(int i) const;
    // Whether the atoms on the faces of the whole displayed block are shown.
    bool ShowRepBoundaryAtoms() const { return m_showRepBoundaryAtoms; }
    void SetShowRepBoundaryAtoms(bool show) { m_showRepBoundaryAtoms = show; }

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

    // Replica cells (pbcreplica.cpp). A replica has one index per lattice
    // axis, -minus .. plus-1, and is numbered with a varying slowest and c
    // fastest; the home cell has every index 0.
    int ReplicaCellCount() const;
    int ReplicaAxisCount(unsigned k) const;
    int HomeCellIndex() const;
    // Writes as many indices as the dimension has axes; nothing for a
    // dimension outside 1..3 or a cell outside the block.
    void ReplicaIndices(int cell, int* i, int* j, int* l) const;
    // i a + j b + l c of the replica's indices; zero for an invalid cell.
    void ReplicaTranslation(int cell, double* t, bool ref) const;
    // The replica one step away in the directions of flags, which may lie
    // outside the block; -1 for a cell outside it or flags -1.
    int ReplicaNeighbour(int cell, int flags) const;
    // The lower neighbour of a cell by lower-neighbour code: 1 a, 2 b, 3 c,
    // 4 a and b, 5 a and c, 6 b and c, 7 all three; -1 when there is none.
    int NeighbourBelow(int code, int cell) const;
    void ComputeRepCellTypes();
    // True next to the outer layer on a side named by the direction flags.
    bool IsInLastDisplayedLayer(int cell, int sides) const;
    bool IsReplicaAtomShown(int cell, double x, double y, double z) const;
    // The inside and face tests of the cell applied in one replica; false
    // for a cell outside the block, and for the outer layer unless anyKind.
    bool IsInsideReplica(double x, double y, double z, int cell, bool anyKind) const;
    bool IsOnLowerFaceOnlyOfReplica(double x, double y, double z, int cell, bool anyKind) const;
    bool IsOnUpperFaceOfReplica(double x, double y, double z, int cell, bool anyKind) const;
    bool IsOnFaceOfReplica(double x, double y, double z, int cell, bool anyKind) const;
    bool IsInsideAnyReplica(double x, double y, double z, bool anyKind) const;
    bool IsOnFaceOfAnyReplica(double x, double y, double z, bool anyKind) const;
    // Whether the image of a cell vertex is made in a replica; over the
    // displayed block every lattice point is made exactly once.
    bool IsVertexImageDrawn(int cell, const CPBCVert* v) const;
    // Radius about centre (the origin when null) of the sphere that holds
    // every vertex image made, vertex sizes included.
    double ReplicaBoundingRadius(const double* centre) const;

    // Neighbour cells of the home cell (pbcneighbour.cpp): 3^dimension of
    // them, the home cell first, each named by its direction flags.
    int NeighbourCount() const;
    int CornerCount() const;
    int ValidCornerIndex(int n) const;
    int NeighbourIndexOfFlags(int flags) const;
    int NeighbourFlagsOfIndex(int n) const;
    bool IsValidNeighbourFlags(int flags) const;
    static int OppositeFlags(int flags);
    // The lattice vectors named by flags, summed with their signs.
    void LatticeVectorSum(int flags, double* sum, bool ref) const;
    // Direction flags from replica cellA to replica cellB; -1 without a
    // lattice or for a cell outside the block.
    int CellOffsetFlags(int cellA, int cellB) const;
    // Flags of the neighbour cell that holds p, with in shift the vector
    // that brings p into the home cell; -1 when p lies further away.
    int CellOfPoint(const double* p, double* shift) const;

    // Places the vertex of a type (1 O .. 8 abc) at a Cartesian point; with
    // update the cell is recomputed. True when the cell is right-handed.
    bool PlaceTV(int type, double x, double y, double z, bool update, bool emitSignal);
    // Finds the atoms of the list that are symmetry images of each other and
    // links them.
    void DetectSymmetryImages(CAtomList* list);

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
    // Axis indices of a replica, 0 beyond the dimension; false for a
    // dimension outside 1..3 or a cell outside the block.
    bool IndicesOfReplica(int cell, int* indices) const;
    int ReplicaNumberOfIndices(const int* indices) const;
    int AxisCellKind(int axis, int index) const;
    // The point moved back by the replica's translation; false when the
    // replica does not take part (as in IsInsideReplica).
    bool PointInReplicaFrame(double x, double y, double z, int cell, bool anyKind, double* local) const;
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
    int m_repPlus[3] = {2, 2, 2};
    int m_repMinus[3] = {1, 1, 1};
    std::vector<_RepCellType> m_repCellTypes{HomeCell};
    bool m_showRepBoundaryAtoms = false;
};

#endif
