// The File/Directory page of the preferences dialog: the start-up directory,
// the base of the run's temporary files and the length of the recent-file
// list.

#include "dialogs/preferences/prefdialog.h"

#include "main/app/gapp.h"
#include "utils/core/beep.h"
#include "utils/core/modalanswer.h"
#include "utils/text/fileutil.h"
#include "utils/validators/intvalidator.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

// Lets the user pick the start-up and scratch directories and the number of recent files. For each
// directory a list offers fixed choices and "Specify...", and the choice is turned into text in
// the field beside it; on OK that text is read, not the list. A kept copy of each specified
// directory survives a change to another choice and back. Loading works the other way round, from
// the stored text to a list position and then through the same slot that serves the user's choice.
const QString ScratchVariable = QStringLiteral("%DUVAR_SCRDIR%");

QLabel* NewSectionLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QPushButton* NewBrowseButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(QStringLiteral(" ... "), parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedWidth(20);
    return button;
}

// Stored directories and those picked in the chooser pass through here on their way to a field;
// text the user types stays as typed.
QString Prepared(const QString& directory)
{
    return WIN32::GetShortPathName(directory, false, false);
}

// Field and button are switched together, so that the text of a fixed choice can be changed
// neither by typing nor by browsing.
void EnableDirectoryRow(RInputField* field, QPushButton* button, bool enable)
{
    field->setEnabled(enable);
    button->setEnabled(enable);
}

} // namespace

void CPrefDialog::BuildFileDirectoryPage(QFrame* frame)
{
    auto* layout = new QVBoxLayout(frame);
    layout->setObjectName(QStringLiteral("filedir_layout"));
    layout->setContentsMargins(m_Spacing, m_Spacing, m_Spacing, m_Spacing);
    layout->setSpacing(m_Spacing);

    layout->addWidget(NewSectionLabel(tr("Starting Directory"), frame));
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    m_StartDirChoice = new TComboBox(frame, "start_dir_choice");
    // The order matters: startDirOptionsSlot and LoadFileDirectoryPage refer to these entries by
    // position, 0 to 2.
    m_StartDirChoice->insertStringList({tr("Use previous work directory"), tr("Use launch directory"), tr("Specify...")});
    row->addWidget(m_StartDirChoice);
    row->addStretch();
    row = new QHBoxLayout;
    layout->addLayout(row);
    m_StartDirField = new RInputField(frame, 0, nullptr, "start_dir_field");
    row->addWidget(m_StartDirField);
    m_StartDirButton = NewBrowseButton(frame, "start_dir_button");
    row->addWidget(m_StartDirButton);

    layout->addWidget(NewSectionLabel(tr("Scratch Directory"), frame));
    row = new QHBoxLayout;
    layout->addLayout(row);
    m_ScratchDirChoice = new TComboBox(frame, "scratch_dir_choice");
    // Positions 0 to 3 are used as numbers in scratchDirOptionsSlot and LoadFileDirectoryPage.
    // "Specify..." is 3 here but 2 in the list above.
    m_ScratchDirChoice->insertStringList(
        {tr("Use DUVAR_SCRDIR"), tr("Use launch directory"), tr("Default"), tr("Specify...")});
    row->addWidget(m_ScratchDirChoice);
    row->addStretch();
    row = new QHBoxLayout;
    layout->addLayout(row);
    m_ScratchDirField = new RInputField(frame, 0, nullptr, "scratch_dir_field");
    row->addWidget(m_ScratchDirField);
    m_ScratchDirButton = NewBrowseButton(frame, "scratch_dir_button");
    row->addWidget(m_ScratchDirButton);

    row = new QHBoxLayout;
    layout->addLayout(row);
    row->addWidget(new QLabel(tr("Maximum Recent Files:  "), frame));
    m_MaxRecentFiles = new RInputField(QStringLiteral("5"), frame, 3, "Maximum Recent Files", "maxrecentfiles");
    auto* validator = new RIntValidator(m_MaxRecentFiles, "maxrecentfiles_validator");
    // Zero is allowed, in line with the test for maximum >= 0 in ApplyFileDirectoryPage.
    validator->setBottom(0, true);
    m_MaxRecentFiles->setValidator(validator);
    row->addWidget(m_MaxRecentFiles);
    row->addStretch();
    layout->addStretch();

    // The activated signal comes from the user's choice alone, not from setCurrentIndex, which is
    // why loading the page has to call the option slots itself.
    connect(m_StartDirChoice, QOverload<int>::of(&QComboBox::activated), this, &CPrefDialog::startDirOptionsSlot);
    connect(m_StartDirField, &RInputField::textUpdated, this, &CPrefDialog::editStartDirSlot);
    connect(m_StartDirButton, &QPushButton::clicked, this, &CPrefDialog::browseStartDirSlot);
    connect(m_ScratchDirChoice, QOverload<int>::of(&QComboBox::activated), this, &CPrefDialog::scratchDirOptionsSlot);
    connect(m_ScratchDirField, &RInputField::textUpdated, this, &CPrefDialog::editScrDirSlot);
    connect(m_ScratchDirButton, &QPushButton::clicked, this, &CPrefDialog::browseScrDirSlot);
}

