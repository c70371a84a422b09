/*
 * Checks how a connection to a result file allocates and owns its records, reads lines, and finds
 * the files that belong to it. A small subclass lets the tests set counts and records directly
 * instead of parsing a file. Steps that can fail return a CError pointer, null on success; the
 * connection keeps the outcome until TakeResultMessage hands it over. Record numbers start at 1.
 * Tests that read a file write it to a temporary directory first and call OpenFile before any
 * reading.
 */
#include "io/connection/connection.h"
#include "io/results/duvarresultdata.h"
#include "io/results/resultdata.h"
#include "main/app/gapp.h"
#include "rbuilder/atoms/atomlist.h"
#include "testsupport.h"
#include "utils/text/markerset.h"

#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

// A connection whose records and file-type code a test sets directly.
class CTestConnection : public CConnection
{
public:
    explicit CTestConnection(const QString& path = QString(), int fileType = 5)
        : CConnection(path, CFileOpenInfo(path, fileType, 0), true)
    {
        m_FileType = fileType;
    }
    // Sets only the number, without creating records, which is the state AllocateResultData starts
    // from.
    void SetRecordCount(int count) { m_RecordCount = count; }
    // InstallRecord fills a slot by index, so an empty slot is appended first, and the count is
    // then brought in line with the array. The connection owns the new record; the returned
    // pointer is for looking at and setting fields unless the record is taken.
    CDuvarResultData* AddDuvarRecord()
    {
        m_Records.push_back(nullptr);
        auto* record = new CDuvarResultData();
        InstallRecord(m_Records.size() - 1, record);
        m_RecordCount = int(m_Records.size());
        return record;
    }
};

void WriteFile(const QString& path, const QByteArray& text)
{
    // The file is closed when this goes out of scope, so the text is on disk before the caller
    // opens it. A failed ASSERT leaves only this helper, not the test that called it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// ---- Large files

struct LargeFileCase
{
    int structures;
    int answer;        // the user's button, when asked
    bool asked;
    bool cancelled;
};

class LargeFileTest : public ::testing::TestWithParam<LargeFileCase>
{
};

TEST_P(LargeFileTest, AsksAboveFiveThousandStructuresAndNoCancels)
{
    const LargeFileCase& c = GetParam();
    CTestConnection connection(QStringLiteral("/data/run.log"), 6);
    connection.SetRecordCount(c.structures);
    // Supplies the button in advance so that no message box waits for a user, and records what was
    // asked. It must exist before the allocation below, which is where the question comes up.
    testsupport::ScopedModalAnswers answers({c.answer});
    CError* message = connection.AllocateResultData();

    // The limit itself is still accepted: 5000 structures raise no question, 5001 do.
    EXPECT_EQ(answers.Asked().size(), c.asked ? 1u : 0u);
    if (c.asked) {
        EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Warning:  Large Number of Molecules"));
        EXPECT_EQ(answers.Asked()[0].text,
                  QStringLiteral("File:  /data/run.log\nFile contains %1 geometries and so may be difficult to read "
                                 "in.\nDo you wish to continue?")
                      .arg(c.structures));
    }
    // Answering No is a choice and not a failure, so the outcome is only Information, and the
    // record count falls back to 0 so that nothing is taken for loaded.
    if (c.cancelled) {
        ASSERT_NE(message, nullptr);
        std::unique_ptr<CError> outcome = connection.TakeResultMessage();
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->Severity(), CError::Information);
        EXPECT_EQ(outcome->Text(), QStringLiteral("File will not be opened:  /data/run.log"));
        EXPECT_EQ(connection.RecordCount(), 0);
    } else {
        EXPECT_EQ(message, nullptr);
        EXPECT_EQ(connection.RecordCount(), c.structures);
        // Each run ends on the last record, whose stored number must equal the 1-based number used
        // to fetch it.
        EXPECT_EQ(connection.GetResultData(c.structures)->structureNumber, c.structures);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, LargeFileTest,
                         ::testing::Values(LargeFileCase{5000, QMessageBox::No, false, false},
                                           LargeFileCase{5001, QMessageBox::No, true, true},
                                           LargeFileCase{5001, QMessageBox::Yes, true, false}));

// ---- Records

TEST(ConnectionRecordsTest, SingleEmptyStructureSurvivesValidation)
{
    CTestConnection connection;
    // An empty record is kept when it is the only one; the next test shows that it is dropped when
    // another record has atoms.
    connection.AddDuvarRecord();
    EXPECT_EQ(connection.ValidateResults(), nullptr);
    EXPECT_EQ(connection.RecordCount(), 1);
}

TEST(ConnectionRecordsTest, EmptyOneOfTwoStructuresIsDroppedWithTheWarning)
{
    CTestConnection connection;
    CDuvarResultData* empty = connection.AddDuvarRecord();
    CDuvarResultData* full = connection.AddDuvarRecord();
    (void)empty;
    // Atoms and a coordinate source are what set this record apart from the empty one. The pointer
    // to the empty one is not used after validation, which removes that record.
    full->atomList->Reset(2);
    full->atomList->SetCoordinateSource(4);

    CError* warning = connection.ValidateResults();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->Severity(), CError::Warning);
    EXPECT_EQ(warning->Text(), QStringLiteral("Incomplete structures were deleted.\nMay be a restarted or incomplete job."));
    EXPECT_EQ(connection.RecordCount(), 1);
    EXPECT_EQ(connection.StructureCount(), 1);
    // The remaining record moves up: it was number 2 and is now found, and numbered, as 1. A
    // record number kept from before validation may therefore be out of date.
    EXPECT_EQ(connection.GetResultData(1), full);
    EXPECT_EQ(full->structureNumber, 1);
}

