#ifndef VELORIX_UTILS_TEXT_STRINGUTIL_H
#define VELORIX_UTILS_TEXT_STRINGUTIL_H

// Helpers on NUL-terminated 8-bit strings for the line-oriented text the
// program reads and writes: engine route lines, engine input and output
// files, data files. They tokenise with awareness of one quote character
// (the caller passes '"' or '\''; 0 means "no quoting"), find matching quotes
// and parentheses, rewrite keywords in place, trim and case-fold, and read
// numbers from a line, including exponents written with D (1.0D-05).
//
// White space here is blank, tab, line feed, vertical tab, form feed and
// carriage return, whatever the user's locale. Numbers are read as in the C
// locale. Nothing here keeps state, so every routine may run on any thread.
//
// Routines that can make a string longer take the capacity of the caller's
// buffer (bytes, terminator included) and leave the string untouched, with
// false as result, when the result would not fit.

#include <cstddef>
#include <cstring>

// ---- scanning and tests (the string is not changed) ----

// First character that is not white space; null for null.
const char* SkipWhiteSpace(const char* s);
// First white-space character outside quotes, or the terminating NUL; null
// for null. Leading white space is not skipped.
const char* SkipToken(const char* s, char quote);
// The next occurrence of s's first character, which must be '"' or '\''.
// Null, with a warning, when s does not begin with a quote or the quote is
// never closed.
const char* FindEndQuote(const char* s);
// First c outside quotes; null when absent or when an unclosed quote starts
// before it.
const char* FindCharOutsideQuotes(const char* s, char c, char quote);
// First character of set outside quotes; null as for FindCharOutsideQuotes.
const char* FindAnyOutsideQuotes(const char* s, const char* set, char quote);
// The parenthesis that closes the first one found outside quotes. Null
// without a message when there is none; null with a warning when it is never
// closed; a leading ")" is returned with a warning.
const char* FindCloseParens(const char* s, char quote);
// First exact occurrence of pattern outside quotes (s starts outside them);
// null when there is none.
const char* FindOutsideQuotes(const char* s, const char* pattern, char quote);
// First exact occurrence of pattern, else the first ignoring ASCII letter
// case, else null.
const char* FindNoCase(const char* s, const char* pattern);
// True when text occurs in s, exactly as written.
inline bool HasText(const char* s, const char* text)
{
    return std::strstr(s, text) != nullptr;
}

int CountChar(const char* s, char c);
// True for null and for a string of white space only.
bool IsBlank(const char* s);
// True when the first character that is not white space is '!' / '#'.
bool StartsWithBang(const char* s);
bool StartsWithHash(const char* s);
// A comment line of a geometry block: the first non-blank character is '!'.
bool IsCommentLine(const char* s);
// True when the first character that is not white space is a digit, or a
// minus sign followed by a digit.
bool StartsWithInteger(const char* s);
// True when s holds '.', 'E', 'e', 'D' or 'd'.
bool LooksLikeReal(const char* s);

// Writable forms of the pointer-returning scanners, for callers that go on
// to edit what they found.
inline char* SkipWhiteSpace(char* s)
{
    return const_cast<char*>(SkipWhiteSpace(static_cast<const char*>(s)));
}
inline char* SkipToken(char* s, char quote)
{
    return const_cast<char*>(SkipToken(static_cast<const char*>(s), quote));
}
inline char* FindEndQuote(char* s)
{
    return const_cast<char*>(FindEndQuote(static_cast<const char*>(s)));
}
inline char* FindCharOutsideQuotes(char* s, char c, char quote)
{
    return const_cast<char*>(FindCharOutsideQuotes(static_cast<const char*>(s), c, quote));
}
inline char* FindAnyOutsideQuotes(char* s, const char* set, char quote)
{
    return const_cast<char*>(FindAnyOutsideQuotes(static_cast<const char*>(s), set, quote));
}
inline char* FindCloseParens(char* s, char quote)
{
    return const_cast<char*>(FindCloseParens(static_cast<const char*>(s), quote));
}
inline char* FindOutsideQuotes(char* s, const char* pattern, char quote)
{
    return const_cast<char*>(FindOutsideQuotes(static_cast<const char*>(s), pattern, quote));
}
inline char* FindNoCase(char* s, const char* pattern)
{
    return const_cast<char*>(FindNoCase(static_cast<const char*>(s), pattern));
}

// ---- editing in place ----

// Appends a line feed; false (s unchanged) when s and the line feed do not
// fit capacity bytes.
bool AppendNewLine(char* s, std::size_t capacity);
// Appends a blank and word when word is neither null nor empty; nothing for a
// null s. False (s unchanged) when the result would not fit capacity bytes.
bool AppendWord(char* s, std::size_t capacity, const char* word);
// Mode 0 puts text in front of buffer, mode 1 at its end. Returns the new
// length, or -1 without change when length + text length + 1 >= size.
int PrependOrAppend(char* buffer, const char* text, std::size_t size, int mode);

