/*
 * Draws a bond between two atoms with OpenGL as a plain stick, thin parallel sticks, a
 * two-coloured cylinder or lines. DrawBond takes the style from BondStyle and, where strokes lie
 * side by side, asks BondFrame for a unit vector across the bond in the plane of a neighbouring
 * atom. The strokes then go through DrawStick, DrawCylinderAlong or DrawLine. DrawBond draws from
 * the origin, so the matrix must already be translated to the first atom. The drawing helpers use
 * whatever GL colour is current, so the colour is set before the stroke that needs it.
 */
#include "graphics/view/glviewwidget.h"

#include "dialogs/preferences/prefdata.h"
#include "graphics/gl/glprimitives.h"
#include "graphics/surfaces/graphicdefs.h"
#include "graphics/view/displaydata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/atoms/oniomdata.h"
#include "utils/math/vector3.h"

#include <cmath>

namespace {

// Tests the sine of the angle between the vectors, |axis x v| / (|axis| |v|), so parallel and
// antiparallel vectors both count. A zero vector also counts as collinear, because it cannot fix a
// plane; testing n first keeps it out of the division.
bool VectorsCollinear(const double* axis, const double* v)
{
    double c[3];
    Cross3(axis, v, c);
    const double n = Length3(axis) * Length3(v);
    return n == 0.0 || Length3(c) / n < 1e-6;
}

// An atom without ONIOM data counts as High, so BondStyle can compare two atoms whether or not
// they carry such data.
int Layer(const CAtom* atom)
{
    return atom->HasONIOMData() ? atom->GetONIOMData().m_Layer : CONIOMData::High;
}

bool HasBond(const CAtom* a, const CAtom* b)
{
    return a->HasBondList() && a->GetBondList().HasPartner(b);
}

int BondCount(const CAtom* atom)
{
    return atom->HasBondList() ? atom->GetBondList().CountBonds() : 0;
}

// The priority of a neighbour as the third atom of a bond's plane.
int NeighbourPriority(const CBond& bond)
{
    // The second atom must not be null here; NeighbourOfPriority checks that before it asks for
    // the score.
    const CAtom* n = bond.m_SecondAtom;
    // One point for each condition met, so the score runs from 0 to 4, the range BondFrame loops
    // over. A hydrogen on a single bond with no other bonds and no flag scores 0; a carbon on a
    // double bond with three bonds scores 3, or 4 with flag 0x1.
    return (bond.m_Type > CBond::Single ? 1 : 0)
           + ((n->AtomicNumber() != 1 && n->AtomicNumber() != FirstOpenValenceElement) ? 1 : 0)
           + (BondCount(n) > 1 ? 1 : 0) + (n->HasFlag(0x1) ? 1 : 0);
}

// The first neighbour of atom (not partner, not collinear with the bond) of
// this priority.
const CAtom* NeighbourOfPriority(const CAtom* atom, const CAtom* partner, int priority, const double* axis)
{
    if (!atom->HasBondList())
        return nullptr;
    const CBondList& bonds = atom->GetBondList();
    for (int i = 0; i < bonds.CountBonds(); ++i) {
        const CBond* bond = bonds.GetBond(i);
        if (!bond || bond->m_SecondAtom == partner || !bond->m_SecondAtom)
            continue;
        if (NeighbourPriority(*bond) != priority)
            continue;
        const double* p = bond->m_SecondAtom->Position();
        const double* base = atom->Position();
        const double v[3] = {p[0] - base[0], p[1] - base[1], p[2] - base[2]};
        // A neighbour in line with the bond spans no plane with it, so the search goes on to the
        // next one of the same score.
        if (VectorsCollinear(axis, v))
            continue;
        return bond->m_SecondAtom;
    }
    return nullptr;
}

} // namespace

int CGLViewWidget::BondStyle(const CAtom* atom1, const CAtom* atom2) const
{
    if (drawingReference)
        return 3;
    if (!displayData)
        return 0;
    // The atom with the lower m_Layer value decides the style of the whole bond; on a tie it is
    // atom1.
    return Layer(atom2) < Layer(atom1) ? AtomStyle(atom2) : AtomStyle(atom1);
}

