// The cubes and surfaces made for the orbitals of a list, shared with the
// list's copies through their reference counts.

#include "dialogs/orbitals/molist.h"

#include "graphics/surfaces/cube.h"
#include "graphics/surfaces/surface.h"

void CMOList::ReleaseHoldings()
{
    const QList<CCube*> cubes = m_Cubes;
    const QList<CSurface*> surfaces = m_Surfaces;
    m_Cubes.clear();
    m_Surfaces.clear();
    for (CCube* cube : cubes)
        CCube::ReleaseReference(cube);
    for (CSurface* surface : surfaces)
        CSurface::ReleaseReference(surface);
}

void CMOList::AddCubeChain(CCube* cube)
{
    // Each cube is held on its own, so the chain's links go: a cube freed by
    // its last holder must not stay reachable from the one before it. Cutting
    // every link walked also ends a chain that loops; a cube listed already
    // is not taken twice.
    while (cube) {
        CCube* following = cube->next;
        cube->next = nullptr;
        if (!m_Cubes.contains(cube)) {
            m_Cubes.append(cube);
            CCube::AddReference(cube);
        }
        cube = following;
    }
}

CCube* CMOList::CubeForMO(int number) const
{
    for (CCube* cube : m_Cubes) {
        if (cube->MONumber() == number)
            return cube;
    }
    return nullptr;
}

void CMOList::AddSurface(CSurface* surface)
{
    if (!surface || m_Surfaces.contains(surface))
        return;
    m_Surfaces.append(surface);
    CSurface::AddReference(surface);
}

void CMOList::RemoveSurface(CSurface* surface)
{
    if (surface && m_Surfaces.removeOne(surface))
        CSurface::ReleaseReference(surface);
}

CSurface* CMOList::FindSurface(int number, double isovalue) const
{
    for (CSurface* surface : m_Surfaces) {
        if (surface->MONumber() == number && surface->IsoValue() == isovalue)
            return surface;
    }
    return nullptr;
}

bool CMOList::ContainsSurface(const CSurface* surface) const
{
    return surface && m_Surfaces.contains(const_cast<CSurface*>(surface));
}
