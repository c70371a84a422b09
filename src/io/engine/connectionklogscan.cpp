// The first pass over an engine log: cut the file into partitions at the
// step markers, group the job steps (a restart that goes on with the same
// steps joins the previous one), keep the last group, drop steps printed
// twice and give every kept partition its structure number.
#include "io/engine/connectionklog.h"

#include "dialogs/common/askforinput.h"
#include "utils/core/beep.h"
#include "utils/core/modalanswer.h"
#include "utils/core/trace.h"
#include "utils/text/markerset.h"
#include "utils/text/stringutil.h"

#include <QApplication>
#include <QtDebug>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

namespace {

bool Contains(const char* line, const char* marker)
{
    return std::strstr(line, marker) != nullptr;
}

bool Contains(const QString& line, const char* marker)
{
    return line.contains(QLatin1String(marker));
}

// The integer after skip fields of the text, or fallback. Kept well inside
// the integer range: step numbers are shifted and added up later, and a forged
// one near the limit must still fail as an illegal index, not wrap around.
int IntAfterFields(const QString& text, int skip, int fallback, bool* ok = nullptr)
{
    // INT_MAX / 4 is 536870911 for a 32-bit int, so the sum of two clamped numbers still fits.
    constexpr int limit = INT_MAX / 4;
    int value = 0;
    // The temporary byte array lives until the end of this full expression, so the pointer from
    // constData() holds for the whole ReadInts call.
    const bool read = ReadInts(text.toLatin1().constData(), &value, 1, skip) == 1;
    if (ok)
        *ok = read;
    return read ? std::clamp(value, -limit, limit) : fallback;
}

// Compares group, step and trajectory; the kind counts only when withKind is set. The numbers are
// meant to be the running ones of GroupPartitions, not those first read from the log.
bool SameStep(const LogPartition& a, const LogPartition& b, bool withKind)
{
    return a.group == b.group && (!withKind || a.kind == b.kind) && a.step == b.step && a.trajectory == b.trajectory;
}

// One marker of every marker rule of the partition scan: a line with none of
// them can only be a route line or the start of an archive entry.
bool MayStartPartition(const char* line)
{
    // A new marker rule in CountGeometries needs its marker here and in PartitionCandidates as
    // well. Left out here, the marked test fails; left out there, the line may be skipped before
    // any rule sees it.
    static const CMarkerSet markers({ "Entering Link 1", "Link1:  Proceeding to internal job step number",
                                     "GradGradGrad",    "TRJ-TRJ-TRJ",
                                     "IRC-IRC-IRC",     "Variable" });
    return markers.FoundIn(line);
}

// The lines that the scan must read once the route section is behind it:
// those with a marker of a rule, and those with an archive separator (the
// first line of an archive entry). A part of a marker serves as well where
// it skips faster: the two blanks of "Link1:  " are in most lines of a log.
const CMarkerSet& PartitionCandidates()
{
    static const CMarkerSet markers({ "Entering Link 1", "Proceeding to internal job step number", "GradGradGrad",
                                     "TRJ-TRJ-TRJ", "IRC-IRC-IRC", "Variable", "\\", "|" });
    return markers;
}

// LogIRCMax and LogScan are left out on purpose: DropRepeatedSteps has a branch of its own for
// each of them.
bool IsStepMarker(int kind)
{
    return kind == LogBOMD || kind == LogADMP || kind == LogOpt || kind == LogIRC || kind == LogOptScan;
}

} // namespace

// Appends a partition and closes the one before it at the same position, so the scanned partitions
// adjoin without gaps. The new one is empty until the next call sets its end. The group passed in
// is only the job step count; GroupPartitions replaces it, and the jobType too.
void CConnectionKLOG::AddPartition(const JFile::Position& position, int kind, int group, int trajectory, int step)
{
    if (!m_LogFilePartition.empty())
        m_LogFilePartition.back().end = position;
    LogPartition partition;
    partition.start = position;
    partition.end = position;
    partition.kind = kind;
    partition.jobType = kind;
    partition.group = group;
    partition.trajectory = trajectory;
    partition.step = step;
    m_LogFilePartition.push_back(partition);
}

