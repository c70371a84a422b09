/*
 * Keeps one atom's row of internal coordinates in step with its reference atoms and the current
 * geometry. The references build on each other: the length needs NA, the angle also NB and the
 * third value also NC. Validate cuts the row at the first unusable reference, UpdateFromGeometry
 * refills the values from positions, and LocalCoordinates turns them into Cartesian components. An
 * undefined value is HUGE_VAL, which callers must test for before calculating with it.
 */
#include "rbuilder/building/internalcoord.h"

#include "rbuilder/atoms/atom.h"
#include "utils/math/mathutil.h"

#include <cmath>

bool CInternalCoord::IsEmpty() const
{
    return m_Kind == 0 && !m_Atom && !m_NA && !m_NB && !m_NC && m_BondLength == HUGE_VAL && m_Angle == HUGE_VAL
           && m_ThirdValue == HUGE_VAL;
}

bool CInternalCoord::operator==(const CInternalCoord& other) const
{
    // Values are compared exactly, without a tolerance. Two undefined values count as equal.
    return m_Kind == other.m_Kind && m_Atom == other.m_Atom && m_NA == other.m_NA && m_NB == other.m_NB
           && m_NC == other.m_NC && m_BondLength == other.m_BondLength && m_Angle == other.m_Angle
           && m_ThirdValue == other.m_ThirdValue;
}

double CInternalCoord::Value(unsigned index) const
{
    switch (index) {
    case 0:
        return m_BondLength;
    case 1:
        return m_Angle;
    case 2:
        return m_ThirdValue;
    default:
        return HUGE_VAL;
    }
}

int CInternalCoord::IndexOf(const CAtom* atom) const
{
    // Without this test a null pointer would match the first empty reference, giving 3 for a row
    // that lacks only NC.
    if (!atom)
        return -1;
    if (atom == m_Atom)
        return 0;
    if (atom == m_NA)
        return 1;
    if (atom == m_NB)
        return 2;
    if (atom == m_NC)
        return 3;
    return -1;
}

bool CInternalCoord::IsComplete(bool ordered) const
{
    if (!m_Atom || !m_NA || !m_NB || !m_NC)
        return false;
    if (!ordered)
        return true;
    const int tag = m_Atom->Tag();
    return m_NA->Tag() < tag && m_NB->Tag() < tag && m_NC->Tag() < tag;
}

void CInternalCoord::Validate()
{
    if (!m_Atom) {
        Clear();
        return;
    }
    const int tag = m_Atom->Tag();
    auto isEarlier = [tag](const CAtom* reference) { return reference->Tag() < tag; };

    // Without NA nothing else in the row has a meaning. Clear also wipes the atom, so it is saved
    // and put back.
    if (!m_NA || m_NA == m_Atom || !isEarlier(m_NA)) {
        CAtom* const atom = m_Atom;
        Clear();
        m_Atom = atom;
        return;
    }
    // Losing NB takes NC along, since the third value needs both, but the length to NA stays. For
    // atom tag 5 with NA 2, NB 7 and NC 1, only NA and the length are left.
    if (!m_NB || m_NB == m_NA || m_NB == m_Atom || !isEarlier(m_NB)) {
        m_NB = nullptr;
        m_NC = nullptr;
        m_Angle = HUGE_VAL;
        m_ThirdValue = HUGE_VAL;
        m_Kind = 0;
        return;
    }
    const bool keepNC = m_NC && m_NC != m_NB && m_NC != m_NA && m_NC != m_Atom && isEarlier(m_NC);
    if (!keepNC) {
        m_NC = nullptr;
        m_ThirdValue = HUGE_VAL;
        m_Kind = 0;
    }
}

