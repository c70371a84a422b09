#ifndef VELORIX_GRAPHICS_GL_GLSELECTION_H
#define VELORIX_GRAPHICS_GL_GLSELECTION_H

#include <GL/gl.h>

#include <vector>

// What the first GL selection name of a hit says was hit.
enum GLNameKind { GLNameNone = 0, GLNameMolecule = 1, GLNameSurface = 2, GLNameContour = 3 };

// One hit record of a selection pass, read in place: name count, minimum and
// maximum depth, the names. A null hit has no record.
class CGLHit
{
public:
    CGLHit() = default;
    explicit CGLHit(const GLuint* record) : m_Record(record) {}

    bool IsNull() const { return m_Record == nullptr; }
    void Depths(unsigned& minimum, unsigned& maximum) const;
    // Both depths scaled to 0..1.
    void DepthsF(float& minimum, float& maximum) const;
    // The names and their count; null when there are none.
    const GLuint* Names(int& count) const;
    std::vector<GLuint> NameList() const;

    bool IsMolecule() const { return First() == GLNameMolecule && Count() > 0; }
    bool IsSurface() const { return First() == GLNameSurface && Count() > 0; }
    bool IsContour() const { return First() == GLNameContour && Count() > 0; }
    bool IsAtom() const { return Count() == 2 && First() == GLNameMolecule; }
    int AtomTag() const { return IsAtom() ? int(Name(1)) : 0; }
    bool IsBond() const { return Count() == 3 && First() == GLNameMolecule; }
    void BondTags(int& first, int& second) const;
    int SurfaceNumber() const { return Count() >= 2 && First() == GLNameSurface ? int(Name(1)) : 0; }
    int SurfaceElement() const { return Count() == 3 && First() == GLNameSurface ? int(Name(2)) : 0; }
    int ContourNumber() const { return Count() >= 2 && First() == GLNameContour ? int(Name(1)) : 0; }
    int ContourElement() const { return Count() == 3 && First() == GLNameContour ? int(Name(2)) : 0; }

private:
    int Count() const { return m_Record ? int(m_Record[0]) : 0; }
    GLuint Name(int i) const { return m_Record[3 + i]; }
    GLuint First() const { return Count() > 0 ? Name(0) : GLuint(~0u); }

    const GLuint* m_Record = nullptr; // inside the selection buffer; not owned
};

// The GL select buffer of a view with its hits in depth order. It grows by
// 64 names whenever a pass overflows, so the pass is run again.
class CGLSelectionBuffer
{
public:
    explicit CGLSelectionBuffer(int capacity = 64) : capacity(capacity) {}

    // GL_SELECT starts a pass; GL_RENDER ends it.
    void Begin(GLenum mode);
    void End() { Begin(GL_RENDER); }
    void Clear();
    // Sorted position i; null at or beyond the hit count or the buffer.
    CGLHit Hit(int i) const;

    bool operator==(const CGLSelectionBuffer& other) const;
    bool operator!=(const CGLSelectionBuffer& other) const { return !(*this == other); }

    // Sorts offsets by minimum depth, maximum depth, then buffer order.
    void SortHits();

    std::vector<GLuint> buffer;
    std::vector<int> hitOffsets;
    int capacity = 64;
    int hitCount = 0;

private:
    void DumpHits() const;
};

#endif
