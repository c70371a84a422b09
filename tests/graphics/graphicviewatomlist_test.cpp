// A view window's atom list editor: made once as "atom_list_editor" in the
// window's show-hide group, reused, following the window's molecule, and
// deleted with the window.

#include "dialogs/atomlisteditor.h"
#include "dialogs/table.h"
#include "utils/showhidegroup.h"
#include "viewsupport.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

using testviews::ViewWindows;

// Gives null if the view has no such tool window or if it is of another class.
CAtomListEditor* AtomListEditor(CGraphicView* view)
{
    return qobject_cast<CAtomListEditor*>(view->ToolWindow(CGraphicView::AtomListWindow));
}

TEST_F(ViewWindows, TheAtomListEditorOpensOnceAndFollowsTheMolecule)
{
    CMolGroup* group = Group(2);
    CGraphicView* view = Open(group);
    view->ShowAtomListEditor(8);
    CAtomListEditor* editor = AtomListEditor(view);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), QStringLiteral("atom_list_editor"));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->isWindow());
    EXPECT_EQ(editor->Molecule(), view->Molecule());
    EXPECT_GE(view->ShowHideGroup()->FindSlave(editor), 0);
    EXPECT_EQ(editor->windowTitle(), view->CaptionPrefix() + QStringLiteral("Atom List Editor"));
    // The editor's title follows the group's caption, so a new prefix must show at once on a
    // window that is already open.
    view->ShowHideGroup()->setCaption(QStringLiteral("X - "));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("X - Atom List Editor"));

    // Molecule numbers start at 1 while MoleculeAt counts from 0, so number 2 is MoleculeAt(1).
    view->SetMolNum(2);
    EXPECT_EQ(editor->Molecule(), group->MoleculeAt(1));
    editor->close();
    view->ShowAtomListEditor(7);
    // Closing only hides the editor: the same object must come back, still owned by the view.
    EXPECT_EQ(AtomListEditor(view), editor);
    EXPECT_TRUE(editor->isVisible());

    // QPointer turns null when its object is destroyed, so this can be checked after the view is
    // gone, where the plain pointer would dangle.
    QPointer<CAtomListEditor> watched = editor;
    GlobalViewCtrl()->CloseWindow(view);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(ViewWindows, TheAtomListEditorOpensWithoutAMolecule)
{
    // Built directly rather than through Open, so the view has no group and no molecule.
    CGraphicView view;
    view.ShowAtomListEditor(8);
    CAtomListEditor* editor = AtomListEditor(&view);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Molecule(), nullptr);
    // Even without a molecule the table keeps one row.
    EXPECT_EQ(editor->Table()->numRows(), 1);
}

} // namespace
