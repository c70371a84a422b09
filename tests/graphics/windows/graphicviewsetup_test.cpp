// Opening the setup dialog from a view: Ctrl+G shows a pooled dialog bound to
// the view's molecule beside it, and its closing hands it back unbound.

#include "../viewsupport.h"
#include "dialogs/setup/duvardialog.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/duvardialogfactory.h"
#include "dialogs/setup/kddmanager.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"

#include <QPushButton>
#include <QTest>

namespace {

class GraphicViewSetupTest : public testviews::ViewWindows
{
};

TEST_F(GraphicViewSetupTest, CtrlGOpensAPooledDialogAndClosingReturnsIt)
{
    GlobalAppWindow(); // its shortcuts reach every view made after it
    CMolGroup* group = Group(1);
    CMolecule* molecule = group->MoleculeAt(0);
    molecule->GetAtomList()->AddAtom(new CAtom(8, 0.0, 0.0, 0.0), false, false);
    CGraphicView* view = Open(group);
    ASSERT_NE(view, nullptr);
    // Small and in a corner, so the dialog fits beside it on the screen.
    view->window()->setGeometry(0, 0, 320, 240);
    view->show();
    GlobalViewCtrl()->SetActiveView(view, false, false);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));

    CDuvarDialogFactory* pool = GlobalDuvarDialogFactory();
    CDuvarDialog* waiting = pool->GetDialog();
    pool->ReleaseDialog(waiting);
    const int pooled = pool->PoolCount();

    QTest::keyClick(view, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(pool->PoolCount(), pooled - 1);
    ASSERT_TRUE(waiting->isVisible());
    EXPECT_EQ(waiting->Molecule(), molecule);
    EXPECT_EQ(waiting->windowTitle(), view->CaptionPrefix() + QStringLiteral("Korvane Calculation Setup"));
    EXPECT_FALSE(waiting->frameGeometry().intersects(view->window()->frameGeometry()))
        << "the dialog stands beside the view, not over it";

    QTest::mouseClick(waiting->ActionButton("cancel"), Qt::LeftButton);
    EXPECT_FALSE(waiting->isVisible());
    EXPECT_EQ(waiting->Molecule(), nullptr);
    EXPECT_EQ(pool->PoolCount(), pooled);
    EXPECT_EQ(pool->GetDialog(), waiting);
    pool->ReleaseDialog(waiting);
}

TEST_F(GraphicViewSetupTest, OpenDialogFollowsTheMoleculeTheViewShows)
{
    CMolGroup* group = Group(2);
    CMolecule* first = group->MoleculeAt(0);
    CMolecule* second = group->MoleculeAt(1);
    CGraphicView* view = Open(group);
    ASSERT_NE(view, nullptr);
    view->show();

    CDuvarDialogFactory* pool = GlobalDuvarDialogFactory();
    CDuvarDialog* dialog = pool->GetDialog();
    pool->ReleaseDialog(dialog);
    view->ShowDuvarDialog();
    ASSERT_EQ(dialog->Molecule(), first);

    view->SetMolNum(2);
    EXPECT_EQ(dialog->Molecule(), second);
    EXPECT_EQ(dialog->ActiveData(), second->GetKDDManager()->ActiveData());

    // The first molecule's setup is no longer edited there: a dialog of its
    // own that cancels alone restores it.
    first->GetKDDManager()->ActiveData()->SetTitleText(QStringLiteral("changed"));
    {
        CDuvarDialog own(nullptr, "duvar_dialog");
        own.SetMolecule(first);
        own.reject();
    }
    EXPECT_TRUE(first->GetKDDManager()->ActiveData()->TitleText().isEmpty());

    QTest::mouseClick(dialog->ActionButton("cancel"), Qt::LeftButton);
    EXPECT_EQ(dialog->Molecule(), nullptr);
}

} // namespace
