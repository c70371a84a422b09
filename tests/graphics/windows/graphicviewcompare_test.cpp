// A view window's molecule comparison tool: the reference number's range
// follows the bound group, the display format decides whether a reference is
// drawn, and the tool follows the window's molecule into another group.

#include "../viewsupport.h"
#include "dialogs/preferences/comparemoleculeswidget.h"
#include "graphics/view/glviewwidget.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/showhidegroup.h"

#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using testviews::ViewWindows;

CCompareMoleculesWidget* Tool(CGraphicView* view)
{
    return qobject_cast<CCompareMoleculesWidget*>(view->ToolWindow(CGraphicView::CompareMoleculesWindow));
}

// Picks a display format as the user does: through the combo box's signal.
void ChooseFormat(CCompareMoleculesWidget* tool, int index)
{
    tool->DisplayFormatBox()->setCurrentIndex(index);
    emit tool->DisplayFormatBox()->activated(index);
}

TEST_F(ViewWindows, TheCompareToolOpensBoundPlacedAndGrouped)
{
    CGraphicView* view = Open(Group(3));
    view->ShowCompareMolecules();
    CCompareMoleculesWidget* tool = Tool(view);
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(tool->MolGroup(), view->Molecule()->Group());
    EXPECT_EQ(tool->ReferenceSpinBox()->minimum(), 1);
    EXPECT_EQ(tool->ReferenceSpinBox()->maximum(), 3);
    EXPECT_GE(view->ShowHideGroup()->FindSlave(tool), 0);
    EXPECT_TRUE(tool->windowTitle().endsWith(QStringLiteral("Compare Molecules")));
    // Opened again: the same instance.
    view->ShowCompareMolecules();
    EXPECT_EQ(Tool(view), tool);

    QPointer<CCompareMoleculesWidget> watched(tool);
    GlobalViewCtrl()->CloseViews(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(ViewWindows, TheReferenceRangeFollowsTheBoundGroup)
{
    CGraphicView* view = Open(Group(6));
    CCompareMoleculesWidget tool(view);
    EXPECT_EQ(tool.windowTitle(), QStringLiteral("Compare Molecules"));
    QSpinBox* spin = tool.ReferenceSpinBox();
    tool.SetMolGroup(Group(6));
    spin->setValue(5);
    tool.SetMolGroup(Group(3)); // 5 is beyond: back to 1
    EXPECT_EQ(spin->minimum(), 1);
    EXPECT_EQ(spin->maximum(), 3);
    EXPECT_EQ(spin->value(), 1);
    spin->setValue(2);
    tool.SetMolGroup(Group(4)); // 2 still fits
    EXPECT_EQ(spin->maximum(), 4);
    EXPECT_EQ(spin->value(), 2);
    tool.SetMolGroup(nullptr);
    EXPECT_EQ(spin->minimum(), 0);
    EXPECT_EQ(spin->maximum(), 0);
}

TEST_F(ViewWindows, TheDisplayFormatDecidesTheReference)
{
    CMolGroup* group = Group(4);
    CGraphicView* view = Open(group);
    view->ShowCompareMolecules();
    CCompareMoleculesWidget* tool = Tool(view);
    ASSERT_NE(tool, nullptr);
    CGLViewWidget* gl = view->SingleGLView();
    // Under "None" the spin box sets no reference.
    tool->ReferenceSpinBox()->setValue(3);
    EXPECT_EQ(gl->ReferenceMolecule(), nullptr);
    // "Wireframe" shows the current number at once, and follows the spin box.
    ChooseFormat(tool, 1);
    EXPECT_EQ(gl->ReferenceMolecule(), group->MoleculeAt(2));
    tool->ReferenceSpinBox()->setValue(4);
    EXPECT_EQ(gl->ReferenceMolecule(), group->MoleculeAt(3));
    // Closing with Ok hides the tool and keeps the reference.
    QTest::mouseClick(tool->findChild<QPushButton*>(QStringLiteral("ok_button")), Qt::LeftButton);
    EXPECT_FALSE(tool->isVisible());
    EXPECT_EQ(gl->ReferenceMolecule(), group->MoleculeAt(3));
    ChooseFormat(tool, 0);
    EXPECT_EQ(gl->ReferenceMolecule(), nullptr);
}

TEST_F(ViewWindows, TheCompareToolFollowsTheMoleculeIntoAnotherGroup)
{
    CGraphicView* view = Open(Group(5));
    view->ShowCompareMolecules();
    CCompareMoleculesWidget* tool = Tool(view);
    ASSERT_NE(tool, nullptr);
    CMolGroup* other = Group(2);
    view->SetMolecule(other->MoleculeAt(0));
    EXPECT_EQ(tool->MolGroup(), other);
    EXPECT_EQ(tool->ReferenceSpinBox()->maximum(), 2);
}

} // namespace
