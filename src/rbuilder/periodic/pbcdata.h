#ifndef VELORIX_RBUILDER_PERIODIC_PBCDATA_H
#define VELORIX_RBUILDER_PERIODIC_PBCDATA_H

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class CAtom;
class CAtomList;
class CPosFactors;
class CSpaceGroup;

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
    // RGBA drawing colour of edge i: red for a, green for b, blue for c,
    // black otherwise; the second form gives black for every edge.
    void EdgeColor(int i, float* rgba) const;
    static void BlackEdgeColor(float* rgba);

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
// frame, a reference copy of the cell as it was before the edit under way,
// the replication for display, the reduced-lattice plane, the lattice system,
// the space-group state of every dimension and the cell editor's options.
// Every molecule owns one; readers and the cell editor build their own.
// GUI thread only: the conversions keep a small cache.
//
// The implementation is spread over files by concern: pbcdata.cpp (vertices,
// construction, accessors), pbcdatacopy.cpp (copies), pbcupdate.cpp (the cell
// update and the edits that end in it), pbcplacement.cpp (vertex placement),
// pbclattice.cpp (lattice systems and constraints), pbcreduced.cpp (reduced
// cell), pbcspecialpositions.cpp, pbcsymmetrytests.cpp (space-group tests and
// detection), pbcspacegroups.cpp (active, possible and approximate groups),
// cellgeometry.cpp, pbcreplica.cpp and pbcneighbour.cpp.
class CPBCData : public QObject
{
    Q_OBJECT

public:
    // One 4x4 column-major homogeneous matrix per lattice direction.
    using CellTransformBlock = double[3][16];
    using Point = std::array<double, 3>;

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
    // A fresh cell that then copies other.
    CPBCData(const CPBCData& other);
    ~CPBCData() override;
    CPBCData& operator=(const CPBCData& other);
    // Takes over every setting of another cell (pbcdatacopy.cpp): the vertices
    // are rebuilt with their edges pointing into this cell's own list. No
    // signal.
    void CopyFrom(const CPBCData& other);
    // The molecule's copy: takes the other cell's geometry, groups and
    // derived points but keeps this cell's editing and display settings,
    // then recomputes what is derived for its own replication.
    void AssignCell(const CPBCData& other);

    // ---- Construction and state (pbcdata.cpp)
    // The initial state; run by the constructors.
    void Reset();
    // Replaces the vertices by the eight corners of a 4 Angstrom cube at the
    // origin and updates the cell.
    void CreateVertices();

    int LatticeDimension() const { return m_latticeDim; }

    // Lattice vector i (0 a, 1 b, 2 c) when i is below the dimension, else null.
    const double* LatticeVector(int i) const;
    const double* RefLatticeVector(int i) const;
    double CellLength(unsigned i) const;   // 0 above 2
    double CellAngle(unsigned i) const;    // alpha, beta, gamma in degrees; 0 above 2
    double LongestCellLength() const;      // over the lattice directions, at least 0
    // Which vectors turn when angle i is edited: 0 the first, 1 the second,
    // 2 both; -1 above 2. The setter stores only values up to 2.
    int AngleChangeMode(unsigned i) const;
    void SetAngleChangeMode(unsigned i, unsigned mode);
    bool AngleLocked(unsigned i) const { return i <= 2 && m_angleLocked[i]; }
    void SetAngleLocked(unsigned i, bool locked)
    {
        if (i <= 2)
            m_angleLocked[i] = locked;
    }
    double SavedCellLength(unsigned i) const { return i <= 2 ? m_savedLengths[i] : 0.0; }
    void SaveCellLengths();

    // What a cell change keeps fixed for the contents.
    bool CellChangeAddRemove() const { return m_cellChangeAddRemove; }
    void SetCellChangeAddRemove(bool addRemove) { m_cellChangeAddRemove = addRemove; }
    int CellChangeMode() const { return m_cellChangeMode; }
    void SetCellChangeMode(int mode) { m_cellChangeMode = mode; }
    int InterCellChangeMode() const { return m_interCellChangeMode; }
    void SetInterCellChangeMode(int mode) { m_interCellChangeMode = mode; }
    // The cell change mode, with 0 read as 2 while atoms are added and removed.
    int CellChangeContentsMode() const;

    // The cell origin: the position of vertex O, or the reference origin.
    const double* CellOrigin(bool ref) const;

