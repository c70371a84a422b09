// The two copies between the setup dialog's controls and its job
// description: the dialog keeps no settings of its own, every control only
// shows and edits a field.

#include "dialogs/setup/duvardialog.h"

#include "dialogs/atomlist/atomtageditor.h"
#include "dialogs/schemes/korvaneschemebox.h"
#include "dialogs/setup/basiswidget.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/link0widget.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/meminputwidget.h"
#include "utils/widgets/widgetutil.h"

#include <QCheckBox>
#include <QPlainTextEdit>

namespace {

// A number field's text read as a decimal integer; text that is no integer
// leaves the field's value alone.
void ReadInt(const QString& text, int& target)
{
    // A failed toInt returns 0, so the flag is what keeps that 0 out of the target. For example \"
    // 12 \" gives 12, while an empty text or \"1.5\" changes nothing.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (ok)
        target = value;
}

// Takes the field's raw text. The k-point count goes through the text overload instead, with
// validText().
void ReadInt(const RInputField* field, int& target)
{
    ReadInt(field->text(), target);
}

void ShowInt(RInputField* field, int value)
{
    field->setText(QString::number(value));
}

// A list position; a negative one (a value not chosen yet) shows no item, so
// that storing it back keeps it unchosen.
void ShowPosition(TComboBox* combo, int position)
{
    // Both ends of the range are tested. In a list of five items, position 5 shows nothing, just
    // as -1 does, and the next store writes -1 in its place. The qualified call goes straight to
    // Qt's own setter, past any version in TComboBox.
    if (position < 0 || position >= combo->count())
        combo->QComboBox::setCurrentIndex(-1);
    else
        combo->setCurrentItem(position);
}

void ShowEditableText(TComboBox* combo, const QString& text)
{
    // A text missing from the list is still shown, as typed text and without being added to the
    // items. StoreLayer reads currentText(), so such a name survives a load followed by a store.
    const int index = combo->findText(text);
    if (index >= 0)
        combo->setCurrentIndex(index);
    else
        combo->setEditText(text);
}

// Setting the text would also clear the undo history and emit textChanged, even when nothing
// differs.
void ShowPlainText(QPlainTextEdit* editor, const QString& text)
{
    // An unchanged text keeps its cursor and scroll position.
    if (editor->toPlainText() != text)
        editor->setPlainText(text);
}

} // namespace

// Mirrors LoadLayer line for line. A new field needs a line in both: if it is only stored, the
// next store overwrites the description with whatever the control showed before. Controls are read
// whether or not they are enabled or visible, so settings of a method not in use are kept.
void CDuvarDialog::StoreLayer(CDuvarDialogData& data, int layer)
{
    const CDuvarLayerControls& c = LayerControls(layer);
    CLayerModel& m = data.m_layer[layer];
    // An index of -1 is stored as it is, and ShowPosition turns it back into an empty choice.
    m.m_excitedMethod = c.excited->currentIndex();
    m.m_groundStateModel = c.method->currentIndex();
    m.m_scfConstraint = c.ruo->currentIndex();
    m.m_mmModel = c.mmech->currentIndex();
    m.m_semiEmpiricalMethod = c.semi->currentIndex();
    m.m_dftMethod = c.dftmeth->currentIndex();
    m.m_compoundModel = c.compound->currentIndex();
    // The external job and custom method are kept as text, not as positions, because their lists
    // are shared between dialogs and can be replaced while this one is open.
    m.m_externalJob = c.externalJob->currentText();
    m.m_customMethod = c.customMethod->currentText();
    c.basis->GetData(m.m_basis);
    // While the field holds something that is no integer, such as a lone minus sign, the last good
    // charge stays in the description.
    ReadInt(c.charge, m.m_charge);
    // Both multiplicity lists are stored, whichever of them applies, so neither choice is lost.
    m.m_oddMultIndex = c.spinOdd->currentIndex();
    m.m_evenMultIndex = c.spinEven->currentIndex();
    // One list position is spread over three flags, at most one of them true. Position 2 sets only
    // m_qeqUntyped, while 0 and -1 clear all three.
    const int qeq = c.qeq->currentIndex();
    m.m_qeqAll = qeq == 1;
    m.m_qeqUntyped = qeq == 2;
    m.m_qeqUncharged = qeq == 3;
    m.m_embed = c.embed->isChecked();
    m.m_sparse = c.sparse->isChecked();
    m.m_mp2AllElectrons = c.mp2All->isChecked();
    m.m_mp4Triples = c.mp4Triples->currentIndex();
    m.m_mp4AllElectrons = c.mp4All->isChecked();
    ReadInt(c.elecs, m.m_casElectrons);
    m.m_useSelectedMOsForCAS = c.useMOsForCas->isChecked();
    ReadInt(c.orbs, m.m_casOrbitals);
    m.m_casRFO = c.casRFO->isChecked();
    m.m_ccsdTriples = c.ccsdTriples->currentIndex();
    m.m_ccsdAllElectrons = c.ccsdAll->isChecked();
    m.m_excitedStateTypes = c.states->currentIndex();
    // From here on several check boxes are paired with a number. The two are stored separately, so
    // the number is kept while its box is off.
    m.m_findMoreStates = c.nstatesCheck->isChecked();
    ReadInt(c.nstates, m.m_stateCount);
    m.m_findStateOfInterest = c.rootCheck->isChecked();
    ReadInt(c.root, m.m_rootOfInterest);
    m.m_setStatesPerIrrep = c.nstpirCheck->isChecked();
    ReadInt(c.nstpir, m.m_statesPerIrrep);
    m.m_setInitialCISStates = c.cisstateCheck->isChecked();
    ReadInt(c.cisstate, m.m_initialCISStates);
    m.m_readAmplitudes = c.readAmp->isChecked();
    m.m_saveAmplitudes = c.saveAmp->isChecked();
    m.m_newCIS = c.newCIS->isChecked();
}

