// The view window's atom list editor: opened with or without a molecule,
// bound again whenever the window shows another molecule, and deleted with
// the window.

#include "graphics/graphicview.h"

#include "dialogs/atomlisteditor.h"
#include "rbuilder/molecule.h"

void CGraphicView::ShowAtomListEditor(int columnView)
{
    // Every column shows until the editor has its column views; the request
    // is applied there once they exist.
    Q_UNUSED(columnView);
    OpenToolWindow(
        AtomListWindow, "atom_list_editor",
        [](QWidget* parent) {
            auto* editor = new CAtomListEditor(parent, "atom_list_editor", true);
            Q_CHECK_PTR(editor);
            return editor;
        },
        [this](QWidget* window) { static_cast<CAtomListEditor*>(window)->SetMolecule(m_Molecule.data()); });
}

void CGraphicView::FollowAtomListEditor()
{
    if (auto* editor = qobject_cast<CAtomListEditor*>(m_ToolWindows[AtomListWindow].data()))
        editor->SetMolecule(m_Molecule.data());
}
