/*
 * Stores an orbital list as one array per property, indexed by an orbital's natural index, plus a
 * display order that maps positions to those indices. The accessors take a position, check its
 * range and go through the display order, except for level numbers, which are stored by position.
 * Setting an energy or occupation here leaves the order and the level numbers as they were, so a
 * caller that needs them current must have them recomputed. Cubes and surfaces are held by
 * reference count: copying and assigning take references, and destruction gives them back.
 */
#include "dialogs/orbitals/molist.h"

#include "graphics/surfaces/cube.h"
#include "graphics/surfaces/surface.h"

#include <algorithm>
#include <limits>

CMOList::CMOList(int count, int engineCode)
    : m_EngineCode(engineCode)
{
    // A negative count would turn into a huge unsigned size in assign, so it makes an empty list
    // instead.
    count = std::max(count, 0);
    m_Energies.assign(count, 0.0);
    m_Occupations.assign(count, Empty);
    m_Selected.assign(count, false);
    m_SurfaceMarks.assign(count, -1);
    // At the start each orbital is a level of its own: three orbitals get levels 0, 1 and 2.
    m_LevelCount = count;
    for (int i = 0; i < count; ++i) {
        m_FileIndices.push_back(i);
        m_DisplayOrder.push_back(i);
        m_Levels.push_back(i);
        m_Symmetries.append(QString());
    }
}

CMOList::CMOList(const CMOList& other)
    : m_EngineCode(other.m_EngineCode)
    , m_Energies(other.m_Energies)
    , m_FileIndices(other.m_FileIndices)
    , m_FrozenCoreElectrons(other.m_FrozenCoreElectrons)
    , m_LevelCount(other.m_LevelCount)
    , m_Occupations(other.m_Occupations)
    , m_Selected(other.m_Selected)
    , m_DisplayOrder(other.m_DisplayOrder)
    , m_OrderMode(other.m_OrderMode)
    , m_SurfaceMarks(other.m_SurfaceMarks)
    , m_Symmetries(other.m_Symmetries)
    , m_Levels(other.m_Levels)
    , m_Cubes(other.m_Cubes)
    , m_Surfaces(other.m_Surfaces)
{
    // The initializers copied only the pointers. Without a reference of its own per entry, this
    // list's destructor would give back references that belong to the other list.
    for (CCube* cube : m_Cubes)
        CCube::AddReference(cube);
    for (CSurface* surface : m_Surfaces)
        CSurface::AddReference(surface);
}

CMOList& CMOList::operator=(const CMOList& other)
{
    if (this == &other)
        return *this;
    // The new entries are taken before the old ones are given back, so an
    // entry both lists hold never reaches a count of 0 on the way.
    const QList<CCube*> oldCubes = m_Cubes;
    const QList<CSurface*> oldSurfaces = m_Surfaces;
    m_Cubes = other.m_Cubes;
    m_Surfaces = other.m_Surfaces;
    for (CCube* cube : m_Cubes)
        CCube::AddReference(cube);
    for (CSurface* surface : m_Surfaces)
        CSurface::AddReference(surface);
    for (CCube* cube : oldCubes)
        CCube::ReleaseReference(cube);
    for (CSurface* surface : oldSurfaces)
        CSurface::ReleaseReference(surface);

    m_EngineCode = other.m_EngineCode;
    m_Energies = other.m_Energies;
    m_FileIndices = other.m_FileIndices;
    m_FrozenCoreElectrons = other.m_FrozenCoreElectrons;
    m_LevelCount = other.m_LevelCount;
    m_Occupations = other.m_Occupations;
    m_Selected = other.m_Selected;
    m_DisplayOrder = other.m_DisplayOrder;
    m_OrderMode = other.m_OrderMode;
    m_SurfaceMarks = other.m_SurfaceMarks;
    m_Symmetries = other.m_Symmetries;
    m_Levels = other.m_Levels;
    return *this;
}

CMOList::~CMOList()
{
    ReleaseHoldings();
}

