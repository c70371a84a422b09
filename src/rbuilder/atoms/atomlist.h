#ifndef VELORIX_RBUILDER_ATOMS_ATOMLIST_H
#define VELORIX_RBUILDER_ATOMS_ATOMLIST_H

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atompartition.h"
#include "utils/core/error.h"
#include "utils/core/uniqueid.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class CPBCData;
class CPDBData;

// A list of atoms that the holder does not own.
using CAtomPointerList = QList<CAtom*>;

// An atom picked for a geometry operation of the builder, with the periodic
// replica cell it was picked in (0 = the atom's own cell).
struct CRepAtom
{
    CAtom* atom = nullptr; // an atom of the list, not owned
    int replica = 0;
    int extra = 0;

    bool operator==(const CRepAtom& other) const
    {
        return atom == other.atom && replica == other.replica && extra == other.extra;
    }
    bool operator!=(const CRepAtom& other) const { return !(*this == other); }
};

// One geometry of a molecule: an ordered list of atoms that it owns, with
// what belongs to the geometry as a whole (PDB header data, atom groups, the
// builder's picked atoms, a spatial partition for neighbour searches, the
// Z-matrix connection defaults). An atom's tag is its 1-based position; every
// operation that changes order or count renumbers the tags before it
// returns. The molecule document owns its lists; readers fill them and
// writers read them. GUI thread only.
//
// The implementation is spread over files by concern: atomlist.cpp
// (lifecycle, access, tags), atomlistgroups.cpp, atomlistpartition.cpp,
// atomlistqueries.cpp, atomlistedits.cpp, atomlistmarks.cpp,
// atomlistpdb.cpp and atomlistremoval.cpp.
class CAtomList : public QObject
{
    Q_OBJECT

public:
    // ---- Lifecycle and whole-list operations (atomlist.cpp)
    CAtomList();
    CAtomList(const CAtomList& other);
    ~CAtomList() override;

    void Reset(int count);
    CAtomList& CopyFrom(const CAtomList& other);
    CAtomList& operator=(const CAtomList& other) { return CopyFrom(other); }
    bool operator==(const CAtomList& other) const;
    bool operator!=(const CAtomList& other) const { return !(*this == other); }
    void Clear(bool emitTagsChanged);
    int Count() const { return int(m_Atoms.size()); }
    // Grows with new default atoms or shrinks from the end, keeping every
    // reference of the remaining atoms consistent; no signal.
    void SetAtomCount(int count);
    // Hands every atom over to the caller with its bonds and records as they
    // are (pointers between the atoms stay valid) and leaves the list empty;
    // no signal.
    std::vector<std::unique_ptr<CAtom>> TakeAtoms();
    void EmitSelectionChanged(const BRUtil_UniqueID& client);

    const BRUtil_UniqueID& ClientID() const { return m_ClientID; }
    int CoordinateSource() const { return m_CoordinateSource; }
    void SetCoordinateSource(int source) { m_CoordinateSource = source; }
    CAtom* PendingAtom() const { return m_PendingAtom.get(); }
    double AngleLimit() const { return m_AngleLimit; }
    void SetAngleLimit(double limit) { m_AngleLimit = limit; }
    bool UseBonds() const { return m_UseBonds; }
    void SetUseBonds(bool useBonds) { m_UseBonds = useBonds; }
    QList<CRepAtom>& RepAtoms() { return m_RepAtoms; }
    const QList<CRepAtom>& RepAtoms() const { return m_RepAtoms; }

    // ---- Access by position and tag (atomlist.cpp)
    CAtom* AtomAt(int position) const;
    CAtom* AtomByTag(int tag) const { return AtomAt(tag - 1); }
    bool IsValidTag(int tag) const;
    CAtom* GetNthAtom(int n, bool skipDummies) const;
    int IndexOf(const CAtom* atom, bool skipDummies) const;
    bool Contains(const CAtom* atom) const;
    bool IsValidRange(int first, int last) const;
    bool AreBonded(const CAtom* a, const CAtom* b) const;
    bool AreBondedByTags(int tag1, int tag2) const;

    // ---- Position index and tags (atomlist.cpp)
    void AddToIndex(CAtom* atom);
    void RebuildIndex();
    void RenumberTags();
    void BlankAllAtoms();
    void SortByTag();

