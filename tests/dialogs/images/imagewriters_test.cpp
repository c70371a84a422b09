// The image writers: TIFF tags and row order, JPEG row order, GIF through a
// temporary PNG that never touches another file, the toolkit formats, and
// what a write that fails half-way leaves behind.

#include "dialogs/images/printdialog.h"
#include "filesizelimit.h"
#include "testsupport.h"
#include "utils/core/error.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>
#include <tiffio.h>
#include <vector>

namespace {

using testsupport::ScopedFileSizeLimit;
using testsupport::ScopedModalAnswers;

// A bottom-up buffer of width x height in which every row has its own
// values, so that the row order shows.
std::vector<unsigned char> RowBuffer(int width, int height, int samples)
{
    // Sample x of a row is 40 x row + 7 x x + 1; row 2, x 3 gives 80 + 21 + 1 = 102. With six
    // samples a row spans 36 values, so rows 40 apart do not overlap, and the 2 x 3 colour image
    // ends at 116, well inside a byte.
    std::vector<unsigned char> pixels(size_t(width * height * samples));
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width * samples; ++x)
            pixels[size_t(row * width * samples + x)] = static_cast<unsigned char>(40 * row + 7 * x + 1);
    return pixels;
}

class ImageWriterTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running without a directory.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString Path(const char* name) const { return QDir(m_dir.path()).filePath(QLatin1String(name)); }
    // The System filter also lists links whose target is missing, which the Files filter alone
    // would hide. Sorting by name gives a fixed order to compare with.
    QStringList Files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::System, QDir::Name); }

    QTemporaryDir m_dir;
};

// The parameter is true for colour, with three samples a pixel, and false for grey, with one.
class TiffTest : public ImageWriterTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(TiffTest, TagsAndTopRowFirst)
{
    const bool colour = GetParam();
    const int samples = colour ? 3 : 1, width = 2, height = 3;
    const std::vector<unsigned char> pixels = RowBuffer(width, height, samples);
    // The writers take height before width; swapping the two would still compile.
    ASSERT_EQ(write_TIFF_file(Path("a.tif"), colour, pixels.data(), height, width), nullptr);

    TIFF* tiff = TIFFOpen(QFile::encodeName(Path("a.tif")).constData(), "r");
    ASSERT_NE(tiff, nullptr);
    // TIFFGetField takes untyped pointers, so each variable must have exactly the width libtiff
    // uses for its tag: 16 bits for these, 32 for the sizes below.
    uint16_t samplesPerPixel = 0, photometric = 0, compression = 0, bits = 0, planar = 0;
    uint32_t imageWidth = 0, imageLength = 0, rowsPerStrip = 0;
    // Will point into memory owned by the open TIFF, so it may be read only until TIFFClose().
    char* description = nullptr;
    TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &samplesPerPixel);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &imageWidth);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &imageLength);
    TIFFGetField(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    TIFFGetField(tiff, TIFFTAG_IMAGEDESCRIPTION, &description);
    EXPECT_EQ(samplesPerPixel, samples);
    // In TIFF terms 2 is RGB and 1 is grey with zero as black. Below, compression 5 is LZW and
    // planar 1 means the samples of a pixel lie together.
    EXPECT_EQ(photometric, colour ? 2 : 1);
    EXPECT_EQ(compression, 5);
    EXPECT_EQ(bits, 8);
    EXPECT_EQ(planar, 1);
    EXPECT_EQ(imageWidth, 2u);
    EXPECT_EQ(imageLength, 3u);
    EXPECT_EQ(rowsPerStrip, 1u);
    ASSERT_NE(description, nullptr);
    EXPECT_STREQ(description, "Velorix TIFF output");
    std::vector<unsigned char> row(size_t(width * samples));
    for (int i = 0; i < height; ++i) {
        ASSERT_EQ(TIFFReadScanline(tiff, row.data(), uint32_t(i), 0), 1);
        // The buffer starts with the bottom row and the file with the top one: for height 3, file
        // row 0 is buffer row 2.
        const int bufferRow = height - 1 - i;
        for (int x = 0; x < width * samples; ++x)
            EXPECT_EQ(row[size_t(x)], pixels[size_t(bufferRow * width * samples + x)]) << i << " " << x;
    }
    TIFFClose(tiff);
}

