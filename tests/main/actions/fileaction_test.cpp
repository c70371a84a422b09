// The File menu's loading: the error texts of a load, targets and the views
// they make, the retry of a second engine's output as an engine log, merging
// the structures of several files into one molecule, Refresh replacing the
// group only once the new structures are read, the recent-file menu, and
// keeping a job's temporary files without losing any.

#include "main/actions/fileaction.h"

#include "../../rbuilder/resultsupport.h"
#include "dialogs/builder/builderdialog.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "io/connection/connection.h"
#include "main/app/appregistry.h"
#include "main/app/gapp.h"
#include "main/groups/connctrl.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"
#include "utils/core/modalanswer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

using testresults::CTestConnection;
using testsupport::ScopedMessageCapture;
using testsupport::ScopedModalAnswers;

namespace {

// A File menu on real groups and view windows whose readers are stand-ins:
// each file gives m_structures structures of two atoms, a reader asked for
// a type in m_failingTypes ends with a fatal error instead.
class FileActionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        GlobalConnCtrl()->SetReaderFactory([this](int type, const QString& name, const CFileOpenInfo& info, bool) {
            m_requests.append(qMakePair(name, type));
            std::vector<CResultData*> records;
            if (!m_failingTypes.contains(type)) {
                for (int i = 0; i < m_structures; ++i)
                    records.push_back(testresults::Record({{6, 0.0, 0.0, double(i)}, {8, 1.2, 0.0, double(i)}}));
            }
            auto connection = std::make_unique<CTestConnection>(name, info, type, records);
            if (m_failingTypes.contains(type))
                connection->GenFatalMessage(QStringLiteral("broken file"), false);
            return std::unique_ptr<CConnection>(std::move(connection));
        });
    }
    void TearDown() override
    {
        GlobalViewCtrl()->CloseViews(nullptr);
        CMolGroupCtrl* groups = GlobalMolGroupCtrl();
        while (!groups->Groups().isEmpty())
            groups->RemoveGroup(groups->Groups().first());
        testresults::CloseAllConnections();
        GlobalConnCtrl()->SetReaderFactory(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A load makes the file's directory current; it goes with the test.
        QDir::setCurrent(m_previous);
    }

    QString File(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        return path;
    }
    bool Load(const QString& name, int type, int target)
    {
        return m_files.LoadFile(name, CFileOpenInfo(), type, target, true);
    }
    static int GroupCount() { return GlobalMolGroupCtrl()->Groups().size(); }
    static int AtomCount(const CMolecule* molecule) { return molecule->GetAtomList()->Count(); }

    ScopedMessageCapture m_quiet;
    QString m_previous = QDir::currentPath();
    QTemporaryDir m_dir;
    CFileAction m_files{nullptr, "app_file_action"};
    int m_structures = 1;
    QList<int> m_failingTypes;
    QList<QPair<QString, int>> m_requests;
};

struct FailedLoadCase
{
    const char* name;   // created in the test directory unless empty
    int type;
    int structures;
    const char* error;  // the start of the error box's text
    bool offersViewer;  // "Would you like to view the file?" follows
};

class FailedLoadTest : public FileActionTest, public ::testing::WithParamInterface<FailedLoadCase>
{
};

