/*
 * Decides which atoms belong to an atom group and changes that membership, for one atom or for a
 * whole list. Membership is stored on the atoms: the ONIOM kinds compare the atom's layer with the
 * group's value, while other non-default groups leave their identity as a key in the atom's
 * selection data. Outside ONIOM a default group stores nothing and holds the atoms that are in no
 * other group of its family and class. Putting an atom into it therefore means removing keys, and
 * taking one out means joining another group. One table sorts the kinds into families, and both
 * the kind tests and the search for competing groups rest on it.
 */
#include "rbuilder/atoms/atomgroup.h"

#include "main/app/isotopes.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atomselectiondata.h"
#include "rbuilder/atoms/oniomdata.h"

#include <algorithm>

namespace {

// The first kind of the family a kind belongs to, or -1 for no kind.
int FamilyOf(int kind)
{
    // Indexed by kind, so it must stay in step with the numbering of the kinds. Each entry is the
    // lowest kind of its family: kinds 3, 4 and 5 all give 3.
    static const int family[18] = { 0, 0, 0, 3, 3, 3, 6, 6, 8, 8, 10, 10, 12, 12, 14, 14, 16, 16 };
    return kind >= 0 && kind < 18 ? family[kind] : -1;
}

// The built-in default kinds, whose members follow from the other groups.
bool IsBuiltInDefaultKind(int kind)
{
    return IsDefaultGroupKind(kind) && kind != UserDefaultKind;
}

void SetLayer(CAtom* atom, int layer)
{
    // Works on a copy and writes it back, so the other ONIOM settings of the atom keep their
    // values.
    CONIOMData oniom = atom->GetONIOMData();
    oniom.m_Layer = layer;
    atom->SetONIOMData(oniom);
}

void RemoveKey(CAtom* atom, const BRUtil_UniqueID& key)
{
    // Looked up through the const accessor first, so an atom without the key is left untouched.
    if (!atom->GetSelectionData().contains(key))
        return;
    atom->EnsureSelectionData().remove(key);
    atom->ReleaseEmptySelectionData();
}

void SetKey(CAtom* atom, const BRUtil_UniqueID& key)
{
    // The index operator adds the entry if it is absent; an existing entry only has its mark set,
    // so setting a key twice does no harm.
    atom->EnsureSelectionData()[key].m_Selected = 1;
}

} // namespace

bool IsDefaultGroupKind(int kind)
{
    // A default kind is the first of its family. The range test is needed because FamilyOf answers
    // -1 for an unknown kind, so kind -1 would otherwise equal its own family and pass as a
    // default.
    return kind >= 0 && kind < 18 && FamilyOf(kind) == kind;
}

bool IsClearableGroupKind(int kind)
{
    return !IsBuiltInDefaultKind(kind);
}

// Listed kind by kind because no family rule fits: the ONIOM, NMR and normal mode kinds are all
// refused, while the user family allows even its default.
bool IsRemovableGroupKind(int kind)
{
    return kind == FreezeGroupMoveKind || kind == CounterpoiseFragmentKind || kind == InitialGuessFragmentKind
           || kind == FragmentKind || kind == UserDefaultKind || kind == UserKind;
}

// This test and the family tests below compare with the family's first kind, the only value
// FamilyOf returns for it. Comparing with a later member would never match.
bool IsFreezeGroupKind(int kind)
{
    return FamilyOf(kind) == FreezeNoKind;
}

bool IsFragmentGroupKind(int kind)
{
    return FamilyOf(kind) == FragmentDefaultKind;
}

bool IsONIOMGroupKind(int kind)
{
    return FamilyOf(kind) == ONIOMHighKind;
}

bool IsCounterpoiseGroupKind(int kind)
{
    return FamilyOf(kind) == CounterpoiseFirstKind;
}

bool IsInitialGuessGroupKind(int kind)
{
    return FamilyOf(kind) == InitialGuessFirstKind;
}

bool IsNMRGroupKind(int kind)
{
    return FamilyOf(kind) == NMRIncludedKind;
}

bool IsNormalModeGroupKind(int kind)
{
    return FamilyOf(kind) == NormalModesNotInGroupKind;
}

bool IsUserGroupKind(int kind)
{
    return FamilyOf(kind) == UserDefaultKind;
}

CAtomGroup::CAtomGroup()
    : BRUtil_UniqueID(true)
    , m_ClassName(QStringLiteral("Korvane Fragment"))
    , m_Color(255, 255, 255)
{
}

