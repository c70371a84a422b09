/*
 * Serves header lines and blank-separated tokens out of one buffer that slides along the file, and
 * turns tokens into numbers. ReadLine and NextToken consume bytes at m_Begin and call Fill when
 * the valid bytes run out, so both can be mixed on the same file. The file itself stands at
 * m_BufferOffset + m_End, which lets Position work out a place by arithmetic and Seek go back
 * within the buffer. Open has to succeed first, since Fill refuses until then.
 */
#include "io/cubetextreader.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr std::size_t BufferSize = std::size_t(1) << 20;

inline bool IsBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

CCubeTextReader::CCubeTextReader(const QString& path)
    : m_File(path)
{
}

bool CCubeTextReader::Open()
{
    if (!m_File.open(QIODevice::ReadOnly))
        return false;
    m_Buffer.resize(BufferSize);
    m_Begin = m_End = 0;
    m_BufferOffset = 0;
    m_Line = 1;
    m_LineStart = 0;
    return true;
}

// Callers must keep offsets from m_Begin, because a pointer or index into the buffer may be stale
// after this call, even when it returns false: the move comes before the read. End of file, a
// failed read and a buffer full of unread bytes all give false.
bool CCubeTextReader::Fill()
{
    if (!m_File.isOpen())
        return false;
    if (m_Begin > 0) {
        const std::size_t unread = m_End - m_Begin;
        std::memmove(m_Buffer.data(), m_Buffer.data() + m_Begin, unread);
        m_BufferOffset += qint64(m_Begin);
        m_Begin = 0;
        m_End = unread;
    }
    if (m_End == m_Buffer.size())
        return false;
    const qint64 read = m_File.readBlock(m_Buffer.data() + m_End, qint64(m_Buffer.size() - m_End));
    if (read <= 0)
        return false;
    m_End += std::size_t(read);
    return true;
}

bool CCubeTextReader::ReadLine(QByteArray& line, int maximum)
{
    line.clear();
    bool readAny = false;
    for (;;) {
        if (m_Begin == m_End && !Fill())
            break;
        readAny = true;
        const char* start = m_Buffer.data() + m_Begin;
        const std::size_t available = m_End - m_Begin;
        const char* feed = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t taken = feed ? std::size_t(feed - start) : available;
        const int room = maximum - 1 - line.size();
        if (room > 0)
            line.append(start, int(std::min<std::size_t>(taken, std::size_t(room))));
        m_Begin += taken;
        if (feed) {
            ++m_Begin;
            ++m_Line;
            m_LineStart = m_BufferOffset + qint64(m_Begin);
            break;
        }
    }
    if (line.endsWith('\r'))
        line.chop(1);
    return readAny;
}

// The pointers handed out lie in m_Buffer and hold until the next call that refills it; the token
// has no terminating zero. They are set only when Token is returned.
CCubeTextReader::TokenResult CCubeTextReader::NextToken(const char*& begin, const char*& end)
{
    // White space first, counting the lines it ends.
    for (;;) {
        while (m_Begin < m_End && IsBlank(m_Buffer[m_Begin])) {
            if (m_Buffer[m_Begin] == '\n') {
                ++m_Line;
                m_LineStart = m_BufferOffset + qint64(m_Begin) + 1;
            }
            ++m_Begin;
        }
        if (m_Begin < m_End)
            break;
        if (!Fill())
            return EndOfFile;
    }
    // Then the token, refilling when it runs to the end of the buffer.
    std::size_t stop = m_Begin;
    for (;;) {
        while (stop < m_End && !IsBlank(m_Buffer[stop]))
            ++stop;
        // At most MaxTokenLength unread bytes reach the Fill below, far fewer than the buffer
        // holds, so a false there means that no more input came.
        if (stop < m_End || stop - m_Begin > std::size_t(MaxTokenLength))
            break;
        // Fill moves the token to the front even when it reads nothing, so its end is found again
        // from its length in both cases.
        const std::size_t length = stop - m_Begin;
        if (!Fill()) {
            stop = m_Begin + length;
            break;
        }
        stop = m_Begin + length;
    }
    if (stop - m_Begin > std::size_t(MaxTokenLength)) {
        // Passed over whole, however long, so that the next token is real.
        for (;;) {
            while (m_Begin < m_End && !IsBlank(m_Buffer[m_Begin]))
                ++m_Begin;
            if (m_Begin < m_End || !Fill())
                break;
        }
        return Overlong;
    }
    begin = m_Buffer.data() + m_Begin;
    end = m_Buffer.data() + stop;
    m_Begin = stop;
    return Token;
}

JFile::Position CCubeTextReader::Position() const
{
    JFile::Position position;
    position.offset = m_BufferOffset + qint64(m_Begin);
    position.line = m_Line;
    position.column = int(position.offset - m_LineStart + 1);
    return position;
}

bool CCubeTextReader::Seek(const JFile::Position& position)
{
    if (!m_File.isOpen() || position.offset < 0)
        return false;
    if (position.offset >= m_BufferOffset && position.offset <= m_BufferOffset + qint64(m_End)) {
        // Still in the buffer: no read at all.
        m_Begin = std::size_t(position.offset - m_BufferOffset);
    } else {
        if (!m_File.at(position.offset))
            return false;
        m_BufferOffset = position.offset;
        m_Begin = m_End = 0;
    }
    m_Line = position.line;
    // The inverse of Position: offset 120 at column 21 gives a line start of 100.
    m_LineStart = position.offset - (position.column - 1);
    return true;
}

bool ParseCubeNumber(const char* begin, const char* end, double* value)
{
    if (begin == end)
        return false;
    // from_chars takes a minus sign but no plus sign.
    const char* start = (*begin == '+') ? begin + 1 : begin;
    const char* mantissa = (*begin == '+' || *begin == '-') ? begin + 1 : begin;
    // from_chars would accept "nan" and "inf", so a digit, or a point and a digit, must come
    // first. This also refuses "+-5", where skipping the plus would leave a valid "-5".
    if (mantissa == end || !(IsDigit(*mantissa) || (*mantissa == '.' && mantissa + 1 < end && IsDigit(mantissa[1]))))
        return false;
    double result = 0;
    const auto [stop, status] = std::from_chars(start, end, result, std::chars_format::general);
    if (stop != end || status == std::errc::invalid_argument)
        return false;
    // from_chars leaves result untouched here, so the value is chosen by hand: "-1e400" gives
    // -HUGE_VAL and "1e-400" gives 0.
    if (status == std::errc::result_out_of_range) {
        // Too large in magnitude unless the exponent is negative.
        const char* exponent = start;
        while (exponent < end && *exponent != 'e' && *exponent != 'E')
            ++exponent;
        const bool tiny = exponent + 1 < end && exponent[1] == '-';
        const double magnitude = tiny ? 0.0 : HUGE_VAL;
        result = (*start == '-') ? -magnitude : magnitude;
    }
    *value = result;
    return true;
}

bool ParseCubeInt(const char* begin, const char* end, int* value)
{
    if (begin == end)
        return false;
    const char* start = (*begin == '+') ? begin + 1 : begin;
    const char* digits = (*begin == '+' || *begin == '-') ? begin + 1 : begin;
    if (digits == end || !IsDigit(*digits))
        return false;
    int result = 0;
    const auto [stop, status] = std::from_chars(start, end, result);
    // "12.0" stops at the point and is refused, as is a number an int can't hold; *value then
    // stays as it was.
    if (stop != end || status != std::errc())
        return false;
    *value = result;
    return true;
}
