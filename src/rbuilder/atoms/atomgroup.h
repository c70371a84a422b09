#ifndef VELORIX_RBUILDER_ATOMS_ATOMGROUP_H
#define VELORIX_RBUILDER_ATOMS_ATOMGROUP_H

#include "utils/core/colortag.h"
#include "utils/core/uniqueid.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

class CAtom;
class CAtomGroupList;
class CAtomList;

// Group kinds come in families: one per built-in class and one shared by the
// user classes. The first kind of a family is its default kind; the default
// group of a class holds the atoms that belong to no other group of the class.
enum AtomGroupKind {
    ONIOMHighKind = 0,
    ONIOMMediumKind = 1,
    ONIOMLowKind = 2,
    FreezeNoKind = 3,
    FreezeYesKind = 4,
    FreezeGroupMoveKind = 5,
    CounterpoiseFirstKind = 6,
    CounterpoiseFragmentKind = 7,
    InitialGuessFirstKind = 8,
    InitialGuessFragmentKind = 9,
    NMRIncludedKind = 10,
    NMRExcludedKind = 11,
    NormalModesNotInGroupKind = 12,
    NormalModesInGroupKind = 13,
    FragmentDefaultKind = 14,
    FragmentKind = 15,
    UserDefaultKind = 16,
    UserKind = 17,
};

// Names of the built-in classes that code outside the group list looks up.
constexpr char FreezeGroupClass[] = "Freeze";
constexpr char FragmentGroupClass[] = "Korvane Fragment";
constexpr char CounterpoiseGroupClass[] = "Counterpoise";
constexpr char InitialGuessGroupClass[] = "Initial Guess";
constexpr char NMRGroupClass[] = "NMR Spin-Spin";
constexpr char NormalModesGroupClass[] = "Select Normal Modes";

bool IsDefaultGroupKind(int kind);
bool IsClearableGroupKind(int kind);
bool IsRemovableGroupKind(int kind);
bool IsFreezeGroupKind(int kind);
bool IsFragmentGroupKind(int kind);
bool IsONIOMGroupKind(int kind);
bool IsCounterpoiseGroupKind(int kind);
bool IsInitialGuessGroupKind(int kind);
bool IsNMRGroupKind(int kind);
bool IsNormalModeGroupKind(int kind);
bool IsUserGroupKind(int kind);

// One named atom group of an atom list. Its identity is the key under which
// the atoms' selection records hold their membership, so a copy of a group
// (identity included) has the same members. Owned by its CAtomGroupList.
class CAtomGroup : public BRUtil_UniqueID
{
public:
    CAtomGroup();
    CAtomGroup(const CAtomGroup& other) = default;
    CAtomGroup& operator=(const CAtomGroup& other) = default;
    virtual ~CAtomGroup() = default;

    bool operator==(const CAtomGroup& other) const;
    bool operator!=(const CAtomGroup& other) const { return !(*this == other); }

    // A copy that stands for a new group, not for the same one.
    void TakeNewIdentity() { static_cast<BRUtil_UniqueID&>(*this) = BRUtil_UniqueID(true); }

    QString GetClassName() const { return m_ClassName; }
    QString GetName() const { return m_Name; }
    QString GetDescription() const;

    bool IsONIOMKind() const { return IsONIOMGroupKind(m_Kind); }
    bool IsSameFamily(int kind) const;
    bool IsRemovable() const { return IsRemovableGroupKind(m_Kind); }

    bool ContainsAtom(const CAtomList* list, const CAtom* atom) const;
    int CountAtoms(const CAtomList* list) const;
    void GetAtomTags(const CAtomList* list, QList<int>& tags) const;
    void SetAtomMember(CAtomList* list, CAtom* atom, bool exclusive) const;
    void RemoveAtomMember(CAtomList* list, CAtom* atom, bool exclusive) const;
    void SetAtomsMember(CAtomList* list, const std::vector<int>& tags, bool exclusive) const;
    void ClearAtoms(CAtomList* list) const;
    // Electrons of the member atoms less the charge; fits the spin
    // multiplicity to the parity of that count.
    int ElectronCount(const CAtomList* list);

