#ifndef VELORIX_TESTS_MAIN_CHILDSTUB_H
#define VELORIX_TESTS_MAIN_CHILDSTUB_H

#include "testsupport.h"

#include <QFile>
#include <QString>
#include <QtTest/QTest>
#include <functional>

// The command line that runs the stand-in child in the given mode (through
// /bin/sh, so that the script's mode bits do not matter).
inline QString StubCommand(const QString& modeAndArguments)
{
    return QStringLiteral("/bin/sh \"%1\" %2")
        .arg(testsupport::TestDataPath(QStringLiteral("main/childstub.sh")), modeAndArguments);
}

// Runs the event loop until the condition holds; false after a generous
// time-out (the runner polls once a second).
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 30000)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

// Whether the process has ended (gone, or a zombie not yet collected).
inline bool ProcessHasExited(qint64 processId)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(processId));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const int end = line.lastIndexOf(')');
    return end < 0 || line.mid(end + 2, 1) == "Z";
}

#endif
