#ifndef VELORIX_DIALOGS_IMAGES_JP2MEMORYSTREAM_H
#define VELORIX_DIALOGS_IMAGES_JP2MEMORYSTREAM_H

#include <QByteArray>

#include <openjpeg.h>

#include <memory>

// The JPEG 2000 codec's stream over memory: read from given bytes, or write
// into a growing buffer (the file format seeks back to fill in box lengths).
class CJp2MemoryStream
{
public:
    // Reads from data, which must outlive the stream.
    explicit CJp2MemoryStream(const QByteArray* data);
    // Writes into Written().
    CJp2MemoryStream();
    ~CJp2MemoryStream();
    CJp2MemoryStream(const CJp2MemoryStream&) = delete;
    CJp2MemoryStream& operator=(const CJp2MemoryStream&) = delete;

    opj_stream_t* Stream() const { return m_stream; }
    const QByteArray& Written() const { return m_written; }

private:
    static OPJ_SIZE_T Read(void* buffer, OPJ_SIZE_T bytes, void* self);
    static OPJ_SIZE_T Write(void* buffer, OPJ_SIZE_T bytes, void* self);
    static OPJ_OFF_T Skip(OPJ_OFF_T bytes, void* self);
    static OPJ_BOOL Seek(OPJ_OFF_T position, void* self);
    qint64 Size() const { return m_input ? m_input->size() : m_written.size(); }

    const QByteArray* m_input = nullptr;
    QByteArray m_written;
    qint64 m_position = 0;
    opj_stream_t* m_stream = nullptr;
};

// Owners of the codec's objects.
struct Jp2CodecDeleter
{
    void operator()(opj_codec_t* codec) const { opj_destroy_codec(codec); }
};
struct Jp2ImageDeleter
{
    void operator()(opj_image_t* image) const { opj_image_destroy(image); }
};
using Jp2CodecPointer = std::unique_ptr<opj_codec_t, Jp2CodecDeleter>;
using Jp2ImagePointer = std::unique_ptr<opj_image_t, Jp2ImageDeleter>;

// Sends the codec's own messages to the debug output (errors) or nowhere.
void QuietJp2Codec(opj_codec_t* codec);

#endif