QString CConnectionKLOG::PartitionKindName(int kind)
{
    // Indexed by the kind value, so the order must match the numbering of the Log constants from
    // LogStart to LogEnd. A new kind needs its name at the same place.
    static const char* const names[] = { "Start", "Link1", "Keyword", "Internal Link1", "Geometry", "BOMD", "ADMP",
                                         "Opt",   "IRC",   "IRCMax",  "Scan",           "Opt/Scan", "Archive", "End" };
    return kind >= 0 && kind <= LogEnd ? QLatin1String(names[kind]) : QStringLiteral("???");
}

// Reads on until a line with closingMarker, which is consumed, or the end of the file. The last
// line with marker1 or marker2 ends up in kept, which stays empty if there was none. The result
// counts the lines with countedMarker that hold neither of the other two; countedMarker may be
// null.
int CConnectionKLOG::FindStepLine(const char* marker1, const char* marker2, const char* countedMarker,
                                  const char* closingMarker, QString* kept)
{
    kept->clear();
    int count = 0;
    char line[LineBufferSize];
    bool atEnd = false;
    while (ReadLine(LineBufferSize, line, &atEnd)) {
        if (Contains(line, closingMarker))
            break;
        if (Contains(line, marker1) || Contains(line, marker2))
            *kept = QString::fromLatin1(line);
        else if (countedMarker && Contains(line, countedMarker))
            ++count;
    }
    return count;
}

// Reads up to and including the line that completes the marker, so the next read starts behind it.
// Returns false if the file ends first.
bool CConnectionKLOG::SkipToMarker(const char* marker)
{
    char line[LineBufferSize];
    bool atEnd = false;
    QByteArray previous;
    while (ReadLine(LineBufferSize, line, &atEnd)) {
        // Without trimming, the line end and the leading blank would stand between the two halves,
        // and a backslash ending one line would not join the @ that starts the next.
        Trim(line);
        // The engine wraps long lines, so a marker may be split over two.
        const QByteArray current(line);
        if ((previous + current).contains(marker))
            return true;
        previous = current;
    }
    return false;
}

// True for two integers, each with an optional minus sign and followed by at least one separator,
// as in "1\1\". Leading blanks are allowed, and a run of separators counts as one.
bool CConnectionKLOG::IsArchiveStart(const char* line, char separator)
{
    const char* p = SkipWhiteSpace(line);
    for (int number = 0; number < 2; ++number) {
        if (*p == '-')
            ++p;
        // The cast matters: isdigit is undefined for negative values, which a plain char can hold
        // for bytes above 127.
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return false;
        while (std::isdigit(static_cast<unsigned char>(*p)))
            ++p;
        if (*p != separator)
            return false;
        while (*p == separator)
            ++p;
    }
    return true;
}

