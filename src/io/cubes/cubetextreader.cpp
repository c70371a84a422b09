#include "io/cubes/cubetextreader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr std::size_t BufferSize = std::size_t(1) << 20;
constexpr std::size_t MinimumBufferSize = 16 * 1024;

inline bool IsSpaceByte(char c)
{
    return c == ' ' || c == '\n' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

inline bool IsDigitByte(char c)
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
    if (!m_File.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    // Small files get a small buffer; it always holds a whole token.
    m_Buffer.resize(std::size_t(qBound(qint64(MinimumBufferSize), m_File.size() + 1, qint64(BufferSize))));
    m_Begin = m_End = 0;
    m_BufferOffset = 0;
    m_Line = 1;
    m_LineStart = 0;
    return true;
}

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
    const qint64 read = m_File.read(m_Buffer.data() + m_End, qint64(m_Buffer.size() - m_End));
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

CCubeTextReader::TokenResult CCubeTextReader::NextToken(const char*& begin, const char*& end)
{
    // White space first, counting the lines it ends. Local pointers: the
    // compiler cannot keep members in registers across char stores.
    for (;;) {
        const char* data = m_Buffer.data();
        const char* p = data + m_Begin;
        const char* const stop = data + m_End;
        while (p < stop && IsSpaceByte(*p)) {
            if (*p == '\n') {
                ++m_Line;
                m_LineStart = m_BufferOffset + qint64(p - data) + 1;
            }
            ++p;
        }
        m_Begin = std::size_t(p - data);
        if (p < stop)
            break;
        if (!Fill())
            return EndOfFile;
    }
    // Then the token, refilling when it runs to the end of the buffer.
    std::size_t length = 0;
    for (;;) {
        const char* data = m_Buffer.data();
        const char* p = data + m_Begin + length;
        const char* const stop = data + m_End;
        while (p < stop && !IsSpaceByte(*p))
            ++p;
        length = std::size_t(p - data) - m_Begin;
        if (p < stop || length > std::size_t(MaxTokenLength) || !Fill())
            break;
    }
    if (length > std::size_t(MaxTokenLength)) {
        // Passed over whole, however long, so that the next token is real.
        for (;;) {
            while (m_Begin < m_End && !IsSpaceByte(m_Buffer[m_Begin]))
                ++m_Begin;
            if (m_Begin < m_End || !Fill())
                break;
        }
        return Overlong;
    }
    begin = m_Buffer.data() + m_Begin;
    end = begin + length;
    m_Begin += length;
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
        if (!m_File.seek(position.offset))
            return false;
        m_BufferOffset = position.offset;
        m_Begin = m_End = 0;
    }
    m_Line = position.line;
    m_LineStart = position.offset - (position.column - 1);
    return true;
}

namespace {

// Powers of ten that a double holds exactly.
const double ExactPowersOfTen[] = { 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };

// The common short numbers ("-1.23456E-05") the quick way: at most 15 digits
// make an exact integer, and one multiplication or division by an exact power
// of ten rounds correctly, so the result equals the full conversion's. False
// for anything else, which then takes the full conversion.
bool ParseShortNumber(const char* p, const char* end, double* value)
{
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    quint64 mantissa = 0;
    int digits = 0;
    int exponent = 0;
    bool any = false;
    for (; p < end && IsDigitByte(*p); ++p) {
        any = true;
        if (mantissa != 0 || *p != '0') {
            mantissa = mantissa * 10 + quint64(*p - '0');
            ++digits;
        }
    }
    if (p < end && *p == '.') {
        for (++p; p < end && IsDigitByte(*p); ++p) {
            any = true;
            if (mantissa != 0 || *p != '0') {
                mantissa = mantissa * 10 + quint64(*p - '0');
                ++digits;
            }
            --exponent;
        }
    }
    if (!any || digits > 15)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negativeExponent = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+'))
            ++p;
        int written = 0;
        int count = 0;
        for (; p < end && IsDigitByte(*p) && count < 5; ++p, ++count)
            written = written * 10 + (*p - '0');
        if (count == 0 || count == 5)
            return false;
        exponent += negativeExponent ? -written : written;
    }
    if (p != end || exponent < -22 || exponent > 22)
        return false;
    double result = double(mantissa);
    result = exponent < 0 ? result / ExactPowersOfTen[-exponent] : result * ExactPowersOfTen[exponent];
    *value = negative ? -result : result;
    return true;
}

// Whether a valid number without its sign is below one in magnitude: the
// power of ten of its first significant digit, the exponent added, is
// negative. Only asked of numbers out of a double's range, so the sign of
// that power alone tells too small from too large ("0.000...1E+5" is tiny,
// "1000...0E-5" huge, whatever the exponent's sign).
bool IsBelowOne(const char* p, const char* end)
{
    qint64 power = 0;
    bool significant = false;
    for (; p < end && IsDigitByte(*p); ++p) {
        if (significant || *p != '0') {
            significant = true;
            ++power;
        }
    }
    // Integer digits d give the power d - 1; z zeros after the point, -z - 1.
    --power;
    if (p < end && *p == '.') {
        for (++p; p < end && IsDigitByte(*p); ++p) {
            if (significant)
                continue;
            if (*p != '0')
                significant = true;
            else
                --power;
        }
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+'))
            ++p;
        qint64 exponent = 0;
        // Far beyond any double's range: saturates instead of overflowing.
        for (; p < end && IsDigitByte(*p); ++p)
            exponent = std::min<qint64>(exponent * 10 + (*p - '0'), qint64(1) << 40);
        power += negative ? -exponent : exponent;
    }
    // All zeros: zero whatever the exponent.
    return !significant || power < 0;
}

} // namespace

bool ParseCubeNumber(const char* begin, const char* end, double* value)
{
    if (begin == end)
        return false;
    // from_chars takes a minus sign but no plus sign.
    const char* start = (*begin == '+') ? begin + 1 : begin;
    const char* mantissa = (*begin == '+' || *begin == '-') ? begin + 1 : begin;
    if (mantissa == end
        || !(IsDigitByte(*mantissa) || (*mantissa == '.' && mantissa + 1 < end && IsDigitByte(mantissa[1]))))
        return false;
    if (ParseShortNumber(begin, end, value))
        return true;
    double result = 0;
    const auto [stop, status] = std::from_chars(start, end, result, std::chars_format::general);
    if (stop != end || status == std::errc::invalid_argument)
        return false;
    if (status == std::errc::result_out_of_range) {
        const double magnitude = IsBelowOne(mantissa, end) ? 0.0 : HUGE_VAL;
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
    if (digits == end || !IsDigitByte(*digits))
        return false;
    int result = 0;
    const auto [stop, status] = std::from_chars(start, end, result);
    if (stop != end || status != std::errc())
        return false;
    *value = result;
    return true;
}
