// Choosing a folder as a custom fragment library: a new folder becomes an
// empty library, a library of the old layout is converted first.

#include "dialogs/builder/customfragmentdialog.h"

#include "dialogs/builder/customfragmentstore.h"
#include "utils/core/messagebox.h"
#include "utils/core/modalanswer.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/combobox.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// The folder's order file is there or can be made. Only a plain file is
// opened: a pipe in its place would block the window.
bool HasUsableOrderFile(const QString& directory)
{
    const QString path = directory + QLatin1Char('/') + CustomFragmentOrderFile;
    const QFileInfo info(path);
    if (info.isFile()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return true;
    }
    if (info.exists() || info.isSymLink())
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

} // namespace

void CCustomFragmentDialog::LibsBrowseSlot()
{
    CheckCurrentDirectory(true, false);
    QFileDialog dialog(this, tr("Select Directory for New or Existing Custom Fragment Library"),
                       QDir::currentPath());
    dialog.setObjectName(QStringLiteral("library_directory_dialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QString path = QDir::cleanPath(dialog.selectedFiles().first());
    if (path.isEmpty() || !DirectoryExists(path, false))
        return;

    if (!IsUnconvertedLibrary(path)) {
        if (!HasUsableOrderFile(path)) {
            report_error_mb(tr("Loading Custom Fragment Library"),
                            tr("The following directory is not writable:\n\n") + path);
            return;
        }
    } else if (ConvertOldLibrary(path)) {
        path += QStringLiteral("/fragments");
    }

    QDir::setCurrent(path);
    m_LibraryBox->insertItem(path);
    m_LibraryBox->setCurrentIndex(m_LibraryBox->count() - 1);
    m_LibraryBox->setEnabled(true);
    SaveLibraryPaths();
    LoadLibrary();
    SaveLibraryPaths();
    emit FragmentChangedSignal();
}