bool CMOList::operator==(const CMOList& other) const
{
    // Energies are compared exactly, so a NaN makes a list unequal even to itself. Cutting the
    // labels to Count() leaves out those that Truncate kept beyond the end.
    return m_EngineCode == other.m_EngineCode && m_Energies == other.m_Energies
           && m_FileIndices == other.m_FileIndices && m_FrozenCoreElectrons == other.m_FrozenCoreElectrons
           && m_Occupations == other.m_Occupations && m_Selected == other.m_Selected
           && m_DisplayOrder == other.m_DisplayOrder && m_OrderMode == other.m_OrderMode
           && m_SurfaceMarks == other.m_SurfaceMarks && m_Symmetries.mid(0, Count()) == other.m_Symmetries.mid(0, Count());
}

double CMOList::Energy(int position) const
{
    // The range check guards two lookups, the order entry and the array element behind it. With
    // display order 2, 0, 1, position 0 reads the energy of orbital 2.
    return IsValidPosition(position) ? m_Energies[m_DisplayOrder[position]] : std::numeric_limits<double>::infinity();
}

void CMOList::SetEnergy(int position, double energy)
{
    if (IsValidPosition(position))
        m_Energies[m_DisplayOrder[position]] = energy;
}

int CMOList::Occupation(int position) const
{
    return IsValidPosition(position) ? m_Occupations[m_DisplayOrder[position]] : 0;
}

void CMOList::SetOccupation(int position, int kind)
{
    // The kind is stored unchecked. A value outside OccTypeEnum adds no electrons in ElectronsOf,
    // yet counts as occupied wherever the test is against Empty.
    if (IsValidPosition(position))
        m_Occupations[m_DisplayOrder[position]] = kind;
}

QString CMOList::Symmetry(int position) const
{
    return IsValidPosition(position) ? m_Symmetries[m_DisplayOrder[position]] : QString();
}

void CMOList::SetSymmetry(int position, const QString& label)
{
    if (IsValidPosition(position))
        m_Symmetries[m_DisplayOrder[position]] = label;
}

bool CMOList::IsSelected(int position) const
{
    return IsValidPosition(position) && m_Selected[m_DisplayOrder[position]];
}

void CMOList::SetSelected(int position, bool selected)
{
    if (IsValidPosition(position))
        m_Selected[m_DisplayOrder[position]] = selected;
}

int CMOList::SurfaceMark(int position) const
{
    return IsValidPosition(position) ? m_SurfaceMarks[m_DisplayOrder[position]] : -1;
}

void CMOList::SetSurfaceMark(int position, int mark)
{
    if (IsValidPosition(position))
        m_SurfaceMarks[m_DisplayOrder[position]] = mark;
}

int CMOList::FileIndex(int position) const
{
    return IsValidPosition(position) ? m_FileIndices[m_DisplayOrder[position]] : -1;
}

int CMOList::LevelOf(int position) const
{
    // Mapping the position through m_DisplayOrder, as the other getters do, would return the level
    // of a different position once the list is sorted.
    return IsValidPosition(position) ? m_Levels[position] : -1;
}

void CMOList::AddElectron(int position)
{
    if (IsValidPosition(position)) {
        // The reference writes straight into the array. A doubly occupied orbital matches neither
        // branch and stays full.
        int& kind = m_Occupations[m_DisplayOrder[position]];
        if (kind == Empty)
            kind = Single;
        else if (kind == Single)
            kind = Double;
    }
}

void CMOList::RemoveElectron(int position)
{
    if (IsValidPosition(position)) {
        // An empty orbital matches neither branch, so it stays empty.
        int& kind = m_Occupations[m_DisplayOrder[position]];
        if (kind == Double)
            kind = Single;
        else if (kind == Single)
            kind = Empty;
    }
}

void CMOList::Truncate(int count)
{
    if (count < 0 || count >= Count())
        return;
    // The cut goes by natural index, not by display position: orbitals with index count and above
    // go, wherever the display shows them. Cubes and surfaces made for them stay held.
    m_Energies.resize(count);
    m_FileIndices.resize(count);
    m_Occupations.resize(count);
    m_Selected.resize(count);
    m_SurfaceMarks.resize(count);
    m_Levels.resize(count);
    // The display order keeps the positions of the orbitals that remain, so
    // no position leads past the cut arrays.
    std::vector<int> order;
    // The remaining orbitals keep their relative order: display order 2, 0, 3, 1 cut to two
    // orbitals becomes 0, 1.
    for (int index : m_DisplayOrder) {
        if (index < count)
            order.push_back(index);
    }
    m_DisplayOrder = order;
}
