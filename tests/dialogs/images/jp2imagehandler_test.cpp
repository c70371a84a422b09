// The JPEG 2000 handler: lossless round trips of colour, grey and alpha in
// both forms, the toolkit finding the formats by name and by content, the
// lossy rate, depths it refuses, components of other precisions, and files
// that are cut short or claim a picture too big to hold.

#include "dialogs/images/jp2imagehandler.h"
#include "dialogs/images/jp2memorystream.h"
#include "testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::ScopedMessageCapture;

// Pixels that differ in every channel, with alpha when asked.
QImage PatternImage(int width, int height, bool alpha)
{
    // Format_ARGB32 is not premultiplied, so a pixel of low alpha keeps its full colour values and
    // can be compared bit for bit after a round trip.
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // The masks wrap each channel into 0..255, also below zero: at (0, 28) blue is 200 - 252 =
    // -52, which becomes 204. Pixel (1, 0) is red 37, green 3, blue 201 and, with alpha, alpha 41.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba((37 * x + 11 * y) & 255, (5 * x * y + 3) & 255, (200 - 9 * y + x) & 255,
                                       alpha ? (x * 41 + y * 13) & 255 : 255));
    return image;
}

// An 8-bit picture whose index is its grey value. With alpha the palette entry j has alpha 255 -
// j, so pixel (1, 1) has index 30, grey 30 and alpha 225.
QImage GreyPaletteImage(int width, int height, bool alpha)
{
    QImage image(width, height, QImage::Format_Indexed8);
    QVector<QRgb> palette(256);
    for (int j = 0; j < 256; ++j)
        palette[j] = alpha ? qRgba(j, j, j, 255 - j) : qRgb(j, j, j);
    image.setColorTable(palette);
    // On an indexed image setPixel takes a palette index, not a colour, and refuses an index
    // beyond the table. The colour table therefore has to be set before this loop.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, uint((23 * x + 7 * y) & 255));
    return image;
}

// A failed encoding is reported but does not stop the caller, since gtest's ASSERT macros need a
// void function. The caller then goes on with whatever the handler left in the array.
QByteArray Encode(const QImage& image, bool codestream, int quality = -1)
{
    QByteArray coded;
    EXPECT_TRUE(CJp2ImageHandler::EncodeImage(image, codestream, quality, &coded));
    return coded;
}

// On failure the test goes on with the image as the handler left it, so callers check the size or
// format before they read pixels.
QImage Decode(const QByteArray& coded)
{
    QImage image;
    EXPECT_TRUE(CJp2ImageHandler::ReadData(coded, &image));
    return image;
}

// One round trip: the source picture, the container and the quality. The field what becomes the
// test's name suffix, so it has to be unique and made of letters, digits or underscores.
struct RoundTripCase
{
    const char* what;
    bool grey;
    bool alpha;
    bool codestream;
    int quality;
};

class Jp2RoundTrip : public ::testing::TestWithParam<RoundTripCase>
{
};

TEST_P(Jp2RoundTrip, LosslessCodingGivesThePixelsBack)
{
    const RoundTripCase& c = GetParam();
    const QImage image = c.grey ? GreyPaletteImage(37, 29, c.alpha) : PatternImage(37, 29, c.alpha);
    const QByteArray coded = Encode(image, c.codestream, c.quality);
    // The header alone has to tell the two forms apart, whatever the picture holds.
    EXPECT_EQ(CJp2ImageHandler::FormatOfHeader(coded), QByteArray(c.codestream ? "j2k" : "jp2"));
    const QImage back = Decode(coded);
    // Fatal on purpose of the loops below, which read the decoded image at the source's
    // coordinates. Width and height differ, so a swap of the two would show here.
    ASSERT_EQ(back.size(), image.size());
    if (c.grey && !c.alpha) {
        // Grey without alpha: 8 bits over the grey palette.
        ASSERT_EQ(back.format(), QImage::Format_Indexed8);
        ASSERT_EQ(back.colorCount(), 256);
        for (int j = 0; j < 256; ++j)
            ASSERT_EQ(back.color(j), qRgb(j, j, j));
    } else {
        // Grey with alpha also comes through here: its source is an indexed image, but it is read
        // back with 32 bits per pixel.
        EXPECT_EQ(back.depth(), 32);
        EXPECT_EQ(back.hasAlphaChannel(), c.alpha);
    }
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb want = image.pixel(x, y), got = back.pixel(x, y);
            if (c.grey) {
                // (11 red + 16 green + 5 blue) / 32 of a grey j is j.
                ASSERT_EQ(qRed(got), qRed(want)) << x << "," << y;
                // A grey source has equal channels, so its red value serves as the expected blue
                // too.
                ASSERT_EQ(qBlue(got), qRed(want));
                ASSERT_EQ(qAlpha(got), qAlpha(want));
            } else {
                ASSERT_EQ(got, want) << x << "," << y;
            }
        }
}

