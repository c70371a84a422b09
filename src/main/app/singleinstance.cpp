/*
 * Decides by a lock file whether this process is the first copy, and passes command lines from
 * later copies to it. A start calls SendToRunningInstance first; on false it goes on and registers
 * the topics, whose handlers then receive what later starts send. The lock object lives in one
 * process-wide pointer, and a non-null pointer means that this process holds the lock. Releasing
 * ends both service and lock.
 */
#include "main/app/singleinstance.h"

#include "main/app/gapp.h"
#include "main/app/product.h"
#include "platform/userruntime.h"
#include "utils/core/ddeserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {

const char* const CommandLineTopic = "Command Line Arguments";
const char* const SystemTopic = "System";
// How long a second start keeps trying to reach the running copy, which may
// still be starting up.
constexpr int OfferPatienceMs = 5000;

enum class LockResult { Failed, Made, AlreadyHeld };

std::unique_ptr<QLockFile>& Lock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

LockResult MakeLock()
{
    const QString name = InstanceLockFileName();
    if (name.isEmpty())
        return LockResult::Failed;
    auto lock = std::make_unique<QLockFile>(name);
    // Only a lock whose process is gone counts as stale, however old.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        Lock() = std::move(lock);
        return LockResult::Made;
    }
    // Only a lock held elsewhere proves another copy; other errors, such as a folder that cannot
    // be written, count as Failed and let the program start without serving.
    return lock->error() == QLockFile::LockFailedError ? LockResult::AlreadyHeld : LockResult::Failed;
}

} // namespace

QString InstanceLockFileName()
{
    const QString directory = UserRuntime::PrivateDirectory();
    return directory.isEmpty() ? QString() : directory + QLatin1Char('/') + AppNameAndVersion() + QStringLiteral(".lock");
}

bool SendToRunningInstance(const QString& text)
{
    // A repeated call must stop here: a second lock object on the same file would fail and make
    // this process look like another copy.
    if (Lock())
        return false;
    switch (MakeLock()) {
    case LockResult::Made:
    case LockResult::Failed:
        return false;
    case LockResult::AlreadyHeld:
        break;
    }
    // An unanswered offer still returns true, since the lock shows that another copy exists.
    if (!OfferToRunningInstance(text))
        std::fprintf(stderr, "%s: the running copy did not answer; the command line was not handed over.\n",
                     qPrintable(ProductName()));
    return true;
}

bool OfferToRunningInstance(const QString& text)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // Each attempt gets only what remains of the total: after 1200 ms, 3800 ms are left.
        const int left = OfferPatienceMs - static_cast<int>(clock.elapsed());
        if (left <= 0)
            return false;
        const DdeExecuteResult result =
            DdeExecute(AppNameAndVersion(), QLatin1String(CommandLineTopic), text, left);
        if (result == DdeExecuteResult::Processed)
            return true;
        if (result == DdeExecuteResult::NotProcessed)
            return false;
        // The running copy may not serve yet.
        QThread::msleep(100);
    }
}

void RegisterDdeTopics()
{
    // Takes the lock now if no earlier call did; without it no topic is served.
    if (!Lock() && MakeLock() != LockResult::Made)
        return;
    CDDEServer* server = CreateGlobalDDEServer(AppNameAndVersion());
    server->AddTopic(DdeCommandLineTopic, QLatin1String(CommandLineTopic));
    server->AddTopic(DdeSystemTopic, QLatin1String(SystemTopic));
}

bool DdeCommandLineTopic(const QString& text)
{
    const QStringList parts = text.split(QStringLiteral("_;_"), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return true;
    // The text "/data_;_a.mol" splits into "/data" and "a.mol". The sender's directory is set
    // before parsing so that relative file names resolve as they would there.
    QDir::setCurrent(parts.first());
    GApp::ParseCommandLine(parts);
    return true;
}

bool DdeSystemTopic(const QString& text)
{
    static const QString opening = QStringLiteral("[open(\"");
    static const QString closing = QStringLiteral("\")]");
    const QString command = text.trimmed();
    // Looks for the first open command anywhere in the text, so [OPEN("/data/a.mol")] yields
    // /data/a.mol; later commands are ignored.
    const int start = command.indexOf(opening, 0, Qt::CaseInsensitive);
    if (start < 0)
        return true;
    const QString rest = command.mid(start + opening.size());
    const int end = rest.indexOf(closing);
    if (end < 0)
        return true;
    const QString name = rest.left(end);
    if (QFileInfo(name).isFile())
        GApp::LoadOrQueueFile(name, QString(), false);
    return true;
}

void ReleaseInstanceMutex()
{
    // The service ends before the lock is freed, so a new copy cannot take the lock while this one
    // still serves the same name.
    DeleteGlobalDDEServer();
    Lock().reset();
}
