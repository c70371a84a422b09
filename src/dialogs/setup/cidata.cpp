/*
 * Keeps one set of CI settings consistent with a molecule's electron and orbital counts. The
 * counts build on each other, from valence electrons through closed-shell and occupied MOs to
 * virtual ones, and the checks compare a proposed value with them. A setter stores its value,
 * adjusts the fields that depend on it and then passes its notify flag to Notify. SetMolecule is
 * the repair pass: it runs on binding, on assignment, on a molecule update and on a change of list
 * type, and works from electrons to bracket, range and selection because each step reads the
 * previous one. MO numbers count from 1 throughout.
 */
#include "dialogs/setup/cidata.h"

#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/molist.h"
#include "dialogs/setup/orlexdialogdata.h"
#include "dialogs/setup/orlexkeywordtables.h"
#include "main/app/isotopes.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/math/arrayutil.h"

#include <algorithm>

namespace {

// Half of n with an odd one rounded up: 4 gives 2 and 5 gives 3.
int CIDataHalfUp(int n)
{
    return n / 2 + n % 2;
}

} // namespace

bool IsOdd(int n)
{
    // Comparing with 0 rather than 1 also covers negative odd numbers, whose remainder in C++ is
    // -1.
    return n % 2 != 0;
}

CCIData::CCIData()
    : QObject(nullptr)
    , m_ParseData(QStringLiteral("Orlex CI Data"), '\'')
{
}

// Starts from the default constructor because a QObject base cannot be copied: the copy has no
// parent and its own parse data, and makes its own molecule connections through the assignment.
CCIData::CCIData(const CCIData& other)
    : CCIData()
{
    *this = other;
}

CCIData::~CCIData()
{
    // Whatever the molecule still signals must not reach a half-destroyed
    // object.
    if (m_Molecule)
        disconnect(m_Molecule, nullptr, this, nullptr);
}

CCIData& CCIData::operator=(const CCIData& other)
{
    if (this == &other)
        return *this;
    CopySettings(other);
    // Comes after the settings are copied, since binding repairs them against the molecule. With
    // the molecule already bound, it still runs the repairs.
    SetMolecule(other.m_Molecule);
    return *this;
}

// Leaves out the molecule and the parse data. Assignment and reset both go through here, so a new
// setting has to be added to this list as well as to operator==.
void CCIData::CopySettings(const CCIData& other)
{
    m_ChargeAndDipole = other.m_ChargeAndDipole;
    m_DynamicPolarizability = other.m_DynamicPolarizability;
    m_ESR = other.m_ESR;
    m_MaxMicroStates = other.m_MaxMicroStates;
    m_MaxMicroStatesMethod = other.m_MaxMicroStatesMethod;
    m_Level = other.m_Level;
    m_Bracket = other.m_Bracket;
    m_RangeLower = other.m_RangeLower;
    m_RangeUpper = other.m_RangeUpper;
    m_SelectedMOs = other.m_SelectedMOs;
    m_MOListType = other.m_MOListType;
    m_NumEigenStates = other.m_NumEigenStates;
    m_NumOpenElectrons = other.m_NumOpenElectrons;
    m_NumOpenMOs = other.m_NumOpenMOs;
    m_ReclasFirst = other.m_ReclasFirst;
    m_ReclasLast = other.m_ReclasLast;
    m_Root = other.m_Root;
    m_SCFCINumOccMOs = other.m_SCFCINumOccMOs;
    m_SCFCINumVirtMOs = other.m_SCFCINumVirtMOs;
    m_SCFCIOccupancyRatio = other.m_SCFCIOccupancyRatio;
    m_OpenRHFMethod = other.m_OpenRHFMethod;
}

