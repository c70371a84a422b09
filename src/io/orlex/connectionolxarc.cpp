// Reading the second engine's archive file: the structures are counted by
// their final-geometry marker lines, then each is read in turn: summary
// lines up to the marker, keywords, title and comment, the coordinate block
// and the data sections after it.
#include "io/orlex/connectionolxarc.h"

#include "dialogs/setup/orlexdialogdata.h"
#include "io/orlex/orlexnames.h"
#include "io/orlex/orlexsummaryline.h"
#include "io/results/orlexresultdata.h"
#include "main/app/gapp.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/mmdata.h"
#include "utils/text/stringutil.h"

#include <QByteArray>

#include <cmath>
#include <cstring>

namespace {

const char* const OlxArcMarker = "FINAL GEOMETRY OBTAINED";

// Whether an upper-cased line is a structure's marker line.
bool OlxArcIsMarker(const char* upperLine)
{
    return std::strstr(upperLine, OlxArcMarker) != nullptr;
}

// Whether every atom of the list carries a Coulson charge.
bool OlxArcAllCoulsonCharges(const CAtomList* list)
{
    if (!list || list->Count() == 0)
        return false;
    for (int i = 0; i < list->Count(); ++i) {
        if (list->AtomAt(i)->GetMMData().Charge(CMMData::Coulson) == HUGE_VAL)
            return false;
    }
    return true;
}

bool OlxArcIsFatal(const CError* error)
{
    return error && error->Severity() == CError::Error;
}

} // namespace

CConnectionOlxArc::CConnectionOlxArc(const QString& path, const CFileOpenInfo& request, bool warnUnfinished)
    : CConnectionOrlex(path, request, warnUnfinished)
{
    ReportIllegalCall(QStringLiteral("CConnectionOlxArc::CConnectionOlxArc()"));
    m_FileType = FileTypeCode;
    ReadFile();
}

CConnectionOlxArc::~CConnectionOlxArc() = default;

CError* CConnectionOlxArc::ReadFile()
{
    CError* error = OpenFile();
    if (!OlxArcIsFatal(error))
        error = ReadNumberGeometries();
    if (!error) {
        m_RecordCount = m_StructureCount;
        error = AllocateResultData();
    }
    if (!error)
        error = ReadOrlexResults();
    if (!error) {
        // A warning of the validation (structures dropped) stays in the
        // error list; reading goes on.
        CError* validated = ValidateResults();
        if (OlxArcIsFatal(validated))
            error = validated;
    }
    if (!error) {
        CError* processed = ProcessResults(false);
        if (OlxArcIsFatal(processed))
            error = processed;
    }
    if (!error) {
        ReadGridData();
        // The last structure, the job's final one, is the one shown.
        GetResultData(m_RecordCount);
    }
    CloseFile();
    if (error)
        error->SetSource(QStringLiteral("CConnectionOlxArc::ReadFile()"));
    return error;
}

CError* CConnectionOlxArc::ReadNumberGeometries()
{
    int count = 0;
    char line[LineBufferSize];
    bool atEnd = false;
    while (ReadLine(LineBufferSize, line, &atEnd)) {
        Trim(line);
        StrToUpper(line);
        if (OlxArcIsMarker(line))
            ++count;
    }
    m_StructureCount = count;
    if (count > 0)
        return nullptr;
    CError* error = GenFatalMessage(QStringLiteral("Unable to find any geometries."), true);
    error->SetSource(QStringLiteral("CConnectionOlxArc::ReadNumberGeometries()"));
    return error;
}

CError* CConnectionOlxArc::ReadOrlexResults()
{
    CError* error = nullptr;
    if (!Rewind())
        error = GenFatalMessage(QStringLiteral("Failure reading Orlex result data"), false);
    for (int i = 0; !error && i < m_RecordCount; ++i) {
        SelectOrlexResultData(i);
        COrlexResultData* record = GetOrlexResultData(-1);
        if (!record) {
            error = GenFatalMessage(QStringLiteral("Invalid atom list detected."), false);
            break;
        }

        bool marked = false;
        char line[LineBufferSize];
        bool atEnd = false;
        while (ReadLine(LineBufferSize, line, &atEnd)) {
            ParseOrlexSummaryLine(line, record);
            StrToUpper(line);
            if (OlxArcIsMarker(line)) {
                marked = true;
                break;
            }
        }
        if (!marked) {
            error = GenFatalMessage(QStringLiteral("Failure reading Orlex result data"), true);
            break;
        }

        QString keywords;
        error = ReadOrlexKeywords(&keywords);
        if (!error) {
            COrlexDialogData::ExpandAbbreviations(keywords);
            record->route = keywords;
            record->orlexJobType = OrlexJobTypeFromKeywords(keywords);
            error = ReadOrlexTitleAndComment(&record->title, &record->comment);
        } else {
            record->route = keywords;
        }
        if (!error)
            error = ReadOrlexCoordinates(Undetermined, false);
        if (OlxArcIsFatal(error))
            break;
        error = nullptr;

        // The flag announces charges that every atom carries; with any atom
        // lacking one the record claims none and the charges stay as read.
        if (OlxArcAllCoulsonCharges(record->atomList.get()))
            record->hasCoulsonCharges = true;

        const int reactionCoordinates = record->atomList ? record->atomList->CountNegativeOptFlags() : 0;
        if (reactionCoordinates == 1) {
            record->orlexJobType = OrlexJobRxnPath;
            record->hasRxnPath = true;
        } else if (reactionCoordinates == 2) {
            record->orlexJobType = OrlexJobRxnGrid;
        } else {
            switch (record->orlexJobType) {
            case OrlexJobAnneal:
                record->hasAnnealing = true;
                record->reactionCoordinate = double(i + 1);
                break;
            case OrlexJobChain:
            case OrlexJobCHN:
                record->hasChainCoordinate = true;
                break;
            case OrlexJobIRC:
                record->hasIRCPath = true;
                break;
            case OrlexJobPath:
                record->hasSDPath = true;
                break;
            default:
                break;
            }
        }

        const QByteArray text = record->route.toLatin1();
        record->orlexSolvation = OrlexSolvationIndex(text.constData());
        record->orlexWaveFunction = OrlexWaveFunctionIndex(text.constData());
        ReadDataSections();
    }
    if (error)
        error->SetSource(QStringLiteral("CConnectionOlxArc::ReadOrlexResults()"));
    return error;
}

void CConnectionOlxArc::ReadDataSections()
{
    COrlexResultData* record = GetOrlexResultData(-1);
    const JFile::Position start = SavePosition();
    QByteArray collected;
    char line[LineBufferSize];
    bool atEnd = false;
    while (ReadLine(LineBufferSize, line, &atEnd)) {
        const QByteArray text = QByteArray(line).simplified().toUpper();
        // The next structure's marker ends the search: its sections are its
        // own, and a search to the end of the file for every structure
        // would read a long archive over and over.
        if (OlxArcIsMarker(text.constData()))
            break;
        if (text.isEmpty())
            continue;
        if (text.startsWith("$$") || !collected.isEmpty()) {
            if (!collected.isEmpty())
                collected += '\n';
            collected += text;
        }
        if (text.startsWith("$$END") || text.startsWith("$$ END") || text.startsWith("TIMESTAMP:"))
            break;
    }
    if (record)
        record->additionalInput = QString::fromLatin1(collected);
    RestorePosition(start);
}
