/*
 * Keeps the atom groups of one atom list sorted into named classes, fills them from two built-in
 * tables, and works out what the engine input needs from the groups in use. Class data lies in a
 * name list and four flag vectors that run in parallel, so the position of a class among the names
 * also finds its flags. Groups name their class by text and stand in order of adding. Lookups by
 * class or value use a cached index, which must be dropped when a stored class name, value or
 * identity changes in place. Membership lives in the atoms, so queries about used groups also take
 * the atom list.
 */
#include "rbuilder/atoms/atomgroup.h"

#include "rbuilder/atoms/atomlist.h"

#include <algorithm>

namespace {

// One row per built-in class; the four 0 or 1 flags feed the parallel flag vectors.
struct DefaultClass
{
    const char* name;
    int exclusive, fixedGroups, removable, renamable;
};

// The row number becomes the class index, and SetClassActive protects classes by index, so
// reordering rows changes which ones are protected. The names must equal the class constants of
// the header, through which the counting methods find their groups.
const DefaultClass DefaultClasses[] = {
    { "ONIOM Layer", 1, 1, 0, 0 },  { "Freeze", 1, 0, 0, 0 },        { "Counterpoise", 1, 0, 0, 0 },
    { "Initial Guess", 1, 0, 0, 0 }, { "NMR Spin-Spin", 1, 1, 0, 0 }, { "Select Normal Modes", 1, 1, 0, 0 },
    { "Korvane Fragment", 1, 0, 0, 0 },
};

struct DefaultGroup
{
    // Must match a DefaultClasses name exactly; with another spelling AddGroup would create an
    // extra, removable class.
    const char* className;
    const char* name;
    // The number of an AtomGroupKind enumerator, so a renumbered enum must be followed here.
    int kind;
    int value;
};

// Row order fixes both the index and the colour of a group. "Freeze (-2)" is the sixth row and the
// third of its class, so it stands at index 5 and takes colour 2.
const DefaultGroup DefaultGroups[] = {
    { "ONIOM Layer", "ONIOM Layer (High)", 0, 2 },
    { "ONIOM Layer", "ONIOM Layer (Medium)", 1, 1 },
    { "ONIOM Layer", "ONIOM Layer (Low)", 2, 0 },
    { "Freeze", "Freeze (No)", 3, 0 },
    { "Freeze", "Freeze (Yes)", 4, -1 },
    { "Freeze", "Freeze (-2)", 5, -2 },
    { "Freeze", "Freeze (-3)", 5, -3 },
    { "Counterpoise", "Counterpoise (1)", 6, 1 },
    { "Counterpoise", "Counterpoise (2)", 7, 2 },
    { "Counterpoise", "Counterpoise (3)", 7, 3 },
    { "Initial Guess", "Initial Guess (1)", 8, 1 },
    { "Initial Guess", "Initial Guess (2)", 9, 2 },
    { "Initial Guess", "Initial Guess (3)", 9, 3 },
    { "NMR Spin-Spin", "NMR Spin-Spin (Yes)", 10, 1 },
    { "NMR Spin-Spin", "NMR Spin-Spin (No)", 11, 0 },
    { "Select Normal Modes", "Select Normal Modes (No)", 12, 0 },
    { "Select Normal Modes", "Select Normal Modes (Yes)", 13, 1 },
    { "Korvane Fragment", "Korvane Fragment (1)", 14, 1 },
    { "Korvane Fragment", "Korvane Fragment (2)", 15, 2 },
    { "Korvane Fragment", "Korvane Fragment (3)", 15, 3 },
};

// Classes at these indices keep their exclusive flag.
constexpr int FixedExclusiveClassCount = 5;

} // namespace

CAtomGroupList::CAtomGroupList()
{
    // Every atom list starts with the same groups; a reader of a long log
    // makes lists by the thousand. They are built once and copied (the copy
    // shares the names), each copy's groups with identities of their own.
    static const CAtomGroupList defaults(BuildDefaults{});
    Assign(defaults);
    // The copied groups carry the identities of the shared defaults. Without new ones, groups of
    // unrelated lists would share the key under which atoms record membership. Assign has just
    // dropped the index, so changing identities here leaves no outdated entries behind.
    for (CAtomGroup& group : *this)
        group.TakeNewIdentity();
}

