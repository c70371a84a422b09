/*
 * Scans and edits NUL-terminated char lines and reads numbers from them. The quote-aware routines
 * carry one flag along the line and flip it at each quote character, so they must start at a
 * position outside quotes. Keyword rewriting uses these searches to find where to cut, builds the
 * new line in a std::string and copies it back when it fits the caller's buffer. The list readers
 * step from field to field and hand each one to scanners built on from_chars, which keeps the
 * process locale out of the result.
 */
#include <QRandomGenerator>
#include "utils/text/stringutil.h"

#include <QChar>
#include <QtGlobal>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace {

const char KeywordSeparators[] = " =(),:/";
// For keywords that hold "=" themselves: the value then belongs to the word, so in "mem=4GB,x" the
// word ends at the comma and not at the equals sign.
const char KeywordSeparatorsWithoutEquals[] = " (),:/";

// The C library's white space in the C locale, fixed so that no locale
// setting can widen it.
bool IsWhite(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsControlOrWhite(char c)
{
    // The cast matters where char is signed: a byte such as 0xE9 would be negative there, compare
    // below 0x20 and be trimmed as a control character.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f;
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsToolkitSpace(char c)
{
    // Read as Latin-1, the bytes 0x85 and 0xA0 count as white space too; IsWhite does not take
    // them.
    return QChar(QLatin1Char(c)).isSpace();
}

bool IsQuote(char c, char quote)
{
    // A quote of 0 switches quoting off: nothing matches, so the callers' inside flag stays false
    // for the whole line.
    return quote != 0 && c == quote;
}

// Puts result into the caller's buffer when it fits with its terminator.
bool StoreIfRoom(char* line, std::size_t capacity, const std::string& result,
                 const char* routine)
{
    if (result.size() + 1 > capacity) {
        qWarning("%s - Result of %d characters does not fit the line", routine,
                 static_cast<int>(result.size()));
        return false;
    }
    // The result has to be a separate string, because its tail was taken from line itself and this
    // copy overwrites that text.
    std::memcpy(line, result.c_str(), result.size() + 1);
    return true;
}

// Past the current field of a number line: up to white space or '=', over
// one '=', over white space.
const char* NextField(const char* p)
{
    // From "a=1.5 2" this goes to "1.5 2". With a blank before the sign, as in "a = 1", it stops
    // at "= 1", and the sign then counts as a field of its own. Unless p is at the terminator it
    // moves on by at least one character, so loops over fields end.
    while (*p && !IsWhite(*p) && *p != '=')
        ++p;
    if (*p == '=')
        ++p;
    return SkipWhiteSpace(p);
}

bool StartsWithNotANumber(const char* p)
{
    if (*p == '-' || *p == '+')
        ++p;
    // The tests stop at the first mismatch, so the terminator of a short text ends them before
    // anything behind it is read. Only the beginning counts: "-NaN" passes, and so does "nano".
    return AsciiLower(p[0]) == 'n' && AsciiLower(p[1]) == 'a' && AsciiLower(p[2]) == 'n';
}

// For a decimal literal too large or too small for a double: true when its
// magnitude is above 1 (overflow), false when below (underflow).
bool LiteralOverflows(const char* begin, const char* end)
{
    const char* p = begin;
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    // Power of ten of the first non-zero digit, to which a written exponent is added. "123.4" has
    // three integer digits and gives 2; "0.00012" has three zeros after the point and gives -4.
    long magnitude = 0;
    bool seenNonZero = false;
    long integerDigits = 0;
    long leadingFractionZeros = 0;
    while (p < end && IsDigit(*p)) {
        if (*p != '0' || seenNonZero) {
            seenNonZero = true;
            ++integerDigits;
        }
        ++p;
    }
    if (p < end && *p == '.') {
        ++p;
        while (p < end && IsDigit(*p)) {
            if (!seenNonZero) {
                if (*p == '0')
                    ++leadingFractionZeros;
                else
                    seenNonZero = true;
            }
            ++p;
        }
    }
    magnitude = integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1);
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negative = false;
        if (p < end && (*p == '-' || *p == '+'))
            negative = *p++ == '-';
        long exponent = 0;
        while (p < end && IsDigit(*p)) {
            // Digits beyond this bound are passed over without being added, so a very long
            // exponent cannot overflow; the value is far outside the range of a double by then.
            if (exponent < 1000000)
                exponent = exponent * 10 + (*p - '0');
            ++p;
        }
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude > 0;
}

} // namespace

// ---- scanning and tests ----