// JPEG is lossy: the rows are told apart by a light top half and a dark
// bottom half.
TEST_P(TiffTest, JpegRowsTopFirstInColourAndGrey)
{
    const bool colour = GetParam();
    const int samples = colour ? 3 : 1, width = 16, height = 16;
    std::vector<unsigned char> pixels(size_t(width * height * samples));
    // Buffer rows 0 to 7 are the lower half of the picture and get 10; rows 8 to 15 are the upper
    // half and get 240.
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width * samples; ++x)
            pixels[size_t(row * width * samples + x)] = row < height / 2 ? 10 : 240; // bottom rows dark
    ASSERT_EQ(CPrintDialog::WriteJPEG(Path("a.jpg"), 95, colour, pixels.data(), height, width), nullptr);
    QImageReader reader(Path("a.jpg"), "jpeg");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), QSize(width, height));
    // Compares two truth values: the image read back is 8-bit grey exactly when the input was not
    // colour.
    EXPECT_EQ(image.format() == QImage::Format_Grayscale8, !colour);
    // The limits leave 20 levels for coding loss, 240 against 220 and 10 against 30, while a
    // flipped image would miss both by far.
    EXPECT_GT(qGray(image.pixel(3, 0)), 220);
    EXPECT_LT(qGray(image.pixel(3, height - 1)), 30);
}

// Runs both TiffTest bodies, the JPEG one included, once in grey and once in colour.
INSTANTIATE_TEST_SUITE_P(ColourAndGrey, TiffTest, ::testing::Bool());

TEST_F(ImageWriterTest, OpenFailuresNameTheFile)
{
    // The folder "missing" is never created, so opening the file fails before any pixel is
    // written.
    const QString name = Path("missing/a.tif");
    const unsigned char pixel[3] = {1, 2, 3};
    std::unique_ptr<CError> tiff = write_TIFF_file(name, true, pixel, 1, 1);
    ASSERT_NE(tiff, nullptr);
    EXPECT_EQ(tiff->Text(), QStringLiteral("Failed to open file:  ") + name);
    EXPECT_EQ(tiff->Severity(), CError::Error);
    // The source names DoTIFF() although the test called write_TIFF_file() directly; the JPEG
    // error names WriteJPEG() itself.
    EXPECT_EQ(tiff->Source(), QStringLiteral("CPrintDialog::DoTIFF()"));
    std::unique_ptr<CError> jpeg = CPrintDialog::WriteJPEG(name, 95, true, pixel, 1, 1);
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->Text(), QStringLiteral("Failed to open file:  ") + name);
    EXPECT_EQ(jpeg->Source(), QStringLiteral("CPrintDialog::WriteJPEG()"));
}

// Noise that no coder shrinks below the limit.
QImage NoiseImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed seed gives the same picture on every run.
    quint32 state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The 32-bit arithmetic wraps on purpose. The upper 24 bits of the state become red,
            // green and blue, and alpha is set to opaque.
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, 0xff000000u | (state >> 8));
        }
    return image;
}

TEST_F(ImageWriterTest, WriteFailingHalfWayLeavesNoFile)
{
    const QImage image = NoiseImage(200, 200);
    std::vector<unsigned char> pixels(size_t(200 * 200 * 3));
    // Multiplying the index scatters its bits, and the cast keeps one byte of the result, so
    // neighbouring samples have little in common to compress.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
    std::unique_ptr<CError> tiff, jpeg;
    // Start as true, the opposite of what is expected, so that only a reported failure can satisfy
    // the checks.
    bool bmp = true, png = true, jp2 = true, gif = true;
    {
        // The limit ends with this block. The checks after it, and whatever they print, run
        // without it.
        ScopedFileSizeLimit limit;
        tiff = write_TIFF_file(Path("a.tif"), true, pixels.data(), 200, 200);
        jpeg = CPrintDialog::WriteJPEG(Path("a.jpg"), 95, true, pixels.data(), 200, 200);
        bmp = CPrintDialog::WriteImageFile(image, Path("a.bmp"), 17);
        png = CPrintDialog::WriteImageFile(image, Path("a.png"), 18);
        jp2 = CPrintDialog::WriteImageFile(image, Path("a.jp2"), 22);
        gif = CPrintDialog::WriteImageFile(image, Path("a.gif"), 23);
    }
    ASSERT_NE(tiff, nullptr);
    EXPECT_EQ(tiff->Text(), QStringLiteral("Failure writing image file"));
    ASSERT_NE(jpeg, nullptr);
    EXPECT_EQ(jpeg->Text(), QStringLiteral("Failure writing JPEG file:  ") + Path("a.jpg"));
    EXPECT_FALSE(bmp);
    EXPECT_FALSE(png);
    EXPECT_FALSE(jp2);
    EXPECT_FALSE(gif);
    // Looks at the whole directory and not just the six targets, so a temporary PNG left over from
    // the GIF export would fail here too.
    EXPECT_TRUE(Files().isEmpty()) << Files().join(QLatin1Char(' ')).toStdString();
}