TEST_P(FailedLoadTest, ShowsTheErrorAndLeavesNothingBehind)
{
    const FailedLoadCase& c = GetParam();
    m_structures = c.structures;
    const QString name = *c.name ? File(QLatin1String(c.name)) : QString();
    ScopedModalAnswers answers;
    EXPECT_FALSE(Load(name, c.type, 1));
    ASSERT_GE(answers.Asked().size(), 1u);
    EXPECT_TRUE(answers.Asked()[0].text.contains(QLatin1String(c.error))) << qPrintable(answers.Asked()[0].text);
    const bool asked = answers.Asked().size() > 1
        && answers.Asked()[1].text == QLatin1String("Would you like to view the file?");
    EXPECT_EQ(asked, c.offersViewer);
    EXPECT_EQ(GroupCount(), 0);
    EXPECT_EQ(GlobalViewCtrl()->Views().size(), 0);
    EXPECT_EQ(GlobalConnCtrl()->ConnectionCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Loads, FailedLoadTest,
    ::testing::Values(FailedLoadCase{"", 6, 1, "CFileAction::LoadFile().  Filename is missing", false},
                      FailedLoadCase{"a.zzz", 0, 1, "CFileAction::LoadFile().  Unknown file type", false},
                      FailedLoadCase{"a.chk", 7, 1, "Can't find Korvane ptxconv utility", false},
                      FailedLoadCase{"a.log", 6, 0,
                                     "CFileAction::LoadFile().  Could not read any results / geometries from file",
                                     true},
                      FailedLoadCase{"b.zzz", 12, 1, "Failed to load file:  unknown file type", true}));

TEST_F(FileActionTest, AReaderErrorNamesTheFileAndThePlaceAndTheFileMayBeViewed)
{
    m_failingTypes = {6};
    const QString name = File(QStringLiteral("a.log"));
    ScopedModalAnswers answers;
    EXPECT_FALSE(Load(name, 6, 1));
    // The error box, then the offer to view the file.
    const auto& asked = answers.Asked();
    const auto error = std::find_if(asked.begin(), asked.end(), [](const testsupport::AskedQuestion& q) {
        return q.text.contains(QStringLiteral("broken file"));
    });
    ASSERT_NE(error, asked.end());
    EXPECT_TRUE(error->text.contains(name));
    ASSERT_NE(error + 1, asked.end());
    EXPECT_EQ((error + 1)->caption, QStringLiteral("Loading of File Failed"));
    EXPECT_EQ(GlobalConnCtrl()->ConnectionCount(), 0);
}

TEST_F(FileActionTest, StructuresOfOneFileMakeOneGroupShownFromItsFirstMoleculeAnnouncedOnce)
{
    m_structures = 3;
    int updates = 0;
    QMetaObject::Connection counting
        = QObject::connect(GlobalMolGroupCtrl(), &CMolGroupCtrl::SigNewMolGroupCreated, [&updates](CMolGroup* group) {
              QObject::connect(group, &CMolGroup::Updated, [&updates] { ++updates; });
          });
    EXPECT_TRUE(Load(File(QStringLiteral("a.log")), 6, 1));
    QObject::disconnect(counting);
    ASSERT_EQ(GroupCount(), 1);
    CMolGroup* group = GlobalMolGroupCtrl()->Groups().first();
    EXPECT_EQ(group->MoleculeCount(), 3);
    ASSERT_EQ(GlobalViewCtrl()->Views().size(), 1);
    EXPECT_EQ(GlobalViewCtrl()->Views().first()->Molecule(), group->MoleculeAt(0));
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(GlobalConnCtrl()->MoleculeReferenceCount(GlobalConnCtrl()->CurrentConnection()), 3);
}

// Structures added to the active view's group go in after the molecule it
// shows, in file order; the view then shows the last one added, wherever
// that is in the group.
TEST_F(FileActionTest, StructuresAddedToTheActiveGroupFollowTheShownMoleculeAndTheLastAddedIsShown)
{
    m_structures = 3;
    ASSERT_TRUE(Load(File(QStringLiteral("a.log")), 6, 1));
    CGraphicView* view = GlobalViewCtrl()->Views().first();
    GlobalViewCtrl()->SetActiveView(view, false, false);
    CMolGroup* group = view->MolGroup();
    view->SetMolNum(1);
    m_structures = 2;
    ASSERT_TRUE(Load(File(QStringLiteral("b.log")), 6, 3));

    ASSERT_EQ(group->MoleculeCount(), 5);
    // The added structures stand at places 2 and 3, the old ones behind them.
    EXPECT_DOUBLE_EQ(group->MoleculeAt(1)->GetAtomList()->AtomAt(0)->Position()[2], 0.0);
    EXPECT_DOUBLE_EQ(group->MoleculeAt(2)->GetAtomList()->AtomAt(0)->Position()[2], 1.0);
    EXPECT_DOUBLE_EQ(group->MoleculeAt(3)->GetAtomList()->AtomAt(0)->Position()[2], 1.0);
    EXPECT_EQ(view->Molecule(), group->MoleculeAt(2));
}

TEST_F(FileActionTest, AFailedSecondEngineOutputIsReadAgainAsAnEngineLog)
{
    // No reader reads type 3 here: it fails as an unknown type.
    const QString name = File(QStringLiteral("job.out"));
    ScopedModalAnswers answers;
    EXPECT_TRUE(Load(name, 3, 1));
    ASSERT_EQ(m_requests.size(), 1);
    EXPECT_EQ(m_requests[0], qMakePair(name, 6));
    EXPECT_EQ(GroupCount(), 1);
    EXPECT_TRUE(answers.Asked().empty());
}

TEST_F(FileActionTest, ASingleMoleculeTakesTheAtomsOfEveryStructureOfEveryFileAndTheirReadersClose)
{
    m_structures = 2;
    EXPECT_TRUE(Load(File(QStringLiteral("a.log")), 6, 4));
    EXPECT_TRUE(Load(File(QStringLiteral("b.log")), 6, 2));
    ASSERT_EQ(GroupCount(), 1);
    CMolGroup* group = GlobalMolGroupCtrl()->Groups().first();
    ASSERT_EQ(group->MoleculeCount(), 1);
    EXPECT_EQ(AtomCount(group->MoleculeAt(0)), 8);
    EXPECT_EQ(GlobalViewCtrl()->Views().size(), 1);
    // Only the first structure's molecule still holds its file.
    EXPECT_EQ(GlobalConnCtrl()->ConnectionCount(), 1);
}

TEST_F(FileActionTest, RefreshReplacesTheGroupOnlyOnceTheFileReadAgain)
{
    m_structures = 2;
    const QString name = File(QStringLiteral("a.log"));
    ASSERT_TRUE(Load(name, 6, 1));
    CGraphicView* view = GlobalViewCtrl()->Views().first();
    GlobalViewCtrl()->SetActiveView(view, false, true);
    QPointer<CMolGroup> old = view->MolGroup();
    m_files.Update();

    // The file now gives nothing: the window keeps its group and molecule.
    m_structures = 0;
    {
        ScopedModalAnswers answers;
        m_files.Refresh();
    }
    EXPECT_EQ(view->MolGroup(), old.data());
    EXPECT_EQ(GroupCount(), 1);

    // It reads again: a new group in the same window, the old one gone.
    m_structures = 3;
    m_files.Refresh();
    ASSERT_TRUE(GlobalViewCtrl()->ContainsView(view));
    EXPECT_TRUE(old.isNull());
    ASSERT_EQ(GroupCount(), 1);
    CMolGroup* fresh = GlobalMolGroupCtrl()->Groups().first();
    EXPECT_EQ(view->MolGroup(), fresh);
    EXPECT_EQ(fresh->MoleculeCount(), 3);
    // The window's reference moved with it: closing it closes the new group.
    GlobalViewCtrl()->CloseWindow(view);
    EXPECT_EQ(GroupCount(), 0);
}

TEST_F(FileActionTest, RefreshKeepsAGroupWithAnEditedMoleculeNotShown)
{
    m_structures = 2;
    const QString name = File(QStringLiteral("a.log"));
    ASSERT_TRUE(Load(name, 6, 1));
    CGraphicView* view = GlobalViewCtrl()->Views().first();
    GlobalViewCtrl()->SetActiveView(view, false, true);
    QPointer<CMolGroup> old = view->MolGroup();
    ASSERT_EQ(old->MoleculeCount(), 2);
    // The window shows molecule 1; the user edited molecule 2.
    view->SetMolNum(1);
    QPointer<CMolecule> edited = old->MoleculeAt(1);
    edited->SetModified(true, false);
    m_files.Update();
    EXPECT_FALSE(m_files.findChild<QAction*>(QStringLiteral("refresh_action"))->isEnabled());

    m_structures = 3;
    m_files.Refresh();
    ASSERT_FALSE(old.isNull());
    ASSERT_FALSE(edited.isNull());
    EXPECT_EQ(view->MolGroup(), old.data());
    EXPECT_TRUE(edited->IsModified());
    EXPECT_EQ(GroupCount(), 1);
}

// A quick-launch job's log and input kept under a name whose input already
// exists: the user declines to overwrite it, or accepts while the input
// cannot be moved (here a directory stands in the input's place).
struct TempSaveCase
{
    const char* name;
    int answer;
    bool inputMovable;
};

class SaveTempFilesTest : public FileActionTest, public ::testing::WithParamInterface<TempSaveCase>
{
};

TEST_P(SaveTempFilesTest, NoFileIsLostWhenOneIsNotMoved)
{
    const TempSaveCase& c = GetParam();
    const QString job = m_dir.filePath(QStringLiteral("KQL_job"));
    const QString kept = m_dir.filePath(QStringLiteral("kept"));
    ASSERT_TRUE(QDir().mkpath(job));
    ASSERT_TRUE(QDir().mkpath(kept));
    const QString log = File(QStringLiteral("KQL_job/job.log"));
    const QString input = m_dir.filePath(QStringLiteral("KQL_job/job.kjf"));
    if (c.inputMovable)
        File(QStringLiteral("KQL_job/job.kjf"));
    else
        ASSERT_TRUE(QDir().mkpath(input));
    const QString mine = kept + QStringLiteral("/mine.kjf");
    {
        QFile file(mine);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("user's own input\n");
    }
    GApp::AddTempJobDir(job);
    ASSERT_TRUE(Load(log, 6, 1));
    CGraphicView* view = GlobalViewCtrl()->Views().first();
    GlobalViewCtrl()->SetActiveView(view, false, true);
    m_files.Update();

    int questions = 0;
    {
        ScopedModalAnswers restore;
        SetModalAnswerHook([&kept, &questions, &c](QDialog& shown) {
            if (auto* dialog = qobject_cast<QFileDialog*>(&shown)) {
                dialog->selectFile(kept + QStringLiteral("/mine"));
                return int(QDialog::Accepted);
            }
            ++questions;
            return qobject_cast<QMessageBox*>(&shown)->text().contains(QStringLiteral("Overwrite")) ? c.answer : 0;
        });
        QMetaObject::invokeMethod(&m_files, "SaveTempFileGroupSlot");
    }
    GApp::RemoveTempJobDir(job);
    EXPECT_TRUE(QFileInfo::exists(kept + QStringLiteral("/mine.log")));
    // What was not moved stays where it was, and the user's file stays whole.
    EXPECT_TRUE(QFileInfo::exists(input));
    QFile file(mine);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("user's own input\n"));
    EXPECT_EQ(questions, c.inputMovable ? 1 : 2); // the copy's failure is reported
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveTempFilesTest,
                         ::testing::Values(TempSaveCase{"Declined", int(QMessageBox::No), true},
                                           TempSaveCase{"CannotMove", int(QMessageBox::Yes), false}),
                         [](const ::testing::TestParamInfo<TempSaveCase>& info) { return info.param.name; });

