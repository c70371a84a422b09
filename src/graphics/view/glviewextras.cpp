/*
 * Keeps the surfaces and contours attached to a view and draws them, along with the vibration and
 * dipole arrows, the axes and the plane outline. Each attached object has an entry with a pointer
 * that turns null when the object dies and a GL display list for this view. Objects of several
 * molecules may be attached at once, but only those of the current molecule are drawn. Display
 * lists are deleted only while the GL context is valid, and it is made current first. The arrows
 * depend on the settings of their panels and end when the panel does.
 */
#include "graphics/view/glviewwidget.h"

#include "dialogs/plots/viewvibdata.h"
#include "dialogs/preferences/chargedata.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/gl/glfont.h"
#include "graphics/surfaces/contour.h"
#include "graphics/surfaces/graphicdefs.h"
#include "graphics/surfaces/surface.h"
#include "graphics/view/displaydata.h"
#include "graphics/windows/graphicview.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/molecule/molecule.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

double Norm3(const double* v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// A null owner would equal a null molecule, so callers also test that the entry still has its
// object.
const QObject* OwnerOf(const CGLObjectEntry& entry)
{
    if (CSurface* s = entry.Surface())
        return s->Molecule();
    if (CContour* c = entry.Contour())
        return c->Molecule();
    return nullptr;
}

} // namespace

// ---- Attached surfaces and contours

void CGLViewWidget::AddSurface(CSurface* surface, bool repaint)
{
    if (!surface)
        return;
    CGLObjectEntry entry;
    entry.object = surface;
    surfaces.push_back(entry);
    // A surface of another molecule is attached without a repaint, since it would not be visible
    // now.
    if (repaint && isVisible() && surface->Molecule() == molecule.data())
        update();
    if (displayData) {
        if (!displayData->m_SurfacesShown) {
            displayData->m_SurfacesShown = true;
            displayData->NotifyChanged();
        }
        if (surface->IsMapped()) {
            // Makes the colour range symmetric about zero: a map from -0.02 to 0.05 sets -0.05 to
            // 0.05, so that zero falls in the middle.
            const double m = std::max(std::fabs(surface->MapRangeMin()), std::fabs(surface->MapRangeMax()));
            displayData->m_MapRangeMin = -m;
            displayData->NotifyChanged();
            displayData->m_MapRangeMax = m;
            displayData->NotifyChanged();
        }
    }
    // Done after the switches and the range above, so the surface meets display data that is
    // already up to date.
    surface->SetDisplayData(displayData);
    emit SurfListChanged();
}

// Unlike a surface, a contour leaves the shared display data as it is: there is no switch to turn
// on and no range to set.
void CGLViewWidget::AddContour(CContour* contour, bool repaint)
{
    if (!contour)
        return;
    CGLObjectEntry entry;
    entry.object = contour;
    contours.push_back(entry);
    if (repaint && isVisible() && contour->Molecule() == molecule.data())
        update();
    contour->SetDisplayData(displayData);
    emit ContourListChanged();
}

namespace {

// Removes the entries of object and those whose object is gone (all gone
// ones for null), deleting their lists; returns whether any went.
bool RemoveEntries(std::vector<CGLObjectEntry>& entries, const QObject* object, bool deleteLists)
{
    // The predicate also deletes the display lists, which works because remove_if calls it exactly
    // once per entry. The size is compared afterwards because dead entries may go even if the
    // object asked for was not found.
    const size_t before = entries.size();
    auto keep = std::remove_if(entries.begin(), entries.end(), [&](CGLObjectEntry& entry) {
        const bool drop = entry.object.isNull() || (object && entry.object.data() == object);
        if (drop && entry.list != 0 && deleteLists)
            glDeleteLists(entry.list, 1);
        return drop;
    });
    entries.erase(keep, entries.end());
    return entries.size() != before;
}

} // namespace

void CGLViewWidget::RemoveSurface(CSurface* surface)
{
    // glDeleteLists acts on the current context, so without this call lists of another view could
    // be deleted. RemoveEntries leaves the lists alone when there is no valid context.
    if (isValid())
        makeCurrent();
    if (!RemoveEntries(surfaces, surface, isValid()))
        return;
    if (isVisible())
        update();
    emit SurfListChanged();
    // Other surfaces may still be attached, but for another molecule. The switch goes off only
    // when none is left to show for the current one.
    if (!ShowsAnySurface() && displayData && displayData->m_SurfacesShown) {
        displayData->m_SurfacesShown = false;
        displayData->NotifyChanged();
    }
}