// Compares the group's settings as well as its identity, so two groups with the same identity but
// a different name or colour are unequal. Key lookups on atoms go by the identity alone.
bool CAtomGroup::operator==(const CAtomGroup& other) const
{
    return BRUtil_UniqueID::operator==(other) && m_ClassName == other.m_ClassName
           && m_DisplayState == other.m_DisplayState && m_HighlightState == other.m_HighlightState
           && m_Color == other.m_Color && m_Name == other.m_Name && m_Kind == other.m_Kind
           && m_Value == other.m_Value && m_Charge == other.m_Charge
           && m_SpinMultiplicity == other.m_SpinMultiplicity && m_BetaUnpaired == other.m_BetaUnpaired;
}

QString CAtomGroup::GetDescription() const
{
    // Indexed by kind, so the order of the texts must follow the numbering of the kinds. The two
    // user kinds are handled after the table because their text includes the class name; an
    // unknown kind gets a null string.
    static const char* const texts[16] = {
        "Atoms in this group are in the High layer for ONIOM calculations.",
        "Atoms in this group are in the Medium layer for ONIOM calculations.",
        "Atoms in this group are in the Low layer for ONIOM calculations.",
        "Atoms in this group are NOT frozen for geometry optimizations.",
        "Atoms in this group are frozen for geometry optimizations.",
        "Atoms in this group only move as a group for geometry optimizations.",
        "Atoms in this group define the first fragment for counterpoise calculations.",
        "Atoms in this group define a fragment for counterpoise calculations.",
        "Atoms in this group define the first fragment for initial guess calculations.",
        "Atoms in this group define a fragment for initial guess calculations.",
        "The nuclei of atoms in this group will be included in Korvane NMR spin-spin coupling calculations.",
        "The nuclei of atoms in this group will NOT be used in Korvane NMR spin-spin coupling calculations.",
        "Select normal modes that are dominated by the nuclei of atoms that are NOT in this group.",
        "Select normal modes that are dominated by the nuclei of atoms in this group.",
        "Default atom group of the Generic atom group class.",
        "Atom group of the Generic atom group class.",
    };
    if (m_Kind >= 0 && m_Kind < 16)
        return QString::fromLatin1(texts[m_Kind]);
    if (m_Kind == UserDefaultKind)
        return QStringLiteral("Default atom group of the user-defined \"%1\" atom group class").arg(m_ClassName);
    if (m_Kind == UserKind)
        return QStringLiteral("Atom group of the user-defined \"%1\" atom group class").arg(m_ClassName);
    return QString();
}

bool CAtomGroup::IsSameFamily(int kind) const
{
    const int family = FamilyOf(m_Kind);
    // Without the sign test two unknown kinds, both of family -1, would count as related.
    return family >= 0 && family == FamilyOf(kind);
}

bool CAtomGroup::HasKey(const CAtom* atom) const
{
    const CAtomSelectionData& selection = atom->GetSelectionData();
    const auto entry = selection.constFind(*this);
    // An entry whose mark is 0 does not make the atom a member, just as if the entry were absent.
    return entry != selection.constEnd() && entry->m_Selected != 0;
}

bool CAtomGroup::IsOtherGroupOfFamily(const CAtomGroup& group) const
{
    return !IsDefaultGroupKind(group.m_Kind) && IsSameFamily(group.m_Kind) && group.m_ClassName == m_ClassName
           && group != *this;
}

// For a default group outside ONIOM the answer is found by exclusion: an atom with no marked keys
// is a member, and keys that match no group in the list do not count against it.
bool CAtomGroup::ContainsAtom(const CAtomList* list, const CAtom* atom) const
{
    if (!list || !atom)
        return false;
    if (IsONIOMKind())
        return atom->GetONIOMData().m_Layer == m_Value;
    if (!IsDefaultGroupKind(m_Kind))
        return HasKey(atom);
    // In no other group of the class: looked up by the atom's few keys rather
    // than by walking every group of the list.
    const CAtomGroupList& groups = list->GetGroups();
    const CAtomSelectionData& selection = atom->GetSelectionData();
    for (auto entry = selection.constBegin(); entry != selection.constEnd(); ++entry) {
        if (entry->m_Selected == 0)
            continue;
        // The visitor has no way to stop the walk, so the result is accumulated over all groups
        // with this identity.
        bool member = false;
        groups.ForEachGroupWithIdentity(entry.key(), [&](int index) {
            const CAtomGroup& group = groups[size_t(index)];
            member = member
                     || (!IsDefaultGroupKind(group.m_Kind) && IsSameFamily(group.m_Kind)
                         && group.m_ClassName == m_ClassName);
        });
        if (member)
            return false;
    }
    return true;
}

