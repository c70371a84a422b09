// Reading an engine route back into the job description: the parse tables,
// the route and its ONIOM or IRCMax layer lists, and words no table knows.

#include "dialogs/setup/duvardialogdata.h"

#include "dialogs/setup/keywordline.h"
#include "dialogs/setup/keywordtables.h"
#include "utils/core/modalanswer.h"
#include "utils/core/persistentdata.h"
#include "utils/core/trace.h"
#include "utils/text/stringutil.h"
#include "utils/text/textlist.h"
#include "utils/widgets/meminputwidget.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns an engine route into settings of the job description and keeps what it cannot place as
// additional keywords. ParseRoute offers each word to the route table and then to layer 0, and
// hands an ONIOM or IRCMax list to ParseMultiMethod, which deals its items to layers 1 to 3. Words
// are marked in the tables while the line is read, the tables are processed afterwards, and
// ApplyParsedRoute then derives the dependent settings. Taken words are blanked in the working
// line, so what survives there is the leftover.
constexpr int ParseLineSize = 512;
constexpr char Quote = '"';

// Copies text into a keyword-line buffer; false when it does not fit.
bool ToBuffer(const QByteArray& text, char (&buffer)[ParseLineSize])
{
    // The closing zero needs a byte too, so at most 511 characters fit; the copy below takes size
    // + 1 bytes to bring it along.
    if (text.size() >= ParseLineSize)
        return false;
    std::memcpy(buffer, text.constData(), std::size_t(text.size()) + 1);
    return true;
}

// Overwrites instead of removing, so the text keeps its length and the callers' scan pointers stay
// valid.
void BlankRange(char* start, const char* end)
{
    while (start < end)
        *start++ = ' ';
}

// What the user calls an unknown word in a layer.
enum class WordKind { Method, Basis, Ignore };

// Asked by ResolveUnknownLayerWords when neither the layer's method nor its basis set settles what
// a word is. The buttons are relabelled standard ones: Yes stands for a method, No for a basis
// set.
WordKind AskWordKind(const QString& word)
{
    QMessageBox box;
    box.setObjectName(QStringLiteral("identify_keyword"));
    box.setWindowTitle(QStringLiteral("Identify keyword"));
    box.setIcon(QMessageBox::Information);
    box.setText(QStringLiteral("Is %1 a method keyword or a basis set?\n").arg(word));
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ignore);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Method"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Basis"));
    box.button(QMessageBox::Ignore)->setText(QStringLiteral("Ignore"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Ignore);
    // The arrow replaces a busy cursor that may be showing during the parse. Override cursors form
    // a stack, so this one must be restored exactly once.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = ExecModal(box);
    QApplication::restoreOverrideCursor();
    // Closed unanswered counts as the Escape button.
    if (answer == QMessageBox::Yes)
        return WordKind::Method;
    if (answer == QMessageBox::No)
        return WordKind::Basis;
    return WordKind::Ignore;
}

} // namespace

