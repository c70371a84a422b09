/*
 * Makes one cell description an independent copy of another. Plain values are copied member by
 * member, while vertices are cloned and their edges redirected, so that no edge of the copy points
 * into the source. The fractionalization entries are not taken over but start anew.
 */
#include "rbuilder/pbcdata.h"

#include <algorithm>
#include <cstring>

void CPBCData::CopyFrom(const CPBCData& other)
{
    // Copying onto itself would lose the vertices, since the list is cleared before the source is
    // read.
    if (this == &other)
        return;
    m_latticeDim = other.m_latticeDim;
    std::copy(other.m_cellLengths, other.m_cellLengths + 3, m_cellLengths);
    std::copy(other.m_cellAngles, other.m_cellAngles + 3, m_cellAngles);
    std::memcpy(m_latticeVectors, other.m_latticeVectors, sizeof(m_latticeVectors));
    std::copy(other.m_refLengths, other.m_refLengths + 3, m_refLengths);
    std::copy(other.m_refAngles, other.m_refAngles + 3, m_refAngles);
    std::memcpy(m_refLatticeVectors, other.m_refLatticeVectors, sizeof(m_refLatticeVectors));
    std::copy(other.m_refOrigin, other.m_refOrigin + 3, m_refOrigin);
    std::memcpy(m_toCell, other.m_toCell, sizeof(m_toCell));
    std::memcpy(m_fromCell, other.m_fromCell, sizeof(m_fromCell));
    std::memcpy(m_refToCell, other.m_refToCell, sizeof(m_refToCell));
    std::memcpy(m_refFromCell, other.m_refFromCell, sizeof(m_refFromCell));

    m_vertList.clear();
    for (const auto& vertex : other.m_vertList)
        m_vertList.push_back(std::make_unique<CPBCVert>(*vertex));
    // Edges wait for a second pass because one may lead to a vertex later in the list, whose clone
    // must exist by then.
    for (size_t i = 0; i < other.m_vertList.size(); ++i) {
        const CPBCVert& source = *other.m_vertList[i];
        CPBCVert& target = *m_vertList[i];
        target.SetEdgeCount(source.EdgeCount());
        for (int e = 0; e < target.EdgeCount(); ++e) {
            const auto found = std::find_if(other.m_vertList.begin(), other.m_vertList.end(),
                                            [&](const auto& v) { return v.get() == source.EdgeTarget(e); });
            // The position in the source list carries over: an edge to the source's vertex 3 leads
            // to vertex 3 here. A target outside that list becomes null.
            CPBCVert* mapped = found == other.m_vertList.end() ? nullptr
                                                               : m_vertList[size_t(found - other.m_vertList.begin())].get();
            target.SetEdge(e, source.EdgeAxis(e), mapped);
        }
    }
    std::copy(other.m_repPlus, other.m_repPlus + 3, m_repPlus);
    std::copy(other.m_repMinus, other.m_repMinus + 3, m_repMinus);
    m_repCellTypes = other.m_repCellTypes;
    m_showRepBoundaryAtoms = other.m_showRepBoundaryAtoms;
    m_fractionalization[0] = Fractionalization();
    m_fractionalization[1] = Fractionalization();
}