TEST(ConnectionRecordsTest, IndexOutsideTheRecordsGivesTheCurrentOrFirstRecord)
{
    CTestConnection connection;
    // With no records at all the result is null, so callers have to check for it.
    EXPECT_EQ(connection.GetResultData(0), nullptr);
    CDuvarResultData* first = connection.AddDuvarRecord();
    CDuvarResultData* second = connection.AddDuvarRecord();
    // Numbers outside 1 to 2 still give a record here: 0 gives the first, and 7 gives the second,
    // which the lookup before it had returned.
    EXPECT_EQ(connection.GetResultData(0), first);
    EXPECT_EQ(connection.GetResultData(2), second);
    EXPECT_EQ(connection.GetResultData(7), second);
}

TEST(ConnectionRecordsTest, TakenRecordOutlivesTheConnectionAndOthersGoWithIt)
{
    // Held by pointer so that the connection can be destroyed in the middle of the test while the
    // taken record lives on.
    auto connection = std::make_unique<CTestConnection>();
    CDuvarResultData* taken = connection->AddDuvarRecord();
    connection->AddDuvarRecord(); // deleted with the connection (leak checker)
    ASSERT_TRUE(connection->TakeResultData(taken));
    // The spy has to be attached before the reset, because the signal is sent while the connection
    // is being destroyed.
    QSignalSpy closing(connection.get(), &CConnection::ClosingSignal);
    connection.reset();
    EXPECT_EQ(closing.count(), 1);
    // Taking the record made the test responsible for deleting it. By now its link to the
    // connection has been cleared, so it can be used and destroyed without reaching a dead object.
    std::unique_ptr<CResultData> owned(taken);
    EXPECT_EQ(owned->Connection(), nullptr);
    EXPECT_FALSE(owned->FileExists());
}

TEST(ConnectionRecordsTest, DeletedTakenRecordLeavesTheArray)
{
    CTestConnection connection;
    CDuvarResultData* first = connection.AddDuvarRecord();
    ASSERT_TRUE(connection.TakeResultData(first));
    // Taking a record passes on ownership but does not remove it: the connection still finds it
    // under its number.
    EXPECT_EQ(connection.GetResultData(1), first);
    // Deleting a taken record empties its slot, so the lookup gives null and not a dangling
    // pointer.
    delete first;
    EXPECT_EQ(connection.GetResultData(1), nullptr);
    CDuvarResultData stranger;
    // A record that was not installed here is refused, so true from TakeResultData also confirms
    // that the record belonged to this connection.
    EXPECT_FALSE(connection.TakeResultData(&stranger));
}

