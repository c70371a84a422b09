/*
 * Extends the toolkit's file dialog with a panel for "Open as", target, options and intermediate
 * geometries, and returns the chosen files. GetOpenFileNames does a whole run: it fills the
 * controls, executes the dialog and collects filter and option values, after which the caller
 * reads the rest through the accessors. The caller sets the open info beforehand, because the
 * options dialog is filled from it when first shown. TypedFilesSlot and accept loosen the
 * toolkit's checks on typed names.
 */
#include "dialogs/common/openfileshook.h"

#include "dialogs/common/filedialogsupport.h"
#include "dialogs/common/fileopenoptionsdialog.h"
#include "utils/core/modalanswer.h"
#include "utils/widgets/combobox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

// The order must match OpenAsTypes in openfilesdialog.cpp, since just the position is passed on:
// "PDB File" at position 6 means type 11.
const char* const OpenAsItems[] = {
    "Auto",      "Korvane Input File", "Korvane Output File", "Korvane Formatted Checkpoint File",
    "Korvane Checkpoint File", "Cube File", "PDB File", "MDL File", "Sybyl Mol2 File",
    "Crystallographic Information File",
};

// Indexed by LoadTarget code, not by the position in the combo box, which may leave some codes
// out.
const char* const FileTargetItems[] = {
    "Separate new molecule group for each file", "Single new molecule group for all files",
    "Append all files to active molecule",       "Add all files to active molecule group",
    "Single new molecule for all files",
};

} // namespace

COpenFilesHook::COpenFilesHook(QWidget* parent)
    : QFileDialog(parent)
{
    PrepareFileDialog(*this);
    setFileMode(QFileDialog::ExistingFiles);
    setAcceptMode(QFileDialog::AcceptOpen);
    // The panel has to exist before GetOpenFileNames, which fills its combo boxes and checkbox.
    BuildPanel();
    // The toolkit turns Open off for a typed name that the list does not
    // show, such as a file of another type than the filter's; it is turned
    // on again after each of the toolkit's own updates.
    if (auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(name, &QLineEdit::textChanged, this, &COpenFilesHook::TypedFilesSlot);
    connect(this, &QFileDialog::filterSelected, this, &COpenFilesHook::TypedFilesSlot);
    connect(this, &QFileDialog::directoryEntered, this, &COpenFilesHook::TypedFilesSlot);
    connect(this, &QFileDialog::currentChanged, this, &COpenFilesHook::TypedFilesSlot);
}

void COpenFilesHook::TypedFilesSlot()
{
    // The button box is found by the object name Qt gives it in its own widget dialog. If it is
    // not there, the slot does nothing.
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QPushButton* open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    if (!open || open->isEnabled())
        return;
    // Every name typed is an existing file: it opens as its own type,
    // whatever the filter shows.
    const QStringList files = selectedFiles();
    // One directory or missing file among the names is enough to leave Open as the toolkit set it.
    // The slot can turn the button on but does not turn it off.
    const bool existing = !files.isEmpty()
        && std::all_of(
            files.begin(), files.end(), [](const QString& file) { return QFileInfo(file).isFile(); });
    if (existing)
        open->setEnabled(true);
}

void COpenFilesHook::BuildPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("open_files_panel"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);

    m_openAs = new TComboBox(panel, "open_as");
    for (const char* item : OpenAsItems)
        m_openAs->insertItem(tr(item));
    auto* openAsLabel = new QLabel(tr("Open &as:"), panel);
    openAsLabel->setBuddy(m_openAs);
    auto* help = new QPushButton(tr("&Help"), panel);
    help->setObjectName(QStringLiteral("help_button"));

    m_target = new TComboBox(panel, "target");
    auto* targetLabel = new QLabel(tr("Target:"), panel);
    targetLabel->setBuddy(m_target);
    auto* options = new QPushButton(tr("&Options..."), panel);
    options->setObjectName(QStringLiteral("options_button"));

    m_readIntermediate = new QCheckBox(tr("Read Intermediate Geometries (Korvane Optimizations Only)"), panel);
    m_readIntermediate->setObjectName(QStringLiteral("read_intermediate"));

    grid->addWidget(openAsLabel, 0, 0);
    grid->addWidget(m_openAs, 0, 1);
    grid->addWidget(help, 0, 2);
    grid->addWidget(targetLabel, 1, 0);
    grid->addWidget(m_target, 1, 1);
    grid->addWidget(options, 1, 2);
    grid->addWidget(m_readIntermediate, 2, 0, 1, 3);
    // The combo box column takes the spare width, so the labels and buttons keep their size.
    grid->setColumnStretch(1, 1);
    AddPanelRow(*this, panel);

    connect(help, &QPushButton::clicked, this, &COpenFilesHook::HelpSlot);
    connect(options, &QPushButton::clicked, this, &COpenFilesHook::ShowOptions);
}

