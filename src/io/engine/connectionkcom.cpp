// Reading an engine input file: Link 0 lines and route once, then per
// structure the title, charge and multiplicity, the molecule section
// (symbols first, then the atom lines from the same place), connectivity,
// secondary structure and redundant coordinates; the rest is additional
// input.
#include "io/engine/connectionkcom.h"

#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/keywordline.h"
#include "io/results/duvarresultdata.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/bondcollector.h"
#include "rbuilder/pdb/pdbdata.h"
#include "utils/text/stringutil.h"

#include <QByteArray>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The route as single upper-case keywords.
QStringList RouteKeywords(const QString& route)
{
    QByteArray bytes = route.toLatin1();
    // SplitKeywords rewrites the text in place and is told the size of the array, so the array is
    // widened to a full line buffer first.
    bytes.resize(CConnection::LineBufferSize);
    // The resize above would have cut a route this long, so it is split at blanks straight from
    // the original string, without SplitKeywords.
    if (route.size() >= CConnection::LineBufferSize)
        return route.toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    SplitKeywords(bytes.data(), std::size_t(bytes.size()), '"');
    // The pointer form of fromLatin1 stops at the first zero byte, which keeps the unused tail of
    // the buffer out of the last word.
    return QString::fromLatin1(bytes.constData()).toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The route without its quoted text: a quoted command such as
// "/opt/connect/run" holds no keywords.
QString KcomRouteWithoutQuotes(const QString& route)
{
    QString text;
    bool inside = false;
    // Each quote character flips the state and is itself dropped; after an unpaired quote, the
    // rest of the route is left out. Blanks around a quoted part stay, so words on either side do
    // not run together.
    for (const QChar c : route) {
        if (c == QLatin1Char('"'))
            inside = !inside;
        else if (!inside)
            text += c;
    }
    return text;
}

// The comparison is case-sensitive, so it relies on RouteKeywords having made the words
// upper-case.
bool HasKeywordStarting(const QStringList& keywords, const char* start)
{
    for (const QString& word : keywords) {
        if (word.startsWith(QLatin1String(start)))
            return true;
    }
    return false;
}

} // namespace

// The file is read during construction, so the virtual call resolves to this class's ReadFile even
// when the object belongs to a derived class. The returned error is not kept here.
CConnectionKCOM::CConnectionKCOM(const QString& path, const CFileOpenInfo& request, bool warnUnfinished)
    : CConnectionDuvar(path, request, warnUnfinished)
{
    m_FileType = FileTypeCode;
    ReadFile();
}

CConnectionKCOM::~CConnectionKCOM() = default;

// Reads the route first because it fixes the units and the number of records; the records must
// exist before ReadStructure can fill them. The structures are then read one after another from
// the moving file position, so each section has to leave the file at the start of the next.
CError* CConnectionKCOM::ReadFile()
{
    QString link0;
    QString route;
    CError* error = OpenFile();
    if (!error || error->Severity() != CError::Error)
        error = ReadDuvarLink0Route(&link0, &route);
    // A warning from OpenFile has been replaced by the result of the route reader by now, so only
    // that result decides whether reading goes on.
    if (!error) {
        NormalizeKeywords(route);
        const QStringList keywords = RouteKeywords(route);
        const bool bohr = keywords.contains(QLatin1String("UNITS=AU")) || keywords.contains(QLatin1String("UNITS=BOHR"));
        const bool radians = keywords.contains(QLatin1String("UNITS=RAD"));
        const QString unquoted = KcomRouteWithoutQuotes(route);
        // These are substring tests, so "opt=(qst2,calcfc)" counts as well, whereas the units
        // above must match a whole keyword. Quoted text is excluded so that a path containing
        // "qst2" does not change the number of structures.
        m_RecordCount = unquoted.contains(QLatin1String("qst2"), Qt::CaseInsensitive)   ? 2
                        : unquoted.contains(QLatin1String("qst3"), Qt::CaseInsensitive) ? 3
                                                                                         : 1;
        m_StructureCount = m_RecordCount;
        error = AllocateResultData();
        for (int i = 0; !error && i < m_RecordCount; ++i) {
            SetCurrentResultData(i);
            error = ReadStructure(link0, route, bohr, radians);
            if (error && error->Severity() != CError::Error)
                error = nullptr; // warnings stay in the list and reading goes on
        }
        // Additional input can only be told apart once the last structure has consumed its
        // sections, so it is read here and not inside the loop.
        if (!error) {
            ReadTrailingText();
            CopyTrailingText();
            error = ProcessResults(false);
            GetResultData(1);
        }
    }
    // Reached on success and on failure alike, so no early return may be added above it.
    CloseFile();
    if (error)
        error->SetSource(QStringLiteral("CConnectionKCOM::ReadFile()"));
    return error;
}

