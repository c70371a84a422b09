/*
 * Decodes JPEG 2000 bytes into an 8-bit indexed or 32-bit picture. ReadData finds the format from
 * the signature, reads the header, checks the sizes, decodes, and then sorts the components into
 * colour and alpha. One ChannelSampler for each channel used maps picture positions to component
 * samples and scales them to 8 bits, so the pixel loop need not know about subsampling, sign or
 * precision. Every failure returns before the output image is assigned.
 */
#include "dialogs/images/jp2imagehandler.h"
#include "dialogs/images/jp2memorystream.h"
#include "utils/core/trace.h"

#include <QtDebug>

#include <algorithm>
#include <climits>
#include <vector>

namespace {

// Decides how many channels are read and how they become RGB; Other makes ReadData give up.
enum class Family { Grey, RGB, YCC, Other };

const char* ColourSpaceName(OPJ_COLOR_SPACE space)
{
    switch (space) {
    case OPJ_CLRSPC_UNKNOWN: return "OPJ_CLRSPC_UNKNOWN";
    case OPJ_CLRSPC_UNSPECIFIED: return "OPJ_CLRSPC_UNSPECIFIED";
    case OPJ_CLRSPC_SRGB: return "OPJ_CLRSPC_SRGB";
    case OPJ_CLRSPC_GRAY: return "OPJ_CLRSPC_GRAY";
    case OPJ_CLRSPC_SYCC: return "OPJ_CLRSPC_SYCC";
    case OPJ_CLRSPC_EYCC: return "OPJ_CLRSPC_EYCC";
    case OPJ_CLRSPC_CMYK: return "OPJ_CLRSPC_CMYK";
    }
    return "Unknown";
}

const char* FamilyName(Family family)
{
    switch (family) {
    case Family::Grey: return "GRAY";
    case Family::RGB: return "RGB";
    case Family::YCC: return "YCBCR";
    case Family::Other: break;
    }
    return "UNKNOWN";
}

// The colour family of the decoded image. A bare codestream names no colour
// space: its colour components are taken for grey (one) or RGB (three).
Family ColourFamilyOf(const opj_image_t& image, int colourComponents)
{
    switch (image.color_space) {
    case OPJ_CLRSPC_SRGB: return Family::RGB;
    case OPJ_CLRSPC_GRAY: return Family::Grey;
    case OPJ_CLRSPC_SYCC:
    case OPJ_CLRSPC_EYCC: return Family::YCC;
    case OPJ_CLRSPC_UNKNOWN:
    case OPJ_CLRSPC_UNSPECIFIED:
        // The count leaves out the component marked as alpha. Two unmarked components are
        // therefore grey plus a second one that ReadData takes for alpha.
        if (colourComponents == 1 || colourComponents == 2)
            return Family::Grey;
        if (colourComponents >= 3)
            return Family::RGB;
        return Family::Other;
    case OPJ_CLRSPC_CMYK: break;
    }
    return Family::Other;
}

// One channel of the picture taken from one component: which sample of the
// component serves each column and row of the picture (sampling steps and
// offsets undone), and how its values become 8 bits.
class ChannelSampler
{
public:
    ChannelSampler(const opj_image_t& image, const opj_image_comp_t& component, int width, int height)
        : m_component(component)
    {
        m_columns.resize(size_t(width));
        m_rows.resize(size_t(height));
        // Maps a picture position to a sample index. With origin 0 and step 2, columns 0 to 3 use
        // samples 0, 0, 1, 1. With origin 1, step 2 and first sample 1, column 0 gives 0 - 1 = -1,
        // which the bound lifts to 0; the upper bound likewise repeats the last sample at the far
        // edge.
        const auto place = [](OPJ_UINT32 origin, int index, OPJ_UINT32 step, OPJ_UINT32 first, OPJ_UINT32 count) {
            const qint64 sample = (qint64(origin) + index) / qMax<OPJ_UINT32>(step, 1) - qint64(first);
            return size_t(qBound<qint64>(0, sample, qint64(count) - 1));
        };
        for (int x = 0; x < width; ++x)
            m_columns[size_t(x)] = place(image.x0, x, component.dx, component.x0, component.w);
        // Rows are stored already multiplied by the component's width, so Value() only adds the
        // column to get the position in the data.
        for (int y = 0; y < height; ++y)
            m_rows[size_t(y)] = place(image.y0, y, component.dy, component.y0, component.h) * component.w;
        const int precision = qBound<int>(1, int(component.prec), 31);
        // Signed samples are shifted up to start at zero: at 8 bits, -128 to 127 becomes 0 to 255.
        m_offset = component.sgnd ? (qint64(1) << (precision - 1)) : 0;
        m_maximum = (qint64(1) << precision) - 1;
    }

