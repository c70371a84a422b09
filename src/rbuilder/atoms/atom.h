#ifndef VELORIX_RBUILDER_ATOMS_ATOM_H
#define VELORIX_RBUILDER_ATOMS_ATOM_H

#include "rbuilder/atoms/massdata.h"

#include <QString>
#include <QVector>
#include <memory>
#include <unordered_map>
#include <vector>

class CAtomMarkMap;
class CAtomSelectionData;
class CBondList;
class CError;
class CInternalCoord;
class CMMData;
class CONIOMData;
class CPDBAtomData;
class CSymmetryOrigin;

// The bonding summary of an atom (CAtom::BondSummary): bond counts by kind,
// the sigma and capped pi counts, the valence electrons left over and the
// formal oxidation number.
struct CBondSummary
{
    int singleCount = 0;
    int doubleCount = 0;
    int tripleCount = 0;
    int aromaticCount = 0;
    int excessPi = 0; // the part of the pi count that the cap removed
    int oxidationNumber = 0;
    int sigmaCount = 0; // bonds to partners that are not dummy atoms
    int piCount = 0;    // at most 2 with a triple bond, else at most 1
    int loneElectrons = 0;
};

// One atom of one geometry, owned by its atom list. A plain value class: it
// can be copied, assigned and compared. Besides its fixed part it has up to
// eight optional records (bonds, charges, Z-matrix row, ONIOM, PDB,
// symmetry origin, selections, marks); the atom owns a record only while it
// differs from the empty one, and readers of an unset record get one shared
// empty default, never null. Change a record by copying it, changing the
// copy and storing it back with its setter. GUI thread only.
class CAtom
{
public:
    enum Flag : unsigned {
        ResonantFlag = 0x1,
        FiveRingFlag = 0x2,
        SixRingFlag = 0x4,
        FusedRingFlag = 0x8,
        ConjugationCandidateFlag = 0x10,
        CleanFixedFlag = 0x20,
        HydrogenScratchFlag = 0x40,
        HiddenFlag = 0x4000,
        FragmentMoveFlag = 0x10000,
        PathMarkFlag = 0x100000, // scratch mark of the stereo path test
        WalkMarkFlag = 0x200000,
        HotAtomFlag = 0x800000,
        LayerSelectedFlag = 0x20000, // chosen in the layer selection tool
        LayerInRangeFlag = 0x40000,  // within the layer tool's last distance
    };
    static constexpr unsigned InitialFlags = 0x1500; // all three optimisation flags 1

    enum TypeState { TypeUnassigned = 0, TypeByRules = 1, TypeClosestMatch = 2, TypeExplicit = 3 };
    enum ChargeSource { NoChargeSource = 0, ChargeAssigned = 1, ChargeExplicit = 3 };

    CAtom();
    CAtom(int atomicNumber, double x, double y, double z);
    CAtom(const CAtom& other);
    ~CAtom();
    CAtom& operator=(const CAtom& other);
    // Compares everything but the CIP work members.
    bool operator==(const CAtom& other) const;
    bool operator!=(const CAtom& other) const { return !(*this == other); }

    void Clear();
    void Set(int atomicNumber, double x, double y, double z);

    // Element.
    int AtomicNumber() const { return m_atomicNumber; }
    // A new element resets the isotope masses, the MM charge and its source,
    // the residue template and the three MM types.
    void SetAtomicNumber(int atomicNumber);
    const char* GetSymbol() const;
    void CopySymbol(char* buffer) const;
    double NuclearCharge() const;
    int CoreElectronCount() const;
    int RealElementNumber() const;
    bool IsHalogen(bool includeHydrogen) const;
    bool IsDummy() const;
    bool IsOpenValence() const;
    int MaxBondType() const;
    bool IsHydrogenLikeTerminal() const;
    bool HasFewerThanTwoBonds() const;
    bool IsONIOMBoundary(int layer, int otherLayer) const;
    bool BondedToHigherLayer() const;

    // Typing fields, per force field 0 UFF, 1 Dreiding, 2 AMBER.
    int GetMMType(int forceField) const;
    int GetMMTypeState(int forceField) const;
    // A state of -1 leaves the state as it is.
    void SetMMType(int index, int forceField, int state);
    int GetChargeSource() const { return m_ChargeSource; }
    void SetChargeSource(int source) { m_ChargeSource = source; }
    int GetResidueTemplateCode() const { return m_ResidueTemplateCode; }
    void SetResidueTemplateCode(int code) { m_ResidueTemplateCode = code; }
    QString ResidueTemplateName() const;
    bool HasMMInfo() const;

