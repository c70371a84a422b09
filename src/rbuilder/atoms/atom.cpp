/*
 * Implements the value behaviour of a single atom: construction, copying, comparison, element and
 * force-field data, optimisation flags and the optional records. Each optional record sits in its
 * own pointer, and a getter falls back to a shared empty default when that pointer is null. The
 * constructors create those defaults before anything can read them. Setters store a copy or free
 * the slot, mostly through StoreRecord, so a reference from a getter must not be kept across a
 * setter call for the same record. Changing the element also discards the typing, charge and
 * masses that depended on it.
 */
#include "rbuilder/atoms/atom.h"

#include "main/app/isotopes.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/atomselectiondata.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/atoms/mmdata.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/residuetemplate.h"

#include <QCoreApplication>
#include <QtGlobal>
#include <cstring>

namespace {

// The empty records that atoms without a record of their own read. Made by
// the first atom, deleted when the application object ends.
struct SharedDefaults
{
    CBondList* bonds = nullptr;
    CMMData* charges = nullptr;
    CInternalCoord* internalCoord = nullptr;
    CONIOMData* oniomData = nullptr;
    CPDBAtomData* pdbData = nullptr;
    CAtomSelectionData* selectionData = nullptr;
    CSymmetryOrigin* symmetryOrigin = nullptr;
    CAtomMarkMap* marks = nullptr;
};

SharedDefaults defaults;

template <typename Record> void DeleteDefault(Record*& record)
{
    delete record;
    // The null pointer lets EnsureSharedDefaults build the record anew if another atom is made
    // later.
    record = nullptr;
}

void DeleteSharedDefaults()
{
    DeleteDefault(defaults.bonds);
    DeleteDefault(defaults.charges);
    DeleteDefault(defaults.internalCoord);
    DeleteDefault(defaults.oniomData);
    DeleteDefault(defaults.pdbData);
    DeleteDefault(defaults.selectionData);
    DeleteDefault(defaults.symmetryOrigin);
    DeleteDefault(defaults.marks);
}

template <typename Record> void CreateDefault(Record*& record)
{
    if (!record)
        record = new Record();
}

void EnsureSharedDefaults()
{
    // The bond default doubles as the sign that the clean-up routine is registered, so one set of
    // defaults registers it once. After the clean-up it is null again, and the next atom registers
    // the routine afresh.
    if (!defaults.bonds) {
        defaults.bonds = new CBondList();
        qAddPostRoutine(DeleteSharedDefaults);
    }
    CreateDefault(defaults.charges);
    CreateDefault(defaults.internalCoord);
    CreateDefault(defaults.oniomData);
    CreateDefault(defaults.pdbData);
    CreateDefault(defaults.selectionData);
    CreateDefault(defaults.symmetryOrigin);
    CreateDefault(defaults.marks);
}

// Stores a copy of a record in an atom's own slot, or frees the slot when
// the record is empty.
template <typename Record>
void StoreRecord(std::unique_ptr<Record>& own, const Record& record, bool empty)
{
    if (empty) {
        own.reset();
        return;
    }
    if (!own)
        own = std::make_unique<Record>();
    // A caller may pass the atom's own record back, as its getter returns a reference to it; there
    // is then nothing to copy.
    if (own.get() != &record)
        *own = record;
}

// Only logs the mismatch; callers go on and store the masses all the same. File and line are
// passed in so that the message names the place of the check.
void WarnMassDataElement(const char* file, int line)
{
    qWarning("ASSERT: \"%s\" in %s (%d)", "massData.AtomicNumber() == m_atomicNumber", file, line);
}

} // namespace

CAtom::CAtom()
{
    // Must come first, as the getters dereference the shared defaults without a check. The other
    // constructors delegate to this one and so get them too.
    EnsureSharedDefaults();
    Clear();
}

CAtom::CAtom(int atomicNumber, double x, double y, double z)
    : CAtom()
{
    SetAtomicNumber(atomicNumber);
    SetPosition(x, y, z);
    SetSavedPosition(m_Position);
}

CAtom::CAtom(const CAtom& other)
    : CAtom()
{
    *this = other;
}

CAtom::~CAtom() = default;