void CGLViewWidget::RemoveContour(CContour* contour)
{
    if (isValid())
        makeCurrent();
    if (!RemoveEntries(contours, contour, isValid()))
        return;
    if (isVisible())
        update();
    emit ContourListChanged();
}

// Drops only the entries whose surface has already been deleted. With refresh set a visible view
// is redrawn even if none went; otherwise it repaints only after a removal.
void CGLViewWidget::PurgeSurfaces(bool refresh)
{
    if (isValid())
        makeCurrent();
    const bool removed = RemoveEntries(surfaces, nullptr, isValid());
    if (refresh && isVisible())
        Refresh(true);
    if (removed) {
        if (!refresh && isVisible())
            update();
        emit SurfListChanged();
    }
    if (refresh && graphicView)
        graphicView->UpdateSpecEdit();
}

void CGLViewWidget::PurgeContours(bool refresh)
{
    if (isValid())
        makeCurrent();
    const bool removed = RemoveEntries(contours, nullptr, isValid());
    if (refresh && isVisible())
        Refresh(true);
    if (removed) {
        if (!refresh && isVisible())
            update();
        emit ContourListChanged();
    }
}

// Drops the entries and their display lists but does not delete the surfaces. The signal is sent
// even if the list was already empty.
void CGLViewWidget::RemoveAllSurfaces()
{
    if (isValid()) {
        makeCurrent();
        for (const CGLObjectEntry& entry : surfaces) {
            if (entry.list != 0)
                glDeleteLists(entry.list, 1);
        }
    }
    surfaces.clear();
    if (isVisible())
        update();
    emit SurfListChanged();
    if (displayData && displayData->m_SurfacesShown) {
        displayData->m_SurfacesShown = false;
        displayData->NotifyChanged();
    }
}

void CGLViewWidget::RemoveAllContours()
{
    if (isValid()) {
        makeCurrent();
        for (const CGLObjectEntry& entry : contours) {
            if (entry.list != 0)
                glDeleteLists(entry.list, 1);
        }
    }
    contours.clear();
    if (isVisible())
        update();
    emit ContourListChanged();
}

// Only marks the lists as out of date and deletes nothing, so it needs no current context and can
// be called at any time.
void CGLViewWidget::InvalidateSurfaceLists()
{
    for (CGLObjectEntry& entry : surfaces)
        entry.listValid = false;
}

bool CGLViewWidget::IsPlainAndModified() const
{
    // The surface preview asks for what it shows: it keeps drawing surfaces
    // that ordinary views hide once the molecule moved away from its results.
    if (inherits("CSurfaceView"))
        return false;
    const CMolecule* m = molecule.data();
    // Surfaces and contours come from the results, so a molecule changed since then no longer fits
    // them. Without result data a modified molecule hides nothing.
    return m && m->ResultData() && m->IsModified();
}

// A null argument asks for any surface. The entry's own shown flag is not looked at, so a surface
// switched off by that flag still counts.
bool CGLViewWidget::ShowsSurface(const CSurface* surface) const
{
    if (!molecule || IsPlainAndModified())
        return false;
    return std::any_of(surfaces.begin(), surfaces.end(), [&](const CGLObjectEntry& entry) {
        return entry.Surface() && (!surface || entry.Surface() == surface) && OwnerOf(entry) == molecule.data();
    });
}

bool CGLViewWidget::ShowsAnySurface() const
{
    return ShowsSurface(nullptr);
}

bool CGLViewWidget::ShowsContour(const CContour* contour) const
{
    if (!molecule || IsPlainAndModified())
        return false;
    return std::any_of(contours.begin(), contours.end(), [&](const CGLObjectEntry& entry) {
        return entry.Contour() && (!contour || entry.Contour() == contour) && OwnerOf(entry) == molecule.data();
    });
}

bool CGLViewWidget::ShowsAnyContour() const
{
    return ShowsContour(nullptr);
}

// An open surface lets its back be seen. Here the shown flag does count, so a switched-off surface
// has no influence.
bool CGLViewWidget::NeedsTwoSidedSurfaces() const
{
    return std::any_of(surfaces.begin(), surfaces.end(), [&](const CGLObjectEntry& entry) {
        return entry.shown && entry.Surface() && OwnerOf(entry) == molecule.data() && entry.Surface()->IsOpen();
    });
}

