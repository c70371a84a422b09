#ifndef VELORIX_MAIN_JOBS_JOB_H
#define VELORIX_MAIN_JOBS_JOB_H

#include <QListWidgetItem>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class CJobDialog;
class CProcess;
class CStatusWindow;
class QEventLoop;

// The kinds of external job. A kind's number also indexes its command
// template, execution mode and custom command line in the preferences.
namespace JobKind {
constexpr int None = -1;
constexpr int Orlex = 0;
constexpr int OlxVoxmake = 1;
constexpr int OlxVibTab = 2;
constexpr int OrlexHelp = 3;
constexpr int Korvane = 4;
constexpr int Voxmake = 5;
constexpr int VoxMix = 6;
constexpr int PtxConv = 7;
constexpr int VibScan = 8;
constexpr int KorvaneMM = 9;
constexpr int KorvaneHelp = 10;
constexpr int FileEditor = 11;
constexpr int Count = 12;
} // namespace JobKind

// The name of a kind ("Korvane", "File Editor", ...), the prefix of its
// preference keys; null outside 0..11.
const char* JobKindName(int kind);

// One run of one external program, and at the same time its entry in the Job
// Manager's list. It owns the runner of its child. Its life: the requester
// constructs it and calls Start once; the job is listed while its child runs
// and released when the child has ended. A job that is not waited belongs to
// itself from Start on (a failed Start deletes it, the Job Manager deletes it
// after its end); a waited job belongs to its requester, which disposes of
// it after Start returns. Deleting a job takes it out of its list.
class CJob : public QListWidgetItem
{
public:
    // The list text is the kind's starting text. Makes the Job Manager and
    // the job log when they do not exist yet.
    CJob(const QString& listText, bool waited);
    ~CJob() override;
    CJob(const CJob&) = delete;
    CJob& operator=(const CJob&) = delete;

    // Builds the kind's command and starts the child. Base: false.
    virtual bool Start();
    // The kind's number. Base: -1.
    virtual int Kind() const;
    // Called by the runner once the child has ended. Every kind ends it with
    // Release. Base: nothing.
    virtual void Finished(bool killed);

    // Runs the event loop while the job is waited.
    void Wait();
    // Hands the job back to the Job Manager (an unwaited job is deleted on
    // the next pass of the event loop) and ends a requester's Wait.
    void Release();
    // Ends the child if it runs.
    void Kill();
    // The child's exit code, -1 until it has ended.
    int ExitCode() const;

    CProcess* Process() const { return m_process.get(); }
    CStatusWindow* Log() const;
    CJobDialog* Manager() const;
    bool IsWaited() const { return m_waited; }

    // The list text of a started job: two blanks, the process id in
    // lower-case hexadecimal, two blanks and the kind's label.
    static QString RunningText(quint32 processId, const QString& label);

protected:
    // How a kind runs its program (the runner's arguments; wait is never set,
    // the job itself waits when waited).
    struct RunArguments
    {
        bool hidden = false;
        int priority = 1;
        const char* input = nullptr;
        const char* outputFile = nullptr;
        bool show = false;
    };

    // The common part of every kind's Start once its command is built: logs
    // the executing line and the command, runs the child and, when it
    // started, shows the running text with label, lists the job and waits
    // when waited. When the child cannot be started it logs failureLine and
    // an unwaited job deletes itself: the caller must return at once without
    // touching the job.
    bool Launch(const QString& command, const QString& workingDirectory, const QString& executingLine,
                const QString& failureLine, const QString& label, const RunArguments& arguments);

    // Logs the end of the child: "<name> Job Killed (PID = <id>)" or
    // "<name> Job Completed (PID = <id>, status = <exit code>)", the id
    // written in pidBase (most kinds hexadecimal, some decimal).
    void LogEnd(const QString& name, bool killed, int pidBase = 16) const;

    // A Start that stops before its child runs: logs lines (empty ones
    // skipped) and, when boxText is given, shows it in an error box titled
    // boxTitle; an unwaited job then deletes itself, so the caller must
    // return at once without touching the job. Always false.
    bool FailStart(const QStringList& lines, const QString& boxTitle = QString(),
                   const QString& boxText = QString());

private:
    std::unique_ptr<CProcess> m_process;
    QPointer<CStatusWindow> m_log;
    QPointer<CJobDialog> m_manager;
    bool m_waited;
    std::vector<QEventLoop*> m_waitLoops;
};

#endif
