/*
 * Sets up the OpenGL state of the molecule view and then draws its frames. initializeGL fixes the
 * lasting state, such as blending, fog mode and vertex arrays, and loads the matrices the widget
 * already holds. paintGL first settles whether dynamic drawing has to stop or resume, then sets
 * the state that depends on the display data, and draws the molecule, the labels and last the
 * surfaces and contours. The helpers for colour, lighting and quality work from displayData, which
 * may be null, and from whether the view is being dragged, captured or used as a preview.
 */
#include "graphics/view/glviewwidget.h"

#include "dialogs/plots/viewvibdata.h"
#include "dialogs/preferences/chargedata.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/gl/glprimitives.h"
#include "graphics/view/displaydata.h"
#include "graphics/windows/graphicview.h"
#include "main/app/gapp.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/trace.h"

#include <GL/glu.h>

#include <algorithm>
#include <cstring>

void CGLViewWidget::initializeGL()
{
    makeCurrent();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    SetUpDepthAndLight();
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);

    float clear[4];
    ClearColor(clear);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);

    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glHint(GL_FOG_HINT, GL_NICEST);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogf(GL_FOG_START, 0.0f);
    glFogf(GL_FOG_END, 100.0f);
    glEnable(GL_FOG);

    if (RGLWidget::VertexArraysEnabled()) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        // The driver's own limit wins. If it reports less than 1, the environment variable of the
        // same name is read as a decimal number, and 1000 is used when that is not a positive
        // number either.
        GLint indices = 0;
        glGetIntegerv(GL_MAX_ELEMENTS_INDICES, &indices);
        if (indices < 1) {
            bool ok = false;
            indices = GApp::EnvironmentVariable(QStringLiteral("GL_MAX_ELEMENTS_INDICES")).toInt(&ok, 10);
            if (!ok || indices < 1)
                indices = 1000;
        }
        maxElementsIndices = indices;
        qCDebug(VelorixTrace, "GL_MAX_ELEMENTS_INDICES = %d", maxElementsIndices);
    }

    // Rows of pixels are taken as tightly packed. With OpenGL's default alignment of 4, a row of
    // five 3-byte pixels would take 16 bytes instead of 15.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The identity matrices loaded above give way to the widget's stored ones, so a new context
    // starts with the view the widget holds.
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(modelView);

    const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (vendor)
        qCDebug(VelorixTrace, "OpenGL vendor string:   %s", vendor);
    if (renderer)
        qCDebug(VelorixTrace, "OpenGL renderer string: %s", renderer);
    if (version)
        qCDebug(VelorixTrace, "OpenGL version string:  %s", version);
    mesaRenderer = renderer && std::strstr(renderer, "Mesa") != nullptr;
}

void CGLViewWidget::BackgroundColor(float* rgba, bool plain) const
{
    if (!displayData) {
        rgba[0] = rgba[1] = rgba[2] = 0.0f;
        rgba[3] = 1.0f;
        return;
    }
    if (plain || preview) {
        displayData->GetBackgroundColor(rgba, false, false);
        return;
    }
    // White can only be asked for by one of the three capture kinds, each with its own preference;
    // an ordinary repaint keeps false.
    bool white = false;
    const CPrefRecord& prefs = GlobalPrefData()->record;
    switch (CaptureKindValue()) {
    case ImageCapture: white = prefs.m_ImageCaptureWhiteBackground; break;
    case PrinterCapture: white = prefs.m_PrinterCaptureWhiteBackground; break;
    case MovieCapture: white = prefs.m_MovieCaptureWhiteBackground; break;
    default: break;
    }
    displayData->GetBackgroundColor(rgba, capturing, white);
}

// A disabled or inactive view is shown slightly off its normal colour, except while capturing.
// Each channel drops by 0.1, clamped at 0, so (0.05, 0.5, 1.0) becomes (0.0, 0.4, 0.9). Pure black
// cannot get darker and is raised to 0.1 grey instead. Alpha stays as it was.
void CGLViewWidget::ClearColor(float* rgba) const
{
    BackgroundColor(rgba, false);
    if ((!isEnabled() || !active) && !capturing) {
        const bool anyColour = rgba[0] != 0.0f || rgba[1] != 0.0f || rgba[2] != 0.0f;
        for (int i = 0; i < 3; ++i)
            rgba[i] = std::min(1.0f, std::max(0.0f, rgba[i] + (anyColour ? -0.1f : 0.1f)));
    }
}

// With invert set, the result is the opposite of the user's setting. Unlit means LIGHT0 off and
// full white ambient light: as the material's ambient colour follows glColor, objects then show in
// their plain colours without shading.
void CGLViewWidget::SetLighting(bool invert)
{
    const bool dynamicMode = dragging || dynamicOn;
    const bool lighting = displayData
                              ? (dynamicMode ? displayData->m_DynamicLighting : displayData->m_StaticLighting)
                              : true;
    const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (lighting != invert) {
        glEnable(GL_LIGHT0);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    } else {
        glDisable(GL_LIGHT0);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
    }
}