// One label stands for itself, several become a common text, and none gives an empty string. Only
// surfaces of the current molecule count, whether they are switched on or not.
QString CGLViewWidget::SurfaceCaption() const
{
    QStringList labels;
    for (const CGLObjectEntry& entry : surfaces) {
        if (entry.Surface() && molecule && OwnerOf(entry) == molecule.data())
            labels << entry.Surface()->Label();
    }
    return labels.isEmpty() ? QString() : labels.size() == 1 ? labels.first() : QStringLiteral("Multiple Surfaces");
}

QString CGLViewWidget::ContourCaption() const
{
    QStringList labels;
    for (const CGLObjectEntry& entry : contours) {
        if (entry.Contour() && molecule && OwnerOf(entry) == molecule.data())
            labels << entry.Contour()->Label();
    }
    return labels.isEmpty() ? QString() : labels.size() == 1 ? labels.first() : QStringLiteral("Multiple Contours");
}

QStringList CGLViewWidget::MappedSurfaceLabels() const
{
    QStringList labels;
    for (const CGLObjectEntry& entry : surfaces) {
        if (entry.Surface() && molecule && OwnerOf(entry) == molecule.data() && entry.Surface()->IsMapped())
            labels << entry.Surface()->Label();
    }
    return labels;
}

void CGLViewWidget::DrawSurfacesAndContours()
{
    if (!molecule || IsPlainAndModified())
        return;
    // Replaces the top of the name stack, so a name must already have been pushed when this runs
    // in selection mode.
    glLoadName(GLNameSurface);
    GLuint n = 0;
    for (CGLObjectEntry& entry : surfaces) {
        CSurface* surface = entry.Surface();
        if (!surface || !entry.shown || surface->Molecule() != molecule.data())
            continue;
        // Numbers count the surfaces actually drawn, from 1, and not the positions in the list. If
        // the second of three is switched off, the third gets the name 2, and code that reads a
        // hit must count the same way.
        glPushName(++n);
        surface->Draw(this, entry);
        glPopName();
    }
    glLoadName(GLNameContour);
    // Contours are numbered from 1 again; the name loaded before them tells the two kinds apart.
    n = 0;
    for (CGLObjectEntry& entry : contours) {
        CContour* contour = entry.Contour();
        if (!contour || !entry.shown || contour->Molecule() != molecule.data())
            continue;
        glPushName(++n);
        contour->Draw(this, entry);
        glPopName();
    }
    // Anything drawn afterwards must not be picked as a contour.
    glLoadName(GLNameNone);
}

// ---- Vector inputs

void CGLViewWidget::SetDisplacementVectors(const double* const* vectors, int columns, bool notify)
{
    // Only the pointer is kept, so the arrays must outlive their use here; passing null ends it
    // and sets the column count to 0.
    displacementVectors = vectors;
    displacementColumns = vectors ? std::max(columns, 0) : 0;
    if (notify && displayData)
        displayData->NotifyChanged();
}

void CGLViewWidget::SetDipoleDerivativeVector(const double* vector, bool notify)
{
    // Borrowed in the same way: the three numbers stay with the caller, and null switches the
    // arrow off.
    dipoleDerivative = vector;
    if (notify && displayData)
        displayData->NotifyChanged();
}

void CGLViewWidget::SetPlanePoints(const std::vector<Vector3>& points)
{
    // These points are copied, so the caller may drop its own. The first four are the labelled
    // points and the rest are corners of the outline, as DrawPlaneOutline reads them.
    planePoints = points;
    if (isVisible())
        Refresh(true);
}

// ---- Arrows, axes and the plane outline

void CGLViewWidget::DrawArrow(const double* from, const double* vector, double headLength, double shaftRadius,
                              double headRadius, int slices, bool sphereAtBase)
{
    const double length = Norm3(vector);
    // An arrow no longer than its head has no room for a shaft and is left out. This also keeps a
    // zero vector from being divided by its length.
    if (length <= headLength)
        return;
    const double unit[3] = {vector[0] / length, vector[1] / length, vector[2] / length};
    // The ball has the radius of the shaft and rounds off its open end.
    if (sphereAtBase)
        DrawSphereAt(from, shaftRadius, slices);
    // The head is part of the given length: a vector of length 1 with a head of 0.2 gets a shaft
    // of 0.8 and a cone from 0.8 to 1.
    const double shaft = length - headLength;
    DrawCylinderAlong(from, unit, shaft, shaftRadius, slices);
    const double tipBase[3] = {from[0] + unit[0] * shaft, from[1] + unit[1] * shaft, from[2] + unit[2] * shaft};
    DrawConeAlong(tipBase, unit, headLength, headRadius, slices);
}