// Fills the current record, which the caller selects beforehand. Link 0 and route are common to
// the file and are copied into each record; the section readers below consult the route stored
// there.
CError* CConnectionKCOM::ReadStructure(const QString& link0, const QString& route, bool bohr, bool radians)
{
    CDuvarResultData* record = DuvarResultData();
    if (!record)
        return GenFatalMessage(QStringLiteral("Invalid atom list detected."), false);
    record->link0 = link0;
    record->route = route;
    if (CError* error = ReadDuvarTitleChgMult())
        return error;
    // The molecule section is read twice: StoreDuvarSymbols goes first, then the file is put back
    // here for ReadDuvarCoordinates.
    const JFile::Position moleculeSection = SavePosition();
    if (CError* error = StoreDuvarSymbols())
        return error;
    const JFile::Position afterSymbols = SavePosition();
    RestorePosition(moleculeSection);
    // Only a real error ends the structure; a milder message is dropped here and the sections that
    // follow are still read.
    if (CError* error = ReadDuvarCoordinates(KCOM, false, bohr, radians)) {
        if (error->Severity() == CError::Error)
            return error;
    }
    // The next section starts where the symbol pass stopped, wherever the coordinate pass left the
    // file.
    RestorePosition(afterSymbols);
    // The result is ignored on purpose of control flow: a bad connectivity table yields a warning
    // and does not stop the structure.
    ReadConnectivity();
    if (record->atomList && record->atomList->HasPDBData())
        ReadSecondaryStructure();
    return ReadModRedundant();
}

// Runs a small state machine over whole lines: a leading block of "%" and "!" lines goes to link0,
// later lines go to route, and an empty line ends the route. For "%mem=1GB", an empty line, "# hf"
// and an empty line, link0 becomes "%mem=1GB\n" and route " # HF ".
CError* CConnectionKCOM::ReadDuvarLink0Route(QString* link0, QString* route)
{
    link0->clear();
    route->clear();
    // One line of the file whatever its length: the reader hands it over in
    // pieces of the buffer's size, which belong together without a blank.
    std::string line;
    bool atEnd = false;
    const auto readWholeLine = [&]() {
        char piece[LineBufferSize];
        if (!ReadLine(LineBufferSize, piece, &atEnd))
            return false;
        line = piece;
        // A piece without a line feed is an unfinished line, so pieces are added until one ends in
        // a line feed or the file ends.
        while (!line.empty() && line.back() != '\n' && ReadLine(LineBufferSize, piece, &atEnd))
            line += piece;
        return true;
    };
    // Returns just the first character of the first token, which is what the tests below need. The
    // token buffer is as long as the line plus its terminator.
    const auto firstWord = [&]() {
        std::vector<char> word(line.size() + 1, '\0');
        GetNextToken(line.c_str(), word.data(), word.size(), '"');
        return word[0];
    };
    // TrimRight shortens the C text and returns its length; the resize carries that over to the
    // string, on which the empty() tests depend.
    const auto trimRight = [&]() { line.resize(std::size_t(TrimRight(&line[0]))); };
    bool pending = false; // line holds a line already read
    CError* error = nullptr;
    for (;;) {
        if (!pending && !readWholeLine()) {
            // The route has to be closed by an empty line, so reaching the end of the file here is
            // an error even if keywords were already collected.
            error = GenFatalMessage(QStringLiteral("Unexpected EOF reading link0 commands and keywords"), true);
            break;
        }
        const bool fromLink0Block = pending;
        pending = false;
        trimRight();
        if (line.empty()) {
            // An empty line directly after the Link 0 block does not end the route. The blank
            // added for it makes route non-empty, so "!" lines are skipped from then on.
            if (fromLink0Block) {
                *route += QLatin1Char(' ');
                continue;
            }
            break;
        }
        char first = firstWord();
        if (first == '!' && !route->isEmpty())
            continue;
        if ((first == '%' || first == '!') && link0->isEmpty()) {
            // The block ends at the first line that starts with neither character. That line has
            // already been read, so it stays in line and pending makes the outer loop use it
            // without reading another.
            do {
                line.resize(std::size_t(Trim(&line[0])));
                *link0 += QString::fromLatin1(line.c_str()) + QLatin1Char('\n');
                if (!readWholeLine()) {
                    // Clearing the line keeps the last Link 0 line from being taken for a new one
                    // and lets the end-of-file test below recognise the case.
                    line.clear();
                    break;
                }
                trimRight();
                first = firstWord();
            } while (!line.empty() && (first == '%' || first == '!'));
            if (atEnd && line.empty()) {
                error = GenFatalMessage(QStringLiteral("Unexpected EOF reading link0 commands and keywords"), true);
                break;
            }
            pending = true;
            continue;
        }
        if (first == '$')
            continue;
        // Quoted text (an external command) keeps its case.
        StrToUpperOutsideQuotes(&line[0], '"');
        // The text may now be shorter than the string's size; going through c_str() below stops at
        // the terminator. The blank added after it separates the keywords of successive route
        // lines.
        SqueezeWhiteSpace(&line[0], '"');
        *route += QString::fromLatin1(line.c_str()) + QLatin1Char(' ');
    }

    if (!error) {
        // These options take the geometry from somewhere other than this text, so the file is
        // refused. Prefixes cover longer spellings: "GEOM=CHECKPOINT" is caught by "GEOM=CH".
        const QStringList keywords = RouteKeywords(*route);
        if (HasKeywordStarting(keywords, "GEOM=MODE"))
            error = GenFatalMessage(QStringLiteral("Geometry Model Builder is not supported"), true);
        else if (HasKeywordStarting(keywords, "GEOM=CH"))
            error = GenFatalMessage(QStringLiteral("Can't read geometries indirectly from checkpoint files"), true);
        else if (HasKeywordStarting(keywords, "GEOM=ALLC"))
            error = GenFatalMessage(QStringLiteral("Can't read geometries indirectly from checkpoint files: with "
                                                   "geom=allcheck the molecule, title, charge and multiplicity are "
                                                   "all in the checkpoint file"),
                                    true);
    }
    if (error)
        error->SetSource(QStringLiteral("CConnectionKCOM::ReadDuvarLink0Route()"));
    return error;
}

