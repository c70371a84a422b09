// The lattice system of a CPBCData cell, the systems it may be constrained
// to, and the constraints that impose a system or a group's lattice on an
// edited cell.

#include "rbuilder/periodic/pbcdata.h"

#include "rbuilder/periodic/cellgeometry.h"
#include "rbuilder/periodic/spacegroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Lattice-system codes; 1, 6 and 11 do not occur in three dimensions.
enum LatticeCode3D {
    Triclinic = 0, MonoclinicA = 2, MonoclinicB = 3, MonoclinicC = 4, Orthorhombic = 5, TetragonalA = 7,
    TetragonalB = 8, TetragonalC = 9, Trigonal = 10, HexagonalA = 12, HexagonalB = 13, HexagonalC = 14, Cubic = 15
};
// These values overlap the three-dimensional ones, so a code means something only together with
// its dimension: 2 is Square in a plane but MonoclinicA in space.
enum LatticeCode2D { Oblique = 0, Rectangular = 1, Square = 2, Hexagonal2D = 3 };

// Bits of LatticeRule::equalLengths. Axis i is tested as 1 << i, so the values must stay 1, 2 and
// 4 in the order of m_cellLengths.
constexpr int AxisA = 1, AxisB = 2, AxisC = 4;

// The same absolute tolerance serves lengths and angles, and a difference of exactly PBCTolerance
// counts as unequal.
bool Equal(double x, double y)
{
    return std::abs(x - y) < CPBCData::PBCTolerance;
}

bool Right(double angle)
{
    return Equal(angle, 90);
}

// The last system of each dimension is the default branch, so an unknown code would be named
// Hexagonal or Cubic. BuildLatticeChoices passes only codes that come from ShapeCodes.
QString NameOfCode(int dim, int code)
{
    if (dim == 1)
        return QStringLiteral("Line");
    if (dim == 2) {
        switch (code) {
        case Oblique: return QStringLiteral("Oblique");
        case Rectangular: return QStringLiteral("Rectangular");
        case Square: return QStringLiteral("Square");
        default: return QStringLiteral("Hexagonal");
        }
    }
    switch (code) {
    case Triclinic: return QStringLiteral("Triclinic");
    case MonoclinicA: return QStringLiteral("Monoclinic, a Unique");
    case MonoclinicB: return QStringLiteral("Monoclinic, b Unique");
    case MonoclinicC: return QStringLiteral("Monoclinic, c Unique");
    case Orthorhombic: return QStringLiteral("Orthorhombic");
    case TetragonalA: return QStringLiteral("Tetragonal, a Unique");
    case TetragonalB: return QStringLiteral("Tetragonal, b Unique");
    case TetragonalC: return QStringLiteral("Tetragonal, c Unique");
    case Trigonal: return QStringLiteral("Trigonal");
    case HexagonalA: return QStringLiteral("Hexagonal, a Unique");
    case HexagonalB: return QStringLiteral("Hexagonal, b Unique");
    case HexagonalC: return QStringLiteral("Hexagonal, c Unique");
    default: return QStringLiteral("Cubic");
    }
}

// Equal lengths count only with an angle of 90 or 120: lengths 5 and 5 at 100 degrees are Oblique,
// as are 5 and 6 at 120.
int ClassifyPlane(const double* lengths, double gamma)
{
    const bool ab = Equal(lengths[0], lengths[1]);
    if (ab && Right(gamma))
        return Square;
    if (ab && Equal(gamma, 120))
        return Hexagonal2D;
    if (!ab && Right(gamma))
        return Rectangular;
    return Oblique;
}

