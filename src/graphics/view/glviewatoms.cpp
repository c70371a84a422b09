/*
 * Turns a molecule's atoms and bonds into fixed-function OpenGL calls. DrawMoleculeGeometry()
 * starts the pass; without a lattice, DrawAtomsAndBonds() walks the atom list, asks IsAtomShown()
 * and AtomPosition(), and moves the origin to the atom before DrawAtom(). AtomStyle() underlies
 * visibility, radius and shape. The queries read view state such as drawingReference, drawingCell
 * and forcedLayer instead of taking it as arguments, so it must be right before they are called.
 * Tags pushed on the name stack let OpenGL selection tell atoms and bonds apart.
 */
#include "graphics/view/glviewwidget.h"

#include "dialogs/plots/viewvibdata.h"
#include "dialogs/preferences/chargedata.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/gl/glprimitives.h"
#include "graphics/surfaces/graphicdefs.h"
#include "graphics/view/displaydata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/atoms/mmdata.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"

#include <cmath>

namespace {

CGraphicDefs* GraphicDefs()
{
    return GlobalPrefData()->GetGraphicDefs();
}

// The cell's atom set is the asymmetric unit of the chosen general position:
// the images its space-group operation made, or for operation 0 the atoms
// that no operation made. Where an atom lies says nothing about that.
bool InCellAtomSet(const CMolecule* molecule, const CAtom* atom)
{
    return molecule->GetAtomList()->IsFromSymmetryOperation(atom, molecule->GetPBCData()->AsymUnitMode());
}

bool HasBonds(const CAtom* atom)
{
    return atom->HasBondList() && atom->GetBondList().CountBonds() > 0;
}

} // namespace

// "Tube Format for Remainder of Cell": in the base cell, the atoms outside the
// cell's atom set are drawn as tubes so the asymmetric unit stands out.
bool CGLViewWidget::InTubeRemainder(const CAtom* atom) const
{
    const CMolecule* m = molecule.data();
    const CPBCData* pbc = m ? m->GetPBCData() : nullptr;
    // The order matters: pbc is checked before use, and drawingCell is known to lie within
    // 0..ReplicaCellCount() - 1 before it serves as an index.
    return pbc && drawingCell >= 0 && pbc->LatticeDimension() > 0 && pbc->ViewAsymUnitMode() == 3
           && drawingCell < pbc->ReplicaCellCount() && pbc->ReplicaCellType(drawingCell) == CPBCData::HomeCell
           && !InCellAtomSet(m, atom);
}

// The first rule that applies wins: reference, missing display data, tube remainder, then the
// style of the layer. For the other methods 2 means a fixed thin radius, 3 no sphere and 4 a
// hidden atom.
int CGLViewWidget::AtomStyle(const CAtom* atom) const
{
    if (drawingReference)
        return 3;
    if (!displayData)
        return 0;
    if (InTubeRemainder(atom))
        return 2;
    // A forced layer overrides the atom's own; an atom without ONIOM data counts as High.
    const int layer = forcedLayer >= 0 ? forcedLayer
                                       : (atom->HasONIOMData() ? atom->GetONIOMData().m_Layer : CONIOMData::High);
    switch (layer) {
    case CONIOMData::Low: return displayData->m_LowStyle;
    case CONIOMData::Medium: return displayData->m_MediumStyle;
    default: return displayData->m_HighStyle;
    }
}

// Visibility is a chain of vetoes with the scan of the groups last. groupsHidden is the caller's
// HasHiddenGroups() result, fetched once per pass so the scan can be skipped.
bool CGLViewWidget::IsAtomShown(const CAtom* atom, bool groupsHidden) const
{
    if (atom->HasMarks() && atom->GetMarks().DisplayStateOf(&viewKey) == 1)
        return false;
    const CMolecule* m = drawingReference ? reference.data() : molecule.data();
    if (m && !drawingReference) {
        const CPBCData* pbc = m->GetPBCData();
        if (pbc && pbc->LatticeDimension() > 0) {
            const int mode = pbc->ViewAsymUnitMode();
            // Mode 4 hides the atoms of a periodic molecule altogether; mode 1 keeps the cell's
            // atom set.
            if (mode == 4 || (mode == 1 && !InCellAtomSet(m, atom)))
                return false;
        }
    }
    if (atom->HasFlag(CAtom::HiddenFlag) || !displayData)
        return false;
    const int z = atom->AtomicNumber();
    if ((!displayData->m_ShowHydrogens && z == 1) || (!displayData->m_ShowDummies && z == DummyAtomElement))
        return false;
    if (!drawingReference && AtomStyle(atom) == 4)
        return false;
    if (groupsHidden && m) {
        const CAtomList* list = m->GetAtomList();
        for (const CAtomGroup& group : list->GetGroups()) {
            if (group.m_DisplayState == 2 && group.ContainsAtom(list, atom))
                return false;
        }
    }
    return true;
}

