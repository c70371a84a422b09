/*
 * Turns the program's arguments into options and queued files, and writes the toolkit's messages
 * to a debug file or to the standard error stream. GApp's constructor stores the arguments and
 * then has them parsed; the options land in one process-wide state, which the message handler
 * reads for each message. A mutex guards the debug file. It is not recursive, so code that holds
 * it must not log through the toolkit, as the handler would wait for the same mutex.
 */
#include "main/app/gapp.h"

#include "main/app/gappstate.h"
#include "main/app/singleinstance.h"
#include "utils/core/trace.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>
#include <cstdlib>

namespace {

struct CommandLineState
{
    QStringList arguments;
    bool standalone = false;
    int debugLevel = 0;
    int handlerFlag = 0;
    std::FILE* debugFile = nullptr;
};

CommandLineState& State()
{
    static CommandLineState state;
    return state;
}

// Debug lines may come from any thread; one line is written whole before
// the next.
QMutex& DebugMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

int DebugLevel()
{
    return State().debugLevel;
}

void GAppState::SetCommandLine(const QStringList& arguments)
{
    State().arguments = arguments;
}

void GAppState::CloseDebugFile()
{
    QMutexLocker locker(&DebugMutex());
    if (State().debugFile) {
        std::fclose(State().debugFile);
        // The null pointer sends later lines to the standard error stream and makes a second call
        // harmless.
        State().debugFile = nullptr;
    }
}

// The stored arguments stay, so CommandLine still answers afterwards. The null handler brings back
// the toolkit's own.
void GAppState::ForgetCommandLine()
{
    CloseDebugFile();
    CommandLineState& state = State();
    state.standalone = false;
    state.debugLevel = 0;
    state.handlerFlag = 0;
    qInstallMessageHandler(nullptr);
}

QStringList GApp::ParseArgs(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

QStringList GApp::CommandLine()
{
    return State().arguments;
}

bool GApp::IsStandalone()
{
    return State().standalone;
}

void GApp::ParseCommandLine(const QStringList& arguments)
{
    CommandLineState& state = State();
    // Taken now because StartUp may change the current directory before the queue is worked.
    const QString current = QDir::currentPath();
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& item = arguments.at(i);
        const QString option = item.toLower();
        if (option == QLatin1String("-debugfile")) {
            state.debugLevel = 1;
            state.handlerFlag = 1;
            QMutexLocker locker(&DebugMutex());
            // Plain stdio: a failure here must not come back through the
            // toolkit's warnings into the handler. Without the file the lines
            // go to the standard error stream.
            if (!state.debugFile)
                state.debugFile = std::fopen("VXDEBUG.TXT", "w");
        } else if (option == QLatin1String("-debug")) {
            state.debugLevel = 1;
            state.handlerFlag = 1;
        } else if (option == QLatin1String("-standalone")) {
            state.standalone = true;
        } else if (item.startsWith(QLatin1Char('-'))) {
            qCDebug(VelorixTrace, "Unknown command line option: %s", qUtf8Printable(item));
        } else {
            // During construction the run state is still Starting, so this only queues the file.
            LoadOrQueueFile(item, current, false);
        }
    }
    // Done after the loop, so the place of a debug option among the arguments does not matter.
    if (state.handlerFlag > 0) {
        // The developer's trace is off by default; these options turn it on.
        SetVelorixTraceOn(true);
        qInstallMessageHandler(DebugMessageHandler);
    }
    // The toolkit picks colours by itself now; the colour mode
    // written stays the normal one (0).
    qCDebug(VelorixTrace, "ColorSpec = %d", 0);
}

void DebugMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    CommandLineState& state = State();
    // At level 0 the text is dropped, but a fatal message still ends the process below.
    if (state.debugLevel > 0) {
        const char* prefix = "????:    ";
        switch (type) {
        case QtDebugMsg:
        case QtInfoMsg:
            prefix = "Debug:   ";
            break;
        case QtWarningMsg:
        case QtCriticalMsg:
            prefix = "Warning: ";
            break;
        case QtFatalMsg:
            break;
        }
        const QByteArray text = message.toLocal8Bit();
        // Released at the end of this block; CloseDebugFile below takes the same mutex and would
        // wait forever if it were still held.
        QMutexLocker locker(&DebugMutex());
        if (state.debugFile) {
            std::fprintf(state.debugFile, "%s%s\n", prefix, text.constData());
            // Flushed line by line so that the text is in the file even if the process ends
            // abruptly.
            std::fflush(state.debugFile);
        } else {
            std::fprintf(stderr, "%s %s\n", prefix, text.constData());
        }
    }
    if (type == QtFatalMsg) {
        GAppState::CloseDebugFile();
        std::abort();
    }
}

void GApp::handleMessage(const QString& message)
{
    qCDebug(VelorixTrace, "GApp::handleMessage() ==>");
    qCDebug(VelorixTrace, "%s", qUtf8Printable(message));
    qCDebug(VelorixTrace, "GApp::handleMessage() End");
    if (!message.isEmpty())
        DdeCommandLineTopic(message);
}