    // MM charge (charge kind 5). With keepExplicit an automatic charge
    // (source 1) does not replace an explicit one (source 3).
    double GetMMCharge() const;
    void SetMMCharge(double charge, int source, bool keepExplicit);

    // Fixed members.
    int Tag() const { return m_Tag; }
    void SetTag(int tag) { m_Tag = tag; }
    unsigned Flags() const { return m_Flags; }
    void SetFlags(unsigned flags) { m_Flags = flags; }
    bool HasFlag(unsigned flag) const { return (m_Flags & flag) != 0; }
    void SetFlag(unsigned flag, bool on) { m_Flags = on ? (m_Flags | flag) : (m_Flags & ~flag); }
    const double* Position() const { return m_Position; }
    void SetPosition(double x, double y, double z);
    void SetPosition(const double* position);
    const double* SavedPosition() const { return m_SavedPosition; }
    void SetSavedPosition(const double* position);
    int FileSerial() const { return m_FileSerial; }
    void SetFileSerial(int serial) { m_FileSerial = serial; }
    int OxidationNumber() const { return m_OxidationNumber; }
    void SetOxidationNumber(int number) { m_OxidationNumber = number; }
    int WalkLayer() const { return m_WalkLayer; }
    void SetWalkLayer(int layer) { m_WalkLayer = layer; }
    int LoneElectrons() const { return m_LoneElectrons; }
    void SetLoneElectrons(int electrons) { m_LoneElectrons = electrons; }

    // Optimisation flags of the bond, angle and dihedral coordinates: 1, -1
    // or 0.
    void SetBondOptFlag(int value);
    void SetAngleOptFlag(int value);
    void SetDihedralOptFlag(int value);
    void SetOptFlags(int bond, int angle, int dihedral);
    // Coordinate 0 bond, 1 angle, 2 dihedral; 0 for any other coordinate.
    int GetOptFlag(int coordinate) const;
    int NegativeOptFlagCount() const;
    void SetWalkMark(bool on);

    // Optional records: getters never create; Has... is true only for an
    // own, non-empty record; setters store a copy, or free the own record
    // when given an empty one.
    const CBondList& GetBondList() const;
    bool HasBondList() const;
    void SetBondList(const CBondList& bonds);
    void DeleteBondList();
    bool RemoveBondsByCell(bool removeInCell, bool removeCrossCell, int bondingState);

    const CMMData& GetMMData() const;
    bool HasMMData() const;
    void SetMMData(const CMMData& charges);

    const CInternalCoord& GetInternalCoord() const;
    bool HasInternalCoord() const;
    // Stores the row with this atom as its atom; returns the own row, or
    // null when the row was empty.
    CInternalCoord* SetInternalCoord(const CInternalCoord& row);

    bool HasMassData() const;
    void SetMassData(const CMassData& masses);

    const CONIOMData& GetONIOMData() const;
    bool HasONIOMData() const;
    void SetONIOMData(const CONIOMData& data);

    const CPDBAtomData& GetPDBData() const;
    bool HasPDBData() const;
    void SetPDBData(const CPDBAtomData& data);

    const CSymmetryOrigin& GetSymmetryOrigin() const;
    bool HasSymmetryOrigin() const;
    CSymmetryOrigin* SetSymmetryOrigin(const CSymmetryOrigin& origin);

    const CAtomSelectionData& GetSelectionData() const;
    bool HasSelectionData() const;
    CAtomSelectionData& EnsureSelectionData();
    void SetSelectionData(const CAtomSelectionData& data);
    void ReleaseEmptySelectionData();

    const CAtomMarkMap& GetMarks() const;
    bool HasMarks() const;
    void SetMarks(const CAtomMarkMap& marks);

    // Coordinates (the saved position is never touched).
    // Transforms the position by a 4x4 column-major matrix in a mode of
    // CMathUtil::TransformPoint.
    void ApplyMatrix(const double* matrix, int mode);
    // position := M p, or M^T p with transposed; M as three row pointers.
    void ApplyMatrix3(double* const* rows, bool transposed);
    // Turns the position by an angle (degrees) about the axis through point
    // along direction.
    void RotateAboutAxis(double angle, const double* direction, const double* point);
    // Scales the position and a defined Z-matrix bond length.
    void Scale(double factor);
    // Moves the atom to take its own Z-matrix row's bond length, angle and
    // dihedral; returns an error (the caller owns it) when a reference triple
    // is collinear.
    std::unique_ptr<CError> PlaceFromInternalCoord();

