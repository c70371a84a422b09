// The frequency-reanalysis run of the formatted-checkpoint reader: the
// report's selection lines, its failures and the run on a stub utility.

#include "io/engine/connectionkfchk.h"

#include "../stubutility.h"
#include "io/connection/connectionfactory.h"
#include "io/results/duvarresultdata.h"
#include "io/results/vibdata.h"
#include "main/jobs/freqjob.h"
#include "testsupport.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The tests load a copy of this checkpoint, made in SetUp, so that nothing a run does to its file
// can reach the fixture.
const QString WaterFile = QStringLiteral(VELORIX_TEST_DATA_DIR "/io/kfchk/water.fchk");
const QString ReportFile = QStringLiteral(VELORIX_TEST_DATA_DIR "/io/kfchk/vibscan.frq");

QByteArray ReportText()
{
    QFile file(ReportFile);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Gives each test a reader already loaded from its own water.fchk in a temporary directory. A test
// then feeds it a report, either by calling the slot through Deliver or by starting RunVibScan on
// a stub, and looks at the signal, the boxes and the stored modes.
class VibScanReader : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Dir.isValid());
        m_Water = m_Dir.filePath(QStringLiteral("water.fchk"));
        ASSERT_TRUE(QFile::copy(WaterFile, m_Water));
        // The factory returns the base type, so ownership leaves through release() and enters the
        // derived pointer. A null cast means that file code 8 gave some other reader, and the
        // set-up stops there.
        std::unique_ptr<CConnection> reader = NewConnection(8, m_Water, CFileOpenInfo(m_Water, 8, 0), true);
        m_Reader.reset(dynamic_cast<CConnectionKFCHK*>(reader.release()));
        ASSERT_NE(m_Reader, nullptr);
        // No message means the checkpoint itself was read, so a failure seen later belongs to the
        // report.
        ASSERT_EQ(m_Reader->TakeResultMessage(), nullptr);
    }

    // A job that has "ended" with its report, handed to the reader's slot.
    bool Deliver(const QByteArray& report, int status, QString* output = nullptr)
    {
        // The job is not started here. It supplies the path where the slot looks for the report,
        // and it stays alive through the direct slot call below.
        CFreqJob job(m_Water, m_Dir.path(), true);
        QFile file(job.OutputFileName());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(report);
        file.close();
        if (output)
            *output = job.OutputFileName();
        // The spy must be connected before the slot is called: the signal is expected during that
        // call, and no event loop runs afterwards.
        QSignalSpy result(m_Reader.get(), &CConnectionKFCHK::NewVibDataSignal);
        m_Reader->VibScanDoneSlot(&job, status);
        EXPECT_EQ(result.count(), 1);
        // The count is tested again because EXPECT_EQ does not end the function, and front() must
        // not be called on an empty list.
        return result.count() == 1 && result.front().at(0).toBool();
    }

    CVibData* Modes() const { return m_Reader->GetResultData(1)->AsDuvarResultData()->VibData(0); }

    QTemporaryDir m_Dir;
    QString m_Water;
    std::unique_ptr<CConnectionKFCHK> m_Reader;
};

struct SelectionCase
{
    const char* name;
    const char* lines; // put before the report's mode table
    std::vector<int> modes;
    std::vector<int> atoms;
    double threshold;
};

class VibScanSelections : public VibScanReader, public ::testing::WithParamInterface<SelectionCase>
{
};

TEST_P(VibScanSelections, AreKeptWithTheModes)
{
    testsupport::ScopedModalAnswers boxes;
    QString output;
    // The selection lines go in front of a complete report, so the modes must load even when a
    // line is unreadable or its list is dropped.
    ASSERT_TRUE(Deliver(QByteArray(GetParam().lines) + ReportText(), CFreqJob::Succeeded, &output));
    EXPECT_TRUE(boxes.Asked().empty());
    EXPECT_FALSE(QFile::exists(output));
    const CVibData* modes = Modes();
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->modeSelection, GetParam().modes);
    EXPECT_EQ(modes->atomSelection, GetParam().atoms);
    EXPECT_DOUBLE_EQ(modes->selectionThreshold, GetParam().threshold);
}

