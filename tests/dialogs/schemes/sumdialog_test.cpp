// The Korvane calculation summary: the rows it makes of a record, the text it
// saves and copies, the file it opens in the editor, how it follows the
// molecule of its view, and how its columns share the width.

#include "../../rbuilder/resultsupport.h"
#include "dialogs/preferences/prefdata.h"
#include "dialogs/schemes/duvarsumdialog.h"
#include "io/results/duvarresultdata.h"
#include "io/results/vibdata.h"
#include "main/jobs/jobcommandcheck.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::ScopedModalAnswers;

// Texts of a table row, cells without an item as empty texts.
QStringList SumDialogRowTexts(const QTableWidget& table, int row)
{
    // The list has one entry for each column, so it can be compared with a fixed list even where
    // cells have no item.
    QStringList texts;
    for (int column = 0; column < table.columnCount(); ++column)
        texts << (table.item(row, column) ? table.item(row, column)->text() : QString());
    return texts;
}

// A water record as a single point log would give it; each test changes what
// it looks at.
CDuvarResultData* SumDialogWaterRecord()
{
    // One oxygen and two hydrogens. The gradient norm and the vibrations are not set here, and a
    // test that leaves them so finds those values empty in the summary.
    CDuvarResultData* record
        = testresults::EngineRecord({ { 8, 0, 0, 0.11 }, { 1, 0, 0.76, -0.47 }, { 1, 0, -0.76, -0.47 } });
    // The title and the CPU time have spaces at both ends, which the expected rows lack: the
    // summary has to trim them but keep the double spaces inside the time text.
    record->title = QStringLiteral("  water at rest  ");
    record->jobType = 1;
    record->method = QStringLiteral("RHF");
    record->basisSet = QStringLiteral("STO-3G");
    record->charge = -1;
    // The number is turned into a word for the Spin row: 2 reads as "Doublet". In the same way job
    // type 1 reads as "SP".
    record->multiplicity = 2;
    record->energy = -76.5;
    record->dipoleMagnitude = 1.95;
    record->pointGroup = QStringLiteral("C2V");
    record->cpuTime = QStringLiteral("  Job cpu time:  0 days  0 hours  0 minutes  1.0 seconds.  ");
    return record;
}

// Holds what a test of the Korvane summary needs: a temporary directory, the molecules it binds
// and one dialog made on first use. Tests change a water record, pass it through Bound() to the
// dialog's SetMolecule() and then read Table().
class SumDialogTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running without a usable directory.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void TearDown() override
    {
        // The order matters: the dialog goes before the molecules it was given, and the
        // connections go last because records bound with a path were taken from them.
        m_dialog.reset();
        // A QPointer turns null when its object is destroyed, so a molecule already deleted
        // elsewhere is not deleted twice.
        for (QPointer<CMolecule>& molecule : m_molecules)
            delete molecule.data();
        testresults::CloseAllConnections();
    }

    // A molecule holding the record; with a path the record comes from a
    // log of that name, else it has no file.
    CMolecule* Bound(CResultData* record, const QString& path = QString())
    {
        // The molecule is listed for TearDown at once, so it is deleted whatever happens to the
        // record below.
        auto* molecule = new CMolecule;
        m_molecules.push_back(molecule);
        if (record && !path.isEmpty()) {
            // The record goes into a connection for that path and is then fetched back by number
            // 1. If no connection opens, the expectation fails and the molecule is left without
            // results, with no null pointer followed.
            CConnection* connection = testresults::OpenRecords(6, 0, { record }, path);
            EXPECT_NE(connection, nullptr);
            record = connection ? connection->GetResultData(1) : nullptr;
        }
        // A null record is a valid input: Bound(nullptr) gives a molecule without results.
        if (record)
            molecule->SetResultData(record, false, true);
        return molecule;
    }

    // Created on the first call and then reused, so successive SetMolecule() calls in a test act
    // on the same window and its remembered state.
    CDuvarSumDialog& Dialog()
    {
        if (!m_dialog)
            m_dialog = std::make_unique<CDuvarSumDialog>(nullptr, "duvar_sum_dialog");
        return *m_dialog;
    }

    // Creates the dialog if there is none yet.
    QTableWidget& Table() { return *Dialog().Table(); }

    // Only builds the path; the file need not exist, and most tests that bind a record to a log
    // name never write that log.
    QString PathOf(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // Declared before the other members and so destroyed after them; its destructor removes the
    // directory with what the tests wrote there.
    QTemporaryDir m_dir;
    // Lives as long as the fixture, so it spans SetUp, the test body and TearDown.
    testsupport::ScopedMessageCapture m_quiet;
    std::vector<QPointer<CMolecule>> m_molecules;
    std::unique_ptr<CDuvarSumDialog> m_dialog;
};

