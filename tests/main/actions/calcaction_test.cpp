// The Calculate menu: its entries and their enabled states, applying
// calculation schemes (with their last-use stamps and the scheme window),
// and quick launch on a stand-in engine: the checkpoint copy, its failure
// question and the fresh directory of each launch.

#include "main/actions/calcaction.h"

#include "calcactionsupport.h"
#include "dialogs/schemes/korvaneschemebox.h"
#include "dialogs/schemes/korvaneschememenu.h"
#include "dialogs/schemes/schemedialog.h"
#include "dialogs/schemes/schemeitems.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/jobdialog.h"
#include "main/app/gapp.h"
#include "main/jobs/duvarjob.h"
#include "main/window/appwindow.h"
#include "utils/core/persistentdata.h"

#include <QAction>
#include <QActionGroup>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The entries' texts, "-" for a separator and "[name]" for a widget.
QStringList Entries(QWidget* owner)
{
    QStringList texts;
    for (QAction* action : owner->actions()) {
        // Separators are caught first: on a tool bar they have a widget and no text as well, and
        // would come out as a bracketed class name. For a menu the cast to QToolBar gives null, so
        // its entries come out by their text.
        if (action->isSeparator())
            texts << QStringLiteral("-");
        else if (auto* bar = qobject_cast<QToolBar*>(owner); bar && bar->widgetForAction(action)
                                                               && !action->text().size())
            texts << QLatin1Char('[') + bar->widgetForAction(action)->metaObject()->className() + QLatin1Char(']');
        else
            texts << action->text();
    }
    return texts;
}

// The object belongs to the application window and is shared by these tests, so what one test
// changes has to be put back.
CCalcAction* Calc()
{
    return GlobalAppWindow()->CalcAction();
}

TEST(CalcActionEntries, MenuToolBarAndQuickLaunchEntries)
{
    auto* menu = GlobalAppWindow()->findChild<QMenu*>(QStringLiteral("calc_menu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Entries(menu), (QStringList{ QStringLiteral("&Korvane Calculation Setup..."),
                                           QStringLiteral("Ko&rvane Quick Launch"),
                                           QStringLiteral("Kor&vane Calculation Scheme"), QStringLiteral("-"),
                                           QStringLiteral("Current &Jobs...") }));
    EXPECT_EQ(Entries(Calc()->QuickMenu()),
              (QStringList{ QStringLiteral("Temp File"), QStringLiteral("Save File..."),
                            QStringLiteral("Save and Edit File...") }));
    EXPECT_EQ(Calc()->QuickGroup()->objectName(), QStringLiteral("korvanequick_action"));
    // The three entries are commands of their own, not a choice of which one is on.
    EXPECT_FALSE(Calc()->QuickGroup()->isExclusive());
    EXPECT_EQ(Calc()->QuickSaveAndEditFileAction()->toolTip(),
              QStringLiteral("Korvane Quick Launch - Save and Edit Input File"));
    EXPECT_EQ(Calc()->JobsAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+J")));
    EXPECT_EQ(Calc()->SchemeMenu()->parent(), menu);

    auto* bar = GlobalAppWindow()->findChild<QToolBar*>(QStringLiteral("calc_toolbar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Entries(bar), (QStringList{ QStringLiteral("&Korvane Calculation Setup..."),
                                          QStringLiteral("[QToolButton]"),
                                          QStringLiteral("[CKorvaneSchemeBox]"),
                                          QStringLiteral("Kor&vane Calculations Schemes Dialog..."),
                                          QStringLiteral("-"), QStringLiteral("Current &Jobs...") }));
    auto* button = bar->findChild<QToolButton*>(QStringLiteral("korvanequick_button"));
    ASSERT_NE(button, nullptr);
    // The button opens the very menu object checked above, so the two cannot drift apart.
    EXPECT_EQ(button->defaultAction()->menu(), Calc()->QuickMenu());
    EXPECT_EQ(button->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(Calc()->SchemeBox()->parent(), bar);
}