TEST(ConnectionRecordsTest, DipoleIsComparedWithTheNuclearChargeMoment)
{
    CTestConnection connection;
    CDuvarResultData* record = connection.AddDuvarRecord();
    // O at (0, 0, 1), two H at (+-1, 0, 0): sum of Z r = (1 - 1, 0, 8 * 1).
    record->atomList->Reset(3);
    record->atomList->AtomAt(0)->Set(8, 0.0, 0.0, 1.0);
    record->atomList->AtomAt(1)->Set(1, 1.0, 0.0, 0.0);
    record->atomList->AtomAt(2)->Set(1, -1.0, 0.0, 0.0);
    record->atomList->SetCoordinateSource(4);
    record->dipoleMagnitude = 10.0;
    record->dipole = {1.0, 2.0, 3.0};

    EXPECT_EQ(connection.ProcessResults(false), nullptr);
    EXPECT_DOUBLE_EQ(record->nuclearChargeSum[0], 0.0);
    EXPECT_DOUBLE_EQ(record->nuclearChargeSum[2], 8.0);
    EXPECT_DOUBLE_EQ(record->nuclearChargeSumLength, 8.0);
    // The magnitudes are subtracted as plain numbers, 10 - 8 = 2. This is not the length of the
    // vector difference (1, 2, 3) - (0, 0, 8) = (1, 2, -5), which would be about 5.48.
    EXPECT_DOUBLE_EQ(record->dipoleMagnitudeMinusNuclear, 2.0);
    EXPECT_DOUBLE_EQ(record->dipoleMinusNuclear[1], 2.0);
    EXPECT_DOUBLE_EQ(record->dipoleMinusNuclear[2], -5.0);
}

// ---- Files

TEST(ConnectionFileTest, FileThatCannotBeOpenedFailsWithoutALineNumber)
{
    CTestConnection connection(QStringLiteral("/nonexistent/run.log"), 6);
    CError* error = connection.OpenFile();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Text(), QStringLiteral("Failed to open file:  /nonexistent/run.log"));
    // No line had been read when opening failed, so the line number is -1 and the final message
    // names the file without a line.
    EXPECT_EQ(error->LineNumber(), -1);
    std::unique_ptr<CError> outcome = connection.TakeResultMessage();
    // The returned error holds the bare text, while the outcome taken afterwards has the function
    // name in front and the file path behind.
    EXPECT_EQ(outcome->Text(), QStringLiteral("CConnection::OpenFile()\nFailed to open file:  /nonexistent/run.log\n"
                                              "File:  /nonexistent/run.log"));
}

TEST(ConnectionFileTest, GenericConnectionReportsOneStructureAndNoRecords)
{
    // Braces are needed: with round brackets the compiler would read this line as the declaration
    // of a function.
    CConnectionGEN connection{CFileOpenInfo()};
    EXPECT_EQ(connection.TakeResultMessage(), nullptr);
    // The structure count and the record count are separate figures; this kind of connection
    // reports one structure without holding a record for it.
    EXPECT_EQ(connection.StructureCount(), 1);
    EXPECT_EQ(connection.RecordCount(), 0);
    EXPECT_EQ(connection.FileType(), 0);
    EXPECT_TRUE(connection.DeleteWhenReleased());
}

TEST(ConnectionFileTest, RenameSignalsBothPathsAndReadsTheNewFile)
{
    QTemporaryDir dir;
    const QString oldPath = dir.filePath(QStringLiteral("a.log"));
    const QString newPath = dir.filePath(QStringLiteral("b.log"));
    WriteFile(oldPath, "old\n");
    WriteFile(newPath, "new\n");
    CTestConnection connection(oldPath, 6);
    QSignalSpy renamed(&connection, &CConnection::FileRenamedSignal);
    // The rename only has to change the path: both files exist already, and the open that follows
    // must read the text of the new one.
    connection.Rename(newPath);
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed[0][0].toString(), oldPath);
    EXPECT_EQ(renamed[0][1].toString(), newPath);
    ASSERT_EQ(connection.OpenFile(), nullptr);
    char line[CConnection::LineBufferSize];
    bool atEnd = false;
    ASSERT_TRUE(connection.ReadLine(CConnection::LineBufferSize, line, &atEnd));
    EXPECT_STREQ(line, "new\n");
}

