#include "utils/text/scanffields.h"

#include <cctype>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <system_error>

namespace {

bool IsSpace(char c)
{
    // sscanf skips what isspace calls white space in the current locale;
    // every locale agrees on the ASCII ones, so only the others are asked.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x80)
        return byte == ' ' || (byte >= '\t' && byte <= '\r');
    return std::isspace(byte) != 0;
}

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The double nearest to a decimal of at most 15 digits, fractionDigits of
// them after the point, without the general conversion: the digits as an
// integer and the power of ten are both exact doubles, so one division
// rounds the quotient once, to the same double as a correctly rounding
// conversion (from_chars, sscanf) gives. The numbers of atom lines are such
// decimals. False for others, and where doubles are computed in a wider
// precision and then rounded again.
bool ExactDecimal(std::uint64_t mantissa, int digits, int fractionDigits, bool negative, double* value)
{
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
    static constexpr double powers[] = { 1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };
    if (digits > 15)
        return false;
    const double magnitude = double(mantissa) / powers[fractionDigits];
    *value = negative ? -magnitude : magnitude;
    return true;
#else
    (void)mantissa;
    (void)digits;
    (void)fractionDigits;
    (void)negative;
    (void)value;
    return false;
#endif
}

} // namespace

CScanfFields::CScanfFields(const char* line)
    : m_At(line ? line : "")
{
}

bool CScanfFields::DecimalPoint()
{
    if (m_DecimalPoint < 0) {
        const char* point = std::localeconv()->decimal_point;
        m_DecimalPoint = point && point[0] == '.' && point[1] == '\0';
    }
    return m_DecimalPoint != 0;
}

void CScanfFields::SkipSpace()
{
    // Runs of blanks first: the columns of atom lines are padded with them.
    while (*m_At == ' ')
        ++m_At;
    while (*m_At != '\0' && IsSpace(*m_At))
        ++m_At;
}

CScanfFields::Result CScanfFields::SkipInteger()
{
    SkipSpace();
    const char* p = m_At;
    if (*p == '+' || *p == '-')
        ++p;
    if (!IsAsciiDigit(*p))
        return Failed;
    while (IsAsciiDigit(*p))
        ++p;
    m_At = p;
    return Read;
}

CScanfFields::Result CScanfFields::Word(char* buffer, std::size_t size)
{
    SkipSpace();
    if (*m_At == '\0')
        return Failed;
    std::size_t length = 0;
    while (*m_At != '\0' && !IsSpace(*m_At) && (!buffer || length + 1 < size)) {
        if (buffer)
            buffer[length] = *m_At;
        ++length;
        ++m_At;
    }
    if (buffer && size > 0)
        buffer[length] = '\0';
    return Read;
}

CScanfFields::Result CScanfFields::Decimal(double* value)
{
    if (!DecimalPoint())
        return Unsure;
    SkipSpace();
    const char* p = m_At;
    const char* number = *p == '+' ? p + 1 : p; // from_chars takes no plus sign
    if (*p == '+' || *p == '-')
        ++p;
    // "inf", "nan", or hexadecimal after a leading 0: other forms of sscanf's.
    if (IsAsciiLetter(*p))
        return Unsure;
    const bool negative = *number == '-';
    int digits = 0;
    int fractionDigits = 0;
    std::uint64_t mantissa = 0; // of the first 19 digits
    for (; IsAsciiDigit(*p); ++p) {
        if (++digits <= 19)
            mantissa = mantissa * 10 + std::uint64_t(*p - '0');
    }
    if (*p == '.') {
        for (++p; IsAsciiDigit(*p); ++p) {
            if (++digits <= 19)
                mantissa = mantissa * 10 + std::uint64_t(*p - '0');
            ++fractionDigits;
        }
    }
    if (digits == 0)
        return Failed;
    // An exponent, or letters that sscanf might take as part of the number.
    if (IsAsciiLetter(*p))
        return Unsure;
    double result = 0.0;
    if (!ExactDecimal(mantissa, digits, fractionDigits, negative, &result)) {
        const auto [end, status] = std::from_chars(number, p, result, std::chars_format::general);
        // Out of range: sscanf's value then depends on its own rules.
        if (status != std::errc() || end != p)
            return Unsure;
    }
    *value = result;
    m_At = p;
    return Read;
}
