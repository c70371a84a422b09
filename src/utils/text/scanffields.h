#ifndef VELORIX_UTILS_TEXT_SCANFFIELDS_H
#define VELORIX_UTILS_TEXT_SCANFFIELDS_H

#include <cstddef>

// The conversions "%d", "%s" and "%lf" of sscanf, one field at a time, for
// the readers' atom lines: a block of a few hundred atoms is read several
// times over, and sscanf's format machinery costs far more than the fields.
// Each field is read exactly as sscanf reads it (same white space, same end,
// same value), for integers, words and plain decimals ("-1.25", ".5", "3.");
// a number in any other form (an exponent, hexadecimal, "inf" or "nan", or a
// decimal comma in the numeric locale) is left to sscanf: the field answers
// Unsure and the caller repeats the whole line with sscanf.
class CScanfFields
{
public:
    enum Result { Read, Failed, Unsure };

    explicit CScanfFields(const char* line);

    // "%d" (value not kept).
    Result SkipInteger();
    // "%s" into a buffer of size bytes (at most size - 1 characters), or
    // without a buffer "%*s".
    Result Word(char* buffer, std::size_t size);
    Result SkipWord() { return Word(nullptr, 0); }
    // "%lf".
    Result Decimal(double* value);

private:
    void SkipSpace();

    // Whether the numeric locale writes "." as sscanf reads it here; asked
    // of the locale once, by the first Decimal.
    bool DecimalPoint();

    const char* m_At;
    signed char m_DecimalPoint = -1; // -1 not asked yet
};

#endif