// Tests run from special shapes to general ones and the first match wins, so their order matters.
// A cube also has three equal lengths and equal angles, and would be taken for Trigonal if the
// right-angled block did not come first.
int ClassifySpace(const double* lengths, const double* angles)
{
    const double alpha = angles[0], beta = angles[1], gamma = angles[2];
    const bool ab = Equal(lengths[0], lengths[1]);
    const bool ac = Equal(lengths[0], lengths[2]);
    const bool bc = Equal(lengths[1], lengths[2]);
    if (Right(alpha) && Right(beta) && Right(gamma)) {
        if (ab && ac && bc)
            return Cubic;
        if (!ab && !ac && bc)
            return TetragonalA;
        if (!ab && ac && !bc)
            return TetragonalB;
        if (ab && !ac && !bc)
            return TetragonalC;
        if (!ab && !ac && !bc)
            return Orthorhombic;
        // Equality within a tolerance is not transitive: go on.
    }
    // The equal lengths must be the two that enclose the 120 degree angle; alpha lies between b
    // and c. Lengths 5, 5, 8 with angles 90, 90, 120 give HexagonalC, while 5, 6, 8 with the same
    // angles fall through to MonoclinicC.
    if (Equal(alpha, 120) && Right(beta) && Right(gamma) && bc)
        return HexagonalA;
    if (Right(alpha)) {
        if (Equal(beta, 120) && Right(gamma) && ac)
            return HexagonalB;
        if (Right(beta) && Equal(gamma, 120) && ab)
            return HexagonalC;
    }
    // Three equal angles of 120 degrees would put the vectors in one plane, hence the strict upper
    // limit.
    if (alpha < 120 && beta < 120 && gamma < 120 && ab && ac && bc && Equal(alpha, beta) && Equal(alpha, gamma)
        && Equal(beta, gamma))
        return Trigonal;
    // From here lengths no longer matter: exactly one angle that is not right makes the cell
    // monoclinic about the axis of that angle, and two or more make it Triclinic.
    if (!Right(alpha))
        return Right(beta) && Right(gamma) ? MonoclinicA : Triclinic;
    if (!Right(beta) && Right(gamma))
        return MonoclinicB;
    if (Right(beta) && !Right(gamma))
        return MonoclinicC;
    return Triclinic;
}

// The systems of equal or lower symmetry that a shape allows.
std::vector<int> ShapeCodes(int dim, int code)
{
    if (dim == 1)
        return {0};
    if (dim == 2) {
        switch (code) {
        case Rectangular: return {Oblique, Rectangular};
        case Square: return {Oblique, Rectangular, Square};
        case Hexagonal2D: return {Oblique, Hexagonal2D};
        default: return {Oblique};
        }
    }
    if (dim != 3)
        return {};
    // Shared by the orthorhombic and tetragonal shapes. The order of these lists is the order in
    // which the choices are offered, and m_latticeChoice is a position in it.
    const std::vector<int> orthorhombic = {Triclinic, MonoclinicA, MonoclinicB, MonoclinicC, Orthorhombic};
    switch (code) {
    case MonoclinicA:
    case MonoclinicB:
    case MonoclinicC: return {Triclinic, code};
    case Orthorhombic: return orthorhombic;
    case TetragonalA:
    case TetragonalB:
    case TetragonalC: {
        std::vector<int> codes = orthorhombic;
        codes.push_back(code);
        return codes;
    }
    // The right-angled systems are left out, because imposing one would change the angles of a
    // trigonal cell.
    case Trigonal: return {Triclinic, Trigonal};
    case HexagonalA: return {Triclinic, MonoclinicA, HexagonalA};
    case HexagonalB: return {Triclinic, MonoclinicB, HexagonalB};
    case HexagonalC: return {Triclinic, MonoclinicC, HexagonalC};
    case Cubic:
        return {Triclinic, MonoclinicA, MonoclinicB, MonoclinicC, Orthorhombic,
                TetragonalA, TetragonalB, TetragonalC, Trigonal, Cubic};
    default: return {Triclinic};
    }
}

// The systems a group's lattice type allows (lattice type 0 allows all).
std::vector<int> GroupCodes(int dim, int latticeType, int uniqueAxis)
{
    if (dim == 1)
        return {0};
    if (dim == 2) {
        switch (latticeType) {
        case 0: return {Oblique, Rectangular, Square, Hexagonal2D};
        case 1:
        case 2: return {Rectangular, Square};
        case 3: return {Square};
        case 4: return {Hexagonal2D};
        default: return {};
        }
    }
    if (dim != 3)
        return {};
    if (latticeType == 0)
        return {Triclinic, MonoclinicA, MonoclinicB, MonoclinicC, Orthorhombic, TetragonalA, TetragonalB,
                TetragonalC, Trigonal, HexagonalA, HexagonalB, HexagonalC, Cubic};
    // A monoclinic group needs two right angles, so every system that has them at the proper
    // places is allowed and Trigonal is not. Axis values 1 and 4 select a, 2 and 5 select b, 3 and
    // 6 select c.
    if (latticeType >= 1 && latticeType <= 5) {
        switch (uniqueAxis) {
        case 2:
        case 5: return {MonoclinicB, Orthorhombic, TetragonalA, TetragonalB, TetragonalC, HexagonalB, Cubic};
        case 3:
        case 6: return {MonoclinicC, Orthorhombic, TetragonalA, TetragonalB, TetragonalC, HexagonalC, Cubic};
        case 1:
        case 4: return {MonoclinicA, Orthorhombic, TetragonalA, TetragonalB, TetragonalC, HexagonalA, Cubic};
        default: return {};
        }
    }
    if (latticeType >= 6 && latticeType <= 11)
        return {Orthorhombic, TetragonalA, TetragonalB, TetragonalC, Cubic};
    // Only c may be the unique axis here, in agreement with GroupLatticeRule, which makes a and b
    // equal for these types.
    if (latticeType == 12 || latticeType == 13)
        return {TetragonalC, Cubic};
    if (latticeType == 14 || latticeType == 15)
        return {Trigonal, Cubic};
    if (latticeType == 16 || latticeType == 17)
        return {HexagonalC};
    if (latticeType >= 18 && latticeType <= 20)
        return {Cubic};
    return {};
}

} // namespace

