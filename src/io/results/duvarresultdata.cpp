/*
 * Settles charge and multiplicity of a result record against its orbitals, answers questions about
 * units and method by searching the route text, and keeps the scan coordinates. The scan data lie
 * in four parallel lists that share one index. SetNumScanVar sizes them and has to run before the
 * setters, which refuse an index outside the current count.
 */
#include "io/results/duvarresultdata.h"

#include "dialogs/orbitals/molist.h"
#include "rbuilder/atoms/atomlist.h"
#include "utils/text/stringutil.h"

#include <QtDebug>

#include <algorithm>
#include <climits>
#include <cstdlib>

CDuvarResultData::CDuvarResultData()
{
    resultType = 1;
}

CDuvarResultData::~CDuvarResultData() = default;

void CDuvarResultData::CheckChargeAndMultiplicity()
{
    if (!atomList)
        return;
    charge = 0;
    multiplicity = 1;
    // Without two readable integers the defaults 0 and 1 stay. "0,-3" becomes "0 -3" and gives
    // charge 0 and multiplicity 3, as the sign is dropped.
    if (!chargeAndMultiplicity.isEmpty()) {
        QByteArray line = chargeAndMultiplicity.toLatin1();
        CommasToSpaces(line.data(), '"');
        int values[100];
        if (ReadInts(line.constData(), values, 100, 0) >= 2) {
            charge = values[0];
            // |INT_MIN| is no int: the largest stands in for it.
            multiplicity = int(std::min<qint64>(std::abs(qint64(values[1])), INT_MAX));
        }
    }
    if (!alphaMOs)
        return;
    int listMultiplicity = 0;
    // The orbitals are kept only if their own multiplicity agrees and they hold no more electrons
    // than the charge calls for; the electrons they lack are then taken as frozen core. With 10
    // missing, SetFrozenCore gets 10.
    const qint64 missing = MissingOrbitalElectrons(&listMultiplicity);
    // A deficit beyond int comes only from a charge no molecule has.
    if (listMultiplicity == multiplicity && missing >= 0 && missing <= INT_MAX) {
        SetFrozenCore(int(missing));
        return;
    }
    DropOrbitals(QStringLiteral("Unresolvable inconsistency between charge and multiplicity and orbital "
                                "occupancies.\nOrbital data will be ignored"));
}

bool CDuvarResultData::UnitsAreBohr() const
{
    return route.contains(QLatin1String("units=au"), Qt::CaseInsensitive)
        || route.contains(QLatin1String("units=bohr"), Qt::CaseInsensitive);
}

bool CDuvarResultData::UnitsAreRadians() const
{
    return route.contains(QLatin1String("units=rad"), Qt::CaseInsensitive);
}

bool CDuvarResultData::IsONIOM() const
{
    // The keyword counts only when "=" or "(" follows directly.
    return route.contains(QLatin1String("oniom="), Qt::CaseInsensitive)
        || route.contains(QLatin1String("oniom("), Qt::CaseInsensitive);
}

// Growing keeps the entries already set and adds unset ones (-1 or HUGE_VAL); shrinking drops the
// last ones. A negative count is taken as 0.
void CDuvarResultData::SetNumScanVar(int n)
{
    n = std::max(n, 0);
    scanIndex.resize(std::size_t(n), -1);
    scanValue.resize(std::size_t(n), HUGE_VAL);
    scanNumSteps.resize(std::size_t(n), -1);
    scanStepSize.resize(std::size_t(n), HUGE_VAL);
    numScanVar = n;
}

bool CDuvarResultData::IsScanIndexValid(int i, const char* operation) const
{
    if (i >= 0 && i < numScanVar)
        return true;
    qWarning("CDuvarResultData::%s error:  dim %d, numScanVar %d", operation, i, numScanVar);
    return false;
}

int CDuvarResultData::ScanIndex(int i) const
{
    return IsScanIndexValid(i, "ScanIndex") ? scanIndex[std::size_t(i)] : -1;
}

int CDuvarResultData::ScanNumSteps(int i) const
{
    return IsScanIndexValid(i, "ScanNumSteps") ? scanNumSteps[std::size_t(i)] : -1;
}

double CDuvarResultData::ScanValue(int i) const
{
    return IsScanIndexValid(i, "ScanValue") ? scanValue[std::size_t(i)] : HUGE_VAL;
}

double CDuvarResultData::StepSize(int i) const
{
    return IsScanIndexValid(i, "StepSize") ? scanStepSize[std::size_t(i)] : HUGE_VAL;
}

void CDuvarResultData::SetScanData(int i, double value, int numSteps, double stepSize)
{
    if (!IsScanIndexValid(i, "SetScanData"))
        return;
    // Starts the coordinate at index 0; SetScanPoint later moves index and value and leaves step
    // count and step size alone.
    scanIndex[std::size_t(i)] = 0;
    scanValue[std::size_t(i)] = value;
    scanNumSteps[std::size_t(i)] = numSteps;
    scanStepSize[std::size_t(i)] = stepSize;
}

void CDuvarResultData::SetScanPoint(int i, int index, double value)
{
    if (!IsScanIndexValid(i, "SetScanPoint"))
        return;
    scanIndex[std::size_t(i)] = index;
    scanValue[std::size_t(i)] = value;
}

void CDuvarResultData::SetScanGridPoint(int ix, int iy, double x, double y)
{
    // Both coordinates must exist before the fixed indices 0 and 1 are written; otherwise nothing
    // changes and the grid flag stays as it was.
    if (numScanVar != 2) {
        qWarning("CDuvarResultData::SetScanGridPoint error:  numScanVar %d != 2", numScanVar);
        return;
    }
    scanIndex[0] = ix;
    scanValue[0] = x;
    scanIndex[1] = iy;
    scanValue[1] = y;
    hasScanGrid = true;
}
