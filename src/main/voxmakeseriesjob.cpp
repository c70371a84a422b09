/*
 * Runs a list of cube jobs one after another and gathers their cubes. Start checks all files,
 * creates all the runs and starts the first; each run's Done signal reaches VoxmakeDoneSlot, which
 * keeps the cube if there are no receivers and starts the next run. The series ends in Finished
 * after the last run or in FailSeries when a run cannot start, and both emit Done and then release
 * the series. m_Current is the run in progress, and m_Started separates the runs that look after
 * themselves from those still owned here.
 */
#include "main/voxmakeseriesjob.h"

#include "dialogs/jobdialog.h"
#include "graphics/cube.h"
#include "main/jobcommandcheck.h"
#include "main/jobinputguard.h"
#include "main/voxmakejob.h"
#include "utils/fileutil.h"
#include "utils/messagebox.h"
#include "utils/statuswindow.h"

#include <memory>

namespace {

// Cuts or pads a list to the number of runs, with empty or zero entries as padding, so that all
// lists can share one index without range checks.
template <typename T>
std::vector<T> Sized(std::vector<T> values, int count)
{
    values.resize(std::size_t(std::max(count, 0)));
    return values;
}

} // namespace

CVoxmakeSeriesJob::CVoxmakeSeriesJob(int count, const std::vector<QObject*>& receivers,
                                     std::vector<QString> inputFiles, std::vector<QString> outputFiles,
                                     std::vector<QString> kinds, std::vector<QString> workingDirectories,
                                     std::vector<int> npts, std::vector<QString> pointsFiles,
                                     std::vector<bool> headers, int basisCount, bool waited)
    : QObject(nullptr)
    , CJob(QStringLiteral("Starting Voxmake Series Job ..."), waited)
    , m_Count(std::max(count, 0))
    , m_InputFiles(Sized(std::move(inputFiles), count))
    , m_OutputFiles(Sized(std::move(outputFiles), count))
    , m_Kinds(Sized(std::move(kinds), count))
    , m_WorkingDirectories(Sized(std::move(workingDirectories), count))
    , m_Npts(Sized(std::move(npts), count))
    , m_PointsFiles(Sized(std::move(pointsFiles), count))
    , m_Headers(Sized(std::move(headers), count))
    , m_BasisCount(basisCount)
{
    // A short receiver list is padded with null. The entries are QPointers, so a receiver
    // destroyed before its run is connected reads as null too.
    if (!receivers.empty()) {
        for (int i = 0; i < m_Count; ++i)
            m_Receivers.emplace_back(std::size_t(i) < receivers.size() ? receivers[std::size_t(i)] : nullptr);
    }
}

CVoxmakeSeriesJob::~CVoxmakeSeriesJob()
{
    // The runs that were started leave through the Job Manager; their Done
    // connections to this object go with it.
    DeleteUnstartedJobs();
    CCube::DeleteChain(m_Cubes);
}

int CVoxmakeSeriesJob::Kind() const
{
    return JobKind::Voxmake;
}

// Only for failures before the series is added to the manager: an unwaited series deletes itself
// here, so the caller must return without touching a member.
bool CVoxmakeSeriesJob::Fail(const QString& line, const QString& text)
{
    if (Log())
        Log()->AppendText(line);
    if (!text.isEmpty())
        report_error_mb(QStringLiteral("Voxmake Job"), text);
    if (!IsWaited())
        delete this;
    return false;
}