    // Bonding analysis.
    void BondSummary(CBondSummary& summary) const;
    int RemainingValence(int usedBonds) const;
    // Finds the distinct rings of three to six atoms through the atom and
    // sets its ring marks; -1 when it lies in more rings than can be held.
    int FindRings(int& ringCount, int* ringSizes, int** rings);

    // Force-field typing by rules: each writes only its own force field's
    // type and state. AssignMMTypes runs the three where the type is 0.
    void AssignUFFType();
    void AssignDreidingType();
    void AssignAmberType();
    void AssignMMTypes();

    // Stereo descriptors. The partners that count as CIP neighbours (real
    // elements, not an excluded atom), in bond-list order; with orders
    // sorted by bond order and priority, and the result is the bonding
    // pattern code (8 without orders or for any other pattern).
    int GetCIPNeighbours(std::vector<CAtom*>& out, bool withOrders, const CAtom* excluded1 = nullptr,
                         const CAtom* excluded2 = nullptr) const;
    // Fills m_CIPNeighbourPriorities from the partners' priority numbers
    // for a refinement iteration (1, 2, ...).
    void BuildCIPNeighbourPriorities(int iteration);

    // Work members of the CIP descriptors; neither copied nor compared.
    int m_CIPPriority = -1;
    int m_RSDescriptor = 0;
    QVector<int> m_CIPNeighbourPriorities;
    // The layer selection tool's mark (0 none, 1 centre or within distance,
    // k reached over k - 1 bonds); scratch, neither copied nor compared.
    int m_LayerMark = 0;

    // Isotopologue masses; their element number follows the atom's.
    CMassData massData;

private:
    // Electron domains the atom wants (2 linear, 3 trigonal, 4 tetrahedral)
    // and the bonds it could still form.
    int WantedGeometryCode(int& remainingValence) const;
    int CollectRings();
    bool ExtendRingWalk(CAtom* atom, int& row);
    int OptFlagFromBits(unsigned plusBit, unsigned minusBit) const;
    void SetOptFlagBits(int value, unsigned plusBit, unsigned minusBit);
    int OwnONIOMLayer() const;

    int m_ChargeSource = NoChargeSource;
    int m_ResidueTemplateCode = -1;
    int m_atomicNumber = 0;
    int m_MMTypes[3] = { 0, 0, 0 };      // UFF, Dreiding, AMBER type indices
    int m_MMTypeStates[3] = { 0, 0, 0 }; // their TypeState
    unsigned m_Flags = InitialFlags;
    double m_Position[3] = { 0, 0, 0 };
    double m_SavedPosition[3] = { 0, 0, 0 };
    int m_FileSerial = 0;
    int m_OxidationNumber = 0;
    int m_WalkLayer = 0;
    int m_Tag = 0;
    int m_LoneElectrons = 0;

    std::unique_ptr<CBondList> m_Bonds;
    std::unique_ptr<CMMData> m_Charges;
    std::unique_ptr<CInternalCoord> m_InternalCoord;
    std::unique_ptr<CONIOMData> m_ONIOMData;
    std::unique_ptr<CPDBAtomData> m_PDBData;
    std::unique_ptr<CSymmetryOrigin> m_SymmetryOrigin;
    std::unique_ptr<CAtomSelectionData> m_SelectionData;
    std::unique_ptr<CAtomMarkMap> m_Marks;
};

// While one lives, CAtom::FindRings keeps what it found for each atom and
// gives it back when that atom is searched again: for an analysis that
// searches every atom more than once (ring marks, then force-field types)
// while no bond changes. The owner makes it on the stack around that
// analysis; one at a time.
class CRingSearchMemo
{
public:
    CRingSearchMemo();
    ~CRingSearchMemo();
    CRingSearchMemo(const CRingSearchMemo&) = delete;
    CRingSearchMemo& operator=(const CRingSearchMemo&) = delete;

    struct Record;

private:
    std::unique_ptr<std::unordered_map<const CAtom*, Record>> m_Records;
};

#endif
