/*
 * Recognises JPEG 2000 data by its first bytes and connects the codec to devices and files.
 * Reading takes all remaining bytes of the device and hands them to ReadData; writing codes the
 * whole image in memory with EncodeImage before the device is touched. The two file functions run
 * the same handler directly, so they need no registered plugin.
 */
#include "dialogs/images/jp2imagehandler.h"
#include "utils/core/trace.h"

#include <QFile>
#include <QPluginLoader>
#include <QVariant>
#include <QtDebug>
#include <QtPlugin>

namespace {

// 00 00 00 0C "jP  " CR LF 87 LF: the file format's signature box.
const char FileSignature[] = "\x00\x00\x00\x0cjP  \r\n\x87\n";
// Given explicitly because the signature starts with zero bytes, where a string length would stop
// at 0.
const int FileSignatureLength = 12;
// Start of codestream, then the image and tile size marker.
const char CodestreamSignature[] = "\xff\x4f\xff\x51";
const int CodestreamSignatureLength = 4;

} // namespace

CJp2ImageHandler::CJp2ImageHandler(bool codestream)
    : m_codestream(codestream)
{
}

QByteArray CJp2ImageHandler::FormatOfHeader(const QByteArray& head)
{
    if (head.startsWith(QByteArray::fromRawData(FileSignature, FileSignatureLength)))
        return QByteArrayLiteral("jp2");
    if (head.startsWith(QByteArray::fromRawData(CodestreamSignature, CodestreamSignatureLength)))
        return QByteArrayLiteral("j2k");
    return QByteArray();
}

bool CJp2ImageHandler::CanRead(QIODevice* device)
{
    // Twelve bytes are enough for both signatures; a shorter device simply yields fewer bytes and
    // no match.
    return device && !FormatOfHeader(device->peek(FileSignatureLength)).isEmpty();
}

bool CJp2ImageHandler::canRead() const
{
    const QByteArray format = FormatOfHeader(device() ? device()->peek(FileSignatureLength) : QByteArray());
    if (format.isEmpty())
        return false;
    // The base class setter is not const, while canRead() must be; the cast lets the detected
    // format be recorded here.
    const_cast<CJp2ImageHandler*>(this)->setFormat(format);
    return true;
}

bool CJp2ImageHandler::read(QImage* image)
{
    if (!device() || !image)
        return false;
    return ReadData(device()->readAll(), image);
}

bool CJp2ImageHandler::write(const QImage& image)
{
    qCDebug(VelorixTrace, "writing");
    QByteArray coded;
    // Short-circuiting matters: without a device nothing is coded, and when coding fails nothing
    // is written.
    if (!device() || !EncodeImage(image, m_codestream, m_quality, &coded))
        return false;
    // A short write counts as failure, as does the -1 of a device error.
    return device()->write(coded) == coded.size();
}

bool CJp2ImageHandler::supportsOption(ImageOption option) const
{
    return option == Quality || option == Size;
}

QVariant CJp2ImageHandler::option(ImageOption option) const
{
    if (option == Quality)
        return m_quality;
    return QVariant();
}

void CJp2ImageHandler::setOption(ImageOption option, const QVariant& value)
{
    // Stored without a range check; EncodeImage decides what values outside 0 to 99 mean.
    if (option == Quality)
        m_quality = value.toInt();
}

// The plugin object of jp2imageplugin.cpp.
extern const QStaticPlugin qt_static_plugin_CJp2ImagePlugin();

void RegisterJpeg2000ImageHandler()
{
    // Repeated calls return early, so the plugin is registered just once.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    qRegisterStaticPluginFunction(qt_static_plugin_CJp2ImagePlugin());
}

QImage ReadJpeg2000Image(const QString& fileName)
{
    QFile file(fileName);
    QImage image;
    if (!file.open(QIODevice::ReadOnly))
        return image;
    CJp2ImageHandler handler;
    handler.setDevice(&file);
    if (!handler.read(&image))
        return QImage();
    return image;
}

bool WriteJpeg2000Image(const QImage& image, const QString& fileName, bool codestream)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The constructor flag chooses the coding in write(); the format set next only labels the
    // handler.
    CJp2ImageHandler handler(codestream);
    handler.setFormat(codestream ? "j2k" : "jp2");
    handler.setDevice(&file);
    bool written = handler.write(image);
    // Flush stands first so that it runs even after a failed write, and its own failure clears the
    // result.
    written = file.flush() && written;
    file.close();
    return written && file.error() == QFileDevice::NoError;
}