bool CCIData::operator==(const CCIData& other) const
{
    return m_ChargeAndDipole == other.m_ChargeAndDipole && m_DynamicPolarizability == other.m_DynamicPolarizability
        && m_ESR == other.m_ESR && m_MaxMicroStates == other.m_MaxMicroStates
        && m_MaxMicroStatesMethod == other.m_MaxMicroStatesMethod && m_Level == other.m_Level
        && m_Bracket == other.m_Bracket && m_RangeLower == other.m_RangeLower
        && m_RangeUpper == other.m_RangeUpper && m_SelectedMOs == other.m_SelectedMOs
        && m_MOListType == other.m_MOListType && m_NumEigenStates == other.m_NumEigenStates
        && m_NumOpenElectrons == other.m_NumOpenElectrons && m_NumOpenMOs == other.m_NumOpenMOs
        && m_ReclasFirst == other.m_ReclasFirst && m_ReclasLast == other.m_ReclasLast
        && m_Molecule == other.m_Molecule && m_Root == other.m_Root
        && m_SCFCINumOccMOs == other.m_SCFCINumOccMOs && m_SCFCINumVirtMOs == other.m_SCFCINumVirtMOs
        && m_SCFCIOccupancyRatio == other.m_SCFCIOccupancyRatio && m_OpenRHFMethod == other.m_OpenRHFMethod;
}

void CCIData::Reset()
{
    ResetSettings();
}

void CCIData::ResetSettings()
{
    // A fresh object carries the member initialisers of the class, which are therefore the one
    // place where defaults are defined.
    CopySettings(CCIData());
}

QString CCIData::LevelWord(int level)
{
    const char* word = OrlexKeywords::CILevel.Text(level);
    return word ? QString::fromLatin1(word) : QString();
}

// ---- counts

int CCIData::NumValenceElectrons() const
{
    // Two electrons and, below, one virtual MO make an unbound object look like a minimal closed
    // shell: one occupied MO, two MOs in total, lowest virtual MO 2.
    if (!m_Molecule)
        return 2;
    // A positive charge removes electrons, and core electrons are left out because only valence
    // orbitals are counted and numbered here.
    return m_Molecule->ElectronCount() - JobCharge() - m_Molecule->GetAtomList()->CoreElectronCount();
}

int CCIData::NumClosedShellMOs() const
{
    // Electrons outside the open shell fill MOs in pairs: 8 valence electrons with 2 open ones
    // leave 3 closed-shell MOs. The division is exact as long as both counts have the same parity.
    return (NumValenceElectrons() - m_NumOpenElectrons) / 2;
}

int CCIData::NumOccupiedMOs() const
{
    return m_NumOpenMOs + NumClosedShellMOs();
}

// Adds up the valence orbitals of the atoms under the job's model and takes off the occupied MOs.
// Atoms with an atomic number of 0 or below contribute none.
int CCIData::NumVirtualMOs() const
{
    if (!m_Molecule)
        return 1;
    const CAtomList* atoms = m_Molecule->GetAtomList();
    int orbitals = 0;
    for (int i = 0; i < atoms->Count(); ++i) {
        const int element = atoms->AtomAt(i)->AtomicNumber();
        orbitals += element > 0 ? ValenceOrbitalCount(unsigned(element), JobModel()) : 0;
    }
    return orbitals - NumOccupiedMOs();
}

int CCIData::NumMOs() const
{
    return NumOccupiedMOs() + NumVirtualMOs();
}

// The MO just above the occupied ones, or 0, which is no MO number, when there is no virtual MO.
int CCIData::LowestVirtualMO() const
{
    return NumVirtualMOs() > 0 ? NumOccupiedMOs() + 1 : 0;
}

int CCIData::NumCIActiveMOs() const
{
    switch (m_MOListType) {
    case 0:
        return m_Bracket;
    case 1:
        return m_RangeUpper - m_RangeLower + 1;
    default:
        return m_SelectedMOs.size();
    }
}

