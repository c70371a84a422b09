#include "dialogs/builder/pointgroupdialog.h"

#include "dialogs/builder/pointgroupdata.h"
#include "dialogs/common/helpdialog.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/presetentry.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

// Two tolerances this close stand for the same entry.
const double SameTolerance = 1e-12;
// Subgroup choices put the atoms on symmetric places at the default search
// tolerance, whatever the window's tolerance is.
const bool UseDefaultTolerance = true;

} // namespace

CMolecule* CPointGroupDialog::Molecule() const
{
    return m_Molecule.data();
}

CPointGroupData* CPointGroupDialog::ShownData() const
{
    return m_MoleculeData ? m_MoleculeData.data() : m_OwnData.get();
}

void CPointGroupDialog::setVisible(bool visible)
{
    if (visible) {
        BuildControls();
        if (!m_ShownOnce) {
            m_ShownOnce = true;
            resize(minimumSizeHint());
        }
    }
    QWidget::setVisible(visible);
}

void CPointGroupDialog::SetMolecule(CMolecule* molecule)
{
    if (m_Molecule)
        disconnect(m_Molecule.data(), nullptr, this, nullptr);
    if (m_MoleculeData)
        disconnect(m_MoleculeData.data(), nullptr, this, nullptr);
    m_Molecule = molecule;
    m_MoleculeData = molecule ? molecule->GetPointGroupData() : nullptr;
    if (!molecule)
        return;
    connect(molecule, &CMolecule::signalUpdate, this, &CPointGroupDialog::MoleculeUpdatedSlot);
    // A molecule deleted under the window unbinds it, as the other tool
    // windows do, so that no control reaches into a dead document.
    connect(molecule, &QObject::destroyed, this, [this]() {
        m_Molecule = nullptr;
        m_MoleculeData = nullptr;
    });
    Refresh();
}

void CPointGroupDialog::ShowTolerance(double tolerance)
{
    for (int i = 0; i < PresetToleranceCount; ++i) {
        if (std::fabs(tolerance - PresetTolerance(i)) <= SameTolerance) {
            m_ToleranceList->setCurrentIndex(i);
            return;
        }
    }
    // An entry this window appended for a tolerance of more than 8
    // significant digits does not read back as that tolerance; its text still
    // stands for it, or every refresh would append another copy.
    const QString written = QString::number(tolerance, 'g', 8);
    for (int i = PresetToleranceCount; i < m_ToleranceList->count(); ++i) {
        bool ok = false;
        const QString text = m_ToleranceList->itemText(i);
        const double value = text.toDouble(&ok);
        if ((ok && std::fabs(tolerance - value) <= SameTolerance) || text == written) {
            m_ToleranceList->setCurrentIndex(i);
            return;
        }
    }
    m_ToleranceList->insertItem(written);
    m_ToleranceList->setCurrentIndex(m_ToleranceList->count() - 1);
}

void CPointGroupDialog::Refresh()
{
    if (!m_Molecule)
        return;
    BuildControls();
    const CPointGroupData* data = ShownData();
    const CPointGroup* record = data->GroupRecord();
    const bool enabled = m_Molecule->PointGroupEnabled();

    m_EnableBox->setChecked(enabled);
    m_GroupLabel->setText(enabled && record ? record->Name() : QString());

    m_SubgroupList->clear();
    m_SubgroupList->setEnabled(enabled);
    if (enabled && record) {
        m_SubgroupList->insertStringList(record->SubgroupNames());
        m_SubgroupList->setCurrentItem(data->SubgroupIndex());
    }

    m_ToleranceList->setEnabled(enabled);
    if (enabled)
        ShowTolerance(data->Tolerance());
    else
        m_ToleranceList->setCurrentIndex(2);

    m_CandidateList->clear();
    m_CandidateList->setEnabled(enabled);
    if (enabled) {
        m_CandidateList->insertStringList(data->CandidateGroupNames());
        const int index = data->CandidateIndex();
        m_CandidateList->setCurrentItem(index < m_CandidateList->count() ? index : 0);
    }
    m_SymmetrizeButton->setEnabled(enabled && m_CandidateList->count() > 0);

    for (QWidget* option : {static_cast<QWidget*>(m_AlwaysTrackBox), static_cast<QWidget*>(m_IgnoreDummiesBox),
                            static_cast<QWidget*>(m_RebondBox), static_cast<QWidget*>(m_ModeList)})
        option->setEnabled(enabled);
    m_AlwaysTrackBox->setChecked(enabled && m_Molecule->AlwaysTrackPointGroup());
    m_IgnoreDummiesBox->setChecked(enabled && m_Molecule->IgnoreDummiesForPointGroup());
    m_RebondBox->setChecked(enabled && m_Molecule->RebondAfterSymmetrize());
    m_ModeList->setCurrentItem(enabled ? data->ConstraintMode() : 0);
}

