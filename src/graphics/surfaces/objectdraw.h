#ifndef VELORIX_GRAPHICS_SURFACES_OBJECTDRAW_H
#define VELORIX_GRAPHICS_SURFACES_OBJECTDRAW_H

#include <GL/gl.h>

class CDisplayData;
struct CGLMaterial;

// What the drawing of surfaces and contours shares: the lobe filter, the
// materials, the index runs and the saved GL state.
namespace objectdraw {

// "Surface Style": how surfaces and contours are drawn.
enum DrawStyle { MeshStyle = 0, SolidStyle = 1, TransparentStyle = 2 };

// The one door through which index runs reach the driver, so that a test can
// watch them; null sends them straight to glDrawElements.
using DrawElementsFunction = void (*)(GLenum mode, GLsizei count, GLenum type, const void* indices);
void SetDrawElementsHook(DrawElementsFunction hook);
void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);

// "Surface IsoValue": 1 leaves out the negative lobe, 2 the positive one.
inline bool LobeExcluded(int isoValueSetting, bool positive)
{
    return (isoValueSetting == 1 && !positive) || (isoValueSetting == 2 && positive);
}

// The negative and positive lobes' materials of a colour scheme
// (materials[1] positive): copies, so that a transparent draw's alpha is its
// own and the graphic defaults keep theirs.
void LobeMaterials(int colourIndex, const CDisplayData& display, CGLMaterial (&materials)[2]);

// Ambient, diffuse, specular and emission for both faces.
void ApplyMaterial(const CGLMaterial& material);

// The largest number of primitives of perPrimitive indices in one run: the
// run's k-th primitive is taken while perPrimitive * k < limit, and a run
// always holds one.
int RunLength(int indexLimit, int perPrimitive);

// A primitive's lobe: the sign of its first vertex's value.
inline bool PositiveLobe(const float* values, const int* primitive)
{
    return values[primitive[0]] >= 0.0f;
}

// Draws count primitives of perPrimitive indices from the bound arrays, in
// runs of one lobe no longer than the index limit allows, each run in its
// lobe's material (materials[1] positive), the lobe the setting leaves out
// skipped.
void DrawLobeRuns(GLenum mode, int perPrimitive, const int* indices, int count, const float* values,
                  int isoValueSetting, const CGLMaterial (&materials)[2], int indexLimit);

// Draws each of count primitives of perPrimitive indices alone, named by its
// number plus one, for picking; the lobe the setting leaves out is skipped.
void DrawNamedPrimitives(GLenum mode, int perPrimitive, const float* positions, const int* indices, int count,
                         const float* values, int isoValueSetting);

// Saves the depth-buffer, lighting and polygon attributes and the client
// vertex and normal arrays, and puts them back when it goes. The client
// attribute stack is kept away from the Mesa renderer; there the two arrays'
// switches and pointers are saved and restored one by one, so that no
// enabled array is left pointing into a mesh that may be freed before the
// next draw.
class SavedDrawState
{
public:
    SavedDrawState(bool vertexArrays, bool mesaRenderer);
    ~SavedDrawState();
    SavedDrawState(const SavedDrawState&) = delete;
    SavedDrawState& operator=(const SavedDrawState&) = delete;

private:
    bool m_VertexArrays;
    bool m_Mesa;
    GLboolean m_VertexArrayOn = GL_FALSE;
    GLboolean m_NormalArrayOn = GL_FALSE;
    GLint m_VertexSize = 4;
    GLint m_VertexType = GL_FLOAT;
    GLint m_VertexStride = 0;
    GLvoid* m_VertexPointer = nullptr;
    GLint m_NormalType = GL_FLOAT;
    GLint m_NormalStride = 0;
    GLvoid* m_NormalPointer = nullptr;
};

} // namespace objectdraw

#endif
