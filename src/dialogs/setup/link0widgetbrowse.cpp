// The Link 0 editor's browse buttons: a checkpoint or read-write file chosen
// in a save dialog.

#include "dialogs/setup/link0widget.h"

#include "dialogs/common/filedialogsupport.h"
#include "utils/core/messagebox.h"
#include "utils/core/modalanswer.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/combobox.h"
#include "utils/widgets/inputfield.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

// Turns a browse button click into a file name in the Link 0 editor. Each browse slot asks for a
// name, has AcceptBrowsedName check it and complete its extension, then selects the option that
// goes with a named file, fills the field and calls updateSlot. An empty string is the shared sign
// for a cancelled or unusable choice, and a slot that gets one leaves the controls as they were.
// The process's current directory is shared state: the dialog opens there, and an accepted name
// can move it.
QString CLink0Widget::AskForFileName(const QString& filter, const QString& caption)
{
    CheckCurrentDirectory(true, false);
    QFileDialog dialog(this, caption, QDir::currentPath(), filter);
    dialog.setObjectName(QStringLiteral("link0_file_dialog"));
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Naming an existing file is the usual case (a checkpoint to reuse); the
    // one question that matters is asked below, for the guess.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (ExecModal(dialog) != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0).trimmed();
}

QString CLink0Widget::AcceptBrowsedName(QString name, const QString& extension)
{
    if (name.isEmpty() || !FileDirectoryExists(name))
        return QString();
    const QString directory = QFileInfo(name).absolutePath();
    if (DirectoryExists(directory, false))
        QDir::setCurrent(directory);
    // Only a name without a suffix is completed: with .chk as the extension, water becomes
    // water.chk, while water.old stays as chosen.
    if (QFileInfo(name).suffix().isEmpty())
        name += extension;
    return name;
}

void CLink0Widget::ChkFileBrowseSlot()
{
    const QString name =
        AcceptBrowsedName(AskForFileName(QStringLiteral("Korvane Checkpoint Files (*.chk);;All Files (*)"),
                                         QStringLiteral("Checkpoint File")),
                          QStringLiteral(".chk"));
    if (name.isEmpty())
        return;
    // The question comes before any control changes, so an answer other than OK leaves the
    // previous checkpoint choice in place.
    if (guessOverwritesCheckpoint && QFileInfo::exists(name)
        && report_warning_mb(QStringLiteral("Checkpoint File"),
                             QStringLiteral("File already exists and current Guess Type will overwrite it."), 3)
               != MessageBoxOk)
        return;
    // ReadWidgets, run by updateSlot, takes the field's text only at index 3, so the option has to
    // be selected as well.
    m_checkpointOptions->setCurrentIndex(3);
    m_checkpointField->setText(name);
    updateSlot();
}

void CLink0Widget::RwfFileBrowseSlot()
{
    const QString name =
        AcceptBrowsedName(AskForFileName(QStringLiteral("Korvane Read-write Files (*.rwf);;All Files (*)"),
                                         QStringLiteral("Read-write File")),
                          QStringLiteral(".rwf"));
    if (name.isEmpty())
        return;
    m_rwfOptions->setCurrentIndex(2);
    m_rwfField->setText(name);
    updateSlot();
}
