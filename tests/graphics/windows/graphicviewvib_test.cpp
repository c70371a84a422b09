// A view window's vibration display: opened only for records with vibrations
// or waiting for the frequency utility, handing the mode's vectors to the GL
// view, switching vectors and animation off for a molecule without
// vibrations and back on, Close keeping the mode drawn and Cancel ending it,
// an edited molecule hiding it, results that came while its window was
// hidden, arrows of a set the user left, the displaced structure saved as a
// new group, the old set let go before a question on new results or after a
// run of the frequency utility that left the record without sets, and its end
// with the window.

#include "../viewsupport.h"
#include "testsupport.h"
#include "vibresults.h"
#include "widgetsearch.h"

#include "dialogs/plots/vibdialog.h"
#include "dialogs/plots/vibspectra.h"
#include "dialogs/plots/viewvibdata.h"
#include "dialogs/setup/vibscandialog.h"
#include "graphics/view/glviewwidget.h"
#include "main/window/appwindow.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/widgets/showhidegroup.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using testviews::ViewWindows;
using vibtest::GiveVibrations;

// Exercises the vibration display from opening to the end of its window. The view creates the
// dialog, both share one CViewVibData of settings, and the dialog hands its displacement matrix
// and dipole vector to the GL view by pointer. That sharing sets the main rule tested here:
// whenever the molecule, the set or the record changes, the dialog, its spectra window and the GL
// view must let go of the old data before it can be used again. Tests give a molecule its
// vibrations, open the view, fetch the dialog through Dialog, and then work its buttons and check
// boxes.
enum class VibRecord { Vibrations, NeedsScan, Nothing, None };

// Null when the view has no such window, as qobject_cast passes a null pointer through; the tests
// use this to see that nothing was opened.
CVibDialog* Dialog(CGraphicView* view)
{
    return qobject_cast<CVibDialog*>(view->ToolWindow(CGraphicView::VibrationWindow));
}

QCheckBox* Box(CVibDialog* dialog, const QString& text)
{
    return testsupport::ChildWithText<QCheckBox>(*dialog, text);
}

// Looks the button up by object name, which stays the same while its text may change: start_button
// reads "&Stop Animation" during an animation. A wrong name gives null, and the callers click
// without checking.
QPushButton* Button(CVibDialog* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QLatin1String(name));
}

// The view's vibration dialog with its spectra window open on the set; none
// when either does not show it.
CVibDialog* DialogWithSpectra(CGraphicView* view, const CVibData* set)
{
    view->ShowVibDialog();
    CVibDialog* dialog = Dialog(view);
    if (!dialog)
        return nullptr;
    Button(dialog, "spectrum_button")->click();
    // Comparing the set's pointer makes sure the spectra window really holds it at the start;
    // otherwise a later check that it was let go would pass without proving anything.
    return dialog->Spectra() && dialog->Spectra()->VibData() == set ? dialog : nullptr;
}

class VibOpening : public ViewWindows, public ::testing::WithParamInterface<VibRecord>
{
};

