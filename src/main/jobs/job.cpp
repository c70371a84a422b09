/*
 * Carries an external job from its construction to its end, for the kinds derived from it. A
 * kind's Start builds a command and calls Launch, which runs the child, lists the job and, for a
 * waited job, stays in Wait. When the child has ended, the kind's Finished calls Release, which
 * clears the waited flag and quits the open event loops so that Wait can return. That flag also
 * decides ownership: on a failed start only an unwaited job deletes itself.
 */
#include "main/jobs/job.h"

#include "dialogs/setup/jobdialog.h"
#include "main/jobs/process.h"
#include "utils/core/messagebox.h"
#include "utils/widgets/statuswindow.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace {

// The order must follow the numbers in JobKind: 7 is PtxConv and gives "PtxConv". The names are
// also prefixes of preference keys, so renaming one cuts it off from its stored settings.
const char* const KindNames[JobKind::Count] = {
    "Orlex",   "OlxVoxmake", "OlxVibTab",  "Orlex Help",   "Korvane",      "Voxmake",
    "VoxMix",  "PtxConv",    "VibScan",    "Korvane MM",   "Korvane Help", "File Editor",
};

} // namespace

const char* JobKindName(int kind)
{
    return kind >= 0 && kind < JobKind::Count ? KindNames[kind] : nullptr;
}

CJob::CJob(const QString& listText, bool waited)
    : QListWidgetItem(listText)
    , m_log(GlobalStatusWindow())
    , m_manager(GlobalJobDialog(true))
    , m_waited(waited)
{
    // Made in the body because m_process is declared before m_log: in the initialiser list it
    // would read m_log before that was set.
    m_process = std::make_unique<CProcess>(QString(), QString(), this, m_log.data());
}

CJob::~CJob()
{
    // The job is going: an unpolled end is completed without it.
    m_process->SetJob(nullptr);
    m_process.reset();
    for (QEventLoop* loop : m_waitLoops)
        loop->quit();
}

bool CJob::Start()
{
    return false;
}

int CJob::Kind() const
{
    return JobKind::None;
}

void CJob::Finished(bool)
{
}

void CJob::Wait()
{
    // The requester owns a waited job: it cannot go while this runs.
    while (m_waited) {
        // Each pass registers its own loop, so that Release can reach nested waits as well. A loop
        // that ends for another reason is followed by a new one while the job is still waited.
        QEventLoop loop;
        m_waitLoops.push_back(&loop);
        // A quitting application runs no new event loop: events are then
        // waited for here instead of the loop returning at once again.
        if (loop.exec() != 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        m_waitLoops.pop_back();
    }
}

void CJob::Release()
{
    // The manager must see the flag as it was during the run, so it is cleared only after this
    // call.
    if (m_manager)
        m_manager->removeJob(this, m_waited);
    // Still alive: the Job Manager deletes only on its next pass.
    m_waited = false;
    for (QEventLoop* loop : m_waitLoops)
        loop->quit();
}

void CJob::Kill()
{
    if (m_process && m_process->IsRunning())
        m_process->Kill();
}

int CJob::ExitCode() const
{
    return m_process ? m_process->ExitCode() : -1;
}

CStatusWindow* CJob::Log() const
{
    return m_log.data();
}

CJobDialog* CJob::Manager() const
{
    return m_manager.data();
}

QString CJob::RunningText(quint32 processId, const QString& label)
{
    // Process 255 with label "X" gives "  ff  X".
    return QStringLiteral("  ") + QString::number(processId, 16) + QStringLiteral("  ") + label;
}

void CJob::LogEnd(const QString& name, bool killed, int pidBase) const
{
    if (!Log())
        return;
    const QString processId = QString::number(m_process->ProcessId(), pidBase);
    Log()->AppendText(killed ? QStringLiteral("%1 Job Killed (PID = %2)").arg(name, processId)
                             : QStringLiteral("%1 Job Completed (PID = %2, status = %3)")
                                   .arg(name, processId)
                                   .arg(ExitCode()));
}

bool CJob::FailStart(const QStringList& lines, const QString& boxTitle, const QString& boxText)
{
    for (const QString& line : lines)
        if (Log() && !line.isEmpty())
            Log()->AppendText(line);
    if (!boxText.isEmpty())
        report_error_mb(boxTitle, boxText);
    // Deleting the job must stay the last use of it; the return below reads no member.
    if (!IsWaited())
        delete this;
    return false;
}

bool CJob::Launch(const QString& command, const QString& workingDirectory, const QString& executingLine,
                  const QString& failureLine, const QString& label, const RunArguments& arguments)
{
    m_process->SetCommandLine(command);
    m_process->SetWorkingDirectory(workingDirectory);
    if (m_log) {
        m_log->AppendText(executingLine);
        m_log->AppendText(command);
    }
    if (!m_process->run(false, arguments.hidden, arguments.priority, arguments.input, arguments.outputFile,
                        arguments.show)) {
        if (m_log)
            m_log->AppendText(failureLine);
        if (!m_waited)
            delete this;
        return false;
    }
    // The process id exists only after a successful run, so the starting text is replaced here,
    // before the job is listed.
    setText(RunningText(m_process->ProcessId(), label));
    if (m_manager)
        m_manager->addJob(this);
    // If the job has been released already, the flag is false and Wait returns at once.
    if (m_waited)
        Wait();
    // True means that the child was started; how it ended is told by ExitCode.
    return true;
}
