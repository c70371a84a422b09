/*
 * Describes a scan along one bond, angle or dihedral of an atom, as a start, a step count and a
 * step size, with the resulting values in list 0 and a freely spaced set in list 1. Setting a
 * start, end, step size or step count adjusts the other numbers and rebuilds list 0; giving list 0
 * directly works the numbers out from it instead. Binding to an atom's coordinate fits the range
 * to the measured value. Either list can be written out as a reaction-path block, and setters emit
 * ChangedSignal only when asked to.
 */
#include "dialogs/setup/rcdata.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/building/internalcoord.h"
#include "utils/math/arrayutil.h"
#include "utils/math/mathutil.h"

#include <cmath>

namespace {

// Each type is the atom's coordinate number plus one; CoordinateType and CurrentValue convert
// between the two that way, so the order is fixed.
enum RCDataType { RCDataNone = 0, RCDataBond = 1, RCDataAngle = 2, RCDataDihedral = 3 };

bool RCDataIsDefined(double value)
{
    return std::isfinite(value);
}

// The first value of a binding: a bond shorter than 0.1 Angstrom, a negative
// angle or anything above 180 is no place to start from.
bool RCDataStartInRange(int type, double start)
{
    if (type == RCDataBond && start < 0.1)
        return false;
    if (type == RCDataAngle && start < 0.0)
        return false;
    return start <= 180.0;
}

bool RCDataEndInRange(int type, double end)
{
    if (type == RCDataBond)
        return end >= 0.1;
    if (type == RCDataAngle)
        return end >= 0.0 && end <= 180.0;
    return true;
}

// Start and end of the equally spaced values both usable for the type.
bool RCDataSpanInRange(int type, double start, int steps, double stepSize)
{
    // The values are equally spaced, so testing both ends covers those between. A bond from 1.0
    // with ten steps of -0.1 ends at 0.0 and is refused.
    return RCDataStartInRange(type, start) && RCDataEndInRange(type, start + steps * stepSize);
}

} // namespace

CRCData::CRCData()
    : QObject(nullptr)
{
    Reset();
}

// A QObject cannot be copied, so the base is built anew, without parent or connections. Reset
// comes first because the assignment does not set m_RecentrePending.
CRCData::CRCData(const CRCData& other)
    : QObject(nullptr)
{
    Reset();
    *this = other;
}

CRCData& CRCData::operator=(const CRCData& other)
{
    if (this == &other)
        return *this;
    m_EndValue = other.m_EndValue;
    m_Centred = other.m_Centred;
    m_CoordinateIndex = other.m_CoordinateIndex;
    m_NumSteps = other.m_NumSteps;
    m_Atom = other.m_Atom;
    m_StartValue = other.m_StartValue;
    m_StepMethod = other.m_StepMethod;
    m_StepSize = other.m_StepSize;
    m_Values[0] = other.m_Values[0];
    m_Values[1] = other.m_Values[1];
    m_BoundType = other.m_BoundType;
    return *this;
}

// m_BoundType and m_RecentrePending take no part, and the numbers are compared exactly, without a
// tolerance.
bool CRCData::operator==(const CRCData& other) const
{
    return m_EndValue == other.m_EndValue && m_Centred == other.m_Centred
        && m_CoordinateIndex == other.m_CoordinateIndex && m_NumSteps == other.m_NumSteps
        && m_Atom == other.m_Atom && m_StartValue == other.m_StartValue && m_StepMethod == other.m_StepMethod
        && m_StepSize == other.m_StepSize && m_Values[0] == other.m_Values[0] && m_Values[1] == other.m_Values[1];
}

void CRCData::Reset()
{
    m_EndValue = 2.0;
    m_Centred = false;
    m_CoordinateIndex = -1;
    m_RecentrePending = false;
    m_NumSteps = 10;
    m_Atom = nullptr;
    m_StartValue = 1.0;
    m_StepMethod = 0;
    m_StepSize = 0.1;
    m_BoundType = RCDataNone;
    GenerateValues();
    m_Values[1] = m_Values[0];
}