int CAtomGroup::CountAtoms(const CAtomList* list) const
{
    if (!list)
        return 0;
    int count = 0;
    for (int i = 0; i < list->Count(); ++i) {
        if (ContainsAtom(list, list->AtomAt(i)))
            ++count;
    }
    return count;
}

void CAtomGroup::GetAtomTags(const CAtomList* list, QList<int>& tags) const
{
    // Emptied before the null test, so the caller never keeps tags from an earlier call.
    tags.clear();
    if (!list)
        return;
    for (int i = 0; i < list->Count(); ++i) {
        if (ContainsAtom(list, list->AtomAt(i)))
            tags.append(list->AtomAt(i)->Tag());
    }
}

// The groups are found through the atom's own keys (a handful) and the
// list's index by identity, so that the cost does not grow with the number of
// groups; the result is that of walking the list in order.
int CAtomGroup::FirstOtherGroupHolding(const CAtomGroupList& groups, const CAtom* atom) const
{
    int first = -1;
    const CAtomSelectionData& selection = atom->GetSelectionData();
    for (auto entry = selection.constBegin(); entry != selection.constEnd(); ++entry) {
        if (entry->m_Selected == 0)
            continue;
        groups.ForEachGroupWithIdentity(entry.key(), [&](int index) {
            if ((first < 0 || index < first) && IsOtherGroupOfFamily(groups[size_t(index)]))
                first = index;
        });
    }
    return first;
}

void CAtomGroup::LeaveFirstOtherGroup(const CAtomGroupList& groups, CAtom* atom, bool exclusive) const
{
    if (!exclusive) {
        // Only outside every other group is the atom in the default group.
        LeaveOtherGroups(groups, atom);
        return;
    }
    // With exclusive set the atom is expected to hold at most one other group's key, so only the
    // group with the lowest index is left. An atom holding two would stay in the second.
    const int first = FirstOtherGroupHolding(groups, atom);
    if (first >= 0)
        RemoveKey(atom, groups[size_t(first)]);
}

void CAtomGroup::LeaveOtherGroups(const CAtomGroupList& groups, CAtom* atom) const
{
    // The keys are copied out first, because RemoveKey changes the container being walked and a
    // reference to an erased entry's key would dangle.
    std::vector<BRUtil_UniqueID> leaving;
    const CAtomSelectionData& selection = atom->GetSelectionData();
    for (auto entry = selection.constBegin(); entry != selection.constEnd(); ++entry) {
        bool other = false;
        groups.ForEachGroupWithIdentity(entry.key(), [&](int index) {
            other = other || IsOtherGroupOfFamily(groups[size_t(index)]);
        });
        if (other)
            leaving.push_back(entry.key());
    }
    for (const BRUtil_UniqueID& key : leaving)
        RemoveKey(atom, key);
}

void CAtomGroup::SetAtomMember(CAtomList* list, CAtom* atom, bool exclusive) const
{
    if (!list || !atom)
        return;
    if (IsONIOMKind()) {
        // An atom has one layer, so setting it also takes the atom out of its former ONIOM group,
        // whatever exclusive says.
        SetLayer(atom, m_Value);
        return;
    }
    // Setting and removing keys changes atoms only, so the list's own groups
    // are read in place.
    const CAtomGroupList& groups = list->GetGroups();
    if (!IsDefaultGroupKind(m_Kind)) {
        SetKey(atom, *this);
        if (exclusive)
            LeaveOtherGroups(groups, atom);
    } else {
        LeaveFirstOtherGroup(groups, atom, exclusive);
    }
}