bool CVoxmakeSeriesJob::Start()
{
    if (!CheckVoxmakeCommand(false))
        return Fail(QStringLiteral("Can't find Korvane Voxmake utility"), QString());
    // All files are checked before the first run, so a bad name in the third entry stops the
    // series before any work is done.
    for (int i = 0; i < m_Count; ++i) {
        const std::size_t at = std::size_t(i);
        if (!FileExists(m_InputFiles[at]))
            return Fail(QStringLiteral("Bad Voxmake input:  input file does not exist"),
                        QStringLiteral("%1 does not exist").arg(m_InputFiles[at]));
        if (!FileDirectoryExists(m_OutputFiles[at]))
            return Fail(QStringLiteral("Bad Voxmake output:  output file directory does not exist"),
                        QStringLiteral("Cannot create %1").arg(m_OutputFiles[at]));
    }
    if (Log())
        Log()->AppendText(QStringLiteral("Running Voxmake Series Job..."));
    setText(QStringLiteral("Starting Voxmake Series Job..."));
    if (Manager())
        Manager()->addJob(this);

    m_Jobs.reserve(std::size_t(m_Count));
    for (int i = 0; i < m_Count; ++i) {
        const std::size_t at = std::size_t(i);
        // The runs are created as unwaited even in a waited series; the waiting is done once, for
        // the whole series, at the end of Start.
        auto* job = new CVoxmakeJob(m_InputFiles[at], m_OutputFiles[at], m_WorkingDirectories[at], m_Kinds[at],
                                    m_Npts[at], m_BasisCount, false, m_Headers[at], m_PointsFiles[at]);
        // Connected before the series' own slot: Qt calls slots in the order of connection, so a
        // receiver has its cube before the next run starts.
        if (at < m_Receivers.size() && m_Receivers[at])
            connect(job, SIGNAL(Done(CCube*)), m_Receivers[at].data(), SLOT(AddCubeSlot(CCube*)));
        connect(job, &CVoxmakeJob::Done, this, &CVoxmakeSeriesJob::VoxmakeDoneSlot);
        m_Jobs.push_back(job);
    }
    // An empty series ends at once and counts as a success, with a null cube in Done.
    if (m_Count == 0) {
        m_Current = -1;
        Finished(false);
        return true;
    }
    m_Current = 0;
    // A waited series may be ended (and so released) by its last run while it
    // waits; it is its requester's, so it stays alive.
    std::unique_ptr<CJobInputGuard> guard;
    if (IsWaited())
        guard = std::make_unique<CJobInputGuard>();
    if (!StartCurrent()) {
        FailSeries();
        return false;
    }
    if (IsWaited())
        Wait();
    return true;
}

bool CVoxmakeSeriesJob::StartCurrent()
{
    CVoxmakeJob* job = m_Jobs[std::size_t(m_Current)];
    // Counted before the call because a run that fails to start has deleted itself, and
    // DeleteUnstartedJobs must not delete it again. If the third of five runs fails, m_Started is
    // 3 and only the runs at 3 and 4 are deleted.
    m_Started = m_Current + 1;
    // A run that cannot start has deleted itself.
    return job->Start();
}

// A null cube from a failed run does not end the series; the next run starts all the same.
void CVoxmakeSeriesJob::VoxmakeDoneSlot(CCube* cube)
{
    // With receivers the cube is its receiver's already: none is kept here,
    // so that no cube has two owners.
    if (cube && m_Receivers.empty()) {
        if (!m_Cubes) {
            m_Cubes = cube;
        } else {
            // Appended at the tail, so the chain keeps the order of the runs.
            CCube* last = m_Cubes;
            while (last->next)
                last = last->next;
            last->next = cube;
        }
    }
    StartNext();
}

void CVoxmakeSeriesJob::StartNext()
{
    // With three runs the index goes from 0 to 2, and the Done of run 2 ends the series.
    if (m_Current >= m_Count - 1) {
        Finished(false);
        return;
    }
    ++m_Current;
    if (!StartCurrent())
        FailSeries();
}

// The list is shortened after the deletion, so the destructor's later call finds nothing left.
// Entries below m_Started may point to jobs that are already gone and must not be used.
void CVoxmakeSeriesJob::DeleteUnstartedJobs()
{
    for (std::size_t i = std::size_t(m_Started); i < m_Jobs.size(); ++i)
        delete m_Jobs[i];
    if (m_Jobs.size() > std::size_t(m_Started))
        m_Jobs.resize(std::size_t(m_Started));
}

void CVoxmakeSeriesJob::FailSeries()
{
    // The number in the message counts from 0.
    const QString failed = QStringLiteral("Voxmake job %1 failed").arg(m_Current);
    if (Log())
        Log()->AppendText(QStringLiteral("Voxmake series job terminated:  ") + failed);
    report_error_mb(QStringLiteral("Voxmake Series Job Termination"), failed);
    DeleteUnstartedJobs();
    // The member is cleared before Done because the receiver takes the chain over; otherwise the
    // destructor would delete it a second time. The cubes made before the failure are still
    // delivered.
    CCube* cubes = m_Cubes;
    m_Cubes = nullptr;
    emit Done(cubes);
    Release();
}

void CVoxmakeSeriesJob::Finished(bool killed)
{
    if (Log())
        Log()->AppendText(killed ? QStringLiteral("Voxmake Series Job Killed")
                                 : QStringLiteral("Voxmake Series Job Completed"));
    // A killed series also hands over the cubes it has so far. Release comes last because the
    // series may not exist afterwards.
    CCube* cubes = m_Cubes;
    m_Cubes = nullptr;
    emit Done(cubes);
    Release();
}

// Compiled here, not with the other generated code, where the preferences'
// kind names would meet the job kinds.
#include "moc_voxmakeseriesjob.cpp"