const char* SkipWhiteSpace(const char* s)
{
    if (!s)
        return nullptr;
    while (IsWhite(*s))
        ++s;
    return s;
}

const char* SkipToken(const char* s, char quote)
{
    if (!s)
        return nullptr;
    bool inside = false;
    for (; *s; ++s) {
        if (IsQuote(*s, quote))
            inside = !inside;
        else if (!inside && IsWhite(*s))
            break;
    }
    return s;
}

const char* FindEndQuote(const char* s)
{
    if (!s || (*s != '"' && *s != '\'')) {
        qWarning("FindEndQuote - String does not begin with a quote");
        return nullptr;
    }
    const char* end = std::strchr(s + 1, *s);
    if (!end)
        qWarning("FindEndQuote - Failure to find ending quote");
    return end;
}

const char* FindCharOutsideQuotes(const char* s, char c, char quote)
{
    bool inside = false;
    for (; *s; ++s) {
        // The match is tested before the flag flips, so a search for the quote character itself
        // finds an opening quote.
        if (!inside && *s == c)
            return s;
        if (IsQuote(*s, quote))
            inside = !inside;
    }
    return nullptr;
}

const char* FindAnyOutsideQuotes(const char* s, const char* set, char quote)
{
    bool inside = false;
    for (; *s; ++s) {
        if (!inside && std::strchr(set, *s))
            return s;
        if (IsQuote(*s, quote))
            inside = !inside;
    }
    return nullptr;
}

const char* FindCloseParens(const char* s, char quote)
{
    const char* p = FindAnyOutsideQuotes(s, "()", quote);
    if (!p)
        return nullptr;
    int depth = 0;
    while (true) {
        // In "(a(b)c)" the depth runs 1, 2, 1, 0 and the last parenthesis is returned. A leading
        // ")" gives -1 and ends the loop at once.
        depth += (*p == '(') ? 1 : -1;
        if (depth <= 0)
            break;
        // p stands on a parenthesis outside quotes, so the search may start again behind it with a
        // cleared quote flag.
        p = FindAnyOutsideQuotes(p + 1, "()", quote);
        if (!p) {
            qWarning("FindCloseParens - Failure to find matching parentheses");
            return nullptr;
        }
    }
    if (depth < 0)
        qWarning("FindCloseParens - Failure to find matching parentheses");
    return p;
}

const char* FindOutsideQuotes(const char* s, const char* pattern, char quote)
{
    if (!s || !*pattern)
        return nullptr;
    const std::size_t length = std::strlen(pattern);
    bool inside = false;
    for (; *s; ++s) {
        if (!inside && std::strncmp(s, pattern, length) == 0)
            return s;
        if (IsQuote(*s, quote))
            inside = !inside;
    }
    return nullptr;
}

const char* FindNoCase(const char* s, const char* pattern)
{
    // A character of the pattern that is no letter matches only itself: a
    // text without it holds no match (most keys end in "=", most fields
    // have none).
    for (const char* c = pattern; *c; ++c) {
        if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z'))) {
            if (!std::strchr(s, *c))
                return nullptr;
            break;
        }
    }
    // An exact match anywhere wins over an earlier one in another case: for "opt" in "OPT opt" the
    // second word is returned.
    if (const char* exact = std::strstr(s, pattern))
        return exact;
    const std::size_t length = std::strlen(pattern);
    for (; *s; ++s) {
        std::size_t i = 0;
        while (i < length && s[i] && AsciiLower(s[i]) == AsciiLower(pattern[i]))
            ++i;
        if (i == length)
            return s;
    }
    return nullptr;
}

int CountChar(const char* s, char c)
{
    int count = 0;
    for (; *s; ++s)
        if (*s == c)
            ++count;
    return count;
}

bool IsBlank(const char* s)
{
    return !s || *SkipWhiteSpace(s) == '\0';
}

bool StartsWithBang(const char* s)
{
    return s && *SkipWhiteSpace(s) == '!';
}

bool IsCommentLine(const char* s)
{
    return StartsWithBang(s);
}

bool StartsWithHash(const char* s)
{
    return s && *SkipWhiteSpace(s) == '#';
}

bool StartsWithInteger(const char* s)
{
    if (!s)
        return false;
    const char* p = SkipWhiteSpace(s);
    // p[1] is read only after p[0] proved to be a minus sign, so it is at worst the terminator.
    // "+5" answers false here, although ScanInt reads it.
    return IsDigit(p[0]) || (p[0] == '-' && IsDigit(p[1]));
}

bool LooksLikeReal(const char* s)
{
    return std::strpbrk(s, ".EeDd") != nullptr;
}

