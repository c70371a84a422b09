#include "main/jobs/process.h"

#include "main/jobs/job.h"
#include "platform/childprocess.h"
#include "utils/widgets/statuswindow.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QTimerEvent>
#include <QtDebug>

#include <algorithm>
#include <cstring>

namespace {

// A running child is polled once a second on the GUI thread.
constexpr int PollInterval = 1000;

// The number of bytes at the end of data that begin a UTF-8 character whose
// remaining bytes have not arrived yet.
int IncompleteCharacterTail(const char* data, int size)
{
    for (int back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(data[size - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        if (byte < 0xC0)
            return 0;
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        return back < length ? back : 0;
    }
    return 0;
}

// Hands one child's output pieces to the log's queue on the reading thread:
// NUL bytes dropped, carriage-return line feeds made line feeds within each
// piece. A character split between two reads is held back until its rest
// arrives, so that neither half reaches the log alone.
class OutputRelay
{
public:
    explicit OutputRelay(CStatusWindow* log) : m_log(log) {}

    void operator()(const char* data, int size, bool last)
    {
        m_pending.append(data, size);
        m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), '\0'), m_pending.end());
        const int held = last ? 0 : IncompleteCharacterTail(m_pending.data(), static_cast<int>(m_pending.size()));
        std::string piece(m_pending, 0, m_pending.size() - held);
        m_pending.erase(0, piece.size());
        if (piece.empty() || !m_log)
            return;
        StripCarriageReturns(&piece[0]);
        m_log->AppendFromThread(piece.c_str());
    }

private:
    CStatusWindow* m_log;
    std::string m_pending;
};

} // namespace

void StripCarriageReturns(char* text)
{
    if (!text)
        return;
    char* to = text;
    for (const char* from = text; *from; ++from) {
        if (from[0] == '\r' && from[1] == '\n')
            continue;
        *to++ = *from;
    }
    *to = '\0';
}

CProcess::CProcess(const QString& commandLine, const QString& workingDirectory, CJob* job, CStatusWindow* log)
    : QObject(nullptr)
    , m_job(job)
    , m_log(log)
    , m_commandLine(commandLine)
    , m_workingDirectory(workingDirectory)
{
}

CProcess::~CProcess()
{
    // A child that ended unpolled still gets its completion; one that runs
    // is left running.
    if (IsRunning())
        CloseHandles();
    for (QEventLoop* loop : m_waitLoops)
        loop->quit();
}

bool CProcess::run(bool wait, bool hidden, int priority, const char* input, const char* outputFile, bool)
{
    if (IsRunning() || m_commandLine.isEmpty())
        return false;

    CChildProcess::Options options;
    options.commandLine = m_commandLine;
    options.workingDirectory = m_workingDirectory;
    options.lowPriority = !hidden && priority == 0;
    if (input)
        options.input = QByteArray(input, static_cast<int>(std::strlen(input)) + 1);
    if (!hidden && outputFile)
        options.outputFile = QFile::decodeName(outputFile);

    auto child = std::make_unique<CChildProcess>();
    QString error;
    if (!child->Start(options, OutputRelay(m_log.data()), &error)) {
        qWarning("CProcess::run: %s", qUtf8Printable(error));
        m_waiting = false;
        return false;
    }
    m_child = std::move(child);
    m_processId = static_cast<quint32>(m_child->ProcessId());
    m_waiting = wait;
    // The relay writes into the log from its thread: it must stop before the
    // log goes.
    if (m_log)
        connect(m_log.data(), &QObject::destroyed, this, &CProcess::LogDestroyedSlot, Qt::UniqueConnection);
    QTimer::singleShot(PollInterval, this, &CProcess::ManualTimer);
    if (m_waiting)
        WaitForFinish();
    return true;
}

bool CProcess::IsRunning()
{
    if (!m_child)
        return false;
    if (!m_child->HasEnded())
        return true;
    m_exitCode = m_killed ? 1 : m_child->ExitCode();
    CloseHandles();
    const QPointer<CProcess> alive(this);
    emit runFinished(m_killed);
    if (alive && m_job)
        m_job->Finished(m_killed);
    return false;
}

void CProcess::ManualTimer()
{
    const QPointer<CProcess> alive(this);
    const bool running = IsRunning();
    if (!alive)
        return;
    if (running)
        QTimer::singleShot(PollInterval, this, &CProcess::ManualTimer);
    else
        DropWaiting();
}

void CProcess::timerEvent(QTimerEvent* event)
{
    const QPointer<CProcess> alive(this);
    if (IsRunning() || !alive)
        return;
    killTimer(event->timerId());
    DropWaiting();
}

void CProcess::Kill()
{
    if (IsRunning() && m_child->KillGroup())
        m_killed = true;
}

void CProcess::WaitForFinish()
{
    const QPointer<CProcess> alive(this);
    while (alive && m_waiting) {
        QEventLoop loop;
        m_waitLoops.push_back(&loop);
        // A quitting application runs no new event loop: events are then
        // waited for here instead of the loop returning at once again.
        if (loop.exec() != 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (alive)
            m_waitLoops.erase(std::find(m_waitLoops.begin(), m_waitLoops.end(), &loop));
    }
}

void CProcess::CloseHandles()
{
    if (!m_child)
        return;
    m_child->DetachOutput();
    m_child.reset();
}

void CProcess::DropWaiting()
{
    m_waiting = false;
    for (QEventLoop* loop : m_waitLoops)
        loop->quit();
}

void CProcess::LogDestroyedSlot()
{
    if (m_child)
        m_child->DetachOutput();
}