// m_latticeChoice holds a position in the list, not a code. The result is -1 when the position is
// outside the list, which includes an empty list.
int CPBCData::LatticeChoiceCode() const
{
    const int choice = m_latticeChoice[m_latticeDim];
    const QList<int>& codes = m_latticeChoiceCodes[m_latticeDim];
    return choice >= 0 && choice < codes.size() ? codes[choice] : -1;
}

// Only records the position; lengths and angles stay as they are until one of the constraint
// methods reads the choice. An invalid position leaves the former choice in place.
bool CPBCData::SetLatticeChoice(int i, int dim)
{
    const int d = DimensionIndex(dim);
    if (i < 0 || i >= m_latticeChoiceNames[d].size())
        return false;
    m_latticeChoice[d] = i;
    return true;
}

// Derives the system from the current lengths and angles, then rebuilds the choices that depend on
// it. The system has to be stored first because BuildLatticeChoices reads it.
void CPBCData::ClassifyLattice()
{
    const int dim = m_latticeDim;
    if (dim < 1 || dim > 3)
        return;
    if (dim == 1)
        m_latticeSystem[dim] = 0;
    else if (dim == 2)
        m_latticeSystem[dim] = ClassifyPlane(m_cellLengths, m_cellAngles[2]);
    else
        m_latticeSystem[dim] = ClassifySpace(m_cellLengths, m_cellAngles);
    BuildLatticeChoices();
    // The choice is kept by position, so it can come to mean another system. Without a group,
    // position 5 is TetragonalA in the list of a cubic cell but TetragonalC in that of a
    // TetragonalC cell.
    if (m_latticeChoice[dim] >= m_latticeChoiceNames[dim].size())
        m_latticeChoice[dim] = 0;
}

// Offers the systems that both the shape and the active group allow. A TetragonalC cell with a
// group of lattice type 6 gets Orthorhombic and TetragonalC. The lists can end up empty, as for a
// triclinic shape under a cubic group.
void CPBCData::BuildLatticeChoices()
{
    const int dim = m_latticeDim;
    QStringList& names = m_latticeChoiceNames[dim];
    QList<int>& codes = m_latticeChoiceCodes[dim];
    names.clear();
    codes.clear();
    if (dim < 1 || dim > 3)
        return;

    // Type 0 stands for no restriction and remains when symmetry is off or no group is active.
    int latticeType = 0;
    int uniqueAxis = 0;
    const CSpaceGroup* group = m_symmetryEnabled ? ActivePossibleSpaceGroupRecord(-1) : nullptr;
    if (group) {
        latticeType = group->m_latticeType;
        uniqueAxis = group->m_uniqueAxis;
    }
    const std::vector<int> allowed = GroupCodes(dim, latticeType, uniqueAxis);
    for (int code : ShapeCodes(dim, m_latticeSystem[dim])) {
        if (std::find(allowed.begin(), allowed.end(), code) == allowed.end())
            continue;
        names.append(NameOfCode(dim, code));
        codes.append(code);
    }
}