// ---- editing in place ----

bool AppendNewLine(char* s, std::size_t capacity)
{
    if (!s)
        return false;
    // If no terminator lies within capacity, strnlen returns capacity and the test below refuses
    // to append.
    const std::size_t length = strnlen(s, capacity);
    if (length + 2 > capacity) {
        qWarning("AppendNewLine - No room for the line feed");
        return false;
    }
    s[length] = '\n';
    s[length + 1] = '\0';
    return true;
}

bool AppendWord(char* s, std::size_t capacity, const char* word)
{
    if (!s || !word || !*word)
        return true;
    const std::size_t length = strnlen(s, capacity);
    const std::size_t wordLength = std::strlen(word);
    if (length + 1 + wordLength + 1 > capacity) {
        qWarning("AppendWord - No room for the word \"%s\"", word);
        return false;
    }
    s[length] = ' ';
    std::memcpy(s + length + 1, word, wordLength + 1);
    return true;
}

int PrependOrAppend(char* buffer, const char* text, std::size_t size, int mode)
{
    if (mode != 0 && mode != 1)
        return -1;
    const std::size_t length = std::strlen(buffer);
    const std::size_t textLength = std::strlen(text);
    // The test keeps one byte spare beyond the terminator: with size 10 the joined text may have
    // at most 8 characters.
    if (length + textLength + 1 >= size)
        return -1;
    if (mode == 0) {
        // The old text moves first, terminator included, to open a gap of textLength bytes at the
        // front; the two areas may overlap, hence memmove. text must not lie inside buffer, or
        // this move could change it before it is copied.
        std::memmove(buffer + textLength, buffer, length + 1);
        std::memcpy(buffer, text, textLength);
    } else {
        std::memcpy(buffer + length, text, textLength + 1);
    }
    return static_cast<int>(length + textLength);
}

void StrToLower(char* s)
{
    for (; *s; ++s)
        *s = AsciiLower(*s);
}

void StrToUpper(char* s)
{
    for (; *s; ++s)
        *s = AsciiUpper(*s);
}

void StrToLowerOutsideQuotes(char* s, char quote)
{
    bool inside = false;
    for (; *s; ++s) {
        if (IsQuote(*s, quote))
            inside = !inside;
        else if (!inside)
            *s = AsciiLower(*s);
    }
}

void StrToUpperOutsideQuotes(char* s, char quote)
{
    bool inside = false;
    for (; *s; ++s) {
        if (IsQuote(*s, quote))
            inside = !inside;
        else if (!inside)
            *s = AsciiUpper(*s);
    }
}

int TrimRight(char* s)
{
    std::size_t length = std::strlen(s);
    while (length > 0 && IsControlOrWhite(s[length - 1]))
        --length;
    s[length] = '\0';
    return static_cast<int>(length);
}

int Trim(char* s)
{
    const char* start = SkipWhiteSpace(s);
    if (start != s)
        std::memmove(s, start, std::strlen(start) + 1);
    return TrimRight(s);
}

int StripLineEnd(char* s)
{
    std::size_t length = std::strlen(s);
    while (length > 0 && (s[length - 1] == '\n' || s[length - 1] == '\r'))
        --length;
    s[length] = '\0';
    // An index, not a length: "ab\r\n" gives 1, and a string of line ends alone gives -1.
    return static_cast<int>(length) - 1;
}

void SqueezeWhiteSpace(char* s, char quote)
{
    bool inside = false;
    char* out = s;
    for (const char* p = s; *p; ++p) {
        // With blank, tab, blank between two words, the first two each see white space behind them
        // and are dropped, and the last blank stays. out never runs ahead of p, so writing in
        // place does not disturb characters still to be read.
        if (IsQuote(*p, quote))
            inside = !inside;
        else if (!inside && IsToolkitSpace(p[0]) && p[1] && IsToolkitSpace(p[1]))
            continue;
        *out++ = *p;
    }
    *out = '\0';
}

void RemoveChar(char* s, char c)
{
    char* out = s;
    for (const char* p = s; *p; ++p)
        if (*p != c)
            *out++ = *p;
    *out = '\0';
}

void RemoveCharOutsideQuotes(char* s, char c, char quote)
{
    bool inside = false;
    char* out = s;
    for (const char* p = s; *p; ++p) {
        if (!inside && *p == c)
            continue;
        if (IsQuote(*p, quote))
            inside = !inside;
        *out++ = *p;
    }
    *out = '\0';
}

void ReplaceCharOutsideQuotes(char* s, char c, char replacement, char quote)
{
    ReplaceCharInRange(s, s + std::strlen(s), c, replacement, quote);
}

