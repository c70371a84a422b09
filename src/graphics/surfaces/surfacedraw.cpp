// Drawing and picking of a finished surface in an OpenGL view.
#include "graphics/surfaces/surface.h"

#include "dialogs/preferences/prefdata.h"
#include "graphics/surfaces/cubemap.h"
#include "graphics/surfaces/cubemesh.h"
#include "graphics/surfaces/graphicdefs.h"
#include "graphics/surfaces/objectdraw.h"
#include "graphics/surfaces/triindexarray.h"
#include "graphics/view/displaydata.h"
#include "graphics/view/glviewwidget.h"
#include "rbuilder/molecule/molecule.h"

#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

using objectdraw::MeshStyle;
using objectdraw::SolidStyle;
using objectdraw::TransparentStyle;

} // namespace

// Fades red, yellow, green, cyan, blue as t runs from 0 to 1, each quarter moving one channel by a
// slope of 4. For t = 0.375 the second quarter gives red 1 - 4 * 0.125 = 0.5 with green full.
// Values below 0 stay red and values above 1 stay blue; alpha is 1 throughout.
std::array<float, 4> RampColor(double t)
{
    const float f = float(t);
    if (t < 0.0)
        return { 1.0f, 0.0f, 0.0f, 1.0f };
    if (t < 0.25)
        return { 1.0f, 4.0f * f, 0.0f, 1.0f };
    if (t < 0.5)
        return { 1.0f - 4.0f * (f - 0.25f), 1.0f, 0.0f, 1.0f };
    if (t < 0.75)
        return { 0.0f, 1.0f, 4.0f * (f - 0.5f), 1.0f };
    if (t <= 1.0)
        return { 0.0f, 1.0f - 4.0f * (f - 0.75f), 1.0f, 1.0f };
    return { 0.0f, 0.0f, 1.0f, 1.0f };
}

// Picks about ten depth buckets per shortest edge length along the radius, capped by the vertex
// count. Radius 6 and edge 0.5 give 120 buckets for 1000 vertices, but 100 for a mesh of 100
// vertices.
unsigned int CSurface::BucketCountFor(double radius, double shortestEdge, int vertexCount)
{
    const double vertices = std::max(vertexCount, 0);
    // Kept in double until limited: 10 r over a tiny shortest edge does not
    // fit an unsigned integer.
    double buckets = 0.0;
    if (shortestEdge > 0.0 && radius > 0.0)
        buckets = std::trunc(10.0 * radius / shortestEdge);
    // Written as a negated test so that NaN also falls back to the vertex count. The result is 0
    // only when there are no vertices.
    if (!(buckets >= 1.0) || buckets > vertices)
        buckets = vertices;
    return static_cast<unsigned int>(buckets);
}

void CSurface::Draw(CGLViewWidget* view, CGLObjectEntry& entry)
{
    if (!view || BuildState() != BuildDone || !IsBuiltMesh() || !m_TriSortArray || !m_Molecule
        || !view->GetDisplayData())
        return;
    CDisplayData* display = view->GetDisplayData();
    SetDisplayData(display);
    const int style = display->m_SurfaceStyle;
    // Must be read before entry.listStyle is overwritten below, or a list compiled for another
    // style would pass as current.
    const bool reusable = entry.listValid && entry.list != 0 && entry.listStyle == style;
    const bool selecting = view->renderMode == GL_SELECT;
    // The transparent style gets no list because its triangle order depends on the view direction,
    // so a recorded order would be wrong after the next rotation.
    const bool useLists = m_UseDisplayLists && !view->capturing && !selecting && style != TransparentStyle;
    const bool vertexArrays = RGLWidget::VertexArraysEnabled();
    for (int i = 0; i < 3; ++i)
        entry.listViewDir[i] = m_ViewDir[i] = view->viewDir[i];
    entry.listStyle = style;
    m_IndexLimit = view->maxElementsIndices;

    if (useLists && reusable) {
        glCallList(entry.list);
        return;
    }
    bool compiling = false;
    if (useLists) {
        // The list stays invalid until glEndList(). When glGenLists() returns 0 the surface is
        // still drawn, just without being recorded.
        entry.listValid = false;
        if (entry.list == 0)
            entry.list = glGenLists(1);
        if (entry.list != 0) {
            glNewList(entry.list, GL_COMPILE_AND_EXECUTE);
            compiling = true;
        }
    }
    {
        // The scope closes before glEndList(), so GL commands issued when saved is destroyed
        // become part of the list and are replayed with it.
        objectdraw::SavedDrawState saved(vertexArrays, view->mesaRenderer);
        // Without a colour map the lobes are coloured by materials, which colour tracking would
        // override. A mapped surface needs the tracking, since SetMapColor() only sets the current
        // colour.
        if (!m_Mapped)
            glDisable(GL_COLOR_MATERIAL);
        if (vertexArrays) {
            glEnableClientState(GL_VERTEX_ARRAY);
            glEnableClientState(GL_NORMAL_ARRAY);
        }
        const CTriMesh& mesh = m_CubeMesh->Mesh();
        if (selecting) {
            DrawForSelection();
        } else if (style == MeshStyle) {
            if (!display->m_CullBackfaces)
                glDisable(GL_CULL_FACE);
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            // The order has to be set before DrawTriangles(), which reads whatever m_TriSortArray
            // holds.
            m_TriSortArray->setUnsorted(mesh);
            DrawTriangles();
        } else if (style == SolidStyle) {
            m_TriSortArray->setUnsorted(mesh);
            DrawTriangles();
        } else if (style == TransparentStyle) {
            if (!display->m_CullBackfaces)
                glDisable(GL_CULL_FACE);
            // With depth writes off, one transparent triangle can't hide another; the far-to-near
            // order from sort() then makes them blend correctly.
            glDepthMask(GL_FALSE);
            // Zero means not computed yet. The radius is taken about the origin, and the count is
            // kept for later frames.
            if (m_BucketCount == 0) {
                const double centre[3] = { 0.0, 0.0, 0.0 };
                m_BucketCount = BucketCountFor(BoundingRadius(centre), mesh.shortestEdge(), mesh.vertexCount());
            }
            // A view in motion gets the quick bucket order, a resting one the exact order.
            m_TriSortArray->sort(mesh, m_ViewDir, int(std::min(m_BucketCount, unsigned(INT_MAX))),
                                 !view->IsDynamic());
            DrawTriangles();
        }
        if (!m_Mapped)
            glEnable(GL_COLOR_MATERIAL);
    }
    if (compiling) {
        glEndList();
        entry.listValid = true;
    }
}