TEST_F(SumDialogTest, AWholeRecordGivesTheFourteenRows)
{
    CDuvarResultData* record = SumDialogWaterRecord();
    // Shown with eight decimals as 0.00012300, like the energy; the dipole moment gets four.
    record->rmsGradientNorm = 0.000123;
    // The vibration data is set up before its entry 0 is filled in. Without it the Imaginary Freq
    // row would have an empty value.
    record->ResetVibData(3, 0);
    record->VibData(0)->numImaginary = 1;
    record->vibState = 1;
    Dialog().SetMolecule(Bound(record, PathOf(QStringLiteral("water.log"))));
    const QTableWidget& table = Table();
    // The size is asserted first, since the checks below use item pointers without testing them
    // for null.
    ASSERT_EQ(table.rowCount(), 14);
    ASSERT_EQ(table.columnCount(), 3);
    // The units begin with a space of their own, because the saved text puts them straight after
    // the value. The file name is split at its last dot into "water" and ".log".
    const QList<QStringList> expected = {
        { "water at rest", "", "" },
        { "File Name", "water", "" },
        { "File Type", ".log", "" },
        { "Calculation Type", "SP", "" },
        { "Calculation Method", "RHF", "" },
        { "Basis Set", "STO-3G", "" },
        { "Charge", "-1", "" },
        { "Spin", "Doublet", "" },
        { "Total Energy", "-76.50000000", " a.u." },
        { "RMS Gradient Norm", "0.00012300", " a.u." },
        { "Imaginary Freq", "1", "" },
        { "Dipole Moment", "1.9500", " Debye" },
        { "Point Group", "C2V", "" },
        { "Job cpu time:  0 days  0 hours  0 minutes  1.0 seconds.", "", "" },
    };
    for (int row = 0; row < 14; ++row)
        EXPECT_EQ(SumDialogRowTexts(table, row), expected[row]) << "row " << row;
    // The title and the CPU time have no value or units; each is a single bold cell across all
    // three columns.
    for (int row : { 0, 13 }) {
        EXPECT_EQ(table.columnSpan(row, 0), 3);
        EXPECT_TRUE(table.item(row, 0)->font().bold());
    }
    EXPECT_TRUE(table.item(1, 0)->font().bold());
    EXPECT_FALSE(table.item(1, 1)->font().bold());
    EXPECT_EQ(table.item(1, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(table.item(8, 1)->flags() & Qt::ItemIsEditable);
    // A units cell with nothing to show still has an item, painted in the window colour.
    EXPECT_EQ(table.item(3, 2)->background(), table.palette().brush(QPalette::Window));
    EXPECT_EQ(Dialog().findChild<CSummaryItem*>()->objectName(), QStringLiteral("summary_data"));
    // Two full-width rows give one item each, twelve rows a label and a value, and three rows
    // (energy, gradient, dipole) also units: 2 + 24 + 3 = 29. Cells filled in only for looks are
    // not counted.
    ASSERT_EQ(Dialog().Items().size(), 29u);
    EXPECT_EQ(Dialog().Items().back()->objectName(), QStringLiteral("cpu_time_data"));
}

// One case of the row test: a change to the water record, the file it comes from, and the texts
// expected in a single row.
struct SumDialogRowCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Runs on a fresh record before it is bound, so the dialog sees only the changed state.
    std::function<void(CDuvarResultData&)> change;
    // A bare name that is placed in the temporary directory; empty means a record without a file.
    QString file;
    int row;
    // One text for each of the three columns, units with their leading space.
    QStringList texts;
};

// WithParamInterface adds just the parameter to the existing fixture. TestWithParam would bring in
// a second Test base class.
class SumDialogRowTest : public SumDialogTest, public ::testing::WithParamInterface<SumDialogRowCase>
{
};

// The count stays at 14 in every case: a missing value empties its cell but never removes the row,
// so row numbers can be relied on.
TEST_P(SumDialogRowTest, TheRowSaysWhatTheRecordHolds)
{
    const SumDialogRowCase& c = GetParam();
    CDuvarResultData* record = SumDialogWaterRecord();
    c.change(*record);
    Dialog().SetMolecule(Bound(record, c.file.isEmpty() ? QString() : PathOf(c.file)));
    ASSERT_EQ(Table().rowCount(), 14);
    EXPECT_EQ(SumDialogRowTexts(Table(), c.row), c.texts);
}

// HUGE_VAL stands for a number that is not known: the value is empty while label and units stay.
// Trajectory numbers 0 and -1 leave the title alone, and 3 appends "(Trajectory #3)". Of
// "job.out.log" only the last suffix is the type, which leaves "job.out" as the name. A job type
// without a known name gives an empty value.
INSTANTIATE_TEST_SUITE_P(Rows, SumDialogRowTest,
    ::testing::Values(SumDialogRowCase { "EnergyWithoutLabel", [](CDuvarResultData&) {}, {}, 8,
                          { "Total Energy", "-76.50000000", " a.u." } },
        SumDialogRowCase { "EnergyLabel",
            [](CDuvarResultData& r) { r.energyLabel = QStringLiteral("E(CORR)"); }, {}, 8,
            { "E(CORR)", "-76.50000000", " a.u." } },
        SumDialogRowCase { "NoEnergy", [](CDuvarResultData& r) { r.energy = HUGE_VAL; }, {}, 8,
            { "Total Energy", "", " a.u." } },
        SumDialogRowCase { "TrajectoryZero", [](CDuvarResultData& r) { r.trajectoryNumber = 0; }, {}, 0,
            { "water at rest", "", "" } },
        SumDialogRowCase { "TrajectoryUnset", [](CDuvarResultData& r) { r.trajectoryNumber = -1; }, {}, 0,
            { "water at rest", "", "" } },
        SumDialogRowCase { "TrajectoryThree", [](CDuvarResultData& r) { r.trajectoryNumber = 3; }, {}, 0,
            { "water at rest (Trajectory #3)", "", "" } },
        SumDialogRowCase {
            "NameWithTwoDots", [](CDuvarResultData&) {}, "job.out.log", 1, { "File Name", "job.out", "" } },
        SumDialogRowCase {
            "TypeOfTwoDots", [](CDuvarResultData&) {}, "job.out.log", 2, { "File Type", ".log", "" } },
        SumDialogRowCase { "NoFile", [](CDuvarResultData&) {}, {}, 1, { "File Name", "", "" } },
        SumDialogRowCase { "NoVibrations", [](CDuvarResultData&) {}, {}, 10, { "Imaginary Freq", "", "" } },
        SumDialogRowCase { "ImaginaryNotCounted",
            [](CDuvarResultData& r) {
                // A count of -1 means not counted and reads the same as having no vibration data
                // at all.
                r.ResetVibData(3, 0);
                r.VibData(0)->numImaginary = -1;
            },
            {}, 10, { "Imaginary Freq", "", "" } },
        SumDialogRowCase { "NoImaginary",
            [](CDuvarResultData& r) {
                // Zero is a real count, so the row shows "0" and not an empty value.
                r.ResetVibData(3, 0);
                r.VibData(0)->numImaginary = 0;
            },
            {}, 10, { "Imaginary Freq", "0", "" } },
        SumDialogRowCase { "NoDipole", [](CDuvarResultData& r) { r.dipoleMagnitude = HUGE_VAL; }, {}, 11,
            { "Dipole Moment", "", " Debye" } },
        SumDialogRowCase { "UnknownJobType", [](CDuvarResultData& r) { r.jobType = 999; }, {}, 3,
            { "Calculation Type", "", "" } }),
    [](const ::testing::TestParamInfo<SumDialogRowCase>& info) { return std::string(info.param.name); });

// The file dialog gets the name; later dialogs take the queued answers.
void SumDialogAnswerFileDialog(ScopedModalAnswers& answers, const QString& name)
{
    // Set this before the action that opens the dialog. The name is captured by value because the
    // lambda runs later, and the cast makes it pass over message boxes.
    answers.SetInspector([name](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog))
            files->selectFile(name);
    });
}

