#ifndef VELORIX_UTILS_TEXT_TEXTLIST_H
#define VELORIX_UTILS_TEXT_TEXTLIST_H

// Helpers on toolkit strings: lists of numbers to texts and back (with
// "first-last" ranges), command lines and quoted word lists split and joined,
// long keyword lines wrapped, numbers in mantissa-exponent form, display
// markup stripped. Numbers are read and written in the C locale whatever the
// user's locale. Nothing here keeps state; the two constant lists are only
// read once built.

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The usual separators of the list readers: blank, comma, semicolon, line
// feed, tab, carriage return, vertical tab, form feed and colon, in this
// order; the others are mapped to the first, the blank. Built before main:
// do not read it from another file's static initialisers.
extern const QStringList ListSeparators;
// The usual separator of IntListToString: ",".
extern const QString CommaSeparator;

// The values joined by separator; with ranges, every run of values that rise
// by exactly 1 is written "first-last": 1, 2, 3, 5 gives "1-3,5".
QString IntListToString(const QList<int>& values, const QString& separator, bool ranges);
QString IntVectorToString(const std::vector<int>& values, const QString& separator, bool ranges);

// Reads integers and ranges "a-b" (either order, expanded in ascending order)
// separated by any of separators. False, with the output empty, for an empty
// separator list or any field that is neither; negative numbers are not
// accepted.
bool StringToIntList(const QString& text, QList<int>& values, const QStringList& separators);
// What StringToIntList would give, without expanding the ranges: the count of
// values and the first and last of them. A typed range can stand for billions
// of numbers, so callers check the count before they ask for the list.
struct IntListExtent
{
    long long count = 0;
    int first = 0;
    int last = 0;
};
bool ReadIntListExtent(const QString& text, const QStringList& separators, IntListExtent& extent);
bool StringToIntVector(const QString& text, std::vector<int>& values,
                       const QStringList& separators);
// As StringToIntList, but false, with values empty, when any value lies above
// high or the list holds more than maxCount values (repeats counted). Both are
// checked before any range is expanded, so a typed "1-2000000000" is refused
// at once and costs nothing.
bool ReadBoundedIntList(const QString& text, const QStringList& separators, int high, long long maxCount,
                        QList<int>& values);
// As StringToIntList without ranges, every field read as a finite number.
bool StringToDoubleList(const QString& text, QList<double>& values,
                        const QStringList& separators);
// Integers and ranges go to values, every other field to names.
void ParseIntsAndNames(const QString& text, QStringList& names, std::vector<int>& values,
                       const QStringList& separators);
// As ParseIntsAndNames, but a range gives only its values within low..high,
// so a typed "1-2000000000" costs nothing where only a few values can count.
void ParseIntsAndNamesWithin(const QString& text, QStringList& names, std::vector<int>& values,
                             const QStringList& separators, int low, int high);
// The non-empty fields of text between any of separators; false, with out
// empty, for an empty separator list.
bool SplitAtSeparators(const QString& text, QStringList& out, const QStringList& separators);

// A number, or a numerator and a denominator separated by "/" (blanks are
// removed first, so "1 2" reads as 12). 0 with *ok false for an empty text,
// no number, more text after the number, a zero denominator, or a number or
// quotient beyond the range of a double.
double ParseFraction(const QString& text, bool* ok = nullptr);
// The last of the cell editor's field tests: every text is accepted.
bool AcceptAnyText(const QString& text);

// x as mantissa, 'e' and decimal exponent: precision mantissa decimals (6
// when negative); with exponentDigits > 0 a signed exponent of that many
// digits ("1.235e+04"), else an exponent of as many digits as it needs
// ("-1.23e-3"). width > 0 pads the mantissa with leading blanks.
QString FormatScientific(double x, int width, int precision, int exponentDigits);

// Splits command into words (white space inside double or single quotes
// belongs to the word) and the white-space runs before them: spaces[i] comes
// before words[i], and a trailing run is one extra entry. Without keepQuotes
// each word is passed through StripQuotes.
void SplitCommandLine(const QString& command, QStringList& words, QStringList& spaces,
                      bool keepQuotes);
// spaces[i] followed by words[i], for every entry of spaces.
QString JoinCommandLine(const QStringList& words, const QStringList& spaces);
// The words of text, split at white space outside double or single quotes;
// with stripQuotes each word is passed through StripQuotes.
QStringList SplitQuoted(const QString& text, bool stripQuotes);
// Replaces text by its quoted words sorted by character codes and joined by
// single blanks.
void SortWords(QString& text);
// text without surrounding white space, then without one trailing and one
// leading double quote or apostrophe.
QString StripQuotes(const QString& text);
// Breaks text into lines of at most width characters: at the last blank,
// else after the last comma or "(", never inside text between two quote
// characters (0: no quoting) and never inside a word: a word with no such
// place stays whole on a longer line. Existing line feeds count as breaks.
// Nothing happens for a width below 2 or a text no longer than width.
void WrapText(QString& text, int width, char quote = '\0');
// The first entry of greatest length; empty for an empty list.
QString LongestString(const QStringList& list);
// text without "<sup>", "</sup>", "<sub>" and "</sub>" in any letter case.
QString RemoveSupSubTags(const QString& text);
// What StringToIntList reads, as spans (low, high) in field order without
// expanding the ranges; false, with spans empty, when the text cannot be read.
bool ReadIntListSpans(const QString& text, const QStringList& separators, std::vector<std::pair<int, int>>& spans);

#endif