    int VertexCount() const;               // 2, 4, 8 for dimensions 1, 2, 3; 0 for 0
    // Every vertex in the list, also those beyond the dimension.
    int VertexListSize() const { return int(m_vertList.size()); }
    CPBCVert* VertexAt(int i) const;
    CPBCVert* VertexOfType(int type) const;
    void UpdateVertexGeometry();
    void ClearVertices();

    // Replication for display: entries 0..2 the plus counts of a, b, c (the
    // home cell included), 3..5 the minus counts; 0 above 5.
    int RepCount(unsigned i) const;
    // The kind of replica cell i; 0 outside the block.
    int ReplicaCellType(int i) const;
    // Whether the atoms on the faces of the whole displayed block are shown.
    bool ShowRepBoundaryAtoms() const { return m_showRepBoundaryAtoms; }
    void SetShowRepBoundaryAtoms(bool show) { m_showRepBoundaryAtoms = show; }

    // Display options of the cell editor, stored and copied here.
    bool ShowCellEdges() const { return m_showCellEdges; }
    void SetShowCellEdges(bool show) { m_showCellEdges = show; }
    bool HighlightReduced() const { return m_highlightReduced; }
    void SetHighlightReduced(bool highlight) { m_highlightReduced = highlight; }
    bool ShowRepCellEdges() const { return m_showRepCellEdges; }
    void SetShowRepCellEdges(bool show) { m_showRepCellEdges = show; }
    int RepContentsView() const { return m_repContentsView; }
    void SetRepContentsView(int mode) { m_repContentsView = mode; }
    int ViewAsymUnitMode() const { return m_viewAsymUnitMode; }
    void SetViewAsymUnitMode(int mode) { m_viewAsymUnitMode = mode; }
    int ViewSpecialPosMode() const { return m_viewSpecialPosMode; }
    void SetViewSpecialPosMode(int mode) { m_viewSpecialPosMode = mode; }
    int AsymUnitMode() const { return m_asymUnitMode; }
    void SetAsymUnitMode(int mode) { m_asymUnitMode = mode; }
    int SpecialPosEntry() const { return m_specialPosEntry; }
    void SetSpecialPosEntry(int entry) { m_specialPosEntry = entry; }
    bool MoveWholeCell() const { return m_moveWholeCell; }
    void SetMoveWholeCell(bool whole) { m_moveWholeCell = whole; }
    double SymmTolerance() const { return m_symmTolerance; }
    void SetSymmTolerance(double tolerance) { m_symmTolerance = tolerance; }
    int SymmConstraintMode() const { return m_symmConstraintMode; }
    void SetSymmConstraintMode(int mode) { m_symmConstraintMode = mode; }
    // The space group constrains edits of the contents: "Contents Changes" (1) or "All Changes" (3).
    bool ConstrainsContents() const { return m_symmConstraintMode == 1 || m_symmConstraintMode == 3; }
    bool SymmetryEnabled() const { return m_symmetryEnabled; }
    bool EmptyContents() const { return m_emptyContents; }

    const CellTransformBlock& ToCellTransforms(bool ref) const { return ref ? m_refToCell : m_toCell; }
    const CellTransformBlock& FromCellTransforms(bool ref) const { return ref ? m_refFromCell : m_fromCell; }

    // Keeps the present origin, vectors, lengths, angles and transforms as
    // the reference cell.
    void SaveReferenceCell();

