// The data-set row of the vibration dialog: which of the result's vibration
// sets it shows (the molecule as computed, or an isotopologue the frequency
// utility computed later), at which incident light frequency, and the runs
// of that utility that make new sets.
#include "dialogs/plots/vibdialog.h"

#include "dialogs/plots/vibspectra.h"
#include "dialogs/setup/vibscandialog.h"
#include "graphics/windows/graphicview.h"
#include "io/results/resultdata.h"
#include "io/results/vibdata.h"
#include "main/jobs/jobcommandcheck.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/modalanswer.h"
#include "utils/text/filetype.h"
#include "utils/text/textlist.h"
#include "utils/widgets/combobox.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString RunningText = QStringLiteral("Running vibscan ... please wait ....");

} // namespace

void CVibDialog::BuildDataSetRows(QBoxLayout* layout)
{
    m_DataSetFrame = new QFrame(this);
    m_DataSetFrame->setObjectName(QStringLiteral("data_set_frame"));
    auto* frameLayout = new QVBoxLayout(m_DataSetFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    frameLayout->addLayout(row);
    auto* label = new QLabel(tr("Active Data:  "), m_DataSetFrame);
    m_DataSetChooser = new TComboBox(false, m_DataSetFrame, "vib_data_index");
    label->setBuddy(m_DataSetChooser);
    m_DataSetLabel = new QLabel(m_DataSetFrame);
    m_DataSetLabel->setObjectName(QStringLiteral("vib_data_label"));
    auto* newData = new QPushButton(tr("New Data..."), m_DataSetFrame);
    newData->setObjectName(QStringLiteral("new_vib_data"));
    auto* editIsotopologues = new QPushButton(tr("Edit Isotopologues..."), m_DataSetFrame);
    editIsotopologues->setObjectName(QStringLiteral("edit_isotopologues"));
    row->addWidget(label);
    row->addWidget(m_DataSetChooser);
    row->addSpacing(10);
    row->addWidget(m_DataSetLabel);
    row->addStretch();
    row->addSpacing(5);
    row->addWidget(newData);
    row->addSpacing(5);
    row->addWidget(editIsotopologues);
    layout->addWidget(m_DataSetFrame);

    auto* incidentRow = new QHBoxLayout;
    m_IncidentLabel = new QLabel(tr("Properties calculated at "), this);
    m_IncidentLabel->setObjectName(QStringLiteral("freq_dependent_label"));
    m_IncidentChooser = new TComboBox(false, this, "freq_dependent");
    m_IncidentLabel->setBuddy(m_IncidentChooser);
    incidentRow->addWidget(m_IncidentLabel);
    incidentRow->addWidget(m_IncidentChooser);
    incidentRow->addStretch();
    layout->addLayout(incidentRow);
    // Binding shows the row for results with incident frequencies.
    m_IncidentLabel->hide();
    m_IncidentChooser->hide();
}

void CVibDialog::ConnectDataSetControls()
{
    connect(m_IncidentChooser, QOverload<int>::of(&QComboBox::activated), this,
            QOverload<int>::of(&CVibDialog::FreqDependentSlot));
    connect(m_DataSetChooser, QOverload<int>::of(&QComboBox::activated), this, &CVibDialog::VibDataIndexSlot);
    connect(m_DataSetFrame->findChild<QPushButton*>(QStringLiteral("new_vib_data")), &QPushButton::clicked, this,
            &CVibDialog::GenerateVibDataSlot);
    connect(m_DataSetFrame->findChild<QPushButton*>(QStringLiteral("edit_isotopologues")), &QPushButton::clicked,
            this, &CVibDialog::EditIsotopologueSlot);
}

CVibScanDialog* CVibDialog::VibScanDialog() const
{
    return m_VibScan;
}

QString CVibDialog::IncidentFrequencyText(double frequency)
{
    QString text = QString::number(frequency, 'g', 6) + QStringLiteral(" cm-1");
    if (frequency > 10.0)
        text += QStringLiteral("; ") + QString::number(10000000.0 / frequency, 'g', 6) + QStringLiteral(" nm");
    return text;
}

bool CVibDialog::CanGenerateData() const
{
    const CResultData* result = m_Molecule ? m_Molecule->ResultData() : nullptr;
    return result && result->FileExists() && (result->HasVibrations() || result->NeedsVibScan())
           && IsCheckpointFileType(result->FileType()) && CheckVibscanCommand(false);
}

void CVibDialog::FillDataSets()
{
    if (!m_Built)
        return;
    m_DataSetFrame->setVisible(CanGenerateData());
    m_DataSetChooser->clear();
    const CResultData* result = m_Molecule ? m_Molecule->ResultData() : nullptr;
    if (!result)
        return;
    const auto append = [this] {
        m_DataSetChooser->insertItem(QStringLiteral("Data %1").arg(m_DataSetChooser->count()));
    };
    if (result->VibData(0))
        append();
    for (const auto& set : result->isotopologueVibDataSets) {
        if (set && set->isBase)
            append();
    }
    QStringList texts;
    for (int i = 0; i < m_DataSetChooser->count(); ++i)
        texts.append(m_DataSetChooser->itemText(i));
    m_DataSetChooser->setSizeHintText(LongestString(texts) + QStringLiteral("  "));
    m_DataSetChooser->update();
}

void CVibDialog::FillIncidentFrequencies()
{
    if (!m_Built)
        return;
    m_IncidentChooser->clear();
    const CResultData* result = m_Molecule ? m_Molecule->ResultData() : nullptr;
    if (!result)
        return;
    // An empty chooser stands for the main data.
    const int entry = std::max(m_DataSetChooser->currentIndex(), 0);
    if (entry != 0) {
        m_IncidentChooser->insertItem(tr("Static Limit"));
        if (!result->HasIsotopologueIncidentSets())
            return;
        // Entries stop at the first missing set, so that every index still
        // names the set it was made from.
        const int c = result->IncidentSetsPerIsotopologue();
        for (int k = 1; k <= c; ++k) {
            const CVibData* set = result->IsotopologueVibData((entry - 1) * (c + 1) + k);
            if (!set)
                return;
            m_IncidentChooser->insertItem(IncidentFrequencyText(set->incidentFrequency));
        }
        return;
    }
    for (int k = 0; k < result->VibDataCount(); ++k) {
        const CVibData* set = result->VibData(k);
        if (!set)
            return;
        m_IncidentChooser->insertItem(set->incidentFrequency <= 0.0 ? tr("Static Limit")
                                                                    : IncidentFrequencyText(set->incidentFrequency));
    }
}

void CVibDialog::UpdateIncidentRow()
{
    if (!m_Built)
        return;
    const CResultData* result = m_Molecule ? m_Molecule->ResultData() : nullptr;
    const bool shown = result && result->HasIncidentFrequencySets();
    m_IncidentLabel->setVisible(shown);
    m_IncidentChooser->setVisible(shown);
    if (shown)
        FillIncidentFrequencies();
    else
        m_IncidentChooser->clear(); // no index left over from other results
}

int CVibDialog::IncidentIndex() const
{
    return m_IncidentChooser ? std::max(m_IncidentChooser->currentIndex(), 0) : 0;
}

CVibData* CVibDialog::ChosenSet(int entry, int incidentIndex) const
{
    const CResultData* result = m_Molecule ? m_Molecule->ResultData() : nullptr;
    if (!result || entry < 0 || incidentIndex < 0)
        return nullptr;
    if (entry == 0)
        return result->VibData(incidentIndex);
    // An index past the group's incident sets (the chooser may list the main
    // sets) would reach into the next isotopologue's group.
    const int c = result->IncidentSetsPerIsotopologue();
    if (incidentIndex > c)
        return nullptr;
    return result->IsotopologueVibData((entry - 1) * (c + 1) + incidentIndex);
}

bool CVibDialog::HoldsCurrentSet() const
{
    const CResultData* result = m_Molecule ? m_Molecule->ResultData() : nullptr;
    if (!m_VibData)
        return !(result && result->VibData(0));
    if (!result)
        return false;
    // Compared by address only: a set held may have been freed.
    for (const auto* list : {&result->vibDataSets, &result->isotopologueVibDataSets}) {
        for (const auto& set : *list) {
            if (set.get() == m_VibData)
                return true;
        }
    }
    return false;
}

void CVibDialog::UseDataSet(CVibData* set)
{
    // The arrows of the set left go with it; loading a mode of the new set
    // hands the view those it has (none without modes or tensors).
    ClearViewVectors(MoleculeGLView());
    m_VibData = set;
    if (set && !m_Matrix) {
        const CAtomList* atoms = m_Molecule->GetAtomList();
        AllocateMatrix(atoms ? atoms->Count() : 0);
    }
    m_DipoleBox->setEnabled(HasTensors());
    m_DipoleScale->setEnabled(HasTensors() && m_DipoleBox->isChecked());
    FillModeList();
    if (m_Spectra)
        m_Spectra->SetVibData(m_VibData);
    if (!(m_Spectra && m_Spectra->isVisible()))
        m_SpectrumButton->setEnabled(HasModes());
    RefreshViews();
}

void CVibDialog::FreqDependentSlot(int index)
{
    BuildWidgets();
    if (!m_Built || !m_Molecule || !m_Molecule->ResultData())
        return;
    UseDataSet(ChosenSet(m_DataSetChooser->currentIndex(), index));
}

void CVibDialog::VibDataIndexSlot(int entry)
{
    BuildWidgets();
    if (!m_Built || !m_Molecule || !m_Molecule->ResultData())
        return;
    CVibData* set = ChosenSet(entry, IncidentIndex());
    UseDataSet(set);
    if (!set) {
        m_DataSetLabel->clear();
        return;
    }
    const CAtomList* atoms = m_Molecule->GetAtomList();
    const int isotopologue = atoms ? atoms->FindIsotopologueByMasses(set->masses, true) : -1;
    const QString first = isotopologue >= 0 ? tr("Isotopologue:  %1").arg(isotopologue) : QString();
    const QString selection = set->SelectionText(true, true, true);
    const QString second = selection.isEmpty() ? QString() : tr("Selection:  ") + selection;
    const QString gap = first.isEmpty() || second.isEmpty() ? QString() : QStringLiteral("       ");
    m_DataSetLabel->setText(first + gap + second);
}

void CVibDialog::GenerateVibDataSlot()
{
    if (!m_Molecule)
        return;
    // A second run would be told the same set position as the one still
    // going, and the later of the two would overwrite the other's set.
    if (m_VibScan && m_VibScan->IsRunning())
        return;
    if (!m_VibScan)
        m_VibScan = new CVibScanDialog(this);
    m_VibScan->view = m_View.data();
    m_VibScan->SetMolecule(m_Molecule.data());
    // The question lets events run: the window may close meanwhile.
    const QPointer<CVibDialog> alive(this);
    const int answer = ExecModal(*m_VibScan);
    if (!alive || answer != QDialog::Accepted)
        return;
    m_ScanPending = true;
    if (m_DataSetLabel)
        m_DataSetLabel->setText(RunningText);
    // A run that could not start, or has already ended, sends no new call to
    // show the dialog: the wait ends here.
    if (!m_VibScan->IsRunning())
        FinishScan();
}

void CVibDialog::EditIsotopologueSlot()
{
    if (m_View)
        m_View->ShowAtomListEditor(7);
}

void CVibDialog::FinishScan()
{
    m_ScanPending = false;
    FillDataSets();
    if (!m_Built)
        return;
    if (m_DataSetChooser->count() == 0) {
        // No set to make current (a run that brought none to results holding
        // only force constants): the waiting text must go all the same.
        m_DataSetLabel->clear();
        return;
    }
    const int last = m_DataSetChooser->count() - 1;
    m_DataSetChooser->setCurrentIndex(last);
    VibDataIndexSlot(last);
}

void CVibDialog::ShowDataSets()
{
    if (!m_Built)
        return;
    if (m_DataSetChooser->count() > 0)
        VibDataIndexSlot(m_DataSetChooser->currentIndex());
    if (m_ScanPending) {
        if (m_VibScan && !m_VibScan->IsRunning())
            FinishScan();
        else
            m_DataSetLabel->setText(RunningText); // still waiting: say so again
        return;
    }
    const CResultData* result = m_Molecule ? m_Molecule->ResultData() : nullptr;
    if (result && result->NeedsVibScan() && CanGenerateData())
        GenerateVibDataSlot();
}
