// The coordinate's fields, setters, numbering, atoms and measured values; its
// text forms are in modcoordtext.cpp.
#include "rbuilder/building/modcoord.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/trace.h"
#include "utils/math/mathutil.h"

#include <QtDebug>
#include <algorithm>
#include <cmath>

CModCoord::CModCoord(CMolecule* molecule, int numbering)
    : m_Molecule(molecule)
{
    // Both calls read the molecule's atom count, so m_Molecule has to be set before them.
    SetNumbering(numbering);
    Reset();
}

CModCoord::CModCoord(CMolecule* molecule, const QString& line, int numbering, bool* ok)
    : m_Molecule(molecule)
{
    SetNumbering(numbering);
    const bool parsed = ParseInputLine(line);
    if (ok)
        *ok = parsed;
}

CModCoord::~CModCoord() = default;

// Puts the fields back without emitting a signal. The molecule and the numbering stay as they are.
void CModCoord::Reset()
{
    m_Type = '?';
    std::fill(std::begin(m_Tags), std::end(m_Tags), 0);
    std::fill(std::begin(m_Atoms), std::end(m_Atoms), nullptr);
    m_HasValue = false;
    m_Incremental = false;
    std::fill(std::begin(m_Values), std::end(m_Values), 0.0);
    m_Action = ' ';
    m_ScanSteps = 1;
    m_ScanStepSize = 1.0;
    m_HessianValue = 1.0;
    m_HasMinimum = false;
    std::fill(std::begin(m_Minimum), std::end(m_Minimum), 0.0);
    m_HasMaximum = false;
    std::fill(std::begin(m_Maximum), std::end(m_Maximum), 0.0);
    // The count belongs to the tags: RenumberTags needs it to tell which periodic image a tag
    // meant.
    m_TagAtomCount = AtomCount();
}

bool CModCoord::operator==(const CModCoord& other) const
{
    // The numbering, its map and the tag atom count are left out, so two coordinates that differ
    // only in how they are numbered are equal. Values take part even when their has-flags are off.
    return m_Molecule == other.m_Molecule && m_Type == other.m_Type
        && std::equal(std::begin(m_Tags), std::end(m_Tags), std::begin(other.m_Tags))
        && std::equal(std::begin(m_Atoms), std::end(m_Atoms), std::begin(other.m_Atoms))
        && m_HasValue == other.m_HasValue && m_Incremental == other.m_Incremental
        && std::equal(std::begin(m_Values), std::end(m_Values), std::begin(other.m_Values))
        && m_Action == other.m_Action && m_ScanSteps == other.m_ScanSteps
        && m_ScanStepSize == other.m_ScanStepSize && m_HessianValue == other.m_HessianValue
        && m_HasMinimum == other.m_HasMinimum
        && std::equal(std::begin(m_Minimum), std::end(m_Minimum), std::begin(other.m_Minimum))
        && m_HasMaximum == other.m_HasMaximum
        && std::equal(std::begin(m_Maximum), std::end(m_Maximum), std::begin(other.m_Maximum));
}

// ---- Setters

void CModCoord::EmitChanged()
{
    emit MCoordChanged();
}

void CModCoord::EmitAtomChanged()
{
    // A change of type or atoms is also a change of the coordinate, so listeners to either signal
    // hear of it.
    emit MCoordChanged();
    emit MCoordAtomChanged();
}

void CModCoord::setType(int type)
{
    // The signal goes out even when the type is the same as before.
    m_Type = type;
    EmitAtomChanged();
}

void CModCoord::setAtom(int i, int tag)
{
    // A refused index is only logged and leaves the tags untouched.
    if (i >= 0 && i < 4) {
        m_Tags[i] = tag;
        m_TagAtomCount = AtomCount();
        // Keeps the pointers matched to the tags, so that the next molecule
        // update can follow the atoms.
        ResolveAtoms();
    } else {
        qCDebug(VelorixTrace, "setAtom() index out of range i= %d", i);
    }
    EmitAtomChanged();
}

void CModCoord::setHasValue(bool on)
{
    m_HasValue = on;
    EmitChanged();
}