    // ---- Cell update and the edits that end in it (pbcupdate.cpp)
    // Brings the cell into agreement after a change and recomputes what is
    // derived from it. Modes: 0 derived data only, 1 dimension changed,
    // 2 whole cell translated, 3 origin vertex moved, 4 vectors built from
    // lengths and angles, 5 vertices a, b, c moved, 6 lengths changed, 7 to
    // 15 one angle changed (alpha 7-9, beta 10-12, gamma 13-15: the first,
    // the second or both vectors turn). False, with nothing recomputed and
    // no signal, when the cell cannot be built: too few vertices, vertices
    // that span no cell, or angles that make no real cell.
    bool UpdateCell(int mode, bool emitSignal);
    // Changes the dimension (0..3; other values change nothing) and updates
    // the cell; a grown cell that turned left-handed gets c inverted.
    void SetLatticeDimension(int dim, bool emitSignal);
    // A length a cell can take: positive, finite and in the normal range
    // (a smaller one has no finite reciprocal, which the fractional
    // conversions need).
    static bool IsUsableCellLength(double length);
    // Axis 0..2; a length that is not usable is refused (false), an
    // unchanged one does nothing.
    bool SetCellLength(int axis, double length, bool emitSignal, bool constrain);
    // Angle 0..2 (alpha, beta, gamma) in degrees, inside (0, 180); false when
    // refused or when the three angles make no real cell yet (the angle is
    // then stored and the vectors wait for a real triple).
    bool SetCellAngle(int angle, double degrees, bool emitSignal, bool constrain);
    void TranslateCell(double dx, double dy, double dz, bool update, bool emitSignal);
    // Exchanges the lengths and angles of a and b (pair 0), a and c (1) or
    // b and c (2), deforming the cell in place.
    void SwitchCellAxes(int pair, bool emitSignal);
    void RestoreCellLengths();
    // Stores one count (a direction as in RepCount) and rebuilds the replica
    // kinds and the reduced cell. Refused for a direction outside 0..5, a
    // plus count below 2 or a minus count below 1; an unchanged count does
    // nothing.
    bool SetReplicationCount(int direction, int count);

    // ---- Reduced cell (pbcreduced.cpp)
    int MillerIndex(unsigned i) const { return i <= 2 ? m_millerIndex[i] : 0; }
    // Axis 0..2 for h, k, l; the reduced cell is rebuilt in every case.
    void SetMillerIndex(int axis, int value);
    int MillerMultiple(unsigned i) const { return i <= 2 ? m_millerMultiple[i] : 0; }
    // Axis 0..2; multiples below 1 are refused. Rebuilds the reduced cell.
    void SetMillerMultiple(int axis, int value);
    int MillerPointCount() const { return m_millerPointCount; }
    const double* MillerPoint(int i) const;
    int MillerCornerCount(int i) const;
    void MillerPointsCopy(std::vector<Point>& out) const { out = m_millerPoints; }
    void UpdateReducedCell();
    // The corners for the home cell alone, three coordinates per corner.
    void ReducedCellCorners(std::vector<double>& corners);

    // ---- Vertex placement (pbcplacement.cpp)
    // Places the vertex of type (1 O, 2 a, 3 b, 4 c, 5 ab, 6 ac, 7 bc, 8 abc)
    // at the Cartesian point; a combined vertex moves its last component.
    // False when the list is too short for the type or the cell cannot be
    // built from the placed vertex (nothing changed then), and when the
    // result is left-handed (left in place for the caller to restore).
    bool PlaceTV(int type, double x, double y, double z, bool update, bool emitSignal);
    // Moves O; false when the moved origin spans no cell (O goes back).
    bool SetOrigin(double x, double y, double z, bool update, bool emitSignal);
    // Changes lengths so that the image of atomA in replica cellA and that
    // of atomB in replica cellB end distance apart.
    bool SetIntercellDistance(double distance, const CAtom* atomA, const CAtom* atomB, int cellA,
                              int cellB, bool restoreSaved);

    // ---- Lattice system and constraints (pbclattice.cpp)
    int LatticeSystem(int dim) const { return m_latticeSystem[DimensionIndex(dim)]; }
    int LatticeChoice(int dim) const { return m_latticeChoice[DimensionIndex(dim)]; }
    const QStringList& LatticeChoiceNames(int dim) const { return m_latticeChoiceNames[DimensionIndex(dim)]; }
    const QList<int>& LatticeChoiceCodes(int dim) const { return m_latticeChoiceCodes[DimensionIndex(dim)]; }
    // Code of the chosen lattice system of the current dimension; -1 none.
    int LatticeChoiceCode() const;
    bool SetLatticeChoice(int i, int dim);
    void ClassifyLattice();
    void BuildLatticeChoices();
    void ConstrainCellValues();
    void ConstrainCellAfterMove(bool aMoved, bool bMoved, bool cMoved);

    // ---- Special positions (pbcspecialpositions.cpp)
    void UpdateSpecialPositions();
    int SitePointCount() const { return m_sitePointCount; }
    // Site point i (Cartesian) and its tag, the size of its group.
    Point SitePoint(int i) const;
    int SitePointTag(int i) const;

