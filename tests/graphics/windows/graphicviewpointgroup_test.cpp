// A view window's "Point Group Symmetry" window: opened once, with or
// without a molecule, captioned through the window's show-hide group, bound
// again when the window shows another molecule, and gone with the window.

#include "../viewsupport.h"
#include "dialogs/builder/pointgroupdialog.h"
#include "utils/widgets/showhidegroup.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

using testviews::ViewWindows;

CPointGroupDialog* PointGroupWindow(CGraphicView* view)
{
    return qobject_cast<CPointGroupDialog*>(view->ToolWindow(CGraphicView::PointGroupWindow));
}

TEST_F(ViewWindows, ThePointGroupWindowOpensOnceAndFollowsTheMolecule)
{
    CMolGroup* group = Group(2);
    CGraphicView* view = Open(group);
    view->ShowPointGroupDialog();
    CPointGroupDialog* dialog = PointGroupWindow(view);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("Point Group Dialog"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->Molecule(), view->Molecule());
    EXPECT_GE(view->ShowHideGroup()->FindSlave(dialog), 0);
    // The group's prefix with the window's own title after it.
    EXPECT_EQ(dialog->windowTitle(), view->CaptionPrefix() + QStringLiteral("Point Group Symmetry"));
    view->ShowHideGroup()->setCaption(QStringLiteral("X"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("XPoint Group Symmetry"));

    view->SetMolNum(2);
    EXPECT_EQ(dialog->Molecule(), group->MoleculeAt(1));
    dialog->close();
    view->ShowPointGroupDialog();
    EXPECT_EQ(PointGroupWindow(view), dialog);
    EXPECT_TRUE(dialog->isVisible());

    QPointer<CPointGroupDialog> watched = dialog;
    GlobalViewCtrl()->CloseWindow(view);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(ViewWindows, ThePointGroupWindowOpensWithoutAMolecule)
{
    CGraphicView view;
    view.ShowPointGroupDialog();
    CPointGroupDialog* dialog = PointGroupWindow(&view);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Molecule(), nullptr);
    EXPECT_TRUE(dialog->isVisible());

    CMolGroup* group = Group(1);
    view.SetMolecule(group->MoleculeAt(0));
    EXPECT_EQ(dialog->Molecule(), group->MoleculeAt(0));
    EXPECT_EQ(dialog->ShownData(), group->MoleculeAt(0)->GetPointGroupData());
}

} // namespace
