/*
 * Finds what lies under a window point and describes it. Pick redraws the scene in GL selection
 * mode around the point and leaves the hits in the member selection, while PickSquareMisses lets
 * drawing code skip objects too far from the square during that pass. HoverText turns the first
 * stored hit into a line of text, so it depends on an earlier Pick. PickPoint works without GL
 * selection: it casts a ray at the molecule's atoms and falls back to a point in space.
 */
#include "graphics/view/glviewwidget.h"

#include "graphics/surfaces/contour.h"
#include "graphics/surfaces/surface.h"
#include "graphics/view/displaydata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/massdata.h"
#include "rbuilder/molecule/molecule.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>

// The point and size are in window pixels with y counted downwards. During a capture or before the
// view has a size it returns early, and the earlier hits stay in place.
void CGLViewWidget::Pick(int x, int y, double size)
{
    if (capturing || viewWidth <= 0 || viewHeight <= 0)
        return;
    makeCurrent();
    // A pending fit would replace the pick projection inside the pass.
    if (fitPending) {
        FitToWindow(false, false);
        fitPending = false;
    }
    double xRange[2], yRange[2], span = 0.0;
    ViewRanges(viewWidth, viewHeight, xRange, yRange, &span);
    renderMode = GL_SELECT;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // GL counts y from the bottom, so in a view 400 high y = 100 becomes 300. The pick matrix must
    // come before the scale and projection to narrow the finished view to the square.
    gluPickMatrix(x, viewHeight - y, size, size, viewport);
    glScaled(zoom, zoom, 1.0);
    glOrtho(xRange[0], xRange[1], yRange[0], yRange[1], zNear, zFar);
    glMatrixMode(GL_MODELVIEW);
    // Kept in window pixels with y downwards: x = 100 and size 3 span 98.5 to 101.5.
    pickSquare[0] = x - size / 2.0;
    pickSquare[1] = y - size / 2.0;
    pickSquare[2] = x + size / 2.0;
    pickSquare[3] = y + size / 2.0;
    pickSquareSet = true;
    // GL reports a negative hit count when the records overflow the selection buffer, so the whole
    // pass is repeated until the count is valid.
    do {
        selection.Begin(GL_SELECT);
        paintGL();
        glFlush();
        selection.End();
    } while (selection.hitCount < 0);
    pickSquareSet = false;
    // Drawing can leave another matrix mode current, so the projection stack is chosen again
    // before the pop.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    renderMode = GL_RENDER;
}

// Skipping what cannot reach the pick square changes no hit: GL selection
// reports only primitives inside the pick volume.
bool CGLViewWidget::PickSquareMisses(const double* position, double radius) const
{
    // Outside a pick pass nothing may be skipped, and without a pixel scale the radius cannot be
    // converted, so the answer is false.
    if (renderMode != GL_SELECT || !pickSquareSet || unitsPerPixel <= 0.0)
        return false;
    double window[3];
    gluProject(position[0], position[1], position[2], modelView, projection, viewport, &window[0], &window[1],
               &window[2]);
    // Flipped to match pickSquare, which counts y downwards.
    window[1] = viewHeight - window[1];
    const double r = radius / unitsPerPixel + 2.0; // a margin for rounding at the edges
    // The distance to the square along one axis, 0 inside its span. For a span of 98.5 to 101.5, a
    // centre at 110 gives 8.5; radius 1 at 0.2 units per pixel gives r = 7, so the object is
    // skipped.
    const double dx = std::max({pickSquare[0] - window[0], window[0] - pickSquare[2], 0.0});
    const double dy = std::max({pickSquare[1] - window[1], window[1] - pickSquare[3], 0.0});
    return dx * dx + dy * dy > r * r;
}

