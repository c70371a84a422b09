/*
 * Sets up file dialogs and reads the user's choice back. ShowFilterPairs splits a NUL-joined
 * filter string, shows the descriptions and returns the pairs, which ChosenFilter later needs to
 * turn the choice into an index and a pattern. PrepareFileDialog selects the toolkit's widget
 * dialog, whose layout AddPanelRow extends. AskExportTextFileName runs a complete save dialog on
 * top of these settings.
 */
#include "dialogs/common/filedialogsupport.h"

#include "dialogs/common/helpdialog.h"
#include "main/window/appwindow.h"

#include "utils/core/messagebox.h"
#include "utils/core/modalanswer.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QGridLayout>

QString JoinFilterPairs(const QStringList& pairs)
{
    return pairs.join(QChar(0)) + QChar(0) + QChar(0);
}

QStringList SplitFilterPairs(const QString& joined)
{
    return joined.split(QChar(0), Qt::SkipEmptyParts);
}

QStringList ShowFilterPairs(QFileDialog& dialog, const QString& joined, int filterIndex)
{
    const QStringList pairs = SplitFilterPairs(joined);
    QStringList descriptions;
    // A last description without a pattern is left out: five parts give two filters.
    for (int i = 0; i + 1 < pairs.size(); i += 2)
        descriptions << pairs.at(i);
    dialog.setNameFilters(descriptions);
    if (filterIndex >= 1 && filterIndex <= descriptions.size())
        dialog.selectNameFilter(descriptions.at(filterIndex - 1));
    return pairs;
}

int ChosenFilter(const QFileDialog& dialog, const QStringList& pairs, QString* pattern)
{
    const QString chosen = dialog.selectedNameFilter();
    for (int i = 0; i + 1 < pairs.size(); i += 2) {
        // The match is by text, so of two equal descriptions the first wins. A match at i = 4
        // gives index 3.
        if (pairs.at(i) == chosen) {
            *pattern = pairs.at(i + 1);
            return i / 2 + 1;
        }
    }
    pattern->clear();
    return 0;
}

void PrepareFileDialog(QFileDialog& dialog)
{
    // Passing the flags keeps the dialog a window of its own; setParent without them would turn it
    // into an embedded child.
    if (AppWindow* window = ExistingAppWindow())
        dialog.setParent(window, dialog.windowFlags());
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowModality(Qt::ApplicationModal);
}

void AddPanelRow(QFileDialog& dialog, QWidget* panel)
{
    // The toolkit's own file dialog lays itself out in a grid; a row added
    // below the last one spans every column.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        grid->addWidget(panel, grid->rowCount(), 0, 1, grid->columnCount());
        return;
    }
    if (dialog.layout())
        dialog.layout()->addWidget(panel);
}

bool HasExtension(const QString& name)
{
    const int slash = qMax(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // With no separator slash is -1: "a.txt" gives 1 > 0, true, while ".txt" gives 0 > 0, false.
    return dot > slash + 1;
}

void ShowHelpBeside(QWidget* modalParent, const QString& page)
{
    auto* help = new CHelpDialog(modalParent, QStringLiteral("introduction"), nullptr);
    help->ShowPage(page, true, true);
}

QString AskExportTextFileName(QWidget* parent)
{
    CheckCurrentDirectory(true, false);
    QFileDialog dialog(parent, QStringLiteral("Specify a Text File To Export Data To"), QDir::currentPath(),
                       QStringLiteral("Text Files (*.txt);;All Files (*.*)"));
    dialog.setObjectName(QStringLiteral("export_data_dialog"));
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The overwrite question comes below, once the extension is settled.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Turns null when the parent is deleted during the modal loop. A null parent counts as gone
    // too, so callers must pass a real one.
    const QPointer<QWidget> alive(parent);
    const bool chosen = ExecModal(dialog) == QDialog::Accepted;
    QString name = chosen ? dialog.selectedFiles().value(0).trimmed() : QString();
    if (!alive || name.isEmpty() || !FileDirectoryExists(name))
        return QString();
    const QString directory = QFileInfo(name).absolutePath();
    // The next export dialog starts in the current directory, and so in this folder.
    if (DirectoryExists(directory, false))
        QDir::setCurrent(directory);
    // This comes before the existence test, so that for "run" the question is about "run.txt", the
    // name returned.
    if (QFileInfo(name).suffix().trimmed().isEmpty())
        ChangeFileExtension(name, QStringLiteral(".txt"));
    if (FileExists(name)
        && report_warning_mb(QStringLiteral("File Exists"), QStringLiteral("File already exists.  Overwrite it?"), 2)
               != MessageBoxYes)
        return QString();
    // The parent may also have gone while the overwrite question was open.
    return alive ? name : QString();
}
