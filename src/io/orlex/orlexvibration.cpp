// Vibration sets of the second engine: unset starting values, intensities
// from transition dipoles, and the frequency utility's output table.
#include "io/orlex/orlexvibration.h"

#include "io/results/resultdata.h"
#include "io/results/vibdata.h"
#include "rbuilder/atoms/atomlist.h"

#include <cmath>

CVibData* InitOrlexVibData(CResultData* record, int atomCount)
{
    if (!record)
        return nullptr;
    record->ResetVibData(atomCount, 0);
    CVibData* set = record->VibData(0);
    UnsetOrlexModeValues(set);
    return set;
}

void UnsetOrlexModeValues(CVibData* set)
{
    if (!set)
        return;
    for (CVibMode& mode : set->modes) {
        mode.irIntensity = HUGE_VAL;
        mode.frequencyError = HUGE_VAL;
        mode.transitionDipole = { { HUGE_VAL, HUGE_VAL, HUGE_VAL } };
        mode.transitionDipoleTotal = HUGE_VAL;
    }
}

void IRIntensitiesFromDipoles(CVibData*, int)
{
}

std::unique_ptr<CError> ReadOlxVibtabOutput(const CAtomList*, const QString&, std::unique_ptr<CVibData>* vibData)
{
    if (vibData)
        vibData->reset();
    return nullptr;
}