    int Value(int x, int y) const
    {
        // Widened to 64 bits before the offset is added, so neither this sum nor the scaling below
        // can overflow.
        const qint64 raw = qint64(m_component.data[m_rows[size_t(y)] + m_columns[size_t(x)]]) + m_offset;
        const qint64 value = qBound<qint64>(0, raw, m_maximum);
        if (m_maximum == 255)
            return int(value);
        // Half the maximum is added to round to nearest. At 12 bits, 2048 gives (2048 * 255 +
        // 2047) / 4095 = 128, where plain truncation would give 127.
        return int((value * 255 + m_maximum / 2) / m_maximum);
    }

private:
    const opj_image_comp_t& m_component;
    std::vector<size_t> m_columns;
    std::vector<size_t> m_rows;
    qint64 m_offset = 0;
    qint64 m_maximum = 255;
};

int Clamp8(double value)
{
    // Colour conversion can leave the 8-bit range, so the rounded value is bounded: 433.05 becomes
    // 255 and negative results become 0.
    return qBound(0, int(value + 0.5), 255);
}

// A picture at most this big is made: its 32-bit pixels must fit the
// toolkit's image, and the codec's 32-bit samples of every component too.
constexpr qint64 MaxPictureBytes = INT_MAX;

bool SizesFit(const opj_image_t& image)
{
    // The coordinates are unsigned, so this test must come before the subtraction below; reversed
    // corners would wrap round to a huge size.
    if (image.x1 <= image.x0 || image.y1 <= image.y0 || image.numcomps == 0)
        return false;
    const qint64 pixels = qint64(image.x1 - image.x0) * qint64(image.y1 - image.y0);
    // A square picture of side 23170 needs 2147395600 bytes and passes; side 23171 exceeds the
    // limit.
    if (pixels * 4 > MaxPictureBytes)
        return false;
    for (OPJ_UINT32 i = 0; i < image.numcomps; ++i) {
        const opj_image_comp_t& component = image.comps[i];
        // Each component is checked by itself, since its width and height are separate from the
        // picture's. Zero sampling steps are refused too.
        if (component.dx == 0 || component.dy == 0 || qint64(component.w) * component.h * 4 > MaxPictureBytes)
            return false;
    }
    return true;
}

} // namespace

