/*
 * Keeps the clean-up settings of each owner in step with one process-wide record. The first
 * instance fills that shared record from the settings group; later ones copy it and, unless a
 * CPrefData owns them, listen for a save by the preferences' instance. A save moves the old shared
 * record aside before it stores the new one, and RegUpdatedSlot() compares against the old one to
 * tell which instances nobody has edited. Changes of a whole record end in NotifyChanged(), while
 * code that writes the public record directly has to notify by itself.
 */
#include "dialogs/builder/cleandata.h"

#include "dialogs/preferences/prefdata.h"
#include "main/app/appregistry.h"

#include <cstring>

namespace {

// The group name is shared by loading and saving, so both work on the same stored values.
const QString CleanGroup = QStringLiteral("Clean");

// Process-wide: the record last read from or written to the group, the one
// before the last write, and whether the first read succeeded.
CCleanRecord sharedRecord;
// Equal to sharedRecord after a successful read; the two differ only once a save has stored other
// values.
CCleanRecord previousSharedRecord;
bool sharedRecordLoaded = false;

// One settings value of the record: its key and where it lives.
struct DoubleField
{
    const char* key;
    // A pointer to member, so one loop can read or write the same field in whichever record it is
    // applied to.
    double CCleanRecord::*field;
};
struct CleanIntField
{
    const char* key;
    int CCleanRecord::*field;
};

// Loading and saving both walk these tables, so a row added here is stored and read back without
// further code. The key is the name in the settings: changing it leaves values stored under the
// old name unread.
const DoubleField WeightFields[] = {
    { "Bond", &CCleanRecord::bondWeight },
    { "NonBond", &CCleanRecord::nonBondWeight },
    { "Hard Angle", &CCleanRecord::hardAngleWeight },
    { "Soft Angle", &CCleanRecord::softAngleWeight },
    { "1-Centre Dihedral", &CCleanRecord::oneCentreDihedralWeight },
    { "2-Centre Dihedral", &CCleanRecord::twoCentreDihedralWeight },
};
const CleanIntField CleanFlagFields[] = {
    { "Double the weight for linear angles", &CCleanRecord::doubleLinearAngles },
    { "Use one 2-centre dihedral per bond", &CCleanRecord::oneDihedralPerBond },
};
const char* const ToleranceKey = "Tolerance";
const char* const MaximumTimeKey = "Max. Time";
const CleanIntField CountFields[] = {
    { "View Updates", &CCleanRecord::viewUpdates },
    { "Max. Cycles", &CCleanRecord::maximumCycles },
};

void ReadDouble(CAppRegistry* store, const char* key, double& value)
{
    store->ReadDouble(QString::fromLatin1(key), &value, nullptr); // a missing value keeps the field
}

void ReadStoredInt(CAppRegistry* store, const char* key, int& value)
{
    store->ReadInt(QString::fromLatin1(key), &value, nullptr);
}

} // namespace

bool CCleanRecord::operator==(const CCleanRecord& other) const
{
    // The stored bits are compared: a value and its copy are always equal.
    auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; };
    return same(bondWeight, other.bondWeight) && same(nonBondWeight, other.nonBondWeight)
           && same(hardAngleWeight, other.hardAngleWeight) && same(softAngleWeight, other.softAngleWeight)
           && same(oneCentreDihedralWeight, other.oneCentreDihedralWeight)
           && same(twoCentreDihedralWeight, other.twoCentreDihedralWeight)
           && doubleLinearAngles == other.doubleLinearAngles && oneDihedralPerBond == other.oneDihedralPerBond
           && same(relativeTolerance, other.relativeTolerance) && same(tolerance, other.tolerance)
           && same(sufficientDecrease, other.sufficientDecrease) && same(gradientTolerance, other.gradientTolerance)
           && same(expectedMinimumEnergy, other.expectedMinimumEnergy)
           && same(initialHessianScale, other.initialHessianScale) && same(maximumTime, other.maximumTime)
           && maximumCycles == other.maximumCycles && viewUpdates == other.viewUpdates;
}

// No receiver can be connected yet while this runs, so the signals LoadRegData() emits here reach
// nobody. The last line takes the shared record in every case, which after a failed read holds the
// defaults.
CCleanData::CCleanData(QObject* parent, const QString& name)
    : QObject(parent)
{
    setObjectName(name);
    if (!sharedRecordLoaded) {
        // A failed first read (no group yet) is tried again by the next
        // instance.
        record = sharedRecord = previousSharedRecord = DefaultRecord();
        sharedRecordLoaded = LoadRegData(true);
    } else if (!parent || !parent->inherits("CPrefData")) {
        // The preferences' instance is the one whose save is announced, so an instance owned by a
        // CPrefData is kept from looking for it here.
        CPrefData* preferences = GlobalPrefData();
        if (preferences && preferences->GetCleanData())
            connect(preferences->GetCleanData(), &CCleanData::regUpdated, this, &CCleanData::RegUpdatedSlot);
    }
    record = sharedRecord;
}

