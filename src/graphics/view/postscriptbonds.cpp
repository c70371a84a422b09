/*
 * Turns bonds and vector arrows into PostScript drawing commands. DrawBonds hands each bond it
 * accepts to the drawer for its style, which clips the ends with ClipSegment and writes the pieces
 * through DrawLine; DrawVector works the same way and adds DrawArrowHead. Point coordinates are
 * pixels, offsets and clip lengths are points, and radii given to ClipSegment are inches, with
 * m_PointsPerPixel and 72 converting between them. m_Atoms, m_Shown and m_AtomIndex share one
 * index and must be filled before DrawBonds runs.
 */
#include "graphics/view/postscript.h"

#include "dialogs/preferences/prefdata.h"
#include "graphics/surfaces/graphicdefs.h"
#include "graphics/view/displaydata.h"
#include "graphics/view/glviewwidget.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/element.h"

#include <QtGlobal>

#include <cmath>
#include <cstdio>

namespace {

// Which lines a bond type draws: 0 none, 1 solid, 2 dashed.
struct PostscriptBondLines
{
    int centre;
    int plus;
    int minus;
};

// Without a centre line a double bond straddles the axis: {0, 1, 1} puts solid lines at +offset
// and -offset.
PostscriptBondLines BallBondTypeLines(int bondType)
{
    switch (bondType) {
    case CBond::Single: return {1, 0, 0};
    case CBond::Double: return {0, 1, 1};
    case CBond::Triple: return {1, 1, 1};
    case CBond::Aromatic: return {0, 1, 2};
    case CBond::WeakSingle: return {2, 0, 0};
    case CBond::WeakDouble: return {0, 2, 2};
    case CBond::WeakTriple: return {2, 2, 2};
    default: return {0, 0, 0};
    }
}

// Unlike the ball style, types 1 to 7 all keep a centre line. Type 2 gives {1, 0, 1}, a solid axis
// with one solid side line; type 4 gives {1, 0, 2}, where the side line is dashed.
PostscriptBondLines WireBondLines(int bondType)
{
    const int centre = bondType >= 1 && bondType <= 4 ? 1 : (bondType >= 5 && bondType <= 7 ? 2 : 0);
    const int plus = bondType == 3 ? 1 : (bondType == 7 ? 2 : 0);
    const int minus = (bondType == 2 || bondType == 3) ? 1 : ((bondType == 4 || bondType == 6 || bondType == 7) ? 2 : 0);
    return {centre, plus, minus};
}

bool PostscriptNoBallElement(int atomicNumber)
{
    return atomicNumber <= 0 || (atomicNumber >= 112 && atomicNumber <= 115);
}

} // namespace

// Atomic numbers outside 1 to 115 use entry 0 of the preferences table, which therefore needs
// entries 0 to 115. The sphere scale applies to both radius sources.
double CPostscript::ElementRadius(const CAtom* atom) const
{
    const CDisplayData* display = m_View->GetDisplayData();
    const int z = atom->AtomicNumber();
    const double scale = display ? display->m_SphereScale : 1.0;
    if (display && display->m_UseVanDerWaalsRadii && z >= 1 && z <= 115)
        return ElementRecord(z).displayRadius * scale;
    return GlobalPrefData()->GetGraphicDefs()->elements[(z >= 1 && z <= 115) ? z : 0].radius * scale;
}

void CPostscript::DrawBonds(int index)
{
    const CViewAtom& entry = m_Atoms[size_t(index)];
    const CAtom* atom = entry.atom;
    if (!m_Shown[size_t(index)] || !atom->HasBondList())
        return;
    const CBondList& bonds = atom->GetBondList();
    for (int b = 0; b < bonds.CountBonds(); ++b) {
        const CBond* bond = bonds.GetBond(b);
        // A bond to an image in another cell is not drawn, as in the view.
        if (!bond || !bond->m_SecondAtom || bond->m_CellCode != 0)
            continue;
        const auto found = m_AtomIndex.find(bond->m_SecondAtom);
        if (found == m_AtomIndex.end())
            continue;
        const int partner = found->second;
        // Only the end with the lower index draws the bond, so one listed at both atoms is written
        // once.
        if (partner <= index || !m_Shown[size_t(partner)])
            continue;
        // The comment line goes out before the drawer knows whether any of the bond shows. If it
        // returns false, cutting the output back to this mark removes the comment again.
        const int mark = m_Output.size();
        Print("%%Bond %d %d\n", atom->Tag(), bond->m_SecondAtom->Tag());
        bool written = false;
        switch (m_View->BondStyle(atom, bond->m_SecondAtom)) {
        case 0: written = DrawBallStickBond(index, partner); break;
        case 1: written = DrawBallBondTypeBond(index, partner, bond->m_Type); break;
        case 2: written = DrawTubeBond(index, partner); break;
        case 3: written = DrawWireBond(index, partner, bond->m_Type); break;
        default: break;
        }
        if (written)
            Line("");
        else
            m_Output.truncate(mark);
    }
}

