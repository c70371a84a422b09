// The orbital editor's New MOs tab: its controls, and the checkpoint file
// that new orbitals are generated into or loaded from.

#include "dialogs/orbitals/modialog.h"

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/orbitals/moview.h"
#include "dialogs/setup/basiswidget.h"
#include "main/jobs/jobcommandcheck.h"
#include "utils/core/beep.h"
#include "utils/core/modalanswer.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"
#include "utils/widgets/widgetutil.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Position of the "Load Existing" entry in m_newMOsSource. Any other index counts as generating.
const int LoadSource = 1;

// A relative name is resolved against the current directory and then tidied: with /data as that
// directory, "runs/../a.chk" becomes "/data/a.chk".
QString AbsolutePath(const QString& name)
{
    return QDir::cleanPath(QFileInfo(name).absoluteFilePath());
}

} // namespace

// A control character or line separator in the name could break the one line it takes up in the
// engine input, so such names are refused first. After that only the directory has to exist; the
// file itself may be new. The callers in this tab test for an empty name beforehand.
bool CMODialog::UsableCheckpointName(const QString& name)
{
    for (const QChar c : name) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            return false;
    }
    return FileDirectoryExists(name);
}

void CMODialog::BuildNewMOsTab(QWidget* tab)
{
    const auto choice = [tab](const QStringList& items, const char* name) {
        auto* box = new TComboBox(false, tab, name);
        box->insertStringList(items);
        return box;
    };
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(5, 5, 5, 5);

    auto* sourceRow = new QHBoxLayout;
    column->addLayout(sourceRow);
    sourceRow->addWidget(new QLabel(tr("Method:"), tab));
    m_newMOsSource = choice({tr("Generate New Chk File"), tr("Load Existing Chk or FChk File")}, "newmos_source");
    sourceRow->addWidget(m_newMOsSource);
    sourceRow->addStretch(1);

    auto* modelRow = new QHBoxLayout;
    column->addLayout(modelRow);
    auto* modelLabel = new QLabel(tr("Model:"), tab);
    modelRow->addWidget(modelLabel);
    // The positions in this list and the two after it are read as the GuessMethod, OrbitalKind and
    // Wavefunction values of the job code, so AM1 has to stay at 4 and NBO at 3.
    m_guessMethod = choice({tr("Default"), tr("Harris"), tr("Huckel"), tr("Indo"), tr("AM1"), tr("Core")},
                           "guess_method");
    m_orbitalKind = choice({tr("Canonical"), tr("Boys LMO"), tr("NLMO"), tr("NBO"), tr("NLMO and NBO")},
                           "orbital_kind");
    m_wavefunction = choice({tr("Default Wfn"), tr("Restricted Wfn"), tr("Unrestricted Wfn")}, "guess_wavefunction");
    for (QWidget* box : std::initializer_list<QWidget*>{m_guessMethod, m_orbitalKind, m_wavefunction})
        modelRow->addWidget(box);
    modelRow->addStretch(1);

    m_basisChooser = new CBasisWidget(tab, "newmos_basis");
    m_basisChooser->FittingSetFrame()->hide();
    column->addWidget(m_basisChooser);

    auto* fileRow = new QHBoxLayout;
    column->addLayout(fileRow);
    auto* fileLabel = new QLabel(tr("Checkpoint File:"), tab);
    fileRow->addWidget(fileLabel);
    m_checkpointField = new RInputField(tab, 0, nullptr, "checkpoint_field");
    fileRow->addWidget(m_checkpointField);
    fileRow->addSpacing(1);
    m_checkpointBrowse = new QPushButton(tr(" ... "), tab);
    m_checkpointBrowse->setObjectName(QStringLiteral("checkpoint_browse_button"));
    m_checkpointBrowse->setFixedWidth(20);
    fileRow->addWidget(m_checkpointBrowse);
    fileRow->addSpacing(10);
    m_getButton = new QPushButton(tr("Generate"), tab);
    m_getButton->setObjectName(QStringLiteral("newmos_get_button"));
    fileRow->addWidget(m_getButton);

    // The three captions get a common width so that the fields beside them line up. The middle one
    // belongs to the basis widget and is found by its object name, which must stay "basis_label".
    EqualizeMinimumWidthsOfThree(modelLabel, m_basisChooser->findChild<QLabel*>(QStringLiteral("basis_label")),
                                 fileLabel, true);

    // The signal activated comes only from the user. Setting the source from code, as
    // SetCheckpointFile does, does not run the method slot.
    connect(m_newMOsSource, qOverload<int>(&QComboBox::activated), this, &CMODialog::NewMOs_MethodSlot_Duvar);
    connect(m_checkpointField, &RInputField::textUpdated, this, &CMODialog::NewMOs_FileEditSlot_Duvar);
    connect(m_checkpointBrowse, &QPushButton::clicked, this, &CMODialog::NewMOs_FileBrowseSlot_Duvar);
    connect(m_getButton, &QPushButton::clicked, this, &CMODialog::NewMOs_GetSlot_Duvar);
}