TEST_P(VibOpening, OnlyVibrationsOrAPendingScanOpenTheDialog)
{
    CMolGroup* group = Group(1);
    CMolecule* molecule = group->MoleculeAt(0);
    // NeedsScan has force constants but no vibrations yet, Nothing has an empty record, and None
    // has no record at all; the last two must both leave the view without a dialog.
    switch (GetParam()) {
    case VibRecord::Vibrations: GiveVibrations(molecule, {500.0}); break;
    case VibRecord::NeedsScan: vibtest::GiveForceConstantsOnly(molecule); break;
    case VibRecord::Nothing: molecule->SetResultData(new CResultData, false, true); break;
    case VibRecord::None: break;
    }
    CGraphicView* view = Open(group);
    view->ShowVibDialog();
    const bool opens = GetParam() == VibRecord::Vibrations || GetParam() == VibRecord::NeedsScan;
    // An ASSERT, because the checks below go through the dialog's pointer and would crash on null.
    ASSERT_EQ(Dialog(view) != nullptr, opens);
    if (opens) {
        EXPECT_EQ(Dialog(view)->objectName(), QStringLiteral("vib_dialog"));
        EXPECT_EQ(Dialog(view)->Molecule(), molecule);
        EXPECT_TRUE(Dialog(view)->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Records, VibOpening,
                         ::testing::Values(VibRecord::Vibrations, VibRecord::NeedsScan, VibRecord::Nothing, VibRecord::None));

// The GL view holds the dialog's own matrix, not a copy, so the pointers must be equal both after
// a mode is loaded and after the dialog is bound to new data.
TEST_F(ViewWindows, TheViewDrawsTheChosenModeFromTheDialogsMatrix)
{
    CMolGroup* group = Group(1);
    CMolecule* molecule = group->MoleculeAt(0);
    GiveVibrations(molecule, {300.0, 900.0}, CVibData::IRIntensities, 4, 4, 4);
    CGraphicView* view = Open(group);
    view->ShowVibDialog();
    CVibDialog* dialog = Dialog(view);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), view->CaptionPrefix() + QStringLiteral("Display Vibrations"));
    EXPECT_GE(view->ShowHideGroup()->FindSlave(dialog), 0);
    EXPECT_EQ(dialog->ViewVibData(), view->GetViewVibData());
    EXPECT_TRUE(view->GetViewVibData()->m_active);

    CGLViewWidget* gl = view->SingleGLView();
    dialog->LoadVib(1);
    EXPECT_EQ(gl->DisplacementVectors(), dialog->DisplacementMatrix());
    // The GL view counts atoms from 1, so there is one column more than there are atoms: 4 atoms
    // give 5 columns. Column 4 is therefore atom index 3 in the helper, and d[2] is its z part in
    // mode 1.
    EXPECT_EQ(gl->DisplacementColumns(), 5);
    double d[3];
    ASSERT_TRUE(gl->Displacement(4, d));
    EXPECT_EQ(d[2], vibtest::Displacement(1, 3, 2));

    // Bound again after new data: the view never keeps the freed matrix.
    GiveVibrations(molecule, {300.0}, CVibData::IRIntensities, 2, 2, 2);
    // With 2 atoms the new matrix has 3 columns, so atom 4, valid a moment ago, must now be
    // refused instead of read past the end.
    dialog->SetMolecule(molecule, true);
    EXPECT_EQ(gl->DisplacementVectors(), dialog->DisplacementMatrix());
    EXPECT_EQ(gl->DisplacementColumns(), 3);
    EXPECT_FALSE(gl->Displacement(4, d));
}

// The pause is made by clearing the shared settings and stopping the animation while remembering
// what was on, so that returning to the first molecule restores the vectors, the animation and the
// dialog without a click.
TEST_F(ViewWindows, VectorsAndAnimationPauseForAMoleculeWithoutVibrations)
{
    CMolGroup* group = Group(2);
    CVibData* set = GiveVibrations(group->MoleculeAt(0), {500.0, 1500.0},
                                   CVibData::IRIntensities | CVibData::DipoleDerivatives);
    // One nonzero derivative gives the dipole vector a direction to show.
    set->dipoleDerivatives[0][0] = 1.0;
    CGraphicView* view = Open(group);
    view->ShowVibDialog();
    CVibDialog* dialog = Dialog(view);
    ASSERT_NE(dialog, nullptr);
    CViewVibData* settings = view->GetViewVibData();
    Box(dialog, QStringLiteral("Show Displacement Vectors"))->click();
    Box(dialog, QStringLiteral("Show Dipole Derivative Unit Vector"))->click();
    Button(dialog, "start_button")->click();
    ASSERT_TRUE(dialog->Animating());
    EXPECT_TRUE(view->SingleGLView()->IsDynamicOn());
    EXPECT_EQ(Button(dialog, "start_button")->text(), QStringLiteral("&Stop Animation"));
    EXPECT_TRUE(view->VibrationShowing());

    view->SetMolNum(2);
    EXPECT_FALSE(settings->m_showDisplacementVectors);
    EXPECT_FALSE(settings->m_showDipoleDerivativeVector);
    EXPECT_FALSE(dialog->Animating());
    EXPECT_FALSE(view->SingleGLView()->IsDynamicOn());
    EXPECT_EQ(view->SingleGLView()->DisplacementVectors(), nullptr);
    EXPECT_FALSE(dialog->isVisible());
    // AutoHidden marks a dialog hidden by the view's change of molecule, as opposed to one the
    // user closed.
    EXPECT_TRUE(dialog->AutoHidden());

    view->SetMolNum(1);
    EXPECT_TRUE(settings->m_showDisplacementVectors);
    EXPECT_TRUE(settings->m_showDipoleDerivativeVector);
    EXPECT_TRUE(dialog->Animating());
    EXPECT_TRUE(view->SingleGLView()->IsDynamicOn());
    EXPECT_TRUE(dialog->isVisible());
    // The check box is examined as well as the setting, since the two could drift apart when the
    // setting is changed by code.
    EXPECT_TRUE(Box(dialog, QStringLiteral("Show Displacement Vectors"))->isChecked());
}

