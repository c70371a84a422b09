/*
 * Collects contour segments as a linked graph of vertices and lines, then packs that graph into
 * flat arrays for drawing. addSegment looks for existing vertices first, so that neighbouring
 * segments join; process drops broken lines, runs the collapse passes, drops loose vertices and
 * writes the arrays. The state goes from Collecting through Processing to Done, and decimate and
 * buildArrayData do nothing outside Processing. The linked form is freed once the arrays are
 * written.
 */
#include "graphics/surfaces/linearray.h"

#include "graphics/surfaces/linearraybuilddata.h"
#include "graphics/surfaces/vertexarrays.h"
#include "graphics/view/glviewwidget.h"
#include "utils/core/trace.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

CLineArray::CLineArray() = default;

CLineArray::~CLineArray() = default;

void CLineArray::clear()
{
    m_BuildData.reset();
    FreeArrays(m_Positions, m_Values, m_Lines);
    m_RadiusCache.Clear();
    m_ShortestLine = 0.0;
    m_VertexCount = 0;
    m_LineCount = 0;
    m_State = Collecting;
}

void CLineArray::addSegment(const double* p0, const double* p1, double level, int layer, int row, int column)
{
    // After a finished run the linked form is gone, so the next segment starts a fresh one; the
    // old arrays stay until they are allocated again.
    m_State = Collecting;
    if (!m_BuildData)
        m_BuildData = std::make_unique<LineArrayBuildData>();
    const double* const points[2] = { p0, p1 };
    LineVertex* found[2] = { nullptr, nullptr };
    // Both ends are looked up before either is created, so two equal new points become two
    // vertices and the line counts as collapsed in process.
    FindSharedVertices(m_BuildData->vertices(), level, layer, row, column, points, found);
    for (int k = 0; k < 2; ++k) {
        if (found[k])
            continue;
        LineVertex* vertex = m_BuildData->newVertex();
        // A vertex already made for the other end then has no line and goes in
        // removeLooseVertices.
        if (!vertex)
            return;
        std::copy(points[k], points[k] + 3, vertex->position);
        vertex->level = level;
        vertex->layer = layer;
        vertex->row = row;
        vertex->column = column;
        found[k] = vertex;
    }
    LineSegment* line = m_BuildData->newLine();
    if (!line)
        return;
    line->first = found[0];
    line->second = found[1];
    found[0]->addLine(line);
    found[1]->addLine(line);
}

bool CLineArray::process(double tolerance)
{
    if (!m_BuildData)
        return false;
    // Must come before the passes, since decimate and buildArrayData check for this state.
    m_State = Processing;
    m_BuildData->work = 0;
    removeInitiallyBrokenLines();

    const int initial = m_BuildData->liveLines();
    if (tolerance > 0.0) {
        // Moving a vertex to a midpoint can bring other lines under the tolerance, so passes
        // repeat until one removes nothing, seven at most.
        for (int pass = 0; pass < 7; ++pass) {
            const int before = m_BuildData->liveLines();
            decimate(tolerance);
            if (m_BuildData->liveLines() >= before)
                break;
        }
    }
    qCDebug(VelorixTrace).noquote() << QStringLiteral("Total lines removed = %1 of %2")
                              .arg(initial - m_BuildData->liveLines())
                              .arg(initial);

    removeBrokenLines();
    // Runs after the broken lines are detached, because only then do their ends show an empty line
    // list.
    removeLooseVertices();
    buildArrayData();
    m_BuildData.reset();
    // Also reached when no line survived: the arrays are then empty and both counts are 0.
    m_State = Done;
    return true;
}

void CLineArray::removeInitiallyBrokenLines()
{
    auto& lines = m_BuildData->lines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        LineSegment* line = lines[i].get();
        if (!line)
            continue;
        // Validity is tested first because isCollapsed reads the positions of both ends.
        const char* report = !line->isValid() ? "Line is Initially Invalid!"
            : line->isCollapsed()             ? "Line is Initially Collapsed!"
                                              : nullptr;
        if (!report)
            continue;
        qCDebug(VelorixTrace) << report;
        // Detaching comes before deletion; otherwise the end vertices would keep pointers to a
        // freed line.
        line->detach();
        m_BuildData->deleteLine(i);
    }
}

