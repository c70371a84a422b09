// The Results menu: its entries, which of them a result record enables, the
// second engine's empty slots, following an engine log that appears only
// later, and the Korvane summary window it opens.

#include "main/actions/resultaction.h"

#include "calcactionsupport.h"
#include "dialogs/schemes/duvarsumdialog.h"
#include "dialogs/surfaces/surfdialog.h"
#include "io/results/duvarresultdata.h"
#include "main/window/appwindow.h"
#include "utils/widgets/filestreamviewer.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

// Runs the Results menu against made-up records instead of parsed files. A test sets the fixture's
// members, then loads an empty file; the replaced reader factory reads those members and builds
// one record per structure, and the load makes the new view active. Tests then change the
// molecule's state if they need to, call Update so that the entries are judged afresh, and read
// which entries are enabled or trigger one and look at the window it opens. Since the factory
// reads the members during the load, setting them afterwards has no effect on that molecule.
CResultAction* Results()
{
    return GlobalAppWindow()->ResultAction();
}

// Takes a plain QWidget because a menu and a tool bar both keep their entries in actions(); a
// separator becomes "-", so grouping is compared along with the texts.
QStringList ResultEntries(const QWidget* owner)
{
    QStringList texts;
    for (const QAction* action : owner->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Every entry but Surfaces, whose rule belongs to the record's surface test.
const char* const Names[] = { "summary_action",  "charges_action",   "vibrations_action", "scan_action",
                              "irc_path_action", "trajectory_action", "opt_action",       "NMR_action",
                              "UVVIS_action",    "viewfile_action",  "streamfile_action" };

// Collects in the order of Names, not of the menu, and the comparison is order-sensitive, so an
// expected list has to follow Names as well.
QStringList EnabledEntries()
{
    QStringList enabled;
    for (const char* name : Names)
        if (Results()->Action(name)->isEnabled())
            enabled << QLatin1String(name);
    return enabled;
}

TEST(ResultActionEntries, MenuAndViewToolBar)
{
    auto* menu = GlobalAppWindow()->findChild<QMenu*>(QStringLiteral("result_menu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("&Results"));
    EXPECT_EQ(ResultEntries(menu),
              (QStringList{ "Su&mmary...", "&Charge Distribution...", "S&urfaces/Contours...", "-", "&Vibrations...",
                            "&NMR...", "&UV-VIS...", "-", "&Scan...", "&IRC/Path...", "&Trajectory...",
                            "&Optimization...", "-", "View &File", "&Stream Output File" }));
    auto* bar = GlobalAppWindow()->findChild<QToolBar*>(QStringLiteral("view_toolbar"));
    ASSERT_NE(bar, nullptr);
    // Only the last three actions are compared, so entries placed earlier on the tool bar can
    // change without touching this test.
    const QStringList tail = ResultEntries(bar).mid(ResultEntries(bar).size() - 3);
    EXPECT_EQ(tail, (QStringList{ "-", "View &File", "&Stream Output File" }));
    EXPECT_EQ(Results()->Action("UVVIS_action")->toolTip(), QStringLiteral("UV-VIS"));
    EXPECT_FALSE(Results()->Action("streamfile_action")->icon().isNull());
    EXPECT_EQ(Results()->objectName(), QStringLiteral("app_result_action"));
}

// One row of the enabling table: structures and atoms shape the records before the load, modified
// and modifying are applied to the loaded molecule.
struct ResultEnablingCase
{
    const char* name;
    int structures;
    bool atoms;
    bool modified;
    bool modifying;
    // Must be listed in the order of Names, or the row fails even with the right entries.
    QStringList enabled;
};

// Files read as engine logs whose records hold every kind of result.
class ResultActionTest : public MenuViewFixture
{
protected:
    void SetUp() override
    {
        MenuViewFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // The lambda holds the fixture's pointer and reads m_structures at each load, so one
        // installation serves every load of a test. The reader type is handed on unchanged to the
        // test connection.
        GlobalConnCtrl()->SetReaderFactory([this](int type, const QString& name, const CFileOpenInfo& info, bool) {
            std::vector<CResultData*> records;
            for (int i = 0; i < m_structures; ++i)
                records.push_back(FullRecord());
            return std::unique_ptr<CConnection>(new testresults::CTestConnection(name, info, type, records));
        });
    }
    // Stream viewers are top-level windows, so they are deleted here directly; one left over would
    // be found by StreamViewer in a later test.
    void TearDown() override
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<CFileStreamViewer*>(window))
                delete window;
        // The factory captured this fixture, which is destroyed after the test; a later load
        // through it would use a dead object.
        GlobalConnCtrl()->SetReaderFactory(nullptr);
        MenuViewFixture::TearDown();
    }
    // Sets the fields for every kind of result at once, so a disabled entry is due to the
    // molecule, the group or the missing atoms. Surface data alone follows a switch of its own,
    // m_surfaces, which is off by default.
    CDuvarResultData* FullRecord() const
    {
        CDuvarResultData* record = m_atoms ? testresults::EngineRecord({ { 8, 0, 0, 0 }, { 1, 0.96, 0, 0 } })
                                           : testresults::EngineRecord({});
        record->hasMullikenCharges = true;
        record->vibState = 2;
        record->hasNMRData = true;
        record->hasExcitedStates = true;
        record->AllocUVVisData(1);
        record->hasScan = true;
        record->hasIRC = true;
        record->trajectoryNumber = 1;
        record->hasOptimization = true;
        record->energy = -76.0;
        record->hasSurfaceData = m_surfaces;
        return record;
    }
    // Returns the molecule of the newest view, or null when the load fails. That view is made
    // active because the tests go on to use the active view.
    CMolecule* Load(const char* fileName, int type)
    {
        const QString path = m_dir.filePath(QLatin1String(fileName));
        // The temporary QFile creates the file and closes it at the end of the statement; it stays
        // empty, as the content comes from the factory.
        QFile(path).open(QIODevice::WriteOnly);
        if (!GlobalAppWindow()->LoadFile(path, CFileOpenInfo(), type, 0))
            return nullptr;
        CGraphicView* view = GlobalViewCtrl()->LastView();
        GlobalViewCtrl()->SetActiveView(view, false, true);
        return view->Molecule();
    }

    QTemporaryDir m_dir;
    // Read during the load, like the two switches below, so set these before calling Load.
    int m_structures = 1;
    bool m_atoms = true;
    bool m_surfaces = false;
};

class ResultActionEnabling : public ResultActionTest, public ::testing::WithParamInterface<ResultEnablingCase>
{
};

TEST_P(ResultActionEnabling, TheRecordAndTheMoleculesStateDecide)
{
    const ResultEnablingCase& c = GetParam();
    m_structures = c.structures;
    m_atoms = c.atoms;
    CMolecule* molecule = Load("w.log", 6);
    ASSERT_NE(molecule, nullptr);
    ASSERT_EQ(molecule->Group()->MoleculeCount(), c.structures);
    if (c.modified)
        molecule->SetModified(true, false);
    if (c.modifying)
        molecule->SetModifying(true, false, false);
    // State set after the load counts only once the entries are judged again.
    Results()->Update();
    // An EXPECT rather than an ASSERT, so that a mismatch still reaches the reset of the modifying
    // mark below.
    EXPECT_EQ(EnabledEntries(), c.enabled);
    if (c.modifying)
        molecule->SetModifying(false, false, false);
}

const QStringList Windows{ "summary_action", "charges_action", "vibrations_action", "NMR_action", "UVVIS_action" };
// In Names these four stand between vibrations and NMR. The GroupOfTwo row therefore spells its
// list out as 3 + 4 + 2 + 2 = 11 entries, where Windows + Series + Files would hold the same names
// in the wrong order.
const QStringList Series{ "scan_action", "irc_path_action", "trajectory_action", "opt_action" };
const QStringList Files{ "viewfile_action", "streamfile_action" };

// With full records, a second structure in the group is what adds the Series entries: 11 enabled
// for two structures, 7 for one. A modified molecule loses even the file entries, a running job
// keeps only the stream, and records without atoms keep just the two file entries.
INSTANTIATE_TEST_SUITE_P(
    States, ResultActionEnabling,
    ::testing::Values(
        ResultEnablingCase{ "GroupOfTwo", 2, true, false, false,
                      QStringList{ "summary_action", "charges_action", "vibrations_action" } + Series
                          + QStringList{ "NMR_action", "UVVIS_action" } + Files },
        ResultEnablingCase{ "GroupOfOne", 1, true, false, false, Windows + Files },
        ResultEnablingCase{ "Modified", 2, true, true, false, {} },
        ResultEnablingCase{ "JobRunning", 2, true, false, true, { "streamfile_action" } },
        ResultEnablingCase{ "NoAtoms", 2, false, false, false, Files }),
    [](const ::testing::TestParamInfo<ResultEnablingCase>& info) { return std::string(info.param.name); });

TEST_F(ResultActionTest, NoViewDisablesAllAndTheSecondEnginesSlotsDoNothing)
{
    Results()->Update();
    EXPECT_TRUE(EnabledEntries().isEmpty());
    // topLevelWidgets counts hidden windows too, so a slot that made a window without showing it
    // would also change the number.
    const int windows = QApplication::topLevelWidgets().size();
    Results()->Anneal();
    Results()->Chain();
    Results()->RxnGrid();
    Results()->RxnPath();
    Results()->StreamFile();
    Results()->Summary();
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
}

// Gives the first viewer found, or null; the null result is what shows that a trigger opened
// nothing.
CFileStreamViewer* StreamViewer()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<CFileStreamViewer*>(window))
            return viewer;
    return nullptr;
}