// Close merely hides the dialog: the mode stays active and the view still counts as showing
// results. Cancel clears m_active as well, and with it both VibrationShowing and ResultsShowing.
TEST_F(ViewWindows, CloseKeepsTheModeDrawnAndCancelEndsIt)
{
    CMolGroup* group = Group(1);
    GiveVibrations(group->MoleculeAt(0), {500.0});
    CGraphicView* view = Open(group);
    GlobalViewCtrl()->SetActiveView(view, false, false);
    view->ShowVibDialog();
    CVibDialog* dialog = Dialog(view);
    ASSERT_NE(dialog, nullptr);
    Box(dialog, QStringLiteral("Show Displacement Vectors"))->click();

    Button(dialog, "close_button")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(view->GetViewVibData()->m_active);
    EXPECT_TRUE(view->ResultsShowing());

    view->ShowVibDialog();
    EXPECT_TRUE(dialog->isVisible());
    Button(dialog, "cancel_button")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(view->GetViewVibData()->m_active);
    EXPECT_FALSE(view->VibrationShowing());
    EXPECT_FALSE(view->ResultsShowing());
}

TEST_F(ViewWindows, CancelTakesTheVectorsOutOfThePicture)
{
    CMolGroup* group = Group(1);
    CVibData* set = GiveVibrations(group->MoleculeAt(0), {500.0}, CVibData::IRIntensities | CVibData::DipoleDerivatives);
    set->dipoleDerivatives[0][0] = 1.0;
    CGraphicView* view = Open(group);
    view->show();
    view->ShowVibDialog();
    CVibDialog* dialog = Dialog(view);
    ASSERT_NE(dialog, nullptr);
    CGLViewWidget* gl = view->SingleGLView();
    // The images are compared pixel by pixel, so the first one must not be taken before the GL
    // widget is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gl));
    const auto picture = [gl] { return gl->GrabImage(1, true, false, false); };
    const QImage plain = picture();
    Box(dialog, QStringLiteral("Show Displacement Vectors"))->click();
    Box(dialog, QStringLiteral("Show Dipole Derivative Unit Vector"))->click();
    // Without this check the last comparison would also pass if the arrows had never been drawn.
    ASSERT_NE(picture(), plain);

    Button(dialog, "cancel_button")->click();
    // Cancel leaves the user's choice of vectors switched on and ends only their drawing, so the
    // picture is plain again although the setting is still true.
    EXPECT_TRUE(view->GetViewVibData()->m_showDisplacementVectors);
    EXPECT_EQ(picture(), plain);
}

// The arrows drawn for the set chosen before must go with it: isotopologue
// set 0 has modes but no tensors, set 1 has no modes at all.
TEST_F(ViewWindows, ChoosingAnotherSetTakesTheArrowsItCannotDrawOutOfThePicture)
{
    CMolGroup* group = Group(1);
    CVibData* set = GiveVibrations(group->MoleculeAt(0), {500.0}, CVibData::IRIntensities | CVibData::DipoleDerivatives);
    set->dipoleDerivatives[3][0] = 1.0; // along y, off the atoms' line
    CResultData* record = group->MoleculeAt(0)->ResultData();
    // Two copies of the main set are added in this order: the first keeps its modes, the second
    // loses them, and neither carries the dipole derivative flag. The copied tensor values stay in
    // place, so the flag alone says that they may not be used.
    for (bool modes : {true, false}) {
        auto copy = std::make_unique<CVibData>(*set);
        copy->flags = CVibData::IRIntensities;
        copy->isIsotopologue = true;
        if (!modes) {
            copy->numModes = 0;
            copy->modes.clear();
        }
        record->isotopologueVibDataSets.push_back(std::move(copy));
    }
    CGraphicView* view = Open(group);
    view->show();
    view->ShowVibDialog();
    CVibDialog* dialog = Dialog(view);
    ASSERT_NE(dialog, nullptr);
    CGLViewWidget* gl = view->SingleGLView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gl));
    const auto picture = [gl] { return gl->GrabImage(1, true, false, false); };
    const QImage plain = picture();
    Box(dialog, QStringLiteral("Show Dipole Derivative Unit Vector"))->click();
    ASSERT_NE(picture(), plain);
    // Index 0 of the slot is the main set and the isotopologues follow, so index 1 is
    // IsotopologueVibData(0) and index 2 is IsotopologueVibData(1).
    dialog->VibDataIndexSlot(1);
    ASSERT_EQ(dialog->VibData(), record->IsotopologueVibData(0));
    EXPECT_EQ(gl->DipoleDerivativeVector(), nullptr);
    EXPECT_EQ(picture(), plain);

    // Going back to the main set makes arrows possible again, so the next step starts from a
    // picture that differs from the plain one.
    dialog->VibDataIndexSlot(0);
    Box(dialog, QStringLiteral("Show Displacement Vectors"))->click();
    ASSERT_NE(picture(), plain);
    dialog->VibDataIndexSlot(2);
    ASSERT_EQ(dialog->VibData(), record->IsotopologueVibData(1));
    // A set without modes has no matrix to hand over, so the pointer must become null and not stay
    // on the previous set's matrix.
    EXPECT_EQ(gl->DisplacementVectors(), nullptr);
    EXPECT_EQ(picture(), plain);
}

