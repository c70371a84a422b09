// The setup dialog's page rules, first part: the facts every rule reads, the
// ONIOM layer tabs and the Job Type page. After each change the rules show
// only what applies; a choice that does not fit stays listed but cannot be
// picked, and they write nothing back but the few forced values named below.

#include "dialogs/setup/duvardialog.h"
#include "dialogs/setup/duvardialogrules.h"

#include "dialogs/atomlist/atomtageditor.h"
#include "dialogs/setup/duvardialogdata.h"
#include "main/groups/molgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>

// Works from its arguments alone, so it can be asked about a layer that is not yet the current
// one, as UpdateLayerTabs does. The layer indexes the description's array directly and must lie
// from 0 to LayerCount - 1; a null molecule simply means no cell.
CDuvarRuleFacts DuvarRuleFacts(const CDuvarDialogData& data, int layer, const CMolecule* molecule,
                               bool usePBCChecked, int oniomPCMIndex)
{
    CDuvarRuleFacts f;
    f.layer = layer;
    f.jobType = data.m_jobType;
    const CLayerModel& model = data.m_layer[layer];
    f.model = model.m_groundStateModel;
    f.excited = model.m_excitedMethod;
    f.solvent = data.m_solventModel;
    f.restrictedOpen = model.m_scfConstraint == 3;
    f.oniom = data.m_useONIOM;
    const CPBCData* cell = molecule ? molecule->GetPBCData() : nullptr;
    // Cell data with lattice dimension 0 counts as no cell, so the Use PBC box then has no effect
    // on the rules.
    f.cell = cell && cell->LatticeDimension() > 0;
    f.pbc = f.cell && usePBCChecked;
    // Frequencies() reads f.jobType, so the job type has to be filled in before this line.
    f.vibrationalRaman = (data.m_computeVCD || data.m_roaMethod != 0) && f.Frequencies();
    f.oniomPCMAorB = oniomPCMIndex == 0 || oniomPCMIndex == 1;
    // All three ONIOM layers count, whichever one is current. Each list is contained in the one
    // before it, so the flags fall away from allA4 upwards. With models 3, 3 and 1 on the layers,
    // allA1 stays true and the other three turn false, as 1 is only in the first list. On layer 0
    // the flags keep their defaults and restrict nothing.
    if (layer != 0) {
        for (int l = 1; l < CDuvarDialog::LayerCount; ++l) {
            const int m = data.m_layer[l].m_groundStateModel;
            f.allA1 = f.allA1 && OneOf(m, {0, 1, 2, 3, 4, 11});
            f.allA2 = f.allA2 && OneOf(m, {0, 2, 3, 4, 11});
            f.allA3 = f.allA3 && OneOf(m, {0, 2, 3, 11});
            f.allA4 = f.allA4 && OneOf(m, {2, 3, 11});
            f.someCompound = f.someCompound || m == 9;
            f.someMechanics = f.someMechanics || m == 0;
        }
    }
    return f;
}

// The periodic box and the PCM treatment come from the controls and the rest from the description
// and the molecule, so the pages must be built and m_activeData set before any rule runs.
CDuvarRuleFacts CDuvarDialog::RuleFacts() const
{
    return DuvarRuleFacts(*m_activeData, m_currentLayer, m_molecule.data(), m_usepbc->isChecked(),
                          m_oniompcm->currentIndex());
}

// Page 1 of the ONIOM stack must be the tab widget, as the cast does not check it. Tab i belongs
// to layer i + 1, since layer 0 has no tab.
QTabWidget* CDuvarDialog::LayerTabs() const
{
    return static_cast<QTabWidget*>(m_oniomStack->widget(1));
}

