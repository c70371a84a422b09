/*
 * Rewrites engine keyword lines into one word per option and back, and holds two small text
 * helpers used beside them. SplitKeywords lower-cases and tightens the line, then writes each
 * token as its keyword followed by one word per option, with ClassifyKeywordOption choosing the
 * spelling. CombineKeywords walks the line token by token and has MergeKeywordOptions gather and
 * blank the repeats further on. Both build their result in a bounded string and copy it over the
 * caller's line at the end; a result that does not fit empties the line instead.
 */
#include "dialogs/setup/keywordline.h"

#include "utils/text/stringutil.h"

#include <QtGlobal>

#include <cctype>
#include <cstring>
#include <string>

namespace {

// Every token and line of these routines fits in this many bytes.
constexpr std::size_t LineSize = 512;

bool IsSeparator(char c)
{
    return c == ' ' || c == '/' || c == ',';
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Appends " word" to result; false when the result would no longer fit.
bool AppendBounded(std::string& result, const std::string& word)
{
    if (word.empty())
        return true;
    // The extra 1 is the leading blank. With 500 characters present a word of 10 still fits (511),
    // while one of 11 would reach 512 and leave no room for the terminator.
    if (result.size() + word.size() + 1 >= LineSize)
        return false;
    result += ' ';
    result += word;
    return true;
}

bool StoreResult(char* line, std::size_t capacity, const std::string& result)
{
    // A result as long as capacity is refused too, because the terminating zero is copied along
    // with it.
    if (result.size() >= capacity)
        return false;
    std::memcpy(line, result.c_str(), result.size() + 1);
    return true;
}

// The options of one split keyword, each as a word of its own.
bool AppendOptions(std::string& result, const std::string& keyword, const char* options, char quote)
{
    std::string text = options;
    // For "(ts,calcfc)" only the text between the parentheses is taken, and whatever follows the
    // closing one is dropped. Without a matching parenthesis the text is used as it stands.
    if (!text.empty() && text[0] == '(') {
        const char* close = FindCloseParens(options, quote);
        if (close)
            text.assign(options + 1, close);
    }
    // Must come before the copy, since buffer has room for 511 characters and the terminator.
    if (text.size() >= LineSize)
        return false;
    char buffer[LineSize];
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    NormalizeKeywordSeparators(buffer, quote);
    char option[LineSize];
    const char* p = buffer;
    while ((p = GetNextToken(p, option, sizeof option, quote))) {
        if (!*option)
            break;
        // The spelling matters because readers compare whole words with the keyword tables: "sdtq"
        // of mp4 has to come out as "mp4(sdtq)".
        switch (ClassifyKeywordOption(keyword.c_str(), option, quote)) {
        case 1:
            if (!AppendBounded(result, keyword + '(' + option + ')'))
                return false;
            break;
        case 2:
            if (!AppendBounded(result, keyword + "=(" + option + ')'))
                return false;
            break;
        default:
            if (!AppendBounded(result, keyword + '=' + option))
                return false;
            break;
        }
    }
    return true;
}

} // namespace

bool IsVerbatimKeyword(const char* word)
{
    return std::strncmp(word, "vdw", 3) == 0 || std::strncmp(word, "field", 5) == 0 || std::strncmp(word, "gvb", 3) == 0;
}

// The checks run from weakest to strongest, each overriding the one before. An option made only of
// digits and the letters d, f, p, q, s and t, with at least one letter, gives form 1, so "ts" of
// opt becomes "opt(ts)" while "calcfc" becomes "opt=calcfc". A number alone stays form 0.
int ClassifyKeywordOption(const char* keyword, const char* option, char quote)
{
    bool letters = false;
    bool onlySpecification = *option != '\0';
    for (const char* p = option; *p; ++p) {
        if (std::strchr("dfpqst", *p))
            letters = true;
        else if (!std::isdigit(static_cast<unsigned char>(*p)))
            onlySpecification = false;
    }
    int form = onlySpecification && letters ? 1 : 0;
    if (std::strcmp(keyword, "t") == 0)
        form = 0;
    // An unquoted ":" or "/" needs the parentheses of form 2 to hold the option together.
    if (FindAnyOutsideQuotes(option, ":/", quote))
        form = 2;
    // These keywords take form 1 whatever the option looks like, so the option "2" of casscf is
    // written "casscf(2)".
    for (const char* always : {"casscf", "iop", "iop33", "gvb", "open", "reclas", "thermo"})
        if (std::strcmp(keyword, always) == 0)
            form = 1;
    return form;
}

void TightenKeywordSeparators(char* line, char quote)
{
    // Writing in place works because out never gets ahead of in: each branch reads at least as
    // many characters as it writes.
    char* out = line;
    bool inside = false;
    for (const char* in = line; *in;) {
        const char c = *in;
        const char next = in[1];
        if (quote && c == quote) {
            inside = !inside;
            *out++ = *in++;
        } else if (inside) {
            *out++ = *in++;
        } else if (IsSeparator(c) && next && std::strchr("=(:)", next)) {
            // Dropping a separator before "=", "(", ":" or ")" keeps an option attached to its
            // keyword: "opt =ts" becomes "opt=ts".
            ++in;
        } else if (IsSeparator(c) && IsSeparator(next)) {
            // Of a run only the last character survives: in "ts , calcfc" the first blank and the
            // comma go and the second blank stays.
            ++in;
        } else if (std::strchr("=(:", c) && next && IsSeparator(next)) {
            *out++ = c;
            in += 2;
        } else {
            *out++ = *in++;
        }
    }
    *out = '\0';
    // Runs on the tightened text because it recognises an option group only when "(" directly
    // follows the word or its "=".
    CleanException(line, quote);
    NormalizeKeywordSeparators(line, quote);
}

void CleanException(char* line, char quote)
{
    static const char* const Words[] = {"iop", "iop33", "oniom", "sac-ci", "irc"};
    char* position = line;
    for (;;) {
        char* found = nullptr;
        const char* word = nullptr;
        // The first of the words in this order that occurs, not the earliest.
        for (const char* candidate : Words) {
            // Quoted text (an external command) holds no keywords.
            found = FindOutsideQuotes(position, candidate, quote);
            if (found) {
                word = candidate;
                break;
            }
        }
        // A word that ends the line has no options to protect, so the blanking after the loop
        // deals with the rest.
        if (!found || found[std::strlen(word)] == '\0')
            break;
        char* end = found + std::strlen(word);
        // Text up to the end of the word lies outside its option group, so its slashes can go now.
        ReplaceCharInRange(position, end, '/', ' ', quote);
        char* next = end;
        if (*next == '=')
            ++next;
        if (*next != '(') {
            position = next;
            continue;
        }
        char* close = FindCloseParens(next, quote);
        if (!close) {
            qWarning("CleanException - bad pointers");
            return;
        }
        // Inside an oniom group a blank between method and basis is turned back into a slash: "(hf
        // 6-31g:uff)" becomes "(hf/6-31g:uff)".
        if (std::strcmp(word, "oniom") == 0)
            ReplaceCharInRange(next, close, ' ', '/', quote);
        // Continuing from the closing parenthesis keeps the group just passed out of reach of the
        // later blanking.
        position = close;
    }
    BlankCharOutsideQuotes(position, '/', quote);
}

int SplitKeywords(char* line, std::size_t capacity, char quote)
{
    // Has to come first, as the keyword comparisons below and the keyword tables are in lower
    // case.
    StrToLowerOutsideQuotes(line, quote);
    TightenKeywordSeparators(line, quote);
    std::string result;
    char token[LineSize];
    const auto fail = [line]() {
        qWarning("ERROR: SplitKeywords failed");
        line[0] = '\0';
        return 0;
    };
    const char* p = line;
    while ((p = GetNextToken(p, token, sizeof token, quote))) {
        if (!*token) {
            qWarning("ERROR: GetNextWord failed");
            break;
        }
        if (IsVerbatimKeyword(token)) {
            if (!AppendBounded(result, token))
                return fail();
            continue;
        }
        const char* cut = FindAnyOutsideQuotes(token, "=(", quote);
        const std::string keyword = cut ? std::string(static_cast<const char*>(token), cut) : std::string(token);
        // The bare keyword is written even when options follow, so "opt=calcfc" gives " opt
        // opt=calcfc".
        if (!AppendBounded(result, keyword))
            return fail();
        if (!cut)
            continue;
        const char* options = cut;
        // The parenthesised group of these keywords is kept whole as one word, and only a list
        // after a following "=" is split. The token "oniom(hf:uff)=embed" gives " oniom
        // oniom(hf:uff) oniom=embed".
        if (*cut == '(' && (StartsWith(keyword, "oniom") || StartsWith(keyword, "sac-ci"))) {
            const char* close = FindCloseParens(cut, quote);
            if (close) {
                if (!AppendBounded(result, keyword + std::string(cut, close + 1)))
                    return fail();
                if (close[1] != '=')
                    continue;
                options = close + 1;
            }
        }
        if (*options == '=')
            ++options;
        if (!AppendOptions(result, keyword, options, quote))
            return fail();
    }
    if (!StoreResult(line, capacity, result))
        return fail();
    return static_cast<int>(result.size());
}

bool MergeKeywordOptions(char* line, const char* keyword, char* output, std::size_t capacity, char quote)
{
    if (capacity > 0)
        output[0] = '\0';
    const std::size_t length = std::strlen(keyword);
    if (length == 0 || capacity == 0)
        return false;

    std::string options;
    std::string model;
    char* suffix = nullptr;
    bool equals = false;
    bool parentheses = false;
    int groups = 0;
    char* search = line;
    // Only occurrences outside quotes count: a quoted command such as
    // "/opt/prog/bin/x" holds no keywords to take apart.
    while (char* found = FindOutsideQuotes(search, keyword, quote)) {
        char* after = found + length;
        // Both ends are checked so that only whole keywords match. "cbs-q" is not taken from
        // "cbs-qb3" because of the "b" after it, nor "b3lyp" from "cam-b3lyp" because of the "-"
        // before it.
        const bool endsWell = *after == '\0' || *after == ' ' || *after == '=' || *after == '(' || *after == '/';
        const bool startsWell = found == line || (!std::isalpha(static_cast<unsigned char>(found[-1])) && found[-1] != '-');
        if (!endsWell || !startsWell) {
            search = SkipToken(found, quote);
            continue;
        }
        // Taken text is overwritten with blanks rather than removed. The line keeps its length, so
        // the position CombineKeywords holds stays valid and it will not meet the same occurrence
        // again.
        std::memset(found, ' ', length);
        char* q = after;
        // The layer list of oniom is set aside unchanged, so its colons and slashes are not read
        // as options or as a basis suffix. If several occurrences carry one, the last is kept.
        if (std::strcmp(keyword, "oniom") == 0 && *q == '(') {
            if (char* close = FindCloseParens(q, quote)) {
                model.assign(q, close + 1);
                std::memset(q, ' ', static_cast<std::size_t>(close + 1 - q));
                q = close + 1;
            }
        }
        if (*q == '=') {
            *q++ = ' ';
            equals = true;
        }
        bool copied = false;
        while (*q && *q != ' ') {
            if (quote && *q == quote) {
                char* close = FindEndQuote(q);
                if (!close)
                    break;
                options.append(q, close + 1);
                std::memset(q, ' ', static_cast<std::size_t>(close + 1 - q));
                q = close + 1;
                copied = true;
            } else if (*q == '/') {
                // A slash starts the basis part, as in "b3lyp/6-31g(d)". It is only remembered
                // here, to be put behind the merged options after the loop.
                suffix = q;
                break;
            } else if (*q == '(') {
                parentheses = true;
                char* close = FindCloseParens(q, quote);
                if (!close)
                    break;
                bool quoted = false;
                for (char* inner = q + 1; inner < close; ++inner) {
                    if (quote && *inner == quote)
                        quoted = !quoted;
                    // Blanks inside the group are dropped unless quoted, because a blank would
                    // split the merged word.
                    if (*inner != ' ' || quoted) {
                        options += *inner;
                        copied = true;
                    }
                }
                std::memset(q, ' ', static_cast<std::size_t>(close + 1 - q));
                q = close + 1;
            } else {
                options += *q;
                *q++ = ' ';
                copied = true;
            }
        }
        if (copied) {
            options += ',';
            ++groups;
        }
        search = q;
    }

    if (!options.empty()) {
        // Each group that added text also added a comma, so the last character is always a surplus
        // one.
        options.pop_back();
        // Parentheses are needed for several groups, for an option holding "/" or ":", and
        // wherever the source had them. From "opt opt(ts) opt=calcfc" come two groups and an
        // equals sign, hence "opt=(ts,calcfc)"; a lone "opt=ts" stays as it is.
        const bool wrap = FindAnyOutsideQuotes(options.c_str(), "/:", quote) || groups > 1 || parentheses;
        // These three keywords get their parenthesised list without an equals sign, even if the
        // source had one.
        const bool noEquals = std::strcmp(keyword, "oci") == 0 || std::strcmp(keyword, "grid") == 0
            || std::strcmp(keyword, "pertu") == 0;
        if (wrap)
            options = (equals && !noEquals ? "=(" : "(") + options + ')';
        else if (equals)
            options = '=' + options;
    }
    std::string word = keyword + model + options;
    if (suffix) {
        char* end = SkipToken(suffix, quote);
        word.append(suffix, end);
        std::memset(suffix, ' ', static_cast<std::size_t>(end - suffix));
    }
    if (word.size() >= capacity) {
        qWarning("MergeKeywordOptions: keyword options too long");
        return false;
    }
    std::memcpy(output, word.c_str(), word.size() + 1);
    return true;
}

int CombineKeywords(char* line, std::size_t capacity, char quote)
{
    std::string result;
    char token[LineSize];
    char word[LineSize];
    const auto fail = [line]() {
        qWarning("CombineKeywords:  line to long");
        line[0] = '\0';
        return 0;
    };
    char* p = line;
    for (;;) {
        char* start = SkipWhiteSpace(p);
        // next is found before the merge blanks anything. Later repeats of the keyword are blank
        // by the time the walk gets there, and SkipWhiteSpace passes over them.
        char* next = GetNextToken(start, token, sizeof token, quote);
        if (!next)
            break;
        if (!*token) {
            qWarning("ERROR: GetNextWord failed");
            break;
        }
        if (IsVerbatimKeyword(token)) {
            // The copy fits because word and token have the same size.
            std::strcpy(word, token);
        } else {
            // Unlike in SplitKeywords a slash also ends the keyword, so "b3lyp/6-31g(d)" is merged
            // under "b3lyp" with its basis as suffix.
            const char* cut = FindAnyOutsideQuotes(token, "=(/", quote);
            const std::string keyword = cut ? std::string(static_cast<const char*>(token), cut) : std::string(token);
            MergeKeywordOptions(start, keyword.c_str(), word, sizeof word, quote);
        }
        if (!AppendBounded(result, word))
            return fail();
        p = next;
    }
    if (!StoreResult(line, capacity, result))
        return fail();
    return static_cast<int>(result.size());
}

QString BalanceParentheses(const QString& text, char quote)
{
    if (text.isEmpty())
        return text;
    QString balanced;
    int depth = 0;
    bool inside = false;
    for (const QChar c : text) {
        if (quote && c == QLatin1Char(quote)) {
            inside = !inside;
        } else if (!inside && c == QLatin1Char('(')) {
            ++depth;
        } else if (!inside && c == QLatin1Char(')')) {
            // A closing parenthesis with nothing open is left out, while open ones are counted and
            // closed at the end: "a)b(c" becomes "ab(c)".
            if (depth == 0)
                continue;
            --depth;
        }
        balanced += c;
    }
    return balanced + QString(depth, QLatin1Char(')'));
}

QString MultiplicityName(int multiplicity)
{
    static const char* const Names[] = {"Unspecified", "Singlet", "Doublet", "Triplet", "Quartet", "Quintet",
                                        "Sextet",      "Septet",  "Octet",   "Nonet",   "Dectet"};
    // Outside the table the number itself is used, so 11 gives "11-et".
    if (multiplicity >= 0 && multiplicity <= 10)
        return QLatin1String(Names[multiplicity]);
    return QString::number(multiplicity) + QStringLiteral("-et");
}
