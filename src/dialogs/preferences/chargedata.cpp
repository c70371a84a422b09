/*
 * Keeps one stored copy of the charge settings for the whole program, plus the copy before it, and
 * lets each object hold settings of its own. The first objects fill the stored copy from the
 * settings group; saving replaces it and emits regUpdated(). Objects connected to that signal
 * compare themselves with the previous copy to decide whether to take the new one.
 */
#include "dialogs/preferences/chargedata.h"

#include "dialogs/preferences/prefdata.h"
#include "main/app/appregistry.h"

namespace {

const QString ChargesGroup = QStringLiteral("Charges");

// The stored copy (what "Charges" holds), the one before the last read or
// write, and whether the first read succeeded.
ChargeSettings storedSettings;
ChargeSettings previousStoredSettings;
bool storedSettingsLoaded = false;

QString Key(const char* key)
{
    return QString::fromLatin1(key);
}

} // namespace

// Doubles are compared exactly. A field left out here would not count as a local change, and
// RegUpdatedSlot() would overwrite it.
bool ChargeSettings::operator==(const ChargeSettings& o) const
{
    return showNumbers == o.showNumbers && showColors == o.showColors && symmetricRange == o.symmetricRange
           && fixedRange == o.fixedRange && lowerLimit == o.lowerLimit && upperLimit == o.upperLimit
           && lowColor == o.lowColor && highColor == o.highColor && showDipole == o.showDipole
           && dipoleScale == o.dipoleScale && originType == o.originType;
}

CChargeData::CChargeData(QObject* parent, const QString& name)
    : QObject(parent)
{
    setObjectName(name);
    // Until a read succeeds, each new object tries again. The defaults go in first because saving
    // deletes values equal to their defaults, so these may be absent from the group.
    if (!storedSettingsLoaded) {
        settings = storedSettings = previousStoredSettings = DefaultSettings();
        storedSettingsLoaded = LoadRegData(true);
    }
    // A view follows the preferences' saves even when it was made before the
    // group existed (the first start), so that its first save reaches it.
    if (!parent || !parent->inherits("CPrefData")) {
        // An object owned by the preferences skips this, as it would be connected to itself.
        // GlobalPrefData() also sets its instance only after the constructor returns, so calling
        // it from inside that constructor would start another one.
        CPrefData* preferences = GlobalPrefData();
        if (preferences && preferences->GetChargeData())
            connect(preferences->GetChargeData(), &CChargeData::regUpdated, this, &CChargeData::RegUpdatedSlot);
    }
    settings = storedSettings;
}

// The run-time fields, such as active and the color range, are not copied and start from their
// initial values.
CChargeData::CChargeData(const CChargeData& other)
    : QObject(other.parent()), settings(other.settings)
{
    setObjectName(other.objectName());
}

CChargeData& CChargeData::operator=(const CChargeData& other)
{
    CopyFrom(&other);
    return *this;
}

const ChargeSettings& CChargeData::DefaultSettings()
{
    static const ChargeSettings defaults;
    return defaults;
}

bool CChargeData::LoadRegData(bool fromRegistry)
{
    if (fromRegistry) {
        CAppRegistry* store = GlobalAppRegistry();
        if (!store->OpenGroup(ChargesGroup, false))
            return false;
        ChargeSettings& s = storedSettings;
        store->ReadInt(Key("Low Charge Color"), &s.lowColor, nullptr);
        store->ReadInt(Key("High Charge Color"), &s.highColor, nullptr);
        store->ReadBool(Key("Show Charge Numbers"), &s.showNumbers, nullptr);
        store->ReadBool(Key("Show Charge Colors"), &s.showColors, nullptr);
        store->ReadBool(Key("Force Symmetric Charge Range"), &s.symmetricRange, nullptr);
        store->ReadBool(Key("Fixed Charge Range"), &s.fixedRange, nullptr);
        store->ReadDouble(Key("Lower Charge Limit"), &s.lowerLimit, nullptr);
        store->ReadDouble(Key("Upper Charge Limit"), &s.upperLimit, nullptr);
        store->ReadBool(Key("Show Dipole Vector"), &s.showDipole, nullptr);
        store->ReadDouble(Key("Dipole Vector Scale"), &s.dipoleScale, nullptr);
        // Read into a local first, so that an origin outside 0 to 3, say 7, leaves the stored one
        // as it was.
        int origin = s.originType;
        if (store->ReadInt(Key("Origin Type"), &origin, nullptr) && origin >= 0 && origin <= 3)
            s.originType = origin;
        store->CloseAllKeys();
        // Both copies agree after a read, so an object holding these values counts as unchanged at
        // the next save.
        previousStoredSettings = storedSettings;
    }
    settings = storedSettings;
    NotifyChanged();
    return true;
}

bool CChargeData::SaveRegData(bool fromThis)
{
    CAppRegistry* store = GlobalAppRegistry();
    if (!store->OpenGroup(ChargesGroup, true))
        return false;
    // Must come before the stored copy is replaced, since the slots run by regUpdated() compare
    // with it. Example: the stored scale is 100, one view has 100 and another 150. Saving 200
    // makes the previous copy 100, so the first view takes 200 and the second keeps 150.
    previousStoredSettings = storedSettings;
    // Saving the defaults leaves this object's own settings alone.
    storedSettings = fromThis ? settings : DefaultSettings();
    const ChargeSettings& s = storedSettings;
    const ChargeSettings& d = DefaultSettings();
    store->WriteInt(Key("Low Charge Color"), s.lowColor, d.lowColor);
    store->WriteInt(Key("High Charge Color"), s.highColor, d.highColor);
    store->WriteBool(Key("Show Charge Numbers"), s.showNumbers, d.showNumbers);
    store->WriteBool(Key("Show Charge Colors"), s.showColors, d.showColors);
    store->WriteBool(Key("Force Symmetric Charge Range"), s.symmetricRange, d.symmetricRange);
    store->WriteBool(Key("Fixed Charge Range"), s.fixedRange, d.fixedRange);
    store->WriteDouble(Key("Lower Charge Limit"), s.lowerLimit, d.lowerLimit);
    store->WriteDouble(Key("Upper Charge Limit"), s.upperLimit, d.upperLimit);
    store->WriteBool(Key("Show Dipole Vector"), s.showDipole, d.showDipole);
    store->WriteDouble(Key("Dipole Vector Scale"), s.dipoleScale, d.dipoleScale);
    store->WriteInt(Key("Origin Type"), s.originType, d.originType);
    store->CloseAllKeys();
    emit regUpdated();
    return true;
}

// Changes this object only; if the stored settings are not the defaults, it then counts as changed
// locally.
void CChargeData::LoadDefaults()
{
    settings = DefaultSettings();
    NotifyChanged();
}

void CChargeData::CopyFrom(const CChargeData* other)
{
    if (!other)
        return;
    settings = other->settings;
    NotifyChanged();
}

bool CChargeData::DiffersFromStored() const
{
    return settings != previousStoredSettings;
}

void CChargeData::NotifyChanged()
{
    emit dataChanged();
    emit dataUpdated();
}

void CChargeData::RegUpdatedSlot()
{
    if (settings != previousStoredSettings)
        return; // changed locally: keeps its own settings
    settings = storedSettings;
    NotifyChanged();
}
