// The atom list editor's table text on the clipboard and in files: which
// columns and rows it holds, the file name, the overwrite question, and what
// a cancelled, misdirected or failed export leaves behind.

#include "dialogs/atomlist/atomlisteditor.h"
#include "dialogs/tables/table.h"
#include "filesizelimit.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "tablesupport.h"
#include "testsupport.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/action.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <deque>

namespace {

// Runs the editor's copy and export actions on a small molecule and compares the clipboard text or
// file bytes with exact strings. Bind fills the molecule, hands it to the editor and fixes the
// visible columns; Select then picks the rows, and the action under test turns both choices into
// text. The export tests queue answers for the dialogs beforehand and read back which ones
// appeared. Each test works in its own temporary folder, made the current directory in SetUp, so
// that the folder can be listed afterwards for stray files.
class TableData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The current directory belongs to the whole process, so it is noted here for TearDown to
        // restore.
        startDirectory = QDir::currentPath();
        QDir::setCurrent(folder.path());
        // The program's first look at its temporary folders may ask about a
        // missing engine; that box is not these tests'.
        testsupport::ScopedModalAnswers setup;
        CheckCurrentDirectory(false, false);
    }
    void TearDown() override
    {
        // Leaves the temporary folder before its member is destroyed and removes it. An export can
        // move the current directory as well, so this is needed even where the test itself changes
        // nothing.
        QDir::setCurrent(startDirectory);
        // Drops the column flags that editors share, so this test's columns do not reach the next
        // one. It runs before the members are destroyed and so while the test's settings store is
        // still in place.
        CAtomListEditor::SaveSettings();
    }

    // C, H, O, N in table rows 0 to 3, with the Row, Tag and Symbol columns
    // the only ones shown.
    void Bind()
    {
        const int elements[] = { 6, 1, 8, 7 };
        CAtomList& atoms = *molecule.GetAtomList();
        atoms.Reset(4);
        for (int i = 0; i < 4; ++i)
            atoms.AtomAt(i)->Set(elements[i], 1.3 * i, (i % 2) * 0.9, 0.0);
        // Gives the atoms tags 1 to 4 in list order, which is why the Row and Tag fields are equal
        // in the expected texts.
        atoms.RenumberTags();
        molecule.Update(false);
        editor.SetMolecule(&molecule);
        ShowColumns({ 0, 3, 4 });
    }
    void ShowColumns(const std::vector<int>& shown)
    {
        // Sets each column one way or the other, so the result does not depend on the default view
        // or on what was shown before.
        for (int col = 0; col < editor.Table()->numCols(); ++col) {
            if (std::find(shown.begin(), shown.end(), col) == shown.end())
                editor.Table()->hideColumn(col);
            else
                editor.Table()->showColumn(col);
        }
    }
    void Select(const std::vector<int>& rows) { testsupport::SelectRows(editor.Table(), rows); }
    QString Copied()
    {
        // The marker tells an action that left the clipboard alone from one that wrote something,
        // and keeps an earlier test's text from being taken for a result.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        editor.CopyDataAction()->trigger();
        return QApplication::clipboard()->text();
    }
    QString Path(const QString& name) const { return folder.filePath(name); }
    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        // The placeholder separates a file that is missing or cannot be opened from an empty one.
        // Without the Text flag the line ends are compared byte for byte.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

    QTemporaryDir folder;
    QString startDirectory;
    testsupport::ScopedSettingsStore store;
    testsupport::ScopedMessageCapture quiet;
    CMolecule molecule;
    // Declared last on purpose: the editor is built once the settings store is in place and
    // destroyed before the molecule that it shows.
    CAtomListEditor editor{ nullptr, "atom_list_editor", true };
};

// ---- the text ----