// Returns the atom to its unset state and frees all eight optional records, after which their
// getters read the shared defaults. References obtained from the own records earlier are invalid
// from here on.
void CAtom::Clear()
{
    m_ChargeSource = NoChargeSource;
    m_ResidueTemplateCode = -1;
    m_atomicNumber = 0;
    for (int i = 0; i < 3; ++i) {
        m_MMTypes[i] = 0;
        m_MMTypeStates[i] = TypeUnassigned;
        m_Position[i] = 0;
        m_SavedPosition[i] = 0;
    }
    // InitialFlags is 0x100 + 0x400 + 0x1000, the plus bits of bond, angle and dihedral, so
    // GetOptFlag gives 1 for all three.
    m_Flags = InitialFlags;
    m_FileSerial = 0;
    m_OxidationNumber = 0;
    m_WalkLayer = 0;
    m_Tag = 0;
    m_LoneElectrons = 0;
    m_CIPPriority = -1;
    m_RSDescriptor = 0;
    massData.Reset(0);
    m_Bonds.reset();
    m_Charges.reset();
    m_InternalCoord.reset();
    m_ONIOMData.reset();
    m_PDBData.reset();
    m_SymmetryOrigin.reset();
    m_SelectionData.reset();
    m_Marks.reset();
}

void CAtom::Set(int atomicNumber, double x, double y, double z)
{
    // Clears first, so bonds, charges, selections and all other records of the former atom are
    // lost, not just its element and position.
    Clear();
    SetAtomicNumber(atomicNumber);
    SetPosition(x, y, z);
    SetSavedPosition(m_Position);
}

// Copies plain members directly and optional records through their setters, which give this atom
// its own copies. Bond partners belong to the source's geometry; a copy meant for another list
// needs them mapped, as CAtomList::CopyConnectivity does.
CAtom& CAtom::operator=(const CAtom& other)
{
    if (&other == this)
        return *this;
    m_Tag = other.m_Tag;
    m_ChargeSource = other.m_ChargeSource;
    m_ResidueTemplateCode = other.m_ResidueTemplateCode;
    // Assigned directly because SetAtomicNumber would reset the charge source and template code
    // copied just above.
    m_atomicNumber = other.m_atomicNumber;
    for (int i = 0; i < 3; ++i) {
        m_MMTypes[i] = other.m_MMTypes[i];
        m_MMTypeStates[i] = other.m_MMTypeStates[i];
        m_Position[i] = other.m_Position[i];
        m_SavedPosition[i] = other.m_SavedPosition[i];
    }
    m_FileSerial = other.m_FileSerial;
    SetSelectionData(other.GetSelectionData());
    m_WalkLayer = other.m_WalkLayer;
    m_LoneElectrons = other.m_LoneElectrons;
    m_OxidationNumber = other.m_OxidationNumber;
    m_Flags = other.m_Flags;
    SetBondList(other.GetBondList());
    SetMMData(other.GetMMData());
    SetInternalCoord(other.GetInternalCoord());
    // massData is a public member and can be changed without the element, so the agreement is
    // checked here before the masses are taken over.
    if (other.massData.AtomicNumber() != other.m_atomicNumber)
        WarnMassDataElement(__FILE__, __LINE__);
    massData = other.massData;
    SetONIOMData(other.GetONIOMData());
    SetPDBData(other.GetPDBData());
    SetSymmetryOrigin(other.GetSymmetryOrigin());
    SetMarks(other.GetMarks());
    return *this;
}

// Records are compared through their getters, so an unset one takes part as the shared empty
// default. Positions must be exactly equal; there is no tolerance.
bool CAtom::operator==(const CAtom& other) const
{
    for (int i = 0; i < 3; ++i) {
        if (m_MMTypes[i] != other.m_MMTypes[i] || m_MMTypeStates[i] != other.m_MMTypeStates[i]
            || m_Position[i] != other.m_Position[i] || m_SavedPosition[i] != other.m_SavedPosition[i])
            return false;
    }
    return m_Tag == other.m_Tag && m_ChargeSource == other.m_ChargeSource
           && m_ResidueTemplateCode == other.m_ResidueTemplateCode && m_atomicNumber == other.m_atomicNumber
           && m_FileSerial == other.m_FileSerial && m_WalkLayer == other.m_WalkLayer
           && m_LoneElectrons == other.m_LoneElectrons && m_OxidationNumber == other.m_OxidationNumber
           && m_Flags == other.m_Flags && GetBondList() == other.GetBondList()
           && GetMMData() == other.GetMMData() && GetInternalCoord() == other.GetInternalCoord()
           && massData == other.massData && GetONIOMData() == other.GetONIOMData()
           && GetPDBData() == other.GetPDBData() && GetSelectionData() == other.GetSelectionData()
           && GetSymmetryOrigin() == other.GetSymmetryOrigin() && GetMarks() == other.GetMarks();
}