void BlankCharOutsideQuotes(char* s, char c, char quote)
{
    ReplaceCharOutsideQuotes(s, c, ' ', quote);
}

void CommasToSpaces(char* s, char quote)
{
    ReplaceCharOutsideQuotes(s, ',', ' ', quote);
}

char* ReplaceCharInRange(char* start, char* end, char c, char replacement, char quote)
{
    bool inside = false;
    for (char* p = start; p < end; ++p) {
        // A replaced character skips the quote test, so when c is the quote character itself, each
        // one is replaced and the flag never turns on.
        if (!inside && *p == c) {
            *p = replacement;
            continue;
        }
        if (IsQuote(*p, quote))
            inside = !inside;
    }
    return end;
}

void BlankFirstToken(char* s, char quote)
{
    char* start = SkipWhiteSpace(s);
    char* end = SkipToken(start, quote);
    std::memset(start, ' ', static_cast<std::size_t>(end - start));
}

void NormalizeKeywordSeparators(char* s, char quote)
{
    // Only a blank inside parentheses or a comma outside them changes.
    if (!std::strpbrk(s, "(,"))
        return;
    int depth = 0;
    bool inside = false;
    for (char* p = s; *p; ++p) {
        if (*p == '(')
            ++depth;
        else if (*p == ')')
            --depth;
        else if (IsQuote(*p, quote))
            inside = !inside;
        else if (!inside && *p == ' ' && depth > 0)
            *p = ',';
        else if (!inside && *p == ',' && depth <= 0)
            *p = ' ';
    }
}

void DExponentsToE(char* s)
{
    const std::size_t length = std::strlen(s);
    // These bounds give each tested character a neighbour on both sides, and adding to i instead
    // of subtracting from length keeps an empty string from wrapping around. In "1.0D-05" the D
    // stands between "0" and "-" and changes; in "CD1" it stays.
    for (std::size_t i = 1; i + 1 < length; ++i) {
        if (s[i] != 'D' && s[i] != 'd')
            continue;
        const char before = s[i - 1];
        const char after = s[i + 1];
        if ((IsDigit(before) || before == '.') && (IsDigit(after) || after == '+' || after == '-'))
            s[i] = 'E';
    }
}

bool RenameKeyword(char* line, std::size_t capacity, const char* name, const char* newName,
                   char quote)
{
    const char* cut = FindAnyOutsideQuotes(line, KeywordSeparators, quote);
    const std::size_t nameLength = cut ? static_cast<std::size_t>(cut - line) : std::strlen(line);
    // Length and text must both agree, so "check" does not rename "checkpoint". A line with
    // another keyword returns true, because false is kept for a result that does not fit.
    if (nameLength != std::strlen(name) || std::strncmp(line, name, nameLength) != 0)
        return true;
    const char* set = std::strchr(name, '=') ? KeywordSeparatorsWithoutEquals : KeywordSeparators;
    const char* rest = FindAnyOutsideQuotes(line, set, quote);
    std::string result = newName;
    if (rest)
        result += rest;
    return StoreIfRoom(line, capacity, result, "RenameKeyword");
}

bool ReplaceKeyword(char* line, std::size_t capacity, const char* keyword,
                    const char* replacement, char quote)
{
    // An empty keyword occurs nowhere in particular; treating it as found at
    // the start would read past the end of an empty line.
    if (!*keyword)
        return true;
    // A quoted command or file name holds no keywords.
    const char* found = FindOutsideQuotes(line, keyword, quote);
    if (!found)
        return true;
    const char* set =
        std::strchr(keyword, '=') ? KeywordSeparatorsWithoutEquals : KeywordSeparators;
    // Starting one character on keeps a separator at the very start of the keyword from ending the
    // word there. For "mem=" in "mem=4GB,x" the rest begins at the comma, so the replacement
    // "mem=8GB" gives "mem=8GB,x".
    const char* rest = FindAnyOutsideQuotes(found + 1, set, quote);
    std::string result(line, static_cast<std::size_t>(found - line));
    result += replacement;
    if (rest)
        result += rest;
    return StoreIfRoom(line, capacity, result, "ReplaceKeyword");
}

// ---- token and number readers ----