TEST_F(TableData, TheActionsSitInTheirMenusWithTheirShortcut)
{
    EXPECT_EQ(editor.CopyDataAction()->objectName(), QStringLiteral("copydata"));
    EXPECT_EQ(editor.CopyDataAction()->shortcut(), QKeySequence(Qt::CTRL + Qt::Key_C));
    EXPECT_TRUE(editor.EditMenu()->actions().contains(editor.CopyDataAction()));
    // The export is offered even with no molecule set and nothing selected.
    EXPECT_TRUE(editor.ExportAction()->isEnabled());
    EXPECT_EQ(editor.ExportAction()->objectName(), QStringLiteral("export data"));
}

// One copy with its rows given as table indexes from 0. The Row column counts from 1, so index 3
// appears as 4.
struct CopyCase
{
    const char* name;
    std::vector<int> columns;
    std::vector<int> rows; // 4 is the add row
    std::vector<int> hidden; // rows the sublist filter hides
    // Fields are split by tabs and lines by CR LF, with no line end after the last row.
    const char* text;
};

class Copying : public TableData, public ::testing::WithParamInterface<CopyCase>
{
};

TEST_P(Copying, PutsTheVisibleColumnsOfTheSelectedRowsOnTheClipboard)
{
    const CopyCase& c = GetParam();
    Bind();
    ShowColumns(c.columns);
    Select(c.rows);
    // The filter hides a row as a zero height; the row stays selected.
    for (int row : c.hidden)
        editor.Table()->hideRow(row);
    EXPECT_EQ(Copied().toStdString(), c.text);
}

// In the second case the atom has no MM charge, so its line must begin with a tab; dropping the
// empty field would move the 1 under the wrong heading. The last case has no rows and gives the
// header alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, Copying,
    ::testing::Values(
        CopyCase{ "TwoRows", { 0, 3, 4 }, { 1, 3 }, {}, "Row\tTag\tSymbol\r\n2\t2\tH\r\n4\t4\tN" },
        CopyCase{ "EmptyFirstCellKeepsItsField", { 35, 43 }, { 0 }, {}, "MM Charge\tKorvane Fragment\r\n\t1" },
        CopyCase{ "AddRowLeftOut", { 0, 3, 4 }, { 2, 4 }, {}, "Row\tTag\tSymbol\r\n3\t3\tO" },
        CopyCase{ "HiddenSelectedRowLeftOut", { 0, 3, 4 }, { 1, 3 }, { 1 }, "Row\tTag\tSymbol\r\n4\t4\tN" },
        CopyCase{ "NoSelectionGivesTheHeader", { 3, 4 }, {}, {}, "Tag\tSymbol" }),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

