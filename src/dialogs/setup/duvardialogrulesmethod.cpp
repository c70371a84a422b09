// The setup dialog's page rules for the Method page: the current layer's
// method row, option page, basis chooser and excited-state methods, and the
// charge and spin row of every layer.

#include "dialogs/setup/duvardialog.h"
#include "dialogs/setup/duvardialogrules.h"

#include "dialogs/setup/basiswidget.h"
#include "dialogs/setup/duvardialogdata.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QStackedWidget>

namespace {

// The option stack of a layer: the parent of its option pages.
QStackedWidget* OptionStack(const CDuvarLayerControls& c)
{
    // Climbs from the sparse box to its page and from there to the stack, which is the parent of
    // its pages. The cast is unchecked, so the box must stay a direct child of its page.
    return static_cast<QStackedWidget*>(c.sparse->parentWidget()->parentWidget());
}

void SetShown(std::initializer_list<QWidget*> widgets, bool shown)
{
    for (QWidget* widget : widgets)
        widget->setVisible(shown);
}

} // namespace

// Shows the controls that fit the current layer's model and excited-state method, then marks which
// models can be picked. The chosen model itself is left alone, even if its entry is now barred.
void CDuvarDialog::UpdateMethodRow()
{
    const CDuvarRuleFacts f = RuleFacts();
    const CLayerModel& m = m_activeData->m_layer[f.layer];
    CDuvarLayerControls& c = Layer(f.layer);
    const int G = f.model;
    const int E = f.excited;
    const int J = f.jobType;
    const int S = f.solvent;

    // A custom method hides the excited-state chooser, unless its name is the placeholder "{No
    // Method}".
    c.excited->setVisible(!(G == 11 && m.m_customMethod != QLatin1String("{No Method}")));
    // Excited-state method 4 is built on a ground-state model, so the model chooser stays with it;
    // the other excited methods hide it. shownModel is then -1, which matches no case below, so no
    // second chooser appears.
    const bool methodShown = E == 0 || E == 4;
    c.method->setVisible(methodShown);
    const int shownModel = methodShown ? G : -1;

    // Everything is hidden first, so each case has to show just its own control. Models 2, 9, 10
    // and 11 stay on option page 0.
    SetShown({c.mmech, c.semi, c.dftmeth, c.compound, c.externalJob, c.customMethod}, false);
    QStackedWidget* options = OptionStack(c);
    int page = 0;
    switch (shownModel) {
    case 0:
        c.mmech->show();
        page = 1;
        break;
    case 1:
        c.semi->show();
        page = 2;
        break;
    case 3:
        c.dftmeth->show();
        page = 2;
        break;
    case 4:
        page = 3;
        break;
    case 5:
        page = 4;
        break;
    case 6:
    case 7:
        page = 6;
        break;
    case 8:
        page = 5;
        break;
    case 9:
        c.compound->show();
        break;
    case 10:
        c.externalJob->show();
        break;
    case 11:
        c.customMethod->show();
        break;
    default:
        break;
    }
    c.ruo->setVisible(!(E == 3 || E == 5 || OneOf(G, {0, 8, 9, 10, 11}) || (E == 4 && G == 6)));
    // The excited-state method overrides the page picked by the model. With method 4 on model 3,
    // c.dftmeth is still shown, but the options turn to page 6 and not page 2.
    if (E == 3)
        page = 7;
    else if (OneOf(E, {1, 2, 4, 5}))
        page = 6;
    options->setCurrentIndex(page);

    // Page 6 serves models 6 and 7 as well as four excited-state methods, so the lines below sort
    // out which rows apply. As ccsd comes from shownModel, it is false whenever the model chooser
    // is hidden.
    const bool ccsd = shownModel == 6;
    SetShown({c.ccsdTriples, c.ccsdAll}, E == 0 && ccsd);
    SetShown({c.statesLabel, c.states, c.nstatesCheck, c.nstatesLabel, c.nstates, c.rootCheck, c.rootLabel, c.root},
             E != 0);
    SetShown({c.nstpirCheck, c.nstpirLabel, c.nstpir, c.cisstateCheck, c.cisstateLabel, c.cisstate, c.newCIS},
             E == 5 || (E == 4 && ccsd));
    SetShown({c.readAmp, c.saveAmp}, E == 5 || (E == 4 && ccsd) || (E == 0 && OneOf(shownModel, {6, 7})));

    // These hybrids have no fitting set and no sparse-matrix form.
    const bool fittingFunctional = !OneOf(m.m_dftMethod, {2, 4, 5});
    c.basis->FittingSetFrame()->setVisible(methodShown && shownModel == 3 && fittingFunctional);
    c.sparse->setEnabled(shownModel == 1 || (shownModel == 3 && fittingFunctional));

    const bool vr = f.vibrationalRaman;
    const bool pbc = f.pbc;
    const bool ro = f.restrictedOpen;
    const bool noStabilityOrNMR = !f.StabilityOrNMR();
    // For job type 7 this model can be picked on an ONIOM layer but not for the whole system,
    // which agrees with the test for that job type in UpdateJobTypePage.
    c.method->setSelectable(0, J != 6 && !(J == 7 && f.layer == 0) && E == 0 && !ro && !pbc && !vr && S != 4
                                   && S != 5);
    c.method->setSelectable(1, J != 7 && !vr);
    c.method->setSelectable(4, J != 6 && E != 4 && !(J == 7 && m_activeData->m_nmrSpinSpin) && !pbc && !vr
                                   && S != 5);
    c.method->setSelectable(5, noStabilityOrNMR && E != 4 && S != 5 && !pbc);
    // Unlike its neighbours, this entry stays open under excited-state method 4, which accepts
    // model 6 as its ground state.
    c.method->setSelectable(6, noStabilityOrNMR && S != 5 && !pbc);
    c.method->setSelectable(7, noStabilityOrNMR && E != 4 && S != 5 && !pbc);
    c.method->setSelectable(8, noStabilityOrNMR && E != 4 && S != 5 && !vr && !ro && !pbc);
    c.method->setSelectable(9, (J == 0 || J == 8) && S != 4 && S != 5 && E == 0 && !ro && !pbc);
    c.method->setSelectable(10, noStabilityOrNMR && S == 0 && E == 0 && !ro && !pbc);

    // The counterpart of the job type rule: UpdateJobTypePage bars types 1 to 4 while triples are
    // on, and here those jobs, a scan with a method other than 0, or solvation model 4 bar entry
    // 1.
    if (G == 5) {
        const bool numericTriples = (J >= 1 && J <= 4) || (J == 5 && m_activeData->m_scanMethod != 0) || S == 4;
        c.mp4Triples->setSelectable(1, !numericTriples);
    }
}