bool CJp2ImageHandler::ReadData(const QByteArray& data, QImage* out)
{
    const QByteArray format = FormatOfHeader(data);
    if (format.isEmpty()) {
        qCDebug(VelorixTrace, "OpenJPEG library can't decode Jpeg2000 image data");
        return false;
    }
    // The codec must match the container: the file format wraps the codestream in boxes, which the
    // bare codestream decoder does not parse.
    Jp2CodecPointer codec(opj_create_decompress(format == "jp2" ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K));
    QuietJp2Codec(codec.get());
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    CJp2MemoryStream stream(&data);
    opj_image_t* header = nullptr;
    if (!opj_setup_decoder(codec.get(), &parameters) || !opj_read_header(stream.Stream(), codec.get(), &header)) {
        // This path returns before the header reaches the Jp2ImagePointer below, so it is
        // destroyed here.
        opj_image_destroy(header);
        qCDebug(VelorixTrace, "OpenJPEG library can't decode Jpeg2000 image data");
        return false;
    }
    Jp2ImagePointer image(header);
    // Sizes are checked before anything is decoded, so that a file claiming
    // a picture too large to hold fails here instead of in an allocation.
    if (!SizesFit(*image)) {
        qCDebug(VelorixTrace, "OpenJPEG library can't decode Jpeg2000 image data");
        return false;
    }
    // The sizes are checked again because the samplers and the picture rely on the values as they
    // stand after decoding.
    if (!opj_decode(codec.get(), stream.Stream(), image.get()) || !opj_end_decompress(codec.get(), stream.Stream())
        || !SizesFit(*image)) {
        qCDebug(VelorixTrace, "OpenJPEG library can't decode Jpeg2000 image data");
        return false;
    }
    // Value() reads the samples without a null check, so every component must have data before a
    // sampler is built.
    for (OPJ_UINT32 i = 0; i < image->numcomps; ++i)
        if (!image->comps[i].data)
            return false;

    // Colour components in order; the opacity marker picks the alpha, and
    // without one (a bare codestream cannot carry it) one component more
    // than the colour needs is the alpha.
    std::vector<int> colour;
    int alpha = -1;
    for (OPJ_UINT32 i = 0; i < image->numcomps; ++i) {
        // The first marked component wins; a further marked one is treated as colour.
        if (image->comps[i].alpha != 0 && alpha < 0)
            alpha = int(i);
        else
            colour.push_back(int(i));
    }
    const Family family = ColourFamilyOf(*image, int(colour.size()));
    if (family == Family::Other) {
        qCDebug(VelorixTrace, "Jpeg2000 decoder is not able to handle color space %s - %s",
            FamilyName(family), ColourSpaceName(image->color_space));
        return false;
    }
    const size_t channels = family == Family::Grey ? 1 : 3;
    // Surplus components are only reported. Decoding goes on with the first ones the family needs.
    if (family == Family::Grey && image->numcomps > 2)
        qCDebug(VelorixTrace, "JPEG 2000 reader epected 1 or 2 components, got %d", int(image->numcomps));
    if (family != Family::Grey && image->numcomps > 4)
        qCDebug(VelorixTrace, "JPEG 2000 reader expected 3 or 4 components, got %d", int(image->numcomps));
    // Tested on the colour components alone: an RGB image with two colours and a marked alpha has
    // three components but still fails here.
    if (colour.size() < channels) {
        qCDebug(VelorixTrace, "JPEG 2000 reader missing a color component");
        return false;
    }
    // Applies to exactly one spare component: four unmarked RGB components make the last one
    // alpha, while five leave the picture opaque. The alpha index stays in the colour list, which
    // does no harm because only the first channels are sampled.
    if (alpha < 0 && colour.size() == channels + 1)
        alpha = colour.back();

    const int width = int(image->x1 - image->x0), height = int(image->y1 - image->y0);
    std::vector<ChannelSampler> samplers;
    for (size_t c = 0; c < channels; ++c)
        samplers.emplace_back(*image, image->comps[colour[c]], width, height);
    // Added after the colours, so the alpha sampler sits at index channels, where the pixel loop
    // looks for it.
    if (alpha >= 0)
        samplers.emplace_back(*image, image->comps[alpha], width, height);
    const bool hasAlpha = alpha >= 0;

    QImage picture;
    // Opaque grey fits one byte per pixel. The palette maps each index to the same grey level, so
    // samples can be stored directly as indices. Grey with alpha needs the 32-bit form.
    if (family == Family::Grey && !hasAlpha) {
        picture = QImage(width, height, QImage::Format_Indexed8);
        QVector<QRgb> palette(256);
        for (int j = 0; j < 256; ++j)
            palette[j] = qRgb(j, j, j);
        picture.setColorTable(palette);
    } else {
        picture = QImage(width, height, hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
    // The toolkit returns a null image when it cannot allocate the pixels; writing rows to it
    // would fail.
    if (picture.isNull()) {
        qCDebug(VelorixTrace, "OpenJPEG library can't decode Jpeg2000 image data");
        return false;
    }

    for (int y = 0; y < height; ++y) {
        if (picture.depth() == 8) {
            // Each row is fetched by scanLine() because the toolkit pads rows to a multiple of
            // four bytes, so the width alone does not give the next row's start.
            uchar* row = picture.scanLine(y);
            for (int x = 0; x < width; ++x)
                row[x] = uchar(samplers[0].Value(x, y));
            continue;
        }
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int opacity = hasAlpha ? samplers[channels].Value(x, y) : 255;
            int red, green, blue;
            if (family == Family::Grey) {
                red = green = blue = samplers[0].Value(x, y);
            } else if (family == Family::YCC) {
                // Both colour differences are centred on 128 after scaling to 8 bits, so 128 means
                // no tint. With luma 100, cb 128 and cr 228, red is 240, green 29 and blue 100.
                const double luma = samplers[0].Value(x, y), cb = samplers[1].Value(x, y) - 128.0,
                             cr = samplers[2].Value(x, y) - 128.0;
                red = Clamp8(luma + 1.402 * cr);
                green = Clamp8(luma - 0.344136 * cb - 0.714136 * cr);
                blue = Clamp8(luma + 1.772 * cb);
            } else {
                red = samplers[0].Value(x, y);
                green = samplers[1].Value(x, y);
                blue = samplers[2].Value(x, y);
            }
            row[x] = qRgba(red, green, blue, opacity);
        }
    }
    *out = picture;
    return true;
}
