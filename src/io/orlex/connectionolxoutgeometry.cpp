// The header of an output listing (isotopes, keywords, title, comment), the
// geometry tables, and the partitions of anneal, IRC and reaction-grid runs.
#include "io/orlex/connectionolxout.h"

#include "dialogs/setup/orlexdialogdata.h"
#include "io/results/orlexresultdata.h"
#include "rbuilder/atoms/atomlist.h"
#include "utils/core/trace.h"
#include "utils/text/stringutil.h"

#include <QStringList>
#include <QtDebug>

#include <cstdio>
#include <memory>
#include <cstring>

namespace {

// Case-sensitive, with upper-case words to look for; the parsers here pass lines from
// ReadUpperLine.
bool GeometryHas(const char* line, const char* text)
{
    return std::strstr(line, text) != nullptr;
}

// Decides which lines keep the isotope block open. It accepts more than GeometryReadIsotope can
// take numbers from.
bool GeometryIsIsotopeLine(const char* line)
{
    return GeometryHas(line, "FOR ATOM") || GeometryHas(line, "ISOTOPIC MASS:")
        || GeometryHas(line, "USE MASS FOR ISOTOPE(") || GeometryHas(line, "USE USER-SPECIFIED MASS:");
}

// All three titles must be on the same line, so a line that mentions just one coordinate does not
// start a table.
bool GeometryIsCartesianTitle(const char* line)
{
    return GeometryHas(line, "CARTESIAN X") && GeometryHas(line, "CARTESIAN Y") && GeometryHas(line, "CARTESIAN Z");
}

// The request of one isotope line; false when a number it should give is
// none.
bool GeometryReadIsotope(const char* line, OlxOutIsotope* isotope)
{
    // Brackets are opened up so that numbers stand as words of their own. "FOR ATOM 3 (C): USE
    // MASS FOR ISOTOPE(13):" splits into nine words, with 3 at index 2 and 13 at index 8. A line
    // of neither form returns true and leaves the defaults, atom 0 and no mass.
    QString text = QString::fromLatin1(line).trimmed();
    text.replace(QLatin1String("):"), QLatin1String(" "));
    text.replace(QLatin1Char('('), QLatin1Char(' '));
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool ok = true;
    if (words.size() > 8 && GeometryHas(line, "FOR ATOM") && GeometryHas(line, "USE MASS FOR ISOTOPE")) {
        isotope->atom = words.at(2).toInt(&ok);
        if (ok)
            isotope->massNumber = words.at(8).toInt(&ok);
    } else if (words.size() > 7 && GeometryHas(line, "FOR ATOM") && GeometryHas(line, "USER-SPECIFIED MASS")) {
        isotope->atom = words.at(2).toInt(&ok);
        // In the form for an explicit mass the number is one word earlier: "FOR ATOM 3 (C): USE
        // USER-SPECIFIED MASS: 13.5" has 13.5 at index 7.
        if (ok)
            isotope->mass = words.at(7).toDouble(&ok);
    }
    return ok;
}

// Lines the engine prints between the last star line and the keywords.
bool GeometryIsNoKeywordLine(const char* line)
{
    // A note missing from this list would be taken for the keyword line by Parse_Header when no
    // continued line is found.
    static const char* const notes[] = { "POINTS ON REACTION COORDINATE", "THE SPARKLE NO", "BUT HOLDS A CHARGE",
                                         "FOR ATOM", "ISOTOPIC MASS:", "USE MASS FOR ISOTOPE(",
                                         "USE USER-SPECIFIED MASS:", "PARAMETER DEPENDENCE DATA", "REFERENCE ATOM",
                                         "DESCRIPTIONS OF THE FUNCTIONS USED" };
    for (const char* note : notes) {
        if (GeometryHas(line, note))
            return true;
    }
    return false;
}

// The first number of the line after skip fields; false when there is none.
bool GeometryNumber(char* line, int skip, double* value)
{
    // Skipped fields are counted from the pointer passed in, so callers may start in the middle of
    // a line.
    return ReadDoubles(line, value, 1, skip, nullptr) == 1;
}

} // namespace

// ---- Header