    QString m_ClassName;
    int m_DisplayState = 0;   // 0 off, 1 hiding requested but dormant, 2 hidden
    int m_HighlightState = 0; // 0 off, 1 requested but dormant, 2 highlighted
    QColor m_Color;
    QString m_Name;
    int m_Kind = FragmentDefaultKind;
    int m_Value = 0;
    int m_Charge = 0;
    int m_SpinMultiplicity = 1;
    bool m_BetaUnpaired = false;

private:
    // Membership by the atom's own selection record (rule for non-default kinds).
    bool HasKey(const CAtom* atom) const;
    bool IsOtherGroupOfFamily(const CAtomGroup& group) const;
    // The first other group of the family, in list order, of which the atom
    // is a member; -1 for none.
    int FirstOtherGroupHolding(const CAtomGroupList& groups, const CAtom* atom) const;
    void LeaveFirstOtherGroup(const CAtomGroupList& groups, CAtom* atom, bool exclusive) const;
    void LeaveOtherGroups(const CAtomGroupList& groups, CAtom* atom) const;
};

// The atom groups of one atom list, sorted into classes (ONIOM layers,
// frozen atoms, fragments of several kinds, user classes), with four flags
// per class and the palette from which groups take their colours. Owned by
// its atom list; groups are addressed by their 0-based index.
class CAtomGroupList : public std::vector<CAtomGroup>
{
    friend class CAtomGroup;

public:
    CAtomGroupList();
    CAtomGroupList(const CAtomGroupList& other);
    CAtomGroupList& operator=(const CAtomGroupList& other);
    virtual ~CAtomGroupList() = default;

    bool operator==(const CAtomGroupList& other) const;
    bool operator!=(const CAtomGroupList& other) const { return !(*this == other); }

    void Assign(const CAtomGroupList& other);
    void ResetToDefaults();

    // Classes.
    QStringList GetClassNames() const { return m_ClassNames; }
    void AddClass(const QString& className, bool fixedGroups, bool removable, bool renamable);
    void RenameClass(const QString& oldName, const QString& newName);
    void RemoveClass(const QString& className, CAtomList* list);
    void ClearClass(const QString& className, CAtomList* list);
    bool IsClassExclusive(const QString& className) const;
    void SetClassActive(const QString& className, bool active);
    bool HasFixedGroups(const QString& className) const;
    bool IsClassRemovable(const QString& className) const;
    bool IsClassRenamable(const QString& className) const;

    // Groups.
    CAtomGroup* AddGroup(const QString& className, const QString& name, int kind, int value, int highlightState,
                         int displayState);
    void RemoveGroup(CAtomList* list, int index);
    int GroupCount() const { return int(size()); }
    QStringList GetAllGroupNames() const;
    int CountGroupsOfClass(const QString& className) const;
    QStringList GetGroupNames(const QString& className) const;
    std::vector<int> GetGroupValues(const QString& className) const;
    int FindGroup(const QString& className, const QString& name) const;
    int FindGroupInClass(const QString& className, const QString& name) const;
    int FindGroupByValue(const QString& className, int value) const;
    int FindGroupOfAtom(const QString& className, const CAtomList* list, const CAtom* atom) const;
    int GroupValueOfAtom(const QString& className, const CAtomList* list, const CAtom* atom) const;
    void ActivateClassVisuals(const QString& className);

    // What the engine input needs of the groups holding atoms. Groups of a
    // class that share a value count once per value.
    int CountUsedFragments(const CAtomList* list) const;
    int CountUsedCounterpoiseGroups(const CAtomList* list, bool atLeastFragments) const;
    int CountUsedInitialGuessGroups(const CAtomList* list, bool atLeastFragments) const;
    int CountUsedFreezeGroups(const CAtomList* list) const;
    bool HasExcludedNMRAtoms(const CAtomList* list) const;
    bool HasExcludedNormalModeAtoms(const CAtomList* list) const;
    QString FragmentChargeMultText(const CAtomList* list) const;
    QString CounterpoiseChargeMultText(const CAtomList* list) const;
    QString InitialGuessChargeMultText(const CAtomList* list) const;

