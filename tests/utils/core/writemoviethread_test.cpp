// Conversion of one image file into another: formats given by a prefix or
// found from content and extension, names that are never read as formats,
// and failures that leave no output. Movies: frames joined in order with
// their delay, on the thread too, and every failure false with no file.

#include "utils/core/writemoviethread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

namespace {

class ConvertImageFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QImage image(5, 4, QImage::Format_RGB32);
        image.fill(qRgb(0, 0, 255));
        ASSERT_TRUE(image.save(Path("in.png"), "PNG"));
    }
    QString Path(const char* name) const { return QDir(m_dir.path()).filePath(QLatin1String(name)); }
    QByteArray Head(const char* name, int bytes) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.read(bytes) : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(ConvertImageFileTest, FormatFromPrefixOrExtension)
{
    ASSERT_TRUE(ConvertImageFile(Path("in.png"), Path("out.gif")));
    EXPECT_EQ(Head("out.gif", 4), QByteArray("GIF8"));
    // The prefix wins over the extension.
    ASSERT_TRUE(ConvertImageFile(QStringLiteral("png:") + Path("in.png"), QStringLiteral("gif:") + Path("out.png")));
    EXPECT_EQ(Head("out.png", 4), QByteArray("GIF8"));
    const QImage back(Path("out.png"), "GIF");
    ASSERT_EQ(back.size(), QSize(5, 4));
    EXPECT_EQ(back.pixel(4, 3) & 0xffffff, 0x0000ffu);
}

TEST_F(ConvertImageFileTest, FailuresReturnFalseAndLeaveNoOutput)
{
    EXPECT_FALSE(ConvertImageFile(QString(), Path("out.gif")));
    EXPECT_FALSE(ConvertImageFile(Path("in.png"), QString()));
    EXPECT_FALSE(ConvertImageFile(Path("missing.png"), Path("out.gif")));
    EXPECT_FALSE(ConvertImageFile(Path("in.png"), Path("no/such/dir/out.gif")));
    EXPECT_FALSE(ConvertImageFile(Path("in.png"), Path("noextension")));
    // Not a PNG, read as one.
    QFile text(Path("text.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plain text, no picture\n");
    text.close();
    EXPECT_FALSE(ConvertImageFile(QStringLiteral("png:") + Path("text.png"), QStringLiteral("gif:") + Path("t.gif")));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files, QDir::Name), QStringList({"in.png", "text.png"}));
}

// Frames of three colours as PNG files, and readers of what was written
// that go through the toolkit's own decoders, not the library that wrote it.
class WriteMovieTest : public ConvertImageFileTest
{
protected:
    void SetUp() override
    {
        ConvertImageFileTest::SetUp();
        const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
        for (int i = 0; i < 3; ++i) {
            QImage image(6, 4, QImage::Format_RGB32);
            image.fill(colours[i]);
            const QString name = Path("frame") + QString::number(i) + QStringLiteral(".png");
            ASSERT_TRUE(image.save(name, "PNG"));
            m_frames << name;
        }
    }
    QStringList Files() const { return QDir(m_dir.path()).entryList(QDir::Files, QDir::Name); }
    // The colour at the middle of every image of an animated file, in order.
    static QList<QRgb> Colours(const QString& name, const char* format)
    {
        QList<QRgb> colours;
        QImageReader reader(name, format);
        QImage image;
        while (reader.read(&image))
            colours << (image.pixel(3, 2) & 0xffffff);
        return colours;
    }
    // The delay of the first frame of a GIF file, in hundredths of a second,
    // from its graphic control block; -1 without one.
    static int FirstGifDelay(const QByteArray& bytes)
    {
        const int at = bytes.indexOf(QByteArray("\x21\xf9\x04", 3));
        if (at < 0 || at + 6 >= bytes.size())
            return -1;
        return quint8(bytes[at + 4]) | (quint8(bytes[at + 5]) << 8);
    }

    QStringList m_frames;
};

TEST_F(WriteMovieTest, GifHoldsTheFramesInOrderWithTheDelayAndLoopsForever)
{
    ASSERT_TRUE(CWriteMovieThread::WriteMovie(m_frames, Path("film.gif"), 5, 23));
    EXPECT_EQ(Colours(Path("film.gif"), "GIF"), (QList<QRgb>{0xff0000u, 0x00ff00u, 0x0000ffu}));
    const QByteArray bytes = Head("film.gif", 4096);
    EXPECT_EQ(FirstGifDelay(bytes), 5);
    // The application block with a loop count of 0: repeat without end.
    const int loop = bytes.indexOf("NETSCAPE2.0");
    ASSERT_GE(loop, 0);
    EXPECT_EQ(bytes.mid(loop + 11, 4), QByteArray("\x03\x01\x00\x00", 4));
}

