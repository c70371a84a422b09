/*
 * Holds the linked form of a contour: vertices list their lines, and lines point to their two
 * ends. LineArrayBuildData owns both kinds of record through unique pointers, so the plain
 * pointers between them stay good when the lists grow or are compacted. Removal takes two steps,
 * first unlinking a line from its ends and then deleting its record, and both leave null entries
 * that a later clean-up drops.
 */
#include "graphics/surfaces/linearraybuilddata.h"
#include "utils/core/trace.h"

#include <QDebug>

#include <algorithm>
#include <new>

namespace {

const double ArrayTiny = 1e-11;
// First sizes of the lists; beyond them they grow geometrically, so that a
// large contour does not copy its lists once per hundred entries.
const std::size_t LineStep = 100;
const std::size_t VertexStep = 200;

} // namespace

// ---- LineVertex

int LineVertex::lineCount() const
{
    return int(std::count_if(lines.begin(), lines.end(), [](const LineSegment* line) { return line != nullptr; }));
}

// A line is entered once even if both its ends are the same vertex, so lineCount gives distinct
// lines.
void LineVertex::addLine(LineSegment* line)
{
    if (std::find(lines.begin(), lines.end(), line) == lines.end())
        lines.push_back(line);
}

void LineVertex::removeLine(LineSegment* line)
{
    // The entry is emptied, not erased, so a loop running over this list keeps its place.
    for (LineSegment*& entry : lines)
        if (entry == line)
            entry = nullptr;
}

void LineVertex::cleanLineList()
{
    lines.erase(std::remove(lines.begin(), lines.end(), nullptr), lines.end());
}

// ---- LineSegment

bool LineSegment::isValid() const
{
    return first && second && first != second;
}

// Both ends must be set. A difference of (3, 4, 0) gives 25.
double LineSegment::squaredLength() const
{
    double sum = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double d = second->position[k] - first->position[k];
        sum += d * d;
    }
    return sum;
}

bool LineSegment::isCollapsed() const
{
    return squaredLength() < ArrayTiny * ArrayTiny;
}

bool LineSegment::contains(const LineVertex* v) const
{
    return first == v || second == v;
}

LineVertex* LineSegment::otherEnd(const LineVertex* v) const
{
    if (first == v)
        return second;
    return second == v ? first : nullptr;
}

// The line should hold from, as it enters to's list either way. Replacing g by h in the line g-h
// leaves h-h, which isValid then rejects.
void LineSegment::replaceVertex(LineVertex* from, LineVertex* to)
{
    if (first == from)
        first = to;
    if (second == from)
        second = to;
    // Removal precedes adding, so the line stays listed even when from and to are the same vertex.
    if (from)
        from->removeLine(this);
    if (to)
        to->addLine(this);
}

// The line keeps its own end pointers; only the vertices forget it.
void LineSegment::detach()
{
    if (first)
        first->removeLine(this);
    if (second)
        second->removeLine(this);
}

// ---- LineArrayBuildData

LineArrayBuildData::LineArrayBuildData()
{
    m_Lines.reserve(LineStep);
    m_Vertices.reserve(VertexStep);
}

LineSegment* LineArrayBuildData::newLine(const LineSegment* source)
{
    try {
        auto line = std::make_unique<LineSegment>();
        if (source) {
            line->first = source->first;
            line->second = source->second;
            if (line->first)
                line->first->addLine(line.get());
            if (line->second)
                line->second->addLine(line.get());
        }
        m_Lines.push_back(std::move(line));
    } catch (const std::bad_alloc&) {
        qCDebug(VelorixTrace) << "LineArrayBuildData::newLine() failed!";
        return nullptr;
    }
    // Counted only once the list holds the record, so a failed allocation leaves the count right.
    ++m_LiveLines;
    return m_Lines.back().get();
}

LineVertex* LineArrayBuildData::newVertex()
{
    try {
        m_Vertices.push_back(std::make_unique<LineVertex>());
    } catch (const std::bad_alloc&) {
        qCDebug(VelorixTrace) << "LineArrayBuildData::newVertex() failed!";
        return nullptr;
    }
    ++m_LiveVertices;
    return m_Vertices.back().get();
}

// Leaves the vertices' lists alone, so the line must be detached first. An entry already empty
// does not lower the count again.
void LineArrayBuildData::deleteLine(std::size_t index)
{
    if (m_Lines[index]) {
        m_Lines[index].reset();
        --m_LiveLines;
    }
}

void LineArrayBuildData::deleteVertex(std::size_t index)
{
    if (m_Vertices[index]) {
        m_Vertices[index].reset();
        --m_LiveVertices;
    }
}

// Shifts later entries down, so indexes taken before the call no longer hold.
void LineArrayBuildData::compactLines()
{
    m_Lines.erase(std::remove(m_Lines.begin(), m_Lines.end(), nullptr), m_Lines.end());
}

void LineArrayBuildData::compactVertices()
{
    m_Vertices.erase(std::remove(m_Vertices.begin(), m_Vertices.end(), nullptr), m_Vertices.end());
}

int LineArrayBuildData::progress() const
{
    // The total follows the live counts, so it shrinks as records go and the clamp holds the
    // result at 100. With 100 lines and 100 vertices it is 1701, and 850 visits give 49. The added
    // 1 avoids dividing by zero.
    const double total = 11.0 * m_LiveLines + 6.0 * m_LiveVertices + 1.0;
    return int(std::clamp(100.0 * double(work) / total, 0.0, 100.0));
}