void CModCoord::setIncremental(bool on)
{
    m_Incremental = on;
    EmitChanged();
}

void CModCoord::setValue(int i, double value)
{
    // Three slots are enough for the x, y and z of a Cartesian coordinate; the other types use one
    // or two.
    if (i >= 0 && i < 3)
        m_Values[i] = value;
    else
        qCDebug(VelorixTrace, "setValue() index out of range i= %d", i);
    EmitChanged();
}

void CModCoord::setAction(int action)
{
    m_Action = action;
    EmitChanged();
}

void CModCoord::setScanSteps(int steps)
{
    m_ScanSteps = steps;
    EmitChanged();
}

void CModCoord::setScanStepSize(double size)
{
    m_ScanStepSize = size;
    EmitChanged();
}

void CModCoord::setHessianValue(double value)
{
    m_HessianValue = value;
    EmitChanged();
}

void CModCoord::setHasMinimum(bool on)
{
    m_HasMinimum = on;
    EmitChanged();
}

void CModCoord::setMinimum(int i, double value)
{
    if (i >= 0 && i < 3)
        m_Minimum[i] = value;
    else
        qCDebug(VelorixTrace, "setMinimum() index out of range i= %d", i);
    EmitChanged();
}

void CModCoord::setHasMaximum(bool on)
{
    m_HasMaximum = on;
    EmitChanged();
}

void CModCoord::setMaximum(int i, double value)
{
    if (i >= 0 && i < 3)
        m_Maximum[i] = value;
    else
        qCDebug(VelorixTrace, "setMaximum() index out of range i= %d", i);
    EmitChanged();
}

bool CModCoord::SetTypeFromChar(QChar c)
{
    // Lower case is accepted. Unlike setType this emits nothing, so the caller has to announce the
    // change.
    const int letter = c.toUpper().unicode();
    switch (letter) {
    case '?': case 'A': case 'B': case 'D': case 'L': case 'O': case 'X':
        m_Type = letter;
        return true;
    default:
        m_Type = '?';
        return false;
    }
}

bool CModCoord::SetActionFromChar(QChar c)
{
    const int letter = c.toUpper().unicode();
    switch (letter) {
    case ' ': case 'A': case 'B': case 'D': case 'F': case 'H': case 'K': case 'R': case 'S':
        m_Action = letter;
        return true;
    default:
        // An unknown letter leaves the action at B, not at the blank that Reset sets, and only the
        // result tells the two cases apart.
        m_Action = 'B';
        return false;
    }
}

// ---- Counts and names

void CModCoord::AtomAndValueCounts(int& atoms, int& values) const
{
    // An unidentified coordinate counts as four atoms, so that HasWildcard looks at each tag. A
    // linear bend has a second value only when its fourth tag names an atom.
    switch (m_Type) {
    case 'X': atoms = 1; values = 3; break;
    case 'B': atoms = 2; values = 1; break;
    case 'A': atoms = 3; values = 1; break;
    case 'D':
    case 'O':
    case '?': atoms = 4; values = 1; break;
    case 'L': atoms = 4; values = m_Tags[3] > 0 ? 2 : 1; break;
    default: atoms = 0; values = 0; break;
    }
}

QString CModCoord::TypeName(int type)
{
    switch (type) {
    case '?': return QStringLiteral("Unidentified");
    case 'A': return QStringLiteral("Angle");
    case 'B': return QStringLiteral("Bond");
    case 'D': return QStringLiteral("Dihedral");
    case 'L': return QStringLiteral("Linear Bend");
    case 'O': return QStringLiteral("Out-of-Plane Bend");
    case 'X': return QStringLiteral("Cartesian");
    default: return QStringLiteral("Unknown");
    }
}

QString CModCoord::QuantityName(int type)
{
    // Types without a short name of their own share the general word.
    switch (type) {
    case 'A': return QStringLiteral("angle");
    case 'B': return QStringLiteral("bond length");
    case 'D': return QStringLiteral("dihedral");
    default: return QStringLiteral("coordinate");
    }
}