// Expects the tables of BuildParseTables to be in place. The order of the passes matters: custom
// names and the print level are taken out first, then the line is split and its words are marked,
// and values are written after the last word.
void CDuvarDialogData::ParseRoute(const QString& route)
{
    // Marks of an earlier route would otherwise count as words found in this one.
    m_routeParse.UnmarkEntries();
    for (CParseData& table : m_layerRouteParse)
        table.UnmarkEntries();

    // A route that does not fit a keyword line is kept whole as extra
    // keywords rather than read in part or lost.
    const auto keepWhole = [&](const char* why) {
        qWarning("CDuvarDialogData::ParseRoute - %s; the route is kept as additional keywords", why);
        // Taken from route and not from line, which has already been changed when the second
        // failure ends up here.
        m_additionalKeywords = route.simplified();
        ApplyParsedRoute();
    };
    char line[ParseLineSize];
    if (!ToBuffer(route.toLatin1(), line))
        return keepWhole("the route is too long for a keyword line");
    TightenKeywordSeparators(line, Quote);
    // Custom names are compared as whole tokens, so this comes before SplitKeywords rewrites the
    // line and could take such a name apart.
    TakeCustomMethodsAndBases(line, 0);
    Trim(line);
    if (line[0] == '#') {
        // Either case: the input reader hands over upper-cased routes, and
        // "#P" read as "#" and a keyword "p" lost the print level and wrote
        // a keyword of its own into the next route.
        const char level = char(std::tolower(static_cast<unsigned char>(line[1])));
        if (level == 'p')
            m_additionalPrint = true;
        // The marker and a level letter are blanked so that neither is read as a word: "#p hf"
        // becomes three blanks and "hf". In "#hf" the "h" is no level, so just the marker goes.
        line[0] = ' ';
        if (level == 'p' || level == 'n' || level == 't')
            line[1] = ' ';
    }
    // SplitKeywords reports failure as 0. A blank line is acceptable and is therefore tested
    // first.
    if (!IsBlank(line) && SplitKeywords(line, sizeof line, Quote) == 0)
        return keepWhole("the route's keywords do not fit a keyword line");

    // Remembers that a solvent was given by name, because the route table is bound to m_solvent as
    // well and is processed later.
    bool freeSolvent = false;
    char word[ParseLineSize];
    char* position = line;
    for (;;) {
        char* start = SkipWhiteSpace(position);
        char* next = GetNextToken(start, word, sizeof word, Quote);
        if (!next || !*word)
            break;
        position = next;
        // The layer 0 table is tried only when the route table declines, so a word known to both
        // counts for the route.
        bool recognised = m_routeParse.MarkEntries(word) || m_layerRouteParse[0].MarkEntries(word);
        if (!recognised) {
            const char* oniom = FindOutsideQuotes(word, "oniom", Quote);
            const char* irc = FindOutsideQuotes(word, "irc", Quote);
            const bool listed = FindCharOutsideQuotes(word, ':', Quote) != nullptr;
            // The offset 5 skips "oniom" itself, so ParseMultiMethod starts right behind it, at
            // the "=" or the bracket.
            if (oniom && (listed || FindOutsideQuotes(word, "oniom(", Quote))) {
                m_useONIOM = true;
                ParseMultiMethod(oniom + 5);
                recognised = true;
            } else if (irc && listed) {
                m_haveIRCMax = true;
                ParseMultiMethod(irc + 3);
                recognised = true;
            } else {
                recognised = ParseLayerWord(word, 0);
            }
            const char* solvent = FindOutsideQuotes(word, "solvent=", Quote);
            // A solvent name ends at a comma, a closing bracket or a blank:
            // "scrf=(pcm,solvent=foo)" gives "foo", 8 being the length of "solvent=". With an
            // empty name m_solvent stays as it was.
            if (FindOutsideQuotes(word, "scrf", Quote) && solvent) {
                const char* name = solvent + 8;
                const std::size_t length = std::strcspn(name, ",) ");
                m_customSolvent = QString::fromLatin1(name, int(length));
                if (!m_customSolvent.isEmpty()) {
                    m_solvent = 20;
                    freeSolvent = true;
                    recognised = true;
                }
            }
        }
        if (recognised)
            BlankRange(start, next);
    }

    // Values are written once the whole line is marked. The other layer tables are included
    // because ParseMultiMethod marks words in them during the loop.
    m_routeParse.ProcessEntries();
    for (CParseData& table : m_layerRouteParse)
        table.ProcessEntries();
    if (m_solvent == 0 && freeSolvent)
        m_solvent = 20;

    SqueezeWhiteSpace(line, Quote);
    TrimRight(line);
    // Leftover words and the found words of incomplete groups; a larger
    // buffer, so that nothing is left out before the check below.
    char leftover[4 * ParseLineSize];
    std::strcpy(leftover, line);
    m_routeParse.GetFoundKeywords(leftover, sizeof leftover);
    QByteArray extra(leftover);
    char combined[ParseLineSize];
    // Text of 512 characters or more, or a failed combination, takes the other branch, where the
    // words are kept as they stand.
    if (ToBuffer(extra, combined) && (IsBlank(combined) || CombineKeywords(combined, sizeof combined, Quote) > 0)) {
        extra = QByteArray(combined);
    } else {
        qWarning("CDuvarDialogData::ParseRoute - the additional keywords are kept uncombined");
        extra = extra.simplified();
    }
    m_additionalKeywords = QString::fromLatin1(extra).trimmed();
    SortWords(m_additionalKeywords);
    // Comes last because it reads the parsed settings and may strike a word from
    // m_additionalKeywords.
    ApplyParsedRoute();
}