// The lists keep the order of the report. For "3,1,3,1-2" the range expands to 3,1,3,1,2 and each
// later repeat is dropped, which leaves 3,1,2. A threshold of 0.5 is expected wherever the report
// gives none that can be read.
INSTANTIATE_TEST_SUITE_P(
    Reports, VibScanSelections,
    ::testing::Values(
        SelectionCase{ "none", "", {}, {}, 0.5 },
        SelectionCase{ "thresholdWithExponentD", " FndNMo: Thresh= 1.0D-01\n", {}, {}, 0.1 },
        SelectionCase{ "unreadableThreshold", " FndNMo: Thresh= x.y\n", {}, {}, 0.5 },
        SelectionCase{ "modesAfterThresholdIgnored", " NorSel: MapVib= 1,2\n FndNMo: Thresh= 1.0D-01\n NorSel: 3\n",
                       { 1, 2 }, {}, 0.1 },
        SelectionCase{ "repeatsKeptOnceInFirstOrder", " NorSel: 3,1,3,1-2\n AtmSel: IAtLst= 2,2,1\n", { 3, 1, 2 },
                       { 2, 1 }, 0.5 },
        SelectionCase{ "modesByValue", " AtmSel: IVal= 2\n", { 2 }, {}, 0.5 },
        // Water has nine coordinates: a longer list is damage, not a choice.
        SelectionCase{ "hugeRangeDropped", " NorSel: 1-2000000000\n", {}, {}, 0.5 }),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

struct VibScanFailureCase
{
    const char* name;
    int status;
    bool withReport;
    const char* box;
};

class VibScanFailures : public VibScanReader, public ::testing::WithParamInterface<VibScanFailureCase>
{
};

TEST_P(VibScanFailures, AreToldInABoxAndSignalledFalse)
{
    testsupport::ScopedModalAnswers boxes;
    // A report cut before the mode table.
    const QByteArray report = GetParam().withReport ? QByteArray(" NorSel: 1\n Harmonic frequencies\n") : QByteArray();
    QString output;
    EXPECT_FALSE(Deliver(report, GetParam().status, &output));
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].caption, QStringLiteral("Running Vibscan"));
    EXPECT_EQ(boxes.Asked()[0].text, QString::fromLatin1(GetParam().box));
    // Only a report that was read is removed.
    EXPECT_EQ(QFile::exists(output), GetParam().status != CFreqJob::Succeeded);
    // After a killed or failed run the report is still there and is cleared away here; in the
    // other cases it is already gone and the call does nothing.
    QFile::remove(output);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, VibScanFailures,
    ::testing::Values(
        VibScanFailureCase{ "killed", CFreqJob::Killed, true, "Vibscan killed:  will have no vibration data" },
        VibScanFailureCase{ "failed", CFreqJob::Failed, true, "Vibscan failed:  will have no vibration data" },
        VibScanFailureCase{ "emptyReport", CFreqJob::Succeeded, false,
                     "Failed to read vibscan output:  will have no vibration data" },
        VibScanFailureCase{ "noModeTable", CFreqJob::Succeeded, true,
                     "Failed to read vibscan output:  will have no vibration data" }),
    [](const ::testing::TestParamInfo<VibScanFailureCase>& info) { return std::string(info.param.name); });

TEST_F(VibScanReader, KilledRunLeavesTheReportUntouched)
{
    testsupport::ScopedModalAnswers boxes;
    QString output;
    Deliver(ReportText(), CFreqJob::Killed, &output);
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), ReportText());
    file.remove();
}

TEST_F(VibScanReader, WithoutTheUtilityNothingRuns)
{
    testsupport::ScopedModalAnswers boxes;
    StubUtility other(QStringLiteral("ptxconv"), "exit 0");
    EXPECT_FALSE(m_Reader->RunVibScan({}, {}, 0, false, false, false, QString()));
    ASSERT_EQ(boxes.Asked().size(), 1u);
    EXPECT_EQ(boxes.Asked()[0].caption, QStringLiteral("Running Vibscan"));
    EXPECT_EQ(boxes.Asked()[0].text, QStringLiteral("Can't find Korvane vibscan utility.\nWill have no vibration data"));
}

TEST_F(VibScanReader, RunOnTheUtilityFillsTheModesAndKeepsTheFile)
{
    testsupport::ScopedModalAnswers boxes;
    // The stub first swallows its standard input, so that a process writing to it does not meet a
    // closed pipe, and then prints the fixture report as its result.
    StubUtility utility(QStringLiteral("vibscan"), "cat > /dev/null; cat '" + ReportFile.toUtf8() + "'");
    QSignalSpy result(m_Reader.get(), &CConnectionKFCHK::NewVibDataSignal);
    ASSERT_TRUE(m_Reader->RunVibScan({}, {}, 0, false, false, false, QString()));
    // The signal may come before RunVibScan returns or later from the event loop. The count covers
    // the first case, and wait() covers the second for up to 20 seconds.
    ASSERT_TRUE(result.count() == 1 || result.wait(20000));
    EXPECT_TRUE(result.front().at(0).toBool());
    EXPECT_TRUE(boxes.Asked().empty());
    ASSERT_NE(Modes(), nullptr);
    EXPECT_TRUE(QFile::exists(m_Water));
}

} // namespace