// Moves both ends inwards to the edges of their atoms' circles and returns true only if a stretch
// is left between them. With force, or when the circles meet or overlap, the ends land on one
// point and the result is false. Ends that coincide from the start are not moved, as they give no
// direction.
bool CPostscript::ClipSegment(Point& start, double startRadius, Point& end, double endRadius, double offset,
                              bool force) const
{
    const double s = m_PointsPerPixel;
    const double dx = end.x - start.x, dy = end.y - start.y;
    const double pixels = std::sqrt(dx * dx + dy * dy);
    const double length = pixels * s;
    const auto reach = [&](double radius) {
        // Half the chord that the circle cuts from a line at this offset. A radius of 0.5 inch is
        // 36 points; at an offset of 21.6 points the reach is sqrt(1296 - 466.56) = 28.8.
        const double r = 72.0 * radius;
        const double radicand = r * r - offset * offset;
        return radicand > 0.0 ? std::sqrt(radicand) : 0.0;
    };
    double t = reach(startRadius), u = reach(endRadius);
    bool result = true;
    if (force && t + u <= 0.0) {
        t = u = length / 2.0;
        result = false;
    } else if ((length <= t + u && t + u != 0.0) || force) {
        // The cuts are scaled to sum to the length. A length of 30 with reaches 20 and 20 gives k
        // = 0.75 and cuts of 15 and 15; forced, a length of 100 with reaches 20 and 30 gives 40
        // and 60.
        const double k = length / (t + u);
        t *= k;
        u *= k;
        result = false;
    }
    if (pixels == 0.0)
        return false;
    start.x += t / s * dx / pixels;
    start.y += t / s * dy / pixels;
    end.x -= u / s * dx / pixels;
    end.y -= u / s * dy / pixels;
    return result;
}

// Projects the first atom's position and the same position moved along the perpendicular from
// BondFrame, then normalises the difference. Being a unit vector, it keeps the line spacing
// constant as the bond turns. It stays (1, 0) without a frame or when the perpendicular is seen
// end-on.
void CPostscript::BondOffsetDirection(const CViewAtom& first, const CViewAtom& second, double* nx,
                                      double* ny) const
{
    double axis[3] = {0.0, 0.0, 0.0}, perpendicular[3] = {0.0, 0.0, 0.0};
    *nx = 1.0;
    *ny = 0.0;
    if (!m_View->BondFrame(first.atom, second.atom, axis, perpendicular))
        return;
    double p[3];
    m_View->AtomPosition(first.atom, p);
    const double shifted[3] = {p[0] + perpendicular[0], p[1] + perpendicular[1], p[2] + perpendicular[2]};
    const Point a = ProjectPoint(p), b = ProjectPoint(shifted);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length > 1e-9) {
        *nx = dx / length;
        *ny = dy / length;
    }
}

// The operands are joined without separators, so each string must bring its own trailing space. An
// atom line without an atom comes out black.
void CPostscript::DrawLine(int kind, const Point& from, const Point& to, bool dashed, bool capped, const CAtom* atom)
{
    QByteArray colour;
    if ((kind == TubeAtomLine || kind == WireAtomLine) && atom) {
        colour = AtomColor(atom);
    } else {
        switch (kind) {
        case BallBondLine: colour = "colorBallBond "; break;
        case BallStickLine: colour = "colorBallStick "; break;
        case TubeLine: colour = "colorTube "; break;
        case WireLine: colour = "colorWireFrame "; break;
        case AxesLine: colour = "colorAxes "; break;
        case DipoleLine: colour = "colorDDipole "; break;
        case VibrationLine: colour = "colorVibVector "; break;
        default: colour = "colorBlack "; break;
        }
    }
    const char* width = "1 ";
    switch (kind) {
    case BallBondLine: width = "widthBallBond "; break;
    case BallStickLine: width = "widthBallStick "; break;
    case TubeLine:
    case TubeAtomLine: width = "widthTube "; break;
    case DipoleLine: width = "widthDDipole "; break;
    case VibrationLine: width = "widthVibVector "; break;
    default: break;
    }
    // This range test relies on the declared order of the kinds: a new one placed between TubeLine
    // and AxesLine would also use drawSimpleLine.
    const bool simple = kind >= TubeLine && kind <= AxesLine;
    Print("%s%s%s%s%s%s%s\n", colour.constData(), PagePoint(from.x, from.y).constData(),
          PagePoint(to.x, to.y).constData(), width, dashed ? "dashed " : "solid ", capped ? "capped " : "nocap ",
          simple ? "drawSimpleLine" : "drawStrokedLine");
}

