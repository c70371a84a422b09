/*
 * Lets OpenJPEG read from a byte array or write into one through its stream callbacks. The
 * constructors register the object itself as user data, so the static callbacks cast it back and
 * share its position; the object must therefore stay at its address while the codec uses the
 * stream. Reading stops at the end of the input, while the output grows as needed.
 */
#include "dialogs/images/jp2memorystream.h"
#include "utils/core/trace.h"

#include <QtDebug>

#include <climits>
#include <cstring>

CJp2MemoryStream::CJp2MemoryStream(const QByteArray* data)
    : m_input(data)
{
    m_stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    opj_stream_set_user_data(m_stream, this, nullptr);
    // The codec is told the input length up front, since a callback stream has no size of its own.
    opj_stream_set_user_data_length(m_stream, OPJ_UINT64(data->size()));
    opj_stream_set_read_function(m_stream, Read);
    opj_stream_set_skip_function(m_stream, Skip);
    opj_stream_set_seek_function(m_stream, Seek);
}

CJp2MemoryStream::CJp2MemoryStream()
{
    m_stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    opj_stream_set_user_data(m_stream, this, nullptr);
    opj_stream_set_write_function(m_stream, Write);
    opj_stream_set_skip_function(m_stream, Skip);
    opj_stream_set_seek_function(m_stream, Seek);
}

CJp2MemoryStream::~CJp2MemoryStream()
{
    opj_stream_destroy(m_stream);
}

OPJ_SIZE_T CJp2MemoryStream::Read(void* buffer, OPJ_SIZE_T bytes, void* self)
{
    auto* stream = static_cast<CJp2MemoryStream*>(self);
    const qint64 left = stream->Size() - stream->m_position;
    // OpenJPEG takes an all-ones count as the end of the data; a count of 0 would not say that.
    if (left <= 0)
        return OPJ_SIZE_T(-1);
    const qint64 count = qint64(qMin<OPJ_SIZE_T>(bytes, OPJ_SIZE_T(left)));
    std::memcpy(buffer, stream->m_input->constData() + stream->m_position, size_t(count));
    stream->m_position += count;
    return OPJ_SIZE_T(count);
}

OPJ_SIZE_T CJp2MemoryStream::Write(void* buffer, OPJ_SIZE_T bytes, void* self)
{
    auto* stream = static_cast<CJp2MemoryStream*>(self);
    const qint64 end = stream->m_position + qint64(bytes);
    if (bytes > OPJ_SIZE_T(INT_MAX) || end > INT_MAX)
        return OPJ_SIZE_T(-1);
    // Grows up to the end of this write, zero-filled. With 4 bytes held and the position at 10,
    // writing 3 bytes appends 9, and bytes 4 to 9 stay zero. After a seek back, existing bytes are
    // overwritten and the length stays.
    if (end > stream->m_written.size())
        stream->m_written.append(QByteArray(int(end - stream->m_written.size()), '\0'));
    std::memcpy(stream->m_written.data() + stream->m_position, buffer, bytes);
    stream->m_position = end;
    return bytes;
}

OPJ_OFF_T CJp2MemoryStream::Skip(OPJ_OFF_T bytes, void* self)
{
    auto* stream = static_cast<CJp2MemoryStream*>(self);
    qint64 target = stream->m_position + bytes;
    if (target < 0)
        return -1;
    // A reader cannot skip past the end; a writer fills the gap when it writes.
    if (stream->m_input && target > stream->Size())
        target = stream->Size();
    // The distance really moved: at 90 of 100 input bytes, a skip of 20 returns 10.
    const OPJ_OFF_T skipped = target - stream->m_position;
    stream->m_position = target;
    return skipped;
}

OPJ_BOOL CJp2MemoryStream::Seek(OPJ_OFF_T position, void* self)
{
    auto* stream = static_cast<CJp2MemoryStream*>(self);
    if (position < 0 || (stream->m_input && position > stream->Size()))
        return OPJ_FALSE;
    stream->m_position = position;
    return OPJ_TRUE;
}

void QuietJp2Codec(opj_codec_t* codec)
{
    // The text passes through "%s", so a percent sign in a codec message is not read as a format.
    opj_set_error_handler(
        codec, [](const char* text, void*) { qCDebug(VelorixTrace, "%s", text); }, nullptr);
    opj_set_warning_handler(codec, [](const char*, void*) {}, nullptr);
    opj_set_info_handler(codec, [](const char*, void*) {}, nullptr);
}
