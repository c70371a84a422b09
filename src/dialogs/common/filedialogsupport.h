#ifndef VELORIX_DIALOGS_COMMON_FILEDIALOGSUPPORT_H
#define VELORIX_DIALOGS_COMMON_FILEDIALOGSUPPORT_H

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

// What the program's file dialogs share: their filter tables, the row below
// the file list that carries a dialog's own controls, and their help windows.

// One filter of a file dialog: the text the user sees and the patterns it
// stands for, separated by ";" ("*.kjf;*.com").
struct FileFilter
{
    const char* description;
    const char* pattern;
};

// The filter pairs description, pattern, description, pattern, ... joined
// with NUL characters and ended by two NULs, as the dialogs keep them.
QString JoinFilterPairs(const QStringList& pairs);
// The pairs of such a string again; empty parts are dropped.
QStringList SplitFilterPairs(const QString& joined);

// Shows the descriptions of the joined filter pairs in the dialog with the
// 1-based filter index preselected (none out of range); returns the pairs.
QStringList ShowFilterPairs(QFileDialog& dialog, const QString& joined, int filterIndex);
// The 1-based index of the filter the user left chosen (0 for none), with
// its pattern.
int ChosenFilter(const QFileDialog& dialog, const QStringList& pairs, QString* pattern);

// A file dialog of the toolkit's own kind (never the desktop's, which would
// not carry our controls), application modal, under the main window when
// there is one.
void PrepareFileDialog(QFileDialog& dialog);
// Asks for a text file to export table data to: ".txt" added to a name
// without extension, an existing file only after the overwrite question.
// Empty when the user cancels, declines, names a missing folder, or parent
// goes while the dialog runs.
QString AskExportTextFileName(QWidget* parent);
// Puts a panel of controls in a row of its own below the dialog's file list.
void AddPanelRow(QFileDialog& dialog, QWidget* panel);

// Whether the name's last path component has an extension (a dot that is not
// its first character).
bool HasExtension(const QString& name);

// Opens a help window of its own on the page, modal above the modal dialog
// that asked for it (a modal dialog blocks the global help window); it is
// deleted when closed, or with that dialog.
void ShowHelpBeside(QWidget* modalParent, const QString& page);

#endif