    // ---- PDB data of the structure (atomlistpdb.cpp)
    const CPDBData& GetPDBData() const;
    bool HasPDBData() const;
    void SetPDBData(const CPDBData& data);
    static const CPDBData& SharedEmptyPDBData();

    // ==== Z-matrix rows, adding and removing atoms, atom order, fragment
    // walks and utilities: atomlistzmatrix.cpp, atomlistaddremove.cpp,
    // atomlistorder.cpp, atomlistfragments.cpp, atomlistutil.cpp.

    // ---- Z-matrix rows (atomlistzmatrix.cpp). Errors are new objects for
    // the caller to report; null means success.
    // Places the atoms of positions first..last (last < first: to the end)
    // from their rows; the first bond along z, else along x.
    std::unique_ptr<CError> InternalToCartesian(bool firstBondAlongZ, int first, int last);
    // Places one atom whose row holds a second bond angle instead of a
    // dihedral.
    std::unique_ptr<CError> BAAToXYZ(CAtom* atom);
    // Keeps a valid row or chooses new reference atoms from the geometry
    // (and the bonds), then measures the row; false when no reference set
    // passed the angle limit (degrees).
    bool ConnectInternalCoordinate(CAtom* atom, double angleLimit, bool useBonds);
    bool ConnectInternalCoordinateByDistance(CAtom* atom);
    // last -1 means the last atom. Does nothing while the rows are the
    // master copy (coordinate source 5).
    std::unique_ptr<CError> UpdateInternalCoordinateData(bool reset, int first, int last, double angleLimit,
                                                         bool useBonds);
    std::unique_ptr<CError> UpdateInternalCoordinateDataByDistance(bool reset, int first, int last);
    bool ConnectPendingAtom();
    void ValidateInternalCoordinates(int first, int last);

    // ---- Adding and removing atoms (atomlistaddremove.cpp). Every removal
    // drops all references to the removed atoms, renumbers the tags,
    // re-derives the rows and emits TagsChanged() once when asked.
    void AddAtom(CAtom* atom, bool connect, bool updatePending);
    void AddAtomCopy(const CAtom& atom, bool connect, bool updatePending);
    void RemoveAtom(CAtom* atom, bool emitTagsChanged);
    void RemoveAtomAt(int position, bool emitTagsChanged);
    void RemoveAtoms(const CAtomPointerList& atoms, bool emitTagsChanged, bool onlyContained);
    void RemoveAtomsAt(const QList<int>& positions, bool emitTagsChanged, bool onlyContained);
    void RemoveElement(int atomicNumber, bool emitTagsChanged);
    void KeepOnlyAtoms(const CAtomPointerList& keep, bool emitTagsChanged);
    // Removes coincident atoms of one element, also periodic images through
    // the cell (may be null) and only among restrictTo when given; true when
    // atoms were removed.
    bool RemoveDuplicateAtoms(double tolerance, const CPBCData* cell, const CAtomPointerList* restrictTo,
                              bool emitTagsChanged);

    // ---- Atom order (atomlistorder.cpp). Each renumbers the tags and
    // signals TagsChanged() when asked and the order changed.
    bool MoveAtom(int from, int to, bool updateRows, bool emitTagsChanged);
    bool SwapAtoms(int a, int b, bool emitTagsChanged);
    // False unless order holds every atom of the list exactly once.
    bool SetAtomOrder(const std::vector<CAtom*>& order, bool emitTagsChanged);
    bool MoveHydrogensToEnd(bool emitTagsChanged);
    // Reorders along the bond network for a well-conditioned Z-matrix,
    // keeping the first keep atoms in place; keep < 0 also chooses the
    // first atom. True when an atom moved.
    bool ReorderForZMatrix(int keep, bool emitTagsChanged);
    bool ReorderByBonding(int keep, bool emitTagsChanged);
    // The weighted centre of the largest connected fragment (weighting as
    // for GetCenter); returns its size.
    int LargestFragmentCentre(double* out, int weighting) const;