// Finds the axis from atom1 to atom2 and a unit vector at right angles to it, in the plane of the
// bond and a third atom. The vector points away from that third atom, so a negative offset along
// it lies on the third atom's side.
bool CGLViewWidget::BondFrame(const CAtom* atom1, const CAtom* atom2, double* axis, double* perpendicular) const
{
    double p1[3], p2[3];
    AtomPosition(atom1, p1);
    AtomPosition(atom2, p2);
    for (int k = 0; k < 3; ++k)
        axis[k] = p2[k] - p1[k];
    // For atoms closer than 0.1 the axis is a stand-by along z and perpendicular is not written.
    // DrawBond ignores the result but passes in a zeroed perpendicular, so parallel strokes then
    // fall together on the bond line.
    if (Length3(axis) < 0.1) {
        axis[0] = axis[1] = 0.0;
        axis[2] = 0.1;
        return false;
    }
    int count1 = BondCount(atom1), count2 = BondCount(atom2);
    if (HasBond(atom1, atom2)) {
        if (atom2->HasFlag(0x1))
            --count1;
        if (atom1->HasFlag(0x1))
            --count2;
    }
    // The end with fewer bonds is preferred, then the one with the lower tag. Because the rule is
    // symmetric, swapping the two atoms still picks the same third atom as long as their tags
    // differ, and the strokes stay on the same sides.
    const bool firstPreferred = count1 < count2 || (count1 == count2 && atom1->Tag() < atom2->Tag());
    const CAtom* third = nullptr;
    const CAtom* base = nullptr;
    // The score outranks the preferred end: a neighbour scoring 3 on the other end beats one
    // scoring 2 on the preferred end. Only within one score does firstPreferred decide which end
    // is taken.
    for (int priority = 4; priority >= 0 && !third; --priority) {
        const CAtom* n1 = NeighbourOfPriority(atom1, atom2, priority, axis);
        if (n1 && firstPreferred) {
            third = n1;
            base = atom1;
            break;
        }
        if (const CAtom* n2 = NeighbourOfPriority(atom2, atom1, priority, axis)) {
            third = n2;
            base = atom2;
        } else if (n1) {
            third = n1;
            base = atom1;
        }
    }
    double point[3], from[3];
    if (third) {
        AtomPosition(third, point);
        AtomPosition(base, from);
    } else {
        std::copy(p1, p1 + 3, from);
        std::copy(p2, p2 + 3, point);
        // With no usable neighbour, the far end is nudged by 0.5 until it leaves the bond line.
        // For a bond along y the first nudge stays on the line, and the second, in z, gives the
        // plane.
        for (int step = 0; step < 30; ++step) {
            point[(step + 1) % 3] += 0.5; // y, then z, then x
            const double v[3] = {point[0] - from[0], point[1] - from[1], point[2] - from[2]};
            if (!VectorsCollinear(axis, v))
                break;
        }
    }
    const double v[3] = {point[0] - from[0], point[1] - from[1], point[2] - from[2]};
    double c[3];
    // Crossing with the axis twice leaves minus the part of v at right angles to it. With axis
    // (2,0,0) and v (1,1,0), c is (0,0,-2) and the result (0,-4,0), normalised to (0,-1,0). The
    // sign of the axis cancels out.
    Cross3(v, axis, c);
    Cross3(c, axis, perpendicular);
    const double n = Length3(perpendicular);
    if (n > 0.0) {
        for (int k = 0; k < 3; ++k)
            perpendicular[k] /= n;
    }
    return true;
}

