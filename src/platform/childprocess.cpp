#include "platform/childprocess.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Reads fd to its end in a process of its own, so that whoever still writes
// into the pipe (a child whose runner went, the background programs of a
// finished job) is neither stopped by a broken pipe nor blocked by a full
// one, also after this program has ended. fd is closed here.
void ChildProcessDrainInBackground(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    struct rlimit limit {};
    const int highest = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        ? int(std::min<rlim_t>(limit.rlim_cur, 65536))
        : 65536;
    // Between fork and exit only async-signal-safe calls. The middle process
    // ends at once, so the reader is nobody's child to collect.
    const pid_t middle = ::fork();
    if (middle == 0) {
        if (::fork() == 0) {
            for (int other = 0; other < highest; ++other)
                if (other != fd)
                    ::close(other);
            char buffer[4096];
            for (;;) {
                const ssize_t got = ::read(fd, buffer, sizeof buffer);
                if (got > 0 || (got < 0 && errno == EINTR))
                    continue;
                break;
            }
            ::_exit(0);
        }
        ::_exit(0);
    }
    if (middle > 0) {
        while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    ::close(fd);
}

} // namespace

// The toolkit's process object, living on the reading thread: it starts the
// program and tells its owner of the end. The program's output goes into a
// pipe of our own, read here as the bytes arrive, so that the read end can be
// handed on when nobody is to read it any more.
class ChildProcessChannel : public QProcess
{
public:
    ChildProcessChannel(CChildProcess& owner, bool lowPriority, int outputFile, int pipeRead, int pipeWrite)
        : m_owner(owner)
        , m_lowPriority(lowPriority)
        , m_outputFile(outputFile)
        , m_pipeRead(pipeRead)
        , m_pipeWrite(pipeWrite)
    {
        // The program's own channels are replaced by the pipe in the child.
        setStandardOutputFile(QProcess::nullDevice());
        setStandardErrorFile(QProcess::nullDevice());
        connect(this, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
                [this](int exitCode, QProcess::ExitStatus status) {
                    // Everything the program wrote before it ended is in the
                    // pipe now.
                    Read(true);
                    StopReading();
                    // The signal number stands in the exit code of a child
                    // ended by a signal; it never reads as success.
                    m_owner.SetEnded(status == QProcess::CrashExit ? 128 + exitCode : exitCode);
                });
    }

    ~ChildProcessChannel() override
    {
        StopReading();
        if (m_pipeWrite >= 0)
            ::close(m_pipeWrite);
    }

    bool Launch(const QStringList& words, const QString& workingDirectory, const QByteArray& input,
                QString* error)
    {
        setProgram(words.front());
        setArguments(words.mid(1));
        if (!workingDirectory.isEmpty())
            setWorkingDirectory(workingDirectory);
        start(QIODevice::ReadWrite);
        // Only the child holds the write end now: the pipe ends with it.
        ::close(m_pipeWrite);
        m_pipeWrite = -1;
        if (!waitForStarted(-1)) {
            *error = errorString();
            // Nobody writes into the pipe: nothing to read away.
            ::close(m_pipeRead);
            m_pipeRead = -1;
            return false;
        }
        m_notifier = new QSocketNotifier(m_pipeRead, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { Read(false); });
        // The input goes at once; a program that ends before reading it has
        // still run. Closing the input lets a reader see its end.
        if (!input.isEmpty())
            write(input);
        closeWriteChannel();
        return true;
    }

    // The owner goes while the program runs: the program is left running,
    // its output read away from here on by a process of its own.
    void LetGo()
    {
        disconnect(this, nullptr, this, nullptr);
        StopReading();
        if (state() != QProcess::NotRunning)
            setProcessState(QProcess::NotRunning);
    }

protected:
    // Runs in the child between fork and exec: only async-signal-safe calls.
    void setupChildProcess() override
    {
        ::setpgid(0, 0);
        // A broken pipe stops a writer, as everywhere: a child started with
        // the signal ignored would pass that on to every program it runs,
        // and "producer | head -n 1" would never end.
        ::signal(SIGPIPE, SIG_DFL);
        if (m_lowPriority)
            ::setpriority(PRIO_PROCESS, 0, 19);
        ::dup2(m_outputFile >= 0 ? m_outputFile : m_pipeWrite, STDOUT_FILENO);
        ::dup2(m_pipeWrite, STDERR_FILENO);
    }

private:
    // Takes what the pipe holds now; last also when it holds nothing.
    void Read(bool last)
    {
        QByteArray piece;
        char buffer[65536];
        while (m_pipeRead >= 0) {
            const ssize_t got = ::read(m_pipeRead, buffer, sizeof buffer);
            if (got > 0) {
                piece.append(buffer, int(got));
                // A steady writer would keep this loop going: hand over in
                // portions and let the next notice take the rest.
                if (!last && piece.size() >= int(sizeof buffer))
                    break;
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got == 0) {
                // The end: every writer has gone.
                delete m_notifier;
                m_notifier = nullptr;
                ::close(m_pipeRead);
                m_pipeRead = -1;
            }
            break;
        }
        if (!piece.isEmpty() || last)
            m_owner.Deliver(piece, last);
    }

