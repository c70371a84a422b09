// Thinning of a contour's lines: one pass of edge collapse over the lines
// shorter than the tolerance.

#include "graphics/surfaces/linearray.h"
#include "graphics/surfaces/linearraybuilddata.h"
#include "utils/core/trace.h"

#include <QDebug>

void CLineArray::decimate(double tolerance)
{
    if (m_State != Processing || !m_BuildData)
        return;
    const double squaredTolerance = tolerance * tolerance;
    auto& lines = m_BuildData->lines();
    for (const auto& line : lines)
        if (line)
            line->visited = false;
    int removed = 0;
    // The pass adds no lines, so visiting by position sees every line once.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ++m_BuildData->work;
        LineSegment* line = lines[i].get();
        if (!line || line->visited || line->deleted)
            continue;
        line->visited = true;
        if (!line->isValid()) {
            qCDebug(VelorixTrace) << "CLineArray::decimate() invalid line detected!";
            line->detach();
            line->deleted = true;
            continue;
        }
        // The free ends of open lines never move.
        if (line->squaredLength() >= squaredTolerance || line->first->lineCount() <= 1
            || line->second->lineCount() <= 1)
            continue;
        const bool firstGoes = line->first->lineCount() < line->second->lineCount();
        LineVertex* g = firstGoes ? line->first : line->second;
        LineVertex* h = firstGoes ? line->second : line->first;
        collapseLine(line, g, h, removed);
    }
    finishPass();
    qCDebug(VelorixTrace).noquote() << QStringLiteral("decimate = %1").arg(removed);
}

void CLineArray::collapseLine(const LineSegment* line, LineVertex* g, LineVertex* h, int& removed)
{
    // Two lines that already meet at h would be merged into one.
    for (LineSegment* other : g->lines) {
        if (!other || other == line || !other->isValid())
            continue;
        const LineVertex* far = other->otherEnd(g);
        for (const LineSegment* farLine : far->lines)
            if (farLine && farLine->contains(h))
                return;
    }
    // A copy: replacing g moves each line out of g's list.
    const std::vector<LineSegment*> lines = g->lines;
    for (LineSegment* moved : lines) {
        if (!moved)
            continue;
        moved->visited = false;
        moved->replaceVertex(g, h);
        if (!moved->isValid()) {
            moved->detach();
            moved->deleted = true;
            ++removed;
        }
    }
    for (int k = 0; k < 3; ++k)
        h->position[k] = 0.5 * (h->position[k] + g->position[k]);
    g->lines.clear();
    g->deleted = true;
}

void CLineArray::finishPass()
{
    auto& lines = m_BuildData->lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] && lines[i]->deleted)
            m_BuildData->deleteLine(i);
    m_BuildData->compactLines();
    RemoveDeletedVertices(*m_BuildData, [](LineVertex& vertex) { vertex.cleanLineList(); });
}