// Returns true for tags 1 to displacementColumns - 1; otherwise out is left untouched. With 4
// columns, tags 1 to 3 are covered.
bool CGLViewWidget::Displacement(int tag, double* out) const
{
    // Column t belongs to the atom of tag t; column 0 is never used.
    if (!displacementVectors || tag < 1 || tag >= displacementColumns)
        return false;
    for (int k = 0; k < 3; ++k)
        out[k] = displacementVectors[k][tag];
    return true;
}

// Gives the rest position plus, while a vibration is shown, a scaled displacement. The early
// returns rely on the rest position having been copied first.
void CGLViewWidget::AtomPosition(const CAtom* atom, double* out) const
{
    const double* p = atom->Position();
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
    if (drawingReference || !vibData || !vibData->m_active || !displacementVectors)
        return;
    const CMolecule* m = molecule.data();
    if ((m && m->IsModified()) || !(dynamicOn || manualDraw))
        return;
    double d[3];
    if (!Displacement(atom->Tag(), d))
        return;
    // The manual value wins when both are on. Rest x 1.0, displacement 0.2 and value 0.5 give 1.1.
    const double v = manualDraw ? manualValue : dynamicValue;
    for (int k = 0; k < 3; ++k)
        out[k] += v * d[k];
}

// Tests the four side planes, not near and far. Two opposite corners suffice, since each lies on
// two of the planes.
bool CGLViewWidget::IsInView(const CAtom* atom, bool withRadius) const
{
    double p[3];
    AtomPosition(atom, p);
    const double r = withRadius ? AtomRadius(atom) : 0.0;
    const auto outside = [&](const Vector3& corner, const Vector3& direction) {
        double d = 0.0;
        for (int k = 0; k < 3; ++k)
            d += (p[k] - corner[k]) * direction[k];
        // Outside means that even the nearest point of the sphere is beyond the plane: a centre
        // 0.3 out with radius 0.5 gives -0.2 and still counts as in view. The directions need unit
        // length for this.
        return d - r > 0.0;
    };
    return !(outside(topLeft, up) || outside(topLeft, leftVector) || outside(bottomRight, down)
             || outside(bottomRight, rightVector));
}

bool CGLViewWidget::IsClipped(const CAtom* atom, bool withRadius) const
{
    const int clipping = displayData ? displayData->m_MoleculeClipping : 0;
    if (clipping == 0)
        return false;
    // Maps clipping to a depth between zNear + 1 and zFar - 1, with values above 100 capped. With
    // zNear 10, zFar 112 and clipping 50 it is 11 + 100 * 0.5 = 61.
    const double t = zNear + 1.0 + (zFar - zNear - 2.0) * std::min(double(clipping), 100.0) / 100.0;
    double p[3];
    AtomPosition(atom, p);
    const double r = withRadius ? AtomRadius(atom) : 0.0;
    double d = 0.0;
    // Sums up to the depth along viewDir from topLeft, less t and r. With t 61 and r 0.5 a centre
    // nearer than 61.5 is clipped, so a sphere goes as soon as its front crosses the plane.
    for (int k = 0; k < 3; ++k)
        d += (p[k] - (topLeft[k] + t * viewDir[k]) - r * viewDir[k]) * viewDir[k];
    return d < 0.0;
}