TEST(ConnectionFileTest, LongLinesArriveInPiecesAndBlankLinesAreCounted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.txt"));
    WriteFile(path, QByteArray(700, 'x') + "\n\n  \t\nnext\n");
    CTestConnection connection(path, 6);
    ASSERT_EQ(connection.OpenFile(), nullptr);
    char line[CConnection::LineBufferSize];
    bool atEnd = false;
    ASSERT_TRUE(connection.ReadLine(CConnection::LineBufferSize, line, &atEnd));
    // The 512 byte buffer takes 511 characters and the closing zero. The second piece holds the
    // other 189 and the line feed, 190 in all; a reader can tell an unfinished line by its missing
    // line feed.
    EXPECT_EQ(std::strlen(line), 511u);
    ASSERT_TRUE(connection.ReadLine(CConnection::LineBufferSize, line, &atEnd));
    EXPECT_EQ(std::strlen(line), 700u - 511u + 1u);
    int blanks = 0;
    ASSERT_TRUE(connection.SkipBlankLines(&atEnd, &blanks));
    // The empty line and the one with only spaces and a tab both count as blank. Skipping stops in
    // front of "next", which the following read still delivers.
    EXPECT_EQ(blanks, 2);
    EXPECT_EQ(connection.CurrentLine(), 4);
    ASSERT_TRUE(connection.ReadLine(CConnection::LineBufferSize, line, &atEnd));
    EXPECT_STREQ(line, "next\n");
    EXPECT_FALSE(connection.ReadLine(CConnection::LineBufferSize, line, &atEnd));
    EXPECT_TRUE(atEnd);
    // At the end of the file the buffer is emptied, so a caller that ignores the result does not
    // see the previous line again.
    EXPECT_STREQ(line, "");
}

TEST(ConnectionFileTest, CountsAreCheckedAgainstTheBytesLeftWithoutOverflow)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("counts.txt"));
    WriteFile(path, "3\nabcdefgh\n");
    CTestConnection connection(path, 6);
    ASSERT_EQ(connection.OpenFile(), nullptr);
    ASSERT_TRUE(connection.SkipLines(1, false));
    // The first line takes 2 of the 11 bytes, which leaves 9. Three items of at least 3 bytes just
    // fit, four would need 12.
    EXPECT_EQ(connection.BytesLeft(), 9);
    EXPECT_EQ(connection.CheckCount(3, 3, QStringLiteral("Bad count")), nullptr);
    EXPECT_NE(connection.CheckCount(4, 3, QStringLiteral("Bad count")), nullptr);
    EXPECT_NE(connection.CheckCount(-1, 1, QStringLiteral("Bad count")), nullptr);
    // Multiplying this count by 8 would overflow and could look small, so the check must not rest
    // on the plain product.
    EXPECT_NE(connection.CheckCount(std::numeric_limits<qint64>::max(), 8, QStringLiteral("Bad count")), nullptr);
    // Atom numbers run from 1 to the atom count, both included, so 3 of 3 passes while 4 and 0
    // fail.
    EXPECT_EQ(connection.CheckAtomNumber(3, 3, QStringLiteral("Bad atom")), nullptr);
    CError* error = connection.CheckAtomNumber(4, 3, QStringLiteral("Bad atom"));
    ASSERT_NE(error, nullptr);
    // One line has been read so far, and the error carries that line number.
    EXPECT_EQ(error->LineNumber(), 1);
    EXPECT_NE(connection.CheckAtomNumber(0, 3, QStringLiteral("Bad atom")), nullptr);
}

TEST(ConnectionFileTest, TrailingTextGoesToEveryRecord)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.com"));
    WriteFile(path, "\n\nC 1\n\n-C\n  \n");
    CTestConnection connection(path, 5);
    CDuvarResultData* first = connection.AddDuvarRecord();
    CDuvarResultData* second = connection.AddDuvarRecord();
    ASSERT_EQ(connection.OpenFile(), nullptr);
    // The text is read once and kept in the connection; the copy then gives it to the records that
    // exist at that moment, so both must have been added before.
    EXPECT_EQ(connection.ReadTrailingText(), nullptr);
    connection.CopyTrailingText();
    // The two blank lines at the start are dropped, while the one between the sections stays. The
    // line of two spaces loses its spaces, and one more line feed closes the text.
    EXPECT_EQ(first->additionalInput, QStringLiteral("C 1\n\n-C\n\n\n"));
    EXPECT_EQ(second->additionalInput, first->additionalInput);
}