// Deals the list items to the layers. "(b3lyp/6-31g:uff)" has its colon at index 11 of the list,
// so layer 1 takes "b3lyp/6-31g", layer 2 is passed over, and layer 3 takes "uff" from index 12.
void CDuvarDialogData::ParseMultiMethod(const char* source)
{
    // A copy, because the text is lowered here while ParseRoute goes on searching its own word for
    // a solvent.
    std::string text(source);
    // Quoted commands keep their case.
    StrToLowerOutsideQuotes(&text[0], Quote);
    std::size_t begin = 0;
    if (begin < text.size() && text[begin] == '=')
        ++begin;
    std::size_t end;
    if (begin < text.size() && text[begin] == '(') {
        // The search starts at the opening bracket itself, so it has to run before begin steps
        // past it.
        const char* close = FindCloseParens(text.c_str() + begin, Quote);
        ++begin;
        // Without its ")" the list runs to the end of the word.
        end = close ? std::size_t(close - text.c_str())
                    : std::size_t(SkipToken(text.c_str() + begin, Quote) - text.c_str());
    } else {
        end = std::size_t(SkipToken(text.c_str() + begin, Quote) - text.c_str());
    }
    std::string list = text.substr(begin, end - begin);

    // The items are separated by ":" outside quotes; a quoted command may
    // hold colons of its own.
    std::vector<std::size_t> colons;
    bool inQuotes = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == Quote)
            inQuotes = !inQuotes;
        else if (list[i] == ':' && !inQuotes)
            colons.push_back(i);
    }
    const int items = int(colons.size()) + 1;
    std::size_t cursor = 0;
    // An empty list counts as used up: no layer is touched and no warning follows.
    bool usedUp = list.empty();
    for (int layer = 1; layer <= 3 && !usedUp; ++layer) {
        // Two items, and the items of IRCMax, belong to the outer layers 1 and 3. With three ONIOM
        // items layer 2 takes the middle one.
        if (layer == 2 && (m_haveIRCMax || items == 2))
            continue;
        const auto nextColon = std::lower_bound(colons.begin(), colons.end(), cursor);
        const std::size_t colon = nextColon == colons.end() ? std::string::npos : *nextColon;
        const std::string item = list.substr(cursor, colon == std::string::npos ? std::string::npos : colon - cursor);
        // Without a further colon this is the last item. Otherwise the cursor moves behind the
        // colon, at most to the end of the list, where substr still yields an empty item.
        if (colon == std::string::npos)
            usedUp = true;
        else
            cursor = colon + 1;
        // An empty item uses up its layer all the same: "a::b" fills layers 1 and 3 and leaves
        // layer 2 as it was.
        if (item.empty())
            continue;
        char buffer[ParseLineSize];
        if (!ToBuffer(QByteArray::fromStdString(item), buffer))
            continue;
        TightenKeywordSeparators(buffer, Quote);
        TakeCustomMethodsAndBases(buffer, layer);
        if (!IsBlank(buffer) && SplitKeywords(buffer, sizeof buffer, Quote) == 0)
            continue;
        // Unknown words are collected until the item has been read, because telling a method from
        // a basis set depends on what the known words set for the layer.
        QByteArray unknown;
        char word[ParseLineSize];
        const char* position = buffer;
        while ((position = GetNextToken(position, word, sizeof word, Quote)) && *word) {
            if (!ParseLayerWord(word, layer)) {
                unknown += ' ';
                unknown += word;
            }
        }
        if (!unknown.isEmpty())
            ResolveUnknownLayerWords(unknown, layer);
    }
    // Reached when there are more items than layers to take them: for the ONIOM list "a:b:c:d" the
    // cursor stands at 6 and "d" is reported.
    if (!usedUp)
        qWarning("ParseMultiMethod - extra data - unknown keyword <%s>", list.c_str() + cursor);
}

