// The PDB residue editor's marks and output over the peptide: Exclusive
// Highlighting, marks that leave with a hidden editor, the Rows menu's own
// selections, the Edit menu's state, undo beside a running tool, and the
// selected rows on the clipboard, in a text file and on paper.

#include "pdbresupport.h"

#include "dialogs/pdb/selectdialog.h"
#include "filesizelimit.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/pdb/pdbdata.h"
#include "tablesupport.h"
#include "utils/text/fileutil.h"
#include "utils/widgets/action.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <deque>

namespace {

using namespace pdbresupport;

// Sets a mark of the editor on every atom of a residue, as an edit would.
void PDBREMarkResidue(CPDBResidueEditor& editor, int residue, bool highlighted, int display)
{
    // Works on the atoms directly and sends no update itself.
    CAtomList* list = editor.Molecule()->GetAtomList();
    for (int i = 0; i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        if (atom->GetPDBData().m_ResidueIndex != residue)
            continue;
        // The marks are read, changed and set back as a whole, so entries under other editor IDs
        // are kept. Both marks are written each time: a display of 0 also shows a residue that was
        // hidden.
        CAtomMarkMap marks = atom->GetMarks();
        marks.SetHighlighted(highlighted, editor.EditorID());
        marks.SetDisplayState(display, editor.EditorID());
        atom->SetMarks(marks);
    }
}

// The residue's rows in the unsorted table are residue - 1.
QString PDBRECell(const CPDBResidueEditor& editor, int residue, int col)
{
    return editor.Table()->CellText(residue - 1, col);
}

// Goes through the rows from top to bottom, so the result is ascending whatever the order of
// selection, and a selected row that is hidden is left out.
std::vector<int> PDBRESelectedRows(const CPDBResidueEditor& editor)
{
    std::vector<int> rows;
    for (int row = 0; row < editor.Table()->numRows(); ++row) {
        if (editor.Table()->IsVisibleRowSelected(row))
            rows.push_back(row);
    }
    return rows;
}

// ---- Exclusive Highlighting ----

TEST_F(PDBResidueEditorTest, ExclusiveHighlightingKeepsTheFirstHighlightedResidueInAtomOrder)
{
    PDBREPeptide peptide;
    CPDBResidueEditor editor;
    // A second editor on the same molecule, there to show that the option is shared while the
    // marks are kept for each editor.
    CPDBResidueEditor other;
    editor.SetMolecule(&peptide.molecule);
    other.SetMolecule(&peptide.molecule);
    editor.show();
    PDBREMarkResidue(editor, 3, true, 0);
    // Residue 5 is highlighted and hidden at once, so the test can tell whether clearing one mark
    // touches the other.
    PDBREMarkResidue(editor, 5, true, 1);
    QAction* exclusive = CPDBTableEditor::MenuItem(editor.ViewMenu(), CPDBTableEditor::ExclusiveItem);
    ASSERT_TRUE(editor.Table()->IsMultiRowEditColumn(1));

    ClickMenu(editor.ViewMenu(), CPDBTableEditor::ExclusiveItem);
    EXPECT_TRUE(exclusive->isChecked());
    // While only one residue may be highlighted, the Highlight column must not apply an edit to
    // several selected rows.
    EXPECT_FALSE(editor.Table()->IsMultiRowEditColumn(1));
    // Both residues were highlighted before the option came on; residue 3 comes first among the
    // atoms and keeps its mark.
    EXPECT_EQ(PDBRECell(editor, 3, 1), QStringLiteral("Yes"));
    EXPECT_EQ(PDBRECell(editor, 5, 1), QStringLiteral("No"));
    // Clearing the highlight keeps the residue hidden.
    EXPECT_EQ(PDBRECell(editor, 5, 2), QStringLiteral("Hide"));
    EXPECT_EQ(PDBRECell(editor, 3, 2), QStringLiteral("Show"));

    // The other editor of the run takes the option at its next refresh.
    EXPECT_TRUE(other.Table()->IsMultiRowEditColumn(1));
    // Emitted by hand to make the bound editors refresh without changing the molecule.
    emit peptide.molecule.signalUpdate(&peptide.molecule);
    EXPECT_TRUE(CPDBTableEditor::MenuItem(other.ViewMenu(), CPDBTableEditor::ExclusiveItem)->isChecked());
    EXPECT_FALSE(other.Table()->IsMultiRowEditColumn(1));

    // Off again: what was cleared stays cleared.
    ClickMenu(editor.ViewMenu(), CPDBTableEditor::ExclusiveItem);
    EXPECT_FALSE(exclusive->isChecked());
    EXPECT_TRUE(editor.Table()->IsMultiRowEditColumn(1));
    EXPECT_EQ(PDBRECell(editor, 5, 1), QStringLiteral("No"));
    // Switched on once more because the stored value is checked in that state.
    ClickMenu(editor.ViewMenu(), CPDBTableEditor::ExclusiveItem);
    // A static call: the option belongs to the editors as a group and not to one window.
    CPDBResidueEditor::WriteSettings();
    EXPECT_EQ(Stored(PDBREHiliteKey), QStringLiteral("1"));
}

// ---- marks of a hidden editor ----

TEST_F(PDBResidueEditorTest, MarksLeaveWithTheHiddenEditorAndComeBackWithIt)
{
    PDBREPeptide peptide;
    PDBREPeptide second;
    CPDBResidueEditor editor;
    editor.SetMolecule(&peptide.molecule);
    editor.show();
    PDBREMarkResidue(editor, 1, true, 0);
    // The first atom of the peptide, in residue 1. The pointer stays good because nothing in this
    // test removes atoms.
    const CAtom* atom = peptide.Atoms()->AtomAt(0);
    // Goes round twice, so hiding and showing must also work from the state that an earlier round
    // left.
    for (bool shown : { false, true, false, true }) {
        editor.setVisible(shown);
        EXPECT_EQ(atom->GetMarks().IsMarkShown(editor.EditorID()), shown);
        // Hiding the window takes the mark out of view but does not erase it: the cell reads "Yes"
        // in both states.
        EXPECT_EQ(PDBRECell(editor, 1, 1), QStringLiteral("Yes"));
    }
    // Hidden while bound, shown with another molecule, then bound again:
    // the first molecule's marks show with the editor.
    editor.hide();
    // The first molecule is released while the editor is hidden, so showing the window with the
    // second one must not bring back its marks. They return only when it is bound again.
    editor.SetMolecule(&second.molecule);
    editor.show();
    EXPECT_FALSE(atom->GetMarks().IsMarkShown(editor.EditorID()));
    editor.SetMolecule(&peptide.molecule);
    EXPECT_TRUE(atom->GetMarks().IsMarkShown(editor.EditorID()));
}

// ---- the Rows menu's selections ----

struct PDBREInvertCase
{
    const char* name;
    std::vector<int> selected;
    int currentRow;
    int currentCol;
    std::vector<int> hidden;
    std::vector<int> expected;
    // Where the current cell should be after the inversion.
    int expectedRow;
    int expectedCol;
};

class PDBREInvert : public PDBResidueEditorTest, public ::testing::WithParamInterface<PDBREInvertCase>
{
};

TEST_P(PDBREInvert, SelectsTheVisibleRowsThatWereNeitherSelectedNorCurrent)
{
    const PDBREInvertCase& c = GetParam();
    PDBREPeptide peptide;
    CPDBResidueEditor editor;
    editor.SetMolecule(&peptide.molecule);
    editor.show();
    for (int row : c.hidden)
        editor.Table()->hideRow(row);
    // The current cell is set before the rows are selected, because moving it can change the
    // selection.
    editor.Table()->setCurrentCell(c.currentRow, c.currentCol);
    testsupport::SelectRows(editor.Table(), c.selected);
    ClickMenu(editor.RowsMenu(), CPDBTableEditor::InvertSelectionItem);
    EXPECT_EQ(PDBRESelectedRows(editor), c.expected);
    EXPECT_EQ(editor.Table()->currentRow(), c.expectedRow);
    EXPECT_EQ(editor.Table()->currentColumn(), c.expectedCol);
}

// The current row counts as selected only when some row is selected: with none, row 4 ends up
// selected, but with row 1 selected and row 4 current, both are left out and 0, 3 and 5 remain.
// The current cell then moves to the first selected row, or to row 0 if there is none. It keeps
// its column, except that column 1 gives way to column 0 in the case that leaves nothing selected.
INSTANTIATE_TEST_SUITE_P(
    PDBResidueEditor, PDBREInvert,
    ::testing::Values(PDBREInvertCase{ "NothingSelected", {}, 4, 5, { 2 }, { 0, 1, 3, 4, 5 }, 0, 5 },
                      PDBREInvertCase{ "NothingSelectedFirstRowHidden", {}, 4, 5, { 0 }, { 1, 2, 3, 4, 5 }, 1, 5 },
                      PDBREInvertCase{ "AllSelected", { 0, 1, 2, 3, 4, 5 }, 2, 5, {}, {}, 0, 5 },
                      PDBREInvertCase{ "AllSelectedFromTheHighlightColumn", { 0, 1, 2, 3, 4, 5 }, 2, 1, {}, {}, 0,
                                       0 },
                      PDBREInvertCase{ "CurrentRowCountsAsSelected", { 1 }, 4, 5, { 2 }, { 0, 3, 5 }, 0, 5 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PDBResidueEditorTest, InvertingTwiceLeavesNothingSelectedOnRowZero)
{
    PDBREPeptide peptide;
    CPDBResidueEditor editor;
    editor.SetMolecule(&peptide.molecule);
    editor.show();
    editor.Table()->setCurrentCell(3, 6);
    // This empties the selection but keeps cell (3, 6) current, so the first inversion has to
    // select all six rows, row 3 included.
    editor.Table()->clearSelection();
    ClickMenu(editor.RowsMenu(), CPDBTableEditor::InvertSelectionItem);
    EXPECT_EQ(PDBRESelectedRows(editor), (std::vector<int>{ 0, 1, 2, 3, 4, 5 }));
    ClickMenu(editor.RowsMenu(), CPDBTableEditor::InvertSelectionItem);
    EXPECT_EQ(PDBRESelectedRows(editor), std::vector<int>{});
    // The first inversion already moved the current cell to row 0. The second must not count that
    // row as left over and select it again.
    EXPECT_EQ(editor.Table()->currentRow(), 0);
    EXPECT_FALSE(editor.CopyAction()->isEnabled());

    editor.Table()->hideRow(4);
    ClickMenu(editor.RowsMenu(), CPDBTableEditor::SelectAllItem);
    // Select All refreshes the rows, which shows every row again.
    EXPECT_EQ(PDBRESelectedRows(editor), (std::vector<int>{ 0, 1, 2, 3, 5 }));
    EXPECT_TRUE(editor.CopyAction()->isEnabled());
}

// ---- the Edit menu, undo and a running tool ----

TEST_F(PDBResidueEditorTest, TheEditMenuFollowsTheBindingAndARunningTool)
{
    // popup() returns at once, where exec() would wait for the user, so the item can be read while
    // the menu is open. The menu is hidden again before the next check.
    auto enabled = [](CPDBResidueEditor& editor, int id) {
        // Opening the menu brings its items up to date.
        editor.EditMenu()->popup(QPoint(0, 0));
        const bool on = CPDBTableEditor::MenuItem(editor.EditMenu(), id)->isEnabled();
        editor.EditMenu()->hide();
        return on;
    };
    CPDBResidueEditor unbound;
    for (int id : { CPDBTableEditor::UndoItem, CPDBTableEditor::RedoItem, CPDBTableEditor::DeleteItem })
        EXPECT_FALSE(enabled(unbound, id)) << id;

    PDBREPeptide peptide;
    CPDBResidueEditor editor;
    editor.SetMolecule(&peptide.molecule);
    // Delete needs only a molecule, while Undo also needs a recorded step.
    EXPECT_TRUE(enabled(editor, CPDBTableEditor::DeleteItem));
    EXPECT_FALSE(enabled(editor, CPDBTableEditor::UndoItem));
    const int atoms = peptide.Atoms()->Count();
    // Removing the last atom and updating with true gives one undo step; the atom count later
    // shows whether it was taken back.
    peptide.Atoms()->RemoveAtomAt(atoms - 1, true);
    peptide.molecule.Update(true);
    EXPECT_TRUE(enabled(editor, CPDBTableEditor::UndoItem));

    // The layer tool works on the atoms until it closes: no undo meanwhile.
    peptide.molecule.OpenSelectDialog();
    ASSERT_TRUE(peptide.molecule.IsModifying());
    EXPECT_FALSE(enabled(editor, CPDBTableEditor::UndoItem));
    // Calls the slot itself, past the disabled menu item: it has to refuse on its own, and the
    // removed atom stays away.
    editor.UndoSlot();
    EXPECT_EQ(peptide.Atoms()->Count(), atoms - 1);
    peptide.molecule.SelectDialog()->close();
    ASSERT_FALSE(peptide.molecule.IsModifying());
    ASSERT_TRUE(enabled(editor, CPDBTableEditor::UndoItem));
    CPDBTableEditor::MenuItem(editor.EditMenu(), CPDBTableEditor::UndoItem)->trigger();
    EXPECT_EQ(peptide.Atoms()->Count(), atoms);
    EXPECT_TRUE(enabled(editor, CPDBTableEditor::RedoItem));
}

// ---- the clipboard ----

struct PDBRECopyCase
{
    const char* name;
    // The columns to leave shown.
    std::vector<int> columns;
    std::vector<int> rows; // clicked, the later ones with Ctrl
    const char* text;
};

class PDBRECopy : public PDBResidueEditorTest, public ::testing::WithParamInterface<PDBRECopyCase>
{
};

TEST_P(PDBRECopy, CopiesTheVisibleColumnsOfTheSelectedRows)
{
    const PDBRECopyCase& c = GetParam();
    PDBREPeptide peptide;
    CPDBResidueEditor editor;
    editor.SetMolecule(&peptide.molecule);
    editor.show();
    // Ctrl+C is sent as a key press, which reaches the copy action only if the window is active
    // and the table has the focus.
    QApplication::setActiveWindow(&editor);
    editor.Table()->setFocus();
    // A click in the menu toggles a column and all of them start out shown, so clicking those not
    // wanted leaves the wanted set.
    for (int col = 0; col < CPDBREColumn::ColumnCount; ++col) {
        if (std::count(c.columns.begin(), c.columns.end(), col) == 0)
            ClickMenu(editor.ColumnsMenu(), col);
    }
    // The clicks go to the first shown column, which is 0 or 5 in these cases and so never the
    // Highlight column, where a click would change a mark.
    for (size_t i = 0; i < c.rows.size(); ++i)
        ClickCell(editor, c.rows[i], c.columns.front(), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    if (c.rows.empty())
        editor.Table()->clearSelection();
    // A known text, so that a copy that does nothing cannot pass on what an earlier case left
    // behind.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    EXPECT_EQ(editor.CopyAction()->isEnabled(), !c.rows.empty());
    // With no rows the action is disabled and the shortcut would do nothing, so the slot is called
    // directly. It still replaces the clipboard, with the header line alone.
    if (c.rows.empty())
        editor.CopyDataSlot();
    else
        QTest::keyClick(editor.Table(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QLatin1String(c.text));
}

// Cells are parted by tabs and lines by "\r\n", with no line end after the last row. An empty cell
// keeps its place: LYS is not amino-terminal, which gives two tabs in a row before "Yes".
INSTANTIATE_TEST_SUITE_P(
    PDBResidueEditor, PDBRECopy,
    ::testing::Values(PDBRECopyCase{ "RowAndName", { 0, 5 }, { 0, 1 }, "Row\tResidue Name\r\n1\tGLY\r\n2\tLYS" },
                      PDBRECopyCase{ "EmptyProtonationCell", { 5, 10, 12 }, { 1 },
                                     "Residue Name\tNT Protonated\tR Protonated\r\nLYS\t\tYes" },
                      PDBRECopyCase{ "NoSelection", { 0, 5 }, {}, "Row\tResidue Name" }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the export ----

// Rows 2 and 4 (LYS, ALA) selected with the Row and Residue Name columns
// shown, and the current directory a temporary folder.
class PDBREExportTest : public PDBResidueEditorTest
{
protected:
    PDBREExportTest()
    {
        // Saved before the change below; the destructor needs it to go back.
        m_Start = QDir::currentPath();
        QDir::setCurrent(m_Folder.path());
        // The first look at the program's temporary folders may ask about a
        // missing engine; that box is not these tests'.
        testsupport::ScopedModalAnswers setup;
        CheckCurrentDirectory(false, false);
        editor.SetMolecule(&peptide.molecule);
        // Column 0 is skipped by the start value and column 5 by the test, so Row and Residue Name
        // stay shown.
        for (int col = 1; col < CPDBREColumn::ColumnCount; ++col) {
            if (col != 5)
                ClickMenu(editor.ColumnsMenu(), col);
        }
        testsupport::SelectRows(editor.Table(), { 1, 3 });
    }
    // Runs before the members are destroyed, so the temporary folder is no longer the current
    // directory when it is removed.
    ~PDBREExportTest() override { QDir::setCurrent(m_Start); }

    QString Path(const QString& name) const { return m_Folder.filePath(name); }
    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        // The marker keeps a file that cannot be opened apart from one that is empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }
    QStringList Entries() const
    {
        // Hidden entries are listed as well, so a leftover temporary file with a leading dot would
        // show.
        return QDir(m_Folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
    void WriteOld(const QString& name)
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old\n");
    }

    QTemporaryDir m_Folder;
    QString m_Start;
    PDBREPeptide peptide;
    // Declared after the peptide, so it is destroyed first and does not outlive the molecule it
    // shows.
    CPDBResidueEditor editor;
};

struct PDBREExportCase
{
    const char* name;
    const char* chosen;   // relative to the folder; null cancels the dialog
    const char* existing; // a file there before, with "old\n"; "/" makes it a directory
    int overwrite;        // the answer to "File Exists"
    const char* written;  // the file that should hold the text, or null
    const char* unchanged;
    const char* error; // the name given in "Can't Write File", or null
};

class PDBREExport : public PDBREExportTest, public ::testing::WithParamInterface<PDBREExportCase>
{
};

TEST_P(PDBREExport, WritesTheSelectedRowsToTheChosenFile)
{
    const PDBREExportCase& c = GetParam();
    const QString existing = c.existing ? QString::fromLatin1(c.existing) : QString();
    if (existing.endsWith(QLatin1Char('/')))
        ASSERT_TRUE(QDir().mkpath(Path(existing)));
    else if (!existing.isEmpty())
        WriteOld(existing);

    // The answers are used in order: the first for the file dialog, the second for the overwrite
    // question. When that question is not asked, the second answer is simply left over.
    testsupport::ScopedModalAnswers modal(
        std::deque<int>{ c.chosen ? int(QDialog::Accepted) : int(QDialog::Rejected), c.overwrite });
    // Called for each dialog that opens; the cast picks out the file dialog, and message boxes
    // pass through untouched.
    modal.SetInspector([&](QDialog& shown) {
        if (auto* files = qobject_cast<QFileDialog*>(&shown)) {
            EXPECT_EQ(files->nameFilters(),
                      (QStringList{ QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*.*)") }));
            EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
            // The editor asks about overwriting itself, after the extension is added. Without this
            // option the dialog would put a question of its own as well.
            EXPECT_TRUE(files->testOption(QFileDialog::DontConfirmOverwrite));
            if (c.chosen)
                files->selectFile(Path(QString::fromLatin1(c.chosen)));
        }
    });
    editor.ExportAction()->trigger();

    std::vector<QString> asked;
    for (const testsupport::AskedQuestion& question : modal.Asked())
        asked.push_back(question.caption + QLatin1Char('|') + question.text);
    // The whole sequence is compared, so one box too many fails like one missing. The file dialog
    // has no text, which is why its entry ends with the bar.
    std::vector<QString> expected{ QStringLiteral("Specify a Text File To Export Data To|") };
    // Expected for a directory of that name too: "block" becomes "block.txt", the question is
    // asked, and only the write after "Yes" fails.
    if (c.existing)
        expected.push_back(QStringLiteral("File Exists|File already exists.  Overwrite it?"));
    if (c.error)
        expected.push_back(QStringLiteral("Can't Write File|") + Path(QString::fromLatin1(c.error))
                           + QStringLiteral(" can't be written."));
    EXPECT_EQ(asked, expected);
    if (c.written) {
        // The file uses "\n" and ends with a line end, unlike the clipboard text. Rows 1 and 3
        // appear under the numbers 2 and 4.
        EXPECT_EQ(Contents(Path(QString::fromLatin1(c.written))), QByteArray("Row\tResidue Name\n2\tLYS\n4\tALA\n"));
    }
    if (c.unchanged) {
        EXPECT_EQ(Contents(Path(QString::fromLatin1(c.unchanged))), QByteArray("old\n"));
    }
    // Nothing else is left in the folder: no second name, no temporary file.
    QStringList expectedEntries;
    // Null names are skipped and repeated ones are listed once: when "res.txt" is overwritten it
    // is both the written and the existing file. The slash that marks a directory is removed
    // because the folder listing gives names without it.
    for (const char* name : { c.written, c.unchanged, c.existing }) {
        const QString entry = QString::fromLatin1(name).remove(QLatin1Char('/'));
        if (name && !expectedEntries.contains(entry))
            expectedEntries << entry;
    }
    expectedEntries.sort();
    EXPECT_EQ(Entries(), expectedEntries);
}

// The two cases with a failing path differ: a missing directory ends the export with no message
// after the file dialog, while a name taken by a directory is reported with its full path.
INSTANTIATE_TEST_SUITE_P(
    PDBResidueEditor, PDBREExport,
    ::testing::Values(
        PDBREExportCase{ "NoExtensionGetsTxt", "res", nullptr, 0, "res.txt", nullptr, nullptr },
        PDBREExportCase{ "OwnExtensionKept", "res.dat", nullptr, 0, "res.dat", nullptr, nullptr },
        PDBREExportCase{ "ExistingOverwrittenOnYes", "res", "res.txt", QMessageBox::Yes, "res.txt", nullptr,
                         nullptr },
        PDBREExportCase{ "ExistingKeptOnNo", "res.txt", "res.txt", QMessageBox::No, nullptr, "res.txt", nullptr },
        PDBREExportCase{ "CancelWritesNothing", nullptr, nullptr, 0, nullptr, nullptr, nullptr },
        PDBREExportCase{ "MissingDirectoryWritesNothing", "missing/res", nullptr, 0, nullptr, nullptr, nullptr },
        PDBREExportCase{ "UnwritableNameReported", "block", "block.txt/", QMessageBox::Yes, nullptr, nullptr,
                         "block.txt" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PDBREExportTest, AFullDiskKeepsTheOldFileAndSaysSo)
{
    // Rows enough that the text outgrows what the disk takes.
    CPDBData data = peptide.Atoms()->GetPDBData();
    // Each added row takes at least six bytes, as in "7", a tab, "HOH" and a line end, so the text
    // comes to more than 6000 bytes.
    for (int i = 0; i < 1000; ++i)
        data.AddResidue(QString::asprintf("HOH C%4d ", i + 1));
    peptide.Atoms()->SetPDBData(data);
    peptide.molecule.Update(false);
    // Done after the update, so that the new rows are in the table and get selected too.
    editor.Table()->SelectAllVisibleRows();
    WriteOld(QStringLiteral("res.txt"));
    testsupport::ScopedModalAnswers modal({ QDialog::Accepted, QMessageBox::Yes });
    modal.SetInspector([&](QDialog& shown) {
        if (auto* files = qobject_cast<QFileDialog*>(&shown))
            files->selectFile(Path(QStringLiteral("res")));
    });
    {
        // The limit ends with this block, before the checks read the folder.
        testsupport::ScopedFileSizeLimit fullDisk;
        editor.ExportAction()->trigger();
    }
    // The file dialog, the overwrite question and the error, in that order.
    ASSERT_EQ(modal.Asked().size(), 3u);
    EXPECT_EQ(modal.Asked().back().caption, QStringLiteral("Can't Write File"));
    EXPECT_EQ(modal.Asked().back().text, Path(QStringLiteral("res.txt")) + QStringLiteral(" can't be written."));
    // The user agreed to overwrite, yet the old content must survive a write that fails halfway,
    // so the new text may replace the file only once it is complete.
    EXPECT_EQ(Contents(Path(QStringLiteral("res.txt"))), QByteArray("old\n"));
    EXPECT_EQ(Entries(), QStringList{ QStringLiteral("res.txt") });
}

// ---- printing ----

TEST_F(PDBResidueEditorTest, PrintingLeavesOutTheHighlightColumnOnly)
{
    PDBREPeptide peptide;
    CPDBResidueEditor editor;
    editor.SetMolecule(&peptide.molecule);
    QTemporaryDir folder;
    // The first round prints with the Highlight column shown, the second after the menu has hidden
    // it.
    for (bool highlightShown : { true, false }) {
        const QString pdf = folder.filePath(highlightShown ? QStringLiteral("a.pdf") : QStringLiteral("b.pdf"));
        if (!highlightShown)
            ClickMenu(editor.ColumnsMenu(), 1);
        // The checks inside the inspector would be skipped without a trace if no dialog opened;
        // this flag makes that a failure.
        bool inspected = false;
        testsupport::ScopedModalAnswers answers({ QDialog::Accepted });
        answers.SetInspector([&](QDialog& dialog) {
            auto* print = qobject_cast<QPrintDialog*>(&dialog);
            // A failed assertion in here leaves the lambda only, and the flag then stays false.
            ASSERT_NE(print, nullptr);
            // Printing to a PDF file needs no printer and leaves something whose size can be
            // checked.
            print->printer()->setOutputFormat(QPrinter::PdfFormat);
            print->printer()->setOutputFileName(pdf);
            // The column is already out of the table while the print dialog is open, whichever
            // state it started in.
            EXPECT_FALSE(editor.IsColumnShown(1));
            EXPECT_TRUE(editor.IsColumnShown(0));
            EXPECT_TRUE(editor.IsColumnShown(2));
            inspected = true;
        });
        editor.PrintAction()->trigger();
        EXPECT_TRUE(inspected);
        EXPECT_GT(QFileInfo(pdf).size(), 0);
        // Printing puts back the state it found: a column that was shown returns, and one the user
        // had hidden stays hidden.
        EXPECT_EQ(editor.IsColumnShown(1), highlightShown);
    }
}

} // namespace
