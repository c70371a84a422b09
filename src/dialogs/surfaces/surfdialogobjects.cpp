// The surface and contour actions of the surfaces dialog: show, hide and
// remove, and the withdrawal of a failed build.

#include "dialogs/surfaces/surfdialog.h"

#include "dialogs/surfaces/contourdialog.h"
#include "graphics/surfaces/contour.h"
#include "graphics/surfaces/surface.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/trace.h"

#include <QDebug>

#include <exception>

// The dialog is created on first use and kept, so its signal is connected once and one answer does
// not run the slot twice. show() returns at once; the choices are handled later in
// ContourDialogDoneSlot.
void CSurfDialog::CreateContour()
{
    try {
        if (!m_ContourDialog) {
            m_ContourDialog = new CContourDialog(this);
            connect(m_ContourDialog, &CContourDialog::DoneSignal, this, &CSurfDialog::ContourDialogDoneSlot);
        }
        m_ContourDialog->show();
    } catch (const std::exception&) {
        qCDebug(VelorixTrace) << "CSurfDialog::CreateContour() exception";
    }
}

// Adds the current surface to this dialog's window without touching the molecule's list. A surface
// already shown is left alone, so it is not added twice.
void CSurfDialog::ShowSurface()
{
    if (!m_View || !m_CurrentSurface || m_View->ShowsSurface(m_CurrentSurface))
        return;
    m_View->AddSurface(m_CurrentSurface);
    m_View->RefreshViews(m_Molecule.data(), true, false);
    FillSurfaceList();
}

// Takes the surface out of this window alone; it stays in the molecule's list and can be shown
// again by ShowSurface.
void CSurfDialog::HideSurface()
{
    if (!m_View || !m_View->ShowsSurface(m_CurrentSurface))
        return;
    m_View->RemoveSurface(m_CurrentSurface);
    m_View->RefreshViews(m_Molecule.data(), true, false);
    FillSurfaceList();
}

void CSurfDialog::ShowContour()
{
    if (!m_View || !m_CurrentContour || m_View->ShowsContour(m_CurrentContour))
        return;
    m_View->AddContour(m_CurrentContour);
    m_View->RefreshViews(m_Molecule.data(), true, false);
    FillContourList();
}

void CSurfDialog::HideContour()
{
    if (!m_View || !m_View->ShowsContour(m_CurrentContour))
        return;
    m_View->RemoveContour(m_CurrentContour);
    m_View->RefreshViews(m_Molecule.data(), true, false);
    FillContourList();
}

// Unlike HideSurface, this removes the surface from the molecule as well. With no current surface
// the dialogs are still refreshed and the lists purged.
void CSurfDialog::RemoveSurface()
{
    CMolecule* molecule = m_Molecule.data();
    if (!molecule)
        return;
    if (CSurface* surface = m_CurrentSurface) {
        // The window lets go of the surface before the molecule does, so it is not left drawing
        // something that has been removed.
        if (m_View && m_View->ShowsSurface(surface))
            m_View->RemoveSurface(surface);
        molecule->RemoveSurface(surface);
        // The selection moves to whatever the molecule now has under its cursor, replacing the
        // pointer to the removed surface.
        m_CurrentSurface = molecule->SurfaceCursor();
        FillSurfaceList();
    }
    GlobalViewCtrl()->UpdateSurfDialogs(molecule);
    GlobalViewCtrl()->PurgeSurfaceLists(molecule, false);
}

// Follows the same order as RemoveSurface: window, molecule, new selection, then the other
// dialogs.
void CSurfDialog::RemoveContour()
{
    CMolecule* molecule = m_Molecule.data();
    if (!molecule)
        return;
    if (CContour* contour = m_CurrentContour) {
        if (m_View && m_View->ShowsContour(contour))
            m_View->RemoveContour(contour);
        molecule->RemoveContour(contour);
        m_CurrentContour = molecule->ContourCursor();
        FillContourList();
    }
    GlobalViewCtrl()->UpdateSurfDialogs(molecule);
    GlobalViewCtrl()->PurgeSurfaceLists(molecule, false);
}

// Receives the end of each build this dialog started. Success just refreshes the lists, since the
// surface was listed when the build began; failure withdraws it from window and molecule first.
void CSurfDialog::SurfaceDoneSlot(CSurface* surface, bool ok)
{
    CMolecule* molecule = m_Molecule.data();
    if (!surface)
        return;
    // The group-wide creation leaves surfaces of other molecules building:
    // each is withdrawn from its own molecule's list.
    if (CMolecule* owner = surface->Molecule())
        molecule = owner;
    if (!ok) {
        if (!molecule || molecule->Surfaces().empty())
            return;
        // Noted before the removal, as m_CurrentSurface changes only if it was the failed surface.
        // A failure elsewhere in the group thus leaves the user's selection alone.
        const bool wasCurrent = surface == m_CurrentSurface;
        if (m_View && m_View->ShowsSurface(surface))
            m_View->RemoveSurface(surface);
        molecule->RemoveSurface(surface);
        if (wasCurrent)
            m_CurrentSurface = molecule->SurfaceCursor();
    }
    FillSurfaceList();
    GlobalViewCtrl()->UpdateSurfDialogs(molecule);
    GlobalViewCtrl()->PurgeSurfaceLists(molecule, true);
}

void CSurfDialog::ContourDoneSlot(CContour* contour, bool ok)
{
    CMolecule* molecule = m_Molecule.data();
    if (!contour)
        return;
    // The dialog may have moved to another molecule while the contour built:
    // it is withdrawn from its own molecule's list.
    if (CMolecule* owner = contour->Molecule())
        molecule = owner;
    if (!molecule)
        return;
    if (!ok) {
        // A failed contour that is not the selected one must not move the selection, so this is
        // compared before anything is removed.
        const bool wasCurrent = contour == m_CurrentContour;
        if (m_View && m_View->ShowsContour(contour))
            m_View->RemoveContour(contour);
        molecule->RemoveContour(contour);
        if (wasCurrent)
            m_CurrentContour = molecule->ContourCursor();
    }
    FillContourList();
    GlobalViewCtrl()->UpdateSurfDialogs(molecule);
    GlobalViewCtrl()->PurgeSurfaceLists(molecule, true);
}
