/*
 * Draws indexed primitives lobe by lobe through fixed-function OpenGL, either in material runs
 * from vertex arrays or one at a time under selection names. The first vertex of a primitive
 * decides its lobe in both paths, so what is drawn and what can be picked follow the same filter.
 * The run path expects the caller to have set up the arrays. A SavedDrawState held around the
 * drawing restores the materials and other state changed meanwhile.
 */
#include "graphics/surfaces/objectdraw.h"

#include "dialogs/preferences/prefdata.h"
#include "graphics/gl/glmaterial.h"
#include "graphics/surfaces/graphicdefs.h"
#include "graphics/view/displaydata.h"

#include <algorithm>

namespace objectdraw {

namespace {

DrawElementsFunction& DrawElementsHook()
{
    // A single static pointer, so a hook set once applies to all later calls of DrawElements until
    // it is replaced or set to null.
    static DrawElementsFunction hook = nullptr;
    return hook;
}

} // namespace

void SetDrawElementsHook(DrawElementsFunction hook)
{
    DrawElementsHook() = hook;
}

void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    if (DrawElementsFunction hook = DrawElementsHook())
        hook(mode, count, type, indices);
    else
        glDrawElements(mode, count, type, indices);
}

void LobeMaterials(int colourIndex, const CDisplayData& display, CGLMaterial (&materials)[2])
{
    const CGraphicDefs::SurfacePair pair = GlobalPrefData()->GetGraphicDefs()->SurfaceMaterials(colourIndex);
    // The order matters: DrawLobeRuns indexes this array with the bool positive.
    materials[0] = pair.negative;
    materials[1] = pair.positive;
    if (display.m_SurfaceStyle == TransparentStyle) {
        // With lighting on, OpenGL takes a vertex's alpha from the diffuse material, so the other
        // colours need no change.
        for (CGLMaterial& material : materials)
            material.diffuse[3] = float(display.m_AlphaBlend);
    }
}

void ApplyMaterial(const CGLMaterial& material)
{
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material.ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material.diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material.specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, material.emission);
}

int RunLength(int indexLimit, int perPrimitive)
{
    // A limit of 3000 with 3 indices each gives 2999 / 3 = 999. A limit of 3 gives 0, raised to 1.
    return std::max(1, (indexLimit - 1) / perPrimitive);
}

void DrawLobeRuns(GLenum mode, int perPrimitive, const int* indices, int count, const float* values,
                  int isoValueSetting, const CGLMaterial (&materials)[2], int indexLimit)
{
    const int longest = RunLength(indexLimit, perPrimitive);
    // Lobes + + + - - with a longest run of 2 are drawn as runs of 2, 1 and 2. Primitives keep
    // their order, and a skipped run still moves start on.
    for (int start = 0; start < count;) {
        const bool positive = PositiveLobe(values, indices + perPrimitive * start);
        int length = 1;
        while (start + length < count && length < longest
               && PositiveLobe(values, indices + perPrimitive * (start + length)) == positive)
            ++length;
        if (!LobeExcluded(isoValueSetting, positive)) {
            ApplyMaterial(materials[positive]);
            DrawElements(mode, perPrimitive * length, GL_UNSIGNED_INT, indices + perPrimitive * start);
        }
        start += length;
    }
}

void DrawNamedPrimitives(GLenum mode, int perPrimitive, const float* positions, const int* indices, int count,
                         const float* values, int isoValueSetting)
{
    for (int p = 0; p < count; ++p) {
        const int* primitive = indices + perPrimitive * p;
        if (LobeExcluded(isoValueSetting, PositiveLobe(values, primitive)))
            continue;
        // The name comes from the position in the full list, so the third primitive is 3 even when
        // the second is skipped. Names cannot change between glBegin and glEnd, hence a pair for
        // each primitive.
        glPushName(GLuint(p + 1));
        glBegin(mode);
        for (int corner = 0; corner < perPrimitive; ++corner)
            glVertex3fv(positions + 3 * primitive[corner]);
        glEnd();
        glPopName();
    }
}

SavedDrawState::SavedDrawState(bool vertexArrays, bool mesaRenderer)
    : m_VertexArrays(vertexArrays), m_Mesa(mesaRenderer)
{
    // The lighting bit covers the material colours that ApplyMaterial sets. The same context must
    // be current when the destructor pops this.
    glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT);
    // Without vertex arrays the client state is not saved, so code in this scope must leave it
    // alone.
    if (!m_VertexArrays)
        return;
    if (m_Mesa) {
        m_VertexArrayOn = glIsEnabled(GL_VERTEX_ARRAY);
        m_NormalArrayOn = glIsEnabled(GL_NORMAL_ARRAY);
        glGetIntegerv(GL_VERTEX_ARRAY_SIZE, &m_VertexSize);
        glGetIntegerv(GL_VERTEX_ARRAY_TYPE, &m_VertexType);
        glGetIntegerv(GL_VERTEX_ARRAY_STRIDE, &m_VertexStride);
        glGetPointerv(GL_VERTEX_ARRAY_POINTER, &m_VertexPointer);
        glGetIntegerv(GL_NORMAL_ARRAY_TYPE, &m_NormalType);
        glGetIntegerv(GL_NORMAL_ARRAY_STRIDE, &m_NormalStride);
        glGetPointerv(GL_NORMAL_ARRAY_POINTER, &m_NormalPointer);
    } else {
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    }
}

SavedDrawState::~SavedDrawState()
{
    // The two flags are those the constructor used, so the client stack is popped exactly when it
    // was pushed.
    if (m_VertexArrays) {
        if (m_Mesa) {
            glVertexPointer(m_VertexSize, GLenum(m_VertexType), m_VertexStride, m_VertexPointer);
            glNormalPointer(GLenum(m_NormalType), m_NormalStride, m_NormalPointer);
            m_VertexArrayOn ? glEnableClientState(GL_VERTEX_ARRAY) : glDisableClientState(GL_VERTEX_ARRAY);
            m_NormalArrayOn ? glEnableClientState(GL_NORMAL_ARRAY) : glDisableClientState(GL_NORMAL_ARRAY);
        } else {
            glPopClientAttrib();
        }
    }
    glPopAttrib();
}

} // namespace objectdraw
