// Reading an output listing: the order of work, the partition scan with its
// renumbering, merging and compaction, the second pass that hands every
// partition to its parser, and the completion and ordering of the records.
#include "io/orlex/connectionolxout.h"

#include "io/results/orlexresultdata.h"
#include "main/app/gapp.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "utils/core/trace.h"
#include "utils/text/markerset.h"
#include "utils/text/stringutil.h"

#include <QtDebug>

#include <cstdio>
#include <cstring>

namespace {

bool OlxOutHas(const char* line, const char* text)
{
    return std::strstr(line, text) != nullptr;
}

// Every marker line of the scan holds one of these: the other lines, most of
// a listing, are passed over after one look.
const CMarkerSet& OlxOutScanMarkers()
{
    // This set must cover each branch of the scan in CountGeometries: a new marker that holds none
    // of these texts would be skipped before its branch is reached. "LOWEST IR FREQUENCIES
    // CALCULATION" needs no entry of its own, since it contains "CALCULATION".
    static const CMarkerSet markers({ "CALCULATION", "CRITICAL POINT NO", "RELAXATION NO", "IRC LENGTH=",
                                      "VIBRATIONAL FREQUENCIES AND ERRORS", "\"GRID\" PROCEDURE TO BUILD",
                                      "HEAT OF FORMATION=", "FULL COMPUTATION TIME", "NC:NB:NA:I ", "CARTESIAN X" });
    return markers;
}

// The kind of point alone is not enough, as words like "MINIMUM" may stand in other lines; the
// heat of formation must be on the same line.
bool OlxOutIsStationaryPoint(const char* line)
{
    return (OlxOutHas(line, "MINIMUM") || OlxOutHas(line, "SADDLE-POINT") || OlxOutHas(line, "MAXIMUM"))
        && OlxOutHas(line, "HEAT OF FORMATION=");
}

// All three column titles must be there, because the scan's marker set asks only for the first.
bool OlxOutIsCartesianTitle(const char* line)
{
    return OlxOutHas(line, "CARTESIAN X") && OlxOutHas(line, "CARTESIAN Y") && OlxOutHas(line, "CARTESIAN Z");
}

} // namespace

// Method and job type get their start values before ReadFile, since the scan and the parsers work
// on them while the object is still being made.
CConnectionOlxOut::CConnectionOlxOut(const QString& path, CFileOpenInfo request, bool warnUnfinished)
    : CConnectionOrlex(path, request, warnUnfinished)
{
    ReportIllegalCall(QStringLiteral("CConnectionOlxOut::CConnectionOlxOut()"));
    m_FileType = FileTypeCode;
    m_Method = 0;
    m_JobType = 0;
    ReadFile();
}

CConnectionOlxOut::~CConnectionOlxOut() = default;

CError* CConnectionOlxOut::ReadFile()
{
    CError* error = nullptr;
    // Keeps the latest message and returns its severity, or 0 when there was none. A step without
    // a message does not clear an earlier warning, so ReadFile can succeed and still return that
    // warning.
    const auto replace = [&error](CError* next) {
        if (next)
            error = next;
        return next ? next->Severity() : 0;
    };
    // The order is fixed: the scan gives the structure count, the count sizes the records, and
    // only then can the second pass fill them.
    if (replace(OpenFile()) != CError::Error && replace(CountGeometries()) != CError::Error) {
        m_RecordCount = m_StructureCount;
        if (replace(AllocateResultData()) != CError::Information && replace(Parse_OLXOUT_Multigeom()) != CError::Error
            && replace(ValidateResults()) != CError::Error && replace(ProcessResults(false)) != CError::Error) {
            // The last structure is the one a listing ends with: the
            // optimised geometry, the end of a path.
            GetResultData(m_RecordCount);
        }
    }
    CloseFile();
    if (error)
        error->SetSource(QStringLiteral("CConnectionOlxOut::ReadFile()"));
    return error;
}

// The end is exclusive: a position equal to it already belongs to the next partition. Only offsets
// are compared, not line numbers.
bool CConnectionOlxOut::PartitionDone(const JFile::Position& position, const JFile::Position& end)
{
    return position.offset >= end.offset;
}