    // The vector's own changes, here so that the lookup index follows them.
    void clear() noexcept
    {
        std::vector<CAtomGroup>::clear();
        InvalidateIndex();
    }
    template <typename... Args> void push_back(Args&&... args)
    {
        std::vector<CAtomGroup>::push_back(std::forward<Args>(args)...);
        InvalidateIndex();
    }
    template <typename... Args> CAtomGroup& emplace_back(Args&&... args)
    {
        InvalidateIndex();
        return std::vector<CAtomGroup>::emplace_back(std::forward<Args>(args)...);
    }
    template <typename... Args> iterator insert(Args&&... args)
    {
        InvalidateIndex();
        return std::vector<CAtomGroup>::insert(std::forward<Args>(args)...);
    }
    template <typename... Args> iterator emplace(Args&&... args)
    {
        InvalidateIndex();
        return std::vector<CAtomGroup>::emplace(std::forward<Args>(args)...);
    }
    template <typename... Args> iterator erase(Args&&... args)
    {
        InvalidateIndex();
        return std::vector<CAtomGroup>::erase(std::forward<Args>(args)...);
    }
    template <typename... Args> void assign(Args&&... args)
    {
        std::vector<CAtomGroup>::assign(std::forward<Args>(args)...);
        InvalidateIndex();
    }
    template <typename... Args> void resize(Args&&... args)
    {
        std::vector<CAtomGroup>::resize(std::forward<Args>(args)...);
        InvalidateIndex();
    }
    void pop_back()
    {
        std::vector<CAtomGroup>::pop_back();
        InvalidateIndex();
    }

private:
    struct BuildDefaults
    {
    };
    explicit CAtomGroupList(BuildDefaults);

    // Where the groups of each class and of each identity stand, so that a
    // reader making a group per fragment of a large structure does not scan
    // the whole list for every atom. Built when first needed and kept by the
    // list's own operations; the class name, kind, value and identity of a
    // stored group change only through those (the editors write the other
    // members directly).
    struct ClassGroups
    {
        std::vector<int> indices;                  // in list order
        std::unordered_map<int, int> firstByValue; // value -> first index
    };
    struct GroupIndex
    {
        bool built = false;
        std::size_t size = 0;
        const CAtomGroup* data = nullptr;
        QHash<QString, ClassGroups> classes;
        std::vector<std::pair<int, int>> byIdentity; // (identity, index), sorted
    };
    const GroupIndex& LookupIndex() const;
    void InvalidateIndex() { m_Index.built = false; }
    // push_back that grows a built index instead of dropping it.
    void AppendGroup(const CAtomGroup& group);
    const ClassGroups* GroupsOfClass(const QString& className) const;
    // Calls visit(index) for each group whose identity is the key, in list order.
    template <typename Visit> void ForEachGroupWithIdentity(const BRUtil_UniqueID& key, Visit visit) const
    {
        const std::vector<std::pair<int, int>>& byIdentity = LookupIndex().byIdentity;
        auto entry = std::lower_bound(byIdentity.begin(), byIdentity.end(), std::make_pair(key.Value(), -1));
        for (; entry != byIdentity.end() && entry->first == key.Value(); ++entry)
            visit(entry->second);
    }

    int ClassIndex(const QString& className) const;
    bool ClassFlag(const std::vector<int>& flags, const QString& className) const;
    // The first group holding atoms for each distinct value of the class, in
    // the order the values first occur.
    std::vector<const CAtomGroup*> UsedGroupsByValue(const QString& className, const CAtomList* list) const;
    QString ChargeMultText(const QString& className, const CAtomList* list, bool negateBeta) const;

    std::vector<int> m_ClassExclusive;
    std::vector<int> m_ClassFixedGroups;
    std::vector<int> m_ClassRemovable;
    std::vector<int> m_ClassRenamable;
    QStringList m_ClassNames;
    CColorTag m_ColorTag;
    mutable GroupIndex m_Index;
};

#endif
