#include "dialogs/builder/builderdata.h"

#include "dialogs/preferences/prefdata.h"
#include "main/app/appregistry.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString BuilderSettingsGroup = QStringLiteral("Builder");
const QString FragmentGroupName = QStringLiteral("Fragment Data");
const QString CountKey = QStringLiteral("Number of Fragments");
const QString EntrySeparator = QStringLiteral("_;_");

// Shared by every instance: the values last read from or written to
// "Builder", the ones before the last write, the fragment list, and whether
// a read succeeded.
CBuilderSettings registryBuilderCopy;
CBuilderSettings savedCopy;
QStringList fragmentList;
bool initialised = false;

struct BuilderIntField
{
    const char* key;
    int CBuilderSettings::*member;
};
struct FlagField
{
    const char* key;
    bool CBuilderSettings::*member;
};

// The stored values in their order: the mode first, the scope last.
const BuilderIntField ModeField = { "Fragment Placement Mode", &CBuilderSettings::m_PlacementMode };
const FlagField BuilderFlagFields[] = {
    { "Exact Join Bond Type Match", &CBuilderSettings::m_ExactJoinBondTypeMatch },
    { "Allow Terminal Join Bonds", &CBuilderSettings::m_AllowTerminalJoinBonds },
    { "Create Join Bonds", &CBuilderSettings::m_CreateJoinBonds },
    { "Terminal Hot Atoms For Join Bonds", &CBuilderSettings::m_TerminalHotAtomsForJoinBonds },
    { "Bond To Target Atom", &CBuilderSettings::m_BondToTargetAtom },
    { "Delete Any Target Terminals", &CBuilderSettings::m_DeleteAnyTargetTerminals },
    { "Delete Valence Atoms For Valency", &CBuilderSettings::m_DeleteValenceAtomsForValency },
    { "Delete Terminals For Valency", &CBuilderSettings::m_DeleteTerminalsForValency },
    { "Add Hydrogens For Valency", &CBuilderSettings::m_AddHydrogensForValency },
    { "Favor Fragment Join Bond Type", &CBuilderSettings::m_FavorFragmentJoinBondType },
    { "Optimize Dihedral For New Bond", &CBuilderSettings::m_OptimizeDihedralForNewBond },
    { "Clean Hot Atom After Fragment Placement", &CBuilderSettings::m_CleanHotAtomAfterPlacement },
    { "Clean After Fragment Placement", &CBuilderSettings::m_CleanAfterPlacement },
    { "Automatically Select Hot Atom", &CBuilderSettings::m_AutoSelectHotAtom },
};
const BuilderIntField ScopeField = { "Automatically Select Hot Atom Mode", &CBuilderSettings::m_AutoSelectHotAtomMode };

QString FragmentKey(int index)
{
    return QStringLiteral("Fragment %1").arg(index);
}

// An entry's kind (before the first separator), path and tag (after the
// last one): a file name may hold the separator itself. False when the
// entry has no two separators or its tag is no integer.
bool SplitEntry(const QString& entry, QString& kind, QString& path, int& tag)
{
    const int first = entry.indexOf(EntrySeparator);
    const int last = entry.lastIndexOf(EntrySeparator);
    if (first < 0 || last < first + EntrySeparator.size())
        return false;
    bool isNumber = false;
    tag = entry.mid(last + EntrySeparator.size()).toInt(&isNumber);
    kind = entry.left(first);
    path = entry.mid(first + EntrySeparator.size(), last - first - EntrySeparator.size());
    return isNumber;
}

// The index of the entry of a fragment: its kind and path parts equal the
// asked ones exactly (file names are case-sensitive here, and a path that
// merely starts with the asked one is another file), with an integer tag.
int FindEntry(const QString& kindText, const QString& path, int* tag = nullptr)
{
    for (int i = 0; i < fragmentList.size(); ++i) {
        QString entryKind;
        QString entryPath;
        int entryTag = 0;
        if (SplitEntry(fragmentList.at(i), entryKind, entryPath, entryTag) && entryKind == kindText
            && entryPath == path) {
            if (tag)
                *tag = entryTag;
            return i;
        }
    }
    return -1;
}