CError* CConnectionOlxOut::Parse_Header(const JFile::Position& start, const JFile::Position& end)
{
    // Goes over the partition up to three times: for isotopes, for a continued keyword line or the
    // last star line, and, failing the former, from the stars on. Then keywords, title and comment
    // are read in file order. What is learnt goes into the record and into m_JobType, which
    // Parse_Freq relies on.
    COrlexResultData* record = GetOrlexResultData(-1);
    CError* error = nullptr;
    if (record)
        record->orlexMethod = m_Method;
    char line[LineBufferSize];

    // Isotope requests: the first block of isotope lines.
    RestorePosition(start);
    bool inBlock = false;
    while (ReadUpperLine(line)) {
        StripLineEnd(line);
        AppendNewLine(line);
        if (GeometryIsIsotopeLine(line)) {
            inBlock = true;
            OlxOutIsotope isotope;
            // A line whose numbers cannot be read adds nothing; the next
            // line is read whatever the partition's end.
            if (!GeometryReadIsotope(line, &isotope))
                continue;
            m_Isotopes.push_back(isotope);
        } else if (inBlock) {
            // The first other line after the block ends the search, so later isotope lines are not
            // collected.
            break;
        }
        if (PartitionDone(SavePosition(), end))
            break;
    }

    // The keyword line: one continued by " +", else the first line after
    // the last star line that is no note of the engine.
    JFile::Position keywords;
    // Overwritten at each star line, so it ends up just behind the last one seen. A line number of
    // 0 or less means that no position was found.
    JFile::Position stars;
    RestorePosition(start);
    for (;;) {
        const JFile::Position before = SavePosition();
        if (!ReadUpperLine(line))
            break;
        const JFile::Position after = SavePosition();
        // The continuation test wants " +" right before the newline, so the line is first given
        // one uniform ending.
        StripLineEnd(line);
        AppendNewLine(line);
        // A continued line settles the matter at once, whether or not stars came before it.
        if (GeometryHas(line, " +\n")) {
            keywords = before;
            break;
        }
        if (GeometryHas(line, "*****"))
            stars = after;
        if (PartitionDone(after, end))
            break;
    }
    if (keywords.line <= 0 && stars.line > 0) {
        RestorePosition(stars);
        for (;;) {
            const JFile::Position before = SavePosition();
            if (!ReadUpperLine(line))
                break;
            char trimmed[LineBufferSize];
            // Trimming works on a copy because the integer and note tests below look at the line
            // as read.
            std::memcpy(trimmed, line, sizeof trimmed);
            Trim(trimmed);
            if (trimmed[0] != '\0' && !StartsWithInteger(line) && !GeometryIsNoKeywordLine(line)) {
                keywords = before;
                break;
            }
            if (PartitionDone(SavePosition(), end))
                break;
        }
    }
    if (keywords.line <= 0) {
        error = GenFatalMessage(QStringLiteral("Unable to find keyword/title/comment."), true);
    } else if (record) {
        // The title and comment reader carries on where the keyword reader stops, so the order of
        // these calls matters. A warning from the first does not keep the second from running.
        RestorePosition(keywords);
        error = ReadOrlexKeywords(&record->route);
        if (!error || error->Severity() != CError::Error) {
            QString title;
            QString comment;
            CError* titleError = ReadOrlexTitleAndComment(&title, &comment);
            if (titleError)
                error = titleError;
            record->title = title;
            record->comment = comment;
        }
        if (!error || error->Severity() != CError::Error) {
            // Must come before the lookups below, which search the route for the job type, wave
            // function and solvation.
            COrlexDialogData::ExpandAbbreviations(record->route);
            m_JobType = OrlexJobTypeFromKeywords(record->route);
            if (m_JobType == OrlexJobAnneal)
                record->hasAnnealing = true;
            if (m_JobType == OrlexJobIRC)
                record->hasIRCPath = true;
            // Held in a variable so that the pointers passed to both lookups stay valid.
            const QByteArray text = record->route.toLatin1();
            record->orlexWaveFunction = OrlexWaveFunctionIndex(text.constData());
            record->orlexSolvation = OrlexSolvationIndex(text.constData());
        }
    }
    if (error)
        error->SetSource(QStringLiteral("CConnectionOlxOut::Parse_Header()"));
    return error;
}

// ---- Geometry tables

CError* CConnectionOlxOut::ReadResultGeometry()
{
    // Reads the internal-coordinate table at the current position, so callers must first have
    // moved past its title. Negative optimisation flags are then counted as reaction coordinates:
    // one means a reaction path, two a grid, and any other count leaves the job type alone.
    CError* error = ReadOrlexCoordinates(OLXOUT_INT, false);
    COrlexResultData* record = GetOrlexResultData(-1);
    if (record && record->atomList) {
        const int reactionCoordinates = record->atomList->CountNegativeOptFlags();
        if (reactionCoordinates == 1) {
            m_JobType = OrlexJobRxnPath;
            record->hasRxnPath = true;
        } else if (reactionCoordinates == 2) {
            record->orlexJobType = OrlexJobRxnGrid;
        }
    }
    return error;
}