// Reads the log once from the current position and records a partition for every marker block,
// with a geometry partition for the text that follows it. The numbers stored here are raw ones;
// GroupPartitions then turns them into structure numbers and makes the selection.
CError* CConnectionKLOG::CountGeometries()
{
    m_LogFilePartition.clear();
    AddPartition(SavePosition(), LogStart, 0, 0, 0);
    int jobStep = 0;
    int counter = 0;
    bool routeSeen = false;
    int ircShift = 0;
    bool ircMaxSeen = false;
    char line[LineBufferSize];
    bool atEnd = false;
    QString kept;
    for (;;) {
        // Checked on every round, including those that only skipped lines, so a long stretch
        // without markers can still be cancelled.
        if (CError* cancel = CheckCancelled()) {
            cancel->SetSource(QStringLiteral("CConnectionKLOG::CountGeometries()"));
            return cancel;
        }
        // Before the route section every line may be its first; after it,
        // only the lines of PartitionCandidates can start a partition.
        if (routeSeen && SkipLinesWithout(PartitionCandidates(), ProgressLimit()))
            continue;
        // Taken before the line is read, so that the partition begins with its own marker line.
        const JFile::Position p = SavePosition();
        if (!ReadLine(LineBufferSize, line, &atEnd))
            break;
        bool geometryFollows = true;
        const bool marked = MayStartPartition(line);
        if (marked && Contains(line, "Entering Link 1")) {
            ++jobStep;
            counter = 0;
            ircShift = 0;
            AddPartition(p, LogLink1, jobStep, 0, 0);
            // A new job step brings its own route section, so every line must be looked at again
            // until one starts with a hash.
            routeSeen = false;
        } else if (marked && Contains(line, "Link1:  Proceeding to internal job step number")) {
            AddPartition(p, LogInternalLink1, jobStep, 0, 0);
            routeSeen = false;
        } else if (!routeSeen && StartsWithHash(line)) {
            AddPartition(p, LogKeyword, jobStep, 0, 0);
            if (!SkipToMarker("------"))
                qCDebug(VelorixTrace, "End of keyword section missing");
            routeSeen = true;
        } else if (marked && Contains(line, "GradGradGrad")) {
            FindStepLine("Step number", "Pass number", nullptr, "GradGradGrad", &kept);
            const int step = IntAfterFields(kept, 2, 0);
            // Scan tables carry on from this number: after an optimization step 5, the next table
            // is counted as 6.
            counter = step;
            // For a scan the trajectory slot holds the scan point, the field after the first
            // twelve. GroupPartitions later moves it into the step.
            if (Contains(kept, "scan point"))
                AddPartition(p, LogOptScan, jobStep, IntAfterFields(kept, 12, 0), step);
            else
                AddPartition(p, LogOpt, jobStep, 0, step);
        } else if (marked && Contains(line, "TRJ-TRJ-TRJ")) {
            FindStepLine("Trajectory Number", "ADMP step", nullptr, "TRJ-TRJ-TRJ", &kept);
            if (Contains(kept, "Trajectory Number")) {
                bool ok = false;
                const int step = IntAfterFields(kept, 5, 0, &ok);
                if (ok)
                    counter = step;
                // The two kinds are shifted in opposite ways: a BOMD line with 6 in its step field
                // is stored as step 5, while ADMP step 0 is stored as 1, since a step of 0 means
                // that the partition has none.
                AddPartition(p, LogBOMD, jobStep, IntAfterFields(kept, 2, 0), step - 1);
            } else if (Contains(kept, "ADMP step")) {
                AddPartition(p, LogADMP, jobStep, 1, IntAfterFields(kept, 2, 0) + 1);
            } else {
                AddPartition(p, LogBOMD, jobStep, 0, 0);
            }
        } else if (marked && Contains(line, "IRC-IRC-IRC")) {
            // Once an IRCMax line has been counted, ircMaxSeen stays set for the rest of the file.
            // Earlier blocks already stored as LogIRC are changed in GroupPartitions.
            if (FindStepLine("Step number", "Initial Parameters", "IRCMax", "IRC-IRC-IRC", &kept) > 0)
                ircMaxSeen = true;
            const int kind = ircMaxSeen ? LogIRCMax : LogIRC;
            int step = 0;
            if (Contains(kept, "Step number")) {
                QString text = kept.trimmed();
                // The leading "Pt" is blanked out so that the number behind it becomes the first
                // field.
                if (text.size() >= 2 && text[0].toUpper() == QLatin1Char('P') && text[1].toUpper() == QLatin1Char('T'))
                    text.replace(0, 2, QStringLiteral("  "));
                step = IntAfterFields(text, 0, 0) + ircShift;
            } else if (!Contains(kept, "Initial Parameters")) {
                // A block with neither text counts as step 1 and shifts the later ones of this job
                // step by one: a printed step number 1 then becomes 2. With "Initial Parameters"
                // the step stays 0.
                step = 1;
                ircShift = 1;
            }
            AddPartition(p, kind, jobStep, 0, step);
        } else if (marked && Contains(line, "Variable") && Contains(line, "Step") && Contains(line, "Value")) {
            // Takes the line below the heading whatever it holds, then all rows that start with an
            // integer. The first other line is put back, as it may itself start a partition.
            if (ReadLine(LineBufferSize, line, &atEnd)) {
                for (;;) {
                    const JFile::Position before = SavePosition();
                    if (!ReadLine(LineBufferSize, line, &atEnd) || !StartsWithInteger(line)) {
                        RestorePosition(before);
                        break;
                    }
                }
                ++counter;
                AddPartition(p, LogScan, jobStep, 0, counter);
            } else {
                geometryFollows = false;
            }
        } else if (IsArchiveStart(line, '\\') || IsArchiveStart(line, '|')) {
            const bool windows = !IsArchiveStart(line, '\\');
            AddPartition(p, LogArchive, jobStep, 0, 0);
            m_WindowsArchive = windows;
            // Back to the first line of the entry, because the end marker may already stand on it
            // or be split between it and the next.
            RestorePosition(p);
            if (!SkipToMarker(windows ? "|@" : "\\@"))
                qCDebug(VelorixTrace, windows ? "End of Windows Archive missing" : "End of Archive missing");
        } else {
            geometryFollows = false;
        }
        if (geometryFollows)
            AddPartition(SavePosition(), LogGeometry, jobStep, 0, 0);
    }
    // Closes the last real partition and gives it a successor, which pass 1 needs because it looks
    // at pairs of neighbours.
    AddPartition(SavePosition(), LogEnd, 0, 0, 0);

    CError* error = GroupPartitions();
    if (error)
        error->SetSource(QStringLiteral("CConnectionKLOG::CountGeometries()"));
    return error;
}

