// Saving a molecule: the name proposed from the file its results came from,
// refusing a name without a writable type, the second engine's input data
// for its setup window only, the saved file becoming the
// molecule's own, an input changed in the editor, and a molecule deleted
// while its input file is edited.

#include "dialogs/common/savemoleculefile.h"

#include "../../rbuilder/resultsupport.h"
#include "dialogs/common/savefilehook.h"
#include "dialogs/preferences/prefdata.h"
#include "dialogs/setup/zddmanager.h"
#include "io/orlex/connectionolxdat.h"
#include "io/results/resultdata.h"
#include "main/jobs/jobcommandcheck.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "testsupport.h"
#include "utils/core/modalanswer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Plays the save dialog with act and answer; records the text of every
// message box and closes it.
class SavePlayer
{
public:
    SavePlayer(std::function<void(CSaveFileHook&)> act, int answer)
    {
        SetModalAnswerHook([this, act, answer](QDialog& shown) {
            if (auto* box = qobject_cast<QMessageBox*>(&shown)) {
                boxes << box->text();
                return 0;
            }
            auto* hook = qobject_cast<CSaveFileHook*>(&shown);
            if (!hook)
                return 0;
            caption = hook->windowTitle();
            proposed = hook->selectedFiles();
            act(*hook);
            return answer;
        });
    }
    // The hook before this one comes back with it.
    testsupport::ScopedModalAnswers restoreOnExit;
    QStringList boxes;
    QString caption;
    QStringList proposed;
};

class SaveMoleculeFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
        testatomlist::Fill(*m_molecule->GetAtomList(), {{6, 0, 0, 0}, {8, 1.2, 0, 0}});
    }
    void TearDown() override
    {
        delete m_molecule.data();
        testresults::CloseAllConnections();
        QDir::setCurrent(m_previous);
    }
    // The molecule takes a structure read from a file of that type.
    void ReadFrom(const QString& name, int type)
    {
        CConnection* connection
            = testresults::OpenRecords(type, 0, {testresults::Record({{6, 0, 0, 0}, {8, 1.2, 0, 0}})}, name);
        ASSERT_NE(connection, nullptr);
        m_molecule->SetResultData(connection->GetResultData(1), false, true);
    }
    QString Save(int& type, bool edit = false)
    {
        return SaveMoleculeFile(nullptr, nullptr, QString(), type, QStringLiteral("Save Input File"), edit, false,
                                false, m_molecule, true, nullptr);
    }

    testsupport::ScopedMessageCapture m_quiet;
    QTemporaryDir m_dir;
    QString m_previous = QDir::currentPath();
    QPointer<CMolecule> m_molecule = new CMolecule;
};

TEST_F(SaveMoleculeFileTest, AMoleculeFromALogProposesItsNameAsInputAndPassesTheCaption)
{
    ReadFrom(m_dir.filePath(QStringLiteral("run.log")), 6);
    SavePlayer player([](CSaveFileHook&) {}, QDialog::Rejected);
    int type = 0;
    EXPECT_TRUE(Save(type).isEmpty());
    EXPECT_EQ(player.proposed, QStringList{m_dir.filePath(QStringLiteral("run.kjf"))});
    EXPECT_EQ(type, 5);
    EXPECT_EQ(player.caption, QStringLiteral("Save Input File"));
}

TEST_F(SaveMoleculeFileTest, ANameWithoutATypeUnderAllFilesIsRefused)
{
    SavePlayer player(
        [](CSaveFileHook& hook) {
            hook.selectNameFilter(QStringLiteral("All Files (*.*)"));
            hook.selectFile(QStringLiteral("mol"));
        },
        QDialog::Accepted);
    int type = 0;
    EXPECT_TRUE(Save(type).isEmpty());
    ASSERT_EQ(player.boxes.size(), 1);
    EXPECT_TRUE(player.boxes[0].contains(QStringLiteral("Bad file name or unknown file type")));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("mol"))));
}

