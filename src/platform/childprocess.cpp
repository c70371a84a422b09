#include "platform/childprocess.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// The toolkit's process object, living on the reading thread: it starts the
// program, reads its channel there and tells its owner of each piece and of
// the end.
class ChildProcessChannel : public QProcess
{
public:
    ChildProcessChannel(CChildProcess& owner, bool lowPriority, int outputFile)
        : m_owner(owner), m_lowPriority(lowPriority), m_outputFile(outputFile)
    {
        setProcessChannelMode(QProcess::MergedChannels);
        connect(this, &QProcess::readyReadStandardOutput, this, [this] { Read(false); });
        connect(this, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
                [this](int exitCode, QProcess::ExitStatus status) {
                    Read(true);
                    // The signal number stands in the exit code of a child
                    // ended by a signal; it never reads as success.
                    m_owner.SetEnded(status == QProcess::CrashExit ? 128 + exitCode : exitCode);
                });
    }

    bool Launch(const QStringList& words, const QString& workingDirectory, const QByteArray& input,
                QString* error)
    {
        setProgram(words.front());
        setArguments(words.mid(1));
        if (!workingDirectory.isEmpty())
            setWorkingDirectory(workingDirectory);
        start(QIODevice::ReadWrite);
        if (!waitForStarted(-1)) {
            *error = errorString();
            return false;
        }
        // The input goes at once; a program that ends before reading it has
        // still run. Closing the input lets a reader see its end.
        if (!input.isEmpty())
            write(input);
        closeWriteChannel();
        return true;
    }

    // The owner goes while the program runs: the program is left running,
    // only the channels close with this object.
    void LetGo()
    {
        disconnect(this, nullptr, this, nullptr);
        if (state() != QProcess::NotRunning)
            setProcessState(QProcess::NotRunning);
    }

protected:
    // Runs in the child between fork and exec: only async-signal-safe calls.
    void setupChildProcess() override
    {
        ::setpgid(0, 0);
        // A child left running when its runner goes must survive writing to
        // the closed output: a write there fails instead of ending it.
        ::signal(SIGPIPE, SIG_IGN);
        if (m_lowPriority)
            ::setpriority(PRIO_PROCESS, 0, 19);
        if (m_outputFile >= 0)
            ::dup2(m_outputFile, STDOUT_FILENO);
    }

private:
    void Read(bool last)
    {
        const QByteArray piece = readAllStandardOutput();
        if (!piece.isEmpty() || last)
            m_owner.Deliver(piece, last);
    }

    CChildProcess& m_owner;
    bool m_lowPriority;
    int m_outputFile;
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

    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("child output reader"));
    m_channel = new ChildProcessChannel(*this, options.lowPriority, outputFile);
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