// LoadWidgets calls this while m_loading is set, because the setters can emit change signals when
// half of the controls still show the previous description.
void CDuvarDialog::LoadLayer(const CDuvarDialogData& data, int layer)
{
    CDuvarLayerControls& c = Layer(layer);
    const CLayerModel& m = data.m_layer[layer];
    ShowPosition(c.excited, m.m_excitedMethod);
    ShowPosition(c.method, m.m_groundStateModel);
    ShowPosition(c.ruo, m.m_scfConstraint);
    ShowPosition(c.mmech, m.m_mmModel);
    ShowPosition(c.semi, m.m_semiEmpiricalMethod);
    ShowPosition(c.dftmeth, m.m_dftMethod);
    ShowPosition(c.compound, m.m_compoundModel);
    ShowEditableText(c.externalJob, m.m_externalJob);
    ShowEditableText(c.customMethod, m.m_customMethod);
    c.basis->SetData(m.m_basis);
    ShowInt(c.charge, m.m_charge);
    ShowPosition(c.spinOdd, m.m_oddMultIndex);
    ShowPosition(c.spinEven, m.m_evenMultIndex);
    // The order of the tests decides when more than one flag is set: with untyped and uncharged
    // both true, position 2 is shown and the next store clears the uncharged flag.
    ShowPosition(c.qeq, m.m_qeqAll ? 1 : m.m_qeqUntyped ? 2 : m.m_qeqUncharged ? 3 : 0);
    c.embed->setChecked(m.m_embed);
    c.sparse->setChecked(m.m_sparse);
    c.mp2All->setChecked(m.m_mp2AllElectrons);
    ShowPosition(c.mp4Triples, m.m_mp4Triples);
    c.mp4All->setChecked(m.m_mp4AllElectrons);
    ShowInt(c.elecs, m.m_casElectrons);
    c.useMOsForCas->setChecked(m.m_useSelectedMOsForCAS);
    ShowInt(c.orbs, m.m_casOrbitals);
    c.casRFO->setChecked(m.m_casRFO);
    ShowPosition(c.ccsdTriples, m.m_ccsdTriples);
    c.ccsdAll->setChecked(m.m_ccsdAllElectrons);
    ShowPosition(c.states, m.m_excitedStateTypes);
    c.nstatesCheck->setChecked(m.m_findMoreStates);
    ShowInt(c.nstates, m.m_stateCount);
    c.rootCheck->setChecked(m.m_findStateOfInterest);
    ShowInt(c.root, m.m_rootOfInterest);
    c.nstpirCheck->setChecked(m.m_setStatesPerIrrep);
    ShowInt(c.nstpir, m.m_statesPerIrrep);
    c.cisstateCheck->setChecked(m.m_setInitialCISStates);
    ShowInt(c.cisstate, m.m_initialCISStates);
    c.readAmp->setChecked(m.m_readAmplitudes);
    c.saveAmp->setChecked(m.m_saveAmplitudes);
    c.newCIS->setChecked(m.m_newCIS);
}

