// Reading an engine log: the order of work, the second pass that reads every
// kept partition into the record of its structure, and the finishing of the
// records (job texts and per-atom data of the first on every other).
#include "io/engine/connectionklog.h"

#include "dialogs/setup/duvardialogdata.h"
#include "io/connection/readprogress.h"
#include "io/results/duvarresultdata.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "utils/text/stringutil.h"

#include <cstring>
#include <limits>
#include <utility>

// Constructing the object reads the whole log. ReadFile runs the stages in order (count the
// geometries, allocate a record for each, parse, validate, process) and lets the severity of each
// result decide whether the next one runs. Parse_KLOG_MultiGeom walks m_LogFilePartition, makes
// the record of each partition's step current and hands the partition to the reader for its kind.
// FinishRecords then spreads the first record's texts and per-atom data, before paths and scans
// get their own finishing.
CConnectionKLOG::CConnectionKLOG(const QString& path, const CFileOpenInfo& request, bool warnUnfinished)
    : CConnectionDuvar(path, request, warnUnfinished)
{
    m_FileType = FileTypeCode;
    ReadFile();
}

CConnectionKLOG::~CConnectionKLOG() = default;

// Stages after the count need m_StructureCount, and the parse needs the allocated records, so the
// order is fixed. The returned message is the latest one a stage gave, which may be a mere
// warning.
CError* CConnectionKLOG::ReadFile()
{
    CError* error = OpenFile();
    // Keeps the newest message but never lets a null erase an older one. The returned severity is
    // that of the stage just run, 0 when it had nothing to say, so an old warning does not stop
    // later stages.
    const auto replace = [&error](CError* next) {
        if (next)
            error = next;
        return next ? next->Severity() : 0;
    };
    if (!error || error->Severity() != CError::Error) {
        CReadProgress progress(QStringLiteral("Reading %1 ...").arg(FileName(false)), File()->size());
        // Borrowed pointer to a local object: it is cleared again before the block ends, as
        // CheckCancelled and ProgressLimit would otherwise use a destroyed object.
        m_Progress = &progress;
        int severity = replace(CountGeometries());
        if (severity != CError::Error && severity != CError::Information) {
            m_RecordCount = m_StructureCount;
            severity = replace(AllocateResultData());
            if (severity != CError::Information) {
                severity = replace(Parse_KLOG_MultiGeom());
                if (severity != CError::Error && severity != CError::Information) {
                    severity = replace(ValidateResults());
                    if (severity != CError::Error)
                        severity = replace(ProcessResults(true));
                    if (severity != CError::Error)
                        GetResultData(1);
                }
            }
        }
        m_Progress = nullptr;
    }
    CloseFile();
    if (error)
        error->SetSource(QStringLiteral("CConnectionKLOG::ReadFile()"));
    return error;
}

// Reports the file position to the progress display and yields a message once that display asks to
// stop. Without a display nothing can be cancelled.
CError* CConnectionKLOG::CheckCancelled()
{
    if (!m_Progress || m_Progress->Update(File() ? File()->at() : 0))
        return nullptr;
    return GenCancelMessage(QStringLiteral("Operation canceled by user"));
}

qint64 CConnectionKLOG::ProgressLimit() const
{
    // Without a display the limit is the largest qint64, which no file position goes beyond.
    return m_Progress ? m_Progress->NextUpdate() : std::numeric_limits<qint64>::max();
}

// The end is exclusive: with an end offset of 500, position 499 still belongs to the partition and
// 500 does not.
bool CConnectionKLOG::Before(const JFile::Position& position, const LogPartition& partition)
{
    return position.offset < partition.end.offset;
}