// Brings the whole tab in line with the chosen source: the model and basis controls matter only
// for generating, and the name in the field is judged again under the new rule.
void CMODialog::NewMOs_MethodSlot_Duvar()
{
    const bool generating = m_newMOsSource->currentIndex() != LoadSource;
    for (TComboBox* box : {m_guessMethod, m_orbitalKind, m_wavefunction}) {
        box->setEnabled(generating);
        box->setAllItemsVisible(generating);
    }
    m_basisChooser->setEnabled(generating);
    m_basisChooser->SetItemsVisible(generating);
    // Loading takes charge and spin from the file, unless there are orbitals
    // whose electrons the row edits.
    const bool chargeAndSpin = (generating || HasMOs()) && m_diagram->isEnabledTo(this);
    m_chargeField->setEnabled(chargeAndSpin);
    m_spinStack->setEnabled(chargeAndSpin);
    // Run again because a name that is fine for generating may not be for loading: a file that
    // does not exist yet is cleared on the switch to Load.
    NewMOs_FileEditSlot_Duvar();
    UpdateGetButton();
}

// Turns what was typed into a full path, adding the checkpoint extension only if there is none. A
// missing directory or a forbidden character clears the field with a beep and a message; a file
// that is merely absent clears it silently, and only when loading.
void CMODialog::NewMOs_FileEditSlot_Duvar()
{
    QString name = m_checkpointField->text().trimmed();
    if (!name.isEmpty()) {
        name = AbsolutePath(name);
        if (!HasExtension(name))
            ChangeFileExtensionByType(name, CheckpointFileType);
    }
    if (!name.isEmpty() && !UsableCheckpointName(name)) {
        name.clear();
        Beep();
        m_statusLine->showMessage(tr("Invalid directory path."), 2000);
    } else if (!FileExists(name) && m_newMOsSource->currentIndex() == LoadSource) {
        name.clear();
    }
    m_checkpointField->setText(name);
    // The accepted text is set along with the shown one, so the field's two records of its content
    // do not drift apart after the path has been completed or cleared.
    m_checkpointField->setLastAcceptedText(name);
    UpdateGetButton();
}

void CMODialog::NewMOs_FileBrowseSlot_Duvar()
{
    CheckCurrentDirectory(true, false);
    const bool load = m_newMOsSource->currentIndex() == LoadSource;
    const QString filter = load ? tr("Korvane Checkpoint Files (*.chk);;Korvane Formatted Checkpoint Files (*.fch*);;"
                                     "All Files (*.*)")
                                : tr("Korvane Checkpoint Files (*.chk);;All Files (*.*)");
    // Closing the molecule while the dialog waits deletes this window, and
    // the dialog as its child, with it: neither may be used afterwards.
    const QPointer<CMODialog> self(this);
    const QPointer<QFileDialog> dialog
        = new QFileDialog(this, tr("Specify New or Existing Korvane Checkpoint File"), QDir::currentPath(), filter);
    dialog->setObjectName(QStringLiteral("checkpoint_file_dialog"));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    // A save dialog with AnyFile accepts names that do not exist yet, which generating needs. The
    // same dialog serves loading, so existence is checked afterwards.
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Generating asks itself before it overwrites, and loading overwrites
    // nothing.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    const int result = ExecModal(*dialog);
    if (!self)
        return;
    QString name;
    // The dialog is tested as well as the result, because it may have been destroyed while it
    // waited. An empty selection gives an empty name, which leaves the field as it was.
    if (result == QDialog::Accepted && dialog)
        name = dialog->selectedFiles().value(0).trimmed();
    delete dialog.data();
    if (!name.isEmpty() && UsableCheckpointName(name)) {
        name = AbsolutePath(name);
        // Later relative names, and the next browse, start from the chosen directory. It is set
        // after the path has been made absolute, so that it cannot change what the name refers to.
        QDir::setCurrent(QFileInfo(name).absolutePath());
        if (!HasExtension(name))
            ChangeFileExtensionByType(name, CheckpointFileType);
        else if (!FileExists(name) && load)
            name.clear();
        m_checkpointField->setText(name);
        m_checkpointField->setLastAcceptedText(name);
    }
    UpdateGetButton();
}

// Fills the field from outside the tab. Unlike a typed name, this one goes through the change to
// the checkpoint extension even if it already has another, and an unusable name is dropped without
// a beep.
void CMODialog::SetCheckpointFile(const QString& file)
{
    QString name = file.trimmed();
    if (!name.isEmpty()) {
        name = AbsolutePath(name);
        ChangeFileExtensionByType(name, CheckpointFileType);
        // The name comes from a file that was read: one that could add lines
        // to the engine input is no more usable than a missing directory.
        if (!UsableCheckpointName(name))
            name.clear();
    }
    // An existing file is offered for loading, anything else for generating, so by default a file
    // that is already there is not overwritten.
    m_newMOsSource->setCurrentIndex(FileExists(name) ? LoadSource : 0);
    m_checkpointField->setText(name);
    m_checkpointField->setLastAcceptedText(name);
    UpdateGetButton();
}

void CMODialog::UpdateGetButton()
{
    const bool load = m_newMOsSource->currentIndex() == LoadSource;
    m_getButton->setText(load ? tr("Load") : tr("Generate"));
    const QString name = m_checkpointField->text().trimmed();
    bool enabled = false;
    // Loading needs the file itself. Generating needs a usable name and then the engine command,
    // which is checked last and so not at all for a name that fails.
    if (!name.isEmpty())
        enabled = load ? FileExists(name) : UsableCheckpointName(name) && CheckKorvaneCommand(false, false);
    m_getButton->setEnabled(enabled);
}

// ---- Without the second engine these have nothing to act on.

void CMODialog::NewMOs_FileBrowseSlot_Orlex()
{
}

void CMODialog::NewMOs_FileEditSlot_Orlex()
{
}

void CMODialog::NewMOs_GetSlot_Orlex()
{
}

void CMODialog::NewMOs_MethodSlot_Orlex()
{
}

void CMODialog::NewMOs_JobDoneSlot_Orlex()
{
}