const char* GetNextToken(const char* source, char* buffer, std::size_t size, char quote)
{
    if (size > 0)
        buffer[0] = '\0';
    if (!source)
        return nullptr;
    const char* p = SkipWhiteSpace(source);
    std::size_t count = 0;
    std::size_t copied = 0;
    bool inside = false;
    bool reachedLimit = false;
    while (*p && (inside || !IsWhite(*p))) {
        // Counting before copying limits the copy to size - 1 characters, so the terminator has
        // room: with size 4, "abc" is taken whole and "abcd" stops at its fourth character.
        if (++count >= size) {
            reachedLimit = true;
            break;
        }
        if (IsQuote(*p, quote))
            inside = !inside;
        buffer[copied++] = *p++;
    }
    if (size > 0)
        buffer[copied] = '\0';
    if (copied == 0)
        return nullptr;
    if (reachedLimit)
        buffer[0] = '\0';
    return p;
}

const char* ScanDouble(const char* s, double* value)
{
    const char* p = SkipWhiteSpace(s);
    // from_chars takes a minus sign but no plus sign, and reads "inf" and
    // "nan", which the number lines never mean as numbers.
    const char* start = (*p == '+') ? p + 1 : p;
    // start keeps a minus sign for from_chars, while mantissa stands behind either sign. Testing
    // mantissa also refuses "+-5", which would read as -5 if only the plus were dropped.
    const char* mantissa = (*p == '+' || *p == '-') ? p + 1 : p;
    if (!IsDigit(*mantissa) && !(*mantissa == '.' && IsDigit(mantissa[1])))
        return nullptr;
    // The range may reach too far, as in "1.5-2"; from_chars ends at the first character that does
    // not fit the number, and stop marks the true end.
    const char* end = mantissa;
    while (IsDigit(*end) || *end == '.' || *end == 'e' || *end == 'E' || *end == '+' ||
           *end == '-')
        ++end;
    double result = 0;
    const auto [stop, status] = std::from_chars(start, end, result, std::chars_format::general);
    if (status == std::errc::invalid_argument)
        return nullptr;
    // from_chars leaves result unchanged in this case, so the value is made here: "1e400" becomes
    // HUGE_VAL and "1e-400" becomes 0.
    if (status == std::errc::result_out_of_range) {
        const double magnitude = LiteralOverflows(start, stop) ? HUGE_VAL : 0.0;
        result = (*start == '-') ? -magnitude : magnitude;
    }
    *value = result;
    return stop;
}

const char* ScanInt(const char* s, int* value)
{
    const char* p = SkipWhiteSpace(s);
    const char* start = (*p == '+') ? p + 1 : p;
    const char* digits = (*p == '+' || *p == '-') ? p + 1 : p;
    if (!IsDigit(*digits))
        return nullptr;
    const char* end = digits;
    while (IsDigit(*end))
        ++end;
    int result = 0;
    const auto [stop, status] = std::from_chars(start, end, result);
    if (status != std::errc())
        return nullptr;
    *value = result;
    return stop;
}

int ReadDoubles(char* line, double* values, int maxCount, int skip, bool* error)
{
    if (error)
        *error = false;
    if (!line)
        return 0;
    char* p = SkipWhiteSpace(line);
    for (int i = 0; i < skip && *p; ++i)
        p = const_cast<char*>(NextField(p));
    // Done after the skipping, so skipped fields keep their text, and before the reading, because
    // ScanDouble would stop at a D.
    DExponentsToE(p);

    int count = 0;
    while (*p && count < maxCount) {
        double value = 0;
        // Only the start of a field has to be a number: "3.5abc" stores 3.5, and NextField passes
        // over the rest.
        if (ScanDouble(p, &value)) {
            values[count++] = value;
        } else if (StartsWithNotANumber(p)) {
            qWarning("NaNq detected during read in");
            values[count++] = HUGE_VAL;
        } else {
            // count does not move, so the next number takes this slot: "1 x 3" stores 1 and 3 and
            // returns 2. The loop condition ensures that the slot exists.
            values[count] = 0;
            if (error)
                *error = true;
        }
        p = const_cast<char*>(NextField(p));
    }
    return count;
}

int ReadInts(const char* line, int* values, int maxCount, int skip)
{
    if (!line)
        return 0;
    const char* p = SkipWhiteSpace(line);
    for (int i = 0; i < skip && *p; ++i)
        p = NextField(p);

    int count = 0;
    while (*p && count < maxCount) {
        int value = 0;
        if (ScanInt(p, &value))
            values[count++] = value;
        else
            values[count] = 0;
        p = NextField(p);
    }
    return count;
}

char RandomAlnumChar()
{
    static const char characters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // bounded(36) yields 0 to 35, which covers the 10 digits and 26 letters; index 36 would be the
    // terminator.
    return characters[QRandomGenerator::global()->bounded(36)];
}