QString CModCoord::UnitName(int type)
{
    switch (type) {
    case 'A':
    case 'D':
    case 'L':
    case 'O': return QStringLiteral("degrees");
    case 'B':
    case 'X': return QStringLiteral("angstroms");
    default: return QString();
    }
}

QString CModCoord::ActionName(int action)
{
    switch (action) {
    case ' ': return QStringLiteral("Add");
    case 'A': return QStringLiteral("Activate");
    case 'B': return QStringLiteral("Build");
    case 'D': return QStringLiteral("Derivative");
    case 'F': return QStringLiteral("Freeze");
    case 'H': return QStringLiteral("Hessian");
    case 'K': return QStringLiteral("Kill");
    case 'R': return QStringLiteral("Remove");
    case 'S': return QStringLiteral("Scan");
    default: return QString();
    }
}

QString CModCoord::TypeName() const { return TypeName(m_Type); }
QString CModCoord::QuantityName() const { return QuantityName(m_Type); }
QString CModCoord::UnitName() const { return UnitName(m_Type); }
QString CModCoord::ActionName() const { return ActionName(m_Action); }

// ---- Numbering and atoms

// The molecule's present atoms; every coordinate of a list shares them.
CAtomList* CModCoord::Atoms() const
{
    return m_Molecule ? m_Molecule->GetAtomList() : nullptr;
}

int CModCoord::AtomCount() const
{
    const CAtomList* atoms = Atoms();
    return atoms ? atoms->Count() : 0;
}

// Periodic images a tag can name: 1, 3, 9 or 27 for lattice dimension 0 to 3.
int CModCoord::ImageCount() const
{
    // Without a molecule there is one image but no atoms, so ReplicaAtomCount still gives 0.
    return m_Molecule ? m_Molecule->GetPBCData()->NeighbourCount() : 1;
}

int CModCoord::ReplicaAtomCount() const
{
    return AtomCount() * ImageCount();
}

bool CModCoord::IsValidTagNumber(int tag) const
{
    return m_Molecule && m_Molecule->IsValidReplicaAtomNumber(tag);
}

int CModCoord::MapEntry(int index) const
{
    // Plain tag numbering keeps no map; the index is its own answer.
    if (m_Numbering == TagNumbering)
        return index;
    // The cast turns a negative index into a huge one, so it fails the size test and gives
    // InvalidTag like one past the end.
    return size_t(index) < m_TagMap.size() ? m_TagMap[size_t(index)] : InvalidTag;
}

// Builds the map once from the present atoms and images. It does not follow later changes to the
// molecule, so it has to be called again after atoms are added, deleted or turned into dummies.
void CModCoord::SetNumbering(int numbering)
{
    m_Numbering = numbering;
    if (numbering == TagNumbering) {
        // Swapping with an empty vector also gives the memory back, which clearing would not
        // ensure.
        std::vector<int>().swap(m_TagMap);
        return;
    }
    const int replicaCount = ReplicaAtomCount();
    // Tags count from 1, so there is one extra slot, and slot 0 stays InvalidTag. An unknown
    // numbering leaves every slot that way.
    m_TagMap.assign(size_t(replicaCount + 1), InvalidTag);
    if (replicaCount == 0 || (numbering != EngineNumbering && numbering != EngineToTag))
        return;
    const CAtomList* atoms = Atoms();
    const int atomCount = atoms->Count();
    int engineNumber = 0;
    for (int tag = 1; tag <= replicaCount; ++tag) {
        // Tags run through the images one whole copy of the atoms after another. With 5 atoms, tag
        // 7 is the second atom of the second copy: 6 % 5 + 1 = 2.
        const CAtom* atom = atoms->AtomByTag((tag - 1) % atomCount + 1);
        // Dummy atoms take no engine number, and the atoms after them close the gap.
        if (!atom || atom->IsDummy())
            continue;
        ++engineNumber;
        // For three atoms with a dummy in the middle, tags 1 and 3 get engine numbers 1 and 2. One
        // direction stores 1, InvalidTag, 2 and the other 1, 3, InvalidTag.
        if (numbering == EngineNumbering)
            m_TagMap[size_t(tag)] = engineNumber;
        else
            m_TagMap[size_t(engineNumber)] = tag;
    }
}