double CInternalCoord::MeasuredValue(int which) const
{
    switch (which) {
    case 0:
        if (!m_Atom || !m_NA)
            return HUGE_VAL;
        return CMathUtil::Distance(m_Atom->Position(), m_NA->Position(), 3);
    case 1:
        if (!m_Atom || !m_NA || !m_NB)
            return HUGE_VAL;
        return CMathUtil::AngleDegrees(m_Atom->Position(), m_NA->Position(), m_NB->Position(), 3);
    case 2:
        if (!m_Atom || !m_NA || !m_NB || !m_NC)
            return HUGE_VAL;
        return CMathUtil::DihedralDegrees(m_Atom->Position(), m_NA->Position(), m_NB->Position(),
                                          m_NC->Position());
    default:
        return HUGE_VAL;
    }
}

bool CInternalCoord::UpdateFromGeometry()
{
    // Cleared first, so each early return leaves the values it did not reach undefined.
    m_BondLength = HUGE_VAL;
    m_Angle = HUGE_VAL;
    m_ThirdValue = HUGE_VAL;
    if (!m_NA)
        return true;
    // The atom is not tested: a row with NA must have its atom set.
    m_BondLength = CMathUtil::Distance(m_Atom->Position(), m_NA->Position(), 3);
    if (!m_NB)
        return true;
    const bool collinear = CMathUtil::AreCollinear(m_Atom->Position(), m_NA->Position(), m_NB->Position(), 3);
    m_Angle = CMathUtil::AngleDegrees(m_Atom->Position(), m_NA->Position(), m_NB->Position(), 3);
    if (!m_NC)
        return true;
    // A dihedral has no meaning when either end of the chain is straight. The length and angle
    // measured above stay in the row even though the result is false.
    if (collinear || CMathUtil::AreCollinear(m_NA->Position(), m_NB->Position(), m_NC->Position(), 3))
        return false;
    m_ThirdValue = CMathUtil::DihedralDegrees(m_Atom->Position(), m_NA->Position(), m_NB->Position(),
                                              m_NC->Position());
    return true;
}

int CInternalCoord::LocalCoordinates(double& x, double& y, double& z) const
{
    x = y = z = HUGE_VAL;
    const double r = m_BondLength;
    const double theta = m_Angle;
    const double phi = m_ThirdValue;
    // NA is the origin and x runs towards NB, so x needs no NC. A row without NC can thus return 0
    // with x filled in.
    if (m_Atom && m_NA && m_NB && r != HUGE_VAL && theta != HUGE_VAL)
        x = r * std::cos(theta * DegreesToRadians);
    if (m_Atom && m_NA && m_NB && m_NC && r != HUGE_VAL && theta != HUGE_VAL && phi != HUGE_VAL) {
        // With r = 2, an angle of 60 and a dihedral of 90 degrees, x is 1, y is 0 and z is about
        // -1.73.
        y = r * std::sin(theta * DegreesToRadians) * std::cos(phi * DegreesToRadians);
        z = -(r * std::sin(theta * DegreesToRadians) * std::sin(phi * DegreesToRadians));
    }
    return (x == HUGE_VAL || y == HUGE_VAL || z == HUGE_VAL) ? 0 : 1;
}

bool CInternalCoord::HasBadAngles(double limit) const
{
    if (!m_NC)
        return false;
    // A row with NC must have its atom, NA and NB too, as their positions are read untested. The
    // third triple skips NA.
    const CAtom* triples[3][3] = { { m_Atom, m_NA, m_NB }, { m_NA, m_NB, m_NC }, { m_Atom, m_NB, m_NC } };
    for (const auto& triple : triples) {
        const double* p = triple[0]->Position();
        const double* q = triple[1]->Position();
        const double* r = triple[2]->Position();
        if (CMathUtil::AreCollinear(p, q, r, 3))
            return true;
        const double angle = CMathUtil::AngleDegrees(p, q, r, 3);
        // A limit of 175 accepts angles from 5 to 175 degrees.
        if (angle > limit || angle < 180.0 - limit)
            return true;
    }
    return false;
}