// Markers are written in upper case throughout, so lines must pass through here before they are
// compared.
bool CConnectionOlxOut::ReadUpperLine(char* line)
{
    bool atEnd = false;
    if (!ReadLine(LineBufferSize, line, &atEnd))
        return false;
    StrToUpper(line);
    return true;
}

// ---- The partition scan

int CConnectionOlxOut::IdentifyMethod()
{
    // Starts from the top of the file and leaves it behind the line that was found. The first
    // "CALCULATION RESULTS" line decides, even if its method is not known; 0 means no method.
    if (!Rewind())
        return 0;
    char line[LineBufferSize];
    while (ReadUpperLine(line)) {
        if (OlxOutHas(line, "CALCULATION RESULTS"))
            return OrlexMethodIndex(line);
    }
    return 0;
}

// Partitions are added in file order, and each new one closes the one before it: starts at 0, 500
// and 900 give the first two the ends 500 and 900. Until the next call a partition is empty, with
// its end at its own start.
void CConnectionOlxOut::AddPartition(const JFile::Position& position, int kind, int geom)
{
    if (!m_OutFilePartition.empty())
        m_OutFilePartition.back().end = position;
    olxout_partition partition;
    partition.start = position;
    partition.end = position;
    partition.kind = kind;
    partition.geom = geom;
    m_OutFilePartition.push_back(partition);
}

CError* CConnectionOlxOut::CountGeometries()
{
    m_OutFilePartition.clear();
    m_Method = IdentifyMethod();
    if (m_Method == 0) {
        CError* error = GenFatalMessage(QStringLiteral("Unable to identify computational model."), true);
        error->SetSource(QStringLiteral("CConnectionOlxOut::CountGeometries()"));
        return error;
    }
    // The name is put in upper case because it is searched for in upper-cased lines.
    const QByteArray method = OrlexMethodName(m_Method).toUpper().toLatin1();
    AddPartition(SavePosition(), OlxOutHeader, 0);
    Rewind();

    int structures = 0;
    bool unidentifiedSeen = false;
    bool ircSeen = false;
    char line[LineBufferSize];
    for (;;) {
        // Taken before the line is read, so that a partition starts with its marker line and the
        // parser sees that line again.
        const JFile::Position before = SavePosition();
        if (!ReadUpperLine(line))
            break;
        if (!OlxOutScanMarkers().FoundIn(line))
            continue;
        int relaxation = 0;
        // The first branch that fits takes the line, so the order of the tests matters. "RESULTS"
        // is ruled out here because the title line that IdentifyMethod looks for names the method
        // too and would count as another structure.
        if (OlxOutHas(line, "CALCULATION") && OlxOutHas(line, method.constData()) && !OlxOutHas(line, "RESULTS")) {
            // Kinds that bring a structure of their own raise the counter and carry its number;
            // the others carry 0 until the last loop gives them one.
            AddPartition(before, OlxOutGeom, ++structures);
        } else if (OlxOutHas(line, "CRITICAL POINT NO")) {
            AddPartition(before, OlxOutAnnealGeom, ++structures);
        } else if (OlxOutHas(line, "RELAXATION NO")) {
            // The blank at the start of the format skips any leading white space. A line without a
            // readable number adds no partition.
            if (std::sscanf(line, " RELAXATION NO %d", &relaxation) == 1)
                AddPartition(before, OlxOutRelaxation, relaxation);
        } else if (OlxOutHas(line, "IRC LENGTH=")) {
            AddPartition(before, OlxOutIRC, ++structures);
            ircSeen = true;
        } else if (OlxOutHas(line, "LOWEST IR FREQUENCIES CALCULATION") && !OlxOutHas(line, "SPECIFIED")) {
            AddPartition(before, OlxOutLForce, 0);
        } else if (OlxOutHas(line, "\"FORCE\" CALCULATION") || OlxOutHas(line, "VIBRATIONAL FREQUENCIES AND ERRORS")) {
            AddPartition(before, OlxOutForce, 0);
        } else if (OlxOutHas(line, "\"GRID\" PROCEDURE TO BUILD")) {
            AddPartition(before, OlxOutRxnGridCenterPoint, ++structures);
        } else if (OlxOutIsStationaryPoint(line)) {
            AddPartition(before, OlxOutRxnGridStationaryPoint, ++structures);
        } else if (OlxOutHas(line, "FULL COMPUTATION TIME")) {
            AddPartition(before, OlxOutFullCompTime, 0);
        } else if (!unidentifiedSeen && (OlxOutHas(line, "NC:NB:NA:I ") || OlxOutIsCartesianTitle(line))) {
            AddPartition(before, OlxOutUnidentified, 0);
            unidentifiedSeen = true;
        }
    }
    // The closing partition is empty; adding it gives the last real one its end.
    AddPartition(SavePosition(), OlxOutEnd, 0);

    // The Geom partitions after an IRC point belong to its structure.
    if (ircSeen) {
        // Numbers are given out again from the IRC points alone. For IRC, Geom, Geom, IRC the scan
        // counted 1 to 4, and this makes it 1, 1, 1, 2. A Geom before the first point gets 0,
        // which the last loop turns into 1.
        int point = 0;
        for (olxout_partition& partition : m_OutFilePartition) {
            if (partition.kind == OlxOutIRC)
                ++point;
            if (partition.kind == OlxOutGeom || partition.kind == OlxOutIRC)
                partition.geom = point;
        }
    }

    // A lowest-frequency or relaxation section takes the force section that
    // follows it in.
    for (std::size_t i = 0; i + 1 < m_OutFilePartition.size(); ++i) {
        olxout_partition& partition = m_OutFilePartition[i];
        olxout_partition& next = m_OutFilePartition[i + 1];
        // Only direct neighbours are merged. The -1 marks the force section as taken in, so that
        // the next loop drops it and its lines are not parsed twice.
        if ((partition.kind == OlxOutLForce || partition.kind == OlxOutRelaxation) && next.kind == OlxOutForce) {
            partition.end = next.end;
            next.geom = -1;
        }
    }

    // A partition without a structure of its own belongs to the latest one.
    int count = 1;
    std::vector<olxout_partition> kept;
    kept.reserve(m_OutFilePartition.size());
    // The count starts at 1 and only rises. Header 0, Geom 1, Force 0, Geom 2, End 0 become 1, 1,
    // 1, 2, 2, so the header's data go to the first record, and even a listing without a numbered
    // partition has one structure.
    for (olxout_partition partition : m_OutFilePartition) {
        if (partition.geom == -1 || partition.kind == OlxOutRelaxation)
            continue;
        if (partition.kind != OlxOutUnidentified && partition.kind != OlxOutEnd && partition.geom > count)
            count = partition.geom;
        partition.geom = count;
        kept.push_back(partition);
    }
    m_OutFilePartition = std::move(kept);
    m_StructureCount = count;
    return nullptr;
}

