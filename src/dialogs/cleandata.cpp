/*
 * Compares, resets and copies clean-up settings as whole records. Both ways of replacing a record
 * emit dataChanged and then dataUpdated, after the new values are in place.
 */
#include "dialogs/cleandata.h"

#include <cstring>

// A new field must be added here too, or records differing only in it count as equal. Comparing
// bits makes a NaN equal its copy, but 0.0 and -0.0 differ.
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

CCleanData::CCleanData(QObject* parent, const QString& name)
    : QObject(parent)
{
    setObjectName(name);
}

const CCleanRecord& CCleanData::DefaultRecord()
{
    // Built once, on first use, from the initialisers in the struct.
    static const CCleanRecord defaults;
    return defaults;
}

// Signals even if the record already held the defaults.
void CCleanData::LoadDefaultData()
{
    record = DefaultRecord();
    emit dataChanged();
    emit dataUpdated();
}

void CCleanData::CopyFrom(const CCleanData* other)
{
    if (!other)
        return;
    // Only the record is copied; object name and parent stay.
    record = other->record;
    emit dataChanged();
    emit dataUpdated();
}