// Finds the doubly occupied MOs among the active ones according to the list type. A bracket of 4
// without open MOs has 2. A range 3 to 6 over 4 closed-shell MOs also has 2, namely MOs 3 and 4. A
// selection counts its numbers up to the last closed-shell MO.
int CCIData::NumCIActiveClosedShellMOs() const
{
    const int closed = NumClosedShellMOs();
    switch (m_MOListType) {
    case 0:
        return m_Bracket < 1 ? 0 : CIDataHalfUp(m_Bracket) - m_NumOpenMOs;
    case 1:
        return closed >= m_RangeLower ? closed - m_RangeLower + 1 : 0;
    default:
        return int(std::count_if(m_SelectedMOs.begin(), m_SelectedMOs.end(),
                                 [closed](int mo) { return mo <= closed; }));
    }
}

int CCIData::NumCIActiveElectrons() const
{
    return m_NumOpenElectrons + 2 * NumCIActiveClosedShellMOs();
}

int CCIData::NumCIActiveOccupiedMOs() const
{
    return m_NumOpenMOs + NumCIActiveClosedShellMOs();
}

int CCIData::NumCIActiveVirtualMOs() const
{
    return NumCIActiveMOs() - m_NumOpenMOs - NumCIActiveClosedShellMOs();
}

// ---- checks

bool CCIData::IsValidNumOpenElectrons(int n) const
{
    const int valence = NumValenceElectrons();
    // The parity must match because the remaining electrons have to pair up: 7 valence electrons
    // allow 1, 3, 5 or 7 open ones.
    return n >= 0 && n <= valence && IsOdd(n) == IsOdd(valence);
}

bool CCIData::IsValidNumOpenMOs(int n) const
{
    // An MO holds at most two electrons, so 3 open electrons need at least 2 open MOs. The test
    // uses the stored electron count, so the electrons have to be set before the MOs.
    return n >= 0 && n <= NumMOs() && 2 * n >= m_NumOpenElectrons;
}

bool CCIData::IsValidBracket(int n) const
{
    if (n < 1)
        return false;
    if (!m_Molecule)
        return true;
    // Half the bracket must fit on each side of the Fermi level, and the rounded-up half must hold
    // the open MOs. With 4 occupied and 3 virtual MOs and no open shell, 6 passes and 8 fails for
    // lack of virtual MOs.
    return n / 2 <= NumOccupiedMOs() && CIDataHalfUp(n) >= m_NumOpenMOs && n / 2 <= NumVirtualMOs();
}

bool CCIData::IsValidRange(int lower, int upper) const
{
    if (lower < 1 || upper < 1 || upper < lower)
        return false;
    // Unbound, the range still has to stay within what a list may name: its
    // MOs are listed one by one.
    if (!m_Molecule)
        return upper <= MaxMOsWithoutMolecule;
    // The range must take in every open MO, or reach down to the highest closed-shell MO when none
    // is open. With 3 closed and 2 open MOs, the lower bound may be at most 4 and the upper at
    // least 5.
    const int closed = NumClosedShellMOs();
    const int highestLower = m_NumOpenMOs > 0 ? closed + 1 : closed;
    return lower <= highestLower && upper >= NumOccupiedMOs() && upper <= NumMOs();
}