    // ---- Space-group tests and detection (pbcsymmetrytests.cpp)
    // Rows of three doubles per atom: wrapped fractional coordinates and
    // positions moved into the home cell.
    bool IsStructureConsistent(int id, int atomCount, const double* fractional, const double* homeCell,
                               const int* elements, const QMap<int, int>& elementCounts, double tolerance) const;
    bool IsGroupConsistent(int id, const CAtomList* atoms) const;
    bool IsSubgroup(int idA, int idB, double tolerance, int dim) const;
    void DetectSpaceGroup(const CAtomList* atoms);
    void FindApproximateGroups(const CAtomList* atoms);
    int SpaceGroupIdForNumber(int dim, int number) const;
    // operations: one list of rows per coordinate of the dimension.
    CSpaceGroup* FindGroupByOperations(const std::vector<std::vector<CPosFactors>>* operations) const;
    // Detects the group and links every atom that is a symmetry image of an
    // earlier one to its source.
    void DetectSymmetryImages(CAtomList* atoms);

    // ---- Active, possible and approximate groups (pbcspacegroups.cpp)
    // A dimension outside 0..3 means the current one.
    int ActiveSpaceGroup(int dim) const { return m_activeGroup[DimensionIndex(dim)]; }
    int ActivePossibleSpaceGroup(int dim) const;
    int ActivePossibleIndex() const { return m_possibleIndex[m_latticeDim]; }
    int CurrentSpaceGroup(int dim) const { return m_currentGroup[DimensionIndex(dim)]; }
    int ActiveApproximateSpaceGroup(int dim) const;
    int ActiveApproximateIndex() const { return m_approxIndex[m_latticeDim]; }
    int PossibleGroupCount(int dim) const { return m_possibleGroups[DimensionIndex(dim)].size(); }
    int ApproximateGroupCount(int dim) const { return m_approxGroups[DimensionIndex(dim)].size(); }
    QList<int> PossibleGroups(int dim) const { return m_possibleGroups[DimensionIndex(dim)]; }
    QList<int> ApproximateGroups(int dim) const { return m_approxGroups[DimensionIndex(dim)]; }
    bool SetActiveSpaceGroup(int id, bool emitSignal, const CAtomList* atoms);
    // kind 2 Hermann-Mauguin, 3 extended Hermann-Mauguin, 4 Hall symbol.
    bool SetActiveSpaceGroupBySymbol(const QString& text, int kind, bool emitSignal);
    bool ApplyApproximateGroup(const CAtomList* atoms);
    void BuildPossibleGroups(const CAtomList* atoms);
    bool SetActivePossibleSpaceGroup(int position, bool emitSignal, int dim);
    bool SetActivePossibleSpaceGroupByNumber(int id, bool emitSignal, int dim);
    void SetApproximateBaseGroup(int id, bool emitSignal, const CAtomList* atoms);
    void BuildApproximateGroups(const CAtomList* atoms);
    bool SetActiveApproximateIndex(int i, bool notify, int dim);
    bool SetActiveApproximateSpaceGroup(int group, bool notify, int dim);
    void SetSymmetryEnabled(bool enabled);
    void SetEmptyContents(bool empty);
    CSpaceGroup* ActiveSpaceGroupRecord(int dim) const;
    CSpaceGroup* ActivePossibleSpaceGroupRecord(int dim) const;
    CSpaceGroup* ApproximateGroupRecord(int dim) const;
    CSpaceGroup* CurrentGroupRecord(int dim) const;
    QStringList AllGroupLabels(int dim) const;
    QStringList PossibleGroupLabels(int dim) const;
    QStringList ApproximateGroupLabels(int dim) const;

    // ---- Cell geometry (cellgeometry.cpp)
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

signals:
    void activePossibleSpaceGroupChanged();
    void activeSpaceGroupChanged();
    void cellUpdated();

private:
    void CopyCellState(const CPBCData& other);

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

    // The arrays of a structure that the space-group tests read, one row
    // of three doubles per atom in list order.
    struct Structure
    {
        int count = 0;
        std::vector<double> fractional;   // wrapped into the cell
        std::vector<double> homeCell;     // Cartesian, moved into the home cell
        std::vector<int> elements;
        QMap<int, int> elementCounts;
    };
    Structure BuildStructure(const CAtomList* atoms) const;
    bool IsStructureConsistent(int id, const Structure& structure, double tolerance) const;
    // The highest group the structure belongs to within tolerance; 1 when none.
    int HighestConsistentGroup(const Structure& structure, double tolerance) const;

