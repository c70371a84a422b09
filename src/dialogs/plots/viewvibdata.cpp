/*
 * Keeps the vibration display settings of each view in step with one saved choice shared by the
 * whole program. The first object reads the registry into sharedValues, and later ones start from
 * that copy. SaveRegData moves the former choice to registryVibCopy, stores the new one and emits
 * regUpdated; RegUpdatedSlot then updates just those connected objects that still hold the former
 * choice. The statics are plain variables without locking, so this relies on use from one thread.
 */
#include "dialogs/plots/viewvibdata.h"

#include "dialogs/preferences/prefdata.h"
#include "main/app/appregistry.h"

namespace {

const QString VibrationsGroup = QStringLiteral("Vibrations");

// The six settings as one value.
struct VibSettings
{
    // These initial values are the built-in defaults. A new setting must also be added to the
    // comparison, SettingsOf, ApplyVibSettings, LoadRegData and SaveRegData, or it would be lost
    // on one of those paths.
    bool showDisplacementVectors = false;
    bool showDipoleDerivativeVector = false;
    int framesPerCycle = 50;
    int displacement = 50;
    int displacementVectorScale = 15;
    int dipoleDerivativeVectorScale = 15;

    bool operator==(const VibSettings& o) const
    {
        return showDisplacementVectors == o.showDisplacementVectors
               && showDipoleDerivativeVector == o.showDipoleDerivativeVector && framesPerCycle == o.framesPerCycle
               && displacement == o.displacement && displacementVectorScale == o.displacementVectorScale
               && dipoleDerivativeVectorScale == o.dipoleDerivativeVectorScale;
    }
};

const VibSettings BuiltInDefaults;
// The current saved choice, the one before the last load or save, and
// whether the first read succeeded.
VibSettings sharedValues;
// The yardstick for RegUpdatedSlot: an object equal to it counts as unchanged by the user. A load
// makes it equal to sharedValues; a save leaves the former choice here.
VibSettings registryVibCopy;
// Stays false when the group cannot be opened, so the next object constructed tries again.
bool sharedValuesRead = false;

VibSettings SettingsOf(const CViewVibData& data)
{
    VibSettings s;
    s.showDisplacementVectors = data.m_showDisplacementVectors;
    s.showDipoleDerivativeVector = data.m_showDipoleDerivativeVector;
    s.framesPerCycle = data.m_framesPerCycle;
    s.displacement = data.m_displacement;
    s.displacementVectorScale = data.m_displacementVectorScale;
    s.dipoleDerivativeVectorScale = data.m_dipoleDerivativeVectorScale;
    return s;
}

// Writes the fields without any signal; callers that want listeners told call NotifyChanged
// afterwards.
void ApplyVibSettings(const VibSettings& s, CViewVibData& data)
{
    data.m_showDisplacementVectors = s.showDisplacementVectors;
    data.m_showDipoleDerivativeVector = s.showDipoleDerivativeVector;
    data.m_framesPerCycle = s.framesPerCycle;
    data.m_displacement = s.displacement;
    data.m_displacementVectorScale = s.displacementVectorScale;
    data.m_dipoleDerivativeVectorScale = s.dipoleDerivativeVectorScale;
}

} // namespace

CViewVibData::CViewVibData(QObject* parent, const QString& name)
    : QObject(parent)
{
    setObjectName(name);
    if (!sharedValuesRead) {
        // Defaults go in before the read, so a failed read still leaves usable values.
        sharedValues = registryVibCopy = BuiltInDefaults;
        ApplyVibSettings(BuiltInDefaults, *this);
        sharedValuesRead = LoadRegData(true);
    } else if (!parent || !parent->inherits("CPrefData")) {
        CPrefData* preferences = GlobalPrefData();
        if (preferences && preferences->GetViewVibData())
            connect(preferences->GetViewVibData(), &CViewVibData::regUpdated, this, &CViewVibData::RegUpdatedSlot);
    }
    // After a failed read this applies the defaults.
    ApplyVibSettings(sharedValues, *this);
    m_active = false;
}

// A QObject cannot be copied, so a new one is made under the same parent with the same name and
// settings. Unlike the main constructor, this one does not connect to regUpdated.
CViewVibData::CViewVibData(const CViewVibData& other)
    : QObject(other.parent())
{
    setObjectName(other.objectName());
    ApplyVibSettings(SettingsOf(other), *this);
    NotifyChanged();
}