TEST_F(ResultActionTest, AnInputFileStreamsItsLogOnceTheLogExists)
{
    CMolecule* molecule = Load("w.kjf", 5);
    ASSERT_NE(molecule, nullptr);
    Results()->Update();
    ASSERT_TRUE(Results()->Action("streamfile_action")->isEnabled());
    // The entry is enabled although w.log does not exist yet; triggering it then opens no viewer.
    Results()->Action("streamfile_action")->trigger();
    EXPECT_EQ(StreamViewer(), nullptr);

    const QString log = m_dir.filePath(QStringLiteral("w.log"));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Entering the engine\n");
    // Closing flushes the text to disk before the second trigger looks for the log.
    file.close();
    Results()->Action("streamfile_action")->trigger();
    CFileStreamViewer* viewer = StreamViewer();
    ASSERT_NE(viewer, nullptr);
    const QString prefix = GlobalViewCtrl()->ActiveView()->CaptionPrefix();
    // The group number is left open, while molecule and view must be 1: "G3:M1:V1 - " matches, and
    // the word boundary rejects "V12".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^G\\d+:M1:V1\\b.* - $")).match(prefix).hasMatch()) << qPrintable(prefix);
    EXPECT_EQ(viewer->windowTitle(), prefix + QStringLiteral("Korvane Output File Stream:  ") + log);
    // The stream window goes with its view window.
    QPointer<CFileStreamViewer> watched = viewer;
    GlobalViewCtrl()->CloseViews(nullptr);
    // No event loop runs here, so deletions put off by deleteLater are carried out by hand. The
    // check after it accepts a viewer that is destroyed, which clears the QPointer, or merely
    // hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!watched || !watched->isVisible());
}