void CPointGroupDialog::MoleculeUpdatedSlot()
{
    Refresh();
}

void CPointGroupDialog::PGSymmEnabledSlot()
{
    if (!m_Molecule)
        return;
    m_Molecule->SetPointGroupSymmetry(m_EnableBox->isChecked());
    Refresh();
}

void CPointGroupDialog::ToleranceSlot()
{
    CPointGroupData* data = ShownData();
    const QString text = m_ToleranceList->currentText();
    const int index = SelectTypedPreset(m_ToleranceList, PresetToleranceCount);
    if (index >= 0 && index < PresetToleranceCount) {
        data->SetTolerance(PresetTolerance(index));
    } else {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        // At a tolerance of zero or below every group above C1 fails its
        // test, so such a number counts as one that does not convert.
        if (!ok || !std::isfinite(value) || value <= 0) {
            ShowTolerance(data->Tolerance());
            return;
        }
        data->SetTolerance(value);
    }
    data->DetectCandidates(m_Molecule.data());
    Refresh();
}

void CPointGroupDialog::PossiblePointGroupSlot(int index)
{
    ShownData()->SetCandidateIndex(index);
}

void CPointGroupDialog::SubgroupSlot(int index)
{
    ShownData()->SelectSubgroup(index);
    if (!m_Molecule)
        return;
    m_Molecule->SymmetrizeAtoms(UseDefaultTolerance);
    m_Molecule->Update(true);
    if (m_Molecule)
        m_Molecule->UpdateViews(true, true);
    Refresh();
}

void CPointGroupDialog::SymmetrizeSlot()
{
    CPointGroupData* data = ShownData();
    // The kept choice may lie beyond a list that shrank since (the list then
    // shows its first entry): the entry shown is the one taken.
    data->SetCandidateIndex(m_CandidateList->currentIndex());
    data->ChooseCandidate(data->CandidateIndex());
    if (!m_Molecule)
        return;
    m_Molecule->SymmetrizePointGroup();
    if (m_Molecule)
        m_Molecule->SaveUndo(CMolecule::UndoCopyFlags);
    Refresh();
}

void CPointGroupDialog::OkaySlot()
{
    close();
}

void CPointGroupDialog::HelpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/pointgroupsymmetry"), true, true);
}

void CPointGroupDialog::AlwaysTrackPGSymmSlot()
{
    if (m_Molecule)
        m_Molecule->SetAlwaysTrackPointGroup(m_AlwaysTrackBox->isChecked());
}

void CPointGroupDialog::IgnoreDummiesForPGSymmSlot()
{
    if (!m_Molecule)
        return;
    m_Molecule->SetIgnoreDummyAtoms(m_IgnoreDummiesBox->isChecked());
    Refresh();
}

void CPointGroupDialog::SymmConstraintModeSlot()
{
    ShownData()->SetConstraintMode(m_ModeList->currentIndex());
}

void CPointGroupDialog::RebondAfterPGSymmetrizingSlot()
{
    if (!m_Molecule)
        return;
    m_Molecule->SetRebondAfterSymmetrizing(m_RebondBox->isChecked());
    Refresh();
}
