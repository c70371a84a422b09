// The second engine's name tables and the lookups by code and by text.
#include "io/orlex/orlexnames.h"

#include <QStringList>

#include <cstring>
#include <string>

namespace {

// Keeps four fixed lists of names in which a name's position is its numeric code, and translates
// both ways: from code to name, and from free text to the code of the first listed name it
// contains. The lookups reach the lists through accessors that fill them when needed, so callers
// need no set-up call. The text lookups differ in how they prepare text and names before one
// shared search, and 0 doubles as the answer for nothing found. A job type can also be derived
// from keyword text, by a chain of tests that does not use the lists.
struct OrlexNameTables
{
    QStringList methods;
    QStringList solvations;
    QStringList jobTypes;
    QStringList waveFunctions;
};

// A function-local static is built on the first call, so the lookups also work while static
// objects of other files are still being initialised.
OrlexNameTables& OrlexTables()
{
    static OrlexNameTables tables;
    return tables;
}

bool& OrlexTablesFilled()
{
    static bool filled = false;
    return filled;
}

const QStringList& OrlexMethods()
{
    InitOrlexNameTables();
    return OrlexTables().methods;
}

const QStringList& OrlexSolvations()
{
    InitOrlexNameTables();
    return OrlexTables().solvations;
}

const QStringList& OrlexJobTypes()
{
    InitOrlexNameTables();
    return OrlexTables().jobTypes;
}

const QStringList& OrlexWaveFunctions()
{
    InitOrlexNameTables();
    return OrlexTables().waveFunctions;
}

QString OrlexNameOf(const QStringList& table, int index)
{
    return index >= 0 && index < table.size() ? table.at(index) : QString();
}

std::string OrlexUpper(std::string text)
{
    // Changes ASCII letters only; the bytes of other UTF-8 characters pass through, whatever the
    // locale.
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return text;
}

// Drops every "/" outside single quotes.
std::string OrlexWithoutSlashes(const std::string& text)
{
    std::string out;
    bool quoted = false;
    // The quotes themselves are kept, and an unclosed one protects every slash after it: "'a/b'
    // x/y" becomes "'a/b' xy".
    for (char c : text) {
        if (c == '\'')
            quoted = !quoted;
        else if (c == '/' && !quoted)
            continue;
        out += c;
    }
    return out;
}

// The index of the first table name, prepared like the text, found in the
// prepared text; 0 when none is.
template <typename Prepare>
int OrlexFirstNameIn(const QStringList& table, const std::string& text, Prepare prepare)
{
    // List order decides, not the position in the text: when several names occur, the one listed
    // first wins.
    for (int i = 0; i < table.size(); ++i) {
        if (text.find(prepare(table.at(i).toStdString())) != std::string::npos)
            return i;
    }
    return 0;
}

} // namespace

void InitOrlexNameTables()
{
    // Later calls leave the lists as they are, so the references the accessors hand out keep their
    // contents.
    if (OrlexTablesFilled())
        return;
    OrlexNameTables& tables = OrlexTables();
    // SAM1D stands before SAM1, and MNDOC and MNDO/d before MNDO, because the first entry found
    // wins: with MNDO earlier, "MNDOC" would be reported as MNDO.
    tables.methods = QStringList{ QStringLiteral("UNKNOWN"), QStringLiteral("SAM1D"), QStringLiteral("SAM1"),
                                  QStringLiteral("AM1"),     QStringLiteral("PM3"),   QStringLiteral("PM6"),
                                  QStringLiteral("RM1"),     QStringLiteral("MNDOC"), QStringLiteral("MNDO/d"),
                                  QStringLiteral("MNDO"),    QStringLiteral("MINDO/3") };
    // The longer SM5.2R and SM5CR must stay ahead of the SM5.2 and SM5C they contain.
    tables.solvations = QStringList{ QStringLiteral("NONE"),  QStringLiteral("COSMO"), QStringLiteral("SM5.2R"),
                                     QStringLiteral("SM5.2"), QStringLiteral("SM5CR"), QStringLiteral("SM5C") };
    // Positions must stay equal to the OrlexJobTypeCode values: "CHAIN" is entry 9, as
    // OrlexJobChain is.
    tables.jobTypes = QStringList{ QStringLiteral("UNKNOWN"), QStringLiteral("ENERGY"),   QStringLiteral("OPT"),
                                   QStringLiteral("FREQ"),    QStringLiteral("OPT+FREQ"), QStringLiteral("RXN PATH"),
                                   QStringLiteral("ANNEAL"),  QStringLiteral("IRC"),      QStringLiteral("PATH"),
                                   QStringLiteral("CHAIN"),   QStringLiteral("CHN"),      QStringLiteral("RXN GRID") };
    tables.waveFunctions = QStringList{ QStringLiteral("UNKNOWN"), QStringLiteral("RHF"),    QStringLiteral("UHF"),
                                        QStringLiteral("C.I."),    QStringLiteral("SC.I."),  QStringLiteral("SDC.I."),
                                        QStringLiteral("SDTC.I.") };
    OrlexTablesFilled() = true;
}

