// The point-at-atom click with a view window's residue editor open: it
// toggles the highlight of the picked atom's residue while the editor shows,
// and leaves atoms without residues alone.

#include "../../dialogs/pdb/pdbresupport.h"
#include "graphics/windows/graphicview.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/pdb/pdbatomdata.h"

#include <gtest/gtest.h>

namespace {

constexpr int PDBPointAtAtomClick = 4;

// Hands the molecule the atom "under the mouse".
class PDBPickingView : public CGraphicView
{
public:
    CRepAtom PickAtom(int, int) override { return CRepAtom{ atom, 0, 0 }; }
    CAtom* atom = nullptr;
};

TEST(ViewPDBResidueClick, ThePickedAtomsResidueIsToggledWhileTheEditorShows)
{
    testsupport::ScopedSettingsStore store;
    CPDBResidueEditor::WriteSettings();
    CMolecule molecule;
    pdbresupport::PDBREFile file(molecule, QStringLiteral("residues.pdb"));
    PDBPickingView view;
    view.SetMolecule(&molecule);
    view.ShowPDBResidueEditor();
    auto* editor = qobject_cast<CPDBResidueEditor*>(view.ToolWindow(CGraphicView::PDBResidueWindow));
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->Molecule(), &molecule);
    CAtomList* atoms = molecule.GetAtomList();
    CAtom* lysine = nullptr;
    for (int i = 0; i < atoms->Count() && !lysine; ++i) {
        if (atoms->AtomAt(i)->GetPDBData().m_ResidueIndex == 2)
            lysine = atoms->AtomAt(i);
    }
    ASSERT_NE(lysine, nullptr);
    auto highlighted = [&] { return lysine->GetMarks().IsHighlighted(editor->EditorID()); };

    editor->show();
    view.atom = lysine;
    EXPECT_TRUE(molecule.HandleClick(5, 5, 0, PDBPointAtAtomClick, &view, false));
    EXPECT_TRUE(highlighted());
    EXPECT_EQ(editor->Table()->currentRow(), 1);
    EXPECT_TRUE(molecule.HandleClick(5, 5, 0, PDBPointAtAtomClick, &view, false));
    EXPECT_FALSE(highlighted());

    // An atom without residue, and a hidden editor, change nothing.
    auto* loose = new CAtom(6, 30.0, 0.0, 0.0);
    molecule.InsertAtom(loose, false, false);
    view.atom = loose;
    EXPECT_TRUE(molecule.HandleClick(5, 5, 0, PDBPointAtAtomClick, &view, false));
    editor->hide();
    view.atom = lysine;
    EXPECT_TRUE(molecule.HandleClick(5, 5, 0, PDBPointAtAtomClick, &view, false));
    EXPECT_FALSE(highlighted());
    view.SetMolecule(nullptr);
    CPDBResidueEditor::WriteSettings();
}

} // namespace