// Builds the shared defaults from the tables. It has to be a separate constructor, because the
// default one copies that very object and would otherwise wait on itself.
CAtomGroupList::CAtomGroupList(BuildDefaults)
{
    ResetToDefaults();
}

CAtomGroupList::CAtomGroupList(const CAtomGroupList& other)
    : std::vector<CAtomGroup>()
{
    Assign(other);
}

CAtomGroupList& CAtomGroupList::operator=(const CAtomGroupList& other)
{
    Assign(other);
    return *this;
}

// Copies groups with their identities, so the copies stand for the same groups. The index is
// dropped rather than copied, since it records the storage address of the vector it was built
// from.
void CAtomGroupList::Assign(const CAtomGroupList& other)
{
    if (&other == this)
        return;
    std::vector<CAtomGroup>::operator=(other);
    InvalidateIndex();
    m_ClassExclusive = other.m_ClassExclusive;
    m_ClassFixedGroups = other.m_ClassFixedGroups;
    m_ClassRemovable = other.m_ClassRemovable;
    m_ClassRenamable = other.m_ClassRenamable;
    m_ClassNames = other.m_ClassNames;
    m_ColorTag = other.m_ColorTag;
}

// Compares groups, classes, flags and palette. The index stays out because it is only a cache and
// may be built in one of two equal lists and not in the other.
bool CAtomGroupList::operator==(const CAtomGroupList& other) const
{
    return static_cast<const std::vector<CAtomGroup>&>(*this) == static_cast<const std::vector<CAtomGroup>&>(other)
           && m_ClassExclusive == other.m_ClassExclusive && m_ClassFixedGroups == other.m_ClassFixedGroups
           && m_ClassRemovable == other.m_ClassRemovable && m_ClassRenamable == other.m_ClassRenamable
           && m_ClassNames == other.m_ClassNames && m_ColorTag == other.m_ColorTag;
}

// Puts the classes in before the groups, so that AddGroup finds each class with its table flags
// instead of creating it with general ones. A palette that already has colours in use is kept.
void CAtomGroupList::ResetToDefaults()
{
    if (m_ColorTag.UsedCount() == 0) {
        // Taking the colours one by one searches the palette for each; every
        // new list takes them all, so the taken palette is made once and
        // shared (a reader of a long log makes lists by the thousand).
        static const CColorTag taken = [] {
            CColorTag tag;
            for (int i = 0; i < CColorTag::ColorCount(); ++i)
                tag.NewColor(false);
            return tag;
        }();
        m_ColorTag = taken;
    }
    clear();
    m_ClassExclusive.clear();
    m_ClassFixedGroups.clear();
    m_ClassRemovable.clear();
    m_ClassRenamable.clear();
    m_ClassNames.clear();
    for (const DefaultClass& entry : DefaultClasses) {
        m_ClassNames.append(QString::fromLatin1(entry.name));
        m_ClassExclusive.push_back(entry.exclusive);
        m_ClassFixedGroups.push_back(entry.fixedGroups);
        m_ClassRemovable.push_back(entry.removable);
        m_ClassRenamable.push_back(entry.renamable);
    }
    for (const DefaultGroup& entry : DefaultGroups)
        AddGroup(QString::fromLatin1(entry.className), QString::fromLatin1(entry.name), entry.kind, entry.value, 0, 0);
}

// Gives -1 for an unknown class; the match is exact, including case.
int CAtomGroupList::ClassIndex(const QString& className) const
{
    return m_ClassNames.indexOf(className);
}

// An unknown class counts as having the flag off.
bool CAtomGroupList::ClassFlag(const std::vector<int>& flags, const QString& className) const
{
    const int index = ClassIndex(className);
    return index >= 0 && flags[size_t(index)] == 1;
}

// A class that already exists keeps its flags, whatever is passed here. A new one starts exclusive
// and without groups.
void CAtomGroupList::AddClass(const QString& className, bool fixedGroups, bool removable, bool renamable)
{
    if (ClassIndex(className) >= 0)
        return;
    m_ClassNames.append(className);
    m_ClassExclusive.push_back(1);
    m_ClassFixedGroups.push_back(fixedGroups ? 1 : 0);
    m_ClassRemovable.push_back(removable ? 1 : 0);
    m_ClassRenamable.push_back(renamable ? 1 : 0);
}