// Takes over the contents but keeps this object's own molecule, and emits no signal.
void CModCoord::CopyFrom(const CModCoord& other)
{
    if (&other == this)
        return;
    m_Type = other.m_Type;
    std::copy(std::begin(other.m_Tags), std::end(other.m_Tags), std::begin(m_Tags));
    std::copy(std::begin(other.m_Atoms), std::end(other.m_Atoms), std::begin(m_Atoms));
    m_HasValue = other.m_HasValue;
    m_Incremental = other.m_Incremental;
    std::copy(std::begin(other.m_Values), std::end(other.m_Values), std::begin(m_Values));
    m_Action = other.m_Action;
    m_ScanSteps = other.m_ScanSteps;
    m_ScanStepSize = other.m_ScanStepSize;
    m_HessianValue = other.m_HessianValue;
    m_HasMinimum = other.m_HasMinimum;
    std::copy(std::begin(other.m_Minimum), std::end(other.m_Minimum), std::begin(m_Minimum));
    m_HasMaximum = other.m_HasMaximum;
    std::copy(std::begin(other.m_Maximum), std::end(other.m_Maximum), std::begin(m_Maximum));
    // Tags, atom pointers and this count go over together, because RenumberTags reads them as one
    // set.
    m_TagAtomCount = other.m_TagAtomCount;
    // The map is rebuilt from this molecule's atoms, not copied.
    SetNumbering(other.m_Numbering);
}

void CModCoord::InferType()
{
    // A type that is already known is never overruled.
    if (m_Type != '?')
        return;
    int type = '?';
    // The last position with a valid tag decides: tags 4, 7, 0, 0 stop at index 1 and make a bond,
    // while 4, 7, 9, 0 stop at index 2 and make an angle.
    for (int i = 3; i >= 0; --i) {
        if (m_Tags[i] > 0 && IsValidTagNumber(m_Tags[i])) {
            static const int byPosition[4] = {'X', 'B', 'A', 'D'};
            type = byPosition[i];
            break;
        }
    }
    // The special fourth tag marks a linear bend and overrides what the first three suggest.
    if (m_Tags[3] == LinearBendTag)
        type = 'L';
    // Nothing was recognised, so no signal is sent.
    if (type == m_Type)
        return;
    m_Type = type;
    EmitAtomChanged();
}

bool CModCoord::HasWildcard() const
{
    int atomCount = 0;
    int valueCount = 0;
    // Only the positions that the type uses are looked at; a wildcard left behind them does not
    // count.
    AtomAndValueCounts(atomCount, valueCount);
    for (int i = 0; i < atomCount; ++i) {
        if (m_Tags[i] == WildcardTag)
            return true;
    }
    return false;
}

void CModCoord::ResolveAtoms()
{
    for (int i = 0; i < 4; ++i) {
        // Tags of zero or below, and tags without a home atom, end up with a null pointer.
        m_Atoms[i] = nullptr;
        if (!m_Molecule || m_Tags[i] <= 0)
            continue;
        // The pointer names the home atom even for a tag in another image. Which image was meant
        // is kept in the tag alone.
        const int home = m_Molecule->HomeAtomNumber(m_Tags[i]);
        if (home > 0)
            m_Atoms[i] = Atoms()->AtomByTag(home);
    }
}