// Quality 100 appears beside -1 because both have to be lossless; only values below 100 turn on a
// rate limit, which has its own test.
INSTANTIATE_TEST_SUITE_P(
    Cases, Jp2RoundTrip,
    ::testing::Values(RoundTripCase{"rgb", false, false, false, -1}, RoundTripCase{"rgbq100", false, false, false, 100},
                      RoundTripCase{"rgbcode", false, false, true, -1}, RoundTripCase{"argb", false, true, false, -1},
                      RoundTripCase{"argbcode", false, true, true, -1}, RoundTripCase{"grey", true, false, false, -1},
                      RoundTripCase{"greycode", true, false, true, -1}, RoundTripCase{"greyalpha", true, true, false, -1},
                      RoundTripCase{"greyalphacode", true, true, true, 100}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.what); });

// Runs each format through QImageWriter and QImageReader, then through the two free functions, and
// expects the same pixels on every path.
TEST(Jp2Handler, ToolkitFindsBothFormatsByNameAndByContent)
{
    QTemporaryDir dir;
    const QImage image = PatternImage(16, 9, true);
    for (const char* format : {"jp2", "j2k"}) {
        const QString name = QDir(dir.path()).filePath(QStringLiteral("picture.") + QLatin1String(format));
        QImageWriter writer(name, format);
        // The writer keeps its file open until the end of the loop body. QImageWriter flushes a
        // file after writing, so the second handle opened below sees all of it.
        ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        // No name or format hint: the signature decides.
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QImageReader reader(&file);
        EXPECT_EQ(reader.format(), QByteArray(format));
        // QImage equality compares the format as well as the pixels, so the reader has to return
        // plain ARGB32 here, not a premultiplied image.
        EXPECT_EQ(reader.read(), image);
        EXPECT_EQ(ReadJpeg2000Image(name), image);
    }
    EXPECT_TRUE(QImageReader::supportedImageFormats().contains("jp2"));
    EXPECT_TRUE(QImageWriter::supportedImageFormats().contains("j2k"));
    const QString written = QDir(dir.path()).filePath(QStringLiteral("direct.j2k"));
    ASSERT_TRUE(WriteJpeg2000Image(image, written, true));
    EXPECT_EQ(ReadJpeg2000Image(written), image);
    // A file that does not exist gives a null image as the result.
    EXPECT_TRUE(ReadJpeg2000Image(QDir(dir.path()).filePath(QStringLiteral("none.jp2"))).isNull());
}

// A quality q below 100 asks for a ratio of 100 - q to 1: 90 means a tenth of the raw size and 50
// means a fiftieth.
TEST(Jp2Handler, QualityBelowHundredIsACompressionRatio)
{
    const QImage image = PatternImage(128, 128, false);
    // Three bytes per pixel, as the unused fourth byte of RGB32 is not coded: 49152 bytes. The
    // limits below are thus 4915 + 64 = 4979 and 983 + 64 = 1047 bytes, the 64 leaving room for
    // headers.
    const qint64 raw = 128 * 128 * 3;
    // Bare codestreams are compared, so the boxes of the file format do not count towards the
    // sizes.
    const QByteArray lossless = Encode(image, true, -1);
    const QByteArray ratio10 = Encode(image, true, 90);
    const QByteArray ratio50 = Encode(image, true, 50);
    EXPECT_LE(ratio10.size(), raw / 10 + 64);
    EXPECT_LE(ratio50.size(), raw / 50 + 64);
    EXPECT_LT(ratio50.size(), ratio10.size());
    EXPECT_LT(ratio10.size(), lossless.size());
    // Lossy pixels differ from the source, so the size is what can be compared.
    EXPECT_EQ(Decode(ratio50).size(), image.size());
}

