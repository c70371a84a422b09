// The view window's molecule comparison tool: opened by the common pattern
// and bound to the group of the window's molecule.

#include "graphics/windows/graphicview.h"

#include "dialogs/preferences/comparemoleculeswidget.h"
#include "rbuilder/molecule/molecule.h"

void CGraphicView::ShowCompareMolecules()
{
    OpenToolWindow(
        CompareMoleculesWindow, nullptr, [this](QWidget* parent) { return new CCompareMoleculesWidget(this, parent); },
        [this](QWidget* window) {
            static_cast<CCompareMoleculesWidget*>(window)->SetMolGroup(m_Molecule ? m_Molecule->Group() : nullptr);
        });
}

void CGraphicView::FollowCompareMolecules()
{
    if (auto* compare = qobject_cast<CCompareMoleculesWidget*>(m_ToolWindows[CompareMoleculesWindow].data()))
        compare->SetMolGroup(m_Molecule ? m_Molecule->Group() : nullptr);
}