QStringList COpenFilesHook::GetOpenFileNames(const QString& caption, const QString& filters, int filterIndex,
                                             const QString& initialName, const QString& initialDirectory,
                                             int target, bool readIntermediate, const bool offered[5])
{
    setWindowTitle(caption);
    m_filterPairs = ShowFilterPairs(*this, filters, filterIndex);
    setDirectory(initialDirectory);
    if (!initialName.isEmpty())
        selectFile(initialName);

    // The target list is rebuilt to hold the offered codes alone, with m_targetCodes mapping
    // positions back. If codes 0, 1 and 4 are offered and the target is 4, position 2 is selected;
    // a target that is not offered leaves position 0.
    m_targetCodes.clear();
    m_target->clear();
    int targetPosition = 0;
    for (int code = 0; code < 5; ++code) {
        if (!offered[code])
            continue;
        if (code == target)
            targetPosition = int(m_targetCodes.size());
        m_targetCodes.push_back(code);
        m_target->insertItem(tr(FileTargetItems[code]));
    }
    m_target->setCurrentIndex(targetPosition);
    // "Open as" starts at "Auto" in every run.
    m_openAs->setCurrentIndex(0);
    m_readIntermediate->setChecked(readIntermediate);

    const bool chosen = ExecModal(*this) == QDialog::Accepted;
    QStringList files;
    if (chosen)
        files = selectedFiles();
    // Covers a cancel as well as an empty choice. An options window still open is cancelled with
    // the dialog, and m_openInfo keeps its earlier value.
    if (files.isEmpty()) {
        if (m_options && m_options->isVisible())
            m_options->CancelSlot();
        return {};
    }

    m_filterIndex = ChosenFilter(*this, m_filterPairs, &m_reportedPattern);
    if (m_options) {
        // An options window still open counts as confirmed when files are opened. This must come
        // before GetOpenInfo so that its pending entries are included.
        if (m_options->isVisible())
            m_options->OkaySlot();
        m_openInfo = m_options->GetOpenInfo();
    }
    return files;
}

int COpenFilesHook::TargetPosition() const
{
    return m_target->currentIndex();
}

int COpenFilesHook::TargetCode() const
{
    // Translates the combo position to a LoadTarget code; with nothing selected the position is -1
    // and the result is 0, a separate group for each file.
    const int position = TargetPosition();
    return position >= 0 && position < int(m_targetCodes.size()) ? m_targetCodes[position] : 0;
}

bool COpenFilesHook::ReadIntermediate() const
{
    return m_readIntermediate->isChecked();
}

int COpenFilesHook::OpenAsPosition() const
{
    // A combo box without a current item reports -1, which is taken as "Auto".
    return qMax(0, m_openAs->currentIndex());
}

void COpenFilesHook::ShowOptions()
{
    // Created on the first press and reused afterwards, so entries made earlier in the same run
    // are still there when it is shown again.
    if (!m_options) {
        // A modeless child of this dialog, so it takes input while the
        // dialog runs and goes with it.
        m_options = new CFileOpenOptionsDialog(this, false, Qt::Dialog);
        m_options->SetOpenInfo(m_openInfo);
    }
    m_options->ShowStayActive();
}

void COpenFilesHook::accept()
{
    // A typed name need not exist: the caller completes names without an
    // extension ("abc" opens abc.kjf). A directory is entered as usual.
    const QStringList files = selectedFiles();
    // A single directory keeps the dialog open and moves into it.
    if (files.size() == 1 && QFileInfo(files.first()).isDir()) {
        setDirectory(files.first());
        selectFile(QString());
        return;
    }
    if (files.isEmpty())
        return;
    // Calls QDialog's accept and passes over QFileDialog's, which in ExistingFiles mode would
    // refuse a name that does not exist.
    QDialog::accept();
}

void COpenFilesHook::HelpSlot()
{
    ShowHelpBeside(this, QStringLiteral("dialogs/openfiles"));
}