TEST_F(SaveMoleculeFileTest, OnlyTheSecondEnginesSetupWindowSavesItsInputData)
{
    auto* manager = new CZDDManager;
    m_molecule->SetZDDManager(manager);
    manager->ActiveData();
    QWidget orlexSetup;
    const QString expected = m_dir.filePath(QStringLiteral("run.dat"));
    for (const bool fromSetup : { true, false }) {
        SCOPED_TRACE(fromSetup);
        // The proposal is taken as it stands; without the setup window it
        // has no ".dat" to take, and the user types one.
        SavePlayer player(
            [fromSetup](CSaveFileHook& hook) {
                if (!fromSetup)
                    hook.selectFile(QStringLiteral("run.dat"));
            },
            QDialog::Accepted);
        int type = 1;
        const QString saved
            = SaveMoleculeFile(nullptr, fromSetup ? &orlexSetup : nullptr, m_dir.filePath(QStringLiteral("run.kjf")),
                               type, QStringLiteral("Save Orlex Input File"), false, false, false, m_molecule, true,
                               nullptr);
        if (!fromSetup) {
            EXPECT_TRUE(saved.isEmpty());
            ASSERT_EQ(player.boxes.size(), 1);
            EXPECT_TRUE(player.boxes[0].contains(QStringLiteral("Bad file name or unknown file type")));
            continue;
        }
        EXPECT_EQ(player.proposed, QStringList{ expected });
        EXPECT_EQ(QFileInfo(saved).absoluteFilePath(), expected);
        EXPECT_EQ(type, 1);
        // What was written is the molecule, as the input-data reader takes it.
        CConnectionOlxDat reader(expected, CFileOpenInfo(expected, 1, 0));
        EXPECT_FALSE(reader.TakeResultMessage());
        ASSERT_EQ(reader.RecordCount(), 1);
        EXPECT_EQ(reader.GetResultData(1)->atomList->Count(), 2);
        // No reader of the file is switched on: it is not made the
        // molecule's own.
        EXPECT_EQ(m_molecule->ResultData(), nullptr);
        EXPECT_EQ(m_molecule->GetAtomList()->Count(), 2);
    }
    EXPECT_TRUE(QFileInfo::exists(expected));
}

TEST_F(SaveMoleculeFileTest, TheSavedFileBecomesTheMoleculesOwn)
{
    SavePlayer player(
        [](CSaveFileHook& hook) {
            hook.selectNameFilter(QStringLiteral("Sybyl Mol2 Files (*.mol2 *.ml2)"));
            hook.selectFile(QStringLiteral("mol"));
        },
        QDialog::Accepted);
    int type = 0;
    const QString saved = Save(type);
    const QString expected = m_dir.filePath(QStringLiteral("mol.mol2"));
    EXPECT_EQ(QFileInfo(saved).absoluteFilePath(), expected);
    EXPECT_EQ(type, 20);
    ASSERT_TRUE(QFileInfo::exists(expected));
    ASSERT_NE(m_molecule->ResultData(), nullptr);
    EXPECT_EQ(QFileInfo(m_molecule->ResultData()->FileName(true)).absoluteFilePath(), expected);
    EXPECT_EQ(m_molecule->ResultData()->FileType(), 20);
    EXPECT_FALSE(m_molecule->ChangedSinceLoad());
    EXPECT_EQ(m_molecule->GetAtomList()->Count(), 2);
}

// A molecule holding more than a structure file keeps: a dummy atom, or a
// cell. Saving it must not trade the molecule for what the file reads back.
struct KeptCase
{
    const char* name;
    const char* filter;
    bool dummy;
    int lattice;
};

class SaveKeepsTheMolecule : public SaveMoleculeFileTest, public ::testing::WithParamInterface<KeptCase>
{
};