double CGLViewWidget::AtomRadius(const CAtom* atom) const
{
    int z = atom->AtomicNumber();
    const bool openValence = atom->IsOpenValence();
    // While picking, an open valence takes hydrogen's size instead of its small fixed radius.
    if (renderMode == GL_SELECT && openValence)
        z = 1;
    const int style = AtomStyle(atom);
    const auto elementRadius = [&]() {
        const double scale = displayData ? displayData->m_SphereScale : 1.0;
        if (displayData && displayData->m_UseVanDerWaalsRadii && z >= 1 && z <= 115)
            return ElementRecord(z).displayRadius * scale;
        const CGraphicDefs* defs = GraphicDefs();
        return defs->elements[(z >= 1 && z <= 115) ? z : 0].radius * scale;
    };
    const bool valence = openValence && renderMode != GL_SELECT;
    switch (style) {
    case 0: return valence ? 0.07 : elementRadius();
    case 1: return valence ? 0.04 : elementRadius();
    case 2: return 0.12;
    default: return 0.0;
    }
}

int CGLViewWidget::AtomHighlight(const CAtom* atom, int cell) const
{
    int highlight = atom->HasMarks() ? atom->GetMarks().ActiveFlagsOf(&viewKey) : 0;
    const CMolecule* m = drawingReference ? reference.data() : molecule.data();
    const CPBCData* pbc = m ? m->GetPBCData() : nullptr;
    if (!pbc || pbc->LatticeDimension() == 0)
        return highlight;
    // Mode 2 highlights the cell's atom set, but marks already on the atom take precedence.
    if (highlight == 0 && pbc->ViewAsymUnitMode() == 2 && InCellAtomSet(m, atom))
        highlight = 2048;
    const CAtomList* list = m->GetAtomList();
    // A cell of -1, as DrawAtomsAndBonds() passes, skips this test; otherwise a rep atom with no
    // index in that cell loses its highlight there.
    if (cell >= 0 && list->IsRepAtom(atom) && list->IndexOfRepAtom(atom, cell) < 0)
        return 0;
    return highlight;
}

// The first source that applies wins: highlight, open valence, charge, element. Selected gives
// pale yellow (1, 1, 0.6), another highlight cyan (0, 1, 1).
void CGLViewWidget::AtomColor(const CAtom* atom, float* rgba) const
{
    rgba[0] = rgba[1] = rgba[2] = rgba[3] = 1.0f;
    const int highlight = AtomHighlight(atom, drawingCell);
    if (highlight == CAtomMark::Selected) {
        rgba[2] = 0.6f;
        return;
    }
    if (highlight != 0) {
        rgba[0] = 0.0f;
        return;
    }
    const CGraphicDefs* defs = GraphicDefs();
    if (atom->IsOpenValence()) {
        // Clamped because a layer style of 4 would index past the entries 0 to 3 used here.
        const int style = std::max(0, std::min(3, AtomStyle(atom)));
        std::copy(defs->bondSticks[style].diffuse, defs->bondSticks[style].diffuse + 4, rgba);
        return;
    }
    const CMolecule* m = drawingReference ? reference.data() : molecule.data();
    if (chargeData && chargeData->active && chargeData->settings.showColors && m && !m->IsModified()
        && atom->HasMMData()) {
        const double q = atom->GetMMData().Charge(chargeData->chargeKind);
        // HUGE_VAL stands for no charge; the atom then gets its element colour.
        if (q != HUGE_VAL) {
            const double lo = chargeData->rangeLow, hi = chargeData->rangeHigh;
            // The turning point h is 0 when the range starts below zero and its middle otherwise.
            // n fades from 1 at lo to 0 at h; p grows from 0 at h to 1 at hi. With lo -0.5 and hi
            // 1, charge -0.25 gives n 0.5 and p 0, charge 0.25 gives n 0 and p 0.25, and charge 0
            // gives black.
            const double h = lo >= 0.0 ? (lo + hi) / 2.0 : 0.0;
            const double n = q <= lo ? 1.0 : (q <= h ? 1.0 - (q - lo) / (h - lo) : 0.0);
            const double p = q <= h ? 0.0 : (q <= hi ? (q - h) / (hi - h) : 1.0);
            rgba[0] = rgba[1] = rgba[2] = 0.0f;
            const int low = chargeData->settings.lowColor, high = chargeData->settings.highColor;
            if (low >= 1 && low <= 3)
                rgba[low - 1] = float(n);
            if (high >= 1 && high <= 3)
                rgba[high - 1] = float(p);
            return;
        }
    }
    const int z = atom->AtomicNumber();
    const CGLMaterial& material = defs->elements[(z >= 1 && z <= 115) ? z : 0].material;
    const float* colour = material.scheme == CGLMaterial::OneColorFlat ? material.emission : material.diffuse;
    std::copy(colour, colour + 3, rgba);
}