// The indices below count of the "Fragment %d" values that the open key
// holds, in ascending order. Taken from the key's own value names, so that a
// damaged count of billions costs no more than the values that are there.
QList<int> StoredFragmentIndices(CAppRegistry* store, int count)
{
    QList<int> indices;
    const Registry::Key* key = store->CurrentKey();
    if (!key || count <= 0)
        return indices;
    const QString prefix = QStringLiteral("Fragment ");
    for (const QString& name : Registry::ValueNames(*key)) {
        if (!name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        bool isNumber = false;
        const int index = name.mid(prefix.size()).toInt(&isNumber);
        if (isNumber && index >= 0 && index < count && FragmentKey(index).compare(name, Qt::CaseInsensitive) == 0)
            indices.append(index);
    }
    std::sort(indices.begin(), indices.end());
    return indices;
}

bool ReadFragmentList(CAppRegistry* store)
{
    if (!store->OpenKey(BuilderSettingsGroup, true, false) || !store->OpenKey(FragmentGroupName, true, false))
        return false;
    fragmentList.clear();
    int count = 0;
    store->ReadInt(CountKey, &count, nullptr);
    for (int i : StoredFragmentIndices(store, count)) {
        QString entry;
        if (store->ReadString(FragmentKey(i), entry, QString()))
            fragmentList.append(entry);
    }
    return true;
}

// Deletes the stored list before the new one is written, so that no entry
// of a longer old list stays behind.
void RemoveStoredFragmentList(CAppRegistry* store)
{
    if (!store->OpenKey(FragmentGroupName, true, true))
        return;
    int count = 0;
    if (store->ReadInt(CountKey, &count, nullptr))
        store->WriteInt(CountKey, count, count);
    for (int i : StoredFragmentIndices(store, count)) {
        QString entry;
        if (store->ReadString(FragmentKey(i), entry, QString()))
            store->WriteString(FragmentKey(i), entry, entry);
    }
    store->CloseKey();
}

} // namespace

bool CBuilderSettings::operator==(const CBuilderSettings& o) const
{
    if (m_PlacementMode != o.m_PlacementMode || m_AutoSelectHotAtomMode != o.m_AutoSelectHotAtomMode)
        return false;
    for (const FlagField& f : BuilderFlagFields)
        if (this->*f.member != o.*f.member)
            return false;
    return true;
}

CBuilderData::CBuilderData(QObject* parent, const QString& name)
    : QObject(parent)
{
    setObjectName(name);
    if (!initialised) {
        Settings() = registryBuilderCopy = savedCopy = DefaultSettings();
        fragmentList.clear();
        initialised = LoadRegData(true, true);
    } else if (!parent || !parent->inherits("CPrefData")) {
        CPrefData* preferences = GlobalPrefData();
        if (preferences && preferences->GetBuilderData())
            connect(preferences->GetBuilderData(), &CBuilderData::regUpdated, this, &CBuilderData::RegUpdatedSlot);
    }
    Settings() = registryBuilderCopy;
}

const CBuilderSettings& CBuilderData::DefaultSettings()
{
    static const CBuilderSettings defaults;
    return defaults;
}

const CBuilderSettings& CBuilderData::OldPresetSettings()
{
    static const CBuilderSettings old = [] {
        CBuilderSettings s;
        s.m_PlacementMode = OldPlacement;
        s.m_ExactJoinBondTypeMatch = true;
        return s;
    }();
    return old;
}

bool CBuilderData::LoadRegData(bool fromRegistry, bool withMode)
{
    if (fromRegistry) {
        CAppRegistry* store = GlobalAppRegistry();
        if (!store->OpenGroup(BuilderSettingsGroup, false))
            return false;
        store->ReadInt(QString::fromLatin1(ModeField.key), &(registryBuilderCopy.*ModeField.member), nullptr);
        for (const FlagField& f : BuilderFlagFields)
            store->ReadBool(QString::fromLatin1(f.key), &(registryBuilderCopy.*f.member), nullptr);
        store->ReadInt(QString::fromLatin1(ScopeField.key), &(registryBuilderCopy.*ScopeField.member), nullptr);
        store->CloseToRoot();
        ReadFragmentList(store);
        store->CloseAllKeys();
        savedCopy = registryBuilderCopy;
    }
    TakeStored(withMode);
    NotifyChanged();
    return true;
}