QByteArray SumDialogFileText(const QString& path)
{
    // A file that cannot be opened gives "(missing)", which tells it from an empty one. A caller
    // that polls for an ending simply goes on waiting.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

TEST_F(SumDialogTest, SaveDataWritesLabelEqualsValueUnitsAfterTheFileLines)
{
    // Bound without a path, so the line that would name the file is empty in the saved text.
    Dialog().SetMolecule(Bound(SumDialogWaterRecord()));
    // Given without a suffix; the file is expected under the same name with ".txt" added.
    const QString path = PathOf(QStringLiteral("summary"));
    {
        ScopedModalAnswers answers({ QDialog::Accepted });
        SumDialogAnswerFileDialog(answers, path);
        QTest::mouseClick(Dialog().SaveDataButton(), Qt::LeftButton);
        EXPECT_EQ(answers.Asked().size(), 1u) << "no box after the file dialog";
    }
    // The first empty line stands where the file name would be and the second separates it from
    // the summary. Full-width rows have no equals sign. An empty value with units leaves two
    // spaces, one after the equals sign and one that opens the units, as in "RMS Gradient Norm =
    // a.u.".
    EXPECT_EQ(SumDialogFileText(path + QStringLiteral(".txt")),
        QByteArray("\n"
                   "\n"
                   "water at rest\n"
                   "File Name = \n"
                   "File Type = \n"
                   "Calculation Type = SP\n"
                   "Calculation Method = RHF\n"
                   "Basis Set = STO-3G\n"
                   "Charge = -1\n"
                   "Spin = Doublet\n"
                   "Total Energy = -76.50000000 a.u.\n"
                   "RMS Gradient Norm =  a.u.\n"
                   "Imaginary Freq = \n"
                   "Dipole Moment = 1.9500 Debye\n"
                   "Point Group = C2V\n"
                   "Job cpu time:  0 days  0 hours  0 minutes  1.0 seconds.\n"));

    // A record read from a file names it first.
    const QString log = PathOf(QStringLiteral("run.log"));
    // The same dialog takes a second record, so its lines must come from the new one.
    Dialog().SetMolecule(Bound(SumDialogWaterRecord(), log));
    QStringList lines;
    Dialog().SummaryLines(lines, false);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(
        lines.mid(0, 3), (QStringList { QStringLiteral("Filename = ") + log, QString(), "water at rest" }));
}

// An existing directory of that name that the user agreed to overwrite
// cannot be written; nor can a cancelled dialog write anything.
TEST_F(SumDialogTest, SaveDataThatCannotWriteSaysSoAndACancelWritesNothing)
{
    Dialog().SetMolecule(Bound(SumDialogWaterRecord()));
    const QString path = PathOf(QStringLiteral("taken.txt"));
    // The directory gets a subdirectory because one that is not empty cannot be replaced by a
    // file.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    {
        // Two answers are queued, for the file dialog and for the overwrite question. The third
        // dialog asked is the error message.
        ScopedModalAnswers answers({ QDialog::Accepted, QMessageBox::Yes });
        SumDialogAnswerFileDialog(answers, path);
        Dialog().SaveDataSlot();
        ASSERT_EQ(answers.Asked().size(), 3u);
        EXPECT_EQ(answers.Asked().back().caption, QStringLiteral("Can't Write File"));
        EXPECT_EQ(answers.Asked().back().text, path + QStringLiteral(" can't be written."));
    }
    // The failed save must leave the directory and its contents as they were.
    EXPECT_TRUE(QFileInfo(path + QStringLiteral("/inside")).isDir());
    {
        // A cancel ends the matter after one dialog: no overwrite question and no error message.
        ScopedModalAnswers answers({ QDialog::Rejected });
        Dialog().SaveDataSlot();
        EXPECT_EQ(answers.Asked().size(), 1u);
    }
    // Only plain files are listed, so the directory "taken.txt" does not count and the list has to
    // be empty.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList());
}