// Takes the position of the title line, as Parse_Freq saves it, and replaces the record's atoms
// with the oriented Cartesian ones.
CError* CConnectionOlxOut::ReadOrientedCoordinates(const JFile::Position& position)
{
    RestorePosition(position);
    // Counted from the title line itself: the title and the line below it.
    SkipLines(2, true);
    // A table that cannot be read costs the oriented coordinates, not the
    // structure or the listing: the atoms read before stay, and the
    // coordinate reader's failure becomes this one warning.
    COrlexResultData* record = GetOrlexResultData(-1);
    std::unique_ptr<CAtomList> before;
    if (record && record->atomList)
        before = std::make_unique<CAtomList>(*record->atomList);
    // Marks where the coordinate reader's own messages begin, so that only those are withdrawn and
    // earlier ones stay in the list.
    const int errorsBefore = m_Errors.Count();
    CError* error = ReadOrlexCoordinates(OLXOUT_CART, true);
    if (error) {
        m_Errors.RemoveFrom(errorsBefore);
        // Puts back the copy made before reading. If the record had no atom list then, there is
        // nothing to restore.
        if (record && before)
            record->atomList = std::move(before);
        error = GenWarningMessage(QStringLiteral("Error Reading Oriented Coordinate"), true);
        error->SetSource(QStringLiteral("CConnectionOlxOut::ReadOrientedCoordinates()"));
        return error;
    }
    if (record && record->atomList)
        record->atomList->SetAllOptFlags(true);
    return nullptr;
}

// ---- Anneal, IRC and reaction grid

CError* CConnectionOlxOut::ParseRunPartition(const JFile::Position& start, const JFile::Position& end,
                                             const QString& source, bool readsTables, const RunLineReader& readLine)
{
    // The loop behind Parse_Anneal, Parse_IRC and Parse_RxnGrid. Without a current record nothing
    // is read and null is returned.
    COrlexResultData* record = GetOrlexResultData(-1);
    CError* error = nullptr;
    char line[LineBufferSize];
    RestorePosition(start);
    while (record && ReadUpperLine(line)) {
        CError* result = nullptr;
        // The run's own reader gets each line first; a table title counts only when that reader
        // declines the line by returning false.
        if (!readLine(line, *record, result) && readsTables) {
            if (GeometryHas(line, "NC:NB:NA:I ")) {
                result = ReadResultGeometry();
            } else if (GeometryIsCartesianTitle(line)) {
                // The Cartesian table has one more line between title and data than the internal
                // one.
                SkipLines(1, true);
                result = ReadResultGeometry();
            }
        }
        if (result)
            error = result;
        // The end is tested only after a line has been dealt with, because a table read may have
        // moved far beyond that line.
        if ((result && result->Severity() == CError::Error) || PartitionDone(SavePosition(), end))
            break;
    }
    if (error)
        error->SetSource(source);
    return error;
}

// Each line is matched against the anneal phrases in turn and the first match decides. A matched
// line counts as consumed even if its number is unreadable, in which case a fatal message goes
// back through result.
CError* CConnectionOlxOut::Parse_Anneal(const JFile::Position& start, const JFile::Position& end)
{
    const auto readLine = [this](char* line, COrlexResultData& record, CError*& result) {
        bool unreadable = false;
        if (GeometryHas(line, "CRITICAL POINT NO")) {
            int point = 0;
            // Skips the three words of the phrase: "CRITICAL POINT NO. 5" gives 5.
            if (ReadInts(line, &point, 1, 3) != 1) {
                unreadable = true;
            } else {
                // A mismatch is only traced; the point number from the listing is stored all the
                // same.
                if (point != record.structureNumber)
                    qCDebug(VelorixTrace, "Inconsistency between critical point and geometry");
                record.reactionCoordinate = point;
            }
        } else if (GeometryHas(line, "HEAT OF FORMATION")) {
            // Skips four fields, the three words and a free-standing equals sign, as in "HEAT OF
            // FORMATION = -5.1".
            unreadable = !GeometryNumber(line, 4, &record.heatOfFormation);
        } else if (GeometryHas(line, "RMS GRADIENT NORM")) {
            unreadable = !GeometryNumber(line, 4, &record.gradientNorm);
            record.gradientIsRMS = true;
        } else if (GeometryHas(line, "CRITICAL POINT INDEX")) {
            if (ReadInts(line, &record.unstableModes, 1, 4) != 1) {
                unreadable = true;
            } else {
                static const char* const kinds[] = { "ESTIMATE", "CONSTRAINED", "ACCURATE", "AMBIGUOUS" };
                // Stays -1 when no word matches; otherwise it is the word's place in the list
                // counted from 1, so ACCURATE gives 3.
                record.unstableModeKind = -1;
                for (int i = 0; i < 4 && record.unstableModeKind < 0; ++i) {
                    if (GeometryHas(line, kinds[i]))
                        record.unstableModeKind = i + 1;
                }
            }
        } else if (GeometryHas(line, "MOLECULAR POINT GROUP")) {
            // A line without an equals sign or with nothing after it keeps the point group read
            // before and is no error.
            if (const char* equals = std::strchr(line, '=')) {
                const QString group = QString::fromLatin1(equals + 1).trimmed();
                if (!group.isEmpty())
                    record.pointGroup = group;
            }
        } else if (GeometryHas(line, "COMPUTATION TIME") && !GeometryHas(line, "FULL")) {
            // Reading starts behind the phrase, so whatever precedes it on the line does not shift
            // the field count. Lines that also say FULL are declined.
            char* after = std::strstr(line, "COMPUTATION TIME") + std::strlen("COMPUTATION TIME");
            unreadable = !GeometryNumber(after, 0, &record.computationTime);
        } else {
            return false;
        }
        if (unreadable)
            result = GenFatalMessage(QStringLiteral("Unable to read data item"), true);
        return true;
    };
    return ParseRunPartition(start, end, QStringLiteral("CConnectionOlxOut::Parse_Anneal()"), true, readLine);
}

