// A route rewritten in the program's canonical spelling, for comparing
// routes from files, schemes and the dialog.

#include "dialogs/setup/duvardialogdata.h"

#include "dialogs/setup/keywordline.h"
#include "utils/text/stringutil.h"

#include <QByteArray>

#include <cstring>

namespace {

constexpr std::size_t KeywordLineSize = 512;
constexpr char KeywordQuote = '"';

struct Replacement
{
    const char* pattern;
    const char* replacement;
};

// Older or alternative spellings, each replaced with the rest of its word.
const Replacement WordReplacements[] = {
    { "zdo", "" },
    { "-fc", "" },
    { "geom=mode", "" },
    { "cas", "casscf" },
    { "mp2-fu", "mp2=full" },
    { "modred", "modredundant" },
    { "addred", "modredundant" },
    { "modifyred", "modredundant" },
    { "readamp", "readamplitudes" },
    { "saveamp", "saveamplitudes" },
};

// Keyword names that the engine also accepts under another name.
const Replacement NameReplacements[] = {
    { "svwn", "lsda" }, { "cids", "cisd" }, { "cp", "admp" }, { "rpa", "td" }, { "cbs-4", "cbs-4m" },
};

void NormalizeWord(char (&word)[KeywordLineSize])
{
    for (const Replacement& r : WordReplacements)
        ReplaceKeyword(word, r.pattern, r.replacement, KeywordQuote);
    RenameKeyword(word, "{scan_modredundant", "{scan_modred}", KeywordQuote);
    ReplaceKeyword(word, "connect", "connectivity", KeywordQuote);
    for (const Replacement& r : NameReplacements)
        RenameKeyword(word, r.pattern, r.replacement, KeywordQuote);
    ReplaceKeyword(word, "cphf=rd", "cphf=rdfreq", KeywordQuote);
    ReplaceKeyword(word, "freq=proj", "freq=projected", KeywordQuote);
    if (FindOutsideQuotes(word, "counter=", KeywordQuote)) {
        QByteArray text(word);
        text.replace("counter=", "counterpoise=");
        if (std::size_t(text.size()) < KeywordLineSize)
            std::memcpy(word, text.constData(), std::size_t(text.size()) + 1);
    } else if (std::strcmp(word, "counter") == 0) {
        std::strcpy(word, "counterpoise");
    }
}

} // namespace

void NormalizeKeywords(QString& route)
{
    if (route.isEmpty())
        return;
    // A route that does not fit a keyword line stays as it is: rewriting it
    // in part would change or lose keywords.
    const auto keep = [&] {
        qWarning("NormalizeKeywords - the route does not fit a keyword line and is left unchanged");
    };
    const QByteArray bytes = route.toLatin1();
    char line[KeywordLineSize];
    if (std::size_t(bytes.size()) >= KeywordLineSize)
        return keep();
    std::memcpy(line, bytes.constData(), std::size_t(bytes.size()) + 1);
    StrToLowerOutsideQuotes(line, KeywordQuote);
    ReplaceKeyword(line, " geom=mode", " ", KeywordQuote);
    if (!IsBlank(line) && SplitKeywords(line, sizeof line, KeywordQuote) == 0)
        return keep();

    QByteArray result;
    char word[KeywordLineSize];
    const char* position = line;
    while ((position = GetNextToken(position, word, sizeof word, KeywordQuote)) && *word) {
        NormalizeWord(word);
        if (*word) {
            result += ' ';
            result += word;
        }
    }
    if (std::size_t(result.size()) >= KeywordLineSize)
        return keep();
    std::memcpy(line, result.constData(), std::size_t(result.size()) + 1);
    SqueezeWhiteSpace(line, KeywordQuote);
    if (!IsBlank(line) && CombineKeywords(line, sizeof line, KeywordQuote) == 0)
        return keep();
    route = QString::fromLatin1(line);
}