bool CPostscript::DrawBallStickBond(int first, int second)
{
    const CViewAtom& a = m_Atoms[size_t(first)];
    const CViewAtom& b = m_Atoms[size_t(second)];
    const auto radius = [&](const CAtom* atom) {
        return PostscriptNoBallElement(atom->AtomicNumber()) ? 0.0 : m_View->AtomRadius(atom) * m_PageScale;
    };
    Point p{a.x, a.y, a.z}, q{b.x, b.y, b.z};
    if (!ClipSegment(p, radius(a.atom), q, radius(b.atom), 0.0, false))
        return false;
    DrawLine(BallStickLine, p, q, false, a.z - b.z > 0.01);
    return true;
}

// The lines are clipped one by one, because a line beside the axis leaves an atom's circle sooner
// than the centre line does.
bool CPostscript::DrawBallBondTypeBond(int first, int second, int bondType)
{
    const CViewAtom& a = m_Atoms[size_t(first)];
    const CViewAtom& b = m_Atoms[size_t(second)];
    const double ra = ElementRadius(a.atom) * m_PageScale, rb = ElementRadius(b.atom) * m_PageScale;
    const double offset = GlobalPrefData()->GetGraphicDefs()->sizes[3] * m_PageScale * 72.0 / 2.0;
    double nx = 1.0, ny = 0.0;
    BondOffsetDirection(a, b, &nx, &ny);
    const PostscriptBondLines lines = BallBondTypeLines(bondType);
    const auto draw = [&](int style, double shift) {
        if (style == 0)
            return;
        const double sx = shift / m_PointsPerPixel * nx, sy = shift / m_PointsPerPixel * ny;
        Point p{a.x + sx, a.y + sy, a.z}, q{b.x + sx, b.y + sy, b.z};
        // Collapsed ends still write their line, as a point.
        ClipSegment(p, ra, q, rb, std::fabs(shift), false);
        DrawLine(BallBondLine, p, q, style == 2, true);
    };
    draw(lines.centre, 0.0);
    draw(lines.plus, offset);
    draw(lines.minus, -offset);
    return true;
}

// Draws up to three pieces: the first atom's colour, the tube colour across the gap, and the
// second atom's colour. With force the atom pieces meet and the gap piece is left out; if only one
// radius is above zero, that atom's reach is stretched to the full length and its colour covers
// the bond.
bool CPostscript::DrawTubeBond(int first, int second)
{
    const CViewAtom& a = m_Atoms[size_t(first)];
    const CViewAtom& b = m_Atoms[size_t(second)];
    const double ra = ElementRadius(a.atom) * m_PageScale, rb = ElementRadius(b.atom) * m_PageScale;
    const CDisplayData* display = m_View->GetDisplayData();
    const bool force = !(display && display->m_UseBondColor);
    const Point p{a.x, a.y, a.z}, q{b.x, b.y, b.z};
    Point start = p, end = q;
    const bool result = ClipSegment(start, ra, end, rb, 0.0, force);
    if (result && force)
        qWarning("CPostscript::DrawTubeBond inconsistency detected");
    if (ra == 0.0 && rb == 0.0 && !result)
        return false;
    const bool capped = a.z - b.z > 0.1;
    if (ra > 0.0)
        DrawLine(TubeAtomLine, p, start, false, capped, a.atom);
    if (result)
        DrawLine(TubeLine, start, end, false, capped);
    if (rb > 0.0)
        DrawLine(TubeAtomLine, end, q, false, capped, b.atom);
    return true;
}

