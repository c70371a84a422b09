/*
 * Parses unit lists into labels, factors and reciprocal flags, and converts values and widths
 * between the base unit and the one chosen for an axis. The static helpers do the work on one
 * Axis, and the X and Y methods pass theirs in. The index selects a unit, or the free scale factor
 * when it is one past the last. Widths on a reciprocal axis depend on the reference point, so that
 * has to be set before they are converted.
 */
#include "utils/plots/dataplotprop.h"

#include "utils/core/trace.h"
#include "utils/text/textlist.h"

#include <QDebug>

JPlotPropData::JPlotPropData()
{
    Reset();
}

void JPlotPropData::Reset()
{
    // A fresh Axis also drops the unit lists, which SetDefaults() leaves alone.
    m_x = Axis();
    m_y = Axis();
    m_xReference = 0.0;
    m_yReference = 0.0;
    SetDefaults();
}

void JPlotPropData::ResetSettings(Axis& axis)
{
    axis.index = 0;
    axis.scale = 1.0;
    axis.origin = 0.0;
    axis.invert = false;
}

void JPlotPropData::SetDefaults()
{
    ResetSettings(m_y);
    ResetSettings(m_x);
    m_nmrTolerance = DefaultNMRTolerance;
    m_irHalfWidth = DefaultIRHalfWidth;
    m_uvHalfWidthEV = DefaultUVHalfWidthEV;
    m_uvHalfWidthCM = DefaultUVHalfWidthCM;
}

// Each entry adds one element to all three lists, so one index fits them all. From
// "nm;cm-1=&10000000.0" come the factors 1 and 10000000, with only the second marked reciprocal by
// its "&". A missing or unreadable number leaves the factor at 1.
void JPlotPropData::ParseUnits(Axis& axis, const QString& units, const char* caller)
{
    axis.index = 0;
    axis.labels.clear();
    axis.factors.clear();
    axis.reciprocal.clear();
    const QStringList entries = units.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    axis.factors.reserve(entries.size());
    axis.reciprocal.reserve(entries.size());
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(QLatin1Char('='), Qt::SkipEmptyParts);
        // An entry of only "=" has no parts; it gets an empty label and still takes its place in
        // the lists.
        axis.labels.append(parts.isEmpty() ? QString() : parts.first());
        double factor = 1.0;
        bool reciprocal = false;
        if (parts.size() > 1) {
            QString number = parts.at(1);
            reciprocal = number.contains(QLatin1Char('&'));
            number.remove(QLatin1Char('&'));
            bool ok = false;
            const double value = number.toDouble(&ok);
            if (ok)
                factor = value;
        }
        axis.factors.append(factor);
        axis.reciprocal.append(reciprocal);
    }
    if (axis.labels.size() != axis.factors.size())
        qCDebug(VelorixTrace).noquote()
            << QStringLiteral("%1 - mismatch in labels and values").arg(QLatin1String(caller));
    if (axis.labels.size() != axis.reciprocal.size())
        qCDebug(VelorixTrace).noquote()
            << QStringLiteral("%1 - mismatch in labels and invert").arg(QLatin1String(caller));
}

void JPlotPropData::SetUnitInfoXAxis(const QString& units)
{
    ParseUnits(m_x, units, "SetUnitInfoXAxis");
}

void JPlotPropData::SetUnitInfoYAxis(const QString& units)
{
    ParseUnits(m_y, units, "SetUnitInfoYAxis");
}

namespace {

// Keeps order and count, so a position in the plain list is still a valid unit index.
QStringList PlainLabels(const QStringList& labels)
{
    QStringList plain;
    plain.reserve(labels.size());
    for (const QString& label : labels)
        plain.append(RemoveSupSubTags(label));
    return plain;
}

} // namespace

QStringList JPlotPropData::XUnitLabels(bool raw) const
{
    return raw ? m_x.labels : PlainLabels(m_x.labels);
}

QStringList JPlotPropData::YUnitLabels(bool raw) const
{
    return raw ? m_y.labels : PlainLabels(m_y.labels);
}

double JPlotPropData::Factor(const Axis& axis)
{
    // One past the last unit means the free scale. With an empty unit list that is index 0, so
    // such an axis uses its scale factor.
    if (axis.index == axis.labels.size())
        return axis.scale;
    return InUnits(axis) ? axis.factors.at(axis.index) : 1.0;
}

bool JPlotPropData::Reciprocal(const Axis& axis)
{
    // The free scale entry lies outside the unit lists and is therefore a plain factor, not a
    // reciprocal.
    return InUnits(axis) && axis.reciprocal.at(axis.index);
}