// Groups hold the class name themselves, so it is changed in the list of names and in each group
// of the class. Their index positions and membership stay the same.
void CAtomGroupList::RenameClass(const QString& oldName, const QString& newName)
{
    const int index = ClassIndex(oldName);
    if (index < 0)
        return;
    m_ClassNames[index] = newName;
    for (CAtomGroup& group : *this) {
        if (group.m_ClassName == oldName)
            group.m_ClassName = newName;
    }
    // The index is keyed by class name, and a rename alters neither the size nor the storage of
    // the vector, so LookupIndex would not notice the change by itself.
    InvalidateIndex();
}

// Empties the groups of the class but leaves them and the class in place.
void CAtomGroupList::ClearClass(const QString& className, CAtomList* list)
{
    if (!list)
        return;
    for (const CAtomGroup& group : *this) {
        if (group.m_ClassName == className)
            group.ClearAtoms(list);
    }
}

// Atoms leave the groups first, then the removable groups go, and last the class entry. Without an
// atom list nothing is changed.
void CAtomGroupList::RemoveClass(const QString& className, CAtomList* list)
{
    if (!list)
        return;
    ClearClass(className, list);
    for (int i = 0; i < GroupCount();) {
        const CAtomGroup& group = (*this)[size_t(i)];
        // RemoveGroup refuses a group that is not removable, so without the test here the loop
        // would stay on such a group forever. After a removal the next group moves into slot i,
        // which is why i advances only in the other branch.
        if (group.m_ClassName == className && group.IsRemovable())
            RemoveGroup(list, i);
        else
            ++i;
    }
    const int index = ClassIndex(className);
    if (index < 0)
        return;
    // The name and its four flags must go at the same index, or the flags of later classes would
    // shift against their names.
    m_ClassNames.removeAt(index);
    m_ClassExclusive.erase(m_ClassExclusive.begin() + index);
    m_ClassFixedGroups.erase(m_ClassFixedGroups.begin() + index);
    m_ClassRemovable.erase(m_ClassRemovable.begin() + index);
    m_ClassRenamable.erase(m_ClassRenamable.begin() + index);
}

bool CAtomGroupList::IsClassExclusive(const QString& className) const
{
    return ClassFlag(m_ClassExclusive, className);
}

// Switches the exclusive flag of a class. The test also catches unknown names, whose index is -1.
// Of the built-in classes, "Select Normal Modes" at index 5 and "Korvane Fragment" at index 6 can
// be switched.
void CAtomGroupList::SetClassActive(const QString& className, bool active)
{
    const int index = ClassIndex(className);
    if (index < FixedExclusiveClassCount)
        return;
    m_ClassExclusive[size_t(index)] = active ? 1 : 0;
}

bool CAtomGroupList::HasFixedGroups(const QString& className) const
{
    return ClassFlag(m_ClassFixedGroups, className);
}

bool CAtomGroupList::IsClassRemovable(const QString& className) const
{
    return ClassFlag(m_ClassRemovable, className);
}

bool CAtomGroupList::IsClassRenamable(const QString& className) const
{
    return ClassFlag(m_ClassRenamable, className);
}

// Appends a group, creating its class when the name is new. The returned pointer leads into the
// vector, so it holds only until a later addition or removal moves the groups.
CAtomGroup* CAtomGroupList::AddGroup(const QString& className, const QString& name, int kind, int value,
                                     int highlightState, int displayState)
{
    if (ClassIndex(className) < 0) {
        m_ClassNames.append(className);
        m_ClassExclusive.push_back(1);
        m_ClassFixedGroups.push_back(0);
        m_ClassRemovable.push_back(1);
        m_ClassRenamable.push_back(1);
    }
    CAtomGroup group;
    group.m_Name = name;
    group.m_Kind = kind;
    group.m_ClassName = className;
    group.m_Value = value;
    group.m_HighlightState = highlightState;
    group.m_DisplayState = displayState;
    // Counted before the group is appended, so the first group of a class takes colour 0 and the
    // second colour 1. Each class starts again from the first colour.
    group.m_Color = m_ColorTag.ColorAt(CountGroupsOfClass(className));
    AppendGroup(group);
    return &back();
}

