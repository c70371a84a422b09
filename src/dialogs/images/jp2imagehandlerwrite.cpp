/*
 * Codes a QImage as JPEG 2000 through OpenJPEG, wholly in memory. The picture is first brought to
 * a pixel layout the loop can read, then spread into one integer plane per channel: grey alone, or
 * red, green and blue, with opacity last. The codec turns these planes into bytes in a
 * CJp2MemoryStream, and the caller's array is assigned after the last codec step has succeeded, so
 * a failure leaves it untouched.
 */
#include "dialogs/images/jp2imagehandler.h"
#include "dialogs/images/jp2memorystream.h"
#include "utils/core/trace.h"

#include <QtDebug>

#include <vector>

namespace {

// Fewer resolution levels for small pictures: the codec refuses more levels
// than the smaller side can be halved.
int ResolutionLevels(int width, int height)
{
    int levels = 1;
    // A smaller side of 5 runs 5, 2, 1 and gives 3 levels; 100 runs 100, 50, 25, 12, 6 and ends at
    // the cap of 6.
    for (int side = qMin(width, height); side > 1 && levels < 6; side /= 2)
        ++levels;
    return levels;
}

} // namespace

bool CJp2ImageHandler::EncodeImage(const QImage& source, bool codestream, int quality, QByteArray* out)
{
    const int width = source.width(), height = source.height(), depth = source.depth();
    bool grey = false;
    QImage image = source;
    if (depth == 32) {
        // The loop below reads rows as QRgb, so premultiplied and other 32-bit layouts must become
        // one of these two first.
        image = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    } else if (depth == 8) {
        // An 8-bit image keeps its format and is read through image.pixel(), which resolves the
        // colour table. A 32-bit image gets three colour components even when it is grey.
        grey = source.allGray();
    } else {
        qCDebug(VelorixTrace, "Unable to handle color depth %d", depth);
        return false;
    }
    if (width <= 0 || height <= 0 || image.isNull())
        return false;
    const bool hasAlpha = source.hasAlphaChannel();
    const int colour = grey ? 1 : 3;
    const int count = colour + (hasAlpha ? 1 : 0);

    std::vector<opj_image_cmptparm_t> parameters(static_cast<size_t>(count));
    for (opj_image_cmptparm_t& component : parameters) {
        component = opj_image_cmptparm_t();
        component.dx = component.dy = 1;
        component.w = OPJ_UINT32(width);
        component.h = OPJ_UINT32(height);
        component.prec = 8;
        component.sgnd = 0;
    }
    Jp2ImagePointer coded(opj_image_create(OPJ_UINT32(count), parameters.data(),
                                           grey ? OPJ_CLRSPC_GRAY : OPJ_CLRSPC_SRGB));
    if (!coded)
        return false;
    coded->x0 = coded->y0 = 0;
    coded->x1 = OPJ_UINT32(width);
    coded->y1 = OPJ_UINT32(height);
    if (hasAlpha)
        coded->comps[colour].alpha = 1; // opacity

    for (int y = 0; y < height; ++y) {
        const size_t rowStart = size_t(y) * size_t(width);
        const auto* row32 = depth == 32 ? reinterpret_cast<const QRgb*>(image.constScanLine(y)) : nullptr;
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = row32 ? row32[x] : image.pixel(x, y);
            const size_t at = rowStart + size_t(x);
            if (grey) {
                // The weights add up to 32, so the shift by 5 divides by their sum: an equal red,
                // green and blue of 200 gives 6400 >> 5 = 200, unchanged.
                coded->comps[0].data[at] = (11 * qRed(pixel) + 16 * qGreen(pixel) + 5 * qBlue(pixel)) >> 5;
            } else {
                coded->comps[0].data[at] = qRed(pixel);
                coded->comps[1].data[at] = qGreen(pixel);
                coded->comps[2].data[at] = qBlue(pixel);
            }
            if (hasAlpha)
                coded->comps[colour].data[at] = qAlpha(pixel);
        }
    }

    opj_cparameters_t options;
    opj_set_default_encoder_parameters(&options);
    options.tcp_numlayers = 1;
    options.cp_disto_alloc = 1;
    // A quality q of 0 to 99 is a compression ratio of 100 - q; otherwise
    // the reversible transform codes losslessly.
    const bool lossy = quality >= 0 && quality < 100;
    options.tcp_rates[0] = lossy ? float(100 - quality) : 0.0f;
    options.irreversible = lossy ? 1 : 0;
    // The colour transform mixes the first three components, which a grey picture does not have.
    options.tcp_mct = colour == 3 ? 1 : 0;
    options.numresolution = ResolutionLevels(width, height);

    Jp2CodecPointer codec(opj_create_compress(codestream ? OPJ_CODEC_J2K : OPJ_CODEC_JP2));
    QuietJp2Codec(codec.get());
    CJp2MemoryStream stream;
    if (!opj_setup_encoder(codec.get(), &options, coded.get())
        || !opj_start_compress(codec.get(), coded.get(), stream.Stream())
        || !opj_encode(codec.get(), stream.Stream()) || !opj_end_compress(codec.get(), stream.Stream()))
        return false;
    *out = stream.Written();
    return true;
}
