// The molecule's cubes, isosurfaces and contour planes. The lists own their
// entries; every change renews the surfaces dialogs that show the molecule.

#include "rbuilder/molecule.h"

#include "dialogs/modialog.h"
#include "graphics/contour.h"
#include "graphics/cube.h"
#include "graphics/surface.h"
#include "graphics/viewctrl.h"
#include "io/resultdata.h"

#include <algorithm>

namespace {

template <typename T>
bool Listed(const std::vector<std::unique_ptr<T>>& list, const T* item)
{
    return std::any_of(list.begin(), list.end(), [item](const std::unique_ptr<T>& entry) { return entry.get() == item; });
}

// Takes the item out of the list, which deletes it; false when not listed.
template <typename T>
bool Erase(std::vector<std::unique_ptr<T>>& list, const T* item)
{
    auto at = std::find_if(list.begin(), list.end(), [item](const std::unique_ptr<T>& entry) { return entry.get() == item; });
    if (at == list.end())
        return false;
    list.erase(at);
    return true;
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
    if (cube && Erase(m_Cubes, cube))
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
    if (!surface || !Erase(m_Surfaces, surface))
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
    if (contour && Erase(m_Contours, contour))
        GlobalViewCtrl()->UpdateSurfDialogs(this);
}
