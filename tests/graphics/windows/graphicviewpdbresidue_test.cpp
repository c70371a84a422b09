// The PDB residue editor beside a view window: the View menu's commands on
// the highlighted residues and the exchange of selections between table rows
// and the view's atom selection editor, which act only for the molecule that
// the active view shows.

#include "../viewsupport.h"
#include "../../dialogs/pdb/pdbresupport.h"
#include "dialogs/atomlist/atomselectionwidget.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "tablesupport.h"

#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testviews::ViewWindows;

std::vector<CAtom*> ViewPDBREResidueAtoms(CMolecule* molecule, int residue)
{
    std::vector<CAtom*> atoms;
    CAtomList* list = molecule->GetAtomList();
    for (int i = 0; i < list->Count(); ++i) {
        if (list->AtomAt(i)->GetPDBData().m_ResidueIndex == residue)
            atoms.push_back(list->AtomAt(i));
    }
    return atoms;
}

std::vector<int> ViewPDBRESelectedRows(const CPDBResidueEditor& editor)
{
    std::vector<int> rows;
    for (int row = 0; row < editor.Table()->numRows(); ++row) {
        if (editor.Table()->IsVisibleRowSelected(row))
            rows.push_back(row);
    }
    return rows;
}

// Two molecules read from the peptide file, the first in an active, drawn
// view window; the residue editors' settings start afresh.
class ViewPDBResidueEditor : public ViewWindows
{
protected:
    void SetUp() override
    {
        CPDBResidueEditor::WriteSettings();
        editor = std::make_unique<CPDBResidueEditor>();
        group = Group(2);
        for (int m = 0; m < 2; ++m)
            files.push_back(std::make_unique<pdbresupport::PDBREFile>(*group->MoleculeAt(m),
                                                                      QStringLiteral("residues.pdb")));
        window = Open(group);
        window->resize(300, 300);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        GlobalViewCtrl()->SetActiveView(window, false, false);
        view = window->SingleGLView();
        view->FitToWindow(true, false);
        view->updateGL();
        selection = window->AtomSelectionWidget();
        ASSERT_NE(selection, nullptr);
        ASSERT_EQ(selection->Molecule(), group->MoleculeAt(0));
    }
    void TearDown() override
    {
        editor.reset();
        ViewWindows::TearDown();
        files.clear();
        CPDBResidueEditor::WriteSettings();
    }
    void Choose(QMenu* menu, int id) { CPDBTableEditor::MenuItem(menu, id)->trigger(); }
    void Highlight(CMolecule* molecule, int residue)
    {
        for (CAtom* atom : ViewPDBREResidueAtoms(molecule, residue)) {
            CAtomMarkMap marks = atom->GetMarks();
            marks.SetHighlighted(true, editor->EditorID());
            atom->SetMarks(marks);
        }
    }

    testsupport::ScopedSettingsStore store;
    std::vector<std::unique_ptr<pdbresupport::PDBREFile>> files;
    CMolGroup* group = nullptr;
    CGraphicView* window = nullptr;
    CGLViewWidget* view = nullptr;
    CAtomSelectionWidget* selection = nullptr;
    std::unique_ptr<CPDBResidueEditor> editor;
};

TEST_F(ViewPDBResidueEditor, HighlightedResiduesAreCentredAndSelectedOnlyInTheActiveViewsMolecule)
{
    for (int m : { 1, 0 }) {
        CMolecule* molecule = group->MoleculeAt(m);
        editor->SetMolecule(molecule);
        Highlight(molecule, 2);
        // The plain average of the highlighted residue's atoms.
        const std::vector<CAtom*> lysine = ViewPDBREResidueAtoms(molecule, 2);
        double centre[3] = { 0.0, 0.0, 0.0 };
        for (const CAtom* atom : lysine) {
            for (int k = 0; k < 3; ++k)
                centre[k] += atom->Position()[k] / double(lysine.size());
        }
        double before[3], after[3];
        view->Project(centre, before);
        Choose(editor->ViewMenu(), CPDBTableEditor::CenterItem);
        view->Project(centre, after);
        Choose(editor->ViewMenu(), CPDBTableEditor::SelectHighlightedItem);
        if (m == 1) {
            EXPECT_NEAR(after[0], before[0], 1e-6);
            EXPECT_NEAR(after[1], before[1], 1e-6);
            EXPECT_EQ(selection->CountSelectedAtoms(true), 0);
            for (const CAtom* atom : lysine)
                EXPECT_FALSE(atom->HasSelectionData());
            continue;
        }
        EXPECT_NEAR(after[0], view->width() / 2.0, 1.0);
        EXPECT_NEAR(after[1], view->height() / 2.0, 1.0);
        EXPECT_EQ(selection->CountSelectedAtoms(true), int(lysine.size()));
        for (const CAtom* atom : lysine)
            EXPECT_TRUE(selection->IsGenerallySelected(atom));
        Choose(editor->ViewMenu(), CPDBTableEditor::DeselectHighlightedItem);
        EXPECT_EQ(selection->CountSelectedAtoms(true), 0);
    }
}

TEST_F(ViewPDBResidueEditor, RowsAndAtomSelectionsPassBetweenTheTableAndTheActiveView)
{
    CMolecule* shown = group->MoleculeAt(0);
    CMolecule* other = group->MoleculeAt(1);
    editor->SetMolecule(shown);
    editor->show();

    // The lysine's and a water's atoms selected in the view add their rows
    // to the row already selected.
    std::vector<CAtom*> atoms = ViewPDBREResidueAtoms(shown, 2);
    atoms.push_back(ViewPDBREResidueAtoms(shown, 6).front());
    selection->SelectAtoms(atoms);
    testsupport::SelectRows(editor->Table(), { 3 });
    Choose(editor->RowsMenu(), CPDBTableEditor::SelectRowsOfSelectedAtomsItem);
    EXPECT_EQ(ViewPDBRESelectedRows(*editor), (std::vector<int>{ 1, 3, 5 }));

    // Rows 1 and 3 (glycine and histidine) give the view their atoms; nothing
    // is deselected.
    testsupport::SelectRows(editor->Table(), { 0, 2 });
    Choose(editor->RowsMenu(), CPDBTableEditor::SelectAtomsOfSelectedRowsItem);
    const size_t expected = atoms.size() + ViewPDBREResidueAtoms(shown, 1).size()
                            + ViewPDBREResidueAtoms(shown, 3).size();
    EXPECT_EQ(selection->CountSelectedAtoms(true), int(expected));
    for (int residue : { 1, 2, 3 }) {
        for (const CAtom* atom : ViewPDBREResidueAtoms(shown, residue))
            EXPECT_TRUE(selection->IsGenerallySelected(atom)) << residue;
    }

    // Bound to a molecule that the active view does not show, neither
    // exchange acts: its atoms get no selection under the other's key.
    editor->SetMolecule(other);
    testsupport::SelectRows(editor->Table(), { 4 });
    Choose(editor->RowsMenu(), CPDBTableEditor::SelectRowsOfSelectedAtomsItem);
    EXPECT_EQ(ViewPDBRESelectedRows(*editor), std::vector<int>{ 4 });
    Choose(editor->RowsMenu(), CPDBTableEditor::SelectAtomsOfSelectedRowsItem);
    EXPECT_EQ(selection->CountSelectedAtoms(true), int(expected));
    for (const CAtom* atom : ViewPDBREResidueAtoms(other, 5))
        EXPECT_FALSE(atom->HasSelectionData());
}

} // namespace