// Hides the basis chooser for models 0, 1, 9 and 10, and for excited-state method 1 whatever the
// model is.
void CDuvarDialog::UpdateBasisChooser()
{
    const CDuvarRuleFacts f = RuleFacts();
    Layer(f.layer).basis->setVisible(!(OneOf(f.model, {0, 1, 9, 10}) || f.excited == 1));
}

// Runs over all four layers and not just the current one, because a new molecule or charge can
// change the electron parity of each.
void CDuvarDialog::UpdateChargeSpin()
{
    const CDuvarDialogData& d = *m_activeData;
    // Without a molecule the sums keep this even start, so a charge of 0 counts as an even number
    // of electrons.
    int real = 20;
    int medium = 20;
    int high = 20;
    if (CMolecule* molecule = m_molecule.data())
        molecule->LayerNuclearCharges(real, medium, high, true);
    // Reorders the sums to the layer numbering. The whole system and the Low layer both take the
    // real system's sum.
    const int sums[LayerCount] = {real, high, medium, real};
    for (int layer = 0; layer < LayerCount; ++layer) {
        CDuvarLayerControls& c = Layer(layer);
        const CLayerModel& m = d.m_layer[layer];
        // In 64 bits: a charge read from a file may be any int.
        const long long electrons = (long long)sums[layer] - m.m_charge;
        // Odd electrons need an even multiplicity: a sum of 10 with charge 1 leaves 9, so spinEven
        // is used. Comparing with 0 also works for negative counts, where the remainder is -1.
        const bool odd = electrons % 2 != 0;
        TComboBox* inUse = odd ? c.spinEven : c.spinOdd;
        TComboBox* away = odd ? c.spinOdd : c.spinEven;
        // Asked before the switch, because the chooser loses the focus once its page is hidden;
        // the focus then moves to the one that replaces it.
        const bool hadFocus = away->hasFocus();
        c.spinStack->setCurrentWidget(inUse);
        if (hadFocus)
            inUse->setFocus();
        c.ruo->setSelectable(3, (OneOf(m.m_groundStateModel, {1, 2, 3, 4, 5, 6, 7, 11})) && m.m_excitedMethod == 0);
        // Entry 1 needs an even electron count and the first multiplicity in the list, so it is
        // tested on the chooser just brought into use.
        c.ruo->setSelectable(1, !odd && inUse->currentIndex() == 0);
    }
    m_jobCharge->setText(d.ChargeMultLine());
}

// The reverse of the checks in UpdateMethodRow: there the excited-state method limits the models,
// here the model, job, solvation and force constants limit the methods.
void CDuvarDialog::UpdateExcitedMethods()
{
    const CDuvarDialogData& d = *m_activeData;
    const CDuvarRuleFacts f = RuleFacts();
    const CLayerModel& m = d.m_layer[f.layer];
    CDuvarLayerControls& c = Layer(f.layer);
    const int J = f.jobType;
    const int G = f.model;
    const int S = f.solvent;
    // Computed force constants (optimisation or IRC) rule out the methods
    // without analytic second derivatives.
    const bool forceConstants = (f.Optimizes() && OneOf(d.m_forceConstantMode, {1, 2}))
                                || (J == 4 && OneOf(d.m_ircForceConstantMode, {0, 1}));
    const bool common = !f.StabilityOrNMR() && !f.restrictedOpen && !f.pbc;
    const bool groundModelTakes = !OneOf(G, {0, 9, 10});
    c.excited->setSelectable(1, common && groundModelTakes && !forceConstants && S != 5);
    // Method 2 is the one entry not barred by computed force constants, matching
    // UpdateJobTypePage, which offers them for methods 0 and 2.
    c.excited->setSelectable(2, common && groundModelTakes && S != 5);
    c.excited->setSelectable(3, common && groundModelTakes && !forceConstants && OneOf(S, {0, 4, 7}));
    c.excited->setSelectable(4, common && OneOf(G, {1, 2, 3, 6, 11}) && !forceConstants && S != 5);
    // Method 5 does not depend on the ground-state model, whose chooser is hidden while it is in
    // use.
    c.excited->setSelectable(5, common && !forceConstants && S != 5);

    // Each number field opens only when its flag in the description is set, so the flags must be
    // stored before this runs.
    if (f.excited != 0) {
        c.root->setEnabled(m.m_findStateOfInterest);
        c.nstates->setEnabled(m.m_findMoreStates);
        c.nstpir->setEnabled(m.m_setStatesPerIrrep);
        c.cisstate->setEnabled(m.m_setInitialCISStates);
    }
}
