#ifndef VELORIX_GRAPHICS_SURFACES_LINEARRAYBUILDDATA_H
#define VELORIX_GRAPHICS_SURFACES_LINEARRAYBUILDDATA_H

#include <memory>
#include <vector>

struct LineSegment;

// A vertex of a contour under construction: its lines, where it is, and the
// level and grid square that made it (the key of vertex sharing).
struct LineVertex
{
    // A removed line leaves a null entry until the list is cleaned.
    std::vector<LineSegment*> lines;
    double position[3] = { 0, 0, 0 };
    double level = 0.0;
    int layer = -1;
    int row = -1;
    int column = -1;
    bool deleted = false;
    // Its place in the final arrays, while they are written.
    int number = -1;

    // The entries that still name a line.
    int lineCount() const;
    void addLine(LineSegment* line);
    // Empties the line's entry.
    void removeLine(LineSegment* line);
    void cleanLineList();
};

// A line of a contour under construction, from first to second.
struct LineSegment
{
    LineVertex* first = nullptr;
    LineVertex* second = nullptr;
    bool visited = false;
    bool deleted = false;

    // Both ends set and distinct.
    bool isValid() const;
    // Its ends less than 1e-11 apart.
    bool isCollapsed() const;
    double squaredLength() const;
    bool contains(const LineVertex* v) const;
    // The end that is not v (null when the line does not hold v).
    LineVertex* otherEnd(const LineVertex* v) const;
    // Puts to in place of from and moves the line from from's list into to's.
    void replaceVertex(LineVertex* from, LineVertex* to);
    // Takes the line out of the lists of its ends.
    void detach();
};

// The linked form of a contour's lines while segments arrive and while they
// are thinned; owns every vertex and line it lists. Deleted entries become
// null until a compaction, so visiting loops never shift them.
class LineArrayBuildData
{
public:
    LineArrayBuildData();

    // A new line, a copy of source when given (its ends, entered in their
    // lists); null after reporting when memory runs out.
    LineSegment* newLine(const LineSegment* source = nullptr);
    // A new vertex; null after reporting when memory runs out.
    LineVertex* newVertex();
    // Deletes the record of entry index and empties the entry.
    void deleteLine(std::size_t index);
    void deleteVertex(std::size_t index);
    // Drop the null entries, keeping the order of the rest.
    void compactLines();
    void compactVertices();

    std::vector<std::unique_ptr<LineSegment>>& lines() { return m_Lines; }
    std::vector<std::unique_ptr<LineVertex>>& vertices() { return m_Vertices; }
    int liveLines() const { return m_LiveLines; }
    int liveVertices() const { return m_LiveVertices; }
    // Percentage of the processing work done, 0..100.
    int progress() const;

    // Incremented once per line or vertex visited while processing.
    long long work = 0;

private:
    std::vector<std::unique_ptr<LineSegment>> m_Lines;
    std::vector<std::unique_ptr<LineVertex>> m_Vertices;
    int m_LiveLines = 0;
    int m_LiveVertices = 0;
};

#endif