QString CConnectionOlxOut::PartitionKindName(int kind)
{
    static const char* const names[] = { "Header",
                                         "Geom",
                                         "Anneal Geom",
                                         "Relaxation",
                                         "IRC",
                                         "Force",
                                         "LForce",
                                         "Rxn Grid Center Point",
                                         "Rxn Grid Stationary Point",
                                         "Restart",
                                         "Full Comp. Time",
                                         "Unidentified",
                                         "End" };
    if (kind < 0 || kind >= int(sizeof names / sizeof names[0]))
        return QStringLiteral("???");
    return QLatin1String(names[kind]);
}

// A negative end line is shown as 0. The tag tells the dumps of different calls apart.
void CConnectionOlxOut::DumpPartitions(int tag)
{
    qCDebug(VelorixTrace, "m_OutFilePartition %d", tag);
    for (const olxout_partition& partition : m_OutFilePartition) {
        qCDebug(VelorixTrace, "start =%10lld (%7d), end =%10lld (%7d), geom =%4d, %s", partition.start.offset,
                partition.start.line, partition.end.offset, partition.end.line < 0 ? 0 : partition.end.line,
                partition.geom, qPrintable(PartitionKindName(partition.kind)));
    }
}

// ---- The second pass

CError* CConnectionOlxOut::Parse_OLXOUT_Multigeom()
{
    // Both flags live across the whole loop, since the lines that matter may be in any partition;
    // they decide on the warnings at the end.
    bool normalEndSeen = false;
    bool errorReported = false;
    CError* error = nullptr;
    char line[LineBufferSize];
    // Makes the partition's record current; the fatal error when its number
    // is not one of a record.
    const auto select = [&](const olxout_partition& partition) -> CError* {
        if (partition.geom < 1 || partition.geom > m_RecordCount) {
            bool atEnd = false;
            RestorePosition(partition.start);
            ReadLine(LineBufferSize, line, &atEnd);
            return GenFatalMessage(QStringLiteral("Illegal geometry index"), true);
        }
        SelectOrlexResultData(partition.geom - 1);
        return nullptr;
    };
    // Keeps the latest message but returns true only for an error, so a warning is remembered
    // without ending the loops.
    const auto keep = [&error](CError* result) {
        if (result)
            error = result;
        return result && result->Severity() == CError::Error;
    };
    // A series replaces only an unknown or an optimisation job type; a more definite one stays.
    const auto enterSeries = [this](int jobType) {
        if (m_JobType == OrlexJobUnknown || m_JobType == OrlexJobOpt)
            m_JobType = jobType;
    };

    bool failed = false;
    for (const olxout_partition& partition : m_OutFilePartition) {
        if ((failed = keep(select(partition))))
            break;
        CError* result = nullptr;
        switch (partition.kind) {
        case OlxOutHeader:
            result = Parse_Header(partition.start, partition.end);
            break;
        // Left for the loop below, which runs when all other partitions are done. Job types depend
        // on this: a frequency section read here could turn Opt into OptFreq, and enterSeries
        // would then no longer change it to a series type.
        case OlxOutForce:
        case OlxOutLForce:
        case OlxOutRelaxation:
            break;
        case OlxOutAnnealGeom:
            enterSeries(OrlexJobAnneal);
            result = Parse_Anneal(partition.start, partition.end);
            break;
        case OlxOutIRC:
            enterSeries(OrlexJobIRC);
            result = Parse_IRC(partition.start, partition.end);
            break;
        case OlxOutRxnGridCenterPoint:
        case OlxOutRxnGridStationaryPoint:
            enterSeries(OrlexJobRxnGrid);
            result = Parse_RxnGrid(partition.start, partition.end);
            break;
        default:
            result = Parse_Result(partition.start, partition.end, normalEndSeen, errorReported);
            break;
        }
        if ((failed = keep(result)))
            break;
    }

    for (std::size_t i = 0; !failed && i < m_OutFilePartition.size(); ++i) {
        const olxout_partition& partition = m_OutFilePartition[i];
        // The first loop left another record current, so each frequency section must select its
        // own before it is parsed.
        if ((failed = keep(select(partition))))
            break;
        if (partition.kind != OlxOutForce && partition.kind != OlxOutLForce && partition.kind != OlxOutRelaxation)
            continue;
        // Frequencies after an energy or unknown job make it a frequency job, and after an
        // optimisation a combined one. The series types set above are kept.
        if (m_JobType == OrlexJobUnknown || m_JobType == OrlexJobEnergy)
            m_JobType = OrlexJobFreq;
        else if (m_JobType == OrlexJobOpt)
            m_JobType = OrlexJobOptFreq;
        failed = keep(Parse_Freq(partition.start, partition.end));
    }

    if (!failed) {
        // At most one of the two warnings is given. The one for an unfinished job goes first and
        // switches itself off once it was shown; the reported error is told when the first does
        // not apply.
        if (!normalEndSeen && WarnUnfinished()) {
            keep(GenWarningMessage(
                QStringLiteral("\nOrlex job may still be running or did not terminate normally.\n\nFor more "
                               "information, select \"Results->Stream Output File\" if the job is still running, "
                               "otherwise\nselect \"Results->View File\"."),
                false));
            SetWarnUnfinished(false);
        } else if (errorReported) {
            keep(GenWarningMessage(QStringLiteral("\nOrlex job was reports an error or failure.\nPease examine the "
                                                  "output file to determine the problem"),
                                   false));
        }
        // Must come after both loops, because the job type that it copies to the records can still
        // change in the frequency pass.
        CompleteResultData();
        if (m_JobType == OrlexJobIRC)
            SortIRCPoints();
    }
    if (error)
        error->SetSource(QStringLiteral("CConnectionOlxOut::Parse_OLXOUT_Multigeom()"));
    return error;
}