TEST_F(ResultActionTest, SummaryShowsTheFileRowsAndOkHidesIt)
{
    CMolecule* molecule = Load("water.log", 6);
    ASSERT_NE(molecule, nullptr);
    Results()->Update();
    Results()->Action("summary_action")->trigger();
    CGraphicView* view = GlobalViewCtrl()->ActiveView();
    auto* summary = qobject_cast<CDuvarSumDialog*>(view->ToolWindow(CGraphicView::SummaryWindow));
    ASSERT_NE(summary, nullptr);
    EXPECT_TRUE(summary->isVisible());
    EXPECT_TRUE(summary->windowTitle().endsWith(QLatin1String("Korvane Calculation Summary")));
    QTableWidget* table = summary->Table();
    // An ASSERT, since the item calls below would dereference null if those rows were absent. The
    // name water.log is split over two of them: "water" in row 1, ".log" in row 2.
    ASSERT_EQ(table->rowCount(), 14);
    EXPECT_EQ(table->columnSpan(0, 0), 3);
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("File Name"));
    EXPECT_EQ(table->item(1, 1)->text(), QStringLiteral("water"));
    EXPECT_EQ(table->item(2, 0)->text(), QStringLiteral("File Type"));
    EXPECT_EQ(table->item(2, 1)->text(), QStringLiteral(".log"));
    EXPECT_TRUE(GlobalViewCtrl()->ResultsShowing(molecule));

    summary->OkButton()->click();
    EXPECT_FALSE(summary->isVisible());
    EXPECT_FALSE(GlobalViewCtrl()->ResultsShowing(molecule));
    // The close button only hides it too; the view keeps the window.
    view->ShowSummary();
    ASSERT_TRUE(GlobalViewCtrl()->ResultsShowing(molecule));
    QPointer<CDuvarSumDialog> watched = summary;
    EXPECT_TRUE(summary->close());
    // Had closing scheduled the window for deletion, it would be destroyed here and the QPointer
    // would turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(watched);
    EXPECT_FALSE(summary->isVisible());
    EXPECT_FALSE(GlobalViewCtrl()->ResultsShowing(molecule));
    EXPECT_EQ(view->ToolWindow(CGraphicView::SummaryWindow), summary);
    // A modified molecule's summary hides; it does not come back by itself
    // once the user has closed it.
    view->ShowSummary();
    ASSERT_TRUE(summary->isVisible());
    molecule->SetModified(true, false);
    // Handing over the same molecule again makes the summary take in its modified state.
    summary->SetMolecule(molecule);
    EXPECT_FALSE(summary->isVisible());
    EXPECT_TRUE(summary->HiddenWithoutResults());
}

TEST_F(ResultActionTest, SurfacesOpensTheSurfacesWindowOfARecordThatCanMakeThem)
{
    // Each pass loads a file of its own name and asks the newly active view for its dialog.
    // Triggering a disabled QAction does nothing, so in the first pass the dialog may be null or
    // hidden, and both count as not shown.
    for (bool surfaces : { false, true }) {
        m_surfaces = surfaces;
        CMolecule* molecule = Load(surfaces ? "s.log" : "n.log", 6);
        ASSERT_NE(molecule, nullptr);
        Results()->Update();
        QAction* entry = Results()->Action("surfaces_action");
        EXPECT_EQ(entry->isEnabled(), surfaces);
        entry->trigger();
        CSurfDialog* dialog = GlobalViewCtrl()->ActiveView()->SurfDialog();
        EXPECT_EQ(dialog && dialog->isVisible(), surfaces);
    }
}

} // namespace
