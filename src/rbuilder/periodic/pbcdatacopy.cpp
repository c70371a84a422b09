// Copies of a CPBCData cell: the member-complete copy and the molecule's
// assignment, which keeps the target's editing and display settings.

#include "rbuilder/periodic/pbcdata.h"

#include <algorithm>
#include <cstring>

namespace {

// Rebuilds target's vertices from source's: each vertex duplicated, its
// edges pointed at the copies at the list positions of the source targets.
void CopyVertices(const std::vector<std::unique_ptr<CPBCVert>>& source,
                  std::vector<std::unique_ptr<CPBCVert>>& target)
{
    // Source and target must be different vectors, since this empties target before source is
    // read. CopyFrom and AssignCell ensure that by returning early when a cell is copied onto
    // itself.
    target.clear();
    for (const auto& vertex : source)
        target.push_back(std::make_unique<CPBCVert>(*vertex));
    // Edges wait for a second pass because a vertex may point to one further down the list, whose
    // copy must exist first.
    for (size_t i = 0; i < source.size(); ++i) {
        const CPBCVert& from = *source[i];
        CPBCVert& to = *target[i];
        to.SetEdgeCount(from.EdgeCount());
        for (int e = 0; e < to.EdgeCount(); ++e) {
            // The edge's target is found by address, and its position in source selects the copy.
            // If vertex 0 has an edge to source[3], its copy gets an edge to target[3].
            const auto found = std::find_if(source.begin(), source.end(),
                                            [&](const auto& v) { return v.get() == from.EdgeTarget(e); });
            // An edge with a null target, or one outside source, becomes null, so no copied edge
            // leads back into the other cell's vertices.
            CPBCVert* mapped = found == source.end() ? nullptr : target[size_t(found - source.begin())].get();
            to.SetEdge(e, from.EdgeAxis(e), mapped);
        }
    }
}

// N is deduced from both arguments, so arrays of different lengths fail to compile. The elements
// must be assignable, which rules out arrays of arrays.
template <typename T, size_t N> void CopyArray(const T (&from)[N], T (&to)[N])
{
    std::copy(from, from + N, to);
}

} // namespace

// Adds the editing and display settings to what CopyCellState takes, and does not call UpdateCell.
// A new member belongs here if AssignCell is to keep the target's value, otherwise in
// CopyCellState.
void CPBCData::CopyFrom(const CPBCData& other)
{
    if (this == &other)
        return;
    CopyCellState(other);
    CopyArray(other.m_angleChangeMode, m_angleChangeMode);
    CopyArray(other.m_repPlus, m_repPlus);
    CopyArray(other.m_repMinus, m_repMinus);
    CopyArray(other.m_angleLocked, m_angleLocked);
    m_cellChangeAddRemove = other.m_cellChangeAddRemove;
    m_cellChangeMode = other.m_cellChangeMode;
    m_interCellChangeMode = other.m_interCellChangeMode;
    CopyArray(other.m_millerIndex, m_millerIndex);
    m_emptyContents = other.m_emptyContents;
    m_showCellEdges = other.m_showCellEdges;
    m_highlightReduced = other.m_highlightReduced;
    m_showRepBoundaryAtoms = other.m_showRepBoundaryAtoms;
    m_showRepCellEdges = other.m_showRepCellEdges;
    m_viewAsymUnitMode = other.m_viewAsymUnitMode;
    m_viewSpecialPosMode = other.m_viewSpecialPosMode;
    m_repContentsView = other.m_repContentsView;
    m_symmConstraintMode = other.m_symmConstraintMode;
    CopyArray(other.m_millerMultiple, m_millerMultiple);
    m_moveWholeCell = other.m_moveWholeCell;
    m_repCellTypes = other.m_repCellTypes;
}

// The target's own settings, such as m_angleLocked, m_millerIndex and m_symmConstraintMode, stay
// as they were.
void CPBCData::AssignCell(const CPBCData& other)
{
    if (this == &other)
        return;
    CopyCellState(other);
    // Must follow the copy, so that the update sees the new cell together with the settings the
    // target kept.
    UpdateCell(0, false);
}

// The cell itself, its groups and derived data, without the editing and
// display settings.
void CPBCData::CopyCellState(const CPBCData& other)
{
    m_symmTolerance = other.m_symmTolerance;
    m_latticeDim = other.m_latticeDim;
    CopyArray(other.m_latticeSystem, m_latticeSystem);
    CopyArray(other.m_latticeChoice, m_latticeChoice);
    // There is one slot for each lattice dimension from 0 to 3. Names and codes are parallel lists
    // indexed by m_latticeChoice, so they have to be copied together.
    for (int d = 0; d < 4; ++d) {
        m_latticeChoiceNames[d] = other.m_latticeChoiceNames[d];
        m_latticeChoiceCodes[d] = other.m_latticeChoiceCodes[d];
        m_possibleGroups[d] = other.m_possibleGroups[d];
        m_approxGroups[d] = other.m_approxGroups[d];
    }
    CopyArray(other.m_activeGroup, m_activeGroup);
    CopyArray(other.m_possibleIndex, m_possibleIndex);
    CopyArray(other.m_currentGroup, m_currentGroup);
    CopyArray(other.m_approxIndex, m_approxIndex);
    CopyArray(other.m_cellLengths, m_cellLengths);
    CopyArray(other.m_cellAngles, m_cellAngles);
    // sizeof covers the whole matrix only while the member is a true array; for a pointer it would
    // give the size of an address.
    std::memcpy(m_latticeVectors, other.m_latticeVectors, sizeof(m_latticeVectors));
    CopyArray(other.m_refAngles, m_refAngles);
    std::memcpy(m_refLatticeVectors, other.m_refLatticeVectors, sizeof(m_refLatticeVectors));
    CopyArray(other.m_refLengths, m_refLengths);
    CopyArray(other.m_refOrigin, m_refOrigin);
    std::memcpy(m_refToCell, other.m_refToCell, sizeof(m_refToCell));
    std::memcpy(m_refFromCell, other.m_refFromCell, sizeof(m_refFromCell));
    std::memcpy(m_toCell, other.m_toCell, sizeof(m_toCell));
    std::memcpy(m_fromCell, other.m_fromCell, sizeof(m_fromCell));
    CopyArray(other.m_savedLengths, m_savedLengths);
    m_symmetryEnabled = other.m_symmetryEnabled;
    m_asymUnitMode = other.m_asymUnitMode;
    m_specialPosEntry = other.m_specialPosEntry;
    m_sitePointCount = other.m_sitePointCount;
    m_sitePointsX = other.m_sitePointsX;
    m_sitePointsY = other.m_sitePointsY;
    m_sitePointsZ = other.m_sitePointsZ;
    m_sitePointTags = other.m_sitePointTags;
    m_millerPointCount = other.m_millerPointCount;
    m_millerPoints = other.m_millerPoints;
    m_millerCornerCounts = other.m_millerCornerCounts;
    // The list owns its vertices through unique_ptr and cannot be assigned, so they are
    // duplicated.
    CopyVertices(other.m_vertList, m_vertList);
    m_anglesPending = other.m_anglesPending;
    // These two are not taken from other: they return to their default state, which drops what the
    // target held for its former cell.
    m_fractionalization[0] = Fractionalization();
    m_fractionalization[1] = Fractionalization();
}