TEST_F(TableData, ControlCInTheTableCopiesTheRows)
{
    Bind();
    editor.show();
    // Qt matches a shortcut only in the active window, so the editor is shown and activated before
    // the key is sent to the table.
    QApplication::setActiveWindow(&editor);
    editor.Table()->setFocus();
    Select({ 2 });
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(editor.Table(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Row\tTag\tSymbol\r\n3\t3\tO");
}

// Differs from an empty selection, which still copies the header: with all rows hidden there is no
// text at all.
TEST_F(TableData, NoVisibleRowLeavesTheClipboardAlone)
{
    Bind();
    for (int row = 0; row < editor.Table()->numRows(); ++row)
        editor.Table()->hideRow(row);
    // The old entry proves that the list is emptied and not just left without additions.
    QStringList lines{ QStringLiteral("stale") };
    editor.SelectedRowsText(lines);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(Copied(), QStringLiteral("before"));
}

// ---- the export ----

struct ExportCase
{
    const char* name;
    const char* chosen;   // relative to the folder; null cancels the dialog
    const char* existing; // a file there before, with "old\n"; "/" makes it a directory
    // Stays 0 in the cases where the question is not expected.
    int overwrite;        // the answer to "File Exists"
    const char* written;  // the file that should hold the text, or null
    // The file that must still hold "old\n" afterwards, or null.
    const char* unchanged;
    const char* error;    // the name given in "Can't Write File", or null
};

class Exporting : public TableData, public ::testing::WithParamInterface<ExportCase>
{
};

TEST_P(Exporting, WritesTheTextToTheChosenFile)
{
    const ExportCase& c = GetParam();
    Bind();
    Select({ 1, 3 });
    QString existing = c.existing ? Path(QString::fromLatin1(c.existing)) : QString();
    // A trailing slash asks for a directory, which takes the name and cannot be opened as a file.
    if (existing.endsWith(QLatin1Char('/'))) {
        ASSERT_TRUE(QDir().mkpath(existing));
    } else if (!existing.isEmpty()) {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old\n");
    }

    // Answers are used in the order the dialogs appear: the file dialog first, then the overwrite
    // question. No answer is queued for the error box.
    std::deque<int> answers{ c.chosen ? int(QDialog::Accepted) : int(QDialog::Rejected), c.overwrite };
    testsupport::ScopedModalAnswers modal(answers);
    modal.SetInspector([&](QDialog& shown) {
        // Message boxes pass through here too, so the cast picks out the file dialog, the only one
        // with a name to fill in.
        if (auto* files = qobject_cast<QFileDialog*>(&shown)) {
            EXPECT_EQ(files->nameFilters(), (QStringList{ QStringLiteral("Text Files (*.txt)"),
                                                          QStringLiteral("All Files (*.*)") }));
            EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
            if (c.chosen)
                files->selectFile(Path(QString::fromLatin1(c.chosen)));
        }
    });
    editor.ExportAction()->trigger();

    std::vector<QString> asked;
    // Joining caption and text lets one comparison check the wording, number and order of the
    // dialogs. The file dialog has no text, so its entry ends with the bar.
    for (const testsupport::AskedQuestion& question : modal.Asked())
        asked.push_back(question.caption + QLatin1Char('|') + question.text);
    std::vector<QString> expected{ QStringLiteral("Specify a Text File To Export Data To|") };
    // A directory of that name also counts as existing and brings up the question.
    if (c.existing)
        expected.push_back(QStringLiteral("File Exists|File already exists.  Overwrite it?"));
    if (c.error)
        expected.push_back(QStringLiteral("Can't Write File|") + Path(QString::fromLatin1(c.error))
                           + QStringLiteral(" can't be written."));
    EXPECT_EQ(asked, expected);
    if (c.written) {
        // In a file the lines end with a plain newline, the last one included, unlike the
        // clipboard text.
        EXPECT_EQ(Contents(Path(QString::fromLatin1(c.written))), QByteArray("Row\tTag\tSymbol\n2\t2\tH\n4\t4\tN\n"));
    }
    if (c.unchanged) {
        EXPECT_EQ(Contents(Path(QString::fromLatin1(c.unchanged))), QByteArray("old\n"));
    }
    // Nothing else was left in the folder: no second name, no temporary file.
    QStringList expectedEntries;
    // The same name may appear in several fields but is listed once, and the slash is removed
    // because the folder listing gives a directory without it.
    for (const char* name : { c.written, c.unchanged, c.existing }) {
        const QString entry = QString::fromLatin1(name).remove(QLatin1Char('/'));
        if (name && !expectedEntries.contains(entry))
            expectedEntries << entry;
    }
    // Matches the name order in which the folder is listed.
    expectedEntries.sort();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
              expectedEntries);
}

// The extension is added before the file is looked up: "atoms" becomes "atoms.txt", which exists
// and raises the question. In the same way "block" meets the directory "block.txt", and after Yes
// the write fails and the error names "block.txt". With "missing/atoms" the file dialog is the
// only one to appear.
INSTANTIATE_TEST_SUITE_P(
    Cases, Exporting,
    ::testing::Values(
        ExportCase{ "NoExtensionGetsTxt", "atoms", nullptr, 0, "atoms.txt", nullptr, nullptr },
        ExportCase{ "OwnExtensionKept", "atoms.dat", nullptr, 0, "atoms.dat", nullptr, nullptr },
        ExportCase{ "ExistingFileOverwrittenOnYes", "atoms", "atoms.txt", QMessageBox::Yes, "atoms.txt", nullptr,
                    nullptr },
        ExportCase{ "ExistingFileKeptOnNo", "atoms.txt", "atoms.txt", QMessageBox::No, nullptr, "atoms.txt",
                    nullptr },
        ExportCase{ "CancelledWritesNothing", nullptr, nullptr, 0, nullptr, nullptr, nullptr },
        ExportCase{ "MissingDirectoryWritesNothing", "missing/atoms", nullptr, 0, nullptr, nullptr, nullptr },
        ExportCase{ "UnwritableNameReported", "block", "block.txt/", QMessageBox::Yes, nullptr, nullptr,
                    "block.txt" }),
    [](const ::testing::TestParamInfo<ExportCase>& info) { return std::string(info.param.name); });

TEST_F(TableData, ExportCutShortByAFullDiskKeepsTheOldFileAndSaysSo)
{
    // Rows enough that the text outgrows what the disk takes.
    CAtomList& atoms = *molecule.GetAtomList();
    // The rows run from 6 bytes for "1, 1, C" to 12 for "1000, 1000, C", so with the 15-byte
    // header the text comes to 9801 bytes.
    atoms.Reset(1000);
    for (int i = 0; i < atoms.Count(); ++i)
        atoms.AtomAt(i)->Set(6, 4.0 * i, 0.0, 0.0);
    atoms.RenumberTags();
    molecule.Update(false);
    editor.SetMolecule(&molecule);
    ShowColumns({ 0, 3, 4 });
    editor.Table()->SelectAllVisibleRows();
    {
        QFile file(Path(QStringLiteral("atoms.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old\n");
    }
    testsupport::ScopedModalAnswers modal({ QDialog::Accepted, QMessageBox::Yes });
    modal.SetInspector([&](QDialog& shown) {
        if (auto* files = qobject_cast<QFileDialog*>(&shown))
            files->selectFile(Path(QStringLiteral("atoms")));
    });
    {
        // The limit covers the export alone; the old file is written before it and the checks run
        // after it.
        testsupport::ScopedFileSizeLimit fullDisk;
        editor.ExportAction()->trigger();
    }
    // The file dialog, the overwrite question and the error box. The assertion also guards the
    // calls to back() below.
    ASSERT_EQ(modal.Asked().size(), 3u);
    EXPECT_EQ(modal.Asked().back().caption, QStringLiteral("Can't Write File"));
    EXPECT_EQ(modal.Asked().back().text, Path(QStringLiteral("atoms.txt")) + QStringLiteral(" can't be written."));
    // Yes to overwriting is not enough to lose the old text: it may be replaced only once the new
    // text has been written in full.
    EXPECT_EQ(Contents(Path(QStringLiteral("atoms.txt"))), QByteArray("old\n"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{ QStringLiteral("atoms.txt") });
}

TEST_F(TableData, ExportWithoutSelectionHoldsTheHeaderAndMovesToTheFilesFolder)
{
    Bind();
    Select({});
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("out")));
    // Starts away from the target folder, so the move checked at the end can only come from the
    // export.
    QDir::setCurrent(QDir::rootPath());
    testsupport::ScopedModalAnswers modal({ QDialog::Accepted });
    modal.SetInspector([&](QDialog& shown) {
        if (auto* files = qobject_cast<QFileDialog*>(&shown))
            files->selectFile(Path(QStringLiteral("out/rows")));
    });
    editor.ExportAction()->trigger();
    // With no rows the file holds the header line, just as a copy without a selection gives the
    // header.
    EXPECT_EQ(Contents(Path(QStringLiteral("out/rows.txt"))), QByteArray("Row\tTag\tSymbol\n"));
    // The temporary folder may be reached through a symbolic link while the current directory is
    // reported resolved, so the expected path is resolved too.
    EXPECT_EQ(QDir::currentPath(), QDir(Path(QStringLiteral("out"))).canonicalPath());
}

} // namespace
