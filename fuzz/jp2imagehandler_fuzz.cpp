// Feeds arbitrary bytes to the JPEG 2000 handler: decoding as either form,
// through the toolkit's reader by content, and coding the picture read back
// again. Seeds: tests/data/dialogs/jp2.
#include "fuzzsupport.h"

#include "dialogs/images/jp2imagehandler.h"

#include <QBuffer>
#include <QImageReader>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    RegisterJpeg2000ImageHandler();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QImage image;
    if (CJp2ImageHandler::ReadData(bytes, &image) && image.width() * qint64(image.height()) <= 256 * 256) {
        QByteArray coded;
        CJp2ImageHandler::EncodeImage(image, size % 2 == 0, int(size % 101) - 1, &coded);
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.read();
    return 0;
}