// Only the stretch between the atom pieces shows the bond type; when the clipped ends meet, just
// the atom pieces are drawn. Clipping is done once, on the axis, so the side lines start and stop
// level with the centre line.
bool CPostscript::DrawWireBond(int first, int second, int bondType)
{
    const CViewAtom& a = m_Atoms[size_t(first)];
    const CViewAtom& b = m_Atoms[size_t(second)];
    const double ra = ElementRadius(a.atom) * m_PageScale, rb = ElementRadius(b.atom) * m_PageScale;
    const double offset = GlobalPrefData()->GetGraphicDefs()->sizes[3] * m_PageScale * 72.0;
    double nx = 1.0, ny = 0.0;
    BondOffsetDirection(a, b, &nx, &ny);
    const Point p{a.x, a.y, a.z}, q{b.x, b.y, b.z};
    Point start = p, end = q;
    const bool result = ClipSegment(start, ra, end, rb, 0.0, false);
    if (ra == 0.0 && rb == 0.0 && !result)
        return false;
    if (ra > 0.0)
        DrawLine(WireAtomLine, p, start, false, true, a.atom);
    if (result) {
        const PostscriptBondLines lines = WireBondLines(bondType);
        const auto draw = [&](int style, double shift) {
            if (style == 0)
                return;
            const double sx = shift / m_PointsPerPixel * nx, sy = shift / m_PointsPerPixel * ny;
            DrawLine(WireLine, Point{start.x + sx, start.y + sy, start.z}, Point{end.x + sx, end.y + sy, end.z},
                     style == 2, false);
        };
        draw(lines.centre, 0.0);
        draw(lines.plus, offset);
        draw(lines.minus, -offset);
    }
    if (rb > 0.0)
        DrawLine(WireAtomLine, end, q, false, false, b.atom);
    return true;
}

// The head is part of the arrow's length, not added to it: norm 2 with VectorScale 10 gives f = 2,
// and a head length of 0.5 puts the base at 1.5 and the tip at 2. The arrow is dropped if it is
// shorter than its head or if its projection stays within the start radius.
bool CPostscript::DrawVector(VectorKind kind, const double* start, const double* vector, double headLength,
                             double headHalfWidth, double startRadius)
{
    const double norm = std::sqrt(vector[0] * vector[0] + vector[1] * vector[1] + vector[2] * vector[2]);
    const double f = norm * VectorScale(kind) * 0.1;
    if (norm <= 0.0 || f < headLength)
        return false;
    double base[3], tip[3];
    for (int k = 0; k < 3; ++k) {
        base[k] = start[k] + (f - headLength) * vector[k] / norm;
        tip[k] = start[k] + f * vector[k] / norm;
    }
    const Point from = ProjectPoint(start);
    Point shaftStart = from, head = ProjectPoint(tip);
    const Point headBase = ProjectPoint(base);
    if (!ClipSegment(shaftStart, startRadius, head, 0.0, 0.0, false))
        return false;
    // Later PostScript marks cover earlier ones, so this decides whether the shaft is painted over
    // the head or the head over the shaft.
    const bool headFirst = head.z >= from.z;
    if (headFirst)
        DrawArrowHead(kind, headBase, head, headHalfWidth);
    DrawLine(kind == DisplacementVector ? VibrationLine : DipoleLine, shaftStart, headBase, false, true);
    if (!headFirst)
        DrawArrowHead(kind, headBase, head, headHalfWidth);
    return true;
}

void CPostscript::DrawArrowHead(VectorKind kind, const Point& base, const Point& tip, double headHalfWidth)
{
    const char* colour = kind == DisplacementVector ? "colorVibVector " : "colorDDipole ";
    const double half = headHalfWidth / m_PointsPerPixel;
    const double dx = tip.x - base.x, dy = tip.y - base.y;
    const double squared = dx * dx + dy * dy;
    // A half width of 4 points at 0.5 points per pixel is 8 pixels: a projected head of 10 pixels
    // becomes a triangle, one of 8 the disc. The test also keeps the divisor below above zero.
    if (half * half < squared) {
        const double length = std::sqrt(squared);
        const double nx = -dy / length * half, ny = dx / length * half;
        Print("%s%s%s%sdrawTriangle\n", colour, PagePoint(tip.x, tip.y).constData(),
              PagePoint(base.x + nx, base.y + ny).constData(), PagePoint(base.x - nx, base.y - ny).constData());
    } else {
        // Seen end-on: a disc with a dot for the tip.
        Print("%s%s%6.3f inch drawStrokedCircle\n", colour, PagePoint(base.x, base.y).constData(),
              headHalfWidth / 72.0);
        Print("colorBlack %s1.0 drawSimpleCircle\n", PagePoint(tip.x, tip.y).constData());
    }
}