// Rounds to steps of 0.005, so nearly equal radii ask for the same primitive: 0.1234 becomes
// 0.125. Below 0.0025 the result is 0, which callers must test for.
double CGLViewWidget::SnapRadius(double radius)
{
    return std::round(radius / 0.005) * 0.005;
}

int CGLViewWidget::PrimitiveSlices(int requested, double radius) const
{
    int slices = requested;
    if (capturing) {
        const CPrefRecord& prefs = GlobalPrefData()->record;
        switch (CaptureKindValue()) {
        case ImageCapture: slices = prefs.m_ImageCaptureQuality * 2 + 20; break;
        case PrinterCapture: slices = prefs.m_PrinterCaptureQuality * 2 + 20; break;
        case MovieCapture: slices = prefs.m_MovieCaptureQuality * 2 + 20; break;
        default: break;
        }
    }
    // Caps the slices at the outline's length in pixels, captures included: radius 0.5 at 0.05
    // units per pixel is about 62.8 pixels, so at most 62. The floor of 4 still holds.
    if (unitsPerPixel > 0.0) {
        const double circumference = 2.0 * M_PI * radius / unitsPerPixel;
        if (circumference < slices)
            slices = std::max(4, int(circumference));
    }
    return std::max(slices, 4);
}

void CGLViewWidget::SetMaterialColor(const float* rgba)
{
    glColor4fv(rgba);
}

void CGLViewWidget::DrawSphereAt(const double* at, double radius, int slices)
{
    const double r = SnapRadius(radius);
    if (r <= 0.0)
        return;
    GLSphere* sphere = GetSphere(r, PrimitiveSlices(slices, r), 0, GLU_FILL);
    if (!sphere)
        return;
    glPushMatrix();
    glTranslated(at[0], at[1], at[2]);
    sphere->Draw();
    glPopMatrix();
}

void CGLViewWidget::DrawGroupRing(const CAtom* atom, double radius)
{
    const CMolecule* m = drawingReference ? reference.data() : molecule.data();
    if (!m)
        return;
    const CAtomList* list = m->GetAtomList();
    QVector<QColor> colours;
    for (const CAtomGroup& group : list->GetGroups()) {
        if (group.m_HighlightState == 2 && group.ContainsAtom(list, atom))
            colours.append(group.m_Color);
    }
    if (colours.isEmpty())
        return;
    // Starts 0.01 inside the sphere's edge so that the two overlap: radius 0.12 gives a ring from
    // 0.11 to 0.26.
    const double inner = SnapRadius(std::max(radius - 0.01, 0.0));
    const double outer = SnapRadius(inner + 0.15);
    GLDiskParams params(GetShareContext(context()), inner, outer, sphereSlices, 2);
    params.colors = colours;
    params.colorCount = colours.size();
    GLDisk* disk = GetDisk(params);
    if (!disk)
        return;
    // Face the viewer: the rotation part of the model-view, transposed.
    double rotation[16] = {modelView[0], modelView[4], modelView[8], 0, modelView[1], modelView[5], modelView[9], 0,
                           modelView[2], modelView[6], modelView[10], 0, 0, 0, 0, 1};
    glPushMatrix();
    glMultMatrixd(rotation);
    glEnable(GL_BLEND);
    disk->Draw();
    glPopMatrix();
}