    // ---- Fragments and torsion search (atomlistfragments.cpp)
    // Appends the atoms of this list connected to start, depth first, never
    // passing stop.
    void CollectConnected(CAtom* start, CAtomPointerList& out, bool clear, CAtom* stop) const;
    void SetFragmentMoveMarksFrom(bool set, CAtom* start);
    bool HasFragmentMoveMarksFrom(bool all, CAtom* start) const;
    // Whether b's side of the bond a-b holds one of the atoms.
    bool BondSideContainsAny(CAtom* a, CAtom* b, const CAtomPointerList& atoms) const;
    // Appends the branch beyond the bond from-atom; a branch that reaches a
    // stop atom empties out and gives false.
    static bool CollectBranch(CAtom* from, CAtom* atom, const CAtomPointerList& stopAll,
                              const CAtomPointerList& skip, CAtomPointerList& out);
    // The atom of this fragment to join to targetAtom of target.
    CAtom* ChooseHotAtom(const CAtomList* target, CAtom* targetAtom, bool pairValences) const;
    // The least crowded turn (degrees) of g's side about the bond g-i, and
    // its matrix (16 doubles, column-major). The planar rules measure bonds
    // across the faces of cell, when given, to the partners' images.
    static double FindBestTorsion(bool usePlanarRules, CAtom* g, CAtom* i, double* m,
                                  const CPBCData* cell = nullptr);
    // The same for a's side about the axis from a to the midpoint of b, c.
    static double FindBestTwoAnchorRotation(CAtom* a, CAtom* b, CAtom* c, double* m);

    // ---- Atom-list utilities (atomlistutil.cpp)
    bool IsRepAtom(const CAtom* atom) const;
    CRepAtom GetRepAtom(int position) const;
    int IndexOfRepAtom(const CRepAtom& record) const;
    int IndexOfRepAtom(const CAtom* atom, int replica) const;
    void AddRepAtom(const CRepAtom& record);
    void AddRepAtom(CAtom* atom, int replica);
    void RemoveRepAtom(const CRepAtom& record);
    void RemoveRepAtom(const CAtom* atom, int replica);
    void RemoveRepAtomAt(int position);
    // Both need another list of the same length, atom for atom.
    void CopyConnectivity(const CAtomList& other);
    void CopyInternalCoordinatesFrom(const CAtomList& other);
    void ElementHistogram(std::vector<int>& counts) const;
    void GetElementSymbols(QStringList& symbols) const;
    void MoveCenterToOrigin(int weighting);
    void SetHotAtomByTag(int tag);
    // Tag pairs (later, earlier) of atoms not farther apart than the
    // distance, which must not exceed the partition's cell edge of 6.
    void FindCloseContacts(double distance, std::vector<int>& pairs);
    bool HasSelectionMembers(bool all, const BRUtil_UniqueID& key) const;
    // The weight of an atom for centres: 1 average mass, 2 isotopic mass,
    // 3 element number (real elements only), anything else 1.
    static double AtomWeight(const CAtom* atom, int weighting);

    // ==== End of the Z-matrix, add/remove, order, fragment and utility
    // members.

    // ---- Spatial partition (atomlistpartition.cpp)
    void RebuildPartitions();
    void ClearPartitions();
    void SetUsePartitions(bool on);
    bool UsePartitions() const { return m_UsePartitions; }
    const CALPartitionVector& Partitions() const { return m_Partitions; }
    // The nearest atom among positions 0..last, heavy atoms first; the row's
    // own NA when set and not excluded.
    CAtom* NearestEarlierAtom(double* distance, CAtom* atom, int last, const CAtomPointerList& excluded) const;

    // ---- Atom groups (atomlistgroups.cpp)
    CAtomGroupList& GetGroups() { return m_Groups; }
    const CAtomGroupList& GetGroups() const { return m_Groups; }
    void GetTagsByElement(const QStringList& symbols, std::vector<int>& tags) const;
    void CopyGroupsFrom(const CAtomList& other);
    // Sets (or clears) the flag of one identity in every atom's selection
    // record.
    void SetSelectionFlagAll(const BRUtil_UniqueID& key);
    void ClearSelectionFlagAll(const BRUtil_UniqueID& key);