// Leaving a default group means joining the first other group of the class. If there is none, an
// atom outside ONIOM stays where it is. The default branch does not check that the atom is a
// member now, so SetAtomsMember asks ContainsAtom before calling.
void CAtomGroup::RemoveAtomMember(CAtomList* list, CAtom* atom, bool exclusive) const
{
    if (!list || !atom)
        return;
    if (IsDefaultGroupKind(m_Kind)) {
        const CAtomGroupList& groups = list->GetGroups();
        // The other groups share this group's class name, so only the class
        // needs walking. The group found joins through a copy of itself: the
        // index walked here belongs to the list.
        int first = -1;
        if (const CAtomGroupList::ClassGroups* ofClass = groups.GroupsOfClass(m_ClassName)) {
            for (int index : ofClass->indices) {
                if (IsOtherGroupOfFamily(groups[size_t(index)])) {
                    first = index;
                    break;
                }
            }
        }
        if (first >= 0) {
            const CAtomGroup other = groups[size_t(first)];
            other.SetAtomMember(list, atom, exclusive);
        }
    } else if (!IsONIOMKind()) {
        RemoveKey(atom, *this);
    }
    // For the default layer this applies only if the join above did not move the atom, as when the
    // list has no other ONIOM group; Medium is then the fallback. Atoms leaving another layer
    // return to High.
    if (IsONIOMKind() && atom->GetONIOMData().m_Layer == m_Value)
        SetLayer(atom, IsDefaultGroupKind(m_Kind) ? CONIOMData::Medium : CONIOMData::High);
}

// Makes the group hold exactly the tagged atoms, as far as the class allows: untagged members are
// taken out as well. Duplicate tags and tags of no atom in the list have no effect.
void CAtomGroup::SetAtomsMember(CAtomList* list, const std::vector<int>& tags, bool exclusive) const
{
    if (!list)
        return;
    const CAtomGroupList& groups = list->GetGroups();
    // Sorted once: each atom then costs a binary search instead of a scan of
    // every tag, which a selection of all atoms of a large structure needs.
    std::vector<int> sorted(tags);
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        const bool wanted = std::binary_search(sorted.begin(), sorted.end(), atom->Tag());
        if (IsONIOMKind()) {
            if (wanted)
                SetLayer(atom, m_Value);
            else if (!IsDefaultGroupKind(m_Kind) && atom->GetONIOMData().m_Layer == m_Value)
                SetLayer(atom, CONIOMData::High);
            else if (IsDefaultGroupKind(m_Kind) && ContainsAtom(list, atom))
                RemoveAtomMember(list, atom, exclusive);
            continue;
        }
        if (!IsDefaultGroupKind(m_Kind)) {
            if (wanted) {
                SetKey(atom, *this);
                if (exclusive)
                    LeaveOtherGroups(groups, atom);
            } else {
                RemoveKey(atom, *this);
            }
        } else if (wanted) {
            LeaveFirstOtherGroup(groups, atom, exclusive);
        } else if (ContainsAtom(list, atom)) {
            RemoveAtomMember(list, atom, exclusive);
        }
    }
}

// Atoms cleared from a non-default group fall back to the default by themselves once no other key
// of the class holds them; for ONIOM the High layer has to be written. Built-in defaults are
// refused, since their members follow from the other groups.
void CAtomGroup::ClearAtoms(CAtomList* list) const
{
    if (!list || IsBuiltInDefaultKind(m_Kind))
        return;
    for (int i = 0; i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        if (IsONIOMKind()) {
            if (atom->GetONIOMData().m_Layer == m_Value)
                SetLayer(atom, CONIOMData::High);
        } else {
            RemoveKey(atom, *this);
        }
    }
}

// Besides counting, adjusts the group's spin multiplicity to fit the count, so it is not const. A
// null list returns 0 and leaves the multiplicity alone.
int CAtomGroup::ElectronCount(const CAtomList* list)
{
    if (!list)
        return 0;
    QList<int> tags;
    GetAtomTags(list, tags);
    int electrons = 0;
    for (int tag : tags) {
        // Relies on tags being list positions counted from 1. A negative atomic number is raised
        // to 0 before the cast, which would otherwise turn it into a huge unsigned value.
        if (const CAtom* atom = list->AtomAt(tag - 1))
            electrons += RealElementNumber(unsigned(std::max(atom->AtomicNumber(), 0)));
    }
    const int n = electrons - m_Charge;
    // An even electron count needs an odd multiplicity and an odd count an even one. With 10
    // electrons and charge 0, a multiplicity of 2 becomes 1; with charge 1, n is 9 and both 1 and
    // 3 become 2. The step is downwards except from 1, which has to go up.
    if (n % 2 == 0) {
        if (m_SpinMultiplicity % 2 == 0)
            m_SpinMultiplicity -= 1;
    } else if (m_SpinMultiplicity % 2 == 1) {
        m_SpinMultiplicity = m_SpinMultiplicity == 1 ? 2 : m_SpinMultiplicity - 1;
    }
    return n;
}
