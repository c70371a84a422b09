/*
 * Puts an extra panel under a Qt save dialog, runs the dialog modally and keeps what was chosen.
 * The constructor builds the panel, GetSaveFileName loads the caller's values into its widgets and
 * returns the path, and the getters then read the answers straight from those widgets, so the
 * object has to outlive the run. The filter choice is copied into members, and just for an
 * accepted run. Two slots work as a pair to hold "Write Cartesians" on while Mol2 or PDB is
 * selected.
 */
#include "dialogs/common/savefilehook.h"

#include "dialogs/common/filedialogsupport.h"
#include "utils/core/modalanswer.h"
#include "utils/widgets/combobox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CSaveFileHook::CSaveFileHook(QWidget* parent)
    : QFileDialog(parent)
{
    PrepareFileDialog(*this);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    // The program asks before overwriting, after the type is known.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setLabelText(QFileDialog::Accept, tr("Save"));
    BuildPanel();
}

void CSaveFileHook::BuildPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("save_file_panel"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);

    m_saveAs = new TComboBox(panel, "save_as");
    // The order must match the SaveAs enum, since the position itself is the answer: "Sybyl Mol2
    // File" is item 3, which is SaveMol2.
    m_saveAs->insertStringList({tr("Auto"), tr("Korvane Input File"), tr("MDL File"), tr("Sybyl Mol2 File"),
                                tr("PDB File")});
    auto* saveAsLabel = new QLabel(tr("Save &as:"), panel);
    saveAsLabel->setBuddy(m_saveAs);
    auto* help = new QPushButton(tr("&Help"), panel);
    help->setObjectName(QStringLiteral("help_button"));

    auto* boxes = new QHBoxLayout;
    m_writeCartesians = new QCheckBox(tr("Write Cartesians"), panel);
    m_writeCartesians->setObjectName(QStringLiteral("write_cartesians"));
    m_appendExtraInput = new QCheckBox(tr("Append Extra Input"), panel);
    m_appendExtraInput->setObjectName(QStringLiteral("append_extra_input"));
    m_newMoleculeGroup = new QCheckBox(tr("New Molecule Group"), panel);
    m_newMoleculeGroup->setObjectName(QStringLiteral("new_molecule_group"));
    boxes->addWidget(m_writeCartesians);
    boxes->addWidget(m_appendExtraInput);
    boxes->addWidget(m_newMoleculeGroup);
    boxes->addStretch();

    grid->addWidget(saveAsLabel, 0, 0);
    grid->addWidget(m_saveAs, 0, 1);
    grid->addWidget(help, 0, 2);
    grid->addLayout(boxes, 1, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    AddPanelRow(*this, panel);

    // Connected after the list is filled, so inserting the items does not run SaveAsSlot.
    connect(m_saveAs, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CSaveFileHook::SaveAsSlot);
    connect(m_writeCartesians, &QCheckBox::clicked, this, &CSaveFileHook::WriteCartesiansSlot);
    connect(help, &QPushButton::clicked, this, &CSaveFileHook::HelpSlot);
}

QString CSaveFileHook::GetSaveFileName(const QString& caption, const QString& filters, int filterIndex,
                                       const QString& initialName, const QString& initialDirectory,
                                       bool writeCartesians, bool appendExtraInput, bool newMoleculeGroup,
                                       bool extraInputAvailable, bool newGroupEnabled)
{
    setWindowTitle(caption);
    // The pairs are kept so that ChosenFilter can map the selected filter back to its pattern and
    // index after the run.
    const QStringList pairs = ShowFilterPairs(*this, filters, filterIndex);
    // Set before selectFile, so that a bare file name is taken relative to this directory.
    setDirectory(initialDirectory);
    if (!initialName.isEmpty())
        selectFile(initialName);

    m_saveAs->setCurrentIndex(SaveAuto);
    m_writeCartesians->setChecked(writeCartesians);
    m_appendExtraInput->setChecked(appendExtraInput);
    m_appendExtraInput->setEnabled(extraInputAvailable);
    m_newMoleculeGroup->setChecked(newMoleculeGroup);
    // Disabling stops the user only: the box keeps its check mark, and NewMoleculeGroup() still
    // reports true for a forced new group.
    m_newMoleculeGroup->setEnabled(newGroupEnabled);

    if (ExecModal(*this) != QDialog::Accepted)
        return QString();
    const QString name = selectedFiles().value(0);
    if (name.isEmpty())
        return QString();
    m_filterIndex = ChosenFilter(*this, pairs, &m_reportedPattern);
    return name;
}

int CSaveFileHook::SaveAsPosition() const
{
    // QComboBox gives -1 when nothing is selected, which counts here as SaveAuto.
    return qMax(0, m_saveAs->currentIndex());
}

bool CSaveFileHook::WriteCartesians() const
{
    return m_writeCartesians->isChecked();
}

bool CSaveFileHook::AppendExtraInput() const
{
    return m_appendExtraInput->isChecked();
}

bool CSaveFileHook::NewMoleculeGroup() const
{
    return m_newMoleculeGroup->isChecked();
}

// Leaving Mol2 or PDB for another position keeps the box checked; its earlier state is not
// restored.
void CSaveFileHook::SaveAsSlot(int position)
{
    // Sybyl Mol2 and PDB files hold Cartesian coordinates only.
    if (position == SaveMol2 || position == SavePDB)
        m_writeCartesians->setChecked(true);
}

// Undoes an uncheck while Mol2 or PDB is selected. The clicked signal is not emitted by
// setChecked, so correcting the box here does not call the slot again.
void CSaveFileHook::WriteCartesiansSlot()
{
    const int position = SaveAsPosition();
    if (!m_writeCartesians->isChecked() && (position == SaveMol2 || position == SavePDB))
        m_writeCartesians->setChecked(true);
}

void CSaveFileHook::HelpSlot()
{
    ShowHelpBeside(this, QStringLiteral("dialogs/savefile"));
}