// The edit hides the dialog at once, although the molecule keeps its record. It comes back when
// the view turns to a molecule that is unedited and has vibrations; the edit itself is never
// undone here.
TEST_F(ViewWindows, AnEditedMoleculeHidesTheDialogUntilItSuitsAgain)
{
    CMolGroup* group = Group(2);
    CMolecule* molecule = group->MoleculeAt(0);
    GiveVibrations(molecule, {500.0});
    GiveVibrations(group->MoleculeAt(1), {700.0});
    CGraphicView* view = Open(group);
    view->ShowVibDialog();
    CVibDialog* dialog = Dialog(view);
    ASSERT_NE(dialog, nullptr);
    molecule->SetModified(true, true);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->AutoHidden());
    view->SetMolNum(2); // unedited, with vibrations
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ViewWindows, ResultsThatCameWhileTheWindowWasHiddenAreShownOnItsReturn)
{
    CMolGroup* group = Group(1);
    CMolecule* molecule = group->MoleculeAt(0);
    GiveVibrations(molecule, {500.0, 900.0});
    CGraphicView* view = Open(group);
    view->show();
    view->ShowVibDialog();
    CVibDialog* dialog = Dialog(view);
    ASSERT_NE(dialog, nullptr);
    view->hide(); // the window's group hides the dialog with it
    ASSERT_FALSE(dialog->isVisible());
    // The hidden dialog was filled from the record replaced here, so on its return it must be
    // bound again before anything is listed or drawn.
    GiveVibrations(molecule, {100.0, 200.0, 300.0}); // the old record is freed
    view->show();
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_EQ(dialog->VibData(), molecule->ResultData()->VibData(0));
    auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("vib_listview"));
    // Three rows instead of the former two show that the list was rebuilt from the new set.
    ASSERT_EQ(list->topLevelItemCount(), 3);
    list->setCurrentItem(list->topLevelItem(2));
    double d[3];
    // Row 2 is mode index 2 and atom 1 is index 0 in the helper, hence Displacement(2, 0, 0) for
    // the x part. That mode did not exist in the old set.
    ASSERT_TRUE(view->SingleGLView()->Displacement(1, d));
    EXPECT_EQ(d[0], vibtest::Displacement(2, 0, 0));
}