// Turns raw partitions into the final list: settle the job types, number groups and steps, keep
// the last group, choose a trajectory, then drop repeats and number the structures. The order
// matters, since each stage compares or overwrites the step numbers left by the one before.
CError* CConnectionKLOG::GroupPartitions()
{
    std::vector<LogPartition>& parts = m_LogFilePartition;
    const std::size_t n = parts.size();

    // Pass 1: the kind of work of each job step, and the steps of the
    // geometry blocks (the engine prints the step marker after its geometry).
    int type = LogGeometry;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        LogPartition& p = parts[i];
        LogPartition& next = parts[i + 1];
        if (p.kind == LogLink1) {
            type = LogGeometry;
            // There is no break, so the last step marker before the next Link1 decides the type of
            // the whole job step.
            for (std::size_t k = i + 1; k < n && parts[k].kind != LogLink1 && parts[k].kind != LogEnd; ++k) {
                if (parts[k].kind >= LogBOMD && parts[k].kind <= LogOptScan)
                    type = parts[k].kind;
            }
        }
        p.jobType = type;
        if (p.kind == LogBOMD && type == LogADMP)
            p.kind = LogADMP;
        if (p.kind == LogIRC && type == LogIRCMax)
            p.kind = LogIRCMax;
        if (p.kind == LogOpt && type == LogOptScan)
            p.kind = LogOptScan;
        // A geometry followed by the marker of step 3 becomes step 3 itself, so both end up in the
        // same structure.
        if (p.kind == LogGeometry
            && (next.kind == LogBOMD || next.kind == LogADMP || next.kind == LogOpt || next.kind == LogOptScan
                || next.kind == LogIRC || next.kind == LogIRCMax)) {
            p.trajectory = next.trajectory;
            p.step = next.step;
        }
        // Scans work the other way round: the table comes first and hands its number to the
        // geometry after it.
        if (p.kind == LogScan && next.kind == LogGeometry) {
            next.trajectory = p.trajectory;
            next.step = p.step;
        }
    }

    // Pass 2: groups of job steps and running step numbers.
    int group = 0;
    type = LogGeometry;
    int trajectory = 0;
    int last = 1;
    int offset = 0;
    for (std::size_t i = 0; i < n; ++i) {
        LogPartition& p = parts[i];
        if (p.trajectory > trajectory) {
            trajectory = p.trajectory;
            last = 1;
            offset = 0;
        }
        last = std::max(last, p.step);
        if (p.kind == LogLink1) {
            const int previousType = type;
            type = p.jobType;
            int nextTrajectory = 0;
            int nextStep = 0;
            for (std::size_t k = i + 1; k < n && parts[k].kind != LogLink1 && parts[k].kind != LogEnd; ++k) {
                if (parts[k].step > 0) {
                    nextTrajectory = parts[k].trajectory;
                    nextStep = parts[k].step;
                    break;
                }
            }
            // With 7 as the highest step so far, a job step of the same type and trajectory whose
            // first step is 7 or 8 joins the group; one that starts at 1 opens a new group. A last
            // of 1 never joins, as it is also the starting value.
            const bool continues = type == previousType && trajectory == nextTrajectory
                && (last == nextStep || last == nextStep - 1) && last != 1;
            if (continues) {
                // The selection below leaves out LogStart, so the Link1 block of a joined restart
                // disappears while its steps remain.
                p.kind = LogStart;
            } else {
                ++group;
                trajectory = 0;
                last = 1;
                offset = 0;
            }
        }
        if (p.kind == LogInternalLink1) {
            offset = last;
            last = 0;
        }
        p.group = group;
        // Uses the highest step so far, so numbers cannot fall within a trajectory: with no
        // offset, a 4 after a 5 is stored as 5. For IRCMax, partitions without a step are numbered
        // too.
        if (p.step != 0 || type == LogIRCMax)
            p.step = last + offset;
    }
    m_LastGroup = group;
    m_JobType = LogGeometry;

    // Selection of the last group.
    std::vector<LogPartition> kept;
    for (const LogPartition& p : parts) {
        if (p.group == m_LastGroup && p.kind != LogStart && p.kind != LogEnd)
            kept.push_back(p);
    }
    if (!kept.empty())
        m_JobType = kept.back().jobType;
    int tmin = 0;
    int tmax = 0;
    for (const LogPartition& p : kept) {
        if (p.trajectory > 0) {
            tmin = tmin == 0 ? p.trajectory : std::min(tmin, p.trajectory);
            tmax = std::max(tmax, p.trajectory);
        }
    }
    // Each scan point becomes one structure: step 7 of point 3 turns into step 3 with trajectory
    // 0. The optimization steps of a point thus share a number, which DropRepeatedSteps relies on.
    if (m_JobType == LogOptScan) {
        for (LogPartition& p : kept) {
            if (p.step != 0) {
                p.step = p.trajectory;
                p.trajectory = 0;
            }
        }
        tmin = tmax = 0;
    }
    m_SelectedTrajectory = tmin;
    if ((m_JobType == LogBOMD || m_JobType == LogADMP) && tmin < tmax) {
        if (CError* cancel = AskTrajectory(tmin, tmax, &m_SelectedTrajectory))
            return cancel;
    }
    const bool intermediate = (m_OpenRequest.Flags() & 1) != 0;
    const bool series = m_JobType == LogBOMD || m_JobType == LogADMP || m_JobType == LogIRC || m_JobType == LogScan
        || m_JobType == LogOptScan;
    // With all steps set to 1, the partitions share a single structure. This holds for work that
    // is no series unless intermediate structures were requested, and for IRCMax in either case.
    if ((!intermediate && !series) || m_JobType == LogIRCMax) {
        for (LogPartition& p : kept) {
            p.trajectory = 0;
            if (p.step != 0)
                p.step = 1;
        }
    }
    m_LogFilePartition.swap(kept);
    // Must run before NumberStructures, which removes the partitions marked here.
    DropRepeatedSteps();
    NumberStructures();

    if (m_StructureCount == 0 || m_LogFilePartition.empty())
        return GenFatalMessage(QStringLiteral("No valid data found in file."), false);
    // Step numbers that jump would make records no partition fills; a forged
    // step number would make millions. Both are refused before any record.
    for (const LogPartition& p : m_LogFilePartition) {
        // Steps 1, 2 and 900 in a list of six partitions are refused, since 900 is more than six.
        if (p.step > int(m_LogFilePartition.size())) {
            char line[LineBufferSize];
            bool atEnd = false;
            RestorePosition(p.start);
            ReadLine(LineBufferSize, line, &atEnd);
            m_StructureCount = 0;
            return GenFatalMessage(QStringLiteral("Illegal geometry index"), true);
        }
    }
    return nullptr;
}