bool CCIData::IsValidSelection(const QList<int>& list) const
{
    if (list.isEmpty())
        return false;
    // Works on a sorted copy, which puts duplicates side by side and permits the binary search
    // below; the caller's order is left as it is.
    QList<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    if (sorted.first() < 1 || std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return false;
    if (!m_Molecule)
        return true;
    const int occupied = NumOccupiedMOs();
    if (sorted.last() > NumMOs() || sorted.first() > occupied)
        return false;
    // Open-shell MOs may not be left out: with 3 closed and 2 open MOs, a selection has to name
    // both 4 and 5.
    for (int mo = NumClosedShellMOs() + 1; mo <= occupied; ++mo) {
        if (!std::binary_search(sorted.begin(), sorted.end(), mo))
            return false;
    }
    return true;
}

// The reclassified block must enclose the current range, as 2 to 7 encloses 3 to 6. The pair 0 and
// 0, which stands for no reclassification, fails this test.
bool CCIData::IsValidReclas(int first, int last) const
{
    return IsValidRange(m_RangeLower, m_RangeUpper) && first > 0 && first < last && first <= m_RangeLower
        && last >= m_RangeUpper;
}

bool CCIData::IsMOListTypeAllowed(int type) const
{
    return type != 0 || IsValidBracket(m_Bracket);
}

// ---- setters

void CCIData::Notify(bool notify)
{
    // A change is announced by refreshing the molecule's second-engine job
    // description; a molecule without one has nobody to tell.
    if (!notify || !m_Molecule)
        return;
    if (COrlexDialogData* data = m_Molecule->GetOrlexDialogData())
        data->Refresh(true, true);
}

int CCIData::JobCharge() const
{
    const COrlexDialogData* data = m_Molecule ? m_Molecule->GetOrlexDialogData() : nullptr;
    return data ? data->Charge() : 0;
}

int CCIData::JobModel() const
{
    const COrlexDialogData* data = m_Molecule ? m_Molecule->GetOrlexDialogData() : nullptr;
    return data ? data->Model() : 0;
}

// Methods 0 and 1 dictate the number of micro-states; under another method the stored number
// stays. Since several setters and the binding end with this call, a number from SetMaxMicroStates
// lasts only under such another method.
void CCIData::ApplyMicroStatesDefault()
{
    if (m_MaxMicroStatesMethod == 0)
        m_MaxMicroStates = 1200;
    else if (m_MaxMicroStatesMethod == 1)
        m_MaxMicroStates = 0;
}

void CCIData::SelectRange()
{
    m_SelectedMOs.clear();
    for (int mo = m_RangeLower; mo <= m_RangeUpper; ++mo)
        m_SelectedMOs.append(mo);
}

void CCIData::SetChargeAndDipole(bool on, bool notify)
{
    m_ChargeAndDipole = on;
    Notify(notify);
}

void CCIData::SetDynamicPolarizability(bool on, bool notify)
{
    m_DynamicPolarizability = on;
    Notify(notify);
}

void CCIData::SetESR(bool on, bool notify)
{
    m_ESR = on;
    Notify(notify);
}

void CCIData::SetMaxMicroStates(int n, bool notify)
{
    m_MaxMicroStates = n;
    Notify(notify);
}

void CCIData::SetMaxMicroStatesMethod(int method, bool notify)
{
    m_MaxMicroStatesMethod = method;
    ApplyMicroStatesDefault();
    Notify(notify);
}

void CCIData::SetLevel(int level, bool notify)
{
    m_Level = level;
    ApplyMicroStatesDefault();
    Notify(notify);
}

void CCIData::SetNumEigenStates(int n, bool notify)
{
    if (!IsValidNumEigenStates(n))
        return;
    m_NumEigenStates = n;
    Notify(notify);
}

void CCIData::SetRoot(int n, bool notify)
{
    if (!IsValidRoot(n))
        return;
    m_Root = n;
    Notify(notify);
}

bool CCIData::SetNumOpenElectrons(int n, bool notify)
{
    if (!IsValidNumOpenElectrons(n))
        return false;
    m_NumOpenElectrons = n;
    // Raises the open MOs only when they cannot hold n electrons. Two electrons get an MO each,
    // while 3 electrons share 2 MOs; a larger MO count already set is kept.
    if (n == 0)
        m_NumOpenMOs = 0;
    else if (2 * m_NumOpenMOs < n)
        m_NumOpenMOs = n == 2 ? 2 : CIDataHalfUp(n);
    // Splits the open MOs so that the two SCF counts add up to m_NumOpenMOs: 2 electrons in 2 MOs
    // give 1 and 1, and 3 electrons in 2 MOs give 2 and 0.
    m_SCFCINumOccMOs = (n + 1) / 2;
    m_SCFCINumVirtMOs = m_NumOpenMOs - m_SCFCINumOccMOs;
    Notify(notify);
    return true;
}

bool CCIData::SetNumOpenMOs(int n, bool notify)
{
    if (!IsValidNumOpenMOs(n))
        return false;
    m_NumOpenMOs = n;
    if (n == 0)
        m_NumOpenElectrons = 0;
    m_SCFCINumOccMOs = (m_NumOpenElectrons + 1) / 2;
    m_SCFCINumVirtMOs = n - m_SCFCINumOccMOs;
    Notify(notify);
    return true;
}

void CCIData::SetOpenRHFMethod(int method, bool notify)
{
    m_OpenRHFMethod = method;
    Notify(notify);
}

void CCIData::SetSCFCINumOccMOs(int n, bool notify)
{
    m_SCFCINumOccMOs = n;
    // Here the dependency runs the other way: the two SCF counts are given and the number of open
    // MOs follows as their sum.
    m_NumOpenMOs = m_SCFCINumOccMOs + m_SCFCINumVirtMOs;
    Notify(notify);
}

void CCIData::SetSCFCINumVirtMOs(int n, bool notify)
{
    m_SCFCINumVirtMOs = n;
    m_NumOpenMOs = m_SCFCINumOccMOs + m_SCFCINumVirtMOs;
    Notify(notify);
}

void CCIData::SetSCFCIOccupancyRatio(double ratio, bool notify)
{
    m_SCFCIOccupancyRatio = ratio;
    Notify(notify);
}

void CCIData::RangeChanged(bool notify)
{
    m_ReclasFirst = 0;
    m_ReclasLast = 0;
    SelectRange();
    ApplyMicroStatesDefault();
    Notify(notify);
}

bool CCIData::SetBracket(int n, bool notify)
{
    if (!IsValidBracket(n))
        return false;
    m_Bracket = n;
    const int occupied = NumOccupiedMOs();
    // Places half the bracket below the Fermi level and the rest above: with 4 occupied MOs, 5
    // gives the range 3 to 7. The cap matters for an odd bracket, whose extra MO above may exceed
    // the virtual MOs that IsValidBracket counted.
    m_RangeLower = occupied - n / 2 + 1;
    m_RangeUpper = std::min(occupied + CIDataHalfUp(n), NumMOs());
    RangeChanged(notify);
    return true;
}

bool CCIData::SetRangeLower(int lower, bool notify)
{
    // Judged together with the current upper bound, so the order of two changes can matter.
    // Without a molecule, going from 1 to 2 to 5 to 8 needs the upper bound first, because 5 to 2
    // is refused.
    if (!IsValidRangeLower(lower))
        return false;
    m_RangeLower = lower;
    RangeChanged(notify);
    return true;
}

bool CCIData::SetRangeUpper(int upper, bool notify)
{
    if (!IsValidRangeUpper(upper))
        return false;
    m_RangeUpper = upper;
    RangeChanged(notify);
    return true;
}

bool CCIData::SetSelectedMOs(const QList<int>& list, bool notify)
{
    if (!IsValidSelection(list))
        return false;
    m_SelectedMOs = list;
    const int occupied = NumOccupiedMOs();
    const int below = int(std::count_if(list.begin(), list.end(), [occupied](int mo) { return mo <= occupied; }));
    // The range is where the selection ends up after renumbering: as many MOs below the Fermi
    // level as it has occupied ones, the rest above. With 5 occupied MOs, the selection 2, 4, 5, 7
    // gives the range 3 to 6 and the block 2 to 7.
    m_RangeLower = occupied - below + 1;
    m_RangeUpper = occupied + (list.size() - below);
    m_ReclasFirst = 0;
    m_ReclasLast = 0;
    // A selection that is not one ascending run is reached by permuting
    // the block between its smallest and largest orbital.
    if (!IsIntListStep(list, 1)) {
        const auto [smallest, largest] = std::minmax_element(list.begin(), list.end());
        m_ReclasFirst = *smallest;
        m_ReclasLast = *largest;
    }
    if (IsValidBracket(list.size()))
        m_Bracket = list.size();
    // Needs the new range, since IsValidReclas reads it. A selection that has to be permuted
    // cannot be expressed as a bracket or range, so the type moves to 2; an ascending run keeps
    // its type.
    if (IsValidReclas(m_ReclasFirst, m_ReclasLast) && (m_MOListType == 0 || m_MOListType == 1))
        m_MOListType = 2;
    ApplyMicroStatesDefault();
    Notify(notify);
    return true;
}

bool CCIData::SetMOListType(int type, bool notify)
{
    if (!IsMOListTypeAllowed(type))
        return false;
    m_MOListType = type;
    // Setting the stored bracket or lower bound again runs RangeChanged, which drops an earlier
    // reclassification and selects the MOs of the range.
    if (type == 0)
        SetBracket(m_Bracket, notify);
    else if (type == 1)
        SetRangeLower(m_RangeLower, notify);
    // Binding the same molecule again is done for its repairs. They can override the requested
    // type, for instance turning 0 into 1 when there are open MOs, so the type should be read back
    // afterwards.
    SetMolecule(m_Molecule);
    ApplyMicroStatesDefault();
    Notify(notify);
    return true;
}

bool CCIData::SetReclasFirst(int first, bool notify)
{
    if (!IsValidReclasFirst(first))
        return false;
    m_ReclasFirst = first;
    Notify(notify);
    return true;
}

bool CCIData::SetReclasLast(int last, bool notify)
{
    if (!IsValidReclasLast(last))
        return false;
    m_ReclasLast = last;
    Notify(notify);
    return true;
}

// ---- binding

void CCIData::MoleculeUpdatedSlot(CMolecule* molecule)
{
    // For the molecule already bound, this makes no new connections and only fits the settings to
    // its changed counts.
    SetMolecule(molecule);
}

void CCIData::MoleculeDestroyedSlot()
{
    // The molecule is half gone: forget it without touching it (its
    // connections die with it).
    m_Molecule = nullptr;
    ResetSettings();
}

void CCIData::SetMolecule(CMolecule* molecule)
{
    if (molecule != m_Molecule) {
        // Without this, the previous molecule's updates would still arrive and bind it again.
        if (m_Molecule)
            disconnect(m_Molecule, nullptr, this, nullptr);
        m_Molecule = molecule;
        if (!m_Molecule) {
            ResetSettings();
            return;
        }
        connect(m_Molecule, &CMolecule::signalUpdate, this, &CCIData::MoleculeUpdatedSlot);
        connect(m_Molecule, &QObject::destroyed, this, &CCIData::MoleculeDestroyedSlot);
    }
    if (!m_Molecule)
        return;

    // Has to be noted before the repairs below, which may change the open-shell counts it looks
    // at.
    const bool untouched = m_NumOpenElectrons == 0 && m_NumOpenMOs == 0 && m_MOListType == 0 && m_Bracket == 2;
    const int valence = NumValenceElectrons();
    if (!IsOdd(valence)) {
        // An even electron count cannot have an odd open shell, so a misfit falls back to a closed
        // shell.
        if (IsOdd(m_NumOpenElectrons) || m_NumOpenElectrons > valence) {
            m_NumOpenElectrons = 0;
            m_NumOpenMOs = 0;
            m_SCFCINumOccMOs = 0;
            m_SCFCINumVirtMOs = 0;
        }
    } else {
        if (!IsOdd(m_NumOpenElectrons) || m_NumOpenElectrons > valence) {
            // An odd electron count leaves at least one electron unpaired, so the smallest open
            // shell, one electron in one MO, replaces a misfit. A fitting one, such as 3 of 7, is
            // kept.
            m_NumOpenElectrons = 1;
            m_NumOpenMOs = 1;
            m_SCFCINumOccMOs = 1;
            m_SCFCINumVirtMOs = 0;
            m_SCFCIOccupancyRatio = 0.0;
        }
        if (m_OpenRHFMethod == 0)
            m_OpenRHFMethod = 1;
    }

    // Settings still at their defaults get the open MOs as active range. With 7 valence electrons
    // and method 1, that is 3 closed-shell MOs and the range 4 to 4.
    if (untouched
        && ((m_NumOpenMOs > 0 && m_OpenRHFMethod == 1) || (m_SCFCINumOccMOs > 0 && m_OpenRHFMethod == 2))) {
        m_MOListType = 1;
        m_RangeLower = NumClosedShellMOs() + 1;
        m_RangeUpper = NumOccupiedMOs();
        m_ReclasFirst = 0;
        m_ReclasLast = 0;
        SelectRange();
    }

    if (!IsValidBracket(m_Bracket)) {
        if (m_Bracket < 2)
            m_Bracket = 2;
        // Shrinks the bracket first to the occupied side, then to the virtual side. A bracket of
        // 10 with 3 occupied and 2 virtual MOs becomes 6 and then 4. If it still does not fit, the
        // list type changes further down.
        if (NumOccupiedMOs() < CIDataHalfUp(m_Bracket))
            m_Bracket = 2 * (NumClosedShellMOs() + m_NumOpenMOs);
        const int virtualMOs = NumVirtualMOs();
        if (virtualMOs < m_Bracket / 2 && IsValidBracket(2 * virtualMOs))
            m_Bracket = 2 * virtualMOs;
    }

    if (!IsValidRange(m_RangeLower, m_RangeUpper)) {
        const int closed = NumClosedShellMOs();
        // The smallest sensible range is the open MOs or, in a closed shell, the highest occupied
        // and the lowest virtual MO: 4 to 5 for 4 closed-shell MOs. The cap covers a molecule
        // without virtual MOs.
        if (m_NumOpenMOs > 0) {
            m_RangeLower = closed + 1;
            m_RangeUpper = NumOccupiedMOs();
        } else {
            m_RangeLower = closed;
            m_RangeUpper = closed + 1;
        }
        m_RangeUpper = std::min(m_RangeUpper, NumMOs());
    }

    const bool selectionValid = IsValidSelection(m_SelectedMOs);
    if (!IsValidReclas(m_ReclasFirst, m_ReclasLast) || !selectionValid) {
        m_ReclasFirst = 0;
        m_ReclasLast = 0;
    }
    // Comes after the range repair, so the replacement is built from bounds that have already been
    // fitted.
    if (!selectionValid)
        SelectRange();

    // A bracket is kept only for a closed shell in which it fits; otherwise the repaired range
    // takes over.
    if (m_MOListType == 0 && (!IsValidBracket(m_Bracket) || m_NumOpenMOs > 0))
        m_MOListType = 1;

    // Orbitals picked in the orbital editor become the CI-active ones.
    const CMOData* orbitals = m_Molecule->GetMOData();
    if (orbitals && orbitals->SourceType() == 2 && orbitals->IsRestricted() && orbitals->AlphaList()
        && orbitals->SelectedOccupiedMOCount() > 0 && orbitals->SelectedEmptyMOCount() > 0) {
        QList<int> picked;
        orbitals->AlphaList()->SelectedIndices(picked);
        // The list's indices count from 0, MO numbers from 1.
        for (int& index : picked)
            ++index;
        // Runs after the repairs so that the picks are checked against final counts and replace
        // the selection kept so far. Picks that do not fit are ignored.
        if (IsValidSelection(picked))
            SetSelectedMOs(picked, false);
    }
    ApplyMicroStatesDefault();
}