// Copies every control into the given description, which need not be the active one, and then
// refreshes it. Anything that reads the description right after an edit depends on this having run
// first.
void CDuvarDialog::StoreWidgets(CDuvarDialogData* data)
{
    if (!data)
        return;
    // Before the dialog is built, the description keeps its values and only the refresh at the end
    // runs.
    if (m_built) {
        CDuvarDialogData& d = *data;
        // All layers are stored even when ONIOM is off, so the settings of the other layers
        // survive switching it off and on.
        for (int layer = 0; layer < LayerCount; ++layer)
            StoreLayer(d, layer);
        d.m_useONIOM = m_oniom->isChecked();

        // Job Type page.
        d.m_jobType = m_jobType->currentIndex();
        // The control and the field have different names here. LoadWidgets uses the same pairing,
        // and the two must stay matched.
        d.m_tsMethod = m_optMethod->currentIndex();
        d.m_useRFO = m_rfo->isChecked();
        d.m_useQuadMacrostep = m_quadMacrostep->isChecked();
        d.m_forceConstantMode = m_optForceConstants->currentIndex();
        d.m_tightConvergence = m_tight->isChecked();
        d.m_ramanMethod = m_raman->currentIndex();
        d.m_computeVCD = m_vcd->isChecked();
        d.m_saveNormalModes = m_saveModes->isChecked();
        d.m_roaMethod = m_roa->currentIndex();
        d.m_cphfFrequencyMode = m_rdfreq->currentIndex();
        d.m_noDiagFullMWFC = m_skipDiag->isChecked();
        d.m_selectNormalModes = m_selModes->isChecked();
        // The tags are stored whether or not the selection box is checked, so unchecking it does
        // not lose the list. The anharmonic modes below are handled in the same way.
        d.m_selectedNormalModes = m_selModesModes->GetTags();
        d.m_anharmonic = m_anharm->isChecked();
        d.m_selectAnharmonicModes = m_anharmSelect->isChecked();
        d.m_selectedAnharmonicModes = m_anharmModes->GetTags();
        d.m_computeProjectedFreq = m_freqProj->isChecked();
        ReadInt(m_tsGuess, d.m_tsGuessGeometry);
        d.m_ircDirection = m_ircDirection->currentIndex();
        d.m_haveIRCMax = m_ircMax->isChecked();
        d.m_ircForceConstantMode = m_ircForceConstants->currentIndex();
        d.m_moreIRCPoints = m_morePoints->isChecked();
        ReadInt(m_ircPoints, d.m_ircPointCount);
        d.m_ircRecalcFC = m_recalcFC->isChecked();
        ReadInt(m_recalcFCEvery, d.m_ircRecalcFCEvery);
        d.m_ircRecorrect = m_recorrect->currentIndex();
        d.m_scanMethod = m_scan->currentIndex();
        d.m_reoptimizeStable = m_reopt->isChecked();
        d.m_nmrMethod = m_nmrMethod->currentIndex();
        d.m_nmrSpinSpin = m_spinSpin->isChecked();
        d.m_nmrMixed = m_mixedNMR->isChecked();

        // Title, Link 0 and General pages.
        d.m_title = m_titleEdit->toPlainText();
        d.m_link0 = m_link0Widget->Link0Data();
        d.m_useQCSCF = m_qcscf->isChecked();
        d.m_useModRedundant = m_modred->isChecked();
        d.m_ignoreSymmetry = m_nosym->isChecked();
        d.m_useCounterpoise = m_counterpoise->isChecked();
        // UpdateFragmentData can check this box itself and sets the same field, so the value
        // stored here is not always the user's own choice.
        d.m_writeFragmentData = m_fragdata->isChecked();
        d.m_additionalPrint = m_verbose->isChecked();
        d.m_writeConnectivity = m_connectivity->isChecked();
        d.m_computePolar = m_polar->isChecked();
        d.m_writePDBData = m_pdbdata->isChecked();
        d.m_setMaxDisk = m_useMaxdisk->isChecked();
        // Stored even when the limit is off. The flag above tells whether one is set, and the text
        // keeps the last amount.
        d.m_maxDiskValue = m_maxdisk->memString();

        // Guess, NBO, PBC and Solvation pages.
        d.m_guessType = m_guessmeth->currentIndex();
        // Trimmed as the field's own edit slot takes it: the general change
        // that follows the same edit must not put the blanks back.
        d.m_inputChkFile = m_inputchk->validText().trimmed();
        d.m_fullPathInputChk = m_inputchkFullpath->isChecked();
        d.m_guessMix = m_guessMix->isChecked();
        d.m_guessAlways = m_guessAlways->isChecked();
        d.m_guessOnly = m_guessOnly->isChecked();
        d.m_guessLocal = m_guessLocal->isChecked();
        d.m_guessSave = m_guessSave->isChecked();
        d.m_guessPermute = m_guessPermute->isChecked();
        d.m_guessFragment = m_guessFragment->isChecked();
        d.m_nboType = m_nbotype->currentIndex();
        d.m_nboSave = m_nbosave->currentIndex();
        d.m_usePBC = m_usepbc->isChecked();
        d.m_pbcKPointMethod = m_kpointMethod->currentIndex();
        // Text that does not read as an integer leaves the stored count as it was.
        ReadInt(m_kpointCount->validText(), d.m_pbcKPointCount);
        d.m_solventModel = m_solvmod->currentIndex();
        d.m_solvent = m_solvent->currentIndex();
        // Kept for every solvent, although UpdateSolvationPage shows the field only at solvent
        // position 20. Going to another solvent and back therefore keeps the entry.
        d.m_customSolvent = m_otherSolvent->text();
        d.m_readSolventInput = m_moreinp->isChecked();
        d.m_oniomPCM = m_oniompcm->currentIndex();

        // Additional input and keywords.
        d.m_additionalInput = m_addInputEdit->toPlainText();
        d.m_additionalKeywords = m_addKeys->text();
    }
    // Comes last so that the refresh sees the complete new set of values and not a mixture of old
    // and new ones.
    data->Refresh(false, true);
}

