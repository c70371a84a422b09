/*
 * Keeps per-isotopologue masses in two parallel vectors and turns their sign coding into numbers
 * or text. Lookups go through a linear search for the isotopologue; a missing entry and a stored
 * HUGE_VAL both fall back to the element's default. Setting and removing must change both vectors
 * at the same index, or masses end up with the wrong isotopologue.
 */
#include "rbuilder/atoms/massdata.h"

#include "main/app/isotopes.h"
#include "rbuilder/atoms/element.h"
#include "utils/math/mathutil.h"

#include <cmath>

CMassData::CMassData(int atomicNumber)
    : m_AtomicNumber(atomicNumber)
{
}

// The vectors compare in insertion order, so the same masses set in a different sequence are
// unequal.
bool CMassData::operator==(const CMassData& other) const
{
    return m_AtomicNumber == other.m_AtomicNumber && m_Masses == other.m_Masses
           && m_Isotopologues == other.m_Isotopologues;
}

int CMassData::IndexOf(int isotopologue) const
{
    return m_Isotopologues.indexOf(isotopologue);
}

bool CMassData::HasMass(int isotopologue) const
{
    const int i = IndexOf(isotopologue);
    return i >= 0 && m_Masses[i] != HUGE_VAL;
}

double CMassData::DefaultMass(bool isotopic) const
{
    if (!isotopic)
        return ElementRecord(m_AtomicNumber).mass;
    // The sign is tested first because a negative number would wrap to a huge unsigned one.
    const double mass = m_AtomicNumber < 0 ? HUGE_VAL : DefaultIsotopeMass(unsigned(m_AtomicNumber));
    return mass == HUGE_VAL ? 0.0 : mass;
}

double CMassData::GetMass(int isotopologue, bool raw, bool isotopic) const
{
    const int i = IndexOf(isotopologue);
    double value = i >= 0 ? m_Masses[i] : HUGE_VAL;
    if (value == HUGE_VAL)
        value = DefaultMass(isotopic);
    if (raw)
        return value;
    // Only mass numbers and defaults get here as positive values; an explicit -2.014 skips the
    // table and returns 2.014. A stored 13 truncates to 13, matches itself and is looked up as
    // isotope 13.
    if (isotopic && value > 0 && m_AtomicNumber > 0) {
        const int massNumber = int(value + 1e-11);
        if (CMathUtil::IsEqual(value, massNumber, 1e-06)) {
            const double exact = IsotopeMassOfNumber(unsigned(m_AtomicNumber), massNumber);
            if (exact != HUGE_VAL)
                return std::fabs(exact);
        }
    }
    return std::fabs(value);
}

QString CMassData::MassText(int isotopologue, int mode, bool isotopic) const
{
    const int i = IndexOf(isotopologue);
    if (i >= 0 && m_Masses[i] != HUGE_VAL) {
        const double value = m_Masses[i];
        if (value < 0) {
            // An explicit mass keeps its decimal point: "2" would read back
            // as the mass number of another mass.
            QString text = QString::number(-value, 'g', 6);
            // An explicit 2 prints as "2" and becomes "2.0", while "1e+06" is left alone because a
            // suffix would spoil the exponent.
            if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
                text += QLatin1String(".0");
            return text;
        }
        return QString::number(std::floor(value), 'f', 0); // the mass number
    }
    switch (mode) {
    case 0:
        return QString::number(DefaultMass(isotopic), 'g', 6);
    case 1:
        return QStringLiteral("Default");
    default:
        return QString();
    }
}

void CMassData::SetMass(int isotopologue, double value)
{
    const int i = IndexOf(isotopologue);
    if (i >= 0) {
        m_Masses[i] = value;
        return;
    }
    m_Masses.append(value);
    m_Isotopologues.append(isotopologue);
}

void CMassData::RemoveMass(int isotopologue)
{
    const int i = IndexOf(isotopologue);
    if (i < 0)
        return;
    m_Masses.remove(i);
    m_Isotopologues.remove(i);
}

void CMassData::ClearMasses()
{
    m_Masses.clear();
    m_Isotopologues.clear();
}

void CMassData::Reset(int atomicNumber)
{
    // Masses are dropped with the old number, since a mass number means another isotope under a
    // new element.
    m_AtomicNumber = atomicNumber;
    ClearMasses();
}
