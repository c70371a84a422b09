#include "utils/text/jfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <string>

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