// Ignores an index out of range and a group that is not removable. Groups behind the removed one
// move down by one, so indices kept by callers need a new lookup.
void CAtomGroupList::RemoveGroup(CAtomList* list, int index)
{
    if (index < 0 || index >= GroupCount() || !(*this)[size_t(index)].IsRemovable())
        return;
    (*this)[size_t(index)].ClearAtoms(list);
    // Comes after the atoms have left: they record membership under the group's identity, which is
    // gone once the group is erased.
    erase(begin() + index);
}

QStringList CAtomGroupList::GetAllGroupNames() const
{
    QStringList names;
    for (const CAtomGroup& group : *this)
        names.append(group.m_Name);
    return names;
}

int CAtomGroupList::CountGroupsOfClass(const QString& className) const
{
    const ClassGroups* groups = GroupsOfClass(className);
    return groups ? int(groups->indices.size()) : 0;
}

QStringList CAtomGroupList::GetGroupNames(const QString& className) const
{
    QStringList names;
    for (const CAtomGroup& group : *this) {
        if (group.m_ClassName == className)
            names.append(group.m_Name);
    }
    return names;
}

std::vector<int> CAtomGroupList::GetGroupValues(const QString& className) const
{
    std::vector<int> values;
    for (const CAtomGroup& group : *this) {
        if (group.m_ClassName == className)
            values.push_back(group.m_Value);
    }
    return values;
}

// Returns the index in the whole list, unlike FindGroupInClass, which counts within the class. In
// the default list "Counterpoise (2)" is 8 here and 1 there.
int CAtomGroupList::FindGroup(const QString& className, const QString& name) const
{
    for (int i = 0; i < GroupCount(); ++i) {
        if ((*this)[size_t(i)].m_ClassName == className && (*this)[size_t(i)].m_Name == name)
            return i;
    }
    return -1;
}

int CAtomGroupList::FindGroupInClass(const QString& className, const QString& name) const
{
    return GetGroupNames(className).indexOf(name);
}

// When several groups of the class share the value, the first in list order is returned; -1 means
// none has it.
int CAtomGroupList::FindGroupByValue(const QString& className, int value) const
{
    const ClassGroups* groups = GroupsOfClass(className);
    if (!groups)
        return -1;
    const auto first = groups->firstByValue.find(value);
    return first == groups->firstByValue.end() ? -1 : first->second;
}

// Tests the groups of the class in list order and returns the first that contains the atom, or -1
// for a null argument, an unknown class or no match.
int CAtomGroupList::FindGroupOfAtom(const QString& className, const CAtomList* list, const CAtom* atom) const
{
    const ClassGroups* groups = GroupsOfClass(className);
    if (!list || !atom || !groups)
        return -1;
    for (int i : groups->indices) {
        if ((*this)[size_t(i)].ContainsAtom(list, atom))
            return i;
    }
    return -1;
}

// Gives 0 when no group is found, which is also the value of groups such as "Freeze (No)";
// FindGroupOfAtom tells the two cases apart.
int CAtomGroupList::GroupValueOfAtom(const QString& className, const CAtomList* list, const CAtom* atom) const
{
    const int index = FindGroupOfAtom(className, list, atom);
    return index < 0 ? 0 : (*this)[size_t(index)].m_Value;
}

// Makes one class the visible one. Requested states become 2 in that class and 1 in the others,
// while 0 stays 0, so switching back later restores what was requested.
void CAtomGroupList::ActivateClassVisuals(const QString& className)
{
    for (CAtomGroup& group : *this) {
        const int state = group.m_ClassName == className ? 2 : 1;
        if (group.m_DisplayState != 0)
            group.m_DisplayState = state;
        if (group.m_HighlightState != 0)
            group.m_HighlightState = state;
    }
}

