#ifndef VELORIX_PLATFORM_CHILDPROCESS_H
#define VELORIX_PLATFORM_CHILDPROCESS_H

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <mutex>

class QThread;
class ChildProcessChannel;

// Our stand-in for the desktop's child-process calls: one program started
// directly, never through a shell, in a process group of its own, with its
// standard output and error as one channel that a thread of its own reads as
// the bytes arrive. The program starts with the default action for a broken
// pipe, as from a shell. Nothing here waits for the program to end: the owner
// asks HasEnded when it likes. Destroying the object while the program runs
// leaves the program running; its output is then read away by a small process
// of its own until the program's end, so that writing neither stops nor
// blocks it, also after this program has gone.
class CChildProcess
{
public:
    struct Options
    {
        // Split into program and arguments as a child splits its own command
        // line: blanks separate, double quotes group and are dropped.
        QString commandLine;
        // Empty: the program's own current directory.
        QString workingDirectory;
        // Runs the program at the lowest scheduling priority (niceness 19).
        bool lowPriority = false;
        // Written to the program's standard input as soon as it has started;
        // the input is closed afterwards in every case.
        QByteArray input;
        // When set, the program's standard output goes to this file (opened
        // write-only without following a link, made 0600 when absent,
        // emptied) while its errors still reach the channel.
        QString outputFile;
    };

    // Called on the reading thread with each piece of output in the order
    // read; last is set on the final call, made once the program has ended
    // and everything it wrote before has been handed over.
    using OutputSink = std::function<void(const char* data, int size, bool last)>;

    CChildProcess();
    ~CChildProcess();
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Starts the program once; false, with the reason in error, when the
    // command line names no program, the output file cannot be opened or the
    // program cannot be run.
    bool Start(const Options& options, OutputSink sink, QString* error);
    // The program's process id; 0 before a start.
    qint64 ProcessId() const { return m_processId; }
    // True once the program has ended and its output has been handed over.
    bool HasEnded() const { return m_ended.load(); }
    // The program's exit code once it has ended, 128 plus the signal number
    // for a program ended by a signal; -1 before.
    int ExitCode() const { return m_exitCode.load(); }
    // Sends the program's whole process group the kill signal; false when
    // the program is not running.
    bool KillGroup();
    // No further output reaches the sink; a piece being handed over when this
    // is called is complete when it returns.
    void DetachOutput();

private:
    friend class ChildProcessChannel;
    void Deliver(const QByteArray& piece, bool last);
    void SetEnded(int exitCode);

    QThread* m_thread = nullptr;
    ChildProcessChannel* m_channel = nullptr;
    std::mutex m_sinkLock;
    OutputSink m_sink;
    qint64 m_processId = 0;
    std::atomic<bool> m_ended{false};
    std::atomic<int> m_exitCode{-1};
};

#endif