TEST_F(FileActionTest, TheRecentFilesMenuListsTheEntriesAndNoneDoesNothing)
{
    QMenu menu;
    m_files.AddToMenu(&menu, false);
    QAction* recent = menu.actions().value(3);
    ASSERT_NE(recent, nullptr);
    ASSERT_NE(recent->menu(), nullptr);
    const std::vector<CFileOpenInfo> entries = GlobalConnCtrl()->RecentFiles();
    emit menu.aboutToShow();
    EXPECT_EQ(recent->isEnabled(), !entries.empty());
    EXPECT_EQ(recent->text(), QStringLiteral("&Recent Files"));
    EXPECT_EQ(menu.actions().value(4)->text(), QStringLiteral("R&elated Files"));
    emit recent->menu()->aboutToShow();
    if (entries.empty()) {
        ASSERT_EQ(recent->menu()->actions().size(), 1);
        EXPECT_EQ(recent->menu()->actions().first()->text(), QStringLiteral("None"));
        recent->menu()->actions().first()->trigger();
        EXPECT_EQ(GroupCount(), 0);
    } else {
        EXPECT_EQ(recent->menu()->actions().size(), int(entries.size()));
    }
}

} // namespace

namespace {

// File > New twenty times, then every window closed: no file connection is
// left open by the new molecules, neither while they live nor after.
TEST_F(FileActionTest, NewGroupsOpenNoFileConnectionThatOutlivesThem)
{
    const int open = GlobalConnCtrl()->ConnectionCount();
    for (int i = 0; i < 20; ++i)
        ASSERT_NE(m_files.NewMolGroup(), nullptr);
    EXPECT_EQ(GroupCount(), 20);
    EXPECT_EQ(GlobalConnCtrl()->ConnectionCount(), open);
    GlobalViewCtrl()->CloseViews(nullptr);
    EXPECT_EQ(GroupCount(), 0);
    EXPECT_EQ(GlobalConnCtrl()->ConnectionCount(), open);
}

// Preferences and Exit store where the builder palette is and whether it
// shows; the stored values are what the next start reads.
// Preferences and Exit store where the builder palette is and whether it
// shows; the settings store then holds what the next start reads.
TEST_F(FileActionTest, PreferencesAndExitStoreThePalettesPlaceAndVisibilityForTheNextStart)
{
    testsupport::ScopedSettingsStore store;
    CPrefRecord& record = GlobalPrefData()->record;
    const CPrefRecord saved = record;
    // The palette's place and visibility as the next start reads them.
    const auto stored = [] {
        EXPECT_TRUE(GlobalPrefData()->SaveRegData(true));
        CAppRegistry* settings = GlobalAppRegistry();
        EXPECT_TRUE(settings->OpenGroup(QStringLiteral("General Preferences"), false));
        int x = -1, y = -1;
        bool shown = false;
        const bool hidden = false;
        settings->ReadInt(QStringLiteral("Builder Location - X"), &x, nullptr);
        settings->ReadInt(QStringLiteral("Builder Location - Y"), &y, nullptr);
        settings->ReadBool(QStringLiteral("Show Builder"), &shown, &hidden);
        settings->CloseAllKeys();
        return std::make_tuple(x, y, shown);
    };
    AppWindow* main = GlobalAppWindow();
    main->show();
    RBuilderDialog* palette = GlobalBuilderDialog();
    palette->show();
    palette->move(123, 145);

    m_files.Preferences();
    delete m_files.PrefDialog();
    EXPECT_EQ(stored(), std::make_tuple(palette->x(), palette->y(), true));

    palette->move(211, 176);
    palette->hide();
    m_files.ExitAction()->setEnabled(false); // stores, but does not end the test program
    m_files.Exit();
    m_files.ExitAction()->setEnabled(true);
    EXPECT_EQ(stored(), std::make_tuple(palette->x(), palette->y(), false));

    main->hide();
    record = saved;
}

TEST_F(FileActionTest, PreferencesMakesOneDialogAndShowsTheGlobalValuesEachTime)
{
    EXPECT_EQ(m_files.PrefDialog(), nullptr);
    m_files.Preferences();
    CPrefDialog* dialog = m_files.PrefDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("pref_dialog"));
    EXPECT_FALSE(dialog->isModal());
    EXPECT_TRUE(dialog->isVisible());
    dialog->reject();
    // A value that changed meanwhile shows on the next opening.
    const int previous = GlobalPrefData()->record.m_MaxRecentFiles;
    GlobalPrefData()->record.m_MaxRecentFiles = previous + 3;
    m_files.Preferences();
    EXPECT_EQ(m_files.PrefDialog(), dialog);
    EXPECT_EQ(dialog->WorkingCopy()->record.m_MaxRecentFiles, previous + 3);
    GlobalPrefData()->record.m_MaxRecentFiles = previous;
    delete dialog;
}

} // namespace