void CBuilderData::TakeStored(bool withMode)
{
    const int mode = m_PlacementMode;
    Settings() = registryBuilderCopy;
    if (!withMode)
        m_PlacementMode = mode;
}

bool CBuilderData::SaveRegData(bool fromInstance)
{
    CAppRegistry* store = GlobalAppRegistry();
    if (!store->OpenGroup(BuilderSettingsGroup, true))
        return false;
    savedCopy = registryBuilderCopy;
    registryBuilderCopy = fromInstance ? Settings() : DefaultSettings();
    const CBuilderSettings& d = DefaultSettings();
    store->WriteInt(QString::fromLatin1(ModeField.key), registryBuilderCopy.*ModeField.member, d.*ModeField.member);
    for (const FlagField& f : BuilderFlagFields)
        store->WriteBool(QString::fromLatin1(f.key), registryBuilderCopy.*f.member, d.*f.member);
    store->WriteInt(QString::fromLatin1(ScopeField.key), registryBuilderCopy.*ScopeField.member, d.*ScopeField.member);

    RemoveStoredFragmentList(store);
    if (!store->OpenKey(FragmentGroupName, true, true) && !store->CreateKey(FragmentGroupName, true, true)) {
        store->CloseAllKeys();
        return false;
    }
    store->WriteInt(CountKey, fragmentList.size(), 0);
    for (int i = 0; i < fragmentList.size(); ++i)
        store->WriteString(FragmentKey(i), fragmentList.at(i), QString());
    store->CloseAllKeys();
    emit regUpdated();
    return true;
}

void CBuilderData::SetDefaults(bool clearList)
{
    Settings() = DefaultSettings();
    if (clearList)
        fragmentList.clear();
    NotifyChanged();
}

void CBuilderData::SetOldPreset()
{
    Settings() = OldPresetSettings();
    NotifyChanged();
}

void CBuilderData::CopyFrom(const CBuilderData* other)
{
    if (other)
        Settings() = other->Settings();
    NotifyChanged();
}

int CBuilderData::Compare(const CBuilderData* other) const
{
    return other && Settings() == other->Settings() ? 0 : 1;
}

void CBuilderData::NotifyChanged()
{
    emit dataChanged();
    emit dataUpdated();
}

void CBuilderData::StoreFragmentHotAtom(int kind, const QString& path, int tag, int defaultTag)
{
    StoreFragmentHotAtom(QString::number(kind), path, tag, defaultTag);
}

void CBuilderData::StoreFragmentHotAtom(const QString& kind, const QString& path, int tag, int defaultTag)
{
    const QString entry = kind + EntrySeparator + path + EntrySeparator + QString::number(tag);
    const int index = FindEntry(kind, path);
    bool changed = false;
    if (index >= 0) {
        if (tag == defaultTag) {
            fragmentList.removeAt(index);
            changed = true;
        } else if (fragmentList.at(index) != entry) {
            fragmentList[index] = entry;
            changed = true;
        }
    } else if (tag != defaultTag) {
        fragmentList.append(entry);
        changed = true;
    }
    if (changed)
        SaveRegData(true);
}

int CBuilderData::FragmentHotAtom(int kind, const QString& path) const
{
    return FragmentHotAtom(QString::number(kind), path);
}

int CBuilderData::FragmentHotAtom(const QString& kind, const QString& path) const
{
    int tag = -1;
    return FindEntry(kind, path, &tag) < 0 ? -1 : tag;
}

QStringList CBuilderData::FragmentList()
{
    return fragmentList;
}

void CBuilderData::SetFragmentList(const QStringList& list)
{
    fragmentList = list;
}

void CBuilderData::RegUpdatedSlot()
{
    if (Settings() != savedCopy)
        return; // changed locally: keeps its own rules
    LoadRegData(false, true);
}