// Settles which layer tabs can be used, whether ONIOM can be switched on, and which layer is
// current. It sets m_currentLayer, which RuleFacts reads, so the other rules follow the new layer
// only if they run after it.
void CDuvarDialog::UpdateLayerTabs()
{
    const CDuvarDialogData& d = *m_activeData;
    // The counts matter only as zero or not. Without a molecule, or in defaults mode, they keep
    // this positive start, so no layer is shut for want of atoms.
    int low = 20;
    int medium = 20;
    int high = 20;
    CMolecule* molecule = m_molecule.data();
    if (!m_defaultsMode && molecule)
        molecule->GetAtomList()->CountLayers(low, medium, high);

    // An IRCMax job works with the High and Low layers: both are enabled whatever their atom
    // counts, and Medium is shut even if it has atoms.
    const bool ircMax = d.m_jobType == 4 && d.m_haveIRCMax;
    const bool enabled[LayerCount] = {false, high > 0 || ircMax, medium > 0 && !ircMax, low > 0 || ircMax};
    const bool anyEnabled = enabled[1] || enabled[2] || enabled[3];
    QTabWidget* tabs = LayerTabs();
    // A tab widget without a current tab reports -1, which becomes 0 here and fails the range test
    // below.
    const int shown = tabs->currentIndex() + 1;
    {
        // Disabling the current tab makes the toolkit pick another one; the
        // layer is chosen below, not by that.
        const QSignalBlocker quiet(tabs);
        for (int layer = 1; layer < LayerCount; ++layer)
            tabs->setTabEnabled(layer - 1, enabled[layer]);
    }

    // The tab on show is kept while it is still enabled; otherwise the first enabled layer is
    // taken. With Medium on show when IRCMax is chosen, only 1 and 3 are enabled, so the layer
    // becomes 1. Without ONIOM or IRCMax it stays 0.
    int layer = 0;
    if ((anyEnabled && d.m_useONIOM) || ircMax) {
        if (shown >= 1 && shown < LayerCount && enabled[shown])
            layer = shown;
        else
            for (int l = 1; l < LayerCount && layer == 0; ++l)
                if (enabled[l])
                    layer = l;
    }

    // The facts are taken for the layer just chosen; RuleFacts would still answer for the old
    // m_currentLayer, which is replaced at the end.
    const CDuvarRuleFacts f = DuvarRuleFacts(d, layer, molecule, m_usepbc->isChecked(), m_oniompcm->currentIndex());
    bool oniomEnabled = anyEnabled && d.m_jobType != 6 && !f.pbc;
    if (f.solvent != 0 && f.OptOrFrequencies() && f.oniomPCMAorB)
        oniomEnabled = false;
    m_oniom->setEnabled(oniomEnabled);

    // The tab is moved with its signals blocked, so the move does not come back as if the user had
    // changed tabs.
    if (layer != 0 && tabs->currentIndex() != layer - 1) {
        const QSignalBlocker quiet(tabs);
        tabs->setCurrentIndex(layer - 1);
    }
    if (layer != m_currentLayer) {
        m_currentLayer = layer;
        m_oniomStack->setCurrentIndex(layer == 0 ? 0 : 1);
    }
}