    int DimensionIndex(int dim) const { return dim >= 0 && dim <= 3 ? dim : m_latticeDim; }
    // Vectors, lengths and angles from the vertices (stored when store is
    // set); false for too few or degenerate vertices (nothing stored then).
    bool CellFromVertices(bool store);
    bool VerticesSpanCell();
    // The stored angles describe a cell of the present dimension.
    bool AnglesMakeRealCell() const;
    // Mode 4: the vectors in the standard orientation from the stored
    // lengths and angles; false for angles of no real cell.
    bool BuildStandardVectors();
    // Lengths and angles measured from the vectors.
    void ShapeFromVectors();
    // Modes 7 to 15; false when the turn could not be solved.
    bool TurnVectorsForAngle(int mode);
    // The UpdateCell mode for angle i under its change mode.
    int AngleUpdateMode(int angle) const;
    // The lattice a constrained edit imposes, from the active possible group
    // (when symmetry constrains cell changes) or from the chosen lattice system.
    struct LatticeRule
    {
        double angles[3] = {0, 0, 0};   // required value; 0 for none
        bool trigonal = false;          // equal angles not above 120
        int equalLengths = 0;           // bits of the axes of equal length
    };
    bool GroupLatticeRule(LatticeRule* rule) const;
    LatticeRule ChoiceLatticeRule() const;
    void ApplyRuleToValues(const LatticeRule& rule);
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

    int m_latticeChoice[4] = {-1, 0, 0, 0};
    int m_possibleIndex[4] = {0, 0, 0, 0};
    int m_approxIndex[4] = {-1, -1, -1, -1};
    int m_asymUnitMode = 0;
    double m_cellAngles[3] = {90, 90, 90};
    int m_angleChangeMode[3] = {2, 2, 2};
    double m_latticeVectors[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    bool m_cellChangeAddRemove = false;
    int m_cellChangeMode = 0;
    double m_cellLengths[3] = {4.0, 4.0, 4.0};
    int m_repPlus[3] = {2, 2, 2};
    int m_repMinus[3] = {1, 1, 1};
    bool m_emptyContents = true;
    double m_symmTolerance = 0.01;
    int m_interCellChangeMode = 0;
    int m_latticeDim = 0;
    int m_latticeSystem[4] = {0, 0, 0, 0};
    QStringList m_latticeChoiceNames[4];
    QList<int> m_latticeChoiceCodes[4];
    bool m_angleLocked[3] = {false, false, false};
    int m_millerMultiple[3] = {1, 1, 1};
    std::vector<Point> m_millerPoints;
    std::vector<int> m_millerCornerCounts;
    int m_millerIndex[3] = {0, 0, 0};
    int m_millerPointCount = 0;
    int m_sitePointCount = 0;
    double m_refAngles[3] = {90, 90, 90};
    double m_refLatticeVectors[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double m_refLengths[3] = {4.0, 4.0, 4.0};
    double m_refOrigin[3] = {0, 0, 0};
    CellTransformBlock m_refToCell = {};
    CellTransformBlock m_refFromCell = {};
    std::vector<std::unique_ptr<CPBCVert>> m_vertList;
    int m_currentGroup[4] = {0, 0, 0, 0};
    QList<int> m_approxGroups[4];
    bool m_moveWholeCell = false;
    std::vector<_RepCellType> m_repCellTypes{HomeCell};
    double m_savedLengths[3] = {4.0, 4.0, 4.0};
    bool m_showCellEdges = true;
    bool m_highlightReduced = true;
    bool m_showRepBoundaryAtoms = false;
    bool m_showRepCellEdges = true;
    int m_activeGroup[4] = {1, 1, 1, 1};
    QList<int> m_possibleGroups[4] = {{1}, {1}, {1}, {1}};
    int m_specialPosEntry = -1;
    QList<double> m_sitePointsX;
    QList<double> m_sitePointsY;
    QList<double> m_sitePointsZ;
    QList<int> m_sitePointTags;
    CellTransformBlock m_toCell = {};
    CellTransformBlock m_fromCell = {};
    int m_symmConstraintMode = 3;
    bool m_symmetryEnabled = false;
    int m_viewAsymUnitMode = 0;
    int m_viewSpecialPosMode = 0;
    int m_repContentsView = 2;

    // Set while stored angles that make no real cell wait for the rest of
    // their triple; the update that finds them real builds the vectors anew.
    bool m_anglesPending = false;
    mutable Fractionalization m_fractionalization[2];   // current, reference
};

#endif