// Goes over the partitions twice, first for the archive entries and then for everything else in
// list order, and finishes the records only if no error came up. Results of lesser weight than an
// error do not stop the loops and are not returned.
CError* CConnectionKLOG::Parse_KLOG_MultiGeom()
{
    CError* error = nullptr;
    char line[LineBufferSize];
    bool atEnd = false;
    // Selects the record of the partition; the fatal error when its number
    // is not one of a record.
    const auto select = [&](const LogPartition& partition) -> CError* {
        // Steps count from 1, records from 0. On a bad step the partition's first line is read
        // again, so that the reader stands at the offending place when the message is made.
        if (partition.step < 1 || partition.step > m_RecordCount) {
            RestorePosition(partition.start);
            ReadLine(LineBufferSize, line, &atEnd);
            return GenFatalMessage(QStringLiteral("Illegal geometry index"), true);
        }
        SetCurrentResultData(partition.step - 1);
        return nullptr;
    };

    // Archive entries are read ahead of all other partitions; in the second loop their kind falls
    // to the default branch and is not read again.
    for (const LogPartition& partition : m_LogFilePartition) {
        if ((error = select(partition)) != nullptr)
            break;
        if (partition.kind == LogArchive) {
            if (CError* result = Parse_BINK(partition); result && result->Severity() == CError::Error) {
                error = result;
                break;
            }
        }
    }

    // Tells whether the job looks unfinished. Parse_KLOG receives the flag, and each Link1
    // partition sets it to true again, so in a log of several jobs the last one decides.
    bool running = true;
    std::size_t done = 0;
    for (; !error && done < m_LogFilePartition.size(); ++done) {
        const LogPartition& partition = m_LogFilePartition[done];
        if ((error = select(partition)) != nullptr || (error = CheckCancelled()) != nullptr)
            break;
        CDuvarResultData* record = DuvarResultData();
        // A single record is no series: the optimisation, scan and path flags are set only when
        // there are at least two.
        const bool series = m_RecordCount > 1;
        CError* result = nullptr;
        switch (partition.kind) {
        case LogLink1:
        case LogInternalLink1:
            running = true;
            break;
        case LogKeyword:
            result = ReadRouteSection(partition);
            break;
        case LogGeometry:
            result = Parse_KLOG(partition, running);
            break;
        case LogBOMD:
        case LogADMP:
            result = partition.kind == LogBOMD ? Parse_BOMD(partition) : Parse_ADMP(partition);
            // The trajectory number is noted only when the reader returned no message at all, not
            // even a warning.
            if (!result)
                record->trajectoryNumber = m_SelectedTrajectory;
            break;
        case LogOpt:
        case LogOptScan:
            // The conditional picks the member that receives the true: hasOptimization for LogOpt,
            // hasScan for LogOptScan.
            if (series)
                (partition.kind == LogOpt ? record->hasOptimization : record->hasScan) = true;
            record->seriesCoordinate = partition.step;
            break;
        case LogIRC:
        case LogIRCMax:
            result = Parse_IRC(partition);
            if (!result && series)
                record->hasIRC = true;
            break;
        case LogScan:
            if (series)
                record->hasScan = true;
            record->seriesCoordinate = partition.step;
            ReadRigidScanTable(partition);
            break;
        default:
            break;
        }
        if (result && result->Severity() == CError::Error)
            error = result;
    }

    if (!error && running && WarnUnfinished()) {
        GenWarningMessage(QStringLiteral("\nKorvane job may still be running or did not terminate normally.\n\n"
                                         "For more information, select \"Results->Stream Output File\" if the job is "
                                         "still running, otherwise\nselect \"Results->View File\"."),
                          false);
        // Switched off after the first warning, so a repeated read with this object does not show
        // it again.
        SetWarnUnfinished(false);
    }
    if (!error) {
        // Has to precede the path and scan steps below, so that they find the job type and texts
        // in all records.
        FinishRecords();
        if (CError* result = Orient_Dipole_Derivative(); result && result->Severity() == CError::Error)
            error = result;
    }
    if (!error && !m_Records.empty()) {
        if (m_JobType == LogIRC || m_JobType == LogIRCMax) {
            FinishIRC(m_JobType == LogIRCMax);
        } else if (m_JobType == LogScan || m_JobType == LogOptScan) {
            // The units are taken from the current record before record 0 is selected in its
            // place.
            CResultData* current = GetResultData(-1);
            const bool bohr = current && current->UnitsAreBohr();
            const bool radians = current && current->UnitsAreRadians();
            SetCurrentResultData(0);
            ReadModRedundantScan(bohr, radians);
            CDuvarResultData* first = DuvarResultData();
            // Two variables need more than 3 structures, as the smallest real grid is 2 by 2. One
            // variable is treated as a curve, and other counts get no further processing.
            if (first && first->NumScanVar() == 2 && m_StructureCount > 3)
                ProcessScanGrid();
            else if (first && first->NumScanVar() == 1)
                ProcessScan1D();
        }
    }
    if (error)
        error->SetSource(QStringLiteral("CConnectionKLOG::Parse_KLOG_MultiGeom()"));
    return error;
}

// Only the first route found is kept, in the first record; FinishRecords passes it on. Once that
// is filled, route sections of later jobs are ignored.
CError* CConnectionKLOG::ReadRouteSection(const LogPartition& partition)
{
    CDuvarResultData* first = DuvarResultData();
    if (!m_Records.empty())
        first = m_Records.front()->AsDuvarResultData();
    if (!first || !first->route.isEmpty())
        return nullptr;
    RestorePosition(partition.start);
    char line[LineBufferSize];
    bool atEnd = false;
    QString route;
    // The partition must start below the opening dashed line, since a dashed line ends the loop.
    // Pieces are joined without a space because the log wraps the route in mid-word: "#p
    // b3lyp/6-31" and "g(d) opt" give "#p b3lyp/6-31g(d) opt".
    while (Before(SavePosition(), partition) && ReadLine(LineBufferSize, line, &atEnd)) {
        if (std::strstr(line, "------"))
            break;
        Trim(line);
        RemoveChar(line, '\r');
        RemoveChar(line, '\n');
        route += QString::fromLatin1(line);
    }
    NormalizeKeywords(route);
    first->route = route;
    return nullptr;
}

