// A view window's electronic spectra: opened only for a record with excited
// states, bound to the window's molecule and following it, making the
// molecule read-only while shown, and gone with the window.

#include "../viewsupport.h"
#include "dialogs/plots/uvvisspectra.h"
#include "io/results/resultdata.h"
#include "utils/widgets/showhidegroup.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testviews::ViewWindows;

// Checks the electronic spectra window through the view that owns it. GiveStates builds a record
// with a one-state table, the view is asked for the spectra, and Spectra fetches the tool window,
// or null when none was opened. The window shares the table held by the molecule's record rather
// than a copy, so the tests compare pointers after each change of molecule. Records are set before
// the view is opened, and the active view is set before the molecule's action mode is examined.
enum class States { Present, NotRead, NoRecord };

// Leaves the molecule without a record for NoRecord. For NotRead the table is filled just as for
// Present and only hasExcitedStates stays false, so that case shows that the flag decides and not
// the presence of a table.
void GiveStates(CMolecule* molecule, States states, double wavelength = 250.0)
{
    if (states == States::NoRecord)
        return;
    auto* record = new CResultData;
    record->AllocUVVisData(1);
    record->uvVisTable->flags = CUVVisTable::OscillatorStrengths;
    record->uvVisTable->states[0].wavelength = wavelength;
    record->uvVisTable->states[0].oscillatorStrength = 0.1;
    record->hasExcitedStates = states == States::Present;
    molecule->SetResultData(record, false, true);
}

CUVVisSpectra* Spectra(CGraphicView* view)
{
    return qobject_cast<CUVVisSpectra*>(view->ToolWindow(CGraphicView::UVVisWindow));
}

class UVVisOpening : public ViewWindows, public ::testing::WithParamInterface<States>
{
};

// The expected value comes from the parameter itself: a window for Present, null for the other
// two.
TEST_P(UVVisOpening, OnlyARecordWithExcitedStatesOpensTheSpectra)
{
    CMolGroup* group = Group(1);
    GiveStates(group->MoleculeAt(0), GetParam());
    CGraphicView* view = Open(group);
    view->ShowUVVisSpectra();
    EXPECT_EQ(Spectra(view) != nullptr, GetParam() == States::Present);
}

INSTANTIATE_TEST_SUITE_P(Records, UVVisOpening, ::testing::Values(States::Present, States::NotRead, States::NoRecord));

TEST_F(ViewWindows, TheSpectraShowResultsUntilClosed)
{
    CMolGroup* group = Group(1);
    CMolecule* molecule = group->MoleculeAt(0);
    GiveStates(molecule, States::Present);
    CGraphicView* view = Open(group);
    // The action mode is compared before and after closing, so the view is made the active one
    // first.
    GlobalViewCtrl()->SetActiveView(view, false, false);
    // Building, so that showing results has something to take away.
    molecule->SetAction(CMolecule::BuildAction, false);
    EXPECT_FALSE(view->ResultsShowing());
    view->ShowUVVisSpectra();
    CUVVisSpectra* spectra = Spectra(view);
    ASSERT_NE(spectra, nullptr);
    EXPECT_EQ(spectra->objectName(), QStringLiteral("uvvis_spectra"));
    EXPECT_TRUE(spectra->isVisible());
    EXPECT_GE(view->ShowHideGroup()->FindSlave(spectra), 0);
    EXPECT_EQ(spectra->windowTitle(), view->CaptionPrefix() + QStringLiteral("Electronic Spectra"));
    EXPECT_EQ(spectra->Molecule(), molecule);
    EXPECT_EQ(spectra->StateTable(), molecule->ResultData()->UVVisData());
    EXPECT_TRUE(view->ResultsShowing());
    // Showing the spectra replaces the build action set above with the read-only one; closing them
    // must lift it again, whatever action then takes its place.
    EXPECT_EQ(molecule->CurrentActionMode(), int(CMolecule::ReadOnlyAction));

    ASSERT_TRUE(spectra->close());
    EXPECT_FALSE(view->ResultsShowing());
    EXPECT_NE(molecule->CurrentActionMode(), int(CMolecule::ReadOnlyAction));

    // Opened again: the same window.
    view->ShowUVVisSpectra();
    EXPECT_EQ(Spectra(view), spectra);
    EXPECT_TRUE(spectra->isVisible());
}

TEST_F(ViewWindows, TheSpectraFollowTheWindowsMoleculeAndGoWithIt)
{
    CMolGroup* group = Group(2);
    GiveStates(group->MoleculeAt(0), States::Present, 250.0);
    // Both molecules have states, so the window has no reason to hide and the switch tests the
    // rebinding alone.
    GiveStates(group->MoleculeAt(1), States::Present, 400.0);
    CGraphicView* view = Open(group);
    view->ShowUVVisSpectra();
    CUVVisSpectra* spectra = Spectra(view);
    ASSERT_NE(spectra, nullptr);
    view->SetMolNum(2);
    EXPECT_EQ(spectra->Molecule(), group->MoleculeAt(1));
    EXPECT_EQ(spectra->StateTable(), group->MoleculeAt(1)->ResultData()->UVVisData());

    // QPointer turns null when the object is destroyed, so this tells a deleted window from one
    // that is merely hidden.
    QPointer<CUVVisSpectra> watched = spectra;
    GlobalViewCtrl()->CloseWindow(view);
    EXPECT_TRUE(watched.isNull());
}

} // namespace