// The three formats have 16, 24 and 1 bits per pixel. The handler has to return false and name the
// depth in its message instead of converting silently.
TEST(Jp2Handler, OtherDepthsAreRefused)
{
    for (QImage::Format format : {QImage::Format_RGB16, QImage::Format_RGB888, QImage::Format_Mono}) {
        const QImage image = PatternImage(8, 8, false).convertToFormat(format);
        // A fresh capture for each format keeps the message of an earlier pass from satisfying the
        // check.
        ScopedMessageCapture messages;
        QByteArray coded;
        EXPECT_FALSE(CJp2ImageHandler::EncodeImage(image, false, -1, &coded));
        EXPECT_TRUE(messages.Contains(QStringLiteral("Unable to handle color depth %1").arg(image.depth())))
            << messages.Messages().join(QLatin1Char('|')).toStdString();
    }
    // The refusal also has to reach callers that go through the toolkit's writer.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jp2");
    EXPECT_FALSE(writer.write(PatternImage(8, 8, false).convertToFormat(QImage::Format_RGB16)));
}

// A codestream of components of the given precision and signedness, with
// samples from value(component, x, y).
QByteArray CodestreamOf(int components, int precision, bool isSigned, OPJ_COLOR_SPACE space, int width, int height,
                        int (*value)(int, int, int))
{
    std::vector<opj_image_cmptparm_t> parameters(static_cast<size_t>(components));
    for (opj_image_cmptparm_t& p : parameters) {
        // Cleared first, so the component's offsets are zero; steps of 1 mean that no component is
        // subsampled.
        p = opj_image_cmptparm_t();
        p.dx = p.dy = 1;
        p.w = OPJ_UINT32(width);
        p.h = OPJ_UINT32(height);
        p.prec = OPJ_UINT32(precision);
        p.sgnd = isSigned ? 1 : 0;
    }
    Jp2ImagePointer image(opj_image_create(OPJ_UINT32(components), parameters.data(), space));
    // opj_image_create sizes the components but leaves the image area at zero. Without these two
    // corners the encoder would see an empty picture.
    image->x1 = OPJ_UINT32(width);
    image->y1 = OPJ_UINT32(height);
    // Samples lie row by row, one 32-bit integer each whatever the precision. As value is a plain
    // function pointer, the lambdas passed in cannot capture anything.
    for (int c = 0; c < components; ++c)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image->comps[c].data[y * width + x] = value(c, x, y);
    opj_cparameters_t options;
    opj_set_default_encoder_parameters(&options);
    // One quality layer with rate 0 sets no size limit, so the samples survive exactly and the
    // tests can predict the decoded values.
    options.tcp_numlayers = 1;
    options.cp_disto_alloc = 1;
    options.tcp_rates[0] = 0;
    // A single resolution means no wavelet halving. The library's default number is too high for
    // pictures as small as the 2 x 1 one used below.
    options.numresolution = 1;
    Jp2CodecPointer codec(opj_create_compress(OPJ_CODEC_J2K));
    QuietJp2Codec(codec.get());
    CJp2MemoryStream stream;
    // The codec requires this order, and the chain stops at the first step that fails. The test is
    // then marked as failed and the caller gets an empty array.
    if (!opj_setup_encoder(codec.get(), &options, image.get())
        || !opj_start_compress(codec.get(), image.get(), stream.Stream()) || !opj_encode(codec.get(), stream.Stream())
        || !opj_end_compress(codec.get(), stream.Stream())) {
        ADD_FAILURE() << "the codec refused the test image";
        return QByteArray();
    }
    return stream.Written();
}