// ASCII case conversion; other bytes are left alone.
void StrToLower(char* s);
void StrToUpper(char* s);
// The same outside quotes only: quoted text (a command, a file name) keeps
// its case.
void StrToLowerOutsideQuotes(char* s, char quote);
void StrToUpperOutsideQuotes(char* s, char quote);
// Removes trailing white space and control characters; returns the new
// length.
int TrimRight(char* s);
// Removes leading white space, then as TrimRight; returns the new length.
int Trim(char* s);
// Removes trailing line feeds and carriage returns; returns the index of the
// last character left, -1 when none is left.
int StripLineEnd(char* s);
// Outside quotes, drops each white-space character that is followed by
// another one, so every run keeps only its last character. White space here
// is the toolkit's, with the byte taken as a Latin-1 character.
void SqueezeWhiteSpace(char* s, char quote);

void RemoveChar(char* s, char c);
void RemoveCharOutsideQuotes(char* s, char c, char quote);
void ReplaceCharOutsideQuotes(char* s, char c, char replacement, char quote);
void BlankCharOutsideQuotes(char* s, char c, char quote);
void CommasToSpaces(char* s, char quote);
// ReplaceCharOutsideQuotes on [start, end); returns end.
char* ReplaceCharInRange(char* start, char* end, char c, char replacement, char quote);
// Overwrites the first token (after leading white space, up to white space
// outside quotes) with blanks.
void BlankFirstToken(char* s, char quote);
// Outside quotes, a blank inside parentheses becomes a comma and a comma
// outside them a blank: "opt(a b),x" becomes "opt(a,b) x". Parentheses count
// also inside quotes.
void NormalizeKeywordSeparators(char* s, char quote);
// Every 'D' or 'd' between a digit or point and a digit or sign becomes 'E'.
void DExponentsToE(char* s);

// When the keyword name of line (its text up to the first of " =(),:/"
// outside quotes) is exactly name, replaces that name by newName and keeps
// the rest: "check=5 x" becomes "ncheck=5 x". Returns false, with a warning
// and the line unchanged, when the result would not fit capacity bytes.
bool RenameKeyword(char* line, std::size_t capacity, const char* name, const char* newName,
                   char quote);
// Replaces the first occurrence of keyword outside quotes in line, together with
// the rest of its word up to the next separator outside quotes (" (),:/" when
// keyword holds '=', else " =(),:/"), by replacement. Returns false, with a
// warning and the line unchanged, when the result would not fit.
bool ReplaceKeyword(char* line, std::size_t capacity, const char* keyword,
                    const char* replacement, char quote);

// The same for fixed arrays, whose size the compiler knows.
template <std::size_t N>
bool AppendNewLine(char (&s)[N])
{
    return AppendNewLine(s, N);
}
template <std::size_t N>
bool AppendWord(char (&s)[N], const char* word)
{
    return AppendWord(s, N, word);
}
template <std::size_t N>
bool RenameKeyword(char (&line)[N], const char* name, const char* newName, char quote)
{
    return RenameKeyword(line, N, name, newName, quote);
}
template <std::size_t N>
bool ReplaceKeyword(char (&line)[N], const char* keyword, const char* replacement, char quote)
{
    return ReplaceKeyword(line, N, keyword, replacement, quote);
}

// ---- token and number readers ----

// Copies the next token of source (after white space, up to white space
// outside quotes; quotes are copied) into buffer. Returns the position after
// the token, or null when no token is left. A token of size or more
// characters leaves buffer empty and returns the position where copying
// stopped inside it, so its rest becomes the next token.
const char* GetNextToken(const char* source, char* buffer, std::size_t size, char quote);
inline char* GetNextToken(char* source, char* buffer, std::size_t size, char quote)
{
    return const_cast<char*>(
        GetNextToken(static_cast<const char*>(source), buffer, size, quote));
}

// Skips skip fields (a field ends at white space or '=', and one '=' right
// after it goes with it), then reads up to maxCount numbers, one per field.
// D exponents are turned into E in line first (the caller's text changes).
// "nan" stores HUGE_VAL with a warning; a field that is no number sets *error
// (when error is not null) and leaves 0 in the next slot without counting
// it. Returns the number of values stored.
int ReadDoubles(char* line, double* values, int maxCount, int skip, bool* error);
// As ReadDoubles for integers, without the D conversion, the NaN rule and the
// error flag.
int ReadInts(const char* line, int* values, int maxCount, int skip);

// Reads a decimal number at s as "%lf" would in the C locale (leading white
// space, sign, digits with point and exponent), whatever the process locale.
// Texts such as "nan" and "inf" are no numbers; a value beyond the range of
// a double reads as +-HUGE_VAL. Returns the position after the number, or
// null when s holds none.
const char* ScanDouble(const char* s, double* value);
// The same for a decimal int ("%d"); an integer out of range is no number.
const char* ScanInt(const char* s, int* value);

// One character of "0123456789abcdefghijklmnopqrstuvwxyz" from rand().
char RandomAlnumChar();

#endif