void CLineArray::removeBrokenLines()
{
    auto& lines = m_BuildData->lines();
    double shortest = std::numeric_limits<double>::max();
    bool any = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        LineSegment* line = lines[i].get();
        if (!line)
            continue;
        ++m_BuildData->work;
        if (!line->deleted && line->isValid() && !line->isCollapsed()) {
            // Squares are compared and one root is taken at the end: lengths 0.3 and 0.5 give 0.09
            // and 0.25, and a shortest line of 0.3.
            shortest = std::min(shortest, line->squaredLength());
            any = true;
            continue;
        }
        qCDebug(VelorixTrace) << "Line is Invalid!";
        line->detach();
        m_BuildData->deleteLine(i);
    }
    m_ShortestLine = any ? std::sqrt(shortest) : 0.0;
}

void CLineArray::removeLooseVertices()
{
    auto& vertices = m_BuildData->vertices();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        LineVertex* vertex = vertices[i].get();
        if (!vertex)
            continue;
        ++m_BuildData->work;
        if (!vertex->deleted && vertex->lineCount() > 0)
            continue;
        qCDebug(VelorixTrace) << "Invalid Vertex!";
        m_BuildData->deleteVertex(i);
    }
}

// Three floats per position, one value per vertex and two vertex numbers per line: 4 vertices and
// 3 lines take 12, 4 and 6 entries. A zero count or failed allocation leaves all arrays empty and
// both counts 0.
bool CLineArray::allocateArrayData(int vertexCount, int lineCount)
{
    FreeArrays(m_Positions, m_Values, m_Lines);
    m_VertexCount = 0;
    m_LineCount = 0;
    if (vertexCount <= 0 || lineCount <= 0)
        return false;
    try {
        // Widening before the multiplication keeps a large count from overflowing int.
        m_Positions.resize(3 * std::size_t(vertexCount));
        m_Values.resize(std::size_t(vertexCount));
        m_Lines.resize(2 * std::size_t(lineCount));
    } catch (const std::bad_alloc&) {
        qCDebug(VelorixTrace) << "CLineArray::allocateArrayData() failed!";
        FreeArrays(m_Positions, m_Values, m_Lines);
        return false;
    }
    m_VertexCount = vertexCount;
    m_LineCount = lineCount;
    return true;
}

bool CLineArray::buildArrayData()
{
    if (m_State != Processing || !m_BuildData)
        return false;
    std::vector<LineVertex*> vertices
        = KeptElements(m_BuildData->vertices(), [](const LineVertex& vertex) { return !vertex.deleted; });
    std::vector<LineSegment*> lines = KeptElements(
        m_BuildData->lines(), [](const LineSegment& line) { return !line.deleted && line.isValid(); });
    if (!allocateArrayData(int(vertices.size()), int(lines.size())))
        return false;

    const auto firstVertex = [](const LineSegment& line) { return line.first; };
    FillVertexArrays(vertices, lines, firstVertex, m_Positions, m_Values);
    // Has to follow FillVertexArrays: a vertex's number is -1 until its place in the arrays is
    // known.
    for (std::size_t l = 0; l < lines.size(); ++l) {
        m_Lines[2 * l] = lines[l]->first->number;
        m_Lines[2 * l + 1] = lines[l]->second->number;
    }
    return true;
}

double CLineArray::boundingRadius(const double* centre) const
{
    return m_RadiusCache.Radius(m_State == Done, m_Positions, m_VertexCount, centre);
}

// Counts reserved capacity, not just used entries, and leaves out the linked form.
long long CLineArray::memorySize() const
{
    return static_cast<long long>((m_Positions.capacity() + m_Values.capacity()) * sizeof(float)
                                  + m_Lines.capacity() * sizeof(int));
}

int CLineArray::progress() const
{
    if (m_State == Done)
        return 100;
    return m_State == Processing && m_BuildData ? m_BuildData->progress() : 0;
}