TEST_P(SaveKeepsTheMolecule, WhatTheFileCannotHoldStaysInTheMolecule)
{
    const KeptCase& c = GetParam();
    if (c.dummy)
        testatomlist::Fill(*m_molecule->GetAtomList(), {{6, 0, 0, 0}, {110, 0, 1, 0}, {8, 1.2, 0, 0}});
    if (c.lattice > 0)
        m_molecule->GetPBCData()->SetLatticeDimension(c.lattice, false);
    const int atoms = m_molecule->GetAtomList()->Count();
    const QString filter = QLatin1String(c.filter);
    SavePlayer player(
        [filter](CSaveFileHook& hook) {
            hook.selectNameFilter(filter);
            hook.selectFile(QStringLiteral("kept"));
        },
        QDialog::Accepted);
    int type = 0;
    EXPECT_FALSE(Save(type).isEmpty());
    EXPECT_EQ(m_molecule->GetAtomList()->Count(), atoms);
    if (c.dummy) {
        EXPECT_EQ(m_molecule->GetAtomList()->AtomAt(1)->AtomicNumber(), 110);
    }
    EXPECT_EQ(m_molecule->GetPBCData()->LatticeDimension(), c.lattice);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SaveKeepsTheMolecule,
                         ::testing::Values(KeptCase{"DummyMol2", "Sybyl Mol2 Files (*.mol2 *.ml2)", true, 0},
                                           KeptCase{"DummyMDL", "MDL Files (*.mol *.rxn *.sdf)", true, 0},
                                           KeptCase{"CellMol2", "Sybyl Mol2 Files (*.mol2 *.ml2)", false, 3}),
                         [](const ::testing::TestParamInfo<KeptCase>& info) { return info.param.name; });

// Saving leaves the molecule as it is (see savemoleculewriters_test.cpp);
// an input the user changes in the editor after saving is what the molecule
// then holds.
TEST_F(SaveMoleculeFileTest, AnInputChangedInTheEditorIsTakenByTheMolecule)
{
    SavePlayer player([](CSaveFileHook& hook) { hook.selectFile(QStringLiteral("job.kjf")); }, QDialog::Accepted);
    const QString editor = m_dir.filePath(QStringLiteral("editor.sh"));
    QFile script(editor);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nsed -i 's/^ O / S /' \"$1\"\n");
    script.close();
    CPrefRecord& preferences = GlobalPrefData()->record;
    const CPrefRecord previous = preferences;
    preferences.m_ExecutionMode[FileEditorJobKind] = CustomExecution;
    preferences.m_CustomCommandLine[FileEditorJobKind] = QStringLiteral("/bin/sh \"%1\" @INFILE").arg(editor);
    ASSERT_TRUE(CheckEditorCommand(true));
    int type = 5;
    const QString saved = Save(type, true);
    preferences = previous;
    CheckEditorCommand(true);
    EXPECT_FALSE(saved.isEmpty());
    ASSERT_EQ(m_molecule->GetAtomList()->Count(), 2);
    EXPECT_EQ(m_molecule->GetAtomList()->AtomAt(1)->AtomicNumber(), 16);
}

TEST_F(SaveMoleculeFileTest, AMoleculeDeletedWhileItsInputIsEditedIsLeftAloneAndNothingCountsAsSaved)
{
    SavePlayer player([](CSaveFileHook& hook) { hook.selectFile(QStringLiteral("job.kjf")); }, QDialog::Accepted);
    // The editor stays a second; meanwhile the molecule goes.
    CPrefRecord& preferences = GlobalPrefData()->record;
    const CPrefRecord previous = preferences;
    preferences.m_ExecutionMode[FileEditorJobKind] = CustomExecution;
    preferences.m_CustomCommandLine[FileEditorJobKind]
        = QStringLiteral("/bin/sh \"%1\" @INFILE").arg(testsupport::TestDataPath(QStringLiteral("main/stubeditor.sh")));
    ASSERT_TRUE(CheckEditorCommand(true));
    qputenv("VX_TEST_STAY", "1");
    QTimer::singleShot(100, [this] { delete m_molecule.data(); });
    int type = 5;
    EXPECT_TRUE(Save(type, true).isEmpty());
    qunsetenv("VX_TEST_STAY");
    preferences = previous;
    CheckEditorCommand(true);
    EXPECT_TRUE(m_molecule.isNull());
    EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(QStringLiteral("job.kjf"))));
}

} // namespace