// Only coordinates whose flag is -1 count, and the index picks among those; a negative index means
// the first. With flags 1, -1, -1 and index 1, coordinate 0 is skipped, coordinate 1 uses up the
// index and coordinate 2 gives a dihedral.
int CRCData::CoordinateType() const
{
    if (!m_Atom)
        return RCDataNone;
    int wanted = m_CoordinateIndex < 0 ? 0 : m_CoordinateIndex;
    for (int coordinate = 0; coordinate < 3; ++coordinate) {
        if (m_Atom->GetOptFlag(coordinate) != -1)
            continue;
        if (wanted == 0)
            return coordinate + 1;
        --wanted;
    }
    return RCDataNone;
}

double CRCData::CurrentValue() const
{
    const int type = CoordinateType();
    if (type == RCDataNone)
        return HUGE_VAL;
    const double value = m_Atom->GetInternalCoord().MeasuredValue(type - 1);
    return RCDataIsDefined(value) ? value : HUGE_VAL;
}

void CRCData::SetCoordinate(CAtom* atom, int index, bool notify)
{
    const CAtom* previousAtom = m_Atom;
    const int previousIndex = m_CoordinateIndex;
    const int previousType = m_BoundType;
    const double previousStart = m_StartValue;
    const int previousSteps = m_NumSteps;
    const double previousStepSize = m_StepSize;

    m_Atom = atom;
    m_CoordinateIndex = index;
    const int type = CoordinateType();
    m_BoundType = type;
    const double current = type != RCDataNone ? CurrentValue() : HUGE_VAL;

    if (type != RCDataNone && RCDataIsDefined(current)) {
        // Moved first, so that the range test below judges the span around the current value. The
        // halving is a whole-number division: 5 steps of positive size put 2 below the value and 3
        // above.
        if (m_Centred)
            m_StartValue = current - (m_NumSteps / 2) * m_StepSize;
        if (m_RecentrePending) {
            // Steps and step size came from a keyword line: keep them.
            m_StartValue = current - (m_NumSteps / 2) * m_StepSize;
            m_RecentrePending = false;
        } else {
            // Binding the same coordinate again keeps the range already set, unless its type has
            // changed or the range no longer fits.
            const bool reinitialise = !previousAtom || previousAtom != atom || previousIndex != index
                || (previousType != RCDataNone && previousType != type)
                || !RCDataSpanInRange(type, m_StartValue, m_NumSteps, m_StepSize);
            if (reinitialise) {
                // The ten steps are aimed to keep an angle within 0 to 180: 60 runs up to 160, 95
                // up to 145, and 120 down to 20.
                m_StartValue = current;
                m_NumSteps = 10;
                if (type == RCDataBond)
                    m_StepSize = 0.1;
                else if (current < 80.0)
                    m_StepSize = 10.0;
                else if (current <= 100.0)
                    m_StepSize = 5.0;
                else
                    m_StepSize = -10.0;
            }
            if (m_Centred) {
                m_StartValue = current - (m_NumSteps / 2) * m_StepSize;
                // An angle of 30 with ten steps of 10 would start at -20; halved to 5, the steps
                // start at 5.
                if (!RCDataSpanInRange(type, m_StartValue, m_NumSteps, m_StepSize)) {
                    m_StepSize /= 2.0;
                    m_StartValue = current - (m_NumSteps / 2) * m_StepSize;
                }
            }
        }
    }
    GenerateValues();
    // List 1 is replaced only when the range really moved, so values stored there outlast a
    // rebinding that changes nothing.
    if (!CMathUtil::IsEqual(m_StartValue, previousStart, 0.0001)
        || !CMathUtil::IsEqual(m_StepSize, previousStepSize, 0.0001) || m_NumSteps != previousSteps)
        m_Values[1] = m_Values[0];
    Notify(notify);
}

// Only the flag changes here; the start moves at the next SetCoordinate, SetStepSize or
// SetNumSteps that finds a measured value.
void CRCData::SetCentred(bool centred, bool notify)
{
    m_Centred = centred;
    Notify(notify);
}

void CRCData::SetStepMethod(int method, bool notify)
{
    m_StepMethod = method;
    Notify(notify);
}

void CRCData::SetStartValue(double value, bool notify)
{
    m_StartValue = value;
    // A single value (no steps) keeps its step size for later.
    if (m_NumSteps >= 1)
        m_StepSize = (m_EndValue - m_StartValue) / m_NumSteps;
    GenerateValues();
    Notify(notify);
}

