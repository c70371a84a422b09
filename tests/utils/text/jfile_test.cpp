#include "utils/text/jfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

class JFileTest : public ::testing::Test
{
protected:
    // A file with the given bytes, in a directory of the test's own.
    QString MakeFile(const QByteArray& content, const QString& name = QStringLiteral("f.txt"))
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    static QByteArray ReadAll(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir m_dir;
};

TEST_F(JFileTest, CountersAreZeroWhileClosedAndOneOneAfterOpen)
{
    JFile file(MakeFile("abc"));
    EXPECT_EQ(file.Line(), 0);
    EXPECT_EQ(file.Column(), 0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.Line(), 1);
    EXPECT_EQ(file.Column(), 1);
    file.getch();
    file.close();
    EXPECT_EQ(file.Line(), 0);
    EXPECT_EQ(file.Column(), 0);

    JFile missing(m_dir.filePath(QStringLiteral("missing.txt")));
    EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
    EXPECT_EQ(missing.Line(), 0);
    EXPECT_EQ(missing.Column(), 0);
}

TEST_F(JFileTest, BlockTransfersMoveLineAndColumn)
{
    JFile file(MakeFile("ab\ncdxyz\nq\n"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    char buffer[16];
    EXPECT_EQ(file.readBlock(buffer, 5), 5); // "ab\ncd"
    EXPECT_EQ(file.Line(), 2);
    EXPECT_EQ(file.Column(), 3);
    EXPECT_EQ(file.readBlock(buffer, 3), 3); // "xyz", no line feed
    EXPECT_EQ(file.Line(), 2);
    EXPECT_EQ(file.Column(), 6);
    EXPECT_EQ(file.readBlock(buffer, 3), 3); // "\nq\n", ends in a line feed
    EXPECT_EQ(file.Line(), 4);
    EXPECT_EQ(file.Column(), 1);
    EXPECT_EQ(file.readBlock(buffer, 3), 0); // end of file changes nothing
    EXPECT_EQ(file.Line(), 4);
    EXPECT_EQ(file.Column(), 1);
}

TEST_F(JFileTest, WritesCountLikeReads)
{
    const QString path = m_dir.filePath(QStringLiteral("out.txt"));
    JFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.writeBlock("abc", 3), 3);
    EXPECT_EQ(file.Column(), 4);
    EXPECT_EQ(file.WriteLine(QStringLiteral("xyz")), 4);
    EXPECT_EQ(file.Line(), 2);
    EXPECT_EQ(file.Column(), 1);
    EXPECT_EQ(file.putch('Q'), 'Q');
    EXPECT_EQ(file.NewLine(), '\n');
    EXPECT_EQ(file.Line(), 3);
    EXPECT_EQ(file.Column(), 1);
    file.close();
    EXPECT_EQ(ReadAll(path), QByteArray("abcxyz\nQ\n"));
}

TEST_F(JFileTest, WriteLineWritesLatin1)
{
    const QString path = m_dir.filePath(QStringLiteral("latin.txt"));
    JFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.WriteLine(QStringLiteral("\u00e5\u00b0")), 3);
    file.close();
    EXPECT_EQ(ReadAll(path), QByteArray("\xe5\xb0\n"));
}

TEST_F(JFileTest, PrintfWritesOutputOfAnyLengthAndCountsIt)
{
    const QString path = m_dir.filePath(QStringLiteral("printf.txt"));
    JFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.Printf("%d %.3f %s\n", 7, 0.5, "x"), 10);
    EXPECT_EQ(file.Line(), 2);
    const std::string longText(20000, 'a');
    EXPECT_EQ(file.Printf("%s|", longText.c_str()), 20001);
    EXPECT_EQ(file.Line(), 2);
    EXPECT_EQ(file.Column(), 20002);
    file.close();
    EXPECT_EQ(ReadAll(path), QByteArray("7 0.500 x\n") + QByteArray(longText.c_str()) + "|");
}

