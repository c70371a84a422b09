// A view window's atom group editor: made once in the window's show-hide
// group, following the window's molecule and its selection identity, and
// deleted with the window.

#include "dialogs/atomgroupswidget.h"
#include "dialogs/atomselectionwidget.h"
#include "rbuilder/atom.h"
#include "rbuilder/atomlist.h"
#include "main/molgroup.h"
#include "rbuilder/molecule.h"
#include "utils/showhidegroup.h"
#include "viewsupport.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

using testviews::ViewWindows;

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
    selection->SelectAtoms({group->MoleculeAt(1)->GetAtomList()->AtomAt(0)});
    EXPECT_TRUE(editor->HaveSelection());

    editor->close();
    view->ShowAtomGroupsEditor();
    EXPECT_EQ(view->AtomGroupsWidget(), editor);
    EXPECT_TRUE(editor->isVisible());

    QPointer<CAtomGroupsWidget> watched = editor;
    GlobalViewCtrl()->CloseWindow(view);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(ViewWindows, TheAtomGroupEditorOpensWithoutAMolecule)
{
    CGraphicView view;
    view.ShowAtomGroupsEditor();
    ASSERT_NE(view.AtomGroupsWidget(), nullptr);
    EXPECT_EQ(view.AtomGroupsWidget()->Molecule(), nullptr);
    EXPECT_FALSE(view.AtomGroupsWidget()->HaveSelection());
}

} // namespace