// Names outside ASCII reach the image library as the file system spells them.
TEST_F(WriteMovieTest, AccentedNamesAreReadAndWrittenAsGiven)
{
    const QString frame = QDir(m_dir.path()).filePath(QString::fromUtf8("\xc3\xa9\xe2\x82\xac.png"));
    ASSERT_TRUE(QFile::copy(m_frames[2], frame));
    const QString movie = QDir(m_dir.path()).filePath(QString::fromUtf8("\xc3\xa9t\xc3\xa9.gif"));
    ASSERT_TRUE(CWriteMovieThread::WriteMovie(QStringList{ frame }, movie, 7, 23));
    EXPECT_TRUE(QFileInfo(movie).isFile());
    EXPECT_EQ(Colours(movie, "GIF"), QList<QRgb>{ 0x0000ffu });
}

TEST_F(WriteMovieTest, OneFrameGivesAOneImageFileWithTheDelay)
{
    ASSERT_TRUE(CWriteMovieThread::WriteMovie(m_frames.mid(1, 1), Path("one.gif"), 12, 23));
    EXPECT_EQ(Colours(Path("one.gif"), "GIF"), QList<QRgb>{0x00ff00u});
    EXPECT_EQ(FirstGifDelay(Head("one.gif", 4096)), 12);
}

TEST_F(WriteMovieTest, MngOnTheThreadIsAnMngFileOfTheFrames)
{
    CWriteMovieThread writer(m_frames, Path("film.mng"), 5, 24);
    writer.start();
    ASSERT_TRUE(writer.wait(60000));
    EXPECT_TRUE(writer.Succeeded());
    EXPECT_EQ(Head("film.mng", 8), QByteArray("\x8aMNG\r\n\x1a\n", 8));
    EXPECT_EQ(Colours(Path("film.mng"), "MNG"), (QList<QRgb>{0xff0000u, 0x00ff00u, 0x0000ffu}));
}

TEST_F(WriteMovieTest, NamesAreFilesNeverFormatsOrPipes)
{
    // A frame named like a format prefix is still read as the PNG it is.
    const QString odd = Path("gif:frame.png");
    ASSERT_TRUE(QFile::copy(m_frames[0], odd));
    ASSERT_TRUE(CWriteMovieThread::WriteMovie({odd}, Path("png:film.gif"), 5, 23));
    EXPECT_EQ(Head("png:film.gif", 4), QByteArray("GIF8"));
    ASSERT_TRUE(CWriteMovieThread::WriteMovie({m_frames[0]}, Path("|touch piped.gif"), 5, 23));
    EXPECT_TRUE(QFile::exists(Path("|touch piped.gif")));
    EXPECT_FALSE(QFile::exists(Path("piped.gif")));
}

struct RefusedMovieCase
{
    const char* label;
    int frames;          // the first n of the three frames
    const char* extra;   // a further frame name, none when empty
    const char* output;
    int type;
};

class RefusedMovieTest : public WriteMovieTest, public ::testing::WithParamInterface<RefusedMovieCase>
{
};

TEST_P(RefusedMovieTest, ReturnsFalseAndLeavesNoFile)
{
    const RefusedMovieCase& c = GetParam();
    QStringList frames = m_frames.mid(0, c.frames);
    if (*c.extra)
        frames << Path(c.extra);
    QFile text(Path("text.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no picture here\n");
    text.close();
    ASSERT_TRUE(QFile::copy(m_frames[0], Path("picture.xyz")));
    const QStringList before = Files();
    EXPECT_FALSE(CWriteMovieThread::WriteMovie(frames, Path(c.output), 5, c.type));
    EXPECT_EQ(Files(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedMovieTest,
    ::testing::Values(RefusedMovieCase{"NoFrames", 0, "", "film.gif", 23},
                      RefusedMovieCase{"Mpeg", 3, "", "film.mpg", 25},
                      RefusedMovieCase{"M2v", 3, "", "film.m2v", 26},
                      RefusedMovieCase{"StillImageType", 3, "", "film.png", 18},
                      RefusedMovieCase{"MissingFrame", 2, "gone.png", "film.gif", 23},
                      RefusedMovieCase{"FrameNotAPicture", 2, "text.png", "film.gif", 23},
                      RefusedMovieCase{"FrameOfNoImageType", 2, "picture.xyz", "film.gif", 23},
                      RefusedMovieCase{"NoSuchDirectory", 3, "", "no/such/film.gif", 23}),
    [](const ::testing::TestParamInfo<RefusedMovieCase>& info) { return std::string(info.param.label); });

} // namespace