// Element ------------------------------------------------------------------

void CAtom::SetAtomicNumber(int atomicNumber)
{
    // Setting the element the atom already has keeps its types, charge and masses.
    if (atomicNumber == m_atomicNumber)
        return;
    m_atomicNumber = atomicNumber;
    massData.Reset(atomicNumber);
    if (m_Charges) {
        // Goes through a copy and SetMMData so that the record is freed if the MM charge was all
        // it held. The other charge kinds are kept.
        CMMData charges = *m_Charges;
        charges.SetCharge(CMMData::MM, HUGE_VAL);
        SetMMData(charges);
    }
    m_ChargeSource = NoChargeSource;
    m_ResidueTemplateCode = -1;
    for (int i = 0; i < 3; ++i) {
        m_MMTypes[i] = 0;
        m_MMTypeStates[i] = TypeUnassigned;
    }
}

const char* CAtom::GetSymbol() const
{
    return ElementRecord(m_atomicNumber).symbol;
}

void CAtom::CopySymbol(char* buffer) const
{
    if (!buffer)
        return;
    // Symbols have at most two letters, so three characters hold any of them
    // with its terminator.
    std::strncpy(buffer, GetSymbol(), 3);
}

double CAtom::NuclearCharge() const
{
    // Numbers above 109 give 0; among them are 113 to 115, which MaxBondType treats as
    // placeholders for a bond type.
    return (m_atomicNumber >= 1 && m_atomicNumber <= 109) ? double(m_atomicNumber) : 0.0;
}

int CAtom::CoreElectronCount() const
{
    // Negative numbers are caught before the cast, which would turn -1 into a huge unsigned value.
    return m_atomicNumber < 0 ? 0 : ElementCoreElectronCount(unsigned(m_atomicNumber));
}

int CAtom::RealElementNumber() const
{
    // The leading :: is needed because this method hides the free function of the same name.
    return m_atomicNumber < 0 ? 0 : ::RealElementNumber(unsigned(m_atomicNumber));
}

// Covers 9, 17, 35 and 53 only; hydrogen joins them on request, for callers that treat it as just
// another terminal substituent.
bool CAtom::IsHalogen(bool includeHydrogen) const
{
    switch (m_atomicNumber) {
    case 9:
    case 17:
    case 35:
    case 53:
        return true;
    case 1:
        return includeHydrogen;
    default:
        return false;
    }
}

bool CAtom::IsDummy() const
{
    return m_atomicNumber == DummyAtomElement;
}

bool CAtom::IsOpenValence() const
{
    return m_atomicNumber >= FirstOpenValenceElement && m_atomicNumber <= LastOpenValenceElement;
}

int CAtom::MaxBondType() const
{
    switch (m_atomicNumber) {
    case 6:
    case 7:
    case 8:
    case 114: // "?t"
        return CBond::Triple;
    case 14:
    case 15:
    case 16:
    case 113: // "?d"
        return CBond::Double;
    case 115: // "?r"
        return CBond::Aromatic;
    default:
        return CBond::Single;
    }
}

// An atom with no bonds qualifies as well. The limit uses the in-cell count, while
// HasFewerThanTwoBonds uses CountBonds.
bool CAtom::IsHydrogenLikeTerminal() const
{
    return (m_atomicNumber == 1 || IsOpenValence()) && GetBondList().CountInCellBonds() <= 1;
}

bool CAtom::HasFewerThanTwoBonds() const
{
    return GetBondList().CountBonds(false) < 2;
}

int CAtom::OwnONIOMLayer() const
{
    return GetONIOMData().m_Layer;
}

// True when this atom lies in layer and at least one bond partner lies in otherLayer. The test has
// a direction: for a bond between layers A and B, the atom in A answers true to (A, B) and false
// to (B, A). Equal layers never form a boundary.
bool CAtom::IsONIOMBoundary(int layer, int otherLayer) const
{
    const CBondList& bonds = GetBondList();
    if (layer == otherLayer || bonds.CountBonds(false) == 0 || OwnONIOMLayer() != layer)
        return false;
    for (int i = 0; i < bonds.CountBonds(false); ++i) {
        const CAtom* partner = bonds.GetBond(i)->m_SecondAtom;
        if (partner && partner->OwnONIOMLayer() == otherLayer)
            return true;
    }
    return false;
}