// The axis gives only the direction and need not be a unit vector; the length is passed on its
// own. A radius or length that is not positive draws nothing, which DrawBond relies on when one
// atom's share of a bond is zero.
void CGLViewWidget::DrawCylinderAlong(const double* from, const double* axis, double length, double radius,
                                      int slices)
{
    // One unit-height cylinder per radius and slice count, stretched along
    // z: side normals have no z part, so the stretch leaves the shading
    // alone, and bonds of every length share one display list.
    const double r = SnapRadius(radius);
    GLCylinder* cylinder = r > 0.0 && length > 0.0 ? GetCylinder(r, r, 1.0, PrimitiveSlices(slices, r), 1, GLU_FILL, 0)
                                                   : nullptr;
    if (!cylinder)
        return;
    glPushMatrix();
    glTranslated(from[0], from[1], from[2]);
    const double n = Length3(axis);
    if (n > 0.0) {
        const double z = axis[2] / n;
        // Close to -z the general rotation axis (-y, x, 0) shrinks to nothing, so a half turn
        // about x is used instead. Close to +z the cylinder already points the right way.
        if (z < -1.0 + 1e-12) {
            glRotated(180.0, 1.0, 0.0, 0.0);
        } else if (z < 1.0 - 1e-12) {
            // Turns z onto the axis about z x axis. For axis (1,0,0) that is 90 degrees about
            // (0,1,0).
            glRotated(std::acos(z) * 180.0 / M_PI, -axis[1], axis[0], 0.0);
        }
    }
    // This comes after the rotation in the code so that it acts first on the vertices, stretching
    // the cylinder along its own z and not along the bond's coordinates.
    glScaled(1.0, 1.0, length);
    cylinder->Draw();
    glPopMatrix();
}

void CGLViewWidget::DrawConeAlong(const double* from, const double* axis, double height, double radius, int slices)
{
    const double r = SnapRadius(radius);
    // The height is part of the requested shape and is not applied with glScaled as for a
    // cylinder: a cone's side normals have a z part, which a stretch would tilt and so change the
    // shading.
    GLCylinder* cone = r > 0.0 && height > 0.0 ? GetCylinder(r, 0.0, SnapRadius(height), slices, 1, GLU_FILL, 1)
                                               : nullptr;
    if (!cone)
        return;
    glPushMatrix();
    glTranslated(from[0], from[1], from[2]);
    const double n = Length3(axis);
    if (n > 0.0) {
        const double z = axis[2] / n;
        if (z < -1.0 + 1e-12)
            glRotated(180.0, 1.0, 0.0, 0.0);
        else if (z < 1.0 - 1e-12)
            glRotated(std::acos(z) * 180.0 / M_PI, -axis[1], axis[0], 0.0);
    }
    cone->Draw();
    glPopMatrix();
}