// ---- Completion

void CConnectionOlxOut::CompleteResultData()
{
    // The first record is the source of all that is shared, so without it nothing is completed,
    // the isotope masses included.
    if (m_Records.empty() || !m_Records.front())
        return;
    COrlexResultData* first = m_Records.front()->AsOrlexResultData();
    if (!first)
        return;
    first->orlexJobType = m_JobType;
    // The header's partition has number 1, so job-wide values were read into the first record
    // alone; here the others get them. Values set in these fields of a later record are
    // overwritten.
    for (std::size_t i = 1; i < m_Records.size(); ++i) {
        COrlexResultData* record = m_Records[i] ? m_Records[i]->AsOrlexResultData() : nullptr;
        if (!record)
            continue;
        record->route = first->route;
        record->title = first->Title();
        record->comment = first->comment;
        record->orlexMethod = first->orlexMethod;
        record->orlexJobType = first->orlexJobType;
        record->orlexSolvation = first->orlexSolvation;
        record->orlexWaveFunction = first->orlexWaveFunction;
        record->hasAnnealing = first->hasAnnealing;
        record->hasChainCoordinate = first->hasChainCoordinate;
        record->hasIRCPath = first->hasIRCPath;
        record->hasSDPath = first->hasSDPath;
        record->hasHessian = first->hasHessian;
        record->totalComputationTime = first->totalComputationTime;
    }
    for (CResultData* record : m_Records) {
        CAtomList* list = record ? record->atomList.get() : nullptr;
        if (!list)
            continue;
        // The masses go into every structure that has an atom list. Atom numbers count from 1, and
        // one beyond a structure's list is passed over. A given mass wins over a mass number: 13.5
        // is stored as -13.5, the mass number 13 as 13.
        for (const OlxOutIsotope& isotope : m_Isotopes) {
            if (isotope.atom < 1 || isotope.atom > list->Count())
                continue;
            CAtom* atom = list->AtomByTag(isotope.atom);
            // An explicit mass is stored negated, a mass number as it is.
            if (isotope.mass != HUGE_VAL)
                atom->massData.SetMass(0, -isotope.mass);
            else if (isotope.massNumber > 0)
                atom->massData.SetMass(0, double(isotope.massNumber));
        }
    }
}