TEST(Jp2Handler, SixteenBitAndSignedComponentsReadAsEightBits)
{
    // 257 k on 16 bits is k on 8 bits; signed 12 bits are shifted by 2048,
    // so -2048 is 0 and 2047 is 255.
    const QImage wide = Decode(CodestreamOf(3, 16, false, OPJ_CLRSPC_SRGB, 6, 4, [](int c, int x, int y) {
        // For component 1 at (0, 0) the value is 257 * 80 = 20560, or 0x5050, whose high byte is
        // 80 again.
        return 257 * ((c * 80 + x * 30 + y) & 255);
    }));
    ASSERT_EQ(wide.size(), QSize(6, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(wide.pixel(x, y), qRgb((x * 30 + y) & 255, (80 + x * 30 + y) & 255, (160 + x * 30 + y) & 255));

    const QImage grey = Decode(CodestreamOf(1, 12, true, OPJ_CLRSPC_GRAY, 2, 1, [](int, int x, int) {
        // The two ends of the signed range: -2048 + 2048 = 0, and 2047 + 2048 = 4095, which is 255
        // after dropping four bits.
        return x == 0 ? -2048 : 2047;
    }));
    // pixelIndex is meant for indexed images, so the format has to hold before the next two lines.
    ASSERT_EQ(grey.format(), QImage::Format_Indexed8);
    EXPECT_EQ(grey.pixelIndex(0, 0), 0);
    EXPECT_EQ(grey.pixelIndex(1, 0), 255);
}

// Five components do not make the read fail. The picture is still returned, and the unexpected
// count is reported in a message.
TEST(Jp2Handler, UnknownColourSpaceIsNamedInTheMessage)
{
    const QByteArray coded = CodestreamOf(5, 8, false, OPJ_CLRSPC_CMYK, 4, 4, [](int, int, int) { return 0; });
    // A bare codestream names no space; as a file with a CMYK space it would.
    QImage image;
    ScopedMessageCapture messages;
    EXPECT_TRUE(CJp2ImageHandler::ReadData(coded, &image)); // five unmarked components: colour and alpha
    EXPECT_TRUE(messages.Contains(QStringLiteral("JPEG 2000 reader expected 3 or 4 components, got 5")));
}

// A failed read has to return false and leave the caller's image as it was, both for truncated
// data and for a header with an impossible size.
TEST(Jp2Handler, DamagedAndOversizedFilesFailCleanly)
{
    const QImage image = PatternImage(32, 32, false);
    for (bool codestream : {false, true}) {
        const QByteArray coded = Encode(image, codestream);
        // The lengths run from no data to nearly all of it. Twelve bytes are exactly the signature
        // box of a jp2 file, and dropping the last two takes just the end marker off a codestream.
        for (int keep : {0, 4, 12, 40, coded.size() / 2, coded.size() - 2}) {
            QImage untouched(1, 1, QImage::Format_RGB32);
            untouched.fill(Qt::white);
            // Both images share pixels until one is written to; a write through out detaches it,
            // so untouched stays white for the comparison.
            QImage out = untouched;
            EXPECT_FALSE(CJp2ImageHandler::ReadData(coded.left(keep), &out)) << keep;
            EXPECT_EQ(out, untouched);
        }
    }
    // The image and tile size marker claiming 100 000 x 100 000 pixels in
    // one tile.
    QByteArray huge = Encode(PatternImage(4, 4, false), true);
    // A codestream starts with a two-byte start marker, and the size marker follows at once. The
    // fixed offsets below hold only if it is there.
    ASSERT_EQ(huge.mid(2, 2), QByteArray("\xff\x51", 2));
    const char size[4] = {0x00, 0x01, char(0x86), char(0xa0)}; // 100000
    // Big-endian fields counted from the start of the stream: picture width at 8, height at 12,
    // tile width at 24 and tile height at 28. Together they claim 10 000 000 000 pixels, more than
    // 32 bits can count.
    for (int offset : {8, 12, 24, 28})
        huge.replace(offset, 4, size, 4);
    QImage out;
    EXPECT_FALSE(CJp2ImageHandler::ReadData(huge, &out));
    EXPECT_TRUE(out.isNull());
    // The same bytes through QImageReader, which has to end in a null image as well.
    QBuffer buffer(&huge);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "j2k");
    EXPECT_TRUE(reader.read().isNull());
}

} // namespace