TEST(CalcActionEntries, CurrentJobsShowsTheJobManager)
{
    // Clears away a dialog left by an earlier test, so that the one found below must come from the
    // trigger.
    DeleteGlobalJobDialog();
    Calc()->UpdateSlot();
    Calc()->JobsAction()->trigger();
    CJobDialog* dialog = GlobalJobDialog(false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    DeleteGlobalJobDialog();
}

// The first four flags set up the state; the last three are the enabled states expected for the
// setup, quick launch and scheme entries.
struct EnablingCase
{
    const char* name;
    bool view;
    bool atoms;
    // Marks the molecule as being modified, which is the state the JobRunning row stands for.
    bool modifying;
    bool engine;
    bool setup, quick, schemes;
};

class CalcActionEnabling : public MenuViewFixture, public ::testing::WithParamInterface<EnablingCase>
{
};

TEST_P(CalcActionEnabling, EntriesFollowTheActiveMolecule)
{
    const EnablingCase& c = GetParam();
    if (!c.engine) {
        GlobalPrefData()->record.m_CustomCommandLine[JobKind::Korvane] = QStringLiteral("/nowhere/engine @INFILE");
        // Checked after the command line is set and before UpdateSlot(), so that the entries are
        // judged by the path that leads nowhere.
        CheckKorvaneCommand(false, true);
    }
    if (c.view) {
        // An empty atom list still gives a view with a molecule, which separates "no atoms" from
        // "no view".
        CMolecule* molecule = c.atoms ? OpenView({ { 8, 0, 0, 0 }, { 1, 0.96, 0, 0 } }) : OpenView({});
        if (c.modifying)
            molecule->SetModifying(true, false, false);
    }
    Calc()->UpdateSlot();
    EXPECT_EQ(Calc()->SetupAction()->isEnabled(), c.setup);
    EXPECT_EQ(Calc()->QuickGroup()->isEnabled(), c.quick);
    // The group, the submenu's own entry and the single actions are tested apart, since any of
    // them could be left in the wrong state alone.
    EXPECT_EQ(Calc()->QuickMenu()->menuAction()->isEnabled(), c.quick);
    for (QAction* action : Calc()->QuickGroup()->actions())
        EXPECT_EQ(action->isEnabled(), c.quick);
    EXPECT_EQ(Calc()->SchemeDialogAction()->isEnabled(), c.schemes);
    EXPECT_EQ(Calc()->SchemeBox()->isEnabled(), c.schemes);
    EXPECT_EQ(Calc()->SchemeMenu()->menuAction()->isEnabled(), c.schemes);
    // The job list does not depend on a molecule, so it stays on in each row, even without a view.
    EXPECT_TRUE(Calc()->JobsAction()->isEnabled());
    // The molecule is released again before the fixture is torn down.
    if (c.view && c.modifying)
        GlobalViewCtrl()->ActiveView()->Molecule()->SetModifying(false, false, false);
}

// Setup needs atoms and an idle molecule, quick launch needs the engine as well, and schemes need
// only an idle molecule. The EmptyMolecule row tells schemes from setup, and the NoEngine row
// tells setup from quick launch.
INSTANTIATE_TEST_SUITE_P(
    States, CalcActionEnabling,
    ::testing::Values(EnablingCase{ "NoView", false, false, false, true, false, false, false },
                      EnablingCase{ "EmptyMolecule", true, false, false, true, false, false, true },
                      EnablingCase{ "Atoms", true, true, false, true, true, true, true },
                      EnablingCase{ "NoEngine", true, true, false, false, true, false, true },
                      EnablingCase{ "JobRunning", true, true, true, true, false, false, false }),
    [](const ::testing::TestParamInfo<EnablingCase>& info) { return std::string(info.param.name); });

// Two stored schemes, "opt" and "freq", in a settings store of the test's
// own, applied to the active molecule.
class CalcActionSchemes : public MenuViewFixture
{
protected:
    void SetUp() override
    {
        MenuViewFixture::SetUp();
        // The lists run in parallel: entry 0 of each belongs to "opt", entry 1 to "freq". The
        // second title is two spaces on purpose of the blank title test, and the Cyrillic
        // checkpoint name tests letters outside Latin-1.
        ASSERT_TRUE(GlobalPersistentData()->SetDuvarSchemes(
            { QStringLiteral("opt"), QStringLiteral("freq") },
            { QStringLiteral("# hf/sto-3g opt"), QStringLiteral("# hf/sto-3g freq") },
            { QStringLiteral("%chk=\u0422\u0435\u0441\u0442.chk"), QString() },
            { QStringLiteral("Scheme title"), QStringLiteral("  ") }, { QString(), QString() },
            { QString(), QString() }, true));
        m_molecule = OpenView({ { 8, 0, 0, 0 }, { 1, 0.96, 0, 0 }, { 1, -0.24, 0.93, 0 } });
        // A title of the molecule's own makes it visible whether a scheme replaced it.
        Job()->SetTitleText(QStringLiteral("Water"));
        Calc()->UpdateSlot();
    }
    void TearDown() override
    {
        // The window belongs to the shared action and is only hidden here; it is null as long as
        // no test has opened it.
        if (CSchemeDialog* window = Calc()->SchemeDialog())
            window->hide();
        // The schemes are emptied while the test's own settings store still exists to take the
        // write.
        GlobalPersistentData()->SetDuvarSchemes({}, {}, {}, {}, {}, {}, true);
        MenuViewFixture::TearDown();
    }
    CDuvarDialogData* Job() const { return m_molecule->GetDuvarDialogData(); }
    static QStringList StoredLastUse() { return GlobalPersistentData()->GetDuvarSchemeLastUsed(true); }

    testsupport::ScopedSettingsStore m_store;
    CMolecule* m_molecule = nullptr;
};

TEST_F(CalcActionSchemes, MoreSchemesInTheBoxOrTheMenuOpensTheSchemeWindowOnly)
{
    // Ids 0 and 1 are the unnamed and the default scheme and 2 and 3 the two stored ones, so the
    // "more" entry comes next, as the fifth.
    const int more = 4;
    CKorvaneSchemeBox* box = Calc()->SchemeBox();
    ASSERT_EQ(box->count(), 5);
    EXPECT_EQ(box->itemText(box->indexOfId(more)), QStringLiteral("(More Schemes...)"));
    const int shown = box->CurrentId();
    const QString shownText = box->currentText();
    // The box is really moved to the "more" entry, so finding the old text afterwards proves that
    // it was moved back.
    box->setCurrentIndex(box->indexOfId(more));
    emit box->activated(box->indexOfId(more));
    ASSERT_NE(Calc()->SchemeDialog(), nullptr);
    EXPECT_TRUE(Calc()->SchemeDialog()->isVisible());
    EXPECT_EQ(Calc()->SchemeDialog()->windowTitle(), QStringLiteral("Korvane Calculation Schemes"));
    EXPECT_EQ(box->currentText(), shownText);
    EXPECT_EQ(Job()->SchemeIndex(), -1);
    // Hidden so that the menu's entry has to show the window by itself.
    Calc()->SchemeDialog()->hide();

    CKorvaneSchemeMenu* menu = Calc()->SchemeMenu();
    // The entries are looked up by id below, so the menu has to be loaded first.
    menu->LoadSlot();
    ASSERT_NE(menu->EntryById(more), nullptr);
    EXPECT_EQ(menu->EntryById(more)->text(), QStringLiteral("(&More Schemes...)"));
    menu->EntryById(more)->trigger();
    EXPECT_TRUE(Calc()->SchemeDialog()->isVisible());
    EXPECT_EQ(menu->CheckedId(), shown);
    EXPECT_FALSE(menu->EntryById(more)->isChecked());
    EXPECT_EQ(Job()->SchemeIndex(), -1);
    // One empty stamp for each stored scheme: opening the window uses neither of them.
    EXPECT_TRUE(StoredLastUse() == QStringList({ QString(), QString() }));
}

// Stored schemes start at id 2, so the stamped index is id - 2 for them (2 gives 0, 3 gives 1) and
// -1 for the two fixed entries.
struct StampCase
{
    int id;
    int stamped; // the stored scheme that gets the date, -1 none
    // The entry the box and menu then show: the molecule's own settings
    // equal the defaults, which win over "(Unnamed Scheme)".
    int shown;
};

class CalcActionStamps : public CalcActionSchemes, public ::testing::WithParamInterface<StampCase>
{
};

TEST_P(CalcActionStamps, OnlyAStoredSchemeGetsItsLastUseStored)
{
    // The stamp is kept as text with whole seconds. A scheme applied at 10:00:05.700 is stamped
    // 10:00:05, which would look earlier than the start of the test; one second taken off gives
    // 10:00:04.700 and the comparison holds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    Calc()->KorvaneSchemeSlot(GetParam().id);
    // The job keeps the id it was given even where the box shows another entry: for id 0 the job
    // says 0 and the box 1.
    EXPECT_EQ(Job()->SchemeIndex(), GetParam().id);
    EXPECT_EQ(Calc()->SchemeBox()->CurrentId(), GetParam().shown);
    EXPECT_EQ(Calc()->SchemeMenu()->CheckedId(), GetParam().shown);
    const QStringList stamps = StoredLastUse();
    ASSERT_EQ(stamps.size(), 2);
    // Both stamps are looked at for each id, so a date written to the wrong scheme is caught too.
    for (int i = 0; i < 2; ++i) {
        if (i != GetParam().stamped) {
            EXPECT_TRUE(stamps.at(i).isEmpty()) << i;
            continue;
        }
        // Without a format argument this reads Qt's default text form of a date. An unreadable
        // stamp gives an invalid date, which has to be ruled out before the comparisons.
        const QDateTime stamp = QDateTime::fromString(stamps.at(i));
        ASSERT_TRUE(stamp.isValid()) << qPrintable(stamps.at(i));
        EXPECT_GE(stamp, before);
        EXPECT_LE(stamp, QDateTime::currentDateTime());
    }
}

INSTANTIATE_TEST_SUITE_P(Ids, CalcActionStamps,
                         ::testing::Values(StampCase{ 0, -1, 1 }, StampCase{ 1, -1, 1 }, StampCase{ 2, 0, 2 },
                                           StampCase{ 3, 1, 3 }));

TEST_F(CalcActionSchemes, AStoredSchemeSetsTheJobAndABlankTitleKeepsTheMolecules)
{
    // Id 2 is the first stored scheme, "opt".
    Calc()->KorvaneSchemeSlot(2);
    EXPECT_TRUE(Job()->Route(false, false).contains(QLatin1String("opt"), Qt::CaseInsensitive))
        << qPrintable(Job()->Route(false, false));
    EXPECT_EQ(Job()->TitleText(), QStringLiteral("Scheme title"));
    // File names in the Link 0 text keep letters beyond Latin-1.
    EXPECT_EQ(Job()->CheckpointFileName(false, false), QStringLiteral("\u0422\u0435\u0441\u0442.chk"));
    // The box and the menu rest on the applied scheme; the molecule's own
    // settings can then not be chosen from the menu.
    EXPECT_EQ(Calc()->SchemeBox()->currentText(), QStringLiteral("opt"));
    // Row 0 is the unnamed scheme, which stands for the molecule's own settings.
    EXPECT_FALSE(Calc()->SchemeBox()->isSelectable(0));
    Calc()->SchemeMenu()->LoadSlot();
    EXPECT_EQ(Calc()->SchemeMenu()->CheckedId(), 2);
    EXPECT_FALSE(Calc()->SchemeMenu()->EntryById(0)->isEnabled());
    // The title reads "Scheme title" after the first scheme, so it is set again: if "Water"
    // survives scheme 3, a title of only spaces counts as none.
    Job()->SetTitleText(QStringLiteral("Water"));
    Calc()->KorvaneSchemeSlot(3);
    EXPECT_TRUE(Job()->Route(false, false).contains(QLatin1String("freq"), Qt::CaseInsensitive))
        << qPrintable(Job()->Route(false, false));
    EXPECT_EQ(Job()->TitleText(), QStringLiteral("Water"));
    // Out of range, and a busy molecule, change nothing.
    Calc()->KorvaneSchemeSlot(5);
    // With two stored schemes the ids end at 4, so 5 and -1 lie just beyond either end.
    Calc()->KorvaneSchemeSlot(-1);
    // Id 2 is valid and worked above, so only the busy state can be the reason for refusing it
    // here.
    m_molecule->SetModifying(true, false, false);
    Calc()->KorvaneSchemeSlot(2);
    m_molecule->SetModifying(false, false, false);
    // Still 3 from the last call that was accepted; a call that slipped through would have left 2.
    EXPECT_EQ(Job()->SchemeIndex(), 3);
}

TEST_F(CalcActionSchemes, TheSchemeWindowShowsTheSchemesAndOkAppliesTheSelectedOne)
{
    Calc()->SchemeDialogAction()->trigger();
    CSchemeDialog* window = Calc()->SchemeDialog();
    ASSERT_NE(window, nullptr);
    // The trigger returns while the modal window is still open, so the test can press its buttons
    // directly.
    EXPECT_TRUE(window->isModal());
    ASSERT_NE(window->FirstGroup(), nullptr);
    QStringList names;
    // The names stand in column 1 of the group's rows, and the rows follow the order of the scheme
    // ids.
    for (int i = 0; i < window->FirstGroup()->childCount(); ++i)
        names << window->FirstGroup()->child(i)->text(1);
    EXPECT_EQ(names, (QStringList{ QStringLiteral("(Unnamed Scheme)"), QStringLiteral("(Default Scheme)"),
                                   QStringLiteral("opt"), QStringLiteral("freq") }));
    // The window opens on the box's entry.
    EXPECT_EQ(window->CurrentSchemeIndex(), Calc()->SchemeBox()->currentIndex());

    // Cancel is tried first, while the molecule has no scheme, so that -1 afterwards shows that
    // nothing was applied.
    window->findChild<QPushButton*>(QStringLiteral("cancel_button"))->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Job()->SchemeIndex(), -1);

    Calc()->SchemeDialogAction()->trigger();
    // The window from the first opening is used again. Its index 2 is scheme id 2, so the job gets
    // 2 and the stamp goes to stored entry 0.
    window->SetCurrentSchemeIndex(2);
    window->findChild<QPushButton*>(QStringLiteral("ok_button"))->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Job()->SchemeIndex(), 2);
    EXPECT_FALSE(StoredLastUse().at(0).isEmpty());
}