// Brings both branches of a path into one rising order. Coordinates 0, 0.5, 1.0, 0.4, 0.9 fall
// back at the fourth point, so the last two become -0.4 and -0.9, and the sorted order is -0.9,
// -0.4, 0, 0.5, 1.0. It needs the records in file order, as the fall is what marks the second
// branch.
void CConnectionOlxOut::SortIRCPoints()
{
    if (m_Records.size() < 2)
        return;
    // A record that is missing or of another type counts as infinitely far and so sorts to the
    // end.
    const auto value = [this](std::size_t i) {
        const COrlexResultData* record = m_Records[i] ? m_Records[i]->AsOrlexResultData() : nullptr;
        return record ? record->reactionCoordinate : HUGE_VAL;
    };
    // The reverse branch starts where the coordinate falls back.
    std::size_t reverse = 1;
    while (reverse < m_Records.size() && !(value(reverse) < value(reverse - 1)))
        ++reverse;
    // Without a fall there is only one branch, which is in order already.
    if (reverse == m_Records.size())
        return;
    for (std::size_t i = reverse; i < m_Records.size(); ++i) {
        if (COrlexResultData* record = m_Records[i] ? m_Records[i]->AsOrlexResultData() : nullptr)
            record->reactionCoordinate = -record->reactionCoordinate;
    }
    // A selection sort that swaps whole records, so that each structure keeps its own data. The
    // comparison is strict: with equal coordinates the earlier position is chosen.
    for (std::size_t i = 0; i + 1 < m_Records.size(); ++i) {
        std::size_t smallest = i;
        for (std::size_t j = i + 1; j < m_Records.size(); ++j) {
            if (value(j) < value(smallest))
                smallest = j;
        }
        if (smallest != i)
            std::swap(m_Records[i], m_Records[smallest]);
    }
}
