// Drawing and picking of a finished contour in an OpenGL view.
#include "graphics/surfaces/contour.h"

#include "dialogs/preferences/prefdata.h"
#include "graphics/surfaces/cubegrid.h"
#include "graphics/surfaces/graphicdefs.h"
#include "graphics/surfaces/linearray.h"
#include "graphics/surfaces/objectdraw.h"
#include "graphics/view/displaydata.h"
#include "graphics/view/glviewwidget.h"
#include "rbuilder/molecule/molecule.h"

#include <GL/gl.h>

namespace {

using objectdraw::MeshStyle;
using objectdraw::SolidStyle;
using objectdraw::TransparentStyle;

} // namespace

void CContour::Draw(CGLViewWidget* view, CGLObjectEntry& entry)
{
    // Only a grid whose build ended well holds final lines; a failed one
    // waits here for the poll to delete it.
    if (!view || BuildState() != BuildDone || !m_CubeGrid || m_CubeGrid->Done() != CCubeGrid::Built || !m_Molecule
        || !view->GetDisplayData())
        return;
    CDisplayData* display = view->GetDisplayData();
    // DrawLines and DrawForSelection read their settings from m_DisplayData rather than from an
    // argument, so this has to come before either.
    SetDisplayData(display);
    const int style = display->m_SurfaceStyle;
    const bool vertexArrays = RGLWidget::VertexArraysEnabled();
    for (int i = 0; i < 3; ++i)
        entry.listViewDir[i] = m_ViewDir[i] = view->viewDir[i];
    entry.listStyle = style;
    m_IndexLimit = view->maxElementsIndices;

    // Never through a display list: contours hold few vertices.
    objectdraw::SavedDrawState saved(vertexArrays, view->mesaRenderer);
    // While colour material is on, the current colour overwrites material properties, and the lobe
    // materials set in DrawLines would be lost.
    glDisable(GL_COLOR_MATERIAL);
    if (vertexArrays) {
        glEnableClientState(GL_VERTEX_ARRAY);
        // DrawLines sets a single normal for all lines, so there is no normal array to read from.
        glDisableClientState(GL_NORMAL_ARRAY);
    }
    glDisable(GL_CULL_FACE);
    // Picking comes before the style: in selection mode the lines are drawn the same way whatever
    // the surface style.
    if (view->renderMode == GL_SELECT) {
        DrawForSelection();
    } else if (style == MeshStyle) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        DrawLines();
    } else if (style == SolidStyle) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        DrawLines();
    } else if (style == TransparentStyle) {
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        // Transparent lines are still depth-tested but leave the depth buffer alone, so they do
        // not hide what is drawn after them.
        glDepthMask(GL_FALSE);
        DrawLines();
    }
    glEnable(GL_COLOR_MATERIAL);
}

void CContour::DrawLines()
{
    if (!m_CubeGrid || !m_DisplayData)
        return;
    const CLineArray& lines = m_CubeGrid->Lines();
    if (lines.vertexCount() <= 0 || lines.lineCount() <= 0)
        return;
    const CDisplayData& display = *m_DisplayData;
    const int lobes = display.m_SurfaceIsoValue;
    CGLMaterial materials[2];
    objectdraw::LobeMaterials(m_ColourIndex, display, materials);
    // Lines have no surface normal of their own. The reversed view direction serves for all of
    // them, so lighting does not change with a line's orientation.
    glNormal3d(-m_ViewDir[0], -m_ViewDir[1], -m_ViewDir[2]);
    const float* values = lines.values();
    const float* positions = lines.positions();
    const int* indices = lines.lines();
    const int count = lines.lineCount();

    if (RGLWidget::VertexArraysEnabled()) {
        // Stride 0 means three packed floats per vertex. OpenGL reads them straight from the
        // grid's memory during the draw call, so the lines must not change until it returns.
        glVertexPointer(3, GL_FLOAT, 0, positions);
        objectdraw::DrawLobeRuns(GL_LINES, 2, indices, count, values, lobes, materials, m_IndexLimit);
        return;
    }

    // Without vertex arrays, neighbouring lines of the same lobe share one glBegin block. The
    // start value -1 matches neither lobe (0 or 1), so the first line drawn opens a block. Lobes
    // 1, 1, 0, 1 give three blocks and three material changes.
    int currentLobe = -1;
    bool open = false;
    for (int l = 0; l < count; ++l) {
        const int* line = indices + 2 * l;
        const bool positive = objectdraw::PositiveLobe(values, line);
        if (objectdraw::LobeExcluded(lobes, positive))
            continue;
        if (int(positive) != currentLobe) {
            // The running block is closed first, since glBegin calls cannot be nested.
            if (open)
                glEnd();
            objectdraw::ApplyMaterial(materials[positive]);
            currentLobe = int(positive);
            glBegin(GL_LINES);
            open = true;
        }
        // An index counts vertices of three floats: index 7 reads floats 21 to 23.
        glVertex3fv(positions + 3 * line[0]);
        glVertex3fv(positions + 3 * line[1]);
    }
    // If the lobe setting excluded every line, no block was opened and glEnd would be an error.
    if (open)
        glEnd();
}

void CContour::DrawForSelection()
{
    if (!m_CubeGrid || !m_DisplayData)
        return;
    const CLineArray& lines = m_CubeGrid->Lines();
    objectdraw::DrawNamedPrimitives(GL_LINES, 2, lines.positions(), lines.lines(), lines.lineCount(), lines.values(),
                                    m_DisplayData->m_SurfaceIsoValue);
}