// The cap flags apply to solid sticks only, as each dash gets a sphere at both ends. A dashed
// stick needs a positive radius, since the loop advances by a multiple of it.
void CGLViewWidget::DrawStick(const double* from, const double* to, double radius, bool dashed, bool capFrom,
                              bool capTo)
{
    const double axis[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    const double length = Length3(axis);
    if (length <= 0.0)
        return;
    if (!dashed) {
        DrawCylinderAlong(from, axis, length, radius, cylinderSlices);
        if (capFrom)
            DrawSphereAt(from, radius, cylinderSlices);
        if (capTo)
            DrawSphereAt(to, radius, cylinderSlices);
        return;
    }
    // With its round ends a dash covers 5 radii, leaving 3 radii of gap. Only dashes that fit
    // whole are drawn: radius 0.04 and length 1.5 give dashes of 0.12 every 0.32, five in all, the
    // last from 1.28 to 1.40.
    const double piece = 8.0 * radius, dash = 3.0 * radius;
    for (double s = 0.0; s + dash <= length + 1e-9; s += piece) {
        const double a[3] = {from[0] + axis[0] * s / length, from[1] + axis[1] * s / length,
                             from[2] + axis[2] * s / length};
        const double b[3] = {a[0] + axis[0] * dash / length, a[1] + axis[1] * dash / length,
                             a[2] + axis[2] * dash / length};
        DrawCylinderAlong(a, axis, dash, radius, cylinderSlices);
        DrawSphereAt(a, radius, cylinderSlices);
        DrawSphereAt(b, radius, cylinderSlices);
    }
}

void CGLViewWidget::DrawLine(const double* from, const double* to, bool dashed)
{
    // Lines have no surface of their own, so they are lit as if they faced the viewer. toViewer
    // must be up to date, which UpdateViewVectors sees to.
    glNormal3d(toViewer[0], toViewer[1], toViewer[2]);
    glBegin(GL_LINES);
    if (!dashed) {
        glVertex3dv(from);
        glVertex3dv(to);
    } else {
        // Five dashes of 3 units and four gaps of 2: 23 units in all.
        for (int i = 0; i < 5; ++i) {
            // The dash bounds are fractions of the line, so the pattern scales with its length,
            // and the last dash, from 20/23 to 23/23, ends exactly at the far point.
            const double s = i * 5.0 / 23.0, e = (i * 5.0 + 3.0) / 23.0;
            glVertex3d(from[0] + (to[0] - from[0]) * s, from[1] + (to[1] - from[1]) * s,
                       from[2] + (to[2] - from[2]) * s);
            glVertex3d(from[0] + (to[0] - from[0]) * e, from[1] + (to[1] - from[1]) * e,
                       from[2] + (to[2] - from[2]) * e);
        }
    }
    glEnd();
}

void CGLViewWidget::DrawBond(CAtom* atom1, CAtom* atom2, int bondType, int cell1, int cell2)
{
    (void)cell1;
    (void)cell2;
    double p1[3], p2[3];
    AtomPosition(atom1, p1);
    AtomPosition(atom2, p2);
    // Drawn relative to atom 1, where the running translation stands.
    const double from[3] = {0.0, 0.0, 0.0};
    const double to[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double length = Length3(to);
    // When picking, a bond whose enclosing sphere misses the pick square is skipped before any
    // drawing. The 0.15 margin covers the sideways offset of the outer lines and the thickness of
    // the sticks.
    if (renderMode == GL_SELECT) {
        const double middle[3] = {p1[0] + to[0] / 2 + drawingOffset[0], p1[1] + to[1] / 2 + drawingOffset[1],
                                  p1[2] + to[2] / 2 + drawingOffset[2]};
        if (PickSquareMisses(middle, length / 2.0 + 0.15))
            return;
    }
    const CGraphicDefs* defs = GlobalPrefData()->GetGraphicDefs();
    const int style = BondStyle(atom1, atom2);
    const int style1 = AtomStyle(atom1), style2 = AtomStyle(atom2);
    const bool caps = atom1->IsOpenValence() || atom2->IsOpenValence() || style1 == 3 || style2 == 3
                      || drawingReference;
    // An open valence has radius 0, so the split below gives the whole bond to the other atom's
    // colour. Atomic numbers outside 1 to 115 fall back to entry 0 of the table.
    const auto elementRadius = [&](const CAtom* atom) {
        if (atom->IsOpenValence())
            return 0.0;
        const int z = atom->AtomicNumber();
        return defs->elements[(z >= 1 && z <= 115) ? z : 0].radius * (displayData ? displayData->m_SphereScale : 1.0);
    };
    const bool weak = bondType >= CBond::WeakSingle && bondType <= CBond::WeakTriple;

    switch (style) {
    case 0:
        glColor4fv(defs->bondSticks[0].diffuse);
        DrawStick(from, to, 0.07, false, caps, caps);
        break;
    case 1: {
        if (bondType == CBond::WeakAromatic || bondType == CBond::NoBond || bondType > CBond::WeakAromatic)
            break;
        glColor4fv(defs->bondSticks[1].diffuse);
        double axis[3], perpendicular[3] = {0, 0, 0};
        BondFrame(atom1, atom2, axis, perpendicular);
        // Shifts both ends by the same offset across the bond, so the strokes stay parallel to it.
        const auto side = [&](double offset, bool dashed) {
            const double a[3] = {from[0] + perpendicular[0] * offset, from[1] + perpendicular[1] * offset,
                                 from[2] + perpendicular[2] * offset};
            const double b[3] = {to[0] + perpendicular[0] * offset, to[1] + perpendicular[1] * offset,
                                 to[2] + perpendicular[2] * offset};
            DrawStick(a, b, 0.04, dashed, caps, caps);
        };
        switch (bondType) {
        case CBond::Single: side(0.0, false); break;
        case CBond::Double: side(0.075, false); side(-0.075, false); break;
        case CBond::Triple: side(0.0, false); side(0.075, false); side(-0.075, false); break;
        // The dashed stroke takes the negative offset, which puts it on the side of the third atom
        // found by BondFrame.
        case CBond::Aromatic: side(0.075, false); side(-0.075, true); break;
        case CBond::WeakSingle: side(0.0, true); break;
        case CBond::WeakDouble: side(0.075, true); side(-0.075, true); break;
        case CBond::WeakTriple: side(0.0, true); side(0.075, true); side(-0.075, true); break;
        default: break;
        }
        break;
    }
    case 2:
    case 3: {
        const double ri = elementRadius(atom1), rj = elementRadius(atom2);
        const bool bondColour = displayData && displayData->m_UseBondColor;
        // Splits the bond in proportion to the radii: length 1.5 with radii 0.4 and 0.2 gives 1.0
        // and 0.5. Two zero radii split it in half.
        double part1 = ri + rj > 0.0 ? length * ri / (ri + rj) : length / 2.0;
        double part2 = length - part1;
        bool middle = false;
        // With a separate bond colour each atom keeps only its own radius, and the rest is the
        // middle part: 0.4, 0.9 and 0.2 in the same example. Overlapping radii leave no middle, so
        // the proportional split stays.
        if (bondColour && length > ri + rj) {
            part1 = ri;
            part2 = rj;
            middle = true;
        }
        // Must come before the division by length that makes the unit vector.
        if (length <= 0.0)
            break;
        const double unit[3] = {to[0] / length, to[1] / length, to[2] / length};
        const double m1[3] = {unit[0] * part1, unit[1] * part1, unit[2] * part1};
        const double m2[3] = {to[0] - unit[0] * part2, to[1] - unit[1] * part2, to[2] - unit[2] * part2};
        float c1[4], c2[4];
        AtomColor(atom1, c1);
        AtomColor(atom2, c2);
        if (style == 2) {
            const int slices = int(cylinderSlices * 1.5);
            glColor4fv(c1);
            DrawCylinderAlong(from, unit, part1, 0.12, slices);
            if (middle) {
                glColor4fv(defs->bondSticks[2].diffuse);
                DrawCylinderAlong(m1, unit, length - part1 - part2, 0.12, slices);
            }
            glColor4fv(c2);
            DrawCylinderAlong(m2, unit, part2, 0.12, slices);
            if (style1 == 3 || atom1->IsOpenValence()) {
                glColor4fv(c1);
                DrawSphereAt(from, 0.12, slices);
            }
            if (style2 == 3 || atom2->IsOpenValence()) {
                glColor4fv(c2);
                DrawSphereAt(to, 0.12, slices);
            }
            break;
        }
        glColor4fv(c1);
        DrawLine(from, m1, false);
        // Without a middle part m1 and m2 coincide and the two coloured lines meet. With one, bond
        // types outside this range leave the gap between them empty.
        if (middle && bondType >= CBond::Single && bondType <= CBond::WeakTriple) {
            glColor4fv(defs->bondSticks[3].diffuse);
            DrawLine(m1, m2, weak);
        }
        glColor4fv(c2);
        DrawLine(m2, to, false);
        double axis[3], perpendicular[3] = {0, 0, 0};
        BondFrame(atom1, atom2, axis, perpendicular);
        const auto extra = [&](double offset, bool dashed) {
            const double a[3] = {perpendicular[0] * offset, perpendicular[1] * offset, perpendicular[2] * offset};
            const double b[3] = {to[0] + a[0], to[1] + a[1], to[2] + a[2]};
            glColor4fv(defs->bondSticks[3].diffuse);
            DrawLine(a, b, dashed);
        };
        // The centre line is already drawn, so only the additional strokes follow: a double bond
        // gets one on the third atom's side, a triple bond one on each side.
        if (bondType == CBond::Triple || bondType == CBond::WeakTriple)
            extra(0.15, bondType == CBond::WeakTriple);
        if (bondType == CBond::Double || bondType == CBond::Triple)
            extra(-0.15, false);
        else if (bondType == CBond::Aromatic || bondType == CBond::WeakDouble || bondType == CBond::WeakTriple)
            extra(-0.15, true);
        break;
    }
    default:
        break;
    }
}
