/*
 * Keeps the camera of the molecule view: an orthographic projection with zoom, the model-view
 * matrix and the vectors derived from them. Moves and turns load the modelView member into GL,
 * change the GL matrix and read it back, after which UpdateViewVectors refreshes the screen
 * directions in model coordinates. Changes of zoom or depth range go through resizeGL, which
 * rebuilds the projection. Project and Unproject convert between model and window coordinates
 * using the stored matrices, so those must be current before a step that measures the screen. GL
 * calls need this widget's context, hence the makeCurrent calls.
 */
#include "graphics/view/glviewwidget.h"

#include "dialogs/plots/viewvibdata.h"
#include "graphics/surfaces/contour.h"
#include "graphics/surfaces/surface.h"
#include "graphics/view/displaydata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {

using Vector3 = CGLViewWidget::Vector3;

Vector3 Sub(const double* a, const double* b)
{
    return {{a[0] - b[0], a[1] - b[1], a[2] - b[2]}};
}

double LengthOf(const Vector3& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// A zero vector comes back unchanged, so the result is not always of unit length.
Vector3 Normalised(const Vector3& v)
{
    const double l = LengthOf(v);
    return l > 0.0 ? Vector3{{v[0] / l, v[1] / l, v[2] / l}} : v;
}

Vector3 CrossVectors(const Vector3& a, const Vector3& b)
{
    return {{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}};
}

// Stands in for the model-view matrix when Unproject is asked for a fixed matrix, so that its
// result is in eye coordinates.
const double IdentityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

// Limits the zoom so that the shorter side of the window shows between 2 and 400 units. For a span
// of 20, s is 20 and the zoom stays within 0.05 and 10: 20 / 10 = 2 and 20 / 0.05 = 400.
double CGLViewWidget::ClampZoom(double value, double span)
{
    if (span == 0.0)
        return value;
    const double s = 400.0 / std::fabs(span);
    return std::min(200.0, std::max(1.0, s * value)) / s;
}

// The shorter side of the window shows the stored range and the longer side is widened by the
// aspect ratio, so nothing is distorted. At 800 x 400 a range of -5 to 5 becomes -10 to 10 across
// and stays -5 to 5 upwards, with a span of 10. The height must not be zero.
void CGLViewWidget::ViewRanges(int w, int h, double* xRange, double* yRange, double* span) const
{
    const double a = double(w) / double(h);
    if (h < w) {
        xRange[0] = a * left;
        xRange[1] = a * right;
        yRange[0] = bottom;
        yRange[1] = top;
        *span = top - bottom;
    } else {
        xRange[0] = left;
        xRange[1] = right;
        yRange[0] = bottom / a;
        yRange[1] = top / a;
        *span = right - left;
    }
}

// Rebuilds the viewport and projection, also when only the zoom or depth range has changed. It
// ends by reading GL's model-view matrix back into modelView, so a caller that has just set that
// member must load it into GL first, as CopyViewState does.
void CGLViewWidget::resizeGL(int w, int h)
{
    if (w <= 0 || h <= 0) {
        qWarning("CGLViewWidget::resizeGL( %d, %d ) invalid dimensions", w, h);
        return;
    }
    viewWidth = w;
    viewHeight = h;
    glViewport(0, 0, w, h);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Tiles count from 1, row by row from the bottom left, in an n x n grid. For n = 2, tile 1 is
    // shifted by +0.5 both ways and then doubled, so the lower left quarter fills the viewport;
    // tile 4 is shifted by -0.5 and shows the upper right.
    if (tileIndex != 0 && tileCount > 0) {
        const int n = tileCount;
        const int c = (tileIndex - 1) % n;
        const int r = (tileIndex - 1) / n;
        glScaled(n, n, 1.0);
        glTranslated(1.0 - (2.0 * c + 1.0) / n, 1.0 - (2.0 * r + 1.0) / n, 0.0);
    }
    double xRange[2], yRange[2], span = 0.0;
    ViewRanges(w, h, xRange, yRange, &span);
    zoom = ClampZoom(zoom, span);
    // Issued before glOrtho, the scaling acts on the projected picture, so it zooms about the
    // middle of the window and leaves depth alone.
    glScaled(zoom, zoom, 1.0);
    glOrtho(xRange[0], xRange[1], yRange[0], yRange[1], zNear, zFar);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glMatrixMode(GL_MODELVIEW);
    UpdateViewVectors();
}

// Window coordinates here have y running down from the top, while GLU counts from the bottom,
// hence the flip. Before the first valid resize there is no usable projection, and the point is
// passed through as it is.
void CGLViewWidget::Unproject(const double* window, double* out, bool fixedMatrix)
{
    if (viewWidth <= 0 || viewHeight <= 0) {
        std::copy(window, window + 3, out);
        return;
    }
    gluUnProject(window[0], viewHeight - window[1], window[2], fixedMatrix ? IdentityMatrix : modelView, projection,
                 viewport, &out[0], &out[1], &out[2]);
}

void CGLViewWidget::Project(const double* model, double* out)
{
    if (viewWidth <= 0 || viewHeight <= 0) {
        std::copy(model, model + 3, out);
        return;
    }
    gluProject(model[0], model[1], model[2], modelView, projection, viewport, &out[0], &out[1], &out[2]);
    out[1] = viewHeight - out[1];
}

// Takes GL's current model-view matrix as the truth and derives the rest from three window corners
// on the near plane. It must run after each change of that matrix, while the matrix is still
// loaded.
void CGLViewWidget::UpdateViewVectors()
{
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    const double topLeftWindow[3] = {0.0, 0.0, 0.0};
    const double bottomLeftWindow[3] = {0.0, double(viewHeight), 0.0};
    const double bottomRightWindow[3] = {double(viewWidth), double(viewHeight), 0.0};
    double bottomLeft[3];
    Unproject(topLeftWindow, topLeft.data());
    Unproject(bottomLeftWindow, bottomLeft);
    Unproject(bottomRightWindow, bottomRight.data());
    down = Normalised(Sub(bottomLeft, topLeft.data()));
    up = {{-down[0], -down[1], -down[2]}};
    rightVector = Normalised(Sub(bottomRight.data(), bottomLeft));
    leftVector = {{-rightVector[0], -rightVector[1], -rightVector[2]}};
    // With down (0,-1,0) and right (1,0,0) this gives (0,0,1), towards the viewer.
    toViewer = Normalised(CrossVectors(down, rightVector));
    viewDir = {{-toViewer[0], -toViewer[1], -toViewer[2]}};
    if (viewWidth > 0)
        unitsPerPixel = LengthOf(Sub(bottomLeft, bottomRight.data())) / viewWidth;
    if (notifyModelView) {
        // A receiver of the signal may make another view's context current, so this one is taken
        // back before the caller goes on with GL calls.
        emit ModelViewChanged(this);
        makeCurrent();
    }
}

// Pans in the screen plane and zooms by a step in percent. In window units the vector holds pixels
// in x and y and the zoom step in z; otherwise it is a direction along the model axes, scaled to
// pixels.
void CGLViewWidget::TranslateZoom(const double* vector, bool windowUnits)
{
    makeCurrent();
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(modelView);
    double step = 0.0;
    if (windowUnits) {
        step = vector[2];
        const double origin[3] = {0.0, 0.0, 0.0};
        const double target[3] = {vector[0], vector[1], 0.0};
        double a[3], b[3];
        Unproject(origin, a);
        Unproject(target, b);
        glTranslated(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
    } else {
        // The model vector is projected to the window: its x and y shift there becomes the pan,
        // and its change in depth becomes the zoom step.
        const double d[3] = {vector[0] * unitsPerPixel, vector[1] * unitsPerPixel, vector[2] * unitsPerPixel};
        const double corner[3] = {0.0, 0.0, 0.0};
        double o[3], A[3], B[3], C[3];
        Unproject(corner, o);
        const double od[3] = {o[0] + d[0], o[1] + d[1], o[2] + d[2]};
        const double oz[3] = {o[0], o[1], o[2] + 1.0};
        Project(o, A);
        Project(od, B);
        Project(oz, C);
        const double bWindow[3] = {B[0], B[1], 0.0};
        double b[3], a[3];
        Unproject(bWindow, b);
        Unproject(A, a);
        glTranslated(b[0] - a[0], b[1] - a[1], b[2] - a[2]);
        // The step is the depth change measured against that of one unit along the model's z axis.
        // If that axis lies in the screen plane there is nothing to measure against, and no zoom
        // takes place.
        if (C[2] != A[2])
            step = (B[2] - A[2]) / (C[2] - A[2]);
    }
    if (step != 0.0) {
        // Opposite steps undo each other: +10 multiplies the zoom by 1.1 and -10 divides it by
        // 1.1, unless the clamp steps in.
        double newZoom = step >= 0.0 ? zoom * (1.0 + step / 100.0) : zoom / (1.0 - step / 100.0);
        double xRange[2], yRange[2], span = 0.0;
        if (viewWidth > 0 && viewHeight > 0) {
            ViewRanges(viewWidth, viewHeight, xRange, yRange, &span);
            newZoom = ClampZoom(newZoom, span);
        }
        if (newZoom != zoom) {
            zoom = newZoom;
            resizeGL(viewWidth, viewHeight);
        }
    }
    UpdateViewVectors();
    if (isVisible())
        updateGL();
}

// Shifts the molecule along the line of sight until its centre lies at window depth 0.5, halfway
// between the near and far planes; its place on the screen stays the same. It changes modelView
// but not the view vectors, so callers load the matrix and call UpdateViewVectors afterwards.
void CGLViewWidget::RecentreDepth()
{
    CMolecule* m = molecule.data();
    if (!m)
        return;
    double window[3];
    Project(m->BoundingCentre(), window);
    if (std::fabs(window[2] - 0.5) > 1e-6) {
        const double target[3] = {window[0], window[1], 0.5};
        double moved[3];
        Unproject(target, moved);
        const double* c = m->BoundingCentre();
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(modelView);
        glTranslated(moved[0] - c[0], moved[1] - c[1], moved[2] - c[2]);
        glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    }
}

// With aboutCentre the axis is a window vector and the turn is about the centre of the atoms in
// view. Without it the axis is in model coordinates and the turn is about the model origin.
void CGLViewWidget::Rotate(const double* axis, double angle, bool aboutCentre)
{
    if (!axis || angle == 0.0)
        return;
    makeCurrent();
    ComputeRotationCentre(true);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(modelView);
    double a[3] = {axis[0], axis[1], axis[2]};
    if (aboutCentre) {
        const double origin[3] = {0.0, 0.0, 0.0};
        double o[3], p[3];
        // Both points are taken with the matrix from before the turn, as Unproject reads the
        // modelView member, which is updated only after glRotated.
        Unproject(origin, o);
        Unproject(axis, p);
        a[0] = o[0] - p[0];
        a[1] = o[1] - p[1];
        a[2] = o[2] - p[2];
        // GL applies the last call first: the centre goes to the origin, the turn follows, and the
        // centre returns to its place.
        glTranslated(rotationCentre[0], rotationCentre[1], rotationCentre[2]);
        glRotated(angle, a[0], a[1], a[2]);
        glTranslated(-rotationCentre[0], -rotationCentre[1], -rotationCentre[2]);
    } else {
        glRotated(angle, a[0], a[1], a[2]);
    }
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    FinishModelViewChange();
}

// Every turn, shift or copied view ends the same way: the depth range
// follows the molecule again, and the view vectors and picture follow the
// new matrix.
void CGLViewWidget::FinishModelViewChange()
{
    RecentreDepth();
    glLoadMatrixd(modelView);
    UpdateViewVectors();
    if (isVisible())
        updateGL();
}

// Brings the given model point to the middle of the window at mid depth, by the difference between
// it and the model point that is there now.
void CGLViewWidget::CenterOn(double x, double y, double z)
{
    makeCurrent();
    const double centre[3] = {viewWidth / 2.0, viewHeight / 2.0, 0.5};
    double c[3];
    Unproject(centre, c);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(modelView);
    glTranslated(c[0] - x, c[1] - y, c[2] - z);
    UpdateViewVectors();
    if (isVisible())
        updateGL();
}

// Turns the model so that the given direction points at the viewer. v runs from mid depth to the
// near plane, and a turn about d x v by the angle between them carries d onto v.
void CGLViewWidget::ViewAlong(const double* direction)
{
    makeCurrent();
    const double front[3] = {viewWidth / 2.0, viewHeight / 2.0, 0.0};
    const double middle[3] = {viewWidth / 2.0, viewHeight / 2.0, 0.5};
    double f[3], m[3];
    Unproject(front, f);
    Unproject(middle, m);
    const Vector3 v = Sub(f, m);
    const Vector3 d{{direction[0], direction[1], direction[2]}};
    const double lv = LengthOf(v), ld = LengthOf(d);
    if (lv == 0.0 || ld == 0.0)
        return;
    // Rounding can push the cosine slightly past 1, where acos would give NaN.
    const double cosine = std::max(-1.0, std::min(1.0, (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / (lv * ld)));
    const double angle = std::acos(cosine) * 180.0 / M_PI;
    Vector3 axis = CrossVectors(d, v);
    if (!std::isfinite(angle))
        return;
    if (LengthOf(axis) < 1e-12) {
        // Already looking along the direction, or straight against it: then
        // any axis across the line of sight turns it round; the screen's
        // vertical keeps what is up on the screen up.
        if (cosine > 0.0)
            return;
        const double top[3] = {viewWidth / 2.0, 0.0, 0.5};
        double t[3];
        Unproject(top, t);
        const Vector3 up = Sub(t, m);
        axis = CrossVectors(up, v);
        // v x (up x v) is the part of up at right angles to the line of sight, so the half turn is
        // about the screen's vertical.
        axis = CrossVectors(v, axis);
        if (!(LengthOf(axis) > 0.0))
            return;
    }
    const Vector3 n = Normalised(axis);
    Rotate(n.data(), angle, false);
    Refresh(true);
}

// Gives the radius of a sphere about the molecule's bounding centre that holds the molecule and,
// unless moleculeOnly is set, whatever else is displayed with it. The centre argument is not used.
// Without a molecule the result is 0.
double CGLViewWidget::ExtrasExtent(const double* centre, bool moleculeOnly) const
{
    CMolecule* m = molecule.data();
    double r = m ? m->BoundingRadius() : 0.0;
    if (moleculeOnly || !m)
        return r;
    (void)centre;
    const double* c = m->BoundingCentre();
    for (const auto* entries : {&surfaces, &contours}) {
        for (const CGLObjectEntry& entry : *entries) {
            if (CSurface* s = entry.Surface())
                r = std::max(r, s->BoundingRadius(c));
            else if (CContour* k = entry.Contour())
                r = std::max(r, k->BoundingRadius(c));
        }
    }
    if (displacementVectors && vibData)
        r = std::max(r, m->BoundingRadius() + vibData->m_displacementVectorScale * 0.1);
    if (dipoleDerivative && vibData) {
        const double s = vibData->m_dipoleDerivativeVectorScale * 0.1;
        const double tip[3] = {dipoleDerivative[0] * s, dipoleDerivative[1] * s, dipoleDerivative[2] * s};
        const double origin[3] = {0.0, 0.0, 0.0};
        // The dipole vector starts at the model origin, so both of its ends have to fit.
        r = std::max({r, LengthOf(Sub(tip, c)), LengthOf(Sub(origin, c))});
    }
    // The axes are allowed 5 units around the model origin, which may lie well away from the
    // molecule.
    if (displayData && displayData->m_ShowCartesianAxes)
        r = std::max(r, LengthOf(Vector3{{c[0], c[1], c[2]}}) + 5.0);
    for (const Vector3& p : planePoints)
        r = std::max(r, LengthOf(Sub(p.data(), c)));
    return r;
}

// Resets the zoom and ranges to the extent R and centres the molecule. R = 10 gives a half width
// of 13 and a depth of 22, which leaves one unit free in front and behind. Without an extent the
// half width is 5.
void CGLViewWidget::FitToWindow(bool repaint, bool moleculeOnly)
{
    CMolecule* m = molecule.data();
    const double R = m ? ExtrasExtent(m->BoundingCentre(), moleculeOnly) : 0.0;
    const double d = R > 0.0 ? 1.3 * R : 5.0;
    left = bottom = -d;
    right = top = d;
    zNear = 0.0;
    zFar = 2.0 * (R + 1.0);
    zoom = 1.0;
    makeCurrent();
    if (viewWidth > 0 && viewHeight > 0)
        resizeGL(viewWidth, viewHeight);
    if (m) {
        const double centre[3] = {viewWidth / 2.0, viewHeight / 2.0, 0.5};
        double c[3];
        // Has to follow resizeGL, because the middle of the window must be found with the new
        // projection.
        Unproject(centre, c);
        const double* mc = m->BoundingCentre();
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(modelView);
        glTranslated(c[0] - mc[0], c[1] - mc[1], c[2] - mc[2]);
        UpdateViewVectors();
    }
    if (repaint && isVisible())
        update();
}

// Refits only the depth range to what is displayed now; zoom and width stay as they are. Changing
// the range also moves its middle, so the molecule is set back to mid depth.
void CGLViewWidget::UpdateViewVolume()
{
    CMolecule* m = molecule.data();
    if (!m) {
        FitToWindow(false, false);
    } else {
        const double R = ExtrasExtent(m->BoundingCentre(), false) + 1.0;
        makeCurrent();
        if (2.0 * R != zFar) {
            zNear = 0.0;
            zFar = 2.0 * R;
            if (viewWidth > 0 && viewHeight > 0)
                resizeGL(viewWidth, viewHeight);
        }
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(modelView);
        RecentreDepth();
        glLoadMatrixd(modelView);
        UpdateViewVectors();
    }
    if (isVisible())
        update();
}

// Centres the molecule along the chosen directions, optionally fitting it to the window first.
void CGLViewWidget::CentreMolecule(bool horizontal, bool vertical, bool fit)
{
    CMolecule* m = molecule.data();
    if (!m || (!horizontal && !vertical && !fit))
        return;
    double before[3];
    Project(m->BoundingCentre(), before);
    if (fit) {
        FitToWindow(true, true);
        double after[3];
        Project(m->BoundingCentre(), after);
        // FitToWindow centres both ways, so the shift along a direction that was not asked for is
        // undone here.
        const double move[3] = {horizontal ? 0.0 : before[0] - after[0], vertical ? 0.0 : before[1] - after[1], 0.0};
        if (move[0] != 0.0 || move[1] != 0.0)
            TranslateZoom(move, true);
    } else {
        const double move[3] = {horizontal ? viewWidth / 2.0 - before[0] : 0.0,
                                vertical ? viewHeight / 2.0 - before[1] : 0.0, 0.0};
        TranslateZoom(move, true);
    }
    // The fit above counted the molecule alone; this makes the depth range large enough for
    // surfaces, vectors and axes again.
    UpdateViewVolume();
}

// Compares coordinate by coordinate with a tolerance about ten times the precision of a double
// near 1, so only practically identical points match.
bool CGLViewWidget::SamePoint(const double* a, const double* b)
{
    const double tolerance = 2.220446e-15;
    return std::fabs(a[0] - b[0]) <= tolerance && std::fabs(a[1] - b[1]) <= tolerance
           && std::fabs(a[2] - b[2]) <= tolerance;
}

// Takes over the turn, position and zoom of another view.
void CGLViewWidget::SetModelViewSlot(CGLViewWidget* other)
{
    if (!other || other == this)
        return;
    makeCurrent();
    // With the flag off, UpdateViewVectors does not emit ModelViewChanged, so two views that
    // follow each other do not send the change back and forth.
    notifyModelView = false;
    std::copy(other->modelView, other->modelView + 16, modelView);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(modelView);
    if (other->zoom != zoom) {
        zoom = other->zoom;
        if (viewWidth > 0 && viewHeight > 0)
            resizeGL(viewWidth, viewHeight);
    } else {
        UpdateViewVectors();
    }
    // The other view may have a different depth range, so the copied matrix is adjusted to this
    // one.
    FinishModelViewChange();
    notifyModelView = true;
}

// Copies the whole state in one assignment, then lets resizeGL rebuild the viewport and projection
// for this widget's own width. The copied height is kept only if the widths agree.
void CGLViewWidget::CopyViewState(const CGLViewStateData& state, bool repaint)
{
    makeCurrent();
    static_cast<CGLViewStateData&>(*this) = state;
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(modelView);
    const int w = QWidget::width();
    resizeGL(w, state.viewWidth == w ? state.viewHeight : QWidget::height());
    if (repaint && isVisible())
        updateGL();
}

// Handles an event from another view as if it had arrived here. For its duration relaying is set
// and the source's ignoreMouse applies; this view's own setting is put back afterwards.
void CGLViewWidget::RelayEvent(CGLViewWidget* source, QEvent* e)
{
    const bool savedIgnore = ignoreMouse;
    relaying = true;
    if (source)
        ignoreMouse = source->ignoreMouse;
    event(e);
    ignoreMouse = savedIgnore;
    relaying = false;
}

// Sets rotationCentre to the mean position of the shown atoms in view, or to the origin if there
// are none. While atoms are being moved it also widens the depth range.
void CGLViewWidget::ComputeRotationCentre(bool allAtoms)
{
    rotationCentre = {{0.0, 0.0, 0.0}};
    CMolecule* m = molecule.data();
    if (!m || !m->GetAtomList())
        return;
    const CAtomList* list = m->GetAtomList();
    const bool groupsHidden = list->HasHiddenGroups();
    double sum[3] = {0.0, 0.0, 0.0};
    int count = 0;
    for (int i = 0; i < list->Count(); ++i) {
        const CAtom* atom = list->AtomAt(i);
        if (!atom || !IsAtomShown(atom, groupsHidden) || !IsInView(atom, false))
            continue;
        // An atom move turns the free atoms about their own centre.
        if (!allAtoms && atom->HasFlag(CAtom::FragmentMoveFlag))
            continue;
        double p[3];
        AtomPosition(atom, p);
        for (int k = 0; k < 3; ++k)
            sum[k] += p[k];
        ++count;
    }
    if (count > 0)
        rotationCentre = {{sum[0] / count, sum[1] / count, sum[2] / count}};
    if (!moveAtoms)
        return;
    // Atoms turned about this centre reach as far as the farthest shown atom
    // from it: the depth range grows now, before the drag, so that none of
    // them is cut by the near or far plane while it moves.
    double reach = 0.0;
    for (int i = 0; i < list->Count(); ++i) {
        const CAtom* atom = list->AtomAt(i);
        if (!atom || !IsAtomShown(atom, groupsHidden))
            continue;
        double p[3];
        AtomPosition(atom, p);
        const double radius = AtomRadius(atom);
        const double distance = LengthOf(Sub(p, rotationCentre.data()));
        reach = std::max(reach, distance * distance + radius * radius);
    }
    const double* mc = m->BoundingCentre();
    // The depth range is centred on the bounding centre, so the distance from there to the
    // rotation centre is added to the reach.
    const double R
        = std::max(LengthOf(Sub(rotationCentre.data(), mc)) + std::sqrt(reach), ExtrasExtent(mc, false)) + 1.0;
    // The range only grows here; UpdateViewVolume can make it smaller again.
    if (2.0 * R > zFar) {
        zNear = 0.0;
        zFar = 2.0 * R;
        makeCurrent();
        if (viewWidth > 0 && viewHeight > 0)
            resizeGL(viewWidth, viewHeight);
    }
}

// Cuts away what lies nearer than a plane across the line of sight. A percentage of zero or less
// leaves the plane as it was, and values above 100 count as 100.
void CGLViewWidget::SetClipPlane(GLenum plane, double percent)
{
    if (percent <= 0.0)
        return;
    // The one-unit margins at both ends are left out of the scale: with a depth of 22, 50 percent
    // lies at 11 and 100 percent at 21.
    const double t = zNear + 1.0 + (zFar - zNear - 2.0) * std::min(percent, 100.0) / 100.0;
    const double p[3] = {topLeft[0] + t * viewDir[0], topLeft[1] + t * viewDir[1], topLeft[2] + t * viewDir[2]};
    const double equation[4] = {viewDir[0], viewDir[1], viewDir[2],
                                -(viewDir[0] * p[0] + viewDir[1] * p[1] + viewDir[2] * p[2])};
    // GL transforms the equation by the current model-view matrix, so the matrix from which
    // topLeft and viewDir were derived must be loaded.
    glClipPlane(plane, equation);
    glEnable(plane);
}