// Fills the controls from the description with change handling held off. On request it then stores
// the result back and announces it. Each field handled in StoreWidgets needs its counterpart here,
// for the same reason as in StoreLayer and LoadLayer.
void CDuvarDialog::LoadWidgets(CDuvarDialogData* data, bool notify)
{
    if (!data)
        return;
    if (m_built) {
        // Page rules such as UpdateSolvationPage make list items unselectable to suit the previous
        // description. This has to come before any position is shown, so that those limits do not
        // affect the new values.
        EnableAllComboBoxItems(this, {m_schemeBox});
        // Both guards are needed: blockSignals silences only signals that the dialog itself emits,
        // while its child controls go on emitting theirs. The flag marks those as part of a load.
        m_loading = true;
        // The earlier state is kept and restored at the end, so a caller that had already blocked
        // the dialog's signals still finds them blocked.
        const bool wasBlocked = blockSignals(true);
        const CDuvarDialogData& d = *data;
        for (int layer = 0; layer < LayerCount; ++layer)
            LoadLayer(d, layer);
        // Controls are set whether or not the current job or method uses them, so none keeps a
        // value from the description shown before.
        m_oniom->setChecked(d.m_useONIOM);

        ShowPosition(m_jobType, d.m_jobType);
        ShowPosition(m_optMethod, d.m_tsMethod);
        m_rfo->setChecked(d.m_useRFO);
        m_quadMacrostep->setChecked(d.m_useQuadMacrostep);
        ShowPosition(m_optForceConstants, d.m_forceConstantMode);
        m_tight->setChecked(d.m_tightConvergence);
        ShowPosition(m_raman, d.m_ramanMethod);
        m_vcd->setChecked(d.m_computeVCD);
        m_saveModes->setChecked(d.m_saveNormalModes);
        ShowPosition(m_roa, d.m_roaMethod);
        ShowPosition(m_rdfreq, d.m_cphfFrequencyMode);
        m_skipDiag->setChecked(d.m_noDiagFullMWFC);
        m_selModes->setChecked(d.m_selectNormalModes);
        m_selModesModes->SetTags(d.m_selectedNormalModes);
        m_anharm->setChecked(d.m_anharmonic);
        m_anharmSelect->setChecked(d.m_selectAnharmonicModes);
        m_anharmModes->SetTags(d.m_selectedAnharmonicModes);
        m_freqProj->setChecked(d.m_computeProjectedFreq);
        // Number fields are rewritten on every load, so a half-typed entry that ReadInt had
        // refused is replaced by the stored number.
        ShowInt(m_tsGuess, d.m_tsGuessGeometry);
        ShowPosition(m_ircDirection, d.m_ircDirection);
        m_ircMax->setChecked(d.m_haveIRCMax);
        ShowPosition(m_ircForceConstants, d.m_ircForceConstantMode);
        m_morePoints->setChecked(d.m_moreIRCPoints);
        ShowInt(m_ircPoints, d.m_ircPointCount);
        m_recalcFC->setChecked(d.m_ircRecalcFC);
        ShowInt(m_recalcFCEvery, d.m_ircRecalcFCEvery);
        ShowPosition(m_recorrect, d.m_ircRecorrect);
        ShowPosition(m_scan, d.m_scanMethod);
        m_reopt->setChecked(d.m_reoptimizeStable);
        ShowPosition(m_nmrMethod, d.m_nmrMethod);
        m_spinSpin->setChecked(d.m_nmrSpinSpin);
        m_mixedNMR->setChecked(d.m_nmrMixed);

        ShowPlainText(m_titleEdit, d.m_title);
        m_link0Widget->SetLink0Data(d.m_link0);
        m_qcscf->setChecked(d.m_useQCSCF);
        m_modred->setChecked(d.m_useModRedundant);
        m_nosym->setChecked(d.m_ignoreSymmetry);
        m_counterpoise->setChecked(d.m_useCounterpoise);
        m_fragdata->setChecked(d.m_writeFragmentData);
        m_verbose->setChecked(d.m_additionalPrint);
        m_connectivity->setChecked(d.m_writeConnectivity);
        m_polar->setChecked(d.m_computePolar);
        m_pdbdata->setChecked(d.m_writePDBData);
        m_useMaxdisk->setChecked(d.m_setMaxDisk);
        m_maxdisk->setMemString(d.m_maxDiskValue);

        ShowPosition(m_guessmeth, d.m_guessType);
        m_inputchk->setText(WIN32::GetShortPathName(d.m_inputChkFile, false, true));
        m_inputchkFullpath->setChecked(d.m_fullPathInputChk);
        m_guessMix->setChecked(d.m_guessMix);
        m_guessAlways->setChecked(d.m_guessAlways);
        m_guessOnly->setChecked(d.m_guessOnly);
        m_guessLocal->setChecked(d.m_guessLocal);
        m_guessSave->setChecked(d.m_guessSave);
        m_guessPermute->setChecked(d.m_guessPermute);
        m_guessFragment->setChecked(d.m_guessFragment);
        ShowPosition(m_nbotype, d.m_nboType);
        ShowPosition(m_nbosave, d.m_nboSave);
        m_usepbc->setChecked(d.m_usePBC);
        ShowPosition(m_kpointMethod, d.m_pbcKPointMethod);
        ShowInt(m_kpointCount, d.m_pbcKPointCount);
        ShowPosition(m_solvmod, d.m_solventModel);
        ShowPosition(m_solvent, d.m_solvent);
        m_otherSolvent->setText(d.m_customSolvent);
        m_moreinp->setChecked(d.m_readSolventInput);
        ShowPosition(m_oniompcm, d.m_oniomPCM);

        ShowPlainText(m_addInputEdit, d.m_additionalInput);
        // Setting the same text again would move the cursor to the end of the field while the user
        // types.
        if (m_addKeys->text() != d.m_additionalKeywords)
            m_addKeys->setText(d.m_additionalKeywords);

        blockSignals(wasBlocked);
        // Has to be cleared before the notify step below, whose test of this flag would otherwise
        // fail.
        m_loading = false;
    }
    // Cleared for any description that is not null, even when the dialog is not built and no
    // control was filled.
    m_addKeysPending = false;
    // The store goes to the active description, which may differ from the one just loaded and then
    // takes over the values shown. It also carries back what the controls could not show, such as
    // an out-of-range position that is now -1. Storing comes before the notification so that
    // listeners find the refreshed values.
    if (notify && !m_loading && m_activeData) {
        StoreWidgets(m_activeData);
        m_activeData->NotifyChanged();
    }
}