// Three independent kinds of arrow: one per atom for the displacements, one for the dipole
// derivative and one for the dipole moment. Each needs its own panel to be active and its own
// switch to be on.
void CGLViewWidget::DrawVectors()
{
    CMolecule* m = molecule.data();
    if (!m || !m->GetAtomList())
        return;
    const CGraphicDefs* defs = GlobalPrefData()->GetGraphicDefs();
    // The vibration arrows belong to the vibration display: a cancelled
    // display ends them.
    const bool vibrationShown = vibData && vibData->m_active;
    if (vibrationShown && vibData->m_showDisplacementVectors && displacementVectors) {
        glColor4fv(defs->vibVector.diffuse);
        // A setting of 10 draws the displacements at their true length. The dipole derivative
        // below uses the same factor.
        const double scale = vibData->m_displacementVectorScale * 0.1;
        const CAtomList* list = m->GetAtomList();
        for (int i = 0; i < list->Count(); ++i) {
            const CAtom* atom = list->AtomAt(i);
            double d[3];
            // Displacement comes last because it fills d, and its answer decides whether there is
            // anything to draw for this atom.
            if (!atom || IsClipped(atom, true) || AtomStyle(atom) == 4 || !Displacement(atom->Tag(), d))
                continue;
            const double v[3] = {d[0] * scale, d[1] * scale, d[2] * scale};
            DrawArrow(atom->Position(), v, 0.1, 0.02, 0.05, 6, true);
        }
    }
    if (vibrationShown && vibData->m_showDipoleDerivativeVector && dipoleDerivative) {
        glColor4fv(defs->dipVector.diffuse);
        const double scale = vibData->m_dipoleDerivativeVectorScale * 0.1;
        const double v[3] = {dipoleDerivative[0] * scale, dipoleDerivative[1] * scale, dipoleDerivative[2] * scale};
        const double origin[3] = {0.0, 0.0, 0.0};
        DrawArrow(origin, v, 0.2, 0.04, 0.1, 6, false);
    }
    const CResultData* result = m->ResultData();
    // The arrow belongs to the charge display: a cancelled panel ends it.
    if (chargeData && chargeData->active && chargeData->settings.showDipole && !m->IsModified() && result
        && result->HasDipoleVector()) {
        double origin[3] = {0.0, 0.0, 0.0};
        const CAtomList* list = m->GetAtomList();
        // Chooses where the dipole arrow starts: 1 is the centre of mass, 2 the centre of the
        // atomic numbers and 3 the centre of the electrons. Any other value leaves it at the
        // coordinate origin.
        const int kind = chargeData->settings.originType;
        if (kind == 1 || kind == 2) {
            double weight = 0.0;
            for (int i = 0; i < list->Count(); ++i) {
                const CAtom* atom = list->AtomAt(i);
                const int z = atom->AtomicNumber();
                // With kind 2 an open valence counts as 1, whatever its atomic number.
                const double w = kind == 1 ? ElementRecord(z).mass : double(atom->IsOpenValence() ? 1 : z);
                for (int k = 0; k < 3; ++k)
                    origin[k] += w * atom->Position()[k];
                weight += w;
            }
            // The weighted mean: weights 1 and 3 at x = 0 and x = 4 give 12 / 4 = 3. An empty list
            // has no weight and falls back on the origin.
            for (int k = 0; k < 3; ++k)
                origin[k] = weight > 0.0 ? origin[k] / weight : 0.0;
        } else if (kind == 3 && result->dipoleMinusNuclear[0] != HUGE_VAL) {
            double nuclear = 0.0;
            for (int i = 0; i < list->Count(); ++i) {
                const CAtom* atom = list->AtomAt(i);
                nuclear += atom->IsOpenValence() ? 1.0 : atom->NuclearCharge();
            }
            // Nuclear charge less total charge is the number of electrons. The electronic part of
            // the dipole is minus that number times their mean position, so dividing by it and
            // changing the sign gives the position: a part of -5 with 10 electrons lies at 0.5.
            // Without electrons the origin is kept.
            const double electrons = nuclear - result->charge;
            if (electrons != 0.0) {
                for (int k = 0; k < 3; ++k)
                    origin[k] = -result->dipoleMinusNuclear[size_t(k)] / electrons;
            }
        }
        // A setting of 100 draws the dipole at its own length. The tiny addend keeps the factor
        // from being exactly zero; the arrow is then shorter than its head, and DrawArrow leaves
        // it out.
        const double scale = chargeData->settings.dipoleScale * 0.01 + 1e-11;
        const double v[3] = {result->dipole[0] * scale, result->dipole[1] * scale, result->dipole[2] * scale};
        glColor3f(0.0f, 0.0f, 1.0f);
        DrawArrow(origin, v, 0.2, 0.04, 0.1, 8, true);
    }
}