// Every line as ReadLine delivers it (long lines in pieces): where it
// starts, and whether one of the markers occurs in it.
struct SkipTestPiece
{
    JFile::Position start;
    bool marked = false;
};

// Gives the slow but simple reference for the test below: a separate connection reads the file one
// line or piece at a time.
std::vector<SkipTestPiece> SkipTestPiecesOf(const QString& path, const std::vector<const char*>& markers)
{
    std::vector<SkipTestPiece> pieces;
    CTestConnection reader(path, 6);
    EXPECT_EQ(reader.OpenFile(), nullptr);
    char line[CConnection::LineBufferSize];
    bool atEnd = false;
    for (;;) {
        SkipTestPiece piece;
        // Saved before reading, so that it names the start of the piece and can be restored later.
        piece.start = reader.SavePosition();
        const bool read = reader.ReadLine(CConnection::LineBufferSize, line, &atEnd);
        for (const char* marker : markers)
            piece.marked = piece.marked || (read && std::strstr(line, marker));
        pieces.push_back(piece); // the last one stands for the end of the file
        if (!read)
            return pieces;
    }
}

// Files of several stretches that the skipping looks over at a time, with
// lines of every length (long ones arrive in pieces), LF and CR LF, no line
// feed at the end, and markers anywhere: inside a piece, across the end of a
// piece (in neither piece, so in no line), and across the end of the first
// stretch looked over. Moving on over lines without markers stops exactly
// where reading line by line meets the first line with a marker, or the first
// line start at or after the limit, or the end, with the same line number.
TEST(ConnectionFileTest, SkippingLinesWithoutMarkersStopsWhereReadingLineByLineWould)
{
    const std::vector<const char*> markers = { "GradGradGrad", "SCF Done:", "|" };
    const CMarkerSet markerSet(markers);
    QTemporaryDir dir;
    // A fixed seed makes the same files and limits on each run, so a failure can be repeated from
    // the file and piece in its message.
    std::mt19937 random(8101);
    for (int file = 0; file < 12; ++file) {
        QByteArray text;
        // Writes only lower-case letters and spaces, so none of the markers can come about by
        // chance.
        const auto filler = [&](int length) {
            for (int i = 0; i < length; ++i)
                text += char(random() % 7 == 0 ? ' ' : 'a' + random() % 26);
        };
        // A marker across the end of the first 64 KiB looked over.
        filler(65536 - 5 - file);
        // The marker starts one byte earlier in each file. In file 0 it begins at 65531, with 5 of
        // its 12 letters before the 65536 boundary; in file 6 only the last letter lies beyond it,
        // and in file 7 it ends exactly there.
        text += "GradGradGrad\n";
        while (text.size() < 400 * 1024) {
            const int length = int(random() % 8 == 0 ? 400 + random() % 800 : random() % 100);
            if (random() % 60 == 0) {
                // The marker at the end of a piece, across it, or inside.
                const int at = length > 520 ? 505 + int(random() % 10) : int(random() % (length + 1));
                // In long lines the marker starts between 505 and 514, close to the piece end at
                // 511. "SCF Done:" put at 505 has six characters in the first piece and three in
                // the next, so neither piece contains it.
                filler(at);
                text += markers[random() % markers.size()];
                filler(length - at);
            } else {
                filler(length);
            }
            text += random() % 2 ? "\r\n" : "\n";
        }
        if (file % 2)
            filler(30); // a last line without a line feed
        const QString path = dir.filePath(QStringLiteral("skip%1.log").arg(file));
        WriteFile(path, text);
        const std::vector<SkipTestPiece> pieces = SkipTestPiecesOf(path, markers);

        CTestConnection connection(path, 6);
        ASSERT_EQ(connection.OpenFile(), nullptr);
        char line[CConnection::LineBufferSize];
        bool atEnd = false;
        std::size_t here = 0; // the piece the connection stands at
        while (here + 1 < pieces.size()) {
            // One time in three there is no limit. Otherwise it lies up to 149999 bytes ahead, and
            // may equal the current start, in which case the connection must not move at all.
            const qint64 limit = random() % 3 == 0 ? std::numeric_limits<qint64>::max()
                                                   : pieces[here].start.offset + qint64(random() % 150000);
            // One call may cover just part of the way, so it is repeated until it reports that it
            // can go no further.
            while (connection.SkipLinesWithout(markerSet, limit)) {
            }
            // Walks the reference pieces by the same rule: stop at a marked piece, at the first
            // start not below the limit, or at the last entry, which stands for the end.
            std::size_t expected = here;
            while (expected + 1 < pieces.size() && !pieces[expected].marked
                   && pieces[expected].start.offset < limit)
                ++expected;
            const JFile::Position position = connection.SavePosition();
            // Offset, line and column must all agree, as a stop may fall inside a long line. A
            // mismatch ends the test, since later steps would start from the wrong place.
            ASSERT_EQ(position.offset, pieces[expected].start.offset) << "file " << file << ", from piece " << here;
            ASSERT_EQ(position.line, pieces[expected].start.line);
            ASSERT_EQ(position.column, pieces[expected].start.column);
            // Read the line stopped at, as a reader would, or go back a little.
            if (random() % 10 == 0 && expected > 3) {
                // Goes back one to three pieces; the condition above keeps the index from dropping
                // below 1. Skipping must also work from a restored position and not only while
                // moving forward.
                here = expected - 1 - random() % 3;
                ASSERT_TRUE(connection.RestorePosition(pieces[here].start));
            } else {
                here = expected + 1;
                // Reading past the stop is what brings the loop forward: from a marked piece,
                // skipping alone would stay where it is.
                connection.ReadLine(CConnection::LineBufferSize, line, &atEnd);
            }
        }
    }
}