int OrlexJobTypeFromKeywords(const QString& keywords)
{
    // The added blank lets the first keyword match patterns that begin with one, which tie them to
    // the start of a word: " EF" fits "EF AM1" but not "XEF".
    const QString text = QLatin1Char(' ') + keywords;
    auto has = [&text](const char* word) { return text.contains(QLatin1String(word), Qt::CaseInsensitive); };
    auto hasAny = [&has](std::initializer_list<const char*> words) {
        for (const char* word : words) {
            if (has(word))
                return true;
        }
        return false;
    };
    // The first hit decides, so the order of the tests is their precedence: "1SCF FORCE" is an
    // energy job.
    if (has(" 1SCF"))
        return OrlexJobEnergy;
    // Must come before the optimiser test below, whose " TS" would also match " TSANN".
    if (hasAny({ " ANNE", " MANN", " TSANN", " GANN" }))
        return OrlexJobAnneal;
    if (has(" IRC"))
        return OrlexJobIRC;
    if (has(" PATH"))
        return OrlexJobPath;
    if (has(" CHAIN"))
        return OrlexJobChain;
    // With no blank in the pattern, these letters count anywhere in the text, even inside a longer
    // word.
    if (has("CHN"))
        return OrlexJobCHN;
    // "AM1 EF FORCE" gives OrlexJobOptFreq, "AM1 FORCE" gives OrlexJobFreq, and "AM1" alone falls
    // through to OrlexJobOpt.
    const bool force = hasAny({ " FORCE", " LFORCE" });
    if (hasAny({ " TRUSTE", " TRUSTG", " TS", " EF", " NEWTON", " LTRD" }))
        return force ? OrlexJobOptFreq : OrlexJobOpt;
    return force ? OrlexJobFreq : OrlexJobOpt;
}

int OrlexMethodIndex(const char* text)
{
    if (!text)
        return 0;
    // The leading blank keeps AM1 from being found inside SAM1, and dropping slashes makes
    // spellings equal: "mndo/d" and "MNDOD" both become " MNDOD" and yield 8.
    auto prepare = [](const std::string& s) { return OrlexWithoutSlashes(OrlexUpper(' ' + s)); };
    return OrlexFirstNameIn(OrlexMethods(), prepare(text), prepare);
}

int OrlexWaveFunctionIndex(const char* text)
{
    if (!text)
        return 0;
    // Without the blank, "C.I." would be found inside "SC.I.", "SDC.I." and "SDTC.I.", and all of
    // them would yield 3.
    auto prepare = [](const std::string& s) { return OrlexUpper(' ' + s); };
    return OrlexFirstNameIn(OrlexWaveFunctions(), prepare(text), prepare);
}

int OrlexSolvationIndex(const char* text)
{
    if (!text)
        return 0;
    // The listed names are already upper case, so only the text is converted.
    return OrlexFirstNameIn(OrlexSolvations(), OrlexUpper(text), [](const std::string& s) { return s; });
}

int OrlexJobTypeIndex(const char* text)
{
    if (!text)
        return 0;
    // Neither side is changed here, so the text must carry the names in upper case to match.
    return OrlexFirstNameIn(OrlexJobTypes(), std::string(text), [](const std::string& s) { return s; });
}

QString OrlexMethodName(int index)
{
    return OrlexNameOf(OrlexMethods(), index);
}

QString OrlexSolvationName(int index)
{
    return OrlexNameOf(OrlexSolvations(), index);
}

QString OrlexJobTypeName(int index)
{
    return OrlexNameOf(OrlexJobTypes(), index);
}

QString OrlexWaveFunctionName(int index)
{
    return OrlexNameOf(OrlexWaveFunctions(), index);
}