void CGLViewWidget::DrawAxes()
{
    GLFont* font = LabelFont();
    if (!font)
        return;
    glColor3f(0.0f, 0.0f, 0.0f);
    const double ends[3][3] = {{5, 0, 0}, {0, 5, 0}, {0, 0, 5}};
    const char* names[3] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        // Two percent beyond the end of the axis, at 5.1 for a length of 5, so that the letter
        // does not sit on the line.
        const double at[3] = {ends[i][0] * 1.02, ends[i][1] * 1.02, ends[i][2] * 1.02};
        DrawText(font, QLatin1String(names[i]), at);
    }
    glNormal3d(toViewer[0], toViewer[1], toViewer[2]);
    glBegin(GL_LINES);
    for (const auto& end : ends) {
        glVertex3d(0.0, 0.0, 0.0);
        glVertex3dv(end);
    }
    glEnd();
    // Whatever is drawn next finds texturing and blending switched off.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}

void CGLViewWidget::DrawTranslucentPolygon(const std::vector<Vector3>& points, const float* emission)
{
    if (points.empty())
        return;
    // Saves the light, blend, cull and depth state changed below, so the pop at the end gives the
    // caller its own settings back.
    glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Light 0 is blacked out so that it adds no shading, and the emission gives the polygon an
    // even glow from any angle.
    glLightfv(GL_LIGHT0, GL_AMBIENT, black);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, black);
    glLightfv(GL_LIGHT0, GL_SPECULAR, black);
    glEnable(GL_BLEND);
    // The colour is added to what is already there, so overlapping polygons look the same in
    // whatever order they are drawn.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_CULL_FACE);
    // Depth is still tested but not written, so objects drawn later behind the polygon stay
    // visible through it.
    glDepthMask(GL_FALSE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    // Up to four points have a primitive of their own. More are drawn as one GL_POLYGON, which
    // needs a convex outline with its corners in order.
    GLenum mode = GL_POLYGON;
    switch (points.size()) {
    case 1: mode = GL_POINTS; break;
    case 2: mode = GL_LINES; break;
    case 3: mode = GL_TRIANGLES; break;
    case 4: mode = GL_QUADS; break;
    default: break;
    }
    glBegin(mode);
    for (const Vector3& p : points)
        glVertex3dv(p.data());
    glEnd();
    const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, none);
    glPopAttrib();
}

void CGLViewWidget::DrawPlaneOutline()
{
    // The first four points are required because each has a label. In selection mode nothing is
    // drawn, so the outline cannot be picked.
    if (planePoints.size() < 4 || renderMode == GL_SELECT)
        return;
    GLFont* font = LabelFont();
    const Vector3& o = planePoints[0];
    const char* names[4] = {"O", "P", "Q", "N"};
    for (int i = 0; i <= 3; ++i) {
        const Vector3& p = planePoints[size_t(i)];
        if (i >= 1) {
            const double v[3] = {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
            // The limit equals the head length passed below. A point too close to the first one
            // gets its label but no arrow.
            if (Norm3(v) > 0.15) {
                glColor3f(0.0f, 0.6f, 0.0f);
                DrawArrow(o.data(), v, 0.15, 0.03, 0.075, 8, true);
            }
        }
        glColor3f(0.0f, 0.0f, 0.0f);
        DrawText(font, QLatin1String(names[i]), p.data());
    }
    // The outline needs at least four corners after the four labelled points: with eight points, 4
    // to 7 form a quad. With fewer, only the arrows and labels appear.
    if (planePoints.size() >= 8) {
        const std::vector<Vector3> outline(planePoints.begin() + 4, planePoints.end());
        const float emission[4] = {0.2f, 0.2f, 0.2f, 1.0f};
        DrawTranslucentPolygon(outline, emission);
    }
}