// Returns false, with rule untouched, when no group governs the cell; the caller then relies on
// the lattice choice. True means only that a group governs, and the rule may still constrain
// nothing if its type matches no branch.
bool CPBCData::GroupLatticeRule(LatticeRule* rule) const
{
    if (!m_symmetryEnabled || (m_symmConstraintMode != 2 && m_symmConstraintMode != 3))
        return false;
    const CSpaceGroup* group = ActivePossibleSpaceGroupRecord(-1);
    if (!group || group->m_id <= 1)
        return false;
    *rule = LatticeRule();
    const int type = group->m_latticeType;
    double* angles = rule->angles;
    // In a plane only gamma, at index 2, is constrained. Other dimensions drop to the spatial
    // branches, so the callers admit only 2 and 3 beforehand.
    if (m_latticeDim == 2) {
        if (type >= 1 && type <= 3)
            angles[2] = 90;
        if (type == 4)
            angles[2] = 120;
        if (type == 3 || type == 4)
            rule->equalLengths = AxisA | AxisB;
        return true;
    }
    if (type >= 1 && type <= 5) {
        switch (group->m_uniqueAxis) {
        case 1:
        case 4: angles[1] = angles[2] = 90; break;
        case 2:
        case 5: angles[0] = angles[2] = 90; break;
        case 3:
        case 6: angles[0] = angles[1] = 90; break;
        default: break;
        }
    } else if ((type >= 6 && type <= 13) || (type >= 18 && type <= 20)) {
        angles[0] = angles[1] = angles[2] = 90;
        if (type == 12 || type == 13)
            rule->equalLengths = AxisA | AxisB;
        if (type >= 18)
            rule->equalLengths = AxisA | AxisB | AxisC;
    } else if (type == 14 || type == 15) {
        // No fixed angle is set, because the common angle of a trigonal cell is free and comes
        // from the cell itself.
        rule->trigonal = true;
        rule->equalLengths = AxisA | AxisB | AxisC;
    } else if (type == 16 || type == 17) {
        angles[0] = angles[1] = 90;
        angles[2] = 120;
        rule->equalLengths = AxisA | AxisB;
    }
    return true;
}

// Unlike GroupLatticeRule this yields a rule in every case. Without a valid choice the code is -1,
// no branch matches, and the rule keeps its defaults.
CPBCData::LatticeRule CPBCData::ChoiceLatticeRule() const
{
    LatticeRule rule;
    double* angles = rule.angles;
    const int code = LatticeChoiceCode();
    if (m_latticeDim == 2) {
        if (code == Rectangular || code == Square)
            angles[2] = 90;
        if (code == Hexagonal2D)
            angles[2] = 120;
        if (code == Square || code == Hexagonal2D)
            rule.equalLengths = AxisA | AxisB;
        return rule;
    }
    if (m_latticeDim != 3)
        return rule;
    switch (code) {
    case MonoclinicA: angles[1] = angles[2] = 90; break;
    case MonoclinicB: angles[0] = angles[2] = 90; break;
    case MonoclinicC: angles[0] = angles[1] = 90; break;
    case Orthorhombic:
    case TetragonalA:
    case TetragonalB:
    case TetragonalC:
    case Cubic:
        angles[0] = angles[1] = angles[2] = 90;
        break;
    case Trigonal: rule.trigonal = true; break;
    case HexagonalA:
        angles[0] = 120;
        angles[1] = angles[2] = 90;
        break;
    case HexagonalB:
        angles[1] = 120;
        angles[0] = angles[2] = 90;
        break;
    case HexagonalC:
        angles[2] = 120;
        angles[0] = angles[1] = 90;
        break;
    default: break;
    }
    // Lengths are handled apart from angles because the systems group differently: TetragonalA and
    // HexagonalA share b = c but not their angles.
    switch (code) {
    case TetragonalA:
    case HexagonalA: rule.equalLengths = AxisB | AxisC; break;
    case TetragonalB:
    case HexagonalB: rule.equalLengths = AxisA | AxisC; break;
    case TetragonalC:
    case HexagonalC: rule.equalLengths = AxisA | AxisB; break;
    case Trigonal:
    case Cubic: rule.equalLengths = AxisA | AxisB | AxisC; break;
    default: break;
    }
    return rule;
}

// Changes the stored lengths and angles only and does not call UpdateCell. An angle that is not
// positive in the rule is free and keeps its value.
void CPBCData::ApplyRuleToValues(const LatticeRule& rule)
{
    for (int i = 0; i < 3; ++i)
        if (rule.angles[i] > 0)
            m_cellAngles[i] = rule.angles[i];
    // Alpha leads and is capped at 120, so angles of 130, 80 and 75 all become 120, while 70, 80
    // and 75 all become 70.
    if (rule.trigonal) {
        if (m_cellAngles[0] > 120)
            m_cellAngles[0] = 120;
        m_cellAngles[1] = m_cellAngles[2] = m_cellAngles[0];
    }
    // The equal lengths take the first one's value (b = a, c = b, c = a).
    int source = -1;
    for (int i = 0; i < 3; ++i) {
        if (!(rule.equalLengths & (1 << i)))
            continue;
        if (source < 0)
            source = i;
        else
            m_cellLengths[i] = m_cellLengths[source];
    }
}