// Asks the layer's table, its basis set and the custom methods in that order and stops at the
// first that knows the word. After that a leading "ro", "r" or "u" is split off, so "ub3lyp" can
// be marked as "b3lyp" and "u".
bool CDuvarDialogData::ParseLayerWord(const char* word, int layer)
{
    CParseData& table = m_layerRouteParse[layer];
    bool recognised = table.MarkEntries(word);
    if (!recognised)
        recognised = m_layer[layer].m_basis.ParseKeyword(QString::fromLatin1(word));
    if (!recognised)
        recognised = MatchCustomMethod(QString::fromLatin1(word), layer);
    if (!recognised) {
        // "ro" is tested before "r"; otherwise "rob3lyp" would be cut to "ob3lyp".
        const std::size_t prefixLength = std::strncmp(word, "ro", 2) == 0 ? 2
                                         : (word[0] == 'r' || word[0] == 'u') ? 1
                                                                              : 0;
        // The prefix is marked only if the rest is known, so an unrelated word that happens to
        // begin with "r" or "u" leaves no prefix mark behind.
        if (prefixLength > 0 && word[prefixLength] && table.MarkEntries(word + prefixLength)) {
            const std::string prefix(word, prefixLength);
            recognised = table.MarkEntries(prefix.c_str());
        }
    }
    table.MatchEntries();
    return recognised;
}

// Lifts the user's own method and basis names out of text by blanking them, so the later splitting
// and table lookups do not meet them. Methods are asked first, so a name known as both counts as a
// method.
void CDuvarDialogData::TakeCustomMethodsAndBases(char* text, int layer)
{
    CLayerModel& L = m_layer[layer];
    char token[ParseLineSize];
    char* position = text;
    for (;;) {
        char* start = SkipWhiteSpace(position);
        char* next = GetNextToken(start, token, sizeof token, Quote);
        if (!next || !*token)
            break;
        position = next;
        const QString word = QString::fromLatin1(token);
        if (MatchCustomMethod(word, layer)) {
            qCDebug(VelorixTrace, "Found method keyword %s", token);
            // Cleared first, since the name may contain no force field keyword. The loop does not
            // stop at a hit, so if several keywords occur in the name the last one in the table
            // wins.
            L.m_customMMModel = -1;
            for (int key = 0; key < MechanicsKeywords.Count(); ++key) {
                if (std::strstr(token, MechanicsKeywords.Text(key)))
                    L.m_customMMModel = key;
            }
        } else if (L.m_basis.MatchCustomBasis(word)) {
            qWarning("Found basis keyword %s", token);
        } else {
            continue;
        }
        BlankRange(start, next);
    }
}

// Uses the layer's context to sort each word and asks the user when that does not decide. A word
// that begins with the layer's method keyword is a method; a non-default family without a basis
// set suggests a basis set, and the default family with one suggests a method.
void CDuvarDialogData::ResolveUnknownLayerWords(const QByteArray& words, int layer)
{
    CLayerModel& L = m_layer[layer];
    // The codes are those ApplyParsedRoute assigns. A later test overrides an earlier one, so a
    // force field wins over the other families, and familyWord changes along with it.
    int family = L.m_groundStateModel;
    QByteArray familyWord;
    if (L.m_dftMethod != -1) {
        family = 3;
        familyWord = FunctionalKeywords.Text(L.m_dftMethod);
    }
    if (L.m_compoundModel != -1) {
        family = 9;
        familyWord = CompoundMethodKeywords.Text(L.m_compoundModel);
    }
    if (L.m_semiEmpiricalMethod != -1) {
        family = 1;
        familyWord = SemiEmpiricalKeywords.Text(L.m_semiEmpiricalMethod);
    }
    if (L.m_mmModel != -1) {
        family = 0;
        familyWord = MechanicsKeywords.Text(L.m_mmModel);
    }
    const int defaultFamily = s_defaults ? s_defaults->m_layer[layer].m_groundStateModel : 2;

    char line[ParseLineSize];
    if (!ToBuffer(words, line))
        return;
    // Words that had been split are joined again, so the tests below and the question see the
    // combined form.
    if (!IsBlank(line) && CombineKeywords(line, sizeof line, Quote) == 0)
        return;
    const auto takeMethod = [&](const QString& word) {
        L.m_groundStateModel = 11;
        L.m_customMethod = word;
        CPersistentData* lists = GlobalPersistentData();
        lists->SetCustomMethods(lists->GetCustomMethods(false) << word, false);
    };
    const auto takeBasis = [&](const QString& word) {
        L.m_basis.SetCustomBasis(word);
        CPersistentData* lists = GlobalPersistentData();
        lists->SetCustomBasis(lists->GetCustomBasis(false) << word, false);
    };
    char token[ParseLineSize];
    const char* position = line;
    // The family is fixed before this loop, but the basis set is looked at afresh for each word,
    // so a word taken as a basis set can change how the next one is sorted.
    while ((position = GetNextToken(position, token, sizeof token, Quote)) && *token) {
        const QByteArray bytes(token);
        const QString word = QString::fromLatin1(token);
        if (!familyWord.isEmpty() && bytes.startsWith(familyWord)) {
            takeMethod(word);
        } else if (family != defaultFamily && L.m_basis.IsUnset()) {
            takeBasis(word);
        } else if (family == defaultFamily && L.m_basis.IsSet()) {
            takeMethod(word);
        } else {
            switch (AskWordKind(word)) {
            case WordKind::Method:
                takeMethod(word);
                break;
            case WordKind::Basis:
                takeBasis(word);
                break;
            case WordKind::Ignore:
                qCDebug(VelorixTrace, "Ignoring keyword <%s>", token);
                break;
            }
        }
    }
}