// Takes lines up to an empty one as the title, then exactly one line for charge and multiplicity.
// That line is stored as text and not parsed here.
CError* CConnectionKCOM::ReadDuvarTitleChgMult()
{
    CDuvarResultData* record = DuvarResultData();
    record->title.clear();
    record->chargeAndMultiplicity.clear();
    char line[LineBufferSize];
    bool atEnd = false;
    QString title;
    while (ReadLine(LineBufferSize, line, &atEnd)) {
        TrimRight(line);
        if (line[0] == '\0')
            break;
        title += QString::fromLatin1(line) + QLatin1Char('\n');
    }
    record->title = title;
    CError* error = nullptr;
    // An empty first line leaves the title empty, which counts as a missing title and not as a
    // blank one.
    if (title.isEmpty()) {
        error = GenFatalMessage(QStringLiteral("Title card not found"), true);
    } else if (!ReadLine(LineBufferSize, line, &atEnd) || TrimRight(line) == 0) {
        error = GenFatalMessage(QStringLiteral("Charge and Multiplicity card not found"), true);
    } else {
        // The condition above has already trimmed this line in place.
        record->chargeAndMultiplicity = QString::fromLatin1(line);
    }
    if (error)
        error->SetSource(QStringLiteral("CConnectionKCOM::ReadDuvarTitleChgMult()"));
    return error;
}

