// A view window's surfaces dialog: opened only for results that can make
// surfaces, bound to the window's molecule and following it, counted as
// showing results, gone with the window; and the surfaces the window shows.

#include "../../rbuilder/resultsupport.h"
#include "../viewsupport.h"

#include "dialogs/surfaces/surfdialog.h"
#include "graphics/surfaces/contour.h"
#include "graphics/surfaces/surface.h"
#include "graphics/view/glviewwidget.h"
#include "utils/widgets/showhidegroup.h"

#include <QAction>
#include <QListWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Drives the surfaces dialog from the view's side. The fixture gives a molecule a result record
// tied to a file on disk; the tests then open the dialog through the view, switch molecules and
// call the dialog's menu slots. Dialog and view work on the same molecule, so a surface shown
// through the dialog must turn up in the view, in the list text and in the enabled actions.
// Results have to be given before the dialog is asked for, since a molecule without them gets
// none.
class SurfaceWindows : public testviews::ViewWindows
{
protected:
    // The base fixture is torn down while the connections opened by GiveResults are still open;
    // they are closed only after it has finished.
    void TearDown() override
    {
        testviews::ViewWindows::TearDown();
        testresults::CloseAllConnections();
    }

    // A result record read from an existing checkpoint that holds orbitals.
    void GiveResults(CMolecule* molecule)
    {
        const QString path = m_dir.filePath(QStringLiteral("result.fchk"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("checkpoint");
        file.close();
        CResultData* record = testresults::Record({ { 8, 0, 0, 0 } });
        record->hasSurfaceData = true;
        ASSERT_NE(testresults::OpenRecords(8, 0, { record }, path), nullptr);
        molecule->SetResultData(record, false, true);
        // A failed ASSERT leaves this helper only, not the test that called it, so the test's own
        // checks still run afterwards.
        ASSERT_TRUE(molecule->ResultData()->CanMakeSurfaces());
    }

    QTemporaryDir m_dir;
};

TEST_F(SurfaceWindows, TheDialogOpensForSurfaceResultsAndFollowsTheMolecule)
{
    // Only the second molecule gets results. The view starts on the first, so the first request
    // must leave SurfDialog() null; SetMolNum counts from 1, so number 2 is MoleculeAt(1).
    CMolGroup* group = Group(2);
    GiveResults(group->MoleculeAt(1));
    CGraphicView* view = Open(group);
    view->ShowSurfDialog();
    EXPECT_EQ(view->SurfDialog(), nullptr);
    view->SetMolNum(2);
    view->ShowSurfDialog();
    CSurfDialog* dialog = view->SurfDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("surf_dialog"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->windowTitle().endsWith(QStringLiteral("Surfaces and Contours")));
    EXPECT_EQ(dialog->Molecule(), group->MoleculeAt(1));
    EXPECT_GE(view->ShowHideGroup()->FindSlave(dialog), 0);
    EXPECT_TRUE(view->ResultsShowing());

    // The dialog is rebound to the molecule without results but hidden, and it returns by itself
    // when number 2 is shown again, with no second ShowSurfDialog.
    view->SetMolNum(1);
    EXPECT_EQ(dialog->Molecule(), group->MoleculeAt(0));
    EXPECT_FALSE(dialog->isVisible());
    view->SetMolNum(2);
    EXPECT_TRUE(dialog->isVisible());

    QPointer<CSurfDialog> watched = dialog;
    GlobalViewCtrl()->CloseWindow(view);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(SurfaceWindows, ShownSurfacesAndContoursAreMarkedAndHiddenAgain)
{
    CMolGroup* group = Group(1);
    CMolecule* molecule = group->MoleculeAt(0);
    GiveResults(molecule);
    auto* surface = new CSurface(molecule, QStringLiteral("surface"));
    auto* contour = new CContour(molecule, QStringLiteral("contour"));
    molecule->AddSurface(surface, false);
    molecule->AddContour(contour, false);
    CGraphicView* view = Open(group);
    view->ShowSurfDialog();
    CSurfDialog* dialog = view->SurfDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(view->ShowsSurface(surface));
    EXPECT_TRUE(dialog->SurfaceMenuAction(CSurfDialog::ShowSurfaceId)->isEnabled());
    dialog->SurfActionSlot(CSurfDialog::ShowSurfaceId);
    EXPECT_TRUE(view->ShowsSurface(surface));
    // The mark is added to the surface's name with a trailing space, which belongs to the expected
    // text.
    EXPECT_EQ(dialog->SurfaceList()->item(0)->text(), QStringLiteral("surface (Showing) "));
    EXPECT_TRUE(dialog->SurfaceMenuAction(CSurfDialog::HideSurfaceId)->isEnabled());
    dialog->SurfActionSlot(CSurfDialog::HideSurfaceId);
    EXPECT_FALSE(view->ShowsSurface(surface));
    EXPECT_EQ(dialog->SurfaceList()->item(0)->text(), QStringLiteral("surface"));

    view->AddContour(contour);
    EXPECT_TRUE(view->ShowsContour(contour));
    // A shown contour leaves the view before the molecule deletes it.
    dialog->ContourList()->setCurrentRow(0);
    // The contour pointer must not be used after this call, so the checks ask the molecule's list
    // and the GL view instead.
    dialog->ContourActionSlot(CSurfDialog::RemoveContourId);
    EXPECT_TRUE(molecule->Contours().empty());
    EXPECT_FALSE(view->CurrentGLView()->ShowsAnyContour());
}

} // namespace
