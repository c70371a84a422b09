// The factory defaults of the engine job description and its place in the
// settings store. Nothing is written to the store yet: the stored settings
// are what the run last saved, the factory defaults until then.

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
    // The run's stored description takes the saved one, as it does before
    // any write; the store itself is not written yet, so the save reports
    // false, as a save whose store could not be opened does.
    EnsureStatics();
    const CDuvarDialogData* source = toStore ? this : s_defaults;
    s_previousStored->CopyFrom(s_stored);
    s_stored->CopyFrom(source);
    return false;
}
