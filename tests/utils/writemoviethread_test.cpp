// Conversion of one image file into another: formats given by a prefix or
// found from content and extension, names that are never read as formats,
// and failures that leave no output.

#include "utils/writemoviethread.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

} // namespace