TEST_F(SumDialogTest, CtrlCCopiesTheSelectedCellsAsTabSeparatedRows)
{
    Dialog().SetMolecule(Bound(SumDialogWaterRecord()));
    Dialog().show();
    Dialog().activateWindow();
    // Keyboard shortcuts need an active window, so no key is sent before the window has become
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog()));
    QClipboard* clipboard = QApplication::clipboard();
    // A known text on the clipboard reveals a copy that wrongly replaces it with nothing.
    clipboard->setText(QStringLiteral("before"));
    Table().clearSelection();
    QTest::keyClick(&Table(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("before")) << "nothing selected";

    Table().setCurrentCell(8, 1, QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(&Table(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("-76.50000000"));

    QTest::keyClick(&Table(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&Table(), Qt::Key_C, Qt::ControlModifier);
    // Rows are joined with CR LF and nothing follows the last one, as a trailing break would make
    // a fifteenth entry here.
    const QStringList rows = clipboard->text().split(QStringLiteral("\r\n"));
    ASSERT_EQ(rows.size(), 14) << qPrintable(clipboard->text());
    EXPECT_EQ(rows[0], QStringLiteral("water at rest"));
    // Empty cells are left out together with their tab: Charge has no trailing tab for its missing
    // units, and in row 9 a single tab joins the label to the units.
    EXPECT_EQ(rows[6], QStringLiteral("Charge\t-1"));
    EXPECT_EQ(rows[8], QStringLiteral("Total Energy\t-76.50000000\t a.u."));
    EXPECT_EQ(rows[9], QStringLiteral("RMS Gradient Norm\t a.u."));
    EXPECT_EQ(rows[13], QStringLiteral("Job cpu time:  0 days  0 hours  0 minutes  1.0 seconds."));
}

// The steps build on one another, because the dialog remembers whether it hid itself for lack of
// results or the user closed it. Only in the first case may a later molecule with results bring it
// back.
TEST_F(SumDialogTest, TheWindowFollowsWhetherItsMoleculeHasResults)
{
    CDuvarSumDialog& dialog = Dialog();
    CMolecule* results = Bound(SumDialogWaterRecord());
    dialog.SetMolecule(results);
    dialog.show();
    ASSERT_TRUE(dialog.isVisible());

    // A molecule without results hides the window, and HiddenWithoutResults() records that the
    // dialog did this itself.
    dialog.SetMolecule(Bound(nullptr));
    EXPECT_FALSE(dialog.isVisible()) << "no results";
    EXPECT_TRUE(dialog.HiddenWithoutResults());
    dialog.SetMolecule(results);
    EXPECT_TRUE(dialog.isVisible()) << "results again";
    EXPECT_FALSE(dialog.HiddenWithoutResults());

    CDuvarResultData* other = SumDialogWaterRecord();
    // A method other than RHF shows later which record the rows were made from.
    other->method = QStringLiteral("B3LYP");
    CMolecule* modified = Bound(other);
    // A modified molecule hides the window although it still has its record. Its rows are made all
    // the same, as the B3LYP check below shows.
    modified->SetModified(true, false);
    dialog.SetMolecule(modified);
    EXPECT_FALSE(dialog.isVisible()) << "modified";
    dialog.SetMolecule(nullptr);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Table().item(4, 1)->text(), QStringLiteral("B3LYP")) << "no molecule keeps the rows";
    dialog.SetMolecule(results);
    EXPECT_TRUE(dialog.isVisible());

    // A record of the other kind still counts as results, but makes no rows.
    dialog.SetMolecule(Bound(testresults::Record({ { 6, 0, 0, 0 } })));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.ResultData(), nullptr);
    // RHF comes from the molecule set before this one, so the earlier rows were kept.
    EXPECT_EQ(Table().item(4, 1)->text(), QStringLiteral("RHF"));

    // Closing with Ok is the user's choice. The window is already hidden when the next molecule
    // comes without results, so the one after it does not reopen it.
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    dialog.SetMolecule(Bound(nullptr));
    dialog.SetMolecule(results);
    EXPECT_FALSE(dialog.isVisible()) << "the user closed it";
}

TEST_F(SumDialogTest, ResizingSpreadsTheSpareWidthEquallyAndKeepsEveryCellWhole)
{
    CDuvarResultData* record = SumDialogWaterRecord();
    // Short texts in the two full-width rows keep them from affecting the widths, so only the
    // ordinary cells set the least width of a column.
    record->title = QStringLiteral("w");
    record->cpuTime = QStringLiteral("t");
    Dialog().SetMolecule(Bound(record));
    Dialog().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dialog()));
    QTableWidget& table = Table();
    const auto widths = [&table] {
        return std::vector<int> { table.columnWidth(0), table.columnWidth(1), table.columnWidth(2) };
    };
    // Wide enough that each column has width to spare; otherwise the growth measured below would
    // not be shared equally.
    Dialog().resize(500, 500);
    QApplication::processEvents();
    const std::vector<int> narrow = widths();
    Dialog().resize(800, 500);
    QApplication::processEvents();
    const std::vector<int> wide = widths();
    const int growth = wide[0] - narrow[0];
    // 300 extra pixels over three columns are 100 each, give or take rounding. The other two
    // columns must match the first exactly.
    EXPECT_NEAR(growth, 100, 2);
    EXPECT_EQ(wide[1] - narrow[1], growth);
    EXPECT_EQ(wide[2] - narrow[2], growth);
    EXPECT_LE(wide[0] + wide[1] + wide[2], table.viewport()->width());

    // Too narrow for the texts: every column keeps its widest cell.
    Dialog().resize(60, 500);
    QApplication::processEvents();
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < table.rowCount(); ++row) {
            const QTableWidgetItem* cell = table.item(row, column);
            // A cell that spans columns is not bound to the width of one, and some cells may have
            // no item.
            if (table.columnSpan(row, column) > 1 || !cell)
                continue;
            // Strictly greater, so at least one pixel is left beside the text, measured in the
            // cell's own font because labels are bold.
            EXPECT_GT(table.columnWidth(column), QFontMetrics(cell->font()).horizontalAdvance(cell->text()))
                << qPrintable(cell->text());
        }
}

