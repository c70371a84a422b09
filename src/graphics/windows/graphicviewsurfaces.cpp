/*
 * Opens the surface dialog for a molecule whose result record can make surfaces, and passes
 * surfaces and contours on to the GL views. Adding and removing go to the views that
 * SingleAndActiveTileViews returns, whereas the queries look up the one view that belongs to the
 * surface's or contour's own molecule.
 */
#include "graphics/windows/graphicview.h"

#include "dialogs/surfaces/surfdialog.h"
#include "graphics/surfaces/contour.h"
#include "graphics/surfaces/surface.h"
#include "graphics/view/glviewwidget.h"
#include "io/results/resultdata.h"
#include "rbuilder/molecule/molecule.h"

void CGraphicView::ShowSurfDialog()
{
    CMolecule* molecule = m_Molecule.data();
    const CResultData* result = molecule ? molecule->ResultData() : nullptr;
    if (!result || !result->CanMakeSurfaces())
        return;
    // The binding function may hold the local molecule pointer because OpenToolWindow calls it
    // before returning and does not keep it.
    OpenToolWindow(
        SurfaceWindow, "surf_dialog",
        [this](QWidget* parent) { return new CSurfDialog(this, parent, "surf_dialog"); },
        [molecule](QWidget* window) { static_cast<CSurfDialog*>(window)->SetMolecule(molecule); });
}

CSurfDialog* CGraphicView::SurfDialog() const
{
    // An empty slot gives null here, so callers must test the result.
    return qobject_cast<CSurfDialog*>(m_ToolWindows[SurfaceWindow].data());
}

void CGraphicView::UpdateSurfDialog()
{
    if (CSurfDialog* dialog = SurfDialog())
        dialog->SetMolecule(m_Molecule.data());
}

bool CGraphicView::ShowsSurface(const CSurface* surface) const
{
    // A null surface, or one whose molecule has no view in this window, leads to false instead of
    // a call through a null pointer.
    CGLViewWidget* view = surface ? FindGLView(surface->Molecule()) : nullptr;
    return view && view->ShowsSurface(surface);
}

bool CGraphicView::ShowsContour(const CContour* contour) const
{
    CGLViewWidget* view = contour ? FindGLView(contour->Molecule()) : nullptr;
    return view && view->ShowsContour(contour);
}

void CGraphicView::AddSurface(CSurface* surface)
{
    for (CGLViewWidget* view : SingleAndActiveTileViews())
        view->AddSurface(surface, true);
}

void CGraphicView::AddContour(CContour* contour)
{
    for (CGLViewWidget* view : SingleAndActiveTileViews())
        view->AddContour(contour, true);
}

void CGraphicView::RemoveSurface(CSurface* surface)
{
    for (CGLViewWidget* view : SingleAndActiveTileViews())
        view->RemoveSurface(surface);
}

void CGraphicView::RemoveContour(CContour* contour)
{
    for (CGLViewWidget* view : SingleAndActiveTileViews())
        view->RemoveContour(contour);
}
