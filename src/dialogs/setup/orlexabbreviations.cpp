// Abbreviated second-engine keywords, as users type them and old files hold
// them, expanded to the full words the keyword reader knows.

#include "dialogs/setup/orlexdialogdata.h"

#include "dialogs/setup/keywordline.h"
#include "utils/text/stringutil.h"

#include <cstring>

namespace {

// Rewrites a keyword line of the second engine word by word, turning short forms into full
// keywords and dropping some words altogether. ExpandAbbreviations copies the line into a fixed
// lower-case buffer, splits it, runs each word through the ordered row tables by way of Apply, and
// joins the results again. The caller's string is assigned only at the very end, so an early
// return leaves it as it was.
constexpr int AbbreviationLineSize = 512;
constexpr char AbbreviationQuote = '\'';

struct AbbreviationRow
{
    bool rename; // the whole keyword name, else the first occurrence in the word
    const char* pattern;
    const char* replacement;
};

// Each word passes the rows from top to bottom, and a row sees what the earlier ones left, so the
// order counts: veryprec stands before prec, which it contains. Short names such as pl are renamed
// as whole keywords because the same letters occur inside others, for example in triplet.
const AbbreviationRow AbbreviationRows[] = {
    { false, "anne", "anneal" },     { false, "apol", "apolar" },       { false, "bira", "biradical" },
    { true, "check", "ncheck" },     { false, "chai", "chain" },        { true, "cosm", "cosmo" },
    { false, "crud", "crude" },      { false, "dece", "decet" },        { false, "dens", "density" },
    { false, "doub", "doublet" },    { false, "enpa", "enpart" },       { false, "exci", "excited" },
    { false, "forc", "force" },      { false, "gann", "ganneal" },      { false, "duvar", "korvane" },
    { false, "grad", "gradients" },  { false, "grap", "graph" },        { false, "inert", "inertial" },
    { false, "isot", "isotope" },    { false, "kpol", "kpolar" },       { false, "loca", "localize" },
    { false, "mann", "manneal" },    { false, "mindo", "mindo3" },      { false, "newd", "newden" },
    { false, "newt", "newton" },     { false, "none", "nonet" },        { false, "noqu", "noquench" },
    { false, "noxy", "noxyz" },      { false, "octe", "octet" },        { false, "quar", "quartet" },
    { false, "quin", "quintet" },    { false, "scfloca", "scflocal" },  { false, "sept", "septet" },
    { false, "sext", "sextet" },     { false, "sing", "singlet" },      { false, "symm", "symmetry" },
    { false, "trip", "triplet" },    { false, "tsann", "tsanneal" },    { false, "t=unlimit", "t=unlimited" },
    { false, "vect", "vectors" },    { false, "whol", "whole" },        { false, "weig", "weight" },
    { false, "cycles", "optmax" },   { false, "itry", "scfmax" },       { true, "boost", "scfboost" },
    { true, "pl", "scfprnt" },       { true, "eps", "dielec" },         { true, "refract", "iofr" },
    { false, "optilr", "optil optir" }, { false, "optirl", "optil optir" }, { false, "veryprec", "" },
    { false, "prec", "" },
};

// The engine derives these itself under its QSAR output.
const AbbreviationRow MarluneRows[] = {
    { false, "bonds", "" },       { false, "esp", "" },    { false, "enpart", "" }, { false, "gradients", "" },
    { false, "brutekpolar", "" }, { false, "kpolar", "" }, { false, "vectors", "" }, { true, "pi", "" },
};
const AbbreviationRow ThermoRow = { true, "thermo", "" };

void Apply(char (&word)[AbbreviationLineSize], const AbbreviationRow& row)
{
    if (row.rename)
        RenameKeyword(word, row.pattern, row.replacement, AbbreviationQuote);
    else
        ReplaceKeyword(word, row.pattern, row.replacement, AbbreviationQuote);
}

} // namespace

void COrlexDialogData::ExpandAbbreviations(QString& line)
{
    if (line.isEmpty())
        return;
    // The last match wins: a line with both marlune and marluthermo ends at 3. Value 1 applies
    // MarluneRows and ThermoRow, 2 only MarluneRows, 3 only ThermoRow and 0 neither.
    int marlune = 0;
    if (line.contains(QLatin1String("marlune"), Qt::CaseInsensitive))
        marlune = 1;
    if (line.contains(QLatin1String("marluscf"), Qt::CaseInsensitive))
        marlune = 2;
    if (line.contains(QLatin1String("marluthermo"), Qt::CaseInsensitive))
        marlune = 3;

    const QByteArray text = line.toLatin1();
    // 511 bytes and the terminating zero fill the buffer exactly; one byte more would overrun it
    // in the copy below.
    if (text.size() >= AbbreviationLineSize) {
        qWarning("COrlexDialogData::ExpandAbbreviations - the line is longer than 511 characters; left as it is");
        return;
    }
    char buffer[AbbreviationLineSize];
    std::memcpy(buffer, text.constData(), std::size_t(text.size()) + 1);
    StrToLower(buffer);
    if (IsBlank(buffer) || SplitKeywords(buffer, sizeof buffer, AbbreviationQuote) == 0)
        return;

    char result[AbbreviationLineSize] = "";
    char word[AbbreviationLineSize];
    const char* position = buffer;
    // A null position ends the loop, while an empty token is merely skipped.
    while ((position = GetNextToken(position, word, sizeof word, AbbreviationQuote))) {
        if (!*word)
            continue;
        for (const AbbreviationRow& row : AbbreviationRows)
            Apply(word, row);
        // These rows hold full spellings, so they must follow the abbreviations: enpa has become
        // enpart by now and is removed as well.
        if (marlune == 1 || marlune == 2) {
            for (const AbbreviationRow& row : MarluneRows)
                Apply(word, row);
        }
        if (marlune == 1 || marlune == 3)
            Apply(word, ThermoRow);
        TrimRight(word);
        // Expansion can lengthen a line that fitted before, so the room is checked again at each
        // word.
        if (!AppendWord(result, word)) {
            qWarning("COrlexDialogData::ExpandAbbreviations - the expanded line is longer than 511 characters; "
                     "left as it is");
            return;
        }
    }
    SqueezeWhiteSpace(result, AbbreviationQuote);
    // A line whose words were all removed, such as veryprec alone, is blank. It skips the joining,
    // where 0 counts as failure, and is stored as the result.
    if (!IsBlank(result) && CombineKeywords(result, sizeof result, AbbreviationQuote) == 0)
        return;
    line = QString::fromLatin1(result);
}