// With groups of values 1, 2, 2 where the first 2 is empty and the others hold atoms, the result
// is the first and the third group. The pointers lead into this list and hold until its groups
// change.
std::vector<const CAtomGroup*> CAtomGroupList::UsedGroupsByValue(const QString& className,
                                                                 const CAtomList* list) const
{
    std::vector<const CAtomGroup*> used;
    if (!list)
        return used;
    std::vector<int> seen;
    for (int value : GetGroupValues(className)) {
        if (std::find(seen.begin(), seen.end(), value) != seen.end())
            continue;
        seen.push_back(value);
        // The search goes on past empty groups, so a value counts as used if any of its groups
        // holds an atom.
        for (const CAtomGroup& group : *this) {
            if (group.m_ClassName == className && group.m_Value == value && group.CountAtoms(list) > 0) {
                used.push_back(&group);
                break;
            }
        }
    }
    return used;
}

int CAtomGroupList::CountUsedFragments(const CAtomList* list) const
{
    return int(UsedGroupsByValue(QString::fromLatin1(FragmentGroupClass), list).size());
}

// With atLeastFragments the larger count wins: two used counterpoise groups and three used
// fragments give 3.
int CAtomGroupList::CountUsedCounterpoiseGroups(const CAtomList* list, bool atLeastFragments) const
{
    const int used = int(UsedGroupsByValue(QString::fromLatin1(CounterpoiseGroupClass), list).size());
    return atLeastFragments ? std::max(used, CountUsedFragments(list)) : used;
}

int CAtomGroupList::CountUsedInitialGuessGroups(const CAtomList* list, bool atLeastFragments) const
{
    const int used = int(UsedGroupsByValue(QString::fromLatin1(InitialGuessGroupClass), list).size());
    return atLeastFragments ? std::max(used, CountUsedFragments(list)) : used;
}

// Value 0 is the group of atoms that are not frozen and is left out. Atoms in "Freeze (No)",
// "Freeze (Yes)" and "Freeze (-2)" give 2.
int CAtomGroupList::CountUsedFreezeGroups(const CAtomList* list) const
{
    const auto used = UsedGroupsByValue(QString::fromLatin1(FreezeGroupClass), list);
    return int(std::count_if(used.begin(), used.end(), [](const CAtomGroup* group) { return group->m_Value != 0; }));
}

// In this class value 1 means included, so a used group of another value holds excluded atoms.
bool CAtomGroupList::HasExcludedNMRAtoms(const CAtomList* list) const
{
    const auto used = UsedGroupsByValue(QString::fromLatin1(NMRGroupClass), list);
    return std::any_of(used.begin(), used.end(), [](const CAtomGroup* group) { return group->m_Value != 1; });
}

bool CAtomGroupList::HasExcludedNormalModeAtoms(const CAtomList* list) const
{
    const auto used = UsedGroupsByValue(QString::fromLatin1(NormalModesGroupClass), list);
    return std::any_of(used.begin(), used.end(), [](const CAtomGroup* group) { return group->m_Value != 1; });
}

// Writes one pair of charge and multiplicity per used value, in the order of UsedGroupsByValue.
// Charge 0 with multiplicity 1, then charge -1 with multiplicity 2 and beta unpaired, gives "0 1
// -1 -2" when negateBeta is set and "0 1 -1 2" when it is not.
QString CAtomGroupList::ChargeMultText(const QString& className, const CAtomList* list, bool negateBeta) const
{
    QString text;
    for (const CAtomGroup* group : UsedGroupsByValue(className, list)) {
        const int multiplicity =
            negateBeta && group->m_BetaUnpaired ? -group->m_SpinMultiplicity : group->m_SpinMultiplicity;
        text += QStringLiteral(" %1 %2").arg(group->m_Charge).arg(multiplicity);
    }
    return text.trimmed();
}

QString CAtomGroupList::FragmentChargeMultText(const CAtomList* list) const
{
    return ChargeMultText(QString::fromLatin1(FragmentGroupClass), list, true);
}

// Here multiplicities keep their stored sign, unlike in the fragment and initial guess texts.
QString CAtomGroupList::CounterpoiseChargeMultText(const CAtomList* list) const
{
    return ChargeMultText(QString::fromLatin1(CounterpoiseGroupClass), list, false);
}

QString CAtomGroupList::InitialGuessChargeMultText(const CAtomList* list) const
{
    return ChargeMultText(QString::fromLatin1(InitialGuessGroupClass), list, true);
}
