// The view window's "Point Group Symmetry" window: opened with or without a
// molecule and bound again whenever the window shows another molecule.

#include "graphics/windows/graphicview.h"

#include "dialogs/builder/pointgroupdialog.h"
#include "rbuilder/molecule/molecule.h"

void CGraphicView::ShowPointGroupDialog()
{
    OpenToolWindow(
        PointGroupWindow, "Point Group Dialog",
        [](QWidget* parent) { return new CPointGroupDialog(parent, "Point Group Dialog"); },
        [this](QWidget* window) { static_cast<CPointGroupDialog*>(window)->SetMolecule(m_Molecule.data()); });
}

void CGraphicView::FollowPointGroupDialog()
{
    if (auto* dialog = qobject_cast<CPointGroupDialog*>(m_ToolWindows[PointGroupWindow].data()))
        dialog->SetMolecule(m_Molecule.data());
}