// Opened at the size it asks for, the window shows every row and every cell
// whole, however wide the texts are against the table's default columns.
TEST_F(SumDialogTest, AtItsSizeHintEveryCellShowsWhole)
{
    CDuvarResultData* record = SumDialogWaterRecord();
    // This title is too long for one line, while the long method and file name widen the value
    // column.
    record->title = QStringLiteral("formaldehyde radical cation, frequencies at the minimum of the doublet surface");
    record->method = QStringLiteral("CCSD(T,FULL)-F12b");
    Dialog().SetMolecule(Bound(record, PathOf(QStringLiteral("h2co_cation_frequencies_at_the_minimum.log"))));
    // As the view places it.
    Dialog().resize(Dialog().sizeHint());
    Dialog().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dialog()));
    QApplication::processEvents();
    const QTableWidget& table = Table();
    // A visible scroll bar would mean that the height asked for is too small for the rows.
    EXPECT_FALSE(table.verticalScrollBar()->isVisible()) << "every row shows";
    int total = 0;
    for (int column = 0; column < table.columnCount(); ++column) {
        total += table.columnWidth(column);
        for (int row = 0; row < table.rowCount(); ++row) {
            const QTableWidgetItem* cell = table.item(row, column);
            // Full-width cells are left out here; the title may wrap and is checked by its height
            // below.
            if (cell && table.columnSpan(row, column) == 1) {
                EXPECT_GT(table.columnWidth(column), QFontMetrics(cell->font()).horizontalAdvance(cell->text()))
                    << qPrintable(cell->text());
            }
        }
    }
    EXPECT_LE(total, table.viewport()->width()) << "no column runs out of the table";
    // The long title wraps within that width and its row is tall enough.
    const QRect title = QFontMetrics(table.item(0, 0)->font())
                            .boundingRect(QRect(0, 0, total, 1000), Qt::TextWordWrap, table.item(0, 0)->text());
    // More than one line high, which proves that the title really wraps at this width. Without
    // that, the row height check would pass for any ordinary row.
    EXPECT_GT(title.height(), QFontMetrics(table.item(0, 0)->font()).height());
    EXPECT_GE(table.rowHeight(0), title.height());
}

