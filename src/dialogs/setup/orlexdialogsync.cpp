// The two copies between the second engine's setup controls and a job
// description: the dialog keeps no settings of its own.

#include "dialogs/schemes/orlexschemebox.h"
#include "dialogs/setup/ciwidget.h"
#include "dialogs/setup/orlexdialog.h"
#include "dialogs/setup/orlexdialogdata.h"
#include "dialogs/setup/rcwidget.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/widgetutil.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>

namespace {

// An integer field: a text that converts is stored, otherwise the stored
// value is shown again.
void OrlexReadInt(RInputField* field, int& target)
{
    // The flag is needed because toInt returns 0 on failure, which would look like a typed 0.
    // Empty text, "12abc" and a number too large for an int such as "3000000000" fail alike.
    bool ok = false;
    const int value = field->text().trimmed().toInt(&ok, 10);
    // With 4 stored, typing "7" stores 7, while typing "abc" leaves 4 stored and puts "4" back in
    // the field. No range is checked here.
    if (ok)
        target = value;
    else
        field->setText(QString::number(target));
}

void OrlexReadReal(RInputField* field, double& target)
{
    bool ok = false;
    const double value = field->text().trimmed().toDouble(&ok);
    if (ok)
        target = value;
    else
        field->setText(QString::number(target, 'g', 6));
}

void OrlexShowInt(RInputField* field, int value)
{
    field->setText(QString::number(value));
}

void OrlexShowReal(RInputField* field, double value)
{
    // Six significant digits are shown, so a round trip through the field can round the value:
    // 0.12345678 is displayed as 0.123457, and the next GetDialogData stores 0.123457.
    field->setText(QString::number(value, 'g', 6));
}

// A stored position; one out of the list (a value not chosen yet) shows no
// item, so that copying back keeps it unchosen.
void OrlexShowPosition(TComboBox* list, int position)
{
    // An index of -1 clears the selection, and currentIndex() then gives -1 back. With ten
    // entries, positions 0 to 9 are shown; a stored 12 shows nothing and is copied back as -1. The
    // qualified call goes straight to QComboBox's own setter.
    if (position < 0 || position >= list->count())
        list->QComboBox::setCurrentIndex(-1);
    else
        list->setCurrentItem(position);
}

// An unchanged text keeps its cursor.
void OrlexShowText(QLineEdit* edit, const QString& text)
{
    // setText moves the cursor to the end, which would disturb someone typing when the same text
    // is shown again.
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace

// Copies every control into the description, including those on panels not in front, and returns
// the pointer it was given, or null for null. It isn't a pure read: numeric fields whose text
// doesn't convert are rewritten with the value the description already holds.
COrlexDialogData* COrlexDialog::GetDialogData(COrlexDialogData* data)
{
    if (!data)
        return nullptr;
    // Before the pages are built the control members can't be used. The description then keeps its
    // values, but is still refreshed and returned.
    if (m_built) {
        COrlexDialogData& d = *data;
        d.m_title = m_titleEdit->text();
        d.m_comment = m_commentEdit->text();
        d.m_additionalKeywords = m_addKeys->text();
        OrlexReadInt(m_charge, d.m_charge);
        // Lists without a selection give -1 here and below, which OrlexShowPosition shows as no
        // selection again.
        d.m_spin0 = m_spinOdd->currentIndex();
        d.m_spin1 = m_spinEven->currentIndex();
        d.m_jobType = m_jobType->currentIndex();
        d.m_optimizationType = m_optType->currentIndex();
        d.m_optimizationAlgorithm = m_optAlgorithm->currentIndex();
        d.m_frequencyOption = m_frequencyOption->currentIndex();
        d.m_reactionPath = m_reactionPath->Data();
        OrlexReadInt(m_traverseVector, d.m_ircTraverseVector);
        d.m_ircReverse = m_direction->currentIndex();
        d.m_ircUsePathStep = m_usePathStep->isChecked();
        OrlexReadReal(m_pathStep, d.m_ircPathStep);
        d.m_ircThermo = m_ircThermo->isChecked();
        // Gives the id set in BuildChainPanel, 0 to 2, or -1 when no button is checked.
        d.m_chainType = m_chainType->checkedId();
        d.m_chainSpecifyNodes = m_chainNodesCheck->isChecked();
        OrlexReadInt(m_chainNodes, d.m_chainNodes);
        d.m_chainOptimizeLeft = m_chainOptimizeFirst->isChecked();
        d.m_chainOptimizeRight = m_chainOptimizeLast->isChecked();
        d.m_chainFrequencyOption = m_chainFrequencyOption->currentIndex();
        for (int i = 0; i < 2; ++i)
            d.m_reactionGrid[i] = m_reactionGrid[i]->Data();

        d.m_annealMethod = m_annealMethod->currentIndex();
        d.m_annealQuench = m_annealQuench->currentIndex();
        d.m_annealFrequencyOption = m_annealFrequencyOption->currentIndex();
        d.m_annealRelaxation = m_annealRelaxation->currentIndex();
        OrlexReadInt(m_annealNCheck, d.m_annealNCheck);
        OrlexReadReal(m_annealFilter, d.m_annealFilter);
        d.m_annealPen1 = m_annealPen1->isChecked();
        d.m_annealPen2 = m_annealPen2->isChecked();
        d.m_annealPen2Group = m_annealPen2Group->isChecked();
        OrlexReadReal(m_annealPen2Tolerance, d.m_annealPen2Tolerance);
        d.m_annealPenA = m_annealPenA->isChecked();
        OrlexReadReal(m_annealPenATolerance, d.m_annealPenATolerance);
        OrlexReadReal(m_annealTemperature, d.m_annealTemperature);
        OrlexReadReal(m_annealTLaw, d.m_annealTLaw);
        OrlexReadReal(m_annealSigma, d.m_annealSigma);

        d.m_model = m_model->currentIndex();
        d.m_wavefunction = m_wavefunction->currentIndex();
        // SetDialogData hands the widget the address of a description's own CI data, so the widget
        // may be returning the very member being filled. The copy is needed only when a different
        // description is the target.
        if (m_ciWidget->Data() != &d.m_ciData)
            d.m_ciData = *m_ciWidget->Data();

        d.m_timeOption = m_timeOption->currentIndex();
        OrlexReadInt(m_timeValue, d.m_timeValue);
        d.m_timeUnits = m_timeUnits->currentIndex();
        d.m_gnormOption = m_gnormOption->currentIndex();
        OrlexReadReal(m_gnorm, d.m_gnorm);
        d.m_useQCSCF = m_qcscf->isChecked();
        d.m_minimizeVisFile = m_minimizeVis->isChecked();
        d.m_noArchiveFile = m_noArchive->isChecked();
        d.m_noOutputFile = m_noOutput->isChecked();
        d.m_noVisFile = m_noVis->isChecked();
        d.m_bondOrders = m_bondOrders->isChecked();
        d.m_espCharges = m_espCharges->isChecked();
        d.m_marluneOutput = m_marlune->isChecked();

        d.m_solvationMethod = m_solvation->currentIndex();
        OrlexReadReal(m_cosmoDielectric, d.m_cosmoDielectric);
        OrlexReadReal(m_cosmoRefraction, d.m_cosmoRefractiveIndex);
        OrlexReadReal(m_cosmoRadius, d.m_cosmoSolventRadius);
        d.m_solvent = m_solvent->currentIndex();
        // Taken as they convert: a text that is no number counts as 0.
        for (int i = 0; i < 7; ++i)
            d.m_solventProperties[i] = m_solventProperty[i]->text().trimmed().toDouble();
        d.m_trueSolvation = m_trueSolvation->isChecked();
        // Follows the rule of the solvent properties, not that of OrlexReadReal: empty or
        // unreadable text stores 0, and the field isn't corrected.
        d.m_gasPhaseHeatOfFormation = m_gasHof->text().trimmed().toDouble();
    }
    // Comes last so that it works on the complete set of new values, not on a mixture of old and
    // new.
    data->Refresh(false, true);
    return data;
}

// Shows a description in the controls and, with commit set, copies the result into the dialog's
// bound description. A null pointer changes nothing, not even the flags.
void COrlexDialog::SetDialogData(COrlexDialogData* data, bool commit)
{
    if (!data)
        return;
    if (m_built) {
        // Has to precede the positions set below, so that the lists begin with their entries
        // enabled. The scheme box is passed as the exception.
        EnableAllComboBoxItems(this, { m_schemeBox });
        // Marks the controls as being filled, since they hold a mixture of old and new values
        // until the last one is set.
        m_loading = true;
        // This blocks only signals emitted by the dialog itself. The child controls go on emitting
        // theirs while they are filled, so m_loading is needed besides. The earlier state is kept
        // for restoring.
        const bool wasBlocked = blockSignals(true);
        const COrlexDialogData& d = *data;
        OrlexShowText(m_titleEdit, d.m_title);
        OrlexShowText(m_commentEdit, d.m_comment);
        OrlexShowText(m_addKeys, d.m_additionalKeywords);
        OrlexShowInt(m_charge, d.m_charge);
        OrlexShowPosition(m_spinOdd, d.m_spin0);
        OrlexShowPosition(m_spinEven, d.m_spin1);
        OrlexShowPosition(m_jobType, d.m_jobType);
        OrlexShowPosition(m_optType, d.m_optimizationType);
        OrlexShowPosition(m_optAlgorithm, d.m_optimizationAlgorithm);
        OrlexShowPosition(m_frequencyOption, d.m_frequencyOption);
        m_reactionPath->SetData(d.m_reactionPath);
        OrlexShowInt(m_traverseVector, d.m_ircTraverseVector);
        OrlexShowPosition(m_direction, d.m_ircReverse);
        m_usePathStep->setChecked(d.m_ircUsePathStep);
        OrlexShowReal(m_pathStep, d.m_ircPathStep);
        m_ircThermo->setChecked(d.m_ircThermo);
        // button() returns null for an id that no button has, such as the -1 stored when nothing
        // was chosen.
        if (QAbstractButton* chain = m_chainType->button(d.m_chainType)) {
            chain->setChecked(true);
        } else if (QAbstractButton* checked = m_chainType->checkedButton()) {
            // No choice stored: none shown, so that copying back keeps it.
            m_chainType->setExclusive(false);
            // An exclusive group doesn't let its checked button be unchecked, so this works only
            // while exclusivity is off. It is switched on again right after, or several choices
            // could be checked at once.
            checked->setChecked(false);
            m_chainType->setExclusive(true);
        }
        m_chainNodesCheck->setChecked(d.m_chainSpecifyNodes);
        OrlexShowInt(m_chainNodes, d.m_chainNodes);
        m_chainOptimizeFirst->setChecked(d.m_chainOptimizeLeft);
        m_chainOptimizeLast->setChecked(d.m_chainOptimizeRight);
        OrlexShowPosition(m_chainFrequencyOption, d.m_chainFrequencyOption);
        for (int i = 0; i < 2; ++i)
            m_reactionGrid[i]->SetData(d.m_reactionGrid[i]);

        OrlexShowPosition(m_annealMethod, d.m_annealMethod);
        OrlexShowPosition(m_annealQuench, d.m_annealQuench);
        OrlexShowPosition(m_annealFrequencyOption, d.m_annealFrequencyOption);
        OrlexShowPosition(m_annealRelaxation, d.m_annealRelaxation);
        OrlexShowInt(m_annealNCheck, d.m_annealNCheck);
        OrlexShowReal(m_annealFilter, d.m_annealFilter);
        m_annealPen1->setChecked(d.m_annealPen1);
        m_annealPen2->setChecked(d.m_annealPen2);
        m_annealPen2Group->setChecked(d.m_annealPen2Group);
        OrlexShowReal(m_annealPen2Tolerance, d.m_annealPen2Tolerance);
        m_annealPenA->setChecked(d.m_annealPenA);
        OrlexShowReal(m_annealPenATolerance, d.m_annealPenATolerance);
        OrlexShowReal(m_annealTemperature, d.m_annealTemperature);
        OrlexShowReal(m_annealTLaw, d.m_annealTLaw);
        OrlexShowReal(m_annealSigma, d.m_annealSigma);

        OrlexShowPosition(m_model, d.m_model);
        OrlexShowPosition(m_wavefunction, d.m_wavefunction);
        // Goes through data because d is const and the widget gets a pointer, not a copy. The
        // comparison in GetDialogData allows for the widget holding on to this address, so the
        // description should outlive its use here.
        m_ciWidget->SetData(&data->m_ciData);

        OrlexShowPosition(m_timeOption, d.m_timeOption);
        OrlexShowInt(m_timeValue, d.m_timeValue);
        OrlexShowPosition(m_timeUnits, d.m_timeUnits);
        OrlexShowPosition(m_gnormOption, d.m_gnormOption);
        OrlexShowReal(m_gnorm, d.m_gnorm);
        m_qcscf->setChecked(d.m_useQCSCF);
        m_minimizeVis->setChecked(d.m_minimizeVisFile);
        m_noArchive->setChecked(d.m_noArchiveFile);
        m_noOutput->setChecked(d.m_noOutputFile);
        m_noVis->setChecked(d.m_noVisFile);
        m_bondOrders->setChecked(d.m_bondOrders);
        m_espCharges->setChecked(d.m_espCharges);
        m_marlune->setChecked(d.m_marluneOutput);

        OrlexShowPosition(m_solvation, d.m_solvationMethod);
        OrlexShowReal(m_cosmoDielectric, d.m_cosmoDielectric);
        OrlexShowReal(m_cosmoRefraction, d.m_cosmoRefractiveIndex);
        OrlexShowReal(m_cosmoRadius, d.m_cosmoSolventRadius);
        OrlexShowPosition(m_solvent, d.m_solvent);
        for (int i = 0; i < 7; ++i)
            m_solventProperty[i]->setText(QString::asprintf("%f", d.m_solventProperties[i]));
        m_trueSolvation->setChecked(d.m_trueSolvation);
        m_gasHof->setText(QString::asprintf("%f", d.m_gasPhaseHeatOfFormation));

        // Puts back the state found on entry instead of plain false, so a caller that had already
        // blocked the dialog's signals keeps them blocked.
        blockSignals(wasBlocked);
        m_loading = false;
    }
    // Cleared even when the controls aren't built yet.
    m_keywordsPending = false;
    // The description shown and the bound one may be different objects: data fills the controls,
    // and the controls then fill m_data. If they are the same, values still pass through the
    // fields and may be rounded to the digits shown. The change is announced last, when m_data is
    // complete.
    if (commit && !m_loading && m_data) {
        GetDialogData(m_data);
        m_data->EmitChanged();
    }
}