TEST_F(ViewWindows, SaveStructureMakesAGroupOfTheDisplacedGeometry)
{
    GlobalAppWindow();
    CMolGroup* group = Group(1);
    CMolecule* molecule = group->MoleculeAt(0);
    GiveVibrations(molecule, {500.0, 900.0}, CVibData::IRIntensities, 2, 2, 2);
    CGraphicView* view = Open(group);
    view->ShowVibDialog();
    CVibDialog* dialog = Dialog(view);
    ASSERT_NE(dialog, nullptr);
    dialog->LoadVib(1);
    Box(dialog, QStringLiteral("Manual Displacement:"))->click();
    QSlider* manual = nullptr;
    // The slider is recognised by its minimum of -100, so another slider with the same minimum in
    // this dialog would make the choice ambiguous.
    for (QSlider* slider : dialog->findChildren<QSlider*>()) {
        if (slider->minimum() == -100)
            manual = slider;
    }
    ASSERT_NE(manual, nullptr);
    manual->setValue(-50);
    EXPECT_TRUE(view->SingleGLView()->manualDraw);
    // The slider counts in hundredths: -50 becomes a factor of -0.5.
    EXPECT_DOUBLE_EQ(view->SingleGLView()->manualValue, -0.5);

    const int groups = GlobalMolGroupCtrl()->Groups().size();
    Button(dialog, "save_structure")->click();
    ASSERT_EQ(GlobalMolGroupCtrl()->Groups().size(), groups + 1);
    // The new group is expected at the end of the list; the size check above makes sure that one
    // was added.
    CMolecule* copy = GlobalMolGroupCtrl()->Groups().last()->MoleculeAt(0);
    ASSERT_EQ(copy->GetAtomList()->Count(), 2);
    for (int j = 0; j < 2; ++j) {
        const double* p = copy->GetAtomList()->AtomAt(j)->Position();
        const double* q = molecule->GetAtomList()->AtomAt(j)->Position();
        for (int k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ(p[k], q[k] - 0.5 * vibtest::Displacement(1, j, k)) << j << " " << k;
    }
}

// The intercell question for a large periodic result runs events after the
// old record is freed: by then the vibration dialog and the spectra window
// must have let go of its set.
TEST_F(ViewWindows, AQuestionAskedWhileNewResultsAreTakenFindsTheOldSetLetGo)
{
    CMolGroup* group = Group(1);
    CMolecule* molecule = group->MoleculeAt(0);
    CVibData* set = GiveVibrations(molecule, {500.0});
    CGraphicView* view = Open(group);
    CVibDialog* dialog = DialogWithSpectra(view, set);
    ASSERT_NE(dialog, nullptr);

    auto* periodic = new CResultData;
    vibtest::AddAtoms(periodic->atomList.get(), 501);
    periodic->pbcData = std::make_unique<CPBCData>();
    periodic->pbcData->SetLatticeDimension(1, false);
    // The answers must be in place before SetResultData, which asks its question from within the
    // call and would otherwise wait for a user.
    testsupport::ScopedModalAnswers answers({0});
    // Starts as true so that the test fails if the inspector never runs; only a look at the dialog
    // during the question can clear it.
    bool heldWhileAsked = true;
    // The first question is the intercell one.
    answers.SetInspector([&, first = true](QDialog&) mutable {
        // Just the first question is examined. The old set is already freed by then, so its
        // pointer is compared and never followed.
        if (std::exchange(first, false))
            heldWhileAsked = dialog->VibData() == set || dialog->Spectra()->VibData() == set;
    });
    molecule->SetResultData(periodic, false, true);

    ASSERT_FALSE(answers.Asked().empty());
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("PBC Intercell Bonding"));
    EXPECT_FALSE(heldWhileAsked);
}

// The reader frees the record's sets when the run's output for the main set
// cannot be read; the run's end then finds neither vibrations nor a run to
// wait for, and the dialog and the spectra window must still let go of the
// freed set rather than list or draw it.
TEST_F(ViewWindows, ARunThatLeftTheRecordWithoutSetsFindsTheOldSetLetGo)
{
    CMolGroup* group = Group(1);
    CMolecule* molecule = group->MoleculeAt(0);
    CVibData* set = GiveVibrations(molecule, {500.0});
    CGraphicView* view = Open(group);
    CVibDialog* dialog = DialogWithSpectra(view, set);
    ASSERT_NE(dialog, nullptr);

    CResultData* record = molecule->ResultData();
    record->ResetVibData(0, 1);
    // Makes sure of the starting state: with vibrations, or a run still to wait for, the dialog
    // would have a reason to stay open.
    ASSERT_FALSE(record->HasVibrations() || record->NeedsVibScan());
    CVibScanDialog scan(dialog);
    scan.view = view;
    // The slot is called directly, so the end of a run is played through without starting the
    // frequency utility.
    scan.NewVibDataSlot(false);

    EXPECT_EQ(dialog->VibData(), nullptr);
    EXPECT_EQ(dialog->Spectra()->VibData(), nullptr);
    // Both windows must be hidden as well as unbound, and the dialog marked as hidden
    // automatically, not closed by the user.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->Spectra()->isVisible());
    EXPECT_TRUE(dialog->AutoHidden());
}

TEST_F(ViewWindows, TheDialogEndsWithItsWindow)
{
    CMolGroup* group = Group(1);
    GiveVibrations(group->MoleculeAt(0), {500.0});
    CGraphicView* view = Open(group);
    view->ShowVibDialog();
    QPointer<CVibDialog> dialog = Dialog(view);
    ASSERT_FALSE(dialog.isNull());
    // The spectra window is opened too, so the view is closed while the dialog has a window of its
    // own to take down with it.
    dialog->findChild<QPushButton*>(QStringLiteral("spectrum_button"))->click();
    GlobalViewCtrl()->CloseWindow(view);
    EXPECT_TRUE(dialog.isNull());
}

} // namespace