QString CGLViewWidget::HoverText() const
{
    const CGLHit hit = selection.Hit(0);
    if (hit.IsNull())
        return QString();
    CMolecule* m = molecule.data();
    const bool stereo = displayData && displayData->m_ShowStereochemistry;
    if (hit.IsAtom() || hit.IsBond()) {
        if (!m || !m->GetAtomList())
            return QString();
        const CAtomList* list = m->GetAtomList();
        if (hit.IsAtom()) {
            const int tag = hit.AtomTag();
            const CAtom* atom = list->IsValidTag(tag) ? list->AtomByTag(tag) : nullptr;
            // The hit may be older than the atom list, so the atom found must still carry the tag.
            if (!atom || atom->Tag() != tag)
                return QString();
            QString text = QStringLiteral("Atom %1(%2)").arg(tag).arg(QLatin1String(atom->GetSymbol()));
            if (atom->massData.HasMass(0))
                text += QStringLiteral("  Isotopic Mass is %1").arg(atom->massData.MassText(0, 2, true));
            if (stereo && (atom->m_RSDescriptor == 'R' || atom->m_RSDescriptor == 'S'))
                text += QStringLiteral("  Stererochemistry is '%1'").arg(QChar(atom->m_RSDescriptor));
            return text;
        }
        int tag1 = 0, tag2 = 0;
        hit.BondTags(tag1, tag2);
        const CAtom* a = list->IsValidTag(tag1) ? list->AtomByTag(tag1) : nullptr;
        const CAtom* b = list->IsValidTag(tag2) ? list->AtomByTag(tag2) : nullptr;
        if (!a || !b)
            return QString();
        QString text = QStringLiteral("Bond %1(%2) - %3(%4)")
                           .arg(tag1)
                           .arg(QLatin1String(a->GetSymbol()))
                           .arg(tag2)
                           .arg(QLatin1String(b->GetSymbol()));
        const CBond* bond = nullptr;
        if (a->HasBondList()) {
            const CBondList& bonds = a->GetBondList();
            // Looks for the bond in the first atom's list by its partner. If none matches, the
            // text names just the two atoms.
            for (int i = 0; i < bonds.CountBonds() && !bond; ++i) {
                if (bonds.GetBond(i) && bonds.GetBond(i)->m_SecondAtom == b)
                    bond = bonds.GetBond(i);
            }
        }
        if (bond) {
            text += QStringLiteral("  %1 Bond").arg(CBond::BondTypeName(bond->m_Type));
            if (stereo && (bond->m_EZDescriptor == 'E' || bond->m_EZDescriptor == 'Z'))
                text += QStringLiteral("  Stererochemistry is '%1'").arg(QChar(bond->m_EZDescriptor));
        }
        return text;
    }
    if (hit.IsSurface() || hit.IsContour()) {
        const bool isSurface = hit.IsSurface();
        const int number = isSurface ? hit.SurfaceNumber() : hit.ContourNumber();
        const int element = isSurface ? hit.SurfaceElement() : hit.ContourElement();
        // Hit numbers count from 1 and pass over entries that are hidden, destroyed or owned by
        // another molecule. With the second of three entries hidden, number 2 means the third.
        int n = 0;
        for (const CGLObjectEntry& entry : isSurface ? surfaces : contours) {
            QObject* object = entry.object.data();
            CSurface* surface = entry.Surface();
            CContour* contour = entry.Contour();
            const CMolecule* owner = surface ? surface->Molecule() : contour ? contour->Molecule() : nullptr;
            if (!object || !entry.shown || !m || owner != m)
                continue;
            if (++n != number)
                continue;
            if (surface) {
                return surface->IsMapped()
                           ? QStringLiteral("Surface Map Value = %1").arg(surface->MapValueAt(element), 0, 'g')
                           : QStringLiteral("Surface IsoValue = %1").arg(surface->IsoValueAt(element), 0, 'g');
            }
            if (contour)
                return QStringLiteral("Contour IsoValue = %1").arg(contour->IsoValueAt(element), 0, 'g');
        }
    }
    return QString();
}

// On a hit the atom is returned and out stays untouched. On a miss the result is empty and out, if
// given, receives a point under the cursor.
CRepAtom CGLViewWidget::PickPoint(int x, int y, double* out)
{
    CMolecule* m = molecule.data();
    if (m && viewWidth > 0 && viewHeight > 0) {
        // Depth 0 is the near plane. The projection is parallel, so viewDir serves as the ray
        // direction for every pixel.
        const double nearWindow[3] = {double(x), double(y), 0.0};
        double origin[3];
        Unproject(nearWindow, origin);
        const double direction[3] = {viewDir[0], viewDir[1], viewDir[2]};
        const CRepAtom hit = m->PickAtomOnRay(graphicView, origin, direction);
        if (hit.atom)
            return hit;
    }
    if (out) {
        // Depth 0.5 lies midway between the clipping planes: with zNear 0 and zFar 2 it is at
        // distance 1.
        const double halfDepth[3] = {double(x), double(y), 0.5};
        Unproject(halfDepth, out);
    }
    return CRepAtom();
}