bool CAtom::BondedToHigherLayer() const
{
    const int layer = OwnONIOMLayer();
    // Nothing ranks above High, so the bonds need not be searched.
    if (layer >= CONIOMData::High)
        return false;
    const CBondList& bonds = GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i) {
        const CAtom* partner = bonds.GetBond(i)->m_SecondAtom;
        if (partner && partner->OwnONIOMLayer() > layer)
            return true;
    }
    return false;
}

// Typing and charge -----------------------------------------------------------

int CAtom::GetMMType(int forceField) const
{
    // An index outside 0 to 2 reads as type 0, the same as an untyped atom.
    return (forceField >= 0 && forceField < 3) ? m_MMTypes[forceField] : 0;
}

int CAtom::GetMMTypeState(int forceField) const
{
    return (forceField >= 0 && forceField < 3) ? m_MMTypeStates[forceField] : 0;
}

void CAtom::SetMMType(int index, int forceField, int state)
{
    if (forceField < 0 || forceField >= 3)
        return;
    m_MMTypes[forceField] = index;
    if (state != -1)
        m_MMTypeStates[forceField] = state;
}

QString CAtom::ResidueTemplateName() const
{
    return QString::fromLatin1(::ResidueTemplateName(m_ResidueTemplateCode));
}

// HUGE_VAL stands for an unset MM charge, so a charge of 0.0 counts as information. Any one of
// charge, charge source, template code, type or type state that differs from its cleared value is
// enough.
bool CAtom::HasMMInfo() const
{
    if (GetMMCharge() != HUGE_VAL || m_ChargeSource != NoChargeSource || m_ResidueTemplateCode != -1)
        return true;
    for (int i = 0; i < 3; ++i) {
        if (m_MMTypes[i] != 0 || m_MMTypeStates[i] != TypeUnassigned)
            return true;
    }
    return false;
}

// Can return HUGE_VAL when no charge is set; compare with it before using the value in a sum.
double CAtom::GetMMCharge() const
{
    return GetMMData().Charge(CMMData::MM);
}

void CAtom::SetMMCharge(double charge, int source, bool keepExplicit)
{
    // Only the pair of new source 1 and present source 3 is held back. A new explicit charge
    // replaces an old one even with keepExplicit set.
    if (keepExplicit && source == ChargeAssigned && m_ChargeSource == ChargeExplicit)
        return;
    // GetMMData may return the shared default, which must never be modified, so the change is made
    // on a copy and stored back.
    CMMData charges = GetMMData();
    charges.SetCharge(CMMData::MM, charge);
    SetMMData(charges);
    m_ChargeSource = source;
}

// Fixed members -------------------------------------------------------------

void CAtom::SetPosition(double x, double y, double z)
{
    m_Position[0] = x;
    m_Position[1] = y;
    m_Position[2] = z;
}

void CAtom::SetPosition(const double* position)
{
    // A null pointer leaves the position unchanged.
    if (position)
        SetPosition(position[0], position[1], position[2]);
}

void CAtom::SetSavedPosition(const double* position)
{
    if (!position)
        return;
    for (int i = 0; i < 3; ++i)
        m_SavedPosition[i] = position[i];
}

namespace {
// Each coordinate has one bit for 1 and one for -1; neither bit set means 0. They share m_Flags
// with CAtom::Flag, so a new flag there must stay clear of 0x100 to 0x2000.
constexpr unsigned BondOptPlus = 0x100, BondOptMinus = 0x200;
constexpr unsigned AngleOptPlus = 0x400, AngleOptMinus = 0x800;
constexpr unsigned DihedralOptPlus = 0x1000, DihedralOptMinus = 0x2000;
} // namespace

void CAtom::SetOptFlagBits(int value, unsigned plusBit, unsigned minusBit)
{
    // Both bits are cleared first, so they are never set together here, and a value other than 1
    // or -1 ends as 0. Setting the angle flag to -1 on the initial 0x1500 clears 0xC00, leaving
    // 0x1100, and adds 0x800 to give 0x1900.
    m_Flags &= ~(plusBit | minusBit);
    if (value == 1)
        m_Flags |= plusBit;
    else if (value == -1)
        m_Flags |= minusBit;
}

