/*
 * Turns lists written as text into integers, doubles, names or spans and back, and splits, joins,
 * sorts and wraps command-like text. The list readers share one path: all separators are mapped to
 * the first, the text is split, and each field is read as a single integer or an "a-b" range. They
 * clear the caller's result first, collect into a local container and hand it over at the end, so
 * a failed read leaves the result empty. The command-line routines treat both quote characters
 * alike, and splitting and joining depend on the order of the words and the spaces between them.
 */
#include "utils/text/textlist.h"

#include "utils/text/stringutil.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <limits>

// The letter s only marks where this literal is cut and is no separator itself. The blank comes
// first, so SplitFields maps the others to a blank: "1,2;3" becomes "1 2 3".
const QStringList ListSeparators = QStringLiteral(" s,s;s\ns\ts\rs\vs\fs:").split(QLatin1Char('s'));
const QString CommaSeparator = QStringLiteral(",");

namespace {

bool IsQuoteChar(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// The non-empty fields of text after every separator has been mapped to the
// first one. The separator list must not be empty.
QStringList SplitFields(const QString& text, const QStringList& separators)
{
    QString copy = text;
    const QString& first = separators.first();
    for (int i = 1; i < separators.size(); ++i)
        if (!separators.at(i).isEmpty())
            copy.replace(separators.at(i), first, Qt::CaseSensitive);
    return copy.split(first, Qt::SkipEmptyParts);
}

// A field "a-b": its first two non-empty parts at "-" as integers.
bool ReadRange(const QString& field, int& first, int& last)
{
    const QStringList parts = field.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    // A minus sign is a dash here, never a sign: "-5" has a single part and fails, "3-7" gives 3
    // and 7, and in "3-7-9" the 9 is ignored.
    if (parts.size() < 2)
        return false;
    bool firstOk = false;
    bool lastOk = false;
    first = parts.at(0).toInt(&firstOk);
    last = parts.at(1).toInt(&lastOk);
    return firstOk && lastOk;
}

// Fields of integers and ranges as spans (low, high), each range in ascending
// order, a single value as a span of one; false at the first field that is
// neither.
template <typename Span>
bool ReadIntSpans(const QString& text, const QStringList& separators, Span span)
{
    const QStringList fields = SplitFields(text, separators);
    // span is called while later fields are still unread, so a false result may come after some
    // calls. Callers therefore collect into something local and use it only on true. A text
    // without fields makes no call and returns true.
    for (const QString& field : fields) {
        if (!field.contains(QLatin1Char('-'))) {
            bool ok = false;
            const int value = field.toInt(&ok);
            if (!ok)
                return false;
            span(value, value);
        } else {
            int first = 0;
            int last = 0;
            if (!ReadRange(field, first, last))
                return false;
            span(std::min(first, last), std::max(first, last));
        }
    }
    return true;
}

// Fields of integers and ranges through append, ranges expanded.
template <typename Append>
bool ReadIntFields(const QString& text, const QStringList& separators, Append append)
{
    return ReadIntSpans(text, separators, [&append](int low, int high) {
        // The counter is wider than int because a range may end at the largest int, where an int
        // counter would overflow before the loop could stop.
        for (long long value = low; value <= high; ++value)
            append(static_cast<int>(value));
    });
}

template <typename Container>
QString IntsToString(const Container& values, const QString& separator, bool ranges)
{
    QString text;
    if (values.empty())
        return text;
    // Writes one finished run. With ranges on, 1, 2, 3, 5 gives "1-3" and "5"; two neighbours
    // already form a run, "1-2". Values are taken in the order given, so descending or repeated
    // ones each start a new run.
    auto writeRun = [&](int start, int end) {
        if (!text.isEmpty())
            text += separator;
        text += QString::number(start);
        if (end != start)
            text += QLatin1Char('-') + QString::number(end);
    };
    auto it = values.begin();
    int runStart = *it;
    int runEnd = *it;
    for (++it; it != values.end(); ++it) {
        // The sum is formed in long long, since runEnd may be the largest int.
        if (ranges && static_cast<long long>(*it) == static_cast<long long>(runEnd) + 1) {
            runEnd = *it;
        } else {
            writeRun(runStart, runEnd);
            runStart = runEnd = *it;
        }
    }
    writeRun(runStart, runEnd);
    return text;
}

} // namespace

QString IntListToString(const QList<int>& values, const QString& separator, bool ranges)
{
    return IntsToString(values, separator, ranges);
}

QString IntVectorToString(const std::vector<int>& values, const QString& separator, bool ranges)
{
    return IntsToString(values, separator, ranges);
}

bool ReadIntListExtent(const QString& text, const QStringList& separators, IntListExtent& extent)
{
    extent = IntListExtent();
    if (separators.isEmpty())
        return false;
    IntListExtent read;
    const bool ok = ReadIntSpans(text, separators, [&read](int low, int high) {
        // Each span adds at least 1, so a count of 0 marks the first one. first and last follow
        // the order of the text and are not the smallest and largest value: "5-8,1-3" gives first
        // 5, last 3 and count 7.
        if (read.count == 0)
            read.first = low;
        read.last = high;
        read.count += static_cast<long long>(high) - low + 1;
    });
    if (ok)
        extent = read;
    return ok;
}

bool StringToIntList(const QString& text, QList<int>& values, const QStringList& separators)
{
    values.clear();
    if (separators.isEmpty())
        return false;
    QList<int> read;
    if (!ReadIntFields(text, separators, [&read](int v) { read.append(v); }))
        return false;
    values = read;
    return true;
}

bool ReadBoundedIntList(const QString& text, const QStringList& separators, int high, long long maxCount,
                        QList<int>& values)
{
    values.clear();
    std::vector<std::pair<int, int>> spans;
    if (!ReadIntListSpans(text, separators, spans))
        return false;
    // The spans are measured before anything is expanded, so a huge range is refused without
    // building its values. With high 10 and maxCount 5, "1-3,8-9" counts 3 + 2 and passes, while
    // "1-3,8-10" counts 6 and fails. Repeated values count each time.
    long long count = 0;
    for (const auto& span : spans) {
        count += static_cast<long long>(span.second) - span.first + 1;
        if (span.second > high || count > maxCount)
            return false;
    }
    QList<int> read;
    for (const auto& span : spans) {
        for (long long value = span.first; value <= span.second; ++value)
            read.append(static_cast<int>(value));
    }
    values = read;
    return true;
}

bool StringToIntVector(const QString& text, std::vector<int>& values,
                       const QStringList& separators)
{
    values.clear();
    if (separators.isEmpty())
        return false;
    std::vector<int> read;
    if (!ReadIntFields(text, separators, [&read](int v) { read.push_back(v); }))
        return false;
    values.swap(read);
    return true;
}

bool StringToDoubleList(const QString& text, QList<double>& values,
                        const QStringList& separators)
{
    values.clear();
    if (separators.isEmpty())
        return false;
    QList<double> read;
    // Fields are not searched for ranges here, so a leading minus is a sign and "-1.5" reads as a
    // negative number.
    for (const QString& field : SplitFields(text, separators)) {
        bool ok = false;
        const double value = field.toDouble(&ok);   // the toolkit reads numbers in the C locale
        // The toolkit also takes "nan" and "inf", which no list means as a number.
        if (!ok || !std::isfinite(value))
            return false;
        read.append(value);
    }
    values = read;
    return true;
}

void ParseIntsAndNames(const QString& text, QStringList& names, std::vector<int>& values,
                       const QStringList& separators)
{
    ParseIntsAndNamesWithin(text, names, values, separators, std::numeric_limits<int>::min(),
                            std::numeric_limits<int>::max());
}

void ParseIntsAndNamesWithin(const QString& text, QStringList& names, std::vector<int>& values,
                             const QStringList& separators, int low, int high)
{
    names.clear();
    values.clear();
    if (separators.isEmpty())
        return;
    for (const QString& field : SplitFields(text, separators)) {
        if (!field.contains(QLatin1Char('-'))) {
            bool ok = false;
            const int value = field.toInt(&ok);
            if (ok)
                values.push_back(value);
            else
                names.append(field);
        } else {
            int first = 0;
            int last = 0;
            if (!ReadRange(field, first, last)) {
                // A field with a dash that is no integer range, such as "C-3", is kept whole as a
                // name.
                names.append(field);
                continue;
            }
            // The limits cut ranges; a single integer above is stored as it is. With low 1 and
            // high 10, "5-2000000000" yields 5 to 10, and "20-30" yields nothing because from
            // exceeds to.
            const int from = std::max(std::min(first, last), low);
            const int to = std::min(std::max(first, last), high);
            for (long long value = from; value <= to; ++value)
                values.push_back(static_cast<int>(value));
        }
    }
}

bool SplitAtSeparators(const QString& text, QStringList& out, const QStringList& separators)
{
    out.clear();
    if (separators.isEmpty())
        return false;
    out = SplitFields(text, separators);
    return true;
}

double ParseFraction(const QString& text, bool* ok)
{
    if (ok)
        *ok = false;
    if (text.isNull())
        return 0;
    QString compact = text;
    // Blanks must go before the slash is turned into one, so that a blank found later stands for a
    // slash: "1 / 2" becomes "1/2" and then "1 2".
    compact.remove(QLatin1Char(' '));
    if (compact.isEmpty())
        return 0;
    compact.replace(QLatin1Char('/'), QLatin1Char(' '));
    const QByteArray bytes = compact.toUtf8();

    double numerator = 0;
    const char* afterNumerator = ScanDouble(bytes.constData(), &numerator);
    if (!afterNumerator)
        return 0;
    // Only a blank (the slash) leads to a denominator, and nothing may follow
    // the number: "2,5" or "0.5x" is no number, not 2 or 0.5.
    double denominator = 1;
    const char* rest = SkipWhiteSpace(afterNumerator);
    if (rest != afterNumerator && *rest) {
        rest = ScanDouble(rest, &denominator);
        // Tested before the division. For "1/2/3" the text left after the denominator is "3",
        // which the test further down refuses.
        if (!rest || denominator == 0)
            return 0;
        rest = SkipWhiteSpace(rest);
    }
    if (*rest)
        return 0;
    // A number beyond the range of a double, or a quotient that overflows,
    // is no value: "1e400/1e400" would otherwise pass as NaN.
    const double quotient = numerator / denominator;
    if (!std::isfinite(numerator) || !std::isfinite(denominator) || !std::isfinite(quotient))
        return 0;
    if (ok)
        *ok = true;
    return quotient;
}

bool AcceptAnyText(const QString&)
{
    return true;
}

QString FormatScientific(double x, int width, int precision, int exponentDigits)
{
    if (!std::isfinite(x))
        return QString::number(x);
    if (precision < 0)
        precision = 6;

    double mantissa = 0;
    int exponent = 0;
    if (x != 0) {
        const double magnitude = std::abs(x);
        exponent = static_cast<int>(std::floor(std::log10(magnitude)));
        // Below 1e-300 the power of ten itself would underflow.
        mantissa = exponent < -300 ? magnitude * 1e300 / std::pow(10.0, exponent + 300)
                                   : magnitude / std::pow(10.0, exponent);
        // log10 is rounded, so near a power of ten the floor can be one off in either direction.
        // These two branches bring the mantissa back into 1 to 10 and move the exponent with it.
        if (mantissa < 1) {
            mantissa *= 10;
            --exponent;
        } else if (mantissa >= 10) {
            mantissa /= 10;
            ++exponent;
        }
        // A mantissa such as 9.9996 that the precision rounds up to 10 is
        // written as 1 of the next power: "1.000e1", not "10.000e0".
        if (QString::number(mantissa, 'f', precision).toDouble() >= 10) {
            mantissa /= 10;
            ++exponent;
        }
    }

    int exponentField = 0;
    // A fixed exponent field holds the sign and the digits. For 1500 with width 12, precision 3
    // and 2 exponent digits it is 3 wide and total grows from 8 to 12; the mantissa gets 12 - 3 -
    // 1 = 8 columns, and "   1.500" + "e" + "+03" fills the 12.
    if (exponentDigits > 0) {
        exponentField = exponentDigits + 1;
    } else {
        exponentField = QString::number(std::abs(exponent)).size();
        if (exponent < 0)
            ++exponentField;
    }
    int total = exponentField + precision + 2;
    if (x < 0)
        ++total;
    if (width > 0 && total < width)
        total = width;

    // The toolkit's printf writes numbers in the C locale whatever the
    // process locale.
    const QString format =
        exponentDigits > 0
            ? QString::asprintf("%%%d.%dlfe%%+0%dd", total - exponentField - 1, precision,
                                exponentField)
            : QString::asprintf("%%%d.%dlfe%%0%dd", total - exponentField, precision,
                                exponentField);
    return QString::asprintf(format.toLatin1().constData(), x < 0 ? -mantissa : mantissa,
                             exponent);
}

// spaces.at(i) is the white space before words.at(i), empty when the command starts with a word,
// and a last entry holds trailing white space if there is any. "a  b " gives the words "a" and "b"
// and the spaces "", two blanks and one blank. With keepQuotes set, JoinCommandLine restores the
// command from the two lists.
void SplitCommandLine(const QString& command, QStringList& words, QStringList& spaces,
                      bool keepQuotes)
{
    words.clear();
    spaces.clear();
    QString run;
    QString word;
    bool inWord = false;
    bool insideQuotes = false;
    for (const QChar c : command) {
        if (!inWord) {
            if (c.isSpace()) {
                run += c;
                continue;
            }
            spaces.append(run);
            run.clear();
            inWord = true;
        }
        if (IsQuoteChar(c)) {
            // Both quote characters flip the same flag and stay part of the word. An unclosed
            // quote makes the word run to the end of the command.
            insideQuotes = !insideQuotes;
        } else if (!insideQuotes && c.isSpace()) {
            words.append(word);
            word.clear();
            inWord = false;
            run += c;
            continue;
        }
        word += c;
    }
    if (!word.isEmpty())
        words.append(word);
    if (!run.isEmpty())
        spaces.append(run);
    if (!keepQuotes)
        for (QString& w : words)
            w = StripQuotes(w);
}

QString JoinCommandLine(const QStringList& words, const QStringList& spaces)
{
    QString command;
    // spaces drives the loop, so words beyond its size are left out; whoever adds a word must add
    // its space as well.
    for (int i = 0; i < spaces.size(); ++i) {
        command += spaces.at(i);
        if (i < words.size())
            command += words.at(i);
    }
    return command;
}

QStringList SplitQuoted(const QString& text, bool stripQuotes)
{
    QStringList words;
    bool insideQuotes = false;
    const int length = text.size();
    int i = 0;
    while (true) {
        while (i < length && text.at(i).isSpace())
            ++i;
        if (i >= length)
            break;
        const int start = i;
        while (i < length && (insideQuotes || !text.at(i).isSpace())) {
            if (IsQuoteChar(text.at(i)))
                insideQuotes = !insideQuotes;
            ++i;
        }
        const QString word = text.mid(start, i - start);
        words.append(stripQuotes ? StripQuotes(word) : word);
    }
    return words;
}

void SortWords(QString& text)
{
    QStringList words = SplitQuoted(text, false);
    // QString compares by character code, so capitals come before small letters and a quoted word
    // is placed by its quote. Joining then leaves a single blank between words, whatever stood
    // there before.
    std::sort(words.begin(), words.end());
    text = words.join(QLatin1Char(' '));
}

QString StripQuotes(const QString& text)
{
    QString s = text.trimmed();
    // Each end loses at most one quote, and the two are not checked for being a pair: a text with
    // a quote only at its end loses that one. A lone quote is gone after the first step, which is
    // why emptiness is tested again.
    if (!s.isEmpty() && IsQuoteChar(s.back()))
        s.chop(1);
    if (!s.isEmpty() && IsQuoteChar(s.front()))
        s.remove(0, 1);
    return s;
}

void WrapText(QString& text, int width, char quote)
{
    // A window of one character would insert breaks without ever moving on.
    if (width < 2 || text.size() <= width)
        return;
    text = text.trimmed();
    if (text.size() <= width)
        return;

    const QChar lineFeed(QLatin1Char('\n'));
    const auto isQuote = [quote](QChar c) { return quote != 0 && c == QLatin1Char(quote); };
    int lineStart = 0;
    bool inside = false; // quote state at lineStart
    while (lineStart < text.size()) {
        int segmentEnd = text.indexOf(lineFeed, lineStart);
        if (segmentEnd < 0)
            segmentEnd = text.size();
        const int limit = lineStart + width - 1; // last column of the window
        // A segment that fits is not changed, but its quotes still have to be counted, because a
        // quoted text may go on after the line feed.
        if (segmentEnd - lineStart <= width) {
            for (int i = lineStart; i < segmentEnd; ++i)
                if (isQuote(text[i]))
                    inside = !inside;
            lineStart = segmentEnd + 1;
            continue;
        }
        // Break places outside quotes: a blank (replaced by the break), else
        // after a comma or "(". The last one in the window wins; without one
        // the first after it, so that a word is never cut.
        int lastBlank = -1;
        int lastMark = -1;
        int firstBlankAfter = -1;
        int firstMarkAfter = -1;
        bool quoted = inside;
        for (int i = lineStart; i < segmentEnd; ++i) {
            const QChar c = text[i];
            if (isQuote(c)) {
                quoted = !quoted;
                continue;
            }
            if (quoted)
                continue;
            // A blank at the start of the line is no break place, since breaking there would leave
            // an empty line; likewise a mark at the end of the segment has nothing behind it to
            // move down.
            const bool blank = c == QLatin1Char(' ') && i > lineStart;
            const bool mark = (c == QLatin1Char(',') || c == QLatin1Char('(')) && i + 1 < segmentEnd;
            if (i <= limit) {
                if (blank)
                    lastBlank = i;
                else if (mark)
                    lastMark = i;
            } else if (blank || mark) {
                if (blank)
                    firstBlankAfter = i;
                else
                    firstMarkAfter = i;
                break;
            }
        }
        // Every break place lies outside quotes.
        if (lastBlank >= 0 || (lastMark < 0 && firstBlankAfter >= 0)) {
            // A blank inside the window comes first, then a mark inside it, then the first place
            // beyond it. For "aaa bbb ccc" and width 7 the window covers columns 0 to 6, so the
            // blank at 3 is taken and "bbb ccc" fits the next line.
            const int at = lastBlank >= 0 ? lastBlank : firstBlankAfter;
            text[at] = lineFeed;
            lineStart = at + 1;
            inside = false;
        } else if (lastMark >= 0 || firstMarkAfter >= 0) {
            const int at = (lastMark >= 0 ? lastMark : firstMarkAfter) + 1;
            // The mark stays on its line and the text grows by one character, so positions behind
            // it are out of date; the next round looks up segmentEnd again.
            text.insert(at, lineFeed);
            lineStart = at + 1;
            inside = false;
        } else {
            // One word to the end of the segment: it stays whole.
            inside = quoted;
            lineStart = segmentEnd + 1;
        }
    }
}

QString LongestString(const QStringList& list)
{
    QString longest;
    // The comparison is strict, so of several equally long strings the first is returned; an empty
    // list gives a null string.
    for (const QString& s : list)
        if (s.size() > longest.size())
            longest = s;
    return longest;
}

QString RemoveSupSubTags(const QString& text)
{
    QString plain = text;
    // Only the tags go and the text between them stays: "H<sub>2</sub>O" becomes "H2O".
    for (const char* tag : {"<sup>", "</sup>", "<sub>", "</sub>"})
        plain.remove(QLatin1String(tag), Qt::CaseInsensitive);
    return plain;
}

bool ReadIntListSpans(const QString& text, const QStringList& separators, std::vector<std::pair<int, int>>& spans)
{
    spans.clear();
    if (separators.isEmpty())
        return false;
    std::vector<std::pair<int, int>> read;
    // Spans keep the order of the text and are neither merged nor sorted, so overlapping ranges
    // remain separate entries.
    if (!ReadIntSpans(text, separators, [&read](int low, int high) { read.emplace_back(low, high); }))
        return false;
    spans.swap(read);
    return true;
}