TEST_F(SumDialogTest, ViewFileOpensTheRecordsFileInTheEditor)
{
    // The space and the brackets in the name would break a command line that passed the path
    // unquoted.
    const QString log = PathOf(QStringLiteral("run (1).log"));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(" Entering Korvane System\n");
    file.close();
    const QString record = PathOf(QStringLiteral("record.txt"));
    // A started process inherits the environment, and the file named here is the one the test
    // waits for below.
    qputenv("VX_TEST_RECORD", QFile::encodeName(record));
    // A reference to the global preferences, so the assignments below take effect at once; the
    // next line keeps a copy to restore.
    CPrefRecord& preferences = GlobalPrefData()->record;
    const CPrefRecord previous = preferences;
    preferences.m_ExecutionMode[FileEditorJobKind] = CustomExecution;
    // Only %1 is filled in here, with the script's path. @INFILE stays in the command until the
    // dialog puts the record's file in its place.
    preferences.m_CustomCommandLine[FileEditorJobKind]
        = QStringLiteral("/bin/sh \"%1\" @INFILE")
              .arg(testsupport::TestDataPath(QStringLiteral("main/stubeditor.sh")));
    // Run after each change of the preferences, here and again once they are restored, so that the
    // check matches the command now set.
    ASSERT_TRUE(CheckEditorCommand(true));

    // Without a file there is nothing to open, so the button is disabled; binding a record with a
    // path enables it on the same dialog.
    Dialog().SetMolecule(Bound(SumDialogWaterRecord()));
    EXPECT_FALSE(Dialog().ViewFileButton()->isEnabled()) << "no file";
    Dialog().SetMolecule(Bound(SumDialogWaterRecord(), log));
    ASSERT_TRUE(Dialog().ViewFileButton()->isEnabled());
    // The editor starts in the file's directory; ours stays where it was.
    const QString current = PathOf(QStringLiteral("elsewhere"));
    // The directory has to exist before it can become the current one.
    ASSERT_TRUE(QDir().mkpath(current));
    ASSERT_TRUE(QDir::setCurrent(current));
    QTest::mouseClick(Dialog().ViewFileButton(), Qt::LeftButton);
    EXPECT_EQ(QDir::currentPath(), current);
    // Moves out of the temporary directory before the fixture removes it.
    QDir::setCurrent(QDir::tempPath());
    // Waits up to 30 seconds for the record to end with "end", which also avoids reading a
    // half-written one. The outcome is kept and asserted only after the clean-up, because a
    // failing ASSERT leaves the function at once.
    const bool ended
        = QTest::qWaitFor([&record] { return SumDialogFileText(record).endsWith("end\n"); }, 30000);
    preferences = previous;
    CheckEditorCommand(true);
    qunsetenv("VX_TEST_RECORD");
    ASSERT_TRUE(ended);
    // The second line holds the argument in angle brackets; a path split at its space would not
    // match.
    const QList<QByteArray> lines = SumDialogFileText(record).split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[1], "<" + QFile::encodeName(log) + ">") << "the path as one argument";
}