TEST_F(ImageWriterTest, ToolkitFormatsReadBackAndUnknownCodesFail)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 255));
    // One red pixel in the first corner and blue in the opposite one reveal a flipped image or
    // swapped colour channels.
    image.setPixel(0, 0, qRgb(255, 0, 0));
    const struct
    {
        const char* name;
        int code;
        const char* format;
    } cases[] = {{"a.bmp", 17, "bmp"}, {"a.png", 18, "png"}, {"a.jp2", 22, "jp2"}, {"a.gif", 23, "gif"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(CPrintDialog::WriteImageFile(image, Path(c.name), c.code)) << c.name;
        QImageReader reader(Path(c.name));
        // The reader is given no format, so it has to find out by itself what was written.
        EXPECT_EQ(reader.format(), QByteArray(c.format)) << c.name;
        const QImage back = reader.read();
        ASSERT_EQ(back.size(), image.size()) << c.name;
        // The mask drops alpha, so only the colour is compared.
        EXPECT_EQ(back.pixel(0, 0) & 0xffffff, 0xff0000u) << c.name;
        EXPECT_EQ(back.pixel(2, 1) & 0xffffff, 0x0000ffu) << c.name;
    }
    // Code 16 fails here even though the name ends in .tif, and the last check shows that the
    // refusal creates no file.
    EXPECT_FALSE(CPrintDialog::WriteImageFile(image, Path("a.tif"), 16));
    EXPECT_FALSE(CPrintDialog::WriteImageFile(image, Path("a.eps"), 14));
    EXPECT_FALSE(QFile::exists(Path("a.tif")));
}