// Settles the job type of the first record and then copies what the log gives only once to all
// others. Energies and geometries stay with their own records.
void CConnectionKLOG::FinishRecords()
{
    if (m_Records.empty() || !m_Records.front())
        return;
    CDuvarResultData* first = m_Records.front()->AsDuvarResultData();
    // A type already known from the log wins; the partition kind fills in only a missing one.
    if (first->jobType == 0) {
        switch (m_JobType) {
        case LogBOMD: first->jobType = 11; break;
        case LogADMP: first->jobType = 12; break;
        case LogOpt: first->jobType = 2; break;
        case LogIRC:
        case LogIRCMax: first->jobType = 13; break;
        case LogScan:
        case LogOptScan: first->jobType = 10; break;
        default: break;
        }
    }
    if (first->jobType == 2 && m_JobType == LogADMP)
        first->jobType = 12;
    // Comes last and overrides every earlier choice: without at least two atoms there is no
    // geometry to vary, so the type becomes 1.
    if (!first->atomList || first->atomList->Count() <= 1)
        first->jobType = 1;

    const CAtomList* from = first->atomList.get();
    // What the first record has to hand on is the same for every record.
    const bool withONIOM = from && from->HasONIOMData();
    const bool withMasses = from && from->HasIsotopologueMass(0);
    bool withGroups = false;
    // With one record there is nobody to copy to, so the groups are not counted.
    if (from && m_Records.size() > 1) {
        const CAtomGroupList& groups = from->GetGroups();
        withGroups = groups.CountUsedCounterpoiseGroups(from, true) > 1 || groups.CountUsedFragments(from) > 1
            || groups.CountUsedInitialGuessGroups(from, true) > 1 || groups.CountUsedFreezeGroups(from) > 0;
    }
    const bool withMMTypes = from && from->HasMMTyping();
    const bool withPDBData = from && from->HasPDBData();
    for (std::size_t i = 1; i < m_Records.size(); ++i) {
        CDuvarResultData* record = m_Records[i] ? m_Records[i]->AsDuvarResultData() : nullptr;
        if (!record)
            continue;
        record->link0 = first->link0;
        record->chargeAndMultiplicity = first->chargeAndMultiplicity;
        record->cpuTime = first->cpuTime;
        record->title = first->Title();
        record->method = first->method;
        record->route = first->route;
        record->basisSet = first->basisSet;
        record->jobType = first->jobType;
        record->modRedundantInput = first->modRedundantInput;
        CAtomList* to = record->atomList.get();
        // The texts above are copied in any case, but per-atom data is matched by index and makes
        // sense only between lists of equal, nonzero length.
        if (!from || !to || from->Count() == 0 || from->Count() != to->Count())
            continue;
        if (withONIOM)
            to->CopyONIOMDataFrom(*from);
        if (withMasses)
            to->CopyMassesFrom(*from);
        if (withGroups)
            to->CopyGroupsFrom(*from);
        if (withMMTypes)
            to->CopyMMTypesFrom(*from);
        if (withPDBData)
            to->CopyPDBDataFrom(*from);
    }
}

// Sorts records by keys, where keys[i] belongs to records[i]. The keys come in by value, so they
// can be reordered here without changing the caller's list.
template <typename Key>
static void SelectionSort(std::vector<CResultData*>& records, std::vector<Key> keys)
{
    // If the lengths differ, records beyond the last key keep their places.
    const std::size_t n = std::min(records.size(), keys.size());
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t smallest = i;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (keys[j] < keys[smallest])
                smallest = j;
        }
        if (smallest != i) {
            std::swap(records[i], records[smallest]);
            // The key has to move with its record, or later passes would compare the wrong pairs.
            // Keys 3, 1, 2 become 1, 3, 2 and then 1, 2, 3.
            std::swap(keys[i], keys[smallest]);
        }
    }
}

void CConnectionKLOG::SortRecords(const std::vector<double>& keys)
{
    SelectionSort(m_Records, keys);
}

// Pairs compare by their first number and use the second only for ties: (1, 2) comes before (1,
// 5), and both come before (2, 0).
void CConnectionKLOG::SortRecords(const std::vector<std::pair<int, int>>& keys)
{
    SelectionSort(m_Records, keys);
}