    // Nothing more is read here; writers still holding the pipe (the program
    // itself, or programs it left behind) have it read away elsewhere.
    void StopReading()
    {
        delete m_notifier;
        m_notifier = nullptr;
        if (m_pipeRead >= 0) {
            ChildProcessDrainInBackground(m_pipeRead);
            m_pipeRead = -1;
        }
    }

    CChildProcess& m_owner;
    bool m_lowPriority;
    int m_outputFile;
    int m_pipeRead;
    int m_pipeWrite;
    QSocketNotifier* m_notifier = nullptr;
};

CChildProcess::CChildProcess() = default;

CChildProcess::~CChildProcess()
{
    DetachOutput();
    if (!m_thread)
        return;
    if (m_channel) {
        ChildProcessChannel* channel = m_channel;
        QMetaObject::invokeMethod(channel, [channel] { channel->LetGo(); }, Qt::BlockingQueuedConnection);
    }
    // The channel is deleted on its own thread as the thread finishes.
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

bool CChildProcess::Start(const Options& options, OutputSink sink, QString* error)
{
    if (m_thread) {
        *error = QStringLiteral("a program was started already");
        return false;
    }
    const QStringList words = QProcess::splitCommand(options.commandLine);
    if (words.isEmpty()) {
        *error = QStringLiteral("the command line names no program");
        return false;
    }
    int outputFile = -1;
    if (!options.outputFile.isEmpty()) {
        outputFile = ::open(QFile::encodeName(options.outputFile).constData(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (outputFile < 0) {
            *error = QStringLiteral("cannot open the standard-output file %1: %2")
                         .arg(options.outputFile, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    {
        std::lock_guard<std::mutex> guard(m_sinkLock);
        m_sink = std::move(sink);
    }

    int pipeEnds[2] = { -1, -1 };
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        *error = QStringLiteral("cannot make the output pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (outputFile >= 0)
            ::close(outputFile);
        return false;
    }
    ::fcntl(pipeEnds[0], F_SETFL, ::fcntl(pipeEnds[0], F_GETFL) | O_NONBLOCK);

    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("child output reader"));
    m_channel = new ChildProcessChannel(*this, options.lowPriority, outputFile, pipeEnds[0], pipeEnds[1]);
    m_channel->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::finished, m_channel, &QObject::deleteLater);
    m_thread->start();

    bool started = false;
    qint64 processId = 0;
    ChildProcessChannel* channel = m_channel;
    QMetaObject::invokeMethod(
        channel,
        [&] {
            started = channel->Launch(words, options.workingDirectory, options.input, error);
            processId = started ? channel->processId() : 0;
        },
        Qt::BlockingQueuedConnection);
    // The child holds its own copy of the file now.
    if (outputFile >= 0)
        ::close(outputFile);
    if (!started) {
        DetachOutput();
        m_thread->quit();
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
        m_channel = nullptr;
        return false;
    }
    m_processId = processId;
    return true;
}

bool CChildProcess::KillGroup()
{
    if (m_processId <= 0 || m_ended.load())
        return false;
    // A child that has exited but whose end the reading thread has not yet
    // taken in is not killed: it ended on its own. Its status stays for the
    // toolkit to collect.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(m_processId), &info, WEXITED | WNOHANG | WNOWAIT) != 0
        || info.si_pid != 0)
        return false;
    return ::killpg(static_cast<pid_t>(m_processId), SIGKILL) == 0;
}

void CChildProcess::DetachOutput()
{
    std::lock_guard<std::mutex> guard(m_sinkLock);
    m_sink = nullptr;
}

void CChildProcess::Deliver(const QByteArray& piece, bool last)
{
    std::lock_guard<std::mutex> guard(m_sinkLock);
    if (m_sink)
        m_sink(piece.constData(), piece.size(), last);
}

void CChildProcess::SetEnded(int exitCode)
{
    m_exitCode.store(exitCode);
    m_ended.store(true);
}
