// The factory defaults of the engine job description and its place in the
// settings store. Nothing is written to the store yet: the stored settings
// are the factory defaults for the whole run.

#include "dialogs/duvardialogdata.h"

void CDuvarDialogData::InitDefaults()
{
    SetDefaults(true, true);
    m_link0.SetNewJobDefaults();
    FillUnsetDefaults();
    for (CLayerModel& layer : m_layer) {
        layer.m_groundStateModel = 2;
        layer.m_basis.SetDefaultBasis();
    }
    emit dataChanged();
    emit dataUpdated();
}

bool CDuvarDialogData::LoadRegData(bool fromStore)
{
    if (fromStore) {
        // The store holds no job description yet (as on a first run): the
        // stored settings stay the factory defaults.
        return false;
    }
    CopyFrom(s_stored);
    emit dataChanged();
    emit dataUpdated();
    return true;
}

bool CDuvarDialogData::SaveRegData(bool toStore)
{
    // Nothing can be stored yet, so nothing claims to be: the stored
    // settings and their previous state stay as they are.
    Q_UNUSED(toStore)
    return false;
}
