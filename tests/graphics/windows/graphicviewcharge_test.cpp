// A view window's charge panel: opened only for results with charges or a
// dipole, bound to the window's molecule, following it, counted as showing
// results while its display is on, and gone with the window.

#include "../viewsupport.h"
#include "dialogs/preferences/chargedata.h"
#include "dialogs/preferences/chargedialog.h"
#include "io/results/resultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/mmdata.h"
#include "utils/widgets/showhidegroup.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testviews::ViewWindows;

// Builds a record with one atom of atomic number 8. The flag and the dipole are set separately, so
// a test can have either one without the other.
void GiveResults(CMolecule* molecule, bool charges, bool dipole)
{
    auto* result = new CResultData;
    result->atomList = std::make_unique<CAtomList>();
    CAtom atom(8, 0.0, 0.0, 0.0);
    CMMData data;
    data.SetCharge(CMMData::Mulliken, -0.4);
    atom.SetMMData(data);
    result->atomList->AddAtomCopy(atom, false, false);
    // The atom carries its charge of -0.4 in every record. Only this flag differs, so a call with
    // charges false gives a record whose atom has a value that is not announced.
    result->hasMullikenCharges = charges;
    if (dipole)
        result->dipoleMagnitude = 1.8;
    molecule->SetResultData(result, false, true);
}

// The cast gives null both when no window of this kind exists and when it has another class, so
// callers assert on the result before using it.
CChargeDialog* Panel(CGraphicView* view)
{
    return qobject_cast<CChargeDialog*>(view->ToolWindow(CGraphicView::ChargeWindow));
}

TEST_F(ViewWindows, TheChargePanelOpensOnlyForChargesOrADipole)
{
    // MoleculeAt counts from 0 and SetMolNum from 1. The first molecule stays without results, and
    // numbers 2 and 3 in the loop below are MoleculeAt(1) and MoleculeAt(2).
    CMolGroup* group = Group(3);
    GiveResults(group->MoleculeAt(1), true, false);
    GiveResults(group->MoleculeAt(2), false, true);
    CGraphicView* view = Open(group);
    view->ShowChargeDialog(); // no results at all
    EXPECT_EQ(Panel(view), nullptr);
    for (int n : {2, 3}) {
        view->SetMolNum(n);
        view->ShowChargeDialog();
        CChargeDialog* panel = Panel(view);
        ASSERT_NE(panel, nullptr) << n;
        EXPECT_EQ(panel->objectName(), QStringLiteral("charge_dialog"));
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->Molecule(), view->Molecule());
        EXPECT_EQ(panel->ChargeData(), view->GetChargeData());
        EXPECT_TRUE(panel->windowTitle().endsWith(QStringLiteral("Display Charge Distribution")));
        EXPECT_GE(view->ShowHideGroup()->FindSlave(panel), 0);
    }
}

TEST_F(ViewWindows, TheChargePanelFollowsTheMoleculeAndHidesWithoutResults)
{
    CMolGroup* group = Group(2);
    GiveResults(group->MoleculeAt(0), true, true);
    CGraphicView* view = Open(group);
    view->ShowChargeDialog();
    CChargeDialog* panel = Panel(view);
    ASSERT_NE(panel, nullptr);
    // Number 2 is MoleculeAt(1), which was given no results. The panel must be hidden and not
    // destroyed, because the same pointer is expected to be visible again after the return to
    // number 1.
    view->SetMolNum(2);
    EXPECT_EQ(panel->Molecule(), group->MoleculeAt(1));
    EXPECT_FALSE(panel->isVisible());
    view->SetMolNum(1);
    EXPECT_TRUE(panel->isVisible());
    // Closing the window destroys the panel, so a raw pointer would dangle. No events are
    // processed before the check, so the panel must be gone when CloseWindow returns.
    QPointer<CChargeDialog> watched = panel;
    GlobalViewCtrl()->CloseWindow(view);
    EXPECT_TRUE(watched.isNull());
}

TEST_F(ViewWindows, ChargesShowWhileTheDisplayIsOnAfterClose)
{
    CMolGroup* group = Group(1);
    CMolecule* molecule = group->MoleculeAt(0);
    GiveResults(molecule, true, false);
    CGraphicView* view = Open(group);
    GlobalViewCtrl()->SetActiveView(view, false, false);
    view->ShowChargeDialog();
    CChargeDialog* panel = Panel(view);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(view->ResultsShowing()); // the panel is visible
    // The panel is hidden first, because a visible panel already counts as showing results and
    // would mask the effect of the settings.
    panel->hide();
    view->GetChargeData()->settings.showColors = false;
    view->GetChargeData()->settings.showNumbers = false;
    EXPECT_FALSE(view->ResultsShowing());
    // One of the two settings is enough: the numbers stay off here.
    view->GetChargeData()->settings.showColors = true;
    EXPECT_TRUE(view->ResultsShowing()); // closed, the display still on
    // The colours are still switched on, so this shows that clearing the active flag outweighs the
    // settings.
    view->GetChargeData()->active = false;
    EXPECT_FALSE(view->ResultsShowing()); // cancelled
}

} // namespace