void CRCData::SetEndValue(double value, bool notify)
{
    m_EndValue = value;
    if (m_NumSteps >= 1)
        m_StepSize = (m_EndValue - m_StartValue) / m_NumSteps;
    GenerateValues();
    Notify(notify);
}

// The step count holds and the end follows through GenerateValues. Centred on 1.5 with ten steps,
// a size of 0.2 gives 0.5 to 2.5.
void CRCData::SetStepSize(double value, bool notify)
{
    m_StepSize = value;
    if (m_Centred) {
        const double current = CurrentValue();
        if (RCDataIsDefined(current))
            m_StartValue = current - (m_NumSteps / 2) * m_StepSize;
    }
    GenerateValues();
    Notify(notify);
}

bool CRCData::SetNumSteps(int n, bool notify)
{
    if (n < 1 || n > MaximumSteps)
        return false;
    if (m_Centred) {
        const double current = CurrentValue();
        if (RCDataIsDefined(current)) {
            const double start = current - (n / 2) * m_StepSize;
            const int type = CoordinateType();
            if ((type == RCDataBond && start < 0.1) || (type == RCDataAngle && (start < 0.0 || start > 180.0)))
                return false;
            m_StartValue = start;
        }
        m_NumSteps = n;
    } else {
        m_NumSteps = n;
        m_StepSize = (m_EndValue - m_StartValue) / n;
    }
    GenerateValues();
    Notify(notify);
    return true;
}

void CRCData::SetValues(int index, const QList<double>& values, bool notify)
{
    if (index != 0 && index != 1)
        return;
    m_Values[index] = values;
    // List 0 is not regenerated, so it stays as given even when its spacing is uneven.
    if (index == 0)
        DeriveFromValues();
    Notify(notify);
}

void CRCData::SetValuesFromPath(const QList<double>& values, bool notify)
{
    bool equallySpaced = false;
    if (values.size() >= 2) {
        const double first = values[1] - values[0];
        equallySpaced = std::fabs(first) > 0.001;
        for (int i = 2; equallySpaced && i < values.size(); ++i)
            equallySpaced = std::fabs(values[i] - values[i - 1] - first) <= 0.001;
    }
    if (equallySpaced) {
        m_StepMethod = 0;
        m_Values[0] = values;
        DeriveFromValues();
    } else {
        m_StepMethod = 1;
        m_Values[1] = values;
    }
    Notify(notify);
}

// Ten steps make eleven values. Each is computed from the start, so rounding errors do not add up,
// and the end is taken from the last one to agree with the list.
void CRCData::GenerateValues()
{
    QList<double> values;
    values.reserve(qMax(m_NumSteps + 1, 0));
    for (int i = 0; i <= m_NumSteps; ++i)
        values.append(m_StartValue + i * m_StepSize);
    m_Values[0] = values;
    if (!values.isEmpty())
        m_EndValue = values.last();
}

void CRCData::DeriveFromValues()
{
    const QList<double>& values = m_Values[0];
    if (values.isEmpty())
        return;
    m_NumSteps = values.size() - 1;
    m_StartValue = values.first();
    m_EndValue = values.last();
    // A single value has no steps, and dividing by zero must be avoided.
    m_StepSize = m_NumSteps > 0 ? (m_EndValue - m_StartValue) / m_NumSteps : 0.0;
}

QString CRCData::RxnPathText(int index) const
{
    // Works on a copy, so dropping values that would print alike at five decimals leaves the
    // stored list whole.
    QList<double> values = Values(index);
    RemoveNearDuplicates(values, 0.00001);
    if (values.isEmpty())
        return QString();
    QString text = QStringLiteral("$$ rxnpath - values along reaction path\n");
    for (int i = 0; i < values.size(); ++i) {
        // The break goes before the 7th value, not after the 6th, so the block has no trailing
        // newline; ExtraDataOf adds the one between blocks. Eleven values make lines of six and
        // five.
        if (i > 0 && i % 6 == 0)
            text += QLatin1Char('\n');
        // The toolkit's own formatting is the C locale's, whatever the desktop.
        text += QString::asprintf(" %11.5f", values[i]);
    }
    return text;
}

QList<double> CRCData::Values(int index) const
{
    return index == 0 || index == 1 ? m_Values[index] : QList<double>();
}

void CRCData::Notify(bool notify)
{
    if (notify)
        emit ChangedSignal();
}
