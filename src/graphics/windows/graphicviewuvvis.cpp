// The view window's electronic spectra: opened only for a record with
// excited states, and kept bound to the window's molecule.

#include "graphics/windows/graphicview.h"

#include "dialogs/plots/uvvisspectra.h"
#include "io/results/resultdata.h"
#include "rbuilder/molecule/molecule.h"

void CGraphicView::ShowUVVisSpectra()
{
    const CResultData* record = m_Molecule ? m_Molecule->ResultData() : nullptr;
    if (!record || !record->HasUVVis())
        return;
    OpenToolWindow(
        UVVisWindow, "uvvis_spectra", [](QWidget* parent) { return new CUVVisSpectra(parent, "uvvis_spectra"); },
        [this](QWidget* window) { static_cast<CUVVisSpectra*>(window)->SetMolecule(m_Molecule.data()); });
}

void CGraphicView::FollowUVVisSpectra()
{
    if (auto* spectra = qobject_cast<CUVVisSpectra*>(m_ToolWindows[UVVisWindow].data()))
        spectra->SetMolecule(m_Molecule.data());
}