const CCleanRecord& CCleanData::DefaultRecord()
{
    // Built once from the member initialisers of CCleanRecord; the reference stays valid until the
    // program ends.
    static const CCleanRecord defaults;
    return defaults;
}

CCleanData::CCleanData(const CCleanData& other)
    : QObject(other.parent()), record(other.record)
{
    setObjectName(other.objectName());
    NotifyChanged();
}

// Both signals go out after the record is complete, so receivers can read it at once. regUpdated()
// is left to SaveRegData(), since a changed record is not yet a saved one.
void CCleanData::NotifyChanged()
{
    emit dataChanged();
    emit dataUpdated();
}

bool CCleanData::LoadRegData(bool fromRegistry)
{
    if (fromRegistry) {
        CAppRegistry* store = GlobalAppRegistry();
        if (!store->OpenGroup(CleanGroup, false))
            return false;
        for (const DoubleField& f : WeightFields)
            ReadDouble(store, f.key, sharedRecord.*f.field);
        for (const CleanIntField& f : CleanFlagFields)
            ReadStoredInt(store, f.key, sharedRecord.*f.field);
        ReadDouble(store, ToleranceKey, sharedRecord.tolerance);
        // These two are not stored but derived from the tolerance: a stored 1e-6 gives a relative
        // tolerance of 1e-6 and a gradient tolerance of 1e-7.
        sharedRecord.relativeTolerance = sharedRecord.tolerance;
        sharedRecord.gradientTolerance = sharedRecord.tolerance / 10.0;
        ReadDouble(store, MaximumTimeKey, sharedRecord.maximumTime);
        for (const CleanIntField& f : CountFields)
            ReadStoredInt(store, f.key, sharedRecord.*f.field);
        store->CloseAllKeys();
        // With both records equal, instances that take the shared values from now on count as
        // unedited at the next save.
        previousSharedRecord = sharedRecord;
    }
    record = sharedRecord;
    NotifyChanged();
    return true;
}

bool CCleanData::SaveRegData(bool saveValues)
{
    CAppRegistry* store = GlobalAppRegistry();
    if (!store->OpenGroup(CleanGroup, true))
        return false;
    // With saveValues false the defaults are written and shared, but this instance's own record
    // stays as it is; LoadDefaultData() is the call that resets it.
    const CCleanRecord source = saveValues ? record : DefaultRecord();
    const CCleanRecord& defaults = DefaultRecord();
    // Has to come before the next assignment: otherwise the values shared before the save are lost
    // and RegUpdatedSlot() can no longer recognise the instances that still hold them.
    previousSharedRecord = sharedRecord;
    sharedRecord = source;
    for (const DoubleField& f : WeightFields)
        store->WriteDouble(QString::fromLatin1(f.key), source.*f.field, defaults.*f.field);
    for (const CleanIntField& f : CleanFlagFields)
        store->WriteInt(QString::fromLatin1(f.key), source.*f.field, defaults.*f.field);
    store->WriteDouble(QString::fromLatin1(ToleranceKey), source.tolerance, defaults.tolerance);
    store->WriteDouble(QString::fromLatin1(MaximumTimeKey), source.maximumTime, defaults.maximumTime);
    for (const CleanIntField& f : CountFields)
        store->WriteInt(QString::fromLatin1(f.key), source.*f.field, defaults.*f.field);
    store->CloseAllKeys();
    // Sent last, when both shared records are in place, because the connected RegUpdatedSlot()
    // reads them straight away.
    emit regUpdated();
    return true;
}

void CCleanData::LoadDefaultData()
{
    record = DefaultRecord();
    NotifyChanged();
}

void CCleanData::CopyFrom(const CCleanData* other)
{
    if (!other)
        return;
    record = other->record;
    NotifyChanged();
}

// If the shared bond weight was 30 and 40 is saved, an otherwise unedited instance at 30 goes to
// 40, while one set to 25 keeps its 25 and all its other values.
void CCleanData::RegUpdatedSlot()
{
    // Only an instance nobody changed follows the new shared values.
    if (record != previousSharedRecord)
        return;
    record = sharedRecord;
    NotifyChanged();
}