void CSurface::DrawTriangles()
{
    if (!IsBuiltMesh() || !m_TriSortArray || !m_DisplayData)
        return;
    const CTriMesh& mesh = m_CubeMesh->Mesh();
    // The smaller count keeps the loop inside both arrays: after a failed allocation in sort() the
    // order may hold fewer triangles than the mesh.
    const int count = std::min(mesh.triangleCount(), m_TriSortArray->triangleCount());
    if (count <= 0)
        return;
    const CDisplayData& display = *m_DisplayData;
    const int lobes = display.m_SurfaceIsoValue;
    CGLMaterial materials[2];
    objectdraw::LobeMaterials(m_ColourIndex, display, materials);
    const float* values = mesh.values();
    const int* order = m_TriSortArray->order();

    if (RGLWidget::VertexArraysEnabled() && !m_Mapped) {
        glVertexPointer(3, GL_FLOAT, 0, mesh.positions());
        glNormalPointer(GL_FLOAT, 0, mesh.normals());
        objectdraw::DrawLobeRuns(GL_TRIANGLES, 3, order, count, values, lobes, materials, m_IndexLimit);
        return;
    }

    // Per vertex: vertex arrays are off, or every vertex has its own colour.
    const CCubeMap* map = m_CubeMap.get();
    // A mapped surface whose map is unfinished or too short for the mesh is still drawn, but no
    // colour is set per vertex.
    const bool colours = m_Mapped && map && map->State() == CCubeMap::Done
                         && map->Values().size() >= std::size_t(mesh.vertexCount());
    const float* positions = mesh.positions();
    const float* normals = mesh.normals();
    // Starting at -1 sends the first triangle through the lobe change below. A mapped surface
    // never updates it, so there the exclusion is tested for each triangle.
    int currentLobe = -1;
    bool open = false;
    for (int t = 0; t < count; ++t) {
        const int* triangle = order + 3 * t;
        const bool positive = objectdraw::PositiveLobe(values, triangle);
        if (int(positive) != currentLobe) {
            // Skipping leaves currentLobe and the open batch alone: with the negative lobe
            // excluded, the sequence plus, minus, plus stays in one glBegin() batch under one
            // material.
            if (objectdraw::LobeExcluded(lobes, positive))
                continue;
            if (!m_Mapped) {
                if (open)
                    glEnd();
                open = false;
                objectdraw::ApplyMaterial(materials[positive]);
                currentLobe = int(positive);
            }
        }
        if (!open) {
            glBegin(GL_TRIANGLES);
            open = true;
        }
        for (int corner = 0; corner < 3; ++corner) {
            const int vertex = triangle[corner];
            // Colour and normal must come before glVertex3fv(), which takes the current values of
            // both.
            if (colours)
                SetMapColor(double(map->Values()[std::size_t(vertex)]));
            glNormal3fv(normals + 3 * vertex);
            glVertex3fv(positions + 3 * vertex);
        }
    }
    if (open)
        glEnd();
}

// Hands over the mesh's own triangle list rather than the sorted order, so picking doesn't depend
// on the style or direction drawn last.
void CSurface::DrawForSelection()
{
    if (!IsBuiltMesh() || !m_DisplayData)
        return;
    const CTriMesh& mesh = m_CubeMesh->Mesh();
    objectdraw::DrawNamedPrimitives(GL_TRIANGLES, 3, mesh.positions(), mesh.triangles(), mesh.triangleCount(),
                                    mesh.values(), m_DisplayData->m_SurfaceIsoValue);
}

// Maps the value linearly onto the ramp: in a range of -2 to 2 the value 1 gives t = 0.75, which
// is cyan. An empty or reversed range gives t = 0, red, instead of dividing by zero.
void CSurface::SetMapColor(double value)
{
    if (!m_DisplayData)
        return;
    const CDisplayData& display = *m_DisplayData;
    const double minimum = display.m_MapRangeMin;
    const double maximum = display.m_MapRangeMax;
    const double t = maximum > minimum ? (value - minimum) / (maximum - minimum) : 0.0;
    std::array<float, 4> colour = RampColor(t);
    if (display.m_SurfaceStyle == TransparentStyle) {
        double alpha = display.m_AlphaBlend;
        // Fading makes the middle of the range invisible and leaves its ends at the full blend: a
        // blend of 0.8 at t = 0.75 becomes 0.8 * 2 * 0.25 = 0.4.
        if (display.m_FadeTransparent)
            alpha *= 2.0 * std::fabs(0.5 - t);
        colour[3] = float(alpha);
    }
    glColor4fv(colour.data());
}
