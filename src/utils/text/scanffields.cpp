#include "utils/text/scanffields.h"

#include <cctype>
#include <charconv>
#include <clocale>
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

} // namespace

CScanfFields::CScanfFields(const char* line)
    : m_At(line ? line : "")
{
    const char* point = std::localeconv()->decimal_point;
    m_DecimalPoint = point && point[0] == '.' && point[1] == '\0';
}

void CScanfFields::SkipSpace()
{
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
    if (!m_DecimalPoint)
        return Unsure;
    SkipSpace();
    const char* p = m_At;
    const char* number = *p == '+' ? p + 1 : p; // from_chars takes no plus sign
    if (*p == '+' || *p == '-')
        ++p;
    // "inf", "nan", or hexadecimal after a leading 0: other forms of sscanf's.
    if (IsAsciiLetter(*p))
        return Unsure;
    int digits = 0;
    for (; IsAsciiDigit(*p); ++p)
        ++digits;
    if (*p == '.') {
        for (++p; IsAsciiDigit(*p); ++p)
            ++digits;
    }
    if (digits == 0)
        return Failed;
    // An exponent, or letters that sscanf might take as part of the number.
    if (IsAsciiLetter(*p))
        return Unsure;
    double result = 0.0;
    const auto [end, status] = std::from_chars(number, p, result, std::chars_format::general);
    // Out of range: sscanf's value then depends on its own rules.
    if (status != std::errc() || end != p)
        return Unsure;
    *value = result;
    m_At = p;
    return Read;
}