    // ---- Queries (atomlistqueries.cpp)
    int AtomCount(bool skipDummies) const;
    int BondCount(bool skipDummies) const;
    int CountElement(int element) const;
    void CountElements(QMap<int, int>& counts) const;
    int CountAtomsInLayer(int layer) const;
    void CountLayers(int& low, int& medium, int& high) const;
    int CountAtomsWithMass(int isotopologue, double mass) const;
    double TotalNuclearCharge() const;
    int RealNuclearCharge() const;
    int CoreElectronCount() const;
    int CountNegativeOptFlags() const;
    int CountNonDefaultOptFlags(bool allCoordinates) const;
    int MaxAtomicNumber() const;
    int MinAtomicNumber() const;
    int MaxBondCount() const;

    bool HasBonds() const;
    bool HasMMData() const;
    bool HasMasses() const;
    bool HasIsotopologueMass(int isotopologue) const;
    bool HasONIOMData() const;
    bool HasMMTyping() const;
    bool HasInternalCoordinates() const;
    bool HasHighLayerAtoms() const;
    bool HasMediumLayerAtoms() const;
    bool HasLowLayerAtoms() const;
    bool HasHigherLayerThan(const CAtom* atom) const;
    bool HasHiddenGroups() const;
    bool HasSameElements(const CAtomList& other) const;
    bool HasSameGeometry(const CAtomList& other, double tolerance) const;
    bool AllOptFlagsSet(bool allCoordinates) const;
    bool HasFragmentMoveMarks(bool all) const;
    bool IsFromSymmetryOperation(const CAtom* atom, int operation) const;
    bool MatchesResidue(const CAtom* atom, const QString& residueName, const QString& chainID,
                        int residueNumber) const;
    bool HasZMatrix() const { return true; }

    CAtom* FindHotAtom() const;
    CAtom* FindDefaultHotAtom() const;
    CAtom* FindAtomNear(const double* point, double tolerance, bool perAxis) const;
    CAtom* FindAtomOfElementNear(int element, const double* point, double tolerance, bool perAxis) const;
    int FindIsotopologueByMasses(const std::vector<double>& masses, bool isotopic) const;
    CAtom* ReactionCoordinateAtom(int n) const;
    void ReactionCoordinateValues(double* first, double* second) const;
    void ReactionCoordinateKinds(bool* first, bool* second) const;
    bool LastReactionCoordinateIsAngular() const;
    void GetAtoms(CAtomPointerList& out) const;
    void CollectAtomsOfElement(CAtomPointerList& out, int element) const;

    void GetMinCoordinates(double* out) const;
    void GetMaxCoordinates(double* out) const;
    // weighting: 1 average mass, 2 isotopic mass, 3 element number (real
    // elements only), anything else 1 per atom.
    void GetCenter(double* out, int weighting, bool normalise) const;
    void GetSecondMoments(double* const* rows, int weighting, bool absolute) const;
    double BoundingRadius(const double* centre) const;

    // ---- Bulk edits (atomlistedits.cpp)
    void Translate(const double* vector);
    void ShiftOrigin(double x, double y, double z);
    void Transform(const double* matrix);
    void MultiplyCoordinates(double* const* rows, bool transpose);
    void Rotate(double angle, const double* direction, const double* point);
    void MirrorZ();
    void SaveCoordinates();
    void RestoreCoordinates();
    void Scale(double factor);
    void ScaleAngles(double factor);

    void SetAllOptFlags(bool allCoordinates);
    void ClearAllOptFlags();
    void ClearUndefinedOptFlags();

    void SetAllLayers(int layer);
    void NormalizeTwoLayers();

    void ResetAtomTypes(bool resetCharges);
    void ResetAtomTypesOf(const std::vector<CAtom*>& atoms, bool resetCharges);

    bool RemoveBonds(bool inCell, bool crossCell, int bondingState);
    void DeleteAllBondLists();

    void SetFragmentMoveMarks(bool on);
    void ClearPathMarks();

    void ClearInternalCoordinates(int first, int last);
    void ValidateInternalCoordinate(CAtom* atom);
    void RemoveReferencesTo(CAtom* atom, const CAtom* gone);
    void PrepareInternalCoordinates(bool) {}

    // ---- Marks and data transfer (atomlistmarks.cpp)
    void ClearMarkFlags(const BRUtil_UniqueID& client);
    void ClearAllMarks();
    void SetMarksActive(bool active, const BRUtil_UniqueID* client);
    void SetHotAtom(CAtom* atom);
    void UpdateHotAtomMarks(bool show);
    void SetAllBuilderPicks(bool on);

