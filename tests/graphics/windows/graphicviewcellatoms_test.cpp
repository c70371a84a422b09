// The atom list inside a view window's cell editor: its marks count in the
// window's view key, after those of the window's own atom list editor, and
// the point-at-atom click points it at the atom while its page shows.

#include "dialogs/atomlist/atomlisteditor.h"
#include "dialogs/cell/pbcdialog.h"
#include "dialogs/tables/table.h"
#include "graphics/windows/graphicview.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"

#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

constexpr int PointAtAtomClick = 4;

// Hands the molecule the atom "under the mouse".
class PickingView : public CGraphicView
{
public:
    CRepAtom PickAtom(int, int) override { return CRepAtom{atom, 0, 0}; }
    CAtom* atom = nullptr;
};

TEST(CellEditorAtomList, ItsMarksCountSecondAndTheClickPointsItAtTheAtomOnItsPage)
{
    CMolecule molecule;
    molecule.GetPBCData()->SetLatticeDimension(3, false);
    for (double x : {0.5, 1.5, 2.5})
        molecule.InsertAtom(new CAtom(6, x, 1, 1), false, false);
    PickingView view;
    view.SetMolecule(&molecule);
    QList<BRUtil_UniqueID> keys;
    EXPECT_FALSE(view.CollectViewKeys(keys)) << "no tool window yet";

    view.ShowPBCDialog();
    auto* cell = qobject_cast<CPBCDialog*>(view.ToolWindow(CGraphicView::PBCWindow));
    ASSERT_NE(cell, nullptr);
    CAtomListEditor* atoms = cell->AtomListEditor();
    ASSERT_NE(atoms, nullptr);
    EXPECT_TRUE(view.CollectViewKeys(keys));
    EXPECT_EQ(keys, QList<BRUtil_UniqueID>{atoms->MarksClient()});
    // The view's own atom list editor comes first.
    view.ShowAtomListEditor(0);
    auto* list = qobject_cast<CAtomListEditor*>(view.ToolWindow(CGraphicView::AtomListWindow));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(view.CollectViewKeys(keys));
    EXPECT_EQ(keys, (QList<BRUtil_UniqueID>{list->MarksClient(), atoms->MarksClient()}));
    list->hide();

    cell->show();
    view.atom = molecule.GetAtomList()->AtomAt(2);
    cell->TabWidget()->setCurrentIndex(CPBCDialog::SymmetryPage);
    const int before = atoms->Table()->currentRow();
    EXPECT_TRUE(molecule.HandleClick(5, 5, 0, PointAtAtomClick, &view, false));
    EXPECT_EQ(atoms->Table()->currentRow(), before) << "the list is not on show";

    cell->TabWidget()->setCurrentIndex(CPBCDialog::ContentsPage);
    EXPECT_TRUE(molecule.HandleClick(5, 5, 0, PointAtAtomClick, &view, false));
    EXPECT_EQ(atoms->Table()->currentRow(), 2);
}

} // namespace