// Each choice has its own text: empty for the previous work directory, "." for the launch
// directory, and the kept path for "Specify...". LoadFileDirectoryPage maps the stored text back
// by the same rule.
void CPrefDialog::startDirOptionsSlot(int choice)
{
    EnableDirectoryRow(m_StartDirField, m_StartDirButton, choice == 2);
    if (choice == 0)
        m_StartDirField->setText(QString());
    else if (choice == 1)
        m_StartDirField->setText(QStringLiteral("."));
    else if (choice == 2)
        m_StartDirField->setText(m_KeptStartDirectory);
}

void CPrefDialog::scratchDirOptionsSlot(int choice)
{
    EnableDirectoryRow(m_ScratchDirField, m_ScratchDirButton, choice == 3);
    if (choice == 0)
        m_ScratchDirField->setText(ScratchVariable);
    else if (choice == 1)
        m_ScratchDirField->setText(QStringLiteral("."));
    else if (choice == 2)
        m_ScratchDirField->setText(GApp::TempBaseDir(QString()));
    else if (choice == 3)
        m_ScratchDirField->setText(m_KeptScratchDirectory);
}

// Checks a typed directory once the field reports an update. Empty text is accepted; a directory
// that does not exist is replaced by the stored one, not by the last one typed, and a beep tells
// the user.
void CPrefDialog::EditDirectory(RInputField* field, QString& kept, const QString& stored)
{
    const QString text = field->text().trimmed();
    if (!text.isEmpty() && !DirectoryExists(text, false)) {
        field->setText(Prepared(stored));
        Beep();
    }
    // Taken after the check, so the kept directory is never the text that was just refused.
    kept = field->text();
}

void CPrefDialog::editStartDirSlot()
{
    EditDirectory(m_StartDirField, m_KeptStartDirectory, m_WorkingCopy->StartDirectory());
}

void CPrefDialog::editScrDirSlot()
{
    EditDirectory(m_ScratchDirField, m_KeptScratchDirectory, m_WorkingCopy->ScratchDirectory());
}

void CPrefDialog::BrowseDirectory(RInputField* field, QString& kept, const char* objectName, const QString& caption)
{
    const bool exists = DirectoryExists(field->text(), false);
    // With no usable directory in the field the chooser opens in the current directory, so that
    // one is checked first.
    if (!exists)
        CheckCurrentDirectory(true, false);
    QFileDialog chooser(this, caption, exists ? field->text().trimmed() : QDir::currentPath());
    chooser.setObjectName(QLatin1String(objectName));
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly, true);
    chooser.setOption(QFileDialog::DontUseNativeDialog, true);
    if (ExecModal(chooser) == QDialog::Accepted) {
        // value(0) gives an empty string when nothing is selected, where indexing an empty list
        // would be an error.
        const QString chosen = chooser.selectedFiles().value(0);
        if (!chosen.isEmpty() && DirectoryExists(chosen, false))
            field->setText(Prepared(chosen));
    }
    // Also reached after Cancel; the field is then unchanged, and the kept directory simply
    // follows it.
    kept = field->text();
}