// Expects one line per numbered atom, in order: the atom's own number, then pairs of partner and
// bond order. "1 2 1.5 3 1.0" bonds atom 1 to atom 2 with order 1.5 and to atom 3 with order 1.0.
// Problems come back as warnings, never as errors.
CError* CConnectionKCOM::ReadConnectivity()
{
    CDuvarResultData* record = DuvarResultData();
    const QString route = record ? KcomRouteWithoutQuotes(record->route) : QString();
    if (!record || !route.contains(QLatin1String("connect"), Qt::CaseInsensitive))
        return nullptr;
    // Decides how the table counts atoms. With atoms C, 110, H the hydrogen is number 3 under
    // "zmconnect" and number 2 otherwise, because atoms with atomic number 110 are then left out.
    const bool withDummies = route.contains(QLatin1String("zmconnect"), Qt::CaseInsensitive);
    CAtomList* list = record->atomList.get();
    std::vector<CAtom*> numbered;
    for (int i = 0; list && i < list->Count(); ++i) {
        CAtom* atom = list->AtomAt(i);
        if (withDummies || atom->AtomicNumber() != 110)
            numbered.push_back(atom);
    }
    CError* warning = nullptr;
    char line[LineBufferSize];
    bool atEnd = false;
    const auto warn = [&](const QString& text) {
        warning = GenWarningMessage(QStringLiteral("Error reading connectivity table:  ") + text, true);
        warning->SetSource(QStringLiteral("CConnectionKCOM::ReadConnectivity()"));
        return warning;
    };
    // The lines not taken still belong to the section: left in place they
    // would be read as the next section (the next structure's title).
    const auto skipSection = [&](const QString& text) {
        while (ReadLine(LineBufferSize, line, &atEnd) && TrimRight(line) > 0) {
        }
        return warn(text);
    };
    // A null list also ends here, since it leaves numbered empty; the HasBonds call below depends
    // on this order.
    if (numbered.empty())
        return skipSection(QStringLiteral("no atoms"));
    if (list->HasBonds())
        return skipSection(QStringLiteral("connectivity is already assigned"));

    const int n = int(numbered.size());
    CBondCollector bonds; // stores what was read however the section ends
    for (int i = 1; i <= n; ++i) {
        // The section's empty line or the end of the file has just been reached, so there is
        // nothing left to skip.
        if (!ReadLine(LineBufferSize, line, &atEnd) || TrimRight(line) == 0)
            return warn(QStringLiteral("missing data"));
        // Copied before the commas are replaced, so that a warning quotes the line as it was
        // written.
        const QString lineText = QString::fromLatin1(line);
        ReplaceCharOutsideQuotes(line, ',', ' ', 0);
        const QStringList items = QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = false;
        if (!items.isEmpty())
            ok = items[0].toInt(&ok) == i && ok;
        for (int k = 1; ok && k < items.size(); k += 2) {
            bool partnerOk = false;
            const int partner = items[k].toInt(&partnerOk);
            double order = 0.0;
            const bool orderOk = k + 1 < items.size() && ScanDouble(items[k + 1].toLatin1().constData(), &order);
            if (!partnerOk || partner < 1 || partner > n || !orderOk) {
                ok = false;
                break;
            }
            CAtom* a = numbered[std::size_t(i - 1)];
            CAtom* b = numbered[std::size_t(partner - 1)];
            // Bonds are stored in both directions, so a table that lists 1-2 and later 2-1 finds
            // the second one present and the first order stands. An atom paired with itself is
            // passed over.
            if (a == b || bonds.BondsOf(a).FindBond(b, 0))
                continue;
            bonds.AddBondByOrder(a, b, order, 0);
            bonds.AddBondByOrder(b, a, order, 0);
        }
        if (!ok)
            return skipSection(lineText);
    }
    ReadLine(LineBufferSize, line, &atEnd); // the empty line that ends the section
    return nullptr;
}

// Collects consecutive HELIX, SHEET and TURN lines into a copy of the list's PDB data, which is
// written back only if something was added.
void CConnectionKCOM::ReadSecondaryStructure()
{
    CAtomList* list = DuvarResultData()->atomList.get();
    CPDBData data = list->GetPDBData();
    int added = 0;
    char line[LineBufferSize];
    bool atEnd = false;
    for (;;) {
        // Remembered before each read, because a line of another kind has to be handed back to the
        // section reader that follows.
        const JFile::Position before = SavePosition();
        if (!ReadLine(LineBufferSize, line, &atEnd))
            break;
        if (Trim(line) == 0)
            break;
        if (FindNoCase(line, "HELIX ")) {
            data.AddHelixFromEngine(QString::fromLatin1(line));
        } else if (FindNoCase(line, "SHEET ")) {
            data.AddSheetStrandFromEngine(QString::fromLatin1(line), list);
        } else if (FindNoCase(line, "TURN ")) {
            data.AddTurnFromEngine(QString::fromLatin1(line));
        } else {
            RestorePosition(before);
            break;
        }
        ++added;
    }
    if (added > 0)
        list->SetPDBData(data);
}

// Stores each line of the section as two lines of text, the value of CurrentLine() and then the
// line itself: with 20 and "B 1 2 F" the entry is "20\nB 1 2 F\n". The section ends at an empty
// line or at the end of the file, and neither is an error.
CError* CConnectionKCOM::ReadModRedundant()
{
    CDuvarResultData* record = DuvarResultData();
    if (!KcomRouteWithoutQuotes(record->route).contains(QLatin1String("modredundant"), Qt::CaseInsensitive))
        return nullptr;
    record->modRedundantInput.clear();
    char line[LineBufferSize];
    bool atEnd = false;
    for (;;) {
        // Taken before the read, since reading moves the file on.
        const int lineNumber = CurrentLine();
        if (!ReadLine(LineBufferSize, line, &atEnd) || TrimRight(line) == 0)
            break;
        record->modRedundantInput += QString::asprintf("%d\n%s\n", lineNumber, line);
    }
    return nullptr;
}
