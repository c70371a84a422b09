/*
 * Helpers for drawing with fixed-function OpenGL: a redirectable indexed draw call, material
 * setup, run lengths under an index limit and a scope guard for GL state. DrawElements looks up
 * the one shared hook on every call, so a new hook takes effect at once and null restores direct
 * drawing. ApplyMaterial changes lighting state, which an enclosing SavedDrawState puts back.
 */
#include "graphics/objectdraw.h"

#include "graphics/glmaterial.h"

#include <algorithm>

namespace objectdraw {

namespace {

DrawElementsFunction& Hook()
{
    static DrawElementsFunction hook = nullptr;
    return hook;
}

} // namespace

void SetDrawElementsHook(DrawElementsFunction hook)
{
    Hook() = hook;
}

void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    if (DrawElementsFunction hook = Hook())
        hook(mode, count, type, indices);
    else
        glDrawElements(mode, count, type, indices);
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
    // The longest run whose index count stays below the limit: 1000 with 3 per primitive gives 999
    // / 3 = 333. A very small limit still gives 1, never an empty run.
    return std::max(1, (indexLimit - 1) / perPrimitive);
}

SavedDrawState::SavedDrawState(bool vertexArrays, bool mesaRenderer)
    : m_VertexArrays(vertexArrays), m_Mesa(mesaRenderer)
{
    glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT | GL_POLYGON_BIT);
    if (!m_VertexArrays)
        return;
    // With Mesa only the two enable switches are remembered, by hand; the other branch saves the
    // whole vertex array state on the client stack.
    if (m_Mesa) {
        m_VertexArrayOn = glIsEnabled(GL_VERTEX_ARRAY);
        m_NormalArrayOn = glIsEnabled(GL_NORMAL_ARRAY);
    } else {
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    }
}

SavedDrawState::~SavedDrawState()
{
    // Tests the same flags as the constructor, so each push meets its own pop.
    if (m_VertexArrays) {
        if (m_Mesa) {
            m_VertexArrayOn ? glEnableClientState(GL_VERTEX_ARRAY) : glDisableClientState(GL_VERTEX_ARRAY);
            m_NormalArrayOn ? glEnableClientState(GL_NORMAL_ARRAY) : glDisableClientState(GL_NORMAL_ARRAY);
        } else {
            glPopClientAttrib();
        }
    }
    glPopAttrib();
}

} // namespace objectdraw