// Quick launch of a molecule read from the engine log "w.log" in a test
// directory; jobs "start" without running the engine and are recorded.
class CalcActionQuickLaunch : public MenuViewFixture
{
protected:
    void SetUp() override
    {
        MenuViewFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // Replaces the reading of the log: whatever the file holds, the connection gets one record
        // with two atoms. That is why an empty "w.log" is enough below.
        GlobalConnCtrl()->SetReaderFactory([](int type, const QString& name, const CFileOpenInfo& info, bool) {
            std::vector<CResultData*> records{ testresults::EngineRecord({ { 8, 0, 0, 0 }, { 1, 0.96, 0, 0 } }) };
            return std::unique_ptr<CConnection>(new testresults::CTestConnection(name, info, type, records));
        });
        // Returning true reports the job as started, though no process runs. The lambda holds this
        // fixture's pointer, so TearDown() must take the runner out again.
        CDuvarJob::SetRunner([this](CDuvarJob& job) {
            m_started.push_back(&job);
            return true;
        });
        const QString log = m_dir.filePath(QStringLiteral("w.log"));
        // Opening for writing creates the empty file, and the temporary QFile closes it at once.
        QFile(log).open(QIODevice::WriteOnly);
        ASSERT_TRUE(GlobalAppWindow()->LoadFile(log, CFileOpenInfo(), 6, 0));
        CGraphicView* view = GlobalViewCtrl()->LastView();
        ASSERT_NE(view, nullptr);
        GlobalViewCtrl()->SetActiveView(view, false, true);
        m_source = view->Molecule();
        Calc()->UpdateSlot();
        // Triggering a disabled action does nothing, so without this check each launch would fail
        // later with a less clear message.
        ASSERT_TRUE(Calc()->QuickGroup()->isEnabled());
    }
    void TearDown() override
    {
        // Jobs are stopped first and pending deletions are carried out next. Only then are the
        // jobs that are still alive deleted; a QPointer whose job has gone is null, so nothing is
        // deleted twice.
        for (CGraphicView* view : GlobalViewCtrl()->Views())
            if (view->Molecule() && view->Molecule()->HasJob())
                view->Molecule()->KillJob();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<CDuvarJob>& job : m_started)
            delete job.data();
        CDuvarJob::SetRunner(nullptr);
        GlobalConnCtrl()->SetReaderFactory(nullptr);
        MenuViewFixture::TearDown();
        // The launch directories go last, when the jobs that were given them no longer exist.
        for (const QString& directory : m_launchDirs) {
            GApp::RemoveTempJobDir(directory);
            QDir(directory).removeRecursively();
        }
    }

    // Quick launch into a temporary file; the launched molecule, null when
    // no new view came.
    CMolecule* Launch()
    {
        // A launch is recognised by a new last view, so the view from before the trigger has to be
        // remembered.
        CGraphicView* before = GlobalViewCtrl()->LastView();
        Calc()->QuickTempFileAction()->trigger();
        CGraphicView* after = GlobalViewCtrl()->LastView();
        if (after == before)
            return nullptr;
        const QString input = after->Molecule()->ResultData()->FileName(true);
        // Noted before the caller checks anything, so the directory is removed even when a later
        // assertion ends the test.
        m_launchDirs << QFileInfo(input).absolutePath();
        // The launched group's view becomes active; the source is active again.
        GlobalViewCtrl()->SetActiveView(GlobalViewCtrl()->FirstView(), false, true);
        return after->Molecule();
    }
    static QString InputOf(const CMolecule* molecule) { return molecule->ResultData()->FileName(true); }
    static QString CheckpointOf(const CMolecule* molecule)
    {
        QString name = InputOf(molecule);
        // The checkpoint is expected beside the input under the same base name: "t_x.kjf" gives
        // "t_x.chk".
        name.replace(QLatin1String(".kjf"), QLatin1String(".chk"));
        return name;
    }
    void WriteOldCheckpoint()
    {
        QFile file(m_dir.filePath(QStringLiteral("w.chk")));
        // A failed ASSERT leaves only this helper; the calling test goes on and would fail when it
        // looks for the copy.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("checkpoint of w");
    }
    static QByteArray Content(const QString& name)
    {
        QFile file(name);
        // A missing or unreadable file gives an empty array, so a comparison with the expected
        // content simply fails.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    CMolecule* m_source = nullptr;
    // The fixture only watches the jobs: a pointer turns null when its job is deleted elsewhere.
    std::vector<QPointer<CDuvarJob>> m_started;
    QStringList m_launchDirs;
};