// An image a format's coder refuses (a null image; a 16-bit image for JPEG
// 2000) fails before the target is opened: a file already there stays whole.
TEST_F(ImageWriterTest, RefusedImageLeavesAnExistingFileAsItWas)
{
    // This one is a valid picture, refused only for its pixel format; the other cases use null
    // images.
    const QImage rgb16 = QImage(4, 4, QImage::Format_RGB16);
    const struct
    {
        const char* name;
        int code;
        QImage image;
    } cases[] = {{"a.jpg", 15, QImage()}, {"a.bmp", 17, QImage()}, {"a.png", 18, QImage()},
                 {"a.jp2", 22, QImage()}, {"b.jp2", 22, rgb16},   {"a.gif", 23, QImage()}};
    const QByteArray before("an earlier picture");
    for (const auto& c : cases) {
        QFile file(Path(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(before), before.size());
        // Closed so that the old contents are on disk before the writer is called; the same object
        // is reopened for reading afterwards.
        file.close();
        EXPECT_FALSE(CPrintDialog::WriteImageFile(c.image, Path(c.name), c.code)) << c.name;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
        EXPECT_EQ(file.readAll(), before) << c.name;
    }
}

// Files present before a GIF export, the target, and the files after it.
struct GifCase
{
    // Names separated by spaces. "@name" makes a link to the file in the outside directory,
    // "link>name" a link to a name that does not exist, and a plain name an ordinary file.
    const char* existing;
    const char* target;
    // The complete sorted listing of the directory, so an extra file fails the test as much as a
    // missing one.
    const char* after;
};

class GifTest : public ImageWriterTest, public ::testing::WithParamInterface<GifCase>
{
};

TEST_P(GifTest, WritesGifWhateverTheNameAndTouchesNoOtherFile)
{
    const GifCase& c = GetParam();
    QTemporaryDir outside;
    const QString outsideFile = QDir(outside.path()).filePath(QStringLiteral("keep.png"));
    {
        // The inner scope closes the file, so its contents are written out before the export runs.
        QFile file(outsideFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("outside");
    }
    for (const QString& name : QString::fromLatin1(c.existing).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (name.startsWith(QLatin1Char('@'))) { // a link to a file elsewhere
            ASSERT_TRUE(QFile::link(outsideFile, Path(name.mid(1).toLatin1().constData())));
            continue;
        }
        if (name.contains(QLatin1Char('>'))) { // "link>name": a link to a missing file beside it
            const QStringList parts = name.split(QLatin1Char('>'));
            const QByteArray link = QFile::encodeName(Path(parts[0].toLatin1().constData()));
            // The link text is a bare name, which resolves beside the link itself: f.gif leads to
            // f.png in the same directory, and that file does not exist yet.
            ASSERT_EQ(::symlink(parts[1].toLatin1().constData(), link.constData()), 0);
            continue;
        }
        QFile file(Path(name.toLatin1().constData()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each file holds its own name, so a file replaced by another is noticed as well as one
        // that was overwritten.
        file.write("kept:" + name.toLatin1());
    }
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(qRgb(0, 255, 0));
    ASSERT_TRUE(CPrintDialog::WriteImageFile(image, Path(c.target), 23));

    // For "f.gif>f.png" the listing gains f.png, the formerly missing target of the link f.gif.
    EXPECT_EQ(Files().join(QLatin1Char(' ')), QLatin1String(c.after));
    QFile target(Path(c.target));
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    // Both GIF signatures, GIF87a and GIF89a, begin with these four bytes. The check also covers
    // targets named .png, where the code 23 and not the suffix decides the format.
    EXPECT_TRUE(target.read(4) == "GIF8");
    for (const QString& name : QString::fromLatin1(c.existing).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Links are left out because they hold no "kept:" text of their own, and the target
        // because the export replaced it, as with b.png.
        if (name.startsWith(QLatin1Char('@')) || name.contains(QLatin1Char('>')) || name == QLatin1String(c.target))
            continue;
        QFile file(Path(name.toLatin1().constData()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "kept:" + name.toLatin1());
    }
    // Catches a write that followed the link c.png out of the directory.
    QFile kept(outsideFile);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("outside"));
}

// The PNG names sit close to the target's, where a temporary file might collide with them. The
// last two targets contain "|" and "png:", which must be taken as plain parts of the file name and
// not as a command or a format prefix.
INSTANTIATE_TEST_SUITE_P(Cases, GifTest,
                         ::testing::Values(GifCase{"", "a.gif", "a.gif"}, GifCase{"a.png", "a.gif", "a.gif a.png"},
                                           GifCase{"a.png ax.png", "a.gif", "a.gif a.png ax.png"},
                                           GifCase{"", "b.png", "b.png"}, GifCase{"b.png", "b.png", "b.png"},
                                           GifCase{"@c.png", "c.gif", "c.gif c.png"},
                                           GifCase{"f.gif>f.png", "f.gif", "f.gif f.png"},
                                           GifCase{"", "|d.gif", "|d.gif"}, GifCase{"", "png:e.gif", "png:e.gif"}));

TEST_F(ImageWriterTest, BadInputIsReportedThroughTheAnswerHook)
{
    const struct
    {
        // The six routines share one signature, so a single loop can call them through this
        // pointer.
        void (*routine)(CGLViewWidget*, const QString&, int, bool);
        const char* source;
    } routines[] = {{CPrintDialog::DoTIFF, "CPrintDialog::DoTIFF()"}, {CPrintDialog::DoJPEG, "CPrintDialog::DoJPEG()"},
                    {CPrintDialog::DoBMP, "CPrintDialog::DoBMP()"},   {CPrintDialog::DoPNG, "CPrintDialog::DoPNG()"},
                    {CPrintDialog::DoJP2, "CPrintDialog::DoJP2()"},   {CPrintDialog::DoGIF, "CPrintDialog::DoGIF()"}};
    for (const auto& r : routines) {
        // Created anew for each routine, so the count of 1 below belongs to that routine alone.
        ScopedModalAnswers answers;
        // The null widget is the bad input; the path itself is usable, so the empty directory at
        // the end shows that each routine stopped before creating a file.
        r.routine(nullptr, Path("a.img"), 1, true);
        ASSERT_EQ(answers.Asked().size(), 1u) << r.source;
        EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Error"));
        EXPECT_TRUE(answers.Asked()[0].text.contains(QLatin1String(r.source))) << r.source;
        EXPECT_TRUE(answers.Asked()[0].text.contains(QStringLiteral("Bad Input")));
    }
    EXPECT_TRUE(Files().isEmpty());
}

} // namespace