// Asks until a number from tmin to tmax is entered, and beeps after any other input. On cancel an
// error is returned and answer is left unchanged.
CError* CConnectionKLOG::AskTrajectory(int tmin, int tmax, int* answer)
{
    for (;;) {
        CAskForInput dialog(QStringLiteral("Which Trajectory?"),
                            QString::asprintf("Specify trajectory to read in [%d-%d]", tmin, tmax),
                            QString::asprintf("%d", tmin));
        // Cursor calls need a widget application, so they are skipped under a plain
        // QCoreApplication.
        const bool cursor = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
        if (cursor)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
        const int result = ExecModal(dialog);
        if (cursor)
            QApplication::restoreOverrideCursor();
        if (result != QDialog::Accepted)
            return GenCancelMessage(QStringLiteral("Operation canceled by user"));
        bool ok = false;
        const int value = dialog.GetText().trimmed().toInt(&ok, 10);
        if (ok && value >= tmin && value <= tmax) {
            *answer = value;
            return nullptr;
        }
        Beep();
    }
}

// Marks the partitions of a repeated step with step -1 instead of erasing them, as the comparisons
// rely on fixed distances between neighbours. Except for IRCMax, the later copy wins, and step 1
// is never dropped.
void CConnectionKLOG::DropRepeatedSteps()
{
    std::vector<LogPartition>& p = m_LogFilePartition;
    const int n = int(p.size());
    const auto drop = [&p](int i) { p[std::size_t(i)].step = -1; };
    // Index of the last step marker to compare with. As k - 2 is at least -1, the value -100 can
    // never match and means that there is none.
    int r = -100;
    for (int k = 1; k <= n - 2; ++k) {
        const LogPartition& current = p[std::size_t(k)];
        const LogPartition& before = p[std::size_t(k - 1)];
        if (IsStepMarker(current.kind) && before.kind == LogGeometry) {
            // A distance of two means that only the geometry of the current marker lies between.
            // The earlier marker is dropped together with the geometry before it.
            if (r == k - 2 && SameStep(p[std::size_t(r)], current, true) && p[std::size_t(r)].step > 1) {
                drop(r);
                drop(r - 1);
            }
            r = k;
        } else if (current.kind == LogIRCMax && before.kind == LogGeometry) {
            if (r == k - 2 && SameStep(p[std::size_t(r)], current, true)) {
                // Of three equal passes the first is dropped whole, then the third loses only its
                // geometry, so the second geometry stays. The bound on k keeps k + 2 inside the
                // list.
                if (k < n - 2 && SameStep(current, p[std::size_t(k + 2)], true)) {
                    drop(r);
                    drop(r - 1);
                    r = k;
                } else {
                    drop(k - 1);
                    r = -100;
                }
            } else {
                r = k;
            }
        } else if (current.kind == LogScan && p[std::size_t(k + 1)].kind == LogGeometry) {
            // A scan geometry follows its table, so the partner to drop is r + 1 here, not r - 1.
            if (r == k - 2 && SameStep(p[std::size_t(r)], current, false) && p[std::size_t(r)].step > 1) {
                drop(r);
                drop(r + 1);
            }
            r = k;
        }
        if (p[std::size_t(k)].step == 0)
            r = -100;
    }
}

// Removes marked partitions and those of other trajectories, then gives each remaining one the
// highest step so far, at least 1. Steps 0, 1, 1, 0, 2 become 1, 1, 1, 1, 2, so a partition
// without a step goes to the structure before it. Archives stay whatever their trajectory.
void CConnectionKLOG::NumberStructures()
{
    std::vector<LogPartition> numbered;
    int count = 0;
    for (const LogPartition& p : m_LogFilePartition) {
        if (p.step == -1)
            continue;
        if (p.kind != LogArchive && p.trajectory != m_SelectedTrajectory && p.trajectory != 0)
            continue;
        numbered.push_back(p);
        count = std::max({ count, p.step, 1 });
        numbered.back().step = count;
    }
    m_LogFilePartition.swap(numbered);
    m_StructureCount = count;
}
