// The view window's periodic-cell and PDB editors: opened with or without a
// molecule and bound again whenever the window shows another molecule.

#include "graphics/windows/graphicview.h"

#include "dialogs/cell/pbcdialog.h"
#include "dialogs/pdb/pdbsseditor.h"
#include "rbuilder/molecule/molecule.h"

void CGraphicView::ShowPBCDialog()
{
    OpenToolWindow(
        PBCWindow, "PBC Dialog", [](QWidget* parent) { return new CPBCDialog(parent, "PBC Dialog"); },
        [this](QWidget* window) { static_cast<CPBCDialog*>(window)->SetMolecule(m_Molecule.data()); });
}

namespace {

// Both PDB editors take the molecule, then their stored column set.
void BindPDBEditor(QWidget* window, CMolecule* molecule)
{
    auto* editor = static_cast<CPDBTableEditor*>(window);
    editor->SetMolecule(molecule);
    editor->SetColumnView(1);
}

} // namespace

void CGraphicView::ShowPDBResidueEditor()
{
    OpenToolWindow(
        PDBResidueWindow, nullptr, [](QWidget* parent) { return new CPDBResidueEditor(parent, nullptr, true); },
        [this](QWidget* window) { BindPDBEditor(window, m_Molecule.data()); });
}

void CGraphicView::ShowPDBSecondaryStructureEditor()
{
    OpenToolWindow(
        PDBSecondaryStructureWindow, nullptr,
        [](QWidget* parent) { return new CPDBSecondaryStructureEditor(parent, nullptr, true); },
        [this](QWidget* window) { BindPDBEditor(window, m_Molecule.data()); });
}

void CGraphicView::FollowCellAndPDBEditors()
{
    if (auto* cell = qobject_cast<CPBCDialog*>(m_ToolWindows[PBCWindow].data()))
        cell->SetMolecule(m_Molecule.data());
    for (ToolWindowKind kind : {PDBResidueWindow, PDBSecondaryStructureWindow})
        if (auto* editor = qobject_cast<CPDBTableEditor*>(m_ToolWindows[kind].data()))
            editor->SetMolecule(m_Molecule.data());
}
