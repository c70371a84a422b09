// The view window's atom group editor: opened with or without a molecule,
// bound again whenever the window shows another molecule, and deleted with
// the window.

#include "graphics/windows/graphicview.h"

#include "dialogs/atomlist/atomgroupswidget.h"
#include "rbuilder/molecule/molecule.h"

CAtomGroupsWidget* CGraphicView::AtomGroupsWidget() const
{
    return qobject_cast<CAtomGroupsWidget*>(m_ToolWindows[AtomGroupsWindow].data());
}

void CGraphicView::ShowAtomGroupsEditor()
{
    OpenToolWindow(
        AtomGroupsWindow, nullptr, [](QWidget* parent) { return new CAtomGroupsWidget(parent); },
        [this](QWidget* window) { static_cast<CAtomGroupsWidget*>(window)->SetMolecule(m_Molecule.data()); });
    // Membership from the selection needs the selection editor's identity.
    if (CAtomGroupsWidget* groups = AtomGroupsWidget(); groups && AtomSelectionWidget() && m_Molecule)
        groups->FollowSelectionId(m_Molecule->ID());
}

void CGraphicView::FollowAtomGroupsEditor()
{
    CAtomGroupsWidget* groups = AtomGroupsWidget();
    if (!groups)
        return;
    groups->SetMolecule(m_Molecule.data());
    // The selection editor now keys its marks by this molecule's identity.
    if (AtomSelectionWidget() && m_Molecule)
        groups->FollowSelectionId(m_Molecule->ID());
}