int CAtom::OptFlagFromBits(unsigned plusBit, unsigned minusBit) const
{
    // The plus bit wins should SetFlags have stored both.
    if (m_Flags & plusBit)
        return 1;
    if (m_Flags & minusBit)
        return -1;
    return 0;
}

void CAtom::SetBondOptFlag(int value)
{
    SetOptFlagBits(value, BondOptPlus, BondOptMinus);
}

void CAtom::SetAngleOptFlag(int value)
{
    SetOptFlagBits(value, AngleOptPlus, AngleOptMinus);
}

void CAtom::SetDihedralOptFlag(int value)
{
    SetOptFlagBits(value, DihedralOptPlus, DihedralOptMinus);
}

void CAtom::SetOptFlags(int bond, int angle, int dihedral)
{
    SetBondOptFlag(bond);
    SetAngleOptFlag(angle);
    SetDihedralOptFlag(dihedral);
}

int CAtom::GetOptFlag(int coordinate) const
{
    switch (coordinate) {
    case 0:
        return OptFlagFromBits(BondOptPlus, BondOptMinus);
    case 1:
        return OptFlagFromBits(AngleOptPlus, AngleOptMinus);
    case 2:
        return OptFlagFromBits(DihedralOptPlus, DihedralOptMinus);
    default:
        return 0;
    }
}

// Gives 0 to 3, one for each of bond, angle and dihedral whose flag is -1.
int CAtom::NegativeOptFlagCount() const
{
    int count = 0;
    for (int coordinate = 0; coordinate < 3; ++coordinate) {
        if (GetOptFlag(coordinate) == -1)
            ++count;
    }
    return count;
}

void CAtom::SetWalkMark(bool on)
{
    SetFlag(WalkMarkFlag, on);
}

// Optional records ----------------------------------------------------------

const CBondList& CAtom::GetBondList() const
{
    return m_Bonds ? *m_Bonds : *defaults.bonds;
}

// The pointer alone is not enough, since an own list can be present and empty.
bool CAtom::HasBondList() const
{
    return m_Bonds && !m_Bonds->IsEmpty();
}

void CAtom::SetBondList(const CBondList& bonds)
{
    // StoreRecord cannot serve here: it default-constructs the record, while a bond list has to be
    // made with its owning atom.
    if (bonds.IsEmpty()) {
        m_Bonds.reset();
        return;
    }
    // The copy's records start at this atom, which owns the list.
    if (!m_Bonds)
        m_Bonds = std::make_unique<CBondList>(this);
    m_Bonds->Assign(bonds, true);
}

void CAtom::DeleteBondList()
{
    m_Bonds.reset();
}

// Removes this atom's bonds inside the cell, across cells or both, then sets the bonding state.
// Cell code 0 marks a bond within the cell.
bool CAtom::RemoveBondsByCell(bool removeInCell, bool removeCrossCell, int bondingState)
{
    if (!m_Bonds) {
        // The Bonded state needs no list of its own; for another state an otherwise empty list is
        // made just to hold it.
        if (bondingState != CBondList::Bonded) {
            m_Bonds = std::make_unique<CBondList>(this);
            m_Bonds->SetBondingState(bondingState);
        }
        return false;
    }
    bool removed = false;
    // Counts down so that a removal does not shift bonds still to be looked at.
    for (int i = m_Bonds->CountBonds(false) - 1; i >= 0; --i) {
        const bool inCell = m_Bonds->GetBond(i)->m_CellCode == 0;
        if ((inCell && removeInCell) || (!inCell && removeCrossCell)) {
            m_Bonds->RemoveBondAt(i);
            removed = true;
        }
    }
    const int oldState = m_Bonds->BondingState();
    // The returned state is compared rather than the requested one, so a request that changes
    // nothing is not reported as a change.
    const int newState = m_Bonds->SetBondingState(bondingState);
    return removed || newState != oldState;
}

const CMMData& CAtom::GetMMData() const
{
    return m_Charges ? *m_Charges : *defaults.charges;
}

bool CAtom::HasMMData() const
{
    return m_Charges && !m_Charges->IsEmpty();
}

// Storing an empty record frees the slot, so references taken from GetMMData before the call may
// no longer be valid.
void CAtom::SetMMData(const CMMData& charges)
{
    StoreRecord(m_Charges, charges, charges.IsEmpty());
}

