// The view window's NMR spectra window: opened only for an engine result
// record that holds shieldings, kept bound to the window's molecule, and
// asked for the values the views print beside the atoms.

#include "graphics/windows/graphicview.h"

#include "dialogs/plots/nmrspectra.h"
#include "io/results/duvarresultdata.h"
#include "rbuilder/molecule/molecule.h"

#include <cmath>

CNmrSpectra* CGraphicView::NmrSpectra() const
{
    return qobject_cast<CNmrSpectra*>(m_ToolWindows[NMRWindow].data());
}

void CGraphicView::ShowNMRSpectra()
{
    const CResultData* record = m_Molecule ? m_Molecule->ResultData() : nullptr;
    const CDuvarResultData* results = record ? record->AsDuvarResultData() : nullptr;
    if (!results || !results->hasNMRData)
        return;
    OpenToolWindow(
        NMRWindow, "nmr_spectra", [](QWidget* parent) { return new CNmrSpectra(parent, "nmr_spectra"); },
        [this](QWidget* window) { static_cast<CNmrSpectra*>(window)->SetMolecule(m_Molecule.data()); });
}

void CGraphicView::FollowNMRSpectra()
{
    if (CNmrSpectra* nmr = NmrSpectra())
        nmr->SetMolecule(m_Molecule.data());
}

double CGraphicView::NmrValueOfAtom(const CAtom* atom) const
{
    const CNmrSpectra* nmr = NmrSpectra();
    return nmr ? nmr->ShieldingInView(atom) : HUGE_VAL;
}
