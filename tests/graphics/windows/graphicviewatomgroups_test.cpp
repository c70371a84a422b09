// A view window's atom group editor: made once in the window's show-hide
// group, following the window's molecule and its selection identity, and
// deleted with the window.

#include "../viewsupport.h"
#include "dialogs/atomlist/atomgroupswidget.h"
#include "dialogs/atomlist/atomselectionwidget.h"
#include "dialogs/tables/table.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/showhidegroup.h"

#include <QCheckBox>
#include <QPointer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using testviews::ViewWindows;

// Gives the molecule two atoms of element 6, at x = 0 and x = 1.5. Their tags are 1 and 2, one
// more than their indexes.
void TwoCarbons(CMolecule* molecule)
{
    CAtomList* atoms = molecule->GetAtomList();
    atoms->Reset(2);
    for (int i = 0; i < 2; ++i) {
        atoms->AtomAt(i)->Set(6, 1.5 * i, 0, 0);
        atoms->AtomAt(i)->SetTag(i + 1);
    }
}

TEST_F(ViewWindows, TheAtomGroupEditorOpensOnceFollowsTheMoleculeAndItsSelection)
{
    CMolGroup* group = Group(2);
    // Both molecules need atoms, because the test makes a selection in each of them.
    TwoCarbons(group->MoleculeAt(0));
    TwoCarbons(group->MoleculeAt(1));
    CGraphicView* view = Open(group);
    view->ShowAtomGroupsEditor();
    CAtomGroupsWidget* editor = view->AtomGroupsWidget();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->isWindow());
    EXPECT_EQ(editor->Molecule(), view->Molecule());
    EXPECT_GE(view->ShowHideGroup()->FindSlave(editor), 0);
    EXPECT_EQ(editor->windowTitle(), view->CaptionPrefix() + QStringLiteral("Atom Group Editor"));

    // The view window made its selection editor first: the group editor
    // follows the molecule's selection.
    CAtomSelectionWidget* selection = view->AtomSelectionWidget();
    ASSERT_NE(selection, nullptr);
    CAtomList* atoms = view->Molecule()->GetAtomList();
    selection->SelectAtoms({atoms->AtomAt(0)});
    EXPECT_TRUE(editor->HaveSelection());

    // Another molecule of the group: bound, and its selection followed too.
    view->SetMolNum(2);
    EXPECT_EQ(editor->Molecule(), group->MoleculeAt(1));
    // The same selection widget now works on the second molecule. The editor has to pick up this
    // selection as well, not stay with that of the molecule it was bound to first.
    selection->SelectAtoms({group->MoleculeAt(1)->GetAtomList()->AtomAt(0)});
    EXPECT_TRUE(editor->HaveSelection());

    // Closing must only hide the editor: showing it again has to give the same object, not a
    // second one.
    editor->close();
    view->ShowAtomGroupsEditor();
    EXPECT_EQ(view->AtomGroupsWidget(), editor);
    EXPECT_TRUE(editor->isVisible());

    // Becomes null when the editor is deleted, which shows that closing the view window takes the
    // editor along.
    QPointer<CAtomGroupsWidget> watched = editor;
    GlobalViewCtrl()->CloseWindow(view);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(ViewWindows, TheAtomGroupEditorUsesItsOwnWindowsSelectionWhenAnotherIsActive)
{
    CMolGroup* first = Group(1);
    CMolGroup* second = Group(1);
    TwoCarbons(first->MoleculeAt(0));
    TwoCarbons(second->MoleculeAt(0));
    CGraphicView* own = Open(first);
    CGraphicView* other = Open(second);
    own->ShowAtomSelectionEditor();
    own->ShowAtomGroupsEditor();
    other->ShowAtomSelectionEditor();
    // The other window is made active on purpose: an editor that asked for the active window's
    // selection would now use the wrong one.
    GlobalViewCtrl()->SetActiveView(other, false, true);
    CAtomGroupsWidget* editor = own->AtomGroupsWidget();
    CAtomSelectionWidget* ownSelection = own->AtomSelectionWidget();
    CAtomSelectionWidget* otherSelection = other->AtomSelectionWidget();
    CAtomList* atoms = own->Molecule()->GetAtomList();
    CAtomGroupList& groups = atoms->GetGroups();
    // The 2 is the tag of the second atom, as the list has only the indexes 0 and 1. The group
    // thus has one atom to mark, which gives the count of 1 below.
    groups[size_t(groups.FindGroup(QStringLiteral("Korvane Fragment"), QStringLiteral("Korvane Fragment (2)")))]
        .SetAtomsMember(atoms, {2}, true);
    // Called by hand after the groups were changed directly, so that the table is up to date
    // before a row in it is chosen.
    editor->MoleculeUpdatedSlot();
    editor->Table()->setCurrentCell(1, CAtomGroupsWidget::GroupIdColumn);

    // "Select Atoms of": marked in the editor's own window.
    editor->SelectAtomGroupSlot();
    EXPECT_EQ(ownSelection->CountSelectedAtoms(true), 1);
    EXPECT_EQ(otherSelection->CountSelectedAtoms(true), 0);

    // "+" clears the selection it used, not the other window's.
    otherSelection->SelectAtoms({other->Molecule()->GetAtomList()->AtomAt(0)});
    // Both windows now have one atom selected and both are set to clear after use. Only the choice
    // of window can then explain why one count drops to 0 and the other stays at 1.
    ownSelection->SelectAtoms({atoms->AtomAt(0)});
    ownSelection->ClearAfterUseBox()->setChecked(true);
    otherSelection->ClearAfterUseBox()->setChecked(true);
    editor->AddButton(2)->click();
    EXPECT_EQ(ownSelection->CountSelectedAtoms(true), 0);
    EXPECT_EQ(otherSelection->CountSelectedAtoms(true), 1);
}

TEST_F(ViewWindows, TheAtomGroupEditorOpensWithoutAMolecule)
{
    // A view that was never given a group, so the editor has to cope with a null molecule and
    // report no selection.
    CGraphicView view;
    view.ShowAtomGroupsEditor();
    ASSERT_NE(view.AtomGroupsWidget(), nullptr);
    EXPECT_EQ(view.AtomGroupsWidget()->Molecule(), nullptr);
    EXPECT_FALSE(view.AtomGroupsWidget()->HaveSelection());
}

} // namespace
