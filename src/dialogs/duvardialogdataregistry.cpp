// The stored engine job description: what the preferences last saved, kept
// for the run. The settings store is not read or written yet.

#include "dialogs/duvardialogdata.h"

namespace {

// The description last saved in this run (the factory defaults until then).
CDuvarDialogData& StoredDescription()
{
    static CDuvarDialogData* stored = [] {
        auto* description = new CDuvarDialogData;
        description->InitDefaults();
        return description;
    }();
    return *stored;
}

} // namespace

void CDuvarDialogData::InitDefaults()
{
    m_Charge = 0;
    m_OddMultIndex = 0;
    m_EvenMultIndex = 0;
    m_Title.clear();
    emit dataChanged();
}

bool CDuvarDialogData::SaveRegData(bool toStore)
{
    if (toStore) {
        StoredDescription().CopyFrom(*this);
    } else {
        CDuvarDialogData defaults;
        defaults.InitDefaults();
        StoredDescription().CopyFrom(defaults);
    }
    return true;
}

bool CDuvarDialogData::LoadRegData(bool fromStore)
{
    if (fromStore)
        return false; // nothing stored to read yet
    CopyFrom(StoredDescription());
    return true;
}

void CDuvarDialogData::FollowStoredSettings()
{
}
