// The checkpoint check before a job: the old checkpoint copied beside the new
// input, a relative checkpoint name resolved against the input's directory,
// and the question about a missing checkpoint that the guess needs.

#include "utils/core/chkfilecheck.h"

#include "../../rbuilder/resultsupport.h"
#include "testsupport.h"

#include "dialogs/setup/duvardialogdata.h"
#include "rbuilder/molecule/molecule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testsupport::ScopedMessageCapture;
using testsupport::ScopedModalAnswers;

namespace {

class ChkFileCheck : public ::testing::Test
{
protected:
    void TearDown() override { testresults::CloseAllConnections(); }

    QString Path(const QString& name) const { return QDir::cleanPath(m_dir.filePath(name)); }
    static void Write(const QString& name, const QByteArray& content)
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // The molecule read from "old/run.log" of the temporary directory.
    void ReadFromLog()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("old"));
        CResultData* record = testresults::EngineRecord({ { 2, 0, 0, 0 } });
        ASSERT_NE(testresults::OpenRecords(6, 0, { record }, Path(QStringLiteral("old/run.log"))), nullptr);
        m_molecule.SetResultData(record, false, true);
    }
    CDuvarDialogData* Job() { return m_molecule.GetDuvarDialogData(); }

    ScopedMessageCapture m_quiet;
    QTemporaryDir m_dir;
    CMolecule m_molecule;
};

TEST_F(ChkFileCheck, WithoutAMoleculeTheJobMayNotGoOn)
{
    ScopedModalAnswers answers;
    CChkFileCheck check(nullptr);
    EXPECT_FALSE(check.PrepareForJob(QStringLiteral("/x/a.com"), 5, 2));
    EXPECT_TRUE(answers.Asked().empty());
}

TEST_F(ChkFileCheck, TheOldCheckpointIsCopiedBesideAnEngineInput)
{
    ReadFromLog();
    // The copied checkpoint is named after the job's parent file, run.log.
    Job()->SetCopyExistingCheckpoint();
    Write(Path(QStringLiteral("old/run.chk")), "orbitals");
    ScopedModalAnswers answers;
    CChkFileCheck check(&m_molecule);
    ASSERT_TRUE(check.CopiesExistingCheckpoint());
    EXPECT_TRUE(check.PrepareForJob(Path(QStringLiteral("new.com")), 5, 2));
    EXPECT_EQ(check.ChkFileName(), Path(QStringLiteral("new.chk")));
    QFile copy(Path(QStringLiteral("new.chk")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("orbitals"));
    EXPECT_TRUE(answers.Asked().empty());
}

TEST_F(ChkFileCheck, ARelativeNameLiesBesideTheInputForOtherFileTypes)
{
    ReadFromLog();
    // The copied checkpoint is named after the job's parent file, run.log.
    Job()->SetCopyExistingCheckpoint();
    Write(Path(QStringLiteral("old/run.chk")), "orbitals");
    CChkFileCheck check(&m_molecule);
    EXPECT_TRUE(check.PrepareForJob(Path(QStringLiteral("new.kjf")), 6, 2));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("new.chk"))));
    EXPECT_EQ(check.ChkFileName(), Path(QStringLiteral("run.chk")));
}

TEST_F(ChkFileCheck, ANoToTheCopyQuestionEndsTheCheckBeforeAnyOtherQuestion)
{
    ReadFromLog();
    // The new input lies in a folder that does not exist, so the copy fails
    // and is asked about; the guess then needs the new checkpoint, which is
    // missing too.
    Job()->SetCopyExistingCheckpoint();
    Job()->m_guessType = 3;
    Write(Path(QStringLiteral("old/run.chk")), "orbitals");
    ScopedModalAnswers answers({ 0x10000, 0x4000 }); // No, then Yes
    CChkFileCheck check(&m_molecule);
    EXPECT_FALSE(check.PrepareForJob(Path(QStringLiteral("missing/new.com")), 5, 2));
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_TRUE(answers.Asked()[0].text.startsWith(QStringLiteral("Could not copy the checkpoint file:")));
}

TEST(ChkFileCheckClosing, AMoleculeClosedDuringTheCopyQuestionEndsTheCheck)
{
    ScopedMessageCapture quiet;
    QTemporaryDir dir;
    auto* molecule = new CMolecule;
    molecule->GetDuvarDialogData()->SetCopyExistingCheckpoint();
    molecule->GetDuvarDialogData()->m_guessType = 3;
    CChkFileCheck check(molecule);
    // Without a checkpoint to copy from, the copy fails and is asked about;
    // the molecule is closed while the question is open.
    ScopedModalAnswers answers({ 0x4000, 0x4000 }); // Yes, Yes
    answers.SetInspector([&molecule](QDialog&) {
        delete molecule;
        molecule = nullptr;
    });
    EXPECT_FALSE(check.PrepareForJob(QDir(dir.path()).filePath(QStringLiteral("missing/new.com")), 5, 2));
    EXPECT_EQ(answers.Asked().size(), 1u);
    delete molecule;
}

struct GuessCase
{
    const char* name;
    int buttonSet;
    int answer;
    bool goOn;
};

class ChkFileCheckGuess : public ChkFileCheck, public ::testing::WithParamInterface<GuessCase>
{
};

TEST_P(ChkFileCheckGuess, AMissingCheckpointForGuessReadAsksAndTheAnswerDecides)
{
    ASSERT_TRUE(Job()->SetCheckpointFileName(Path(QStringLiteral("missing.chk"))));
    Job()->m_guessType = 3;
    ScopedModalAnswers answers({ GetParam().answer });
    CChkFileCheck check(&m_molecule);
    EXPECT_EQ(check.PrepareForJob(Path(QStringLiteral("job.com")), 5, GetParam().buttonSet), GetParam().goOn);
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Korvane Checkpoint File"));
    EXPECT_TRUE(answers.Asked()[0].text.startsWith(QStringLiteral("\"Guess=Read\" and \"%chk=")));
}

// Standard button codes of the answer hook: Yes 0x4000, No 0x10000, OK 0x400.
INSTANTIATE_TEST_SUITE_P(Answers, ChkFileCheckGuess,
                         ::testing::Values(GuessCase{ "Yes", 2, 0x4000, true }, GuessCase{ "No", 2, 0x10000, false },
                                           GuessCase{ "OnlyInformed", 1, 0x400, false }),
                         [](const ::testing::TestParamInfo<GuessCase>& info) { return std::string(info.param.name); });

} // namespace