// Used on typed values, where no vector has been placed and the first of the equal lengths simply
// wins.
void CPBCData::ConstrainCellValues()
{
    if (m_latticeDim != 2 && m_latticeDim != 3)
        return;
    LatticeRule rule;
    // The group's rule comes first and the choice may tighten it. With lattice type 12, Cubic
    // chosen and lengths 4, 5, 6, the group gives 4, 4, 6 and the choice 4, 4, 4.
    if (GroupLatticeRule(&rule))
        ApplyRuleToValues(rule);
    ApplyRuleToValues(ChoiceLatticeRule());
}

// Imposes the lattice after vectors were moved, in a fixed order: angles, then equal lengths, then
// locked angles. The flags tell which vectors were placed, so that corrections turn the others
// where possible.
void CPBCData::ConstrainCellAfterMove(bool aMoved, bool bMoved, bool cMoved)
{
    if (m_latticeDim != 2 && m_latticeDim != 3)
        return;
    // The lattice is the one chosen before the move: the recomputations
    // below reclassify the cell on the way and may drop the choice from
    // their lists, which would leave the placed cell unconstrained.
    LatticeRule rule;
    if (!GroupLatticeRule(&rule))
        rule = ChoiceLatticeRule();
    // Kept as a code because the position may refer to another system once the lists have been
    // rebuilt.
    const int chosenCode = LatticeChoiceCode();

    // The angles are saved before the first UpdateCell, so that locked ones can be put back at the
    // end.
    double remembered[3];
    std::copy(m_cellAngles, m_cellAngles + 3, remembered);
    UpdateCell(5, false);

    // The vector that was not placed turns.
    auto modeFor = [](int base, bool firstMoved, bool secondMoved) {
        // base+0 turns the first vector, base+1 the second, base+2 both.
        if (secondMoved && !firstMoved)
            return base;
        if (firstMoved && !secondMoved)
            return base + 1;
        return base + 2;
    };
    // Each angle passes the two vectors that enclose it. If only a moved, the modes are 9, 11 and
    // 14: beta is corrected by turning c, gamma by turning b, and alpha, with neither of its
    // vectors placed, by turning both.
    const int modes[3] = {modeFor(7, bMoved, cMoved), modeFor(10, aMoved, cMoved), modeFor(13, aMoved, bMoved)};
    const bool placed[3] = {aMoved, bMoved, cMoved};

    // A planar cell has only gamma, at index 2.
    const int firstAngle = m_latticeDim == 2 ? 2 : 0;

    if (rule.trigonal) {
        if (m_cellAngles[0] > 120) {
            for (int i = 0; i < 3; ++i) {
                if (m_cellAngles[i] == 120)
                    continue;
                m_cellAngles[i] = 120;
                UpdateCell(modes[i], false);
            }
        }
    } else {
        // Each angle gets its own update because the mode names the vectors to turn for that
        // angle. Angles already at their exact value are skipped, which avoids a needless
        // recomputation.
        for (int i = firstAngle; i < 3; ++i) {
            if (!(rule.angles[i] > 0) || m_cellAngles[i] == rule.angles[i])
                continue;
            m_cellAngles[i] = rule.angles[i];
            UpdateCell(modes[i], false);
        }
    }

    std::vector<int> axes;
    for (int i = 0; i < 3; ++i)
        if (rule.equalLengths & (1 << i))
            axes.push_back(i);
    // One common length is computed from the lengths and the placed flags before any of them is
    // overwritten, as l points into m_cellLengths itself.
    if (axes.size() >= 2) {
        const double* l = m_cellLengths;
        const double common = axes.size() == 2
            ? ConstrainedMean2(l[axes[0]], l[axes[1]], placed[axes[0]], placed[axes[1]])
            : ConstrainedMean3(l[0], l[1], l[2], placed[0], placed[1], placed[2]);
        bool differ = false;
        for (int axis : axes)
            differ = differ || m_cellLengths[axis] != common;
        if (differ) {
            for (int axis : axes)
                m_cellLengths[axis] = common;
            UpdateCell(6, false);
        }
    }

    // Restoring locked angles comes last, so a lock prevails over the rule: gamma locked at 95
    // returns to 95 even if the rule has just made it 90.
    for (int i = firstAngle; i < 3; ++i) {
        if (!m_angleLocked[i] || m_cellAngles[i] == remembered[i])
            continue;
        m_cellAngles[i] = remembered[i];
        UpdateCell(modes[i], false);
    }

    // The constrained cell offers the chosen system again: keep choosing it.
    const int position = m_latticeChoiceCodes[m_latticeDim].indexOf(chosenCode);
    if (chosenCode >= 0 && position >= 0)
        m_latticeChoice[m_latticeDim] = position;
}
