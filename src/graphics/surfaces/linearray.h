#ifndef VELORIX_GRAPHICS_SURFACES_LINEARRAY_H
#define VELORIX_GRAPHICS_SURFACES_LINEARRAY_H

#include "graphics/surfaces/vertexarrays.h"

#include <memory>
#include <vector>

class LineArrayBuildData;
struct LineSegment;
struct LineVertex;

// The contour lines of one contour plane. Marching squares adds them one
// segment at a time; the array shares the vertices of neighbouring squares,
// and one processing step removes broken segments, merges segments shorter
// than a tolerance and packs the rest into flat arrays for drawing. Owned by
// the contour's grid; built on the contour's worker, read on the GUI thread
// only once done.
class CLineArray
{
public:
    enum State { Collecting = 0, Processing = 1, Done = 2 };

    CLineArray();
    ~CLineArray();
    CLineArray(const CLineArray&) = delete;
    CLineArray& operator=(const CLineArray&) = delete;

    void clear();
    // Layer, row and column of the square that made the segment; -1 where not
    // given. Points within 2.22e-15 of a vertex of the same level made by a
    // square at most one row and column away reuse that vertex.
    void addSegment(const double* p0, const double* p1, double level, int layer, int row, int column);
    // Finishes the array; false, nothing changed, when no segment was ever
    // added.
    bool process(double tolerance);
    // One pass of edge collapse; only while processing.
    void decimate(double tolerance);
    bool buildArrayData();
    bool allocateArrayData(int vertexCount, int lineCount);

    // The largest distance of a final vertex from centre; cached per centre.
    double boundingRadius(const double* centre) const;
    long long memorySize() const;
    // Percentage of the processing done.
    int progress() const;

    int state() const { return m_State; }
    int vertexCount() const { return m_VertexCount; }
    int lineCount() const { return m_LineCount; }
    const float* positions() const { return m_Positions.data(); }
    const float* values() const { return m_Values.data(); }
    const int* lines() const { return m_Lines.data(); }
    double shortestLine() const { return m_ShortestLine; }
    // The linked form while collecting and processing; null otherwise.
    LineArrayBuildData* buildData() const { return m_BuildData.get(); }

private:
    void removeInitiallyBrokenLines();
    void removeBrokenLines();
    void removeLooseVertices();
    // Removes g by moving h to the middle of line, unless that would join
    // two lines that already meet at h; counts the lines it removes.
    void collapseLine(const LineSegment* line, LineVertex* g, LineVertex* h, int& removed);
    // Deletes what the pass flagged and compacts the lists.
    void finishPass();

    std::unique_ptr<LineArrayBuildData> m_BuildData;
    std::vector<float> m_Positions;
    std::vector<float> m_Values;
    std::vector<int> m_Lines;
    mutable BoundingRadiusCache m_RadiusCache;
    double m_ShortestLine = 0.0;
    int m_VertexCount = 0;
    int m_LineCount = 0;
    int m_State = Collecting;
};

#endif