CViewVibData& CViewVibData::operator=(const CViewVibData& other)
{
    // Only the settings are taken over; parent, name and connections stay as they are.
    ApplyVibSettings(SettingsOf(other), *this);
    NotifyChanged();
    return *this;
}

void CViewVibData::LoadDefaultData()
{
    // Affects this object alone. The shared choice and the registry stay unchanged until
    // SaveRegData is called.
    ApplyVibSettings(BuiltInDefaults, *this);
    NotifyChanged();
}

void CViewVibData::CopyFrom(const CViewVibData* other)
{
    if (!other)
        return;
    ApplyVibSettings(SettingsOf(*other), *this);
    NotifyChanged();
}

bool CViewVibData::operator==(const CViewVibData& other) const
{
    // Compares the six settings only, so objects with different names or parents can be equal.
    return SettingsOf(*this) == SettingsOf(other);
}

void CViewVibData::NotifyChanged()
{
    // Both signals go out even when the new values equal the old ones.
    emit dataChanged();
    emit dataUpdated();
}

void CViewVibData::EmitMessage(const QString& text, int timeout)
{
    if (timeout > 0)
        emit message(text, timeout);
    else
        emit message(text);
}

// With false, this object returns to the shared choice without touching the registry. With true,
// the shared choice is read anew first; if the group cannot be opened, nothing changes and no
// signal is sent.
bool CViewVibData::LoadRegData(bool readRegistry)
{
    if (readRegistry) {
        CAppRegistry* store = GlobalAppRegistry();
        if (!store->OpenGroup(VibrationsGroup, false))
            return false;
        VibSettings& s = sharedValues;
        store->ReadBool(QStringLiteral("Show Displacement Vectors"), &s.showDisplacementVectors, nullptr);
        store->ReadInt(QStringLiteral("Displacement Vector Scale"), &s.displacementVectorScale, nullptr);
        store->ReadBool(QStringLiteral("Show Dipole Derivative Vector"), &s.showDipoleDerivativeVector, nullptr);
        store->ReadInt(QStringLiteral("Dipole Derivative Vector Scale"), &s.dipoleDerivativeVectorScale, nullptr);
        store->ReadInt(QStringLiteral("Frames Per Cycle"), &s.framesPerCycle, nullptr);
        store->ReadInt(QStringLiteral("Displacement"), &s.displacement, nullptr);
        store->CloseAllKeys();
        registryVibCopy = sharedValues;
    }
    ApplyVibSettings(sharedValues, *this);
    NotifyChanged();
    return true;
}

// With false the defaults are saved, but this object's own fields are not altered here. If the
// group cannot be opened, the shared values stay as they were.
bool CViewVibData::SaveRegData(bool fromThis)
{
    CAppRegistry* store = GlobalAppRegistry();
    if (!store->OpenGroup(VibrationsGroup, true))
        return false;
    const VibSettings source = fromThis ? SettingsOf(*this) : BuiltInDefaults;
    // The former choice must be kept before it is overwritten. If 50 frames were saved and 80 are
    // saved now, a connected view at 50 moves to 80, while one at 60 keeps 60.
    registryVibCopy = sharedValues;
    sharedValues = source;
    const VibSettings& d = BuiltInDefaults;
    store->WriteBool(QStringLiteral("Show Displacement Vectors"), source.showDisplacementVectors,
                     d.showDisplacementVectors);
    store->WriteInt(QStringLiteral("Displacement Vector Scale"), source.displacementVectorScale,
                    d.displacementVectorScale);
    store->WriteBool(QStringLiteral("Show Dipole Derivative Vector"), source.showDipoleDerivativeVector,
                     d.showDipoleDerivativeVector);
    store->WriteInt(QStringLiteral("Dipole Derivative Vector Scale"), source.dipoleDerivativeVectorScale,
                    d.dipoleDerivativeVectorScale);
    store->WriteInt(QStringLiteral("Frames Per Cycle"), source.framesPerCycle, d.framesPerCycle);
    store->WriteInt(QStringLiteral("Displacement"), source.displacement, d.displacement);
    store->CloseAllKeys();
    // Sent last, because the receiving slots compare with registryVibCopy and copy from
    // sharedValues, so both must already be current.
    emit regUpdated();
    return true;
}

void CViewVibData::RegUpdatedSlot()
{
    // All six settings are compared together, so one that differs keeps the other five from being
    // updated as well.
    if (!(SettingsOf(*this) == registryVibCopy))
        return; // changed for this view: it keeps its own settings
    ApplyVibSettings(sharedValues, *this);
    NotifyChanged();
}