// A summary of whatever cells the test sets; it makes them from no record.
class SumDialogCells : public CSumDialog
{
public:
    // One summary item in short form, so that a test can write a whole summary as a braced list.
    struct Cell
    {
        int row;
        // The column counted from 0, or -1 for a text across the full width.
        int code;
        // Read as Latin-1, and meant for string literals, as only the pointer is kept.
        const char* text;
    };

    SumDialogCells()
        : CSumDialog(nullptr, "cells_sum_dialog")
    {
    }

    // Set these before calling SetMolecule(), which leads to BuildSummary() and so puts them into
    // the table.
    std::vector<Cell> cells;

    // Nothing to fetch, since the cells do not depend on the molecule's record.
    void SetResultData() override {}
    void BuildSummary() override
    {
        // New items are made on every call and their ownership passes to SetItems(), which also
        // decides whether the table can show them.
        std::vector<std::unique_ptr<CSummaryItem>> items;
        for (const Cell& cell : cells)
            items.push_back(std::make_unique<CSummaryItem>(
                cell.row, cell.code, QLatin1String(cell.text), this, "summary_data"));
        SetItems(std::move(items));
    }
};

// Item sets the table cannot show (no row, no column, more than three) leave
// the table of the last summary in place.
TEST(SumDialogItemSets, ASetTheTableCannotShowLeavesTheLastOne)
{
    using Cells = std::vector<SumDialogCells::Cell>;
    // The first set has no rows, the second has rows but no column, as -1 names none, and the
    // third has column 3, which is the fourth counted from 0.
    const std::vector<std::pair<const char*, Cells>> refused = {
        { "none", {} },
        { "full-width only", { { 0, -1, "title" }, { 1, -1, "footer" } } },
        { "a fourth column", { { 0, 0, "label" }, { 0, 3, "beyond" } } },
    };
    // It has no results, yet setting it must still build the summary. Declared outside the loop,
    // it outlives each dialog.
    CMolecule molecule;
    for (const auto& c : refused) {
        SumDialogCells dialog;
        // A summary that can be shown comes first, giving two rows and two columns to compare with
        // after the refusal.
        dialog.cells = { { 0, -1, "title" }, { 1, 0, "Charge" }, { 1, 1, "0" } };
        dialog.SetMolecule(&molecule);
        dialog.cells = c.second;
        // The same molecule again: this call has to rebuild the summary, or the refused set would
        // never be tried.
        dialog.SetMolecule(&molecule);
        const QTableWidget& table = *dialog.Table();
        ASSERT_EQ(table.rowCount(), 2) << c.first;
        ASSERT_EQ(table.columnCount(), 2) << c.first;
        EXPECT_EQ(SumDialogRowTexts(table, 0), (QStringList { "title", "" })) << c.first;
        // Full width means the columns the table has, here two, and not a fixed three.
        EXPECT_EQ(table.columnSpan(0, 0), 2) << c.first;
        EXPECT_EQ(SumDialogRowTexts(table, 1), (QStringList { "Charge", "0" })) << c.first;
    }
}