QString JPlotPropData::Label(const Axis& axis)
{
    if (axis.index >= 0 && axis.index < axis.labels.size())
        return axis.labels.at(axis.index);
    // The scale entry borrows the name of a unit of exactly its factor.
    for (int i = 0; i < axis.factors.size() && i < axis.labels.size(); ++i) {
        if (axis.factors.at(i) == axis.scale)
            return axis.labels.at(i);
    }
    return QString();
}

// With the reciprocal factor 10000000 a value of 500 nm becomes 20000 cm-1. A value of 0 gives 0
// instead of a division by zero.
double JPlotPropData::ToDisplay(const Axis& axis, double value)
{
    const double factor = Factor(axis);
    if (Reciprocal(axis))
        return value == 0.0 ? 0.0 : factor / value;
    return value * factor;
}

double JPlotPropData::FromDisplay(const Axis& axis, double value)
{
    const double factor = Factor(axis);
    // A reciprocal is its own inverse, so the formula is that of ToDisplay(): 10000000 / 20000
    // gives 500 again.
    if (Reciprocal(axis))
        return value == 0.0 ? 0.0 : factor / value;
    return value / factor;
}

// On a reciprocal axis an interval scales with the slope of factor / value at the reference, taken
// without its sign. With factor 10000000 a width of 10 at 500 becomes 10 * 10000000 / 250000 =
// 400. This holds for widths small against the reference.
double JPlotPropData::WidthToDisplay(const Axis& axis, double reference, double width)
{
    const double factor = Factor(axis);
    if (Reciprocal(axis))
        return reference == 0.0 ? 0.0 : width * factor / (reference * reference);
    return width * factor;
}

// Undoes WidthToDisplay() only at the same reference: 400 at 500 gives 10 again.
double JPlotPropData::WidthFromDisplay(const Axis& axis, double reference, double width)
{
    const double factor = Factor(axis);
    if (Reciprocal(axis))
        return reference == 0.0 ? 0.0 : width * reference * reference / factor;
    return width / factor;
}

QString JPlotPropData::XUnitLabel() const { return Label(m_x); }
QString JPlotPropData::YUnitLabel() const { return Label(m_y); }
bool JPlotPropData::IsXReciprocal() const { return Reciprocal(m_x); }
bool JPlotPropData::IsYReciprocal() const { return Reciprocal(m_y); }
double JPlotPropData::XFactor() const { return Factor(m_x); }
double JPlotPropData::YFactor() const { return Factor(m_y); }
bool JPlotPropData::IsXScaleEntry() const { return m_x.index == m_x.labels.size(); }
bool JPlotPropData::IsYScaleEntry() const { return m_y.index == m_y.labels.size(); }

double JPlotPropData::ToDisplayX(double value) const { return ToDisplay(m_x, value); }
double JPlotPropData::ToDisplayY(double value) const { return ToDisplay(m_y, value); }
double JPlotPropData::FromDisplayX(double value) const { return FromDisplay(m_x, value); }
double JPlotPropData::FromDisplayY(double value) const { return FromDisplay(m_y, value); }

double JPlotPropData::WidthToDisplayX(double width) const
{
    return WidthToDisplay(m_x, m_xReference, width);
}

double JPlotPropData::WidthFromDisplayX(double width) const
{
    return WidthFromDisplay(m_x, m_xReference, width);
}

double JPlotPropData::WidthToDisplayY(double width) const
{
    return WidthToDisplay(m_y, m_yReference, width);
}

double JPlotPropData::WidthFromDisplayY(double width) const
{
    return WidthFromDisplay(m_y, m_yReference, width);
}

double JPlotPropData::IRHalfWidthBase() const
{
    // The IR half width is kept in the displayed unit, so its base value changes with the chosen
    // unit and the x reference.
    return WidthFromDisplayX(m_irHalfWidth);
}

double JPlotPropData::UVHalfWidthDisplay() const
{
    // An energy width becomes a wavelength width at the reference, in nm: at 500 nm the default
    // 0.333 eV gives 250000 * 0.333 / 1239.84185, about 67.15. Shown in cm-1 that is about
    // 2685.83.
    const double wavelengthWidth = m_xReference * m_xReference * m_uvHalfWidthEV / EVNanometres;
    return WidthToDisplayX(wavelengthWidth);
}

double JPlotPropData::UVHalfWidthWavelength() const
{
    // A zero width has no photon wavelength; 0 gives a flat band instead of
    // an infinite one.
    if (m_uvHalfWidthEV == 0.0)
        return 0.0;
    // The width is treated as a photon energy and its wavelength converted like a position,
    // without the reference: 0.333 eV gives about 3723.25 nm.
    return ToDisplayX(EVNanometres / m_uvHalfWidthEV);
}
