// A view window's atom list editor: made once as "atom_list_editor" in the
// window's show-hide group, reused, following the window's molecule, and
// deleted with the window.

#include "../viewsupport.h"
#include "dialogs/atomlist/atomlisteditor.h"
#include "dialogs/atomlist/atomselectionwidget.h"
#include "dialogs/tables/table.h"
#include "graphics/view/glviewwidget.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "utils/widgets/showhidegroup.h"

#include <QMenu>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testviews::ViewWindows;

// The cast gives null for a window of another class, so the tests assert the result before they
// use it.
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
    // A new caption on the group has to reach windows that are already open, replacing the prefix
    // and keeping the editor's own title.
    view->ShowHideGroup()->setCaption(QStringLiteral("X - "));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("X - Atom List Editor"));

    view->SetMolNum(2);
    EXPECT_EQ(editor->Molecule(), group->MoleculeAt(1));
    // Closing hides the editor without deleting it; the next request must show the same object
    // again.
    editor->close();
    view->ShowAtomListEditor(7);
    EXPECT_EQ(AtomListEditor(view), editor);
    EXPECT_TRUE(editor->isVisible());

    QPointer<CAtomListEditor> watched = editor;
    GlobalViewCtrl()->CloseWindow(view);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(ViewWindows, TheAtomListEditorOpensWithoutAMolecule)
{
    CGraphicView view;
    view.ShowAtomListEditor(8);
    CAtomListEditor* editor = AtomListEditor(&view);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Molecule(), nullptr);
    // Without a molecule the table still has one row.
    EXPECT_EQ(editor->Table()->numRows(), 1);
}

// The editors' shared columns start afresh in a store of the test's own.
class FreshEditorSettings
{
public:
    // Members are constructed before the constructor body runs, so this already saves into the
    // test's own store.
    FreshEditorSettings() { CAtomListEditor::SaveSettings(); }
    // The body runs before m_Store is destroyed, so this save still goes to the test's store and
    // not to the one used outside it.
    ~FreshEditorSettings() { CAtomListEditor::SaveSettings(); }

private:
    testsupport::ScopedSettingsStore m_Store;
};

TEST_F(ViewWindows, ANewAtomListEditorTakesTheRequestedViewAnOpenOneOnlyTheMasses)
{
    // Declared before the editor is made, so that columns chosen by other tests do not decide what
    // a new editor shows.
    FreshEditorSettings settings;
    CGraphicView* view = Open(Group(1));
    view->ShowAtomListEditor(2);
    CAtomListEditor* editor = AtomListEditor(view);
    ASSERT_NE(editor, nullptr);
    auto shown = [editor](int col) { return !editor->Table()->isColumnHidden(col); };
    EXPECT_TRUE(shown(17));
    EXPECT_FALSE(shown(11));

    editor->close();
    // The editor exists already, so this request leaves its columns as they were: 17 shown, 11
    // hidden. The request for 7 does change an open editor, bringing column 5 and hiding 17.
    view->ShowAtomListEditor(8);
    EXPECT_TRUE(shown(17));
    EXPECT_FALSE(shown(11));
    view->ShowAtomListEditor(7);
    EXPECT_TRUE(shown(5));
    EXPECT_FALSE(shown(17));
}

// Atoms 1 and 3 of three are highlighted in an editor of the view window's
// molecule or of another one.
TEST_F(ViewWindows, HighlightedAtomsAreCentredAndSelectedOnlyInTheActiveViewsMolecule)
{
    FreshEditorSettings settings;
    CMolGroup* group = Group(2);
    for (int m = 0; m < 2; ++m) {
        CAtomList atoms;
        for (int i = 0; i < 3; ++i)
            atoms.AddAtom(new CAtom(6, 1.5 * i, i == 1 ? 1.0 : 0.0, 0.0), false, false);
        group->MoleculeAt(m)->AssignAtomList(&atoms, false);
    }
    CGraphicView* window = Open(group);
    window->resize(300, 300);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    GlobalViewCtrl()->SetActiveView(window, false, false);
    CGLViewWidget* view = window->SingleGLView();
    // The view is fitted and drawn once before points are projected, so that the positions before
    // and after are compared on a view already set up.
    view->FitToWindow(true, false);
    view->updateGL();
    CAtomSelectionWidget* selection = window->AtomSelectionWidget();
    ASSERT_NE(selection, nullptr);

    // A separate editor, not the window's own tool window, so that it can be pointed at a molecule
    // the window does not show.
    CAtomListEditor editor(nullptr, "atom_list_editor", true);
    auto choose = [&editor](int id) { CAtomListEditor::MenuItem(editor.ViewMenu(), id)->trigger(); };
    // The midpoint of atoms 1 and 3, which lie at x = 0 and x = 3 with y = 0. Atom 2 has y = 1, so
    // centring on all three atoms would miss this point.
    const double middle[3] = { 1.5, 0.0, 0.0 };
    // The molecule that is not on view comes first. Both have the same coordinates, so in the
    // opposite order the view would already be centred there and a wrong move would go unnoticed.
    for (int m : { 1, 0 }) {
        CMolecule* molecule = group->MoleculeAt(m);
        editor.SetMolecule(molecule);
        for (int tag : { 1, 3 }) {
            CAtom* atom = molecule->GetAtomList()->AtomByTag(tag);
            CAtomMarkMap marks = atom->GetMarks();
            // The highlight is stored under this editor's own client. The marks are a local copy,
            // so they have to be set on the atom again afterwards.
            marks.SetHighlighted(true, editor.MarksClient());
            atom->SetMarks(marks);
        }
        double before[3], after[3];
        view->Project(middle, before);
        choose(CAtomListEditor::CenterItem);
        view->Project(middle, after);
        choose(CAtomListEditor::SelectHighlightedItem);
        if (m == 1) {
            // Nothing may move here, hence the tiny tolerance; the centred case below allows one
            // pixel.
            EXPECT_NEAR(after[0], before[0], 1e-6);
            EXPECT_NEAR(after[1], before[1], 1e-6);
            EXPECT_EQ(selection->CountSelectedAtoms(true), 0);
            continue;
        }
        EXPECT_NEAR(after[0], view->width() / 2.0, 1.0);
        EXPECT_NEAR(after[1], view->height() / 2.0, 1.0);
        // Two of the three atoms, as the unhighlighted one in the middle must stay out of the
        // selection.
        EXPECT_EQ(selection->CountSelectedAtoms(true), 2);
        choose(CAtomListEditor::DeselectHighlightedItem);
        EXPECT_EQ(selection->CountSelectedAtoms(true), 0);
    }
}

} // namespace