const CInternalCoord& CAtom::GetInternalCoord() const
{
    return m_InternalCoord ? *m_InternalCoord : *defaults.internalCoord;
}

bool CAtom::HasInternalCoord() const
{
    return m_InternalCoord && !m_InternalCoord->IsEmpty();
}

CInternalCoord* CAtom::SetInternalCoord(const CInternalCoord& row)
{
    StoreRecord(m_InternalCoord, row, row.IsEmpty());
    // A row copied from another atom still names that atom, so it is pointed at this one. The
    // reference atoms are left as given; CAtomList::CopyInternalCoordinatesFrom maps them before
    // it calls this.
    if (m_InternalCoord)
        m_InternalCoord->m_Atom = this;
    return m_InternalCoord.get();
}

// massData is a direct member and is always present, so having mass data means holding at least
// one mass.
bool CAtom::HasMassData() const
{
    return massData.MassCount() > 0;
}

void CAtom::SetMassData(const CMassData& masses)
{
    // Set the element before the masses: SetAtomicNumber resets massData when the element changes,
    // so the other order would lose them and log a mismatch.
    if (masses.AtomicNumber() != m_atomicNumber)
        WarnMassDataElement(__FILE__, __LINE__);
    massData = masses;
}

const CONIOMData& CAtom::GetONIOMData() const
{
    return m_ONIOMData ? *m_ONIOMData : *defaults.oniomData;
}

bool CAtom::HasONIOMData() const
{
    return m_ONIOMData && !m_ONIOMData->IsDefault();
}

// Emptiness is judged by IsDefault here, so a record with default settings takes no storage.
void CAtom::SetONIOMData(const CONIOMData& data)
{
    StoreRecord(m_ONIOMData, data, data.IsDefault());
}

const CPDBAtomData& CAtom::GetPDBData() const
{
    return m_PDBData ? *m_PDBData : *defaults.pdbData;
}

bool CAtom::HasPDBData() const
{
    return m_PDBData && !m_PDBData->IsEmpty();
}

void CAtom::SetPDBData(const CPDBAtomData& data)
{
    StoreRecord(m_PDBData, data, data.IsEmpty());
}

const CSymmetryOrigin& CAtom::GetSymmetryOrigin() const
{
    return m_SymmetryOrigin ? *m_SymmetryOrigin : *defaults.symmetryOrigin;
}

bool CAtom::HasSymmetryOrigin() const
{
    return m_SymmetryOrigin && !m_SymmetryOrigin->IsEmpty();
}

CSymmetryOrigin* CAtom::SetSymmetryOrigin(const CSymmetryOrigin& origin)
{
    StoreRecord(m_SymmetryOrigin, origin, origin.IsEmpty());
    // Null when the origin was empty. Otherwise the pointer stays owned by the atom and ends with
    // the next clearing of the record.
    return m_SymmetryOrigin.get();
}

const CAtomSelectionData& CAtom::GetSelectionData() const
{
    return m_SelectionData ? *m_SelectionData : *defaults.selectionData;
}

bool CAtom::HasSelectionData() const
{
    return m_SelectionData && !m_SelectionData->IsEmpty();
}

// The one way to change a record in place. It may leave an empty record behind, so call
// ReleaseEmptySelectionData after removing entries.
CAtomSelectionData& CAtom::EnsureSelectionData()
{
    if (!m_SelectionData)
        m_SelectionData = std::make_unique<CAtomSelectionData>();
    return *m_SelectionData;
}

void CAtom::SetSelectionData(const CAtomSelectionData& data)
{
    StoreRecord(m_SelectionData, data, data.IsEmpty());
}

void CAtom::ReleaseEmptySelectionData()
{
    // Ends the life of any reference from EnsureSelectionData if the record turned out empty; ask
    // for a new one before writing again.
    if (m_SelectionData && m_SelectionData->IsEmpty())
        m_SelectionData.reset();
}

const CAtomMarkMap& CAtom::GetMarks() const
{
    return m_Marks ? *m_Marks : *defaults.marks;
}

bool CAtom::HasMarks() const
{
    return m_Marks && !m_Marks->IsEmpty();
}

void CAtom::SetMarks(const CAtomMarkMap& marks)
{
    // Replaces the whole map; to add a mark, copy GetMarks, change the copy and store it here.
    StoreRecord(m_Marks, marks, marks.IsEmpty());
}