// Derives switches and codes from the parsed values, where -1 means that no value was given.
void CDuvarDialogData::ApplyParsedRoute()
{
    if (m_ircPointCount != -1)
        m_moreIRCPoints = true;
    if (m_ircRecalcFCEvery != -1)
        m_ircRecalcFC = true;
    if (m_pbcKPointCount != -1)
        m_pbcKPointMethod = 2;
    // A scan method makes the job type 5. For method 1 one opt_zmatrix word is struck from the
    // additional keywords, since m_scanMethod already stands for it.
    if (m_scanMethod != -1) {
        m_jobType = 5;
        if (m_scanMethod == 1) {
            QStringList words = m_additionalKeywords.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            words.removeOne(QString::fromLatin1(OptionKeywords("opt_zmatrix")));
            m_additionalKeywords = words.join(QLatin1Char(' '));
        }
    }
    m_maxDiskValue = m_maxDiskValue.toUpper();
    if (!m_maxDiskValue.isEmpty() && IsValidMemString(m_maxDiskValue))
        m_setMaxDisk = true;
    // The order of the tests is a ranking, because a later one overwrites the code of an earlier
    // one: a layer with a functional and a force field ends at 0, and a custom method wins with
    // 11.
    for (CLayerModel& L : m_layer) {
        if (L.m_dftMethod != -1)
            L.m_groundStateModel = 3;
        if (L.m_compoundModel != -1)
            L.m_groundStateModel = 9;
        if (L.m_semiEmpiricalMethod != -1)
            L.m_groundStateModel = 1;
        if (L.m_mmModel != -1)
            L.m_groundStateModel = 0;
        if (L.m_externalJob != QLatin1String("{Unspecified}")) {
            L.m_groundStateModel = 10;
            RememberExternalJob(L.m_externalJob);
        }
        if (L.m_customMethod != QLatin1String("{No Method}"))
            L.m_groundStateModel = 11;
        if (L.m_stateCount != -1)
            L.m_findMoreStates = true;
        if (L.m_rootOfInterest != -1)
            L.m_findStateOfInterest = true;
        if (L.m_statesPerIrrep != -1)
            L.m_setStatesPerIrrep = true;
        if (L.m_initialCISStates != -1)
            L.m_setInitialCISStates = true;
        if (m_routeEmbed)
            L.m_embed = true;
    }
    if (m_guessFragmentCount > 1)
        m_guessFragment = true;
    // Stays at the end because the tests above rely on -1 still marking what the route did not
    // give.
    FillUnsetDefaults();
}

// Switches the job to a scan of method 1 and takes the words that asked for the optimization out
// of the additional keywords. If these do not fit or cannot be split they stay unchanged, but the
// job type and scan method are set regardless.
void CDuvarDialogData::SetZMatrixScan()
{
    if (m_jobType != 5) {
        char line[ParseLineSize];
        if (ToBuffer(m_additionalKeywords.toLatin1(), line)
            && (IsBlank(line) || SplitKeywords(line, sizeof line, Quote) > 0)) {
            QList<QByteArray> words = QByteArray(line).split(' ');
            words.removeAll(QByteArray());
            words.removeOne(QByteArray(OptionKeywords("opt_zmatrix")));
            words.removeOne(QByteArray("opt"));
            // When "opt" was the sole keyword, the buffer holds a single blank, which counts as
            // success and leaves the additional keywords empty.
            if (ToBuffer(" " + words.join(' '), line) && (IsBlank(line) || CombineKeywords(line, sizeof line, Quote) > 0))
                m_additionalKeywords = QString::fromLatin1(line).trimmed();
        }
        m_jobType = 5;
    }
    m_scanMethod = 1;
}