// Call this after the molecule's atoms have changed. It depends on the pointers from before the
// change, so ResolveAtoms must not run first: it would look up the old tags among the new atoms.
bool CModCoord::RenumberTags()
{
    if (!m_Molecule)
        return false;
    const CAtomList* atoms = Atoms();
    const int atomCount = atoms->Count();
    // The image of a tag is read with the atom count the tag was made under,
    // so that deleting or adding atoms elsewhere keeps it.
    for (int i = 0; i < 4; ++i) {
        const int tag = m_Tags[i];
        if (tag <= 0)
            continue;
        // With 10 atoms before, tag 23 lies in image 2. If its atom now has tag 2 among 9 atoms,
        // the new tag is 2 + 2 * 9 = 20.
        const int image = m_TagAtomCount > 0 ? (tag - 1) / m_TagAtomCount : -1;
        // The image may no longer exist, for instance when the lattice has lost a dimension.
        if (image < 0 || image >= ImageCount())
            return false;
        // Membership is checked before Tag is called, since the pointer may belong to an atom that
        // has been deleted.
        if (!m_Atoms[i] || !atoms->Contains(m_Atoms[i]))
            return false;
        m_Tags[i] = m_Atoms[i]->Tag() + image * atomCount;
    }
    // Updated last, because the loop still divides by the old count.
    m_TagAtomCount = atomCount;
    return true;
}

double CModCoord::CurrentValue(int component)
{
    // Pointers are looked up afresh from the tags on each call, so the method cannot be const.
    ResolveAtoms();
    if (!m_Molecule)
        return HUGE_VAL;
    CAtom* const* a = m_Atoms;
    switch (m_Type) {
    case 'B':
        if (!a[0] || !a[1])
            return HUGE_VAL;
        return m_Molecule->ReplicaDistance(CRepAtom{a[0], 0, 0}, CRepAtom{a[1], 0, 0});
    case 'A':
        if (!a[0] || !a[1] || !a[2])
            return HUGE_VAL;
        return m_Molecule->ReplicaAngle(a[0], a[1], a[2], 0, 0, 0);
    case 'D':
        if (!a[0] || !a[1] || !a[2] || !a[3])
            return HUGE_VAL;
        return m_Molecule->ReplicaDihedral(a[0], a[1], a[2], a[3], 0, 0, 0, 0);
    case 'L':
        if (!a[0] || !a[1] || !a[2] || !a[3])
            return HUGE_VAL;
        // Component 0 asks for one of the two bend values and any other component for the other.
        // Without a fourth atom there is no value.
        return m_Molecule->PairCoordinateValue(a[0], a[1], a[2], a[3], component == 0, 0, 0, 0, 0);
    case 'X':
        // The component indexes the position directly, so it must lie between 0 and 2.
        if (!a[0] || component < 0 || component > 2)
            return HUGE_VAL;
        return a[0]->Position()[component];
    default:
        // Out-of-plane bends and unidentified coordinates have no measured value here.
        return HUGE_VAL;
    }
}

QString CModCoord::CurrentValueText(int component)
{
    const double value = CurrentValue(component);
    if (value == HUGE_VAL)
        return QStringLiteral("-----");
    // Six significant digits: 109.47122 becomes 109.471, and 1.0 becomes 1.
    return QString::number(value, 'g', 6);
}

void CModCoord::ConvertUnits(int code)
{
    const bool length = m_Type == 'B' || m_Type == 'X';
    const bool angle = m_Type == 'A' || m_Type == 'D' || m_Type == 'L' || m_Type == 'O';
    // A code that does not suit the type leaves the factor at 1, so a bond passes through a degree
    // conversion unchanged.
    double factor = 1.0;
    // The leading :: in the angle cases picks the global factors over this class's conversion
    // codes of the same name.
    if (code == AngstromToBohr && length)
        factor = AngstromInBohr;
    else if (code == BohrToAngstrom && length)
        factor = BohrInAngstrom;
    else if (code == DegreesToRadians && angle)
        factor = ::DegreesToRadians;
    else if (code == RadiansToDegrees && angle)
        factor = ::RadiansToDegrees;
    // Limits are scaled even when they are switched off, so they are in the right unit if switched
    // on later. No unit is remembered: a second call with the same code scales again.
    for (int i = 0; i < 3; ++i) {
        m_Values[i] *= factor;
        m_Minimum[i] *= factor;
        m_Maximum[i] *= factor;
    }
    // The step size is in the coordinate's unit only for a scan, so other actions keep theirs.
    if (m_Action == 'S')
        m_ScanStepSize *= factor;
}
