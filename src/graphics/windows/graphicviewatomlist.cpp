// The view window's atom list editor: opened with or without a molecule,
// bound again whenever the window shows another molecule, and deleted with
// the window.

#include "graphics/windows/graphicview.h"

#include "dialogs/atomlist/atomlisteditor.h"
#include "rbuilder/molecule/molecule.h"

void CGraphicView::ShowAtomListEditor(int columnView)
{
    // An editor already open keeps the user's columns, except that the
    // isotopologue masses are asked for explicitly.
    const bool created = !m_ToolWindows[AtomListWindow];
    OpenToolWindow(
        AtomListWindow, "atom_list_editor",
        [](QWidget* parent) {
            auto* editor = new CAtomListEditor(parent, "atom_list_editor", true);
            Q_CHECK_PTR(editor);
            return editor;
        },
        [this, created, columnView](QWidget* window) {
            auto* editor = static_cast<CAtomListEditor*>(window);
            editor->SetMolecule(m_Molecule.data());
            if (created || columnView == 7)
                editor->SetColumnView(columnView);
        });
}

void CGraphicView::FollowAtomListEditor()
{
    if (auto* editor = qobject_cast<CAtomListEditor*>(m_ToolWindows[AtomListWindow].data()))
        editor->SetMolecule(m_Molecule.data());
}