void CPrefDialog::browseStartDirSlot()
{
    BrowseDirectory(m_StartDirField, m_KeptStartDirectory, "select starting directory",
                    tr("Select Starting Directory"));
}

void CPrefDialog::browseScrDirSlot()
{
    BrowseDirectory(m_ScratchDirField, m_KeptScratchDirectory, "select scratch directory",
                    tr("Select Scratch Directory"));
}

void CPrefDialog::LoadFileDirectoryPage()
{
    const QString start = m_WorkingCopy->StartDirectory();
    // Cleared first, so that a directory from an earlier load does not turn up under "Specify..."
    // when the stored setting is one of the fixed choices.
    m_KeptStartDirectory.clear();
    int choice = 2;
    if (start.isEmpty())
        choice = 0;
    else if (start == QLatin1String("."))
        choice = 1;
    else
        m_KeptStartDirectory = Prepared(start);
    m_StartDirChoice->setCurrentIndex(choice);
    // Has to follow the lines that set the kept directory, since for choice 2 the slot copies it
    // into the field.
    startDirOptionsSlot(choice);

    const QString scratch = m_WorkingCopy->ScratchDirectory();
    m_KeptScratchDirectory.clear();
    if (scratch == ScratchVariable)
        choice = 0;
    else if (scratch == QLatin1String("."))
        choice = 1;
    else if (scratch.isEmpty())
        choice = 2;
    else {
        choice = 3;
        m_KeptScratchDirectory = Prepared(scratch);
    }
    m_ScratchDirChoice->setCurrentIndex(choice);
    scratchDirOptionsSlot(choice);

    m_MaxRecentFiles->setText(QString::number(m_WorkingCopy->record.m_MaxRecentFiles));
}

void CPrefDialog::ApplyFileDirectoryPage()
{
    const QString scratch = m_ScratchDirField->text();
    // The default base is not stored by its path but as empty text, which LoadFileDirectoryPage
    // shows as "Default". A directory that does not exist ends up the same way.
    if (DirectoryExists(scratch, false) && scratch != GApp::TempBaseDir(QString())) {
        // Only a new base moves the run's temporary directory: moving it into
        // the base that already holds it would make a needless sibling.
        if (!SameDirectory(GApp::TempBaseDir(scratch), GApp::AppTempParentDir()))
            GApp::MoveAppTempDir(scratch);
        m_WorkingCopy->SetScratchDirectory(scratch, false);
    } else {
        m_WorkingCopy->SetScratchDirectory(QString(), false);
    }

    const QString start = m_StartDirField->text().trimmed();
    // Empty text is a valid setting here, meaning the previous work directory. A directory that
    // does not exist leaves the stored one as it was.
    if (start.isEmpty() || DirectoryExists(start, false)) {
        m_WorkingCopy->SetStartDirectory(start, false);
        // Changes the current directory of the whole process at once. It comes after the scratch
        // step, so a relative scratch path such as "." is still resolved against the directory
        // that was current before OK.
        if (!start.isEmpty())
            QDir::setCurrent(start);
    }

    bool parsed = false;
    const int maximum = m_MaxRecentFiles->validText().toInt(&parsed, 10);
    // Text that is not a number, or a negative one, leaves the stored maximum untouched.
    if (parsed && maximum >= 0)
        m_WorkingCopy->record.m_MaxRecentFiles = maximum;
}