// Registers one directory as a job directory for temporary files and leaves the second
// unregistered, so the tests can tell files that may be removed from files that belong to the
// user.
class RelatedFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { GApp::AddTempJobDir(m_JobDir.path()); }
    // The registration is held outside the fixture, so it is undone here, before the members are
    // destroyed and the directory is deleted.
    void TearDown() override { GApp::RemoveTempJobDir(m_JobDir.path()); }
    QString Job(const char* name) const { return m_JobDir.filePath(QLatin1String(name)); }

    QTemporaryDir m_JobDir;
    QTemporaryDir m_Elsewhere;
};

TEST_F(RelatedFilesTest, CheckpointOfTheInputTextIsRelatedButNeverTemporary)
{
    const QString outside = m_Elsewhere.filePath(QStringLiteral("keep.chk"));
    for (const char* name : { "job.com", "job.log", "job.fchk" })
        WriteFile(Job(name), "x\n");
    WriteFile(outside, "x\n");
    CTestConnection connection(Job("job.com"), 5);
    // The checkpoint is named by its full path outside the job directory. It becomes a related
    // file in place of one beside the input, and job.fchk, although present, is not listed.
    connection.AddDuvarRecord()->link0 = QStringLiteral("%mem=1GB\n%chk=") + outside;

    EXPECT_EQ(connection.RelatedFiles(), QStringList({Job("job.com"), Job("job.log"), outside}));
    // This asks about the connection's own file, which does lie in the registered directory.
    EXPECT_TRUE(connection.IsTempFile());
    // Whatever removes the temporary files must not reach the user's file.
    EXPECT_EQ(connection.TempFiles(), QStringList({Job("job.com"), Job("job.log")}));
}

TEST_F(RelatedFilesTest, LogFindsItsInputAndTheCheckpointBesideIt)
{
    for (const char* name : { "run.log", "run.com", "run.chk", "run.fch", "run.fchk" })
        WriteFile(Job(name), "x\n");
    CTestConnection connection(Job("run.log"), 6);
    // The name has neither directory nor extension, and is still matched to run.chk in the
    // directory of the log. The formatted checkpoints of the same base name follow it in the list.
    connection.AddDuvarRecord()->link0 = QStringLiteral("%chk=run");
    EXPECT_EQ(connection.RelatedFiles(),
              QStringList({Job("run.log"), Job("run.com"), Job("run.chk"), Job("run.fch"), Job("run.fchk")}));
    // With the log itself absent there is nothing to relate, so both the list and the temporary
    // files are empty even in a registered directory.
    CTestConnection missing(Job("absent.log"), 6);
    EXPECT_TRUE(missing.RelatedFiles().isEmpty());
    EXPECT_FALSE(missing.HasTempFiles());
}

} // namespace