TEST_F(CalcActionQuickLaunch, CopiesTheResultsCheckpointAndRunsInAFreshPrivateDirectory)
{
    // The file lies beside "w.log" with the same base name, which is how the launch finds it.
    WriteOldCheckpoint();
    m_source->GetDuvarDialogData()->SetCopyExistingCheckpoint();
    CMolecule* launched = Launch();
    ASSERT_NE(launched, nullptr);
    const QFileInfo input(InputOf(launched));
    EXPECT_TRUE(input.fileName().startsWith(QLatin1String("t_")));
    EXPECT_TRUE(input.fileName().endsWith(QLatin1String(".kjf")));
    EXPECT_TRUE(QFileInfo(input.absolutePath()).fileName().startsWith(QLatin1String("KQL_")));
    // The mask covers Qt's permission bits for group and others, so only the owner may have rights
    // to the directory.
    EXPECT_EQ(QFile::permissions(input.absolutePath()) & 0x0077, 0);
    EXPECT_TRUE(GApp::IsTempJobDir(input.absolutePath()));
    EXPECT_EQ(Content(CheckpointOf(launched)), QByteArray("checkpoint of w"));
    EXPECT_TRUE(launched->HasJob());
    // The launched molecule carries the copy option on from the source's settings.
    EXPECT_TRUE(launched->GetDuvarDialogData()->CopiesExistingCheckpoint());
    // The source stays as it was, in its own group.
    EXPECT_FALSE(m_source->HasJob());
    EXPECT_NE(launched->Group(), m_source->Group());

    // Launch() has made the source active again, so this launches the source a second time and not
    // the molecule just launched.
    CMolecule* second = Launch();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(QFileInfo(InputOf(second)).absolutePath(), input.absolutePath());
}