// Draws around the current origin, so the caller must have translated to the atom first.
void CGLViewWidget::DrawAtom(CAtom* atom, int cell)
{
    const int highlight = AtomHighlight(atom, cell);
    if (!highlight && (atom->AtomicNumber() <= 0 || atom->IsOpenValence()))
        return;
    float rgba[4];
    AtomColor(atom, rgba);
    SetMaterialColor(rgba);
    const int style = AtomStyle(atom);
    if (!HasBonds(atom) && (style == 3 || drawingReference)) {
        glNormal3d(toViewer[0], toViewer[1], toViewer[2]);
        glBegin(GL_LINES);
        for (int k = 0; k < 3; ++k) {
            double a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
            a[k] = -0.1;
            b[k] = 0.1;
            glVertex3dv(a);
            glVertex3dv(b);
        }
        glEnd();
    }
    const double radius = AtomRadius(atom);
    if (highlight || (!drawingReference && style != 3)) {
        const double r = SnapRadius(radius);
        GLSphere* sphere = r > 0.0 ? GetSphere(r, PrimitiveSlices(sphereSlices, r), 0, GLU_FILL) : nullptr;
        double p[3];
        // The position serves the pick test alone; the matrix already places the sphere.
        AtomPosition(atom, p);
        for (int k = 0; k < 3; ++k)
            p[k] += drawingOffset[k];
        if (sphere && !PickSquareMisses(p, r))
            sphere->Draw();
    }
    DrawGroupRing(atom, radius);
}

// The argument referencePass must agree with drawingReference, which the helpers read.
void CGLViewWidget::DrawAtomsAndBonds(bool referencePass)
{
    CMolecule* m = referencePass ? reference.data() : molecule.data();
    if (!m || !m->GetAtomList())
        return;
    CAtomList* list = m->GetAtomList();
    const bool groupsHidden = list->HasHiddenGroups();
    const bool showBonds = displayData && displayData->m_ShowBonds;
    double current[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        if (!atom || !IsAtomShown(atom, groupsHidden))
            continue;
        double p[3];
        AtomPosition(atom, p);
        // Moves by the difference from the last drawn atom instead of pushing a matrix: atoms at x
        // 1 and 3 cause moves of 1 and 2, and the last line moves back by 3.
        glTranslated(p[0] - current[0], p[1] - current[1], p[2] - current[2]);
        std::copy(p, p + 3, current);
        if (!referencePass)
            glPushName(GLuint(std::max(atom->Tag(), 0)));
        DrawAtom(atom, -1);
        if (showBonds && atom->HasBondList()) {
            const CBondList& bonds = atom->GetBondList();
            for (int b = 0; b < bonds.CountBonds(); ++b) {
                const CBond* bond = bonds.GetBond(b);
                CAtom* partner = bond ? bond->m_SecondAtom : nullptr;
                // A bond is drawn from its lower tag: 3-7 at atom 3, not again at 7. Bonds with a
                // nonzero cell code are left out here.
                if (!partner || bond->m_CellCode != 0 || partner->Tag() <= atom->Tag()
                    || !IsAtomShown(partner, groupsHidden))
                    continue;
                // Pushed above the atom's own name, so a hit on a bond reports two tags.
                if (!referencePass)
                    glPushName(GLuint(std::max(partner->Tag(), 0)));
                DrawBond(atom, partner, bond->m_Type, -1, -1);
                if (!referencePass)
                    glPopName();
            }
        }
        if (!referencePass)
            glPopName();
    }
    glTranslated(-current[0], -current[1], -current[2]);
}

void CGLViewWidget::DrawMoleculeGeometry()
{
    CMolecule* m = molecule.data();
    if (!m)
        return;
    // Sits below the atom tags on the name stack, so a hit also tells that it belongs to the
    // molecule.
    glLoadName(GLNameMolecule);
    const CPBCData* pbc = m->GetPBCData();
    if (pbc && pbc->LatticeDimension() > 0) {
        DrawReplicas();
        glLoadName(GLNameNone);
        return;
    }
    // The matching pop restores the exact matrix, since the running translations can leave
    // rounding errors.
    glPushMatrix();
    DrawAtomsAndBonds(false);
    if (reference) {
        // Set around the second pass because the helpers choose molecule, style and position by
        // it; left on, later queries would treat the molecule's atoms as the reference.
        drawingReference = true;
        DrawAtomsAndBonds(true);
        drawingReference = false;
    }
    glLoadName(GLNameNone);
    glPopMatrix();
}