// One line of an IRC partition carries both the path length and the energy; the geometry tables
// are left to ParseRunPartition.
CError* CConnectionOlxOut::Parse_IRC(const JFile::Position& start, const JFile::Position& end)
{
    const auto readLine = [this](char* line, COrlexResultData& record, CError*& result) {
        if (!GeometryHas(line, "IRC LENGTH="))
            return false;
        char copy[LineBufferSize];
        // Each of the two reads gets its own buffer, since the number reader takes a line it may
        // modify.
        std::memcpy(copy, line, sizeof copy);
        if (!GeometryNumber(line, 2, &record.reactionCoordinate)
            || !GeometryNumber(copy, 5, &record.heatOfFormation))
            result = GenFatalMessage(QStringLiteral("Unable to read data item"), true);
        return true;
    };
    return ParseRunPartition(start, end, QStringLiteral("CConnectionOlxOut::Parse_IRC()"), true, readLine);
}

// The grid's geometries follow titles of their own, read here; the plain
// geometry table titles are not looked for.
CError* CConnectionOlxOut::Parse_RxnGrid(const JFile::Position& start, const JFile::Position& end)
{
    // Handles the central point's values, its geometry, and the stationary points; both kinds of
    // grid geometry go through ReadResultGeometry.
    const auto readLine = [this](char* line, COrlexResultData& record, CError*& result) {
        if (GeometryHas(line, "CENTRAL POINT IS LABELED")) {
            // The values stand on the second line below the label; reading it overwrites line,
            // which is not needed any more.
            SkipLines(1, true);
            int ix = 0;
            int iy = 0;
            double values[5];
            if (!ReadUpperLine(line)) {
                // All seven items must be read. From "(3,4) 1.5 110.0 -20.1 0.3 2.5" the heat of
                // formation becomes -20.1, the gradient norm 0.3 and the time 2.5; the indices and
                // the first two values are not kept.
                result = GenFatalMessage(QStringLiteral("Unexpected EOF reading central point of rxn grid"), true);
            } else if (std::sscanf(line, " (%d,%d)%lf%lf%lf%lf%lf", &ix, &iy, &values[0], &values[1], &values[2],
                                   &values[3], &values[4])
                       != 7) {
                result = GenFatalMessage(QStringLiteral("Unable to read data item"), true);
            } else {
                record.heatOfFormation = values[2];
                record.gradientNorm = values[3];
                record.gradientIsRMS = true;
                record.computationTime = values[4];
            }
        } else if (GeometryHas(line, "OPTIMIZED GEOMETRY OF CENTRAL POINT FOLLOWS")) {
            // Moves past the lines between this title and the first atom; a different count would
            // make the coordinate reader start on the wrong line.
            SkipLines(4, true);
            result = ReadResultGeometry();
        } else if ((GeometryHas(line, "MINIMUM") || GeometryHas(line, "SADDLE-POINT") || GeometryHas(line, "MAXIMUM"))
                   && GeometryHas(line, "HEAT OF FORMATION=")) {
            // Starting at the phrase makes the skip of three independent of the text before it.
            // The search cannot fail, as the branch condition has just found the phrase.
            if (!GeometryNumber(std::strstr(line, "HEAT OF FORMATION="), 3, &record.heatOfFormation)) {
                result = GenFatalMessage(QStringLiteral("Unable to read data item"), true);
            } else {
                // Reached only when the heat of formation was read, so an unreadable one also
                // leaves the geometry unread.
                SkipLines(3, true);
                result = ReadResultGeometry();
            }
        } else {
            return false;
        }
        return true;
    };
    return ParseRunPartition(start, end, QStringLiteral("CConnectionOlxOut::Parse_RxnGrid()"), false, readLine);
}