    void CopyChargesFrom(const CAtomList& other);
    void CopyChargeFrom(int kind, const CAtomList& other);
    void CopyMassesFrom(const CAtomList& other);
    void CopyMMTypesFrom(const CAtomList& other);
    int CopyPDBDataFrom(const CAtomList& other);
    void CopyOptFlagsFrom(const CAtomList& other);
    void CopyCoordinatesFrom(const CAtomList& other);
    void CopyMarksFrom(const CAtomList& other);

    // ---- Perception and typing (atomlisttyping.cpp), ONIOM link atoms
    //      (atomlistlinks.cpp), stereo descriptors (atomliststereo.cpp)
    // The molecule's update runs, after every edit: PerceiveConjugation,
    // PerceiveRings, UpdateMMTypes(true), UpdateLinkAtoms.
    void PerceiveConjugation();
    void PerceiveRings();
    bool HasFreeValence() const;
    void UpdateMMTypes(bool assignCharges);
    void AssignResidueCharges();
    void UpdateLinkAtoms();
    void CopyONIOMDataFrom(const CAtomList& other);
    void AssignStereochemistry();
    void AssignCumuleneRS(CAtom* centre);
    // The first atom; null for an empty list.
    CAtom* FirstAtom() const { return m_Atoms.empty() ? nullptr : m_Atoms.front().get(); }
    // The last atom; null for an empty list.
    CAtom* LastAtom() const { return m_Atoms.empty() ? nullptr : m_Atoms.back().get(); }
    // How often the atoms were replaced as a whole (Reset, and copies and undo through it).
    int ResetCount() const { return m_ResetCount; }
    // Tags, in atom order, of the atoms that have another atom not farther
    // away than the distance (at most the partition's cell edge of 6): each
    // atom once, so many atoms at one point cost no list of all their pairs.
    void FindAtomsInCloseContact(double distance, std::vector<int>& tags);

signals:
    void SelectionChangedSignal(const BRUtil_UniqueID& client);
    void TagsChanged();

private:
    // Removal steps shared by the removal operations (atomlistaddremove.cpp):
    // drop every reference to the atoms and delete those of this list, then
    // renumber, re-derive the rows and signal.
    void RemoveAtomsInOrder(const CAtomPointerList& atoms);
    void FinishRemoval(bool emitTagsChanged);

    // Lifecycle helpers (atomlist.cpp).
    void CopyAtomRemapped(const CAtomList& other, const CAtom* source, CAtom* target) const;
    CAtom* MapAtomFrom(const CAtomList& other, CAtom* atom) const;
    void DeleteAllAtoms();
    void DropPendingReferences();

    // The ONIOM layer of an atom (High without a record of its own).
    static int LayerOf(const CAtom* atom);

    // Removes the atoms from a position to the end with every reference to
    // them, without signal (atomlistremoval.cpp).
    void RemoveTrailingAtoms(int first);

    // The atom a link atom replacing atom binds to, in a layer above the
    // given one (atomlistlinks.cpp).
    CAtom* FindLinkPartner(const CAtom* atom, int layer) const;
    // The atoms in list order, for the typing passes (atomlisttyping.cpp).
    std::vector<CAtom*> AtomsInOrder() const;
    // R/S and E/Z descriptors from the priority numbers of a descriptor run
    // (atomliststereo.cpp).
    void AssignRS();
    void AssignEZ();

    std::vector<std::unique_ptr<CAtom>> m_Atoms;
    std::vector<CAtom*> m_PositionIndex; // not owning; entries at and above the count are never read
    BRUtil_UniqueID m_ClientID;
    int m_CoordinateSource = 0; // 0 unset, 4 Cartesian, 5 internal to derive, 6 fractional to convert
    bool m_UsePartitions = false;
    CALPartitionVector m_Partitions;
    std::unique_ptr<CPDBData> m_PDBData;
    std::unique_ptr<CAtom> m_PendingAtom;
    QList<CRepAtom> m_RepAtoms;
    double m_AngleLimit = 180.0;
    bool m_UseBonds = false;
    CAtomGroupList m_Groups;
    int m_ResetCount = 0;
};

#endif
