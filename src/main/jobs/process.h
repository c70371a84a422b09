#ifndef VELORIX_MAIN_JOBS_PROCESS_H
#define VELORIX_MAIN_JOBS_PROCESS_H

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class CChildProcess;
class CJob;
class CStatusWindow;
class QEventLoop;

// Runs one external program as a child process for one job: the child's
// output and errors go, as they arrive, into the job log's queue; its end is
// found by a once-a-second poll on the GUI thread, which then tells the job.
// Every job kind starts its program only through run. The owning job deletes
// it; a child that still runs then is left running.
class CProcess : public QObject
{
    Q_OBJECT

public:
    CProcess(const QString& commandLine, const QString& workingDirectory, CJob* job, CStatusWindow* log);
    ~CProcess() override;

    QString CommandLine() const { return m_commandLine; }
    void SetCommandLine(const QString& commandLine) { m_commandLine = commandLine; }
    QString WorkingDirectory() const { return m_workingDirectory; }
    void SetWorkingDirectory(const QString& directory) { m_workingDirectory = directory; }
    CJob* Job() const { return m_job; }
    void SetJob(CJob* job) { m_job = job; }
    CStatusWindow* Log() const { return m_log.data(); }
    void SetLog(CStatusWindow* log) { m_log = log; }

    // Starts the child from the command line (split into program and
    // arguments as a child splits its own, no shell) in the working
    // directory. Priority 0 runs it at the lowest priority, any other value
    // normally; hidden runs it normally and ignores outputFile. input (with
    // its NUL) is written as soon as the child has started; outputFile, when
    // given, receives the child's standard output instead of the log. show
    // has no meaning here. With wait, returns once the child has ended. False
    // when a child runs already, the command line is empty or the child
    // could not be started (then nothing is held).
    bool run(bool wait, bool hidden, int priority, const char* input, const char* outputFile, bool show);
    // True while the child runs; when it finds the child ended it performs
    // the completion, once: exit code, runFinished, the job's Finished.
    bool IsRunning();
    // Ends a running child and everything it started in its process group;
    // the completion (exit code 1, killed) comes with the next poll. On an
    // ended child it performs the completion with killed false.
    void Kill();
    // Runs the event loop until the waiting flag drops.
    void WaitForFinish();
    // Stops taking the child's output and lets go of the child, which runs on
    // if it has not ended.
    void CloseHandles();

    // The child's process id (0 before the first run; kept after its end).
    quint32 ProcessId() const { return m_processId; }
    // -1 until a child has ended, then its exit code.
    int ExitCode() const { return m_exitCode; }
    bool WasKilled() const { return m_killed; }
    bool IsWaiting() const { return m_waiting; }

signals:
    void runFinished(bool killed);

public slots:
    // One poll; polls again a second later while the child runs.
    void ManualTimer();

protected:
    void timerEvent(QTimerEvent* event) override;

private slots:
    void LogDestroyedSlot();

private:
    void DropWaiting();

    CJob* m_job;
    QPointer<CStatusWindow> m_log;
    std::unique_ptr<CChildProcess> m_child;
    quint32 m_processId = 0;
    QString m_commandLine;
    QString m_workingDirectory;
    int m_exitCode = -1;
    bool m_waiting = false;
    bool m_killed = false;
    std::vector<QEventLoop*> m_waitLoops;
};

// Removes, in place, every carriage return directly followed by a line feed;
// every other character stays. Null does nothing.
void StripCarriageReturns(char* text);

#endif
