#ifndef VELORIX_DIALOGS_IMAGES_JP2IMAGEHANDLER_H
#define VELORIX_DIALOGS_IMAGES_JP2IMAGEHANDLER_H

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QString>

class QIODevice;

// The JPEG 2000 formats of the toolkit's image input and output: "jp2" (the
// file format) and "j2k" (a bare codestream), coded by OpenJPEG. The toolkit
// makes one handler per read or write. Failures are told on the debug output
// only; the caller sees false and an unchanged image.
//
// Spread over files: jp2imagehandler.cpp (signatures, options, the memory
// streams of the codec, registration, convenience operations),
// jp2imagehandlerread.cpp and jp2imagehandlerwrite.cpp.
class CJp2ImageHandler : public QImageIOHandler
{
public:
    explicit CJp2ImageHandler(bool codestream = false);

    bool canRead() const override;
    bool read(QImage* image) override;
    bool write(const QImage& image) override;
    bool supportsOption(ImageOption option) const override;
    QVariant option(ImageOption option) const override;
    void setOption(ImageOption option, const QVariant& value) override;

    // "jp2" for the file format's signature box, "j2k" for a codestream's
    // first two markers, else empty.
    static QByteArray FormatOfHeader(const QByteArray& head);
    // Whether the device's next bytes are one of the two signatures (the
    // device is only peeked at).
    static bool CanRead(QIODevice* device);

    // The image held in data (either form); false, with out untouched, when
    // it cannot be decoded or allocated.
    static bool ReadData(const QByteArray& data, QImage* out);
    // The coded bytes of image: a codestream or a JP2 file. Quality 0 to 99
    // codes lossy at the compression ratio 100 - quality, anything else
    // losslessly. False when the image's depth is not handled.
    static bool EncodeImage(const QImage& image, bool codestream, int quality, QByteArray* out);

private:
    bool m_codestream;
    int m_quality = -1;
};

// Makes the two formats known to the toolkit's image input and output; once
// per process (main and the test main call it).
void RegisterJpeg2000ImageHandler();

// A JPEG 2000 image read from a file; a null image on any failure.
QImage ReadJpeg2000Image(const QString& fileName);
// Writes image to the file as a codestream or a JP2 file; true when written.
bool WriteJpeg2000Image(const QImage& image, const QString& fileName, bool codestream);

#endif