// Works in two steps: first the page and the rows that belong to the job type, then what can be
// picked on them. An entry that is barred while chosen stays chosen, since setSelectable is all
// that is applied to the choosers here.
void CDuvarDialog::UpdateJobTypePage()
{
    const CDuvarDialogData& d = *m_activeData;
    const CDuvarRuleFacts f = RuleFacts();
    const int J = f.jobType;
    const int G = f.model;
    // Job types 1 to 3 share this frame. Its captions are looked up by object name and used
    // without a null check, so the names here must match those given when the frame is built.
    QWidget* optFrame = m_jobTypeStack->widget(1);
    const auto label = [optFrame](const char* name) { return optFrame->findChild<QLabel*>(QLatin1String(name)); };

    // The option frame and its rows by job type.
    const QList<QWidget*> optimisation = {label("optmeth_label"), m_optMethod, m_rfo, m_quadMacrostep,
                                          label("optfc_label"), m_optForceConstants, m_tight};
    const QList<QWidget*> frequency = {label("raman_label"), m_raman, m_vcd, m_skipDiag, m_saveModes, m_selModes,
                                       m_selModesModes, m_selModesAtoms, m_anharm, m_anharmSelect, m_anharmModes,
                                       label("roa_label"), m_roa, m_rdfreqFrame, m_freqProj};
    QWidget* const tsGuess[] = {label("tsguess_label"), m_tsGuess};
    const auto setShown = [](const QList<QWidget*>& widgets, bool shown) {
        for (QWidget* widget : widgets)
            widget->setVisible(shown);
    };
    int page = 0;
    // Type 1 shows the optimisation rows, type 2 the frequency rows and type 3 both, except for
    // m_freqProj, which belongs to type 2 alone.
    if (J >= 1 && J <= 3) {
        page = 1;
        setShown(optimisation, J != 2);
        setShown(frequency, J != 1);
        if (J == 3)
            m_freqProj->hide();
        // The guess row is hidden first on each run; it comes back further down if the job
        // optimises and the TS method is 3.
        for (QWidget* widget : tsGuess)
            widget->hide();
    } else if (J == 4) {
        page = 2;
    } else if (J >= 5 && J <= 7) {
        page = 3;
        // Types 5, 6 and 7 share page 3, so each run also hides the controls of the other two.
        m_scan->setVisible(J == 5);
        m_reopt->setVisible(J == 6);
        for (QWidget* widget : std::initializer_list<QWidget*>{m_nmrMethod, m_spinSpin, m_spinSpinLabel, m_mixedNMR})
            widget->setVisible(J == 7);
    }
    m_jobTypeStack->setCurrentIndex(page);

    // Job types the model, the solvation and the layers allow.
    const bool triplesOrCompound = (G == 5 && d.m_layer[f.layer].m_mp4Triples != 0) || G == 9 || f.someCompound
                                   || f.solvent == 4;
    const bool compound = G == 9 || f.someCompound;
    // The same conflict is handled from the other side in UpdateLayerTabs: there a chosen job of
    // type 1 to 3 disables ONIOM, here a chosen ONIOM bars those jobs. Whichever is chosen first
    // wins.
    const bool pcmTreatmentForbids = f.solvent != 0 && f.oniom && f.oniomPCMAorB;
    for (int type = 1; type <= 3; ++type)
        m_jobType->setSelectable(type, !triplesOrCompound && !pcmTreatmentForbids);
    m_jobType->setSelectable(4, !triplesOrCompound);
    m_jobType->setSelectable(5, !compound);
    const bool plainSolvent = f.solvent != 4 && f.solvent != 5;
    m_jobType->setSelectable(6, OneOf(G, {1, 2, 3, 11}) && plainSolvent && f.excited == 0 && !f.oniom
                                    && !f.someCompound);
    m_jobType->setSelectable(7, (OneOf(G, {2, 3, 4, 11}) || (G == 0 && f.layer != 0)) && plainSolvent
                                    && f.excited == 0 && f.allA2 && !f.someCompound);

    // Computed force constants need a ground state or CIS with analytic
    // second derivatives on every layer.
    const bool forceConstants = OneOf(f.excited, {0, 2}) && G != 5 && G != 9 && !f.someCompound && f.allA1;
    if (f.Optimizes()) {
        if (d.m_tsMethod == 3)
            for (QWidget* widget : tsGuess)
                widget->show();
        m_optForceConstants->setSelectable(1, forceConstants);
        m_optForceConstants->setSelectable(2, forceConstants);
        m_quadMacrostep->setEnabled(f.oniom && f.someMechanics);
    }
    if (f.Frequencies()) {
        // Model 0 is accepted for these properties on an ONIOM layer but not for the whole system.
        // With 3 on High and 0 on Medium and Low, Raman entry 2 can be picked, since allA2 admits
        // both.
        const bool mechanicsLayer = G == 0 && f.layer != 0;
        m_raman->setSelectable(2, (OneOf(G, {2, 3, 4}) || mechanicsLayer) && f.allA2);
        const bool optical = (OneOf(G, {2, 3}) || mechanicsLayer) && f.allA3;
        for (QWidget* widget : std::initializer_list<QWidget*>{m_vcd, label("roa_label"), m_roa})
            widget->setEnabled(optical);
    }
    if (J == 4)
        UpdateIRCForceConstants(forceConstants);
    if (J == 5) {
        m_scan->setSelectable(1, !triplesOrCompound);
        m_scan->setSelectable(2, !triplesOrCompound);
    }
    if (J == 7)
        m_spinSpin->setEnabled(OneOf(G, {2, 3}) && f.allA4);

    // QST2 and QST3 need a group of exactly two or three molecules with the
    // same atoms in the same order; never both.
    CMolGroup* group = m_molecule ? m_molecule->Group() : nullptr;
    // Without a group the count is 0, so the tests below fail before they touch the null pointer.
    const int molecules = group ? group->MoleculeCount() : 0;
    m_optMethod->setSelectable(2, molecules == 2 && group->CheckGeometries(2));
    m_optMethod->setSelectable(3, molecules == 3 && group->CheckGeometries(3));

    const bool lowLayerFree = !(J == 4 && d.m_haveIRCMax);
    Layer(3).charge->setEnabled(lowLayerFree);
    Layer(3).spinStack->setEnabled(lowLayerFree);
}

// Keeps two choices apart: entry 1, force constants at every point, and the recalculation box. If
// both are set on entry, entry 1 wins and the box is cleared in the control and in the description
// alike.
void CDuvarDialog::UpdateIRCForceConstants(bool computable)
{
    CDuvarDialogData& d = *m_activeData;
    m_ircPoints->setEnabled(d.m_moreIRCPoints);
    m_ircForceConstants->setSelectable(0, computable);
    m_ircForceConstants->setSelectable(1, computable);
    if (computable && m_ircForceConstants->currentIndex() == 1) {
        // Force constants at every point leave nothing to recalculate.
        m_recalcFC->setChecked(false);
        m_recalcFC->setEnabled(false);
        d.m_ircRecalcFC = false;
    } else {
        m_recalcFC->setEnabled(computable);
    }
    // isEnabled is also false while a parent is disabled, so this follows the real state of the
    // box and not just the call above.
    m_recalcFCEvery->setEnabled(m_recalcFC->isEnabled() && d.m_ircRecalcFC);
    if (m_recalcFC->isEnabled() && m_recalcFC->isChecked()) {
        if (m_ircForceConstants->currentIndex() == 1) {
            m_ircForceConstants->setCurrentIndex(0);
            d.m_ircForceConstantMode = 0;
        }
        // Entry 1 stays barred while recalculation is on; the next run after the box is cleared
        // opens it again above.
        m_ircForceConstants->setSelectable(1, false);
    }
}