void CGLViewWidget::ApplyQuality()
{
    // In selection mode only the hits count, not the look, so the coarsest shapes will do and
    // lighting is left alone.
    if (renderMode == GL_SELECT) {
        sphereSlices = cylinderSlices = 5;
        glShadeModel(GL_FLAT);
        return;
    }
    if (!displayData)
        return;
    const bool dynamicMode = dragging || dynamicOn;
    const int q = dynamicMode ? displayData->m_DynamicQuality : displayData->m_StaticQuality;
    // Integer division with a floor of 5: quality 50 gives 25 sphere slices and 15 cylinder
    // slices, quality 0 gives 5 of each.
    sphereSlices = (2 * q) / 5 + 5;
    cylinderSlices = (2 * q) / 10 + 5;
    const bool smooth = dynamicMode ? displayData->m_DynamicSmoothing : displayData->m_StaticSmoothing;
    glShadeModel(smooth ? GL_SMOOTH : GL_FLAT);
    SetLighting(false);
}

void CGLViewWidget::BuildViewKey()
{
    viewKey.clear();
    // The view window's tool windows first, then the molecule's clients.
    QList<BRUtil_UniqueID> windowKeys;
    if (graphicView && graphicView->CollectViewKeys(windowKeys))
        viewKey.append(windowKeys);
    if (CMolecule* m = molecule.data()) {
        std::vector<BRUtil_UniqueID> clients;
        m->MarkClients(clients);
        for (const BRUtil_UniqueID& id : clients)
            viewKey.append(id);
    }
}

void CGLViewWidget::paintGL()
{
    if (!isVisible())
        return;
    if (!QGLContext::currentContext() && !HasPixelBuffer())
        qWarning("CGLViewWidget::paintGL() ctx is NULL");

    CMolecule* m = molecule.data();
    const bool modified = m && m->IsModified();
    // Dynamic drawing is suspended when the vibration data turns inactive or the molecule is
    // modified, and resumed once the data is active and the molecule unmodified. Steps and
    // amplitude are written back after the stop because the resume passes them on again. Both
    // switches return without drawing this frame. A null vibData does not suspend anything, but it
    // does prevent a resume.
    if (dynamicOn && !dynamicSuspended) {
        if ((vibData && !vibData->m_active) || modified) {
            const int steps = dynamicSteps, amplitude = dynamicArgument;
            SetDynamicDrawing(false, steps, amplitude);
            dynamicSteps = steps;
            dynamicArgument = amplitude;
            dynamicSuspended = true;
            return;
        }
    } else if (!dynamicOn && dynamicSuspended) {
        if (vibData && vibData->m_active && !modified) {
            SetDynamicDrawing(true, dynamicSteps, dynamicArgument);
            return;
        }
    }

    BuildViewKey();
    float clear[4];
    ClearColor(clear);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    // Done before anything is drawn, so that this frame already shows the fitted view.
    if (fitPending) {
        FitToWindow(false, false);
        fitPending = false;
    }
    // glLoadName is an error on an empty name stack, hence the dummy entry 0. Outside selection
    // mode OpenGL ignores both calls.
    glInitNames();
    glPushName(0);

    const int moleculeClipping = displayData ? displayData->m_MoleculeClipping : 0;
    const int surfaceClipping = displayData ? displayData->m_SurfaceClipping : 0;
    // Clipping cuts shapes open and shows their insides, so back faces must be drawn and lit as
    // well; otherwise they are culled.
    if (moleculeClipping != 0 || (ShowsAnySurface() && (NeedsTwoSidedSurfaces() || surfaceClipping != 0))) {
        glDisable(GL_CULL_FACE);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    } else {
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
        glEnable(GL_CULL_FACE);
    }
    if (displayData && displayData->m_UseFog) {
        float fog[4];
        BackgroundColor(fog, true);
        glFogfv(GL_FOG_COLOR, fog);
        // The fog is linear from the start of 0 set in initializeGL: with a range of 50, a point
        // at depth 25 is half fogged.
        glFogf(GL_FOG_END, float(displayData->m_FogRange));
        glEnable(GL_FOG);
    } else {
        glDisable(GL_FOG);
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ApplyQuality();

    // Line widths grow with the number of tiles in a capture: with a tileCount of 3 the molecule's
    // lines are 4.5 wide instead of 1.5.
    const double lineScale = capturing ? tileCount : 1;
    glLineWidth(GLfloat(1.5 * lineScale));
    if (moleculeClipping != 0)
        SetClipPlane(GL_CLIP_PLANE0, moleculeClipping);
    if (displayData && displayData->m_ShowCartesianAxes)
        DrawAxes();
    DrawMoleculeGeometry();
    DrawCell();
    DrawPlaneOutline();
    DrawRubberBand();
    glLineWidth(GLfloat(lineScale));
    if (!modified)
        DrawVectors();
    // The molecule's plane goes off before the labels, so they are not cut, and the same plane
    // number is free for the surfaces.
    if (moleculeClipping != 0)
        glDisable(GL_CLIP_PLANE0);
    DrawLabels();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (ShowsAnySurface() || ShowsAnyContour()) {
        // The saved groups cover lighting and face culling but not the clip plane's enable flag,
        // which is why the plane is switched off by hand before the pop.
        glPushAttrib(GL_LIGHTING_BIT | GL_POLYGON_BIT);
        if (surfaceClipping != 0)
            SetClipPlane(GL_CLIP_PLANE0, surfaceClipping);
        DrawSurfacesAndContours();
        glDisable(GL_CLIP_PLANE0);
        glPopAttrib();
    }
    RGLWidget::CheckGLError();
}
