// The molecule's cubes, isosurfaces and contour planes. The lists own their
// entries; every change renews the surfaces dialogs that show the molecule.

#include "rbuilder/molecule/molecule.h"

#include "dialogs/orbitals/modialog.h"
#include "graphics/surfaces/contour.h"
#include "graphics/surfaces/cube.h"
#include "graphics/surfaces/surface.h"
#include "graphics/windows/viewctrl.h"
#include "io/results/resultdata.h"

#include <algorithm>

namespace {

template <typename T>
bool Listed(const std::vector<std::unique_ptr<T>>& list, const T* item)
{
    return std::any_of(list.begin(), list.end(), [item](const std::unique_ptr<T>& entry) { return entry.get() == item; });
}

template <typename T>
int PositionOf(const std::vector<std::unique_ptr<T>>& list, const T* item)
{
    auto at = std::find_if(list.begin(), list.end(), [item](const std::unique_ptr<T>& entry) { return entry.get() == item; });
    return at == list.end() ? -1 : int(at - list.begin());
}

// Takes the item out of the list, which deletes it; false when not listed.
// A cursor on it moves to the entry that followed it, or to the new last one.
template <typename T>
bool Erase(std::vector<std::unique_ptr<T>>& list, const T* item, int& cursor)
{
    const int position = PositionOf(list, item);
    if (position < 0)
        return false;
    list.erase(list.begin() + position);
    if (cursor > position || cursor >= int(list.size()))
        --cursor;
    return true;
}

template <typename T>
T* EntryAt(const std::vector<std::unique_ptr<T>>& list, int cursor)
{
    if (list.empty())
        return nullptr;
    return cursor >= 0 && cursor < int(list.size()) ? list[std::size_t(cursor)].get() : list.front().get();
}

template <typename T>
void Remember(const std::vector<std::unique_ptr<T>>& list, const T* item, int& cursor)
{
    const int position = PositionOf(list, item);
    if (position >= 0)
        cursor = position;
}

} // namespace

bool CMolecule::KeepsResultSurfaces() const
{
    return m_ResultData && m_ResultData->CanMakeSurfaces() && !m_OrbitalSource;
}

void CMolecule::AddCubeSlot(CCube* cube)
{
    if (!cube)
        return;
    // The list owns every cube of the chain separately, so the links go: a
    // removed cube must not stay reachable from the one before it. A cube
    // already listed (a chain handed over twice, or a looping chain) is not
    // taken a second time, which would delete it twice.
    while (cube && !Listed(m_Cubes, cube)) {
        CCube* following = cube->next;
        cube->next = nullptr;
        m_Cubes.emplace_back(cube);
        cube = following;
    }
    GlobalViewCtrl()->UpdateSurfDialogs(this);
}

bool CMolecule::AddCubes(CCube* cube, bool resultsOnly)
{
    if (!cube || (resultsOnly && !KeepsResultSurfaces()))
        return false;
    AddCubeSlot(cube);
    return true;
}

void CMolecule::RemoveCube(CCube* cube)
{
    if (cube && Erase(m_Cubes, cube, m_CubeCursor))
        GlobalViewCtrl()->UpdateSurfDialogs(this);
}

CCube* CMolecule::CubeForMO(int number) const
{
    if (!KeepsResultSurfaces())
        return nullptr;
    for (const std::unique_ptr<CCube>& cube : m_Cubes) {
        if (cube->MONumber() == number)
            return cube.get();
    }
    return nullptr;
}

bool CMolecule::AddSurface(CSurface* surface, bool resultsOnly)
{
    if (!surface || (resultsOnly && !KeepsResultSurfaces()))
        return false;
    if (!Listed(m_Surfaces, surface))
        m_Surfaces.emplace_back(surface);
    GlobalViewCtrl()->UpdateSurfDialogs(this);
    if (CMODialog* dialog = MODialog())
        dialog->UpdateCurrentList(true);
    return true;
}

void CMolecule::RemoveSurface(CSurface* surface)
{
    if (!surface || !Erase(m_Surfaces, surface, m_SurfaceCursor))
        return;
    GlobalViewCtrl()->UpdateSurfDialogs(this);
    if (CMODialog* dialog = MODialog())
        dialog->UpdateCurrentList(true);
}

CSurface* CMolecule::FindMOSurface(int number, double isoValue) const
{
    if (!KeepsResultSurfaces())
        return nullptr;
    for (const std::unique_ptr<CSurface>& surface : m_Surfaces) {
        if (surface->MONumber() == number && surface->IsoValueAt(0) == isoValue)
            return surface.get();
    }
    return nullptr;
}

bool CMolecule::AddContour(CContour* contour, bool resultsOnly)
{
    if (!contour || (resultsOnly && !KeepsResultSurfaces()))
        return false;
    if (!Listed(m_Contours, contour))
        m_Contours.emplace_back(contour);
    GlobalViewCtrl()->UpdateSurfDialogs(this);
    return true;
}

void CMolecule::RemoveContour(CContour* contour)
{
    if (contour && Erase(m_Contours, contour, m_ContourCursor))
        GlobalViewCtrl()->UpdateSurfDialogs(this);
}

CCube* CMolecule::CubeCursor() const
{
    return EntryAt(m_Cubes, m_CubeCursor);
}

CSurface* CMolecule::SurfaceCursor() const
{
    return EntryAt(m_Surfaces, m_SurfaceCursor);
}

CContour* CMolecule::ContourCursor() const
{
    return EntryAt(m_Contours, m_ContourCursor);
}

void CMolecule::SetCubeCursor(const CCube* cube)
{
    Remember(m_Cubes, cube, m_CubeCursor);
}

void CMolecule::SetSurfaceCursor(const CSurface* surface)
{
    Remember(m_Surfaces, surface, m_SurfaceCursor);
}

void CMolecule::SetContourCursor(const CContour* contour)
{
    Remember(m_Contours, contour, m_ContourCursor);
}
