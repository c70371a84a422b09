// The view window's calculation summary: opened from the Results menu for a
// molecule whose engine record has one, and bound to each molecule the
// window shows.

#include "graphics/windows/graphicview.h"

#include "dialogs/schemes/duvarsumdialog.h"
#include "io/results/resultdata.h"
#include "rbuilder/molecule/molecule.h"

void CGraphicView::ShowSummary()
{
    CResultData* record = m_Molecule ? m_Molecule->ResultData() : nullptr;
    if (!record || !record->HasSummary() || !record->AsDuvarResultData())
        return;
    OpenToolWindow(
        SummaryWindow, "duvar_sum_dialog",
        [](QWidget* parent) { return new CDuvarSumDialog(parent, "duvar_sum_dialog"); },
        [this](QWidget* window) { static_cast<CSumDialog*>(window)->SetMolecule(m_Molecule.data()); });
}

void CGraphicView::FollowSummary()
{
    if (auto* summary = qobject_cast<CSumDialog*>(m_ToolWindows[SummaryWindow].data()))
        summary->SetMolecule(m_Molecule.data());
}