TEST_F(CalcActionQuickLaunch, AMissingCheckpointIsNotCopied)
{
    m_source->GetDuvarDialogData()->SetCopyExistingCheckpoint();
    testsupport::ScopedModalAnswers answers;
    CMolecule* launched = Launch();
    ASSERT_NE(launched, nullptr);
    EXPECT_FALSE(QFileInfo::exists(CheckpointOf(launched)));
    // Other questions would be no fault here, so only the caption of the checkpoint question is
    // ruled out.
    for (const testsupport::AskedQuestion& asked : answers.Asked())
        EXPECT_NE(asked.caption, QStringLiteral("Korvane Checkpoint File"));
}

// The link points to the process's own memory on Linux. It can be opened, but reading from its
// start fails because address 0 is not mapped, so the copy fails even where file permissions would
// not stop it.
TEST_F(CalcActionQuickLaunch, AFailedCopyAsksAndCancelStartsNoJob)
{
    // A checkpoint that exists but cannot be read.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), m_dir.filePath(QStringLiteral("w.chk"))));
    m_source->GetDuvarDialogData()->SetCopyExistingCheckpoint();
    // Each pass sets up its own answers, so the first question found belongs to the launch of that
    // pass.
    for (const int answer : { int(QMessageBox::Cancel), int(QMessageBox::Ok) }) {
        testsupport::ScopedModalAnswers answers({ answer });
        CMolecule* launched = Launch();
        // The launched molecule appears with either answer; Cancel holds back only the job.
        ASSERT_NE(launched, nullptr);
        ASSERT_FALSE(answers.Asked().empty());
        const testsupport::AskedQuestion& asked = answers.Asked().front();
        EXPECT_EQ(asked.caption, QStringLiteral("Korvane Checkpoint File"));
        EXPECT_EQ(asked.text, QStringLiteral("Could not copy the checkpoint file:\n\n")
                                  + m_dir.filePath(QStringLiteral("w.chk")) + QStringLiteral("\n\nto\n\n")
                                  + CheckpointOf(launched));
        EXPECT_EQ(launched->HasJob(), answer == QMessageBox::Ok);
    }
}

} // namespace