TEST_F(JFileTest, GetchAtTheEndReturnsMinusOneAndStillAdvancesTheColumn)
{
    JFile file(MakeFile("a"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.getch(), 'a');
    EXPECT_EQ(file.Column(), 2);
    EXPECT_EQ(file.getch(), -1);
    EXPECT_EQ(file.Column(), 3);
    EXPECT_EQ(file.Line(), 1);
}

TEST_F(JFileTest, UngetchStepsBackAndPutsTheCharacterBack)
{
    JFile file(MakeFile("1\n2\n3\n4\n5\n"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    char buffer[16];
    file.readBlock(buffer, 8);
    ASSERT_EQ(file.Line(), 5);
    ASSERT_EQ(file.Column(), 1);

    EXPECT_EQ(file.ungetch('\n'), '\n');
    EXPECT_EQ(file.Line(), 4);
    EXPECT_EQ(file.Column(), 0);
    EXPECT_EQ(file.ungetch('4'), '4');
    EXPECT_EQ(file.Column(), 0);
    EXPECT_EQ(file.getch(), '4');
    EXPECT_EQ(file.getch(), '\n');
    EXPECT_EQ(file.Line(), 5);
    EXPECT_EQ(file.Column(), 1);
}

TEST_F(JFileTest, UngetchOfTheEndOfFilePutsNothingBack)
{
    JFile file(MakeFile("ab"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    char buffer[4];
    ASSERT_EQ(file.readBlock(buffer, 4), 2);
    const int c = file.getch();
    ASSERT_EQ(c, -1);
    EXPECT_EQ(file.ungetch(c), -1);
    EXPECT_EQ(file.at(), 2);
    EXPECT_EQ(file.getch(), -1);
    EXPECT_TRUE(file.atEnd());
}

// A file of more than 2 GiB without line ends must not run the counters past
// the largest int; a restored position stands in for the bytes before.
TEST_F(JFileTest, CountersStopAtTheLargestInt)
{
    JFile file(MakeFile(QByteArray(64, 'x') + "\n\n\n"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    JFile::Position near;
    near.line = INT_MAX - 1;
    near.column = INT_MAX - 10;
    ASSERT_TRUE(file.RestorePosition(near));
    char buffer[64];
    ASSERT_EQ(file.readBlock(buffer, 32), 32);
    EXPECT_EQ(file.Column(), INT_MAX);
    EXPECT_EQ(file.getch(), 'x');
    EXPECT_EQ(file.Column(), INT_MAX);
    ASSERT_EQ(file.readBlock(buffer, 31), 31);
    EXPECT_EQ(file.Column(), INT_MAX);
    EXPECT_EQ(file.readBlock(buffer, 2), 2);
    EXPECT_EQ(file.Line(), INT_MAX);
    EXPECT_EQ(file.getch(), '\n');
    EXPECT_EQ(file.Line(), INT_MAX);
    EXPECT_EQ(file.Column(), 1);
}

TEST_F(JFileTest, SeeksResetTheCountersAndRestoringAPositionBringsThemBack)
{
    QByteArray content;
    for (int i = 0; i < 40; ++i)
        content += "line\n";
    JFile file(MakeFile(content));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    char buffer[64];
    file.readBlock(buffer, 12); // two lines and "li"
    const JFile::Position saved = file.SavePosition();
    EXPECT_EQ(saved.offset, 12);
    EXPECT_EQ(saved.line, 3);
    EXPECT_EQ(saved.column, 3);

    EXPECT_TRUE(file.at(100));
    EXPECT_EQ(file.at(), 100);
    EXPECT_EQ(file.Line(), 0);
    EXPECT_EQ(file.Column(), 0);
    EXPECT_TRUE(file.at(0));
    EXPECT_EQ(file.Line(), 1);
    EXPECT_EQ(file.Column(), 1);

    ASSERT_TRUE(file.RestorePosition(saved));
    EXPECT_EQ(file.Line(), 3);
    EXPECT_EQ(file.Column(), 3);
    EXPECT_EQ(file.getch(), 'n');

    // A failed seek leaves everything as it was.
    EXPECT_FALSE(file.at(-5));
    EXPECT_FALSE(file.RestorePosition(JFile::Position{-1, 9, 9}));
    EXPECT_EQ(file.Line(), 3);
    EXPECT_EQ(file.Column(), 4);
}

TEST_F(JFileTest, PositionsHoldOffsetsBeyondFourGigabytes)
{
    JFile file(MakeFile("x"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 far = Q_INT64_C(5000000000);
    ASSERT_TRUE(file.at(far)); // nothing is written, so no space is used
    EXPECT_EQ(file.SavePosition().offset, far);
}

TEST_F(JFileTest, ReadLineCountsOnlyLinesThatEndInALineFeed)
{
    JFile file(MakeFile("first\nlast"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    char buffer[64];
    EXPECT_EQ(file.readLine(buffer, sizeof buffer), 6);
    EXPECT_STREQ(buffer, "first\n");
    EXPECT_EQ(file.Line(), 2);
    EXPECT_EQ(file.Column(), 1);
    EXPECT_EQ(file.readLine(buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "last");
    EXPECT_EQ(file.Line(), 2);
    EXPECT_EQ(file.Column(), 1);
}

TEST_F(JFileTest, ReadLineCutAtTheMaximumLeavesTheCounters)
{
    JFile file(MakeFile("abcdefgh\n"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    char buffer[4];
    EXPECT_EQ(file.readLine(buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(file.Line(), 1);
    EXPECT_EQ(file.Column(), 1);
}

// Read-only files go through JFile's own window. Against QFile's reading of
// the same bytes, over a file several windows long with lines of every
// length, CR LF and LF, zero bytes and no line feed at the end: line reads of
// any size, single bytes, blocks, characters put back, seeks back to saved
// places and anywhere else give the same bytes, offsets and ends, and the
// line counter is the number of line feeds read.
TEST_F(JFileTest, ReadsWhatQFileReadsAcrossItsWindow)
{
    std::mt19937 random(20250712);
    QByteArray content;
    while (content.size() < 900 * 1024) {
        const int length = int(random() % 9 == 0 ? random() % 1500 : random() % 120);
        for (int i = 0; i < length; ++i)
            content += char(random() % 50 == 0 ? '\0' : ' ' + random() % 90);
        content += random() % 3 == 0 ? "\r\n" : "\n";
    }
    content += "last line";
    JFile file(MakeFile(content));
    QFile reference(file.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(reference.open(QIODevice::ReadOnly));
    std::vector<int> lineFeedsBefore(std::size_t(content.size()) + 1, 0);
    for (int i = 0; i < content.size(); ++i)
        lineFeedsBefore[std::size_t(i) + 1] = lineFeedsBefore[std::size_t(i)] + (content[i] == '\n');
    const auto linesBefore = [&](qint64 offset) {
        return 1 + lineFeedsBefore[std::size_t(std::min<qint64>(offset, content.size()))];
    };

    std::vector<JFile::Position> saved;
    std::vector<char> mine(400 * 1024);
    std::vector<char> theirs(mine.size());
    int lastByte = -1; // the byte getch just read, -1 after anything else
    for (int step = 0; step < 20000; ++step) {
        const int operation = int(random() % 100);
        int byteRead = -1;
        if (operation < 40) {
            const qint64 maximum = std::vector<qint64>{ 2, 3, 80, 512, 4096 }[random() % 5];
            const qint64 got = file.readLine(mine.data(), maximum);
            ASSERT_EQ(got, reference.readLine(theirs.data(), maximum)) << step;
            if (got > 0) {
                ASSERT_EQ(std::memcmp(mine.data(), theirs.data(), std::size_t(got) + 1), 0) << step;
            }
        } else if (operation < 60) {
            char c = 0;
            byteRead = file.getch();
            ASSERT_EQ(byteRead, reference.getChar(&c) ? static_cast<unsigned char>(c) : -1) << step;
        } else if (operation < 68) {
            const qint64 length = random() % 3 == 0 ? qint64(random() % mine.size()) : qint64(random() % 300);
            const qint64 got = file.readBlock(mine.data(), length);
            ASSERT_EQ(got, reference.read(theirs.data(), length)) << step;
            ASSERT_EQ(std::memcmp(mine.data(), theirs.data(), std::size_t(std::max<qint64>(got, 0))), 0) << step;
        } else if (operation < 72 && lastByte >= 0) {
            ASSERT_EQ(file.ungetch(lastByte), lastByte);
            reference.ungetChar(char(lastByte));
        } else if (operation < 82) {
            saved.push_back(file.SavePosition());
        } else if (operation < 94 && !saved.empty()) {
            const JFile::Position back = saved[random() % saved.size()];
            ASSERT_TRUE(file.RestorePosition(back));
            ASSERT_TRUE(reference.seek(back.offset));
        } else {
            // Anywhere, mostly beyond the window, with the line it lies on.
            const qint64 offset = qint64(random() % (content.size() + 10));
            ASSERT_TRUE(file.RestorePosition(JFile::Position{ offset, linesBefore(offset), 1 }));
            ASSERT_TRUE(reference.seek(offset));
        }
        lastByte = byteRead;
        ASSERT_EQ(file.at(), reference.pos()) << step;
        ASSERT_EQ(file.atEnd(), reference.atEnd()) << step;
        if (file.at() >= 0) {
            ASSERT_EQ(file.Line(), linesBefore(file.at())) << step;
        }
    }
}

// The window shows the bytes ahead, and moving past whole lines of it counts
// them as reading them would, also when more is asked for than it holds.
TEST_F(JFileTest, PeekShowsTheBytesAheadAndAdvanceLinesCountsThem)
{
    QByteArray content;
    for (int i = 0; i < 40000; ++i)
        content += "line " + QByteArray::number(i) + (i % 2 ? "\r\n" : "\n");
    JFile file(MakeFile(content));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    char buffer[64];
    ASSERT_GT(file.readLine(buffer, sizeof buffer), 0);

    const qint64 wanted = 1024 * 1024; // larger than the file and the window
    std::string_view ahead = file.Peek(wanted);
    ASSERT_EQ(qint64(ahead.size()), content.size() - file.at());
    EXPECT_EQ(ahead.substr(0, 8), "line 1\r\n");
    // Past 30000 lines, to the start of "line 30001".
    const qint64 skipped = content.indexOf("line 30001\r\n") - file.at();
    file.AdvanceLines(skipped);
    EXPECT_EQ(file.Line(), 30002);
    EXPECT_EQ(file.Column(), 1);
    ASSERT_GT(file.readLine(buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "line 30001\r\n");

    // Nothing to look at at the end, nor with a byte put back.
    file.AdvanceLines(qint64(file.Peek(wanted).size()));
    EXPECT_TRUE(file.atEnd());
    EXPECT_TRUE(file.Peek(16).empty());
    file.ungetch('x');
    EXPECT_TRUE(file.Peek(16).empty());
    EXPECT_EQ(file.getch(), 'x');
}

// The same three lines with LF and with CR LF endings: every way of reading
// reaches each line at the same line number, and the CR LF file keeps its
// carriage returns (offsets stay byte offsets even when text mode is asked).
class LineEndingTest : public JFileTest, public ::testing::WithParamInterface<const char*>
{
protected:
    QByteArray Content() const
    {
        QByteArray content = "alpha\nbeta\ngamma\n";
        content.replace("\n", GetParam());
        return content;
    }
};

TEST_P(LineEndingTest, GetchCountsLinesAtEachLineFeed)
{
    JFile file(MakeFile(Content()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QList<int> linesAtStart;
    int previous = 0;
    int c = 0;
    while ((c = file.getch()) != -1) {
        if (c == '\n')
            linesAtStart.append(file.Line());
        if (c == 'g') {
            EXPECT_EQ(file.Column(), 2); // "g" was the first character of its line
        }
        previous = c;
    }
    EXPECT_EQ(linesAtStart, QList<int>({2, 3, 4}));
    EXPECT_EQ(previous, '\n');
    EXPECT_EQ(file.at(), Content().size());
}

TEST_P(LineEndingTest, ReadLineAndReadBlockAgree)
{
    JFile lines(MakeFile(Content()));
    ASSERT_TRUE(lines.open(QIODevice::ReadOnly));
    char buffer[64];
    int count = 0;
    while (lines.readLine(buffer, sizeof buffer) > 0) {
        ++count;
        EXPECT_EQ(lines.Line(), count + 1);
        EXPECT_EQ(lines.Column(), 1);
    }
    EXPECT_EQ(count, 3);

    JFile block(MakeFile(Content(), QStringLiteral("block.txt")));
    ASSERT_TRUE(block.open(QIODevice::ReadOnly));
    const int upToGam = Content().indexOf("gam") + 3;
    EXPECT_EQ(block.readBlock(buffer, upToGam), upToGam);
    EXPECT_EQ(block.Line(), 3);
    EXPECT_EQ(block.Column(), 4);
}

INSTANTIATE_TEST_SUITE_P(Endings, LineEndingTest, ::testing::Values("\n", "\r\n"));

} // namespace