// Shown before its first summary, the window has no columns to share its
// width among; it shows, resizes and takes a summary later all the same.
TEST(SumDialogItemSets, AWindowShownBeforeItsFirstSummary)
{
    SumDialogCells dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.Table()->columnCount(), 0);
    dialog.resize(400, 300);
    QApplication::processEvents();
    // Called directly as well, with no columns to divide the 200 pixels among.
    dialog.AdjustColumns(200);

    dialog.cells = { { 0, 0, "Charge" }, { 0, 1, "0" } };
    // Here the molecule gets results, because the window is open and has to stay visible when the
    // summary arrives.
    CDuvarResultData* record = SumDialogWaterRecord();
    CMolecule molecule;
    molecule.SetResultData(record, false, true);
    dialog.SetMolecule(&molecule);
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Table()->columnCount(), 2);
    // The two columns together fill the table; one pixel may be lost when an odd width is halved.
    EXPECT_GE(dialog.Table()->columnWidth(0) + dialog.Table()->columnWidth(1),
              dialog.Table()->viewport()->width() - 1);
}

// The caption is a fixed title with an optional text before it that names the window group.
TEST_F(SumDialogTest, TheCaptionFollowsTheWindowGroup)
{
    EXPECT_EQ(Dialog().windowTitle(), QStringLiteral("Korvane Calculation Summary"));
    // Called by name through the meta-object system, so setCaption must stay a slot or invokable
    // method that takes a QString; otherwise invokeMethod returns false and the test stops here.
    ASSERT_TRUE(
        QMetaObject::invokeMethod(&Dialog(), "setCaption", Q_ARG(QString, QStringLiteral("G1:M1 - "))));
    EXPECT_EQ(Dialog().windowTitle(), QStringLiteral("G1:M1 - Korvane Calculation Summary"));
    // The summary is a separate window with a title bar and does not block the others while it is
    // open.
    EXPECT_FALSE(Dialog().isModal());
    EXPECT_TRUE(Dialog().isWindow());
    EXPECT_TRUE(Dialog().windowFlags() & Qt::WindowTitleHint);
}

} // namespace
