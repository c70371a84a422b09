#ifndef VELORIX_TESTS_IO_STUBUTILITY_H
#define VELORIX_TESTS_IO_STUBUTILITY_H

#include "main/jobs/jobcommandcheck.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// An engine utility played by a shell script of the test, found through the
// engine directory variable; the variable and the kept command checks come
// back afterwards.
class StubUtility
{
public:
    StubUtility(const QString& name, const QByteArray& script) : m_Saved(qgetenv("DUVAR_EXEDIR"))
    {
        const QString engine = m_Dir.filePath(QStringLiteral("engine"));
        QDir().mkpath(engine);
        QFile file(engine + QLatin1Char('/') + name);
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n" + script + "\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("DUVAR_EXEDIR", QFile::encodeName(engine));
        Recheck();
    }
    ~StubUtility()
    {
        if (m_Saved.isNull())
            qunsetenv("DUVAR_EXEDIR");
        else
            qputenv("DUVAR_EXEDIR", m_Saved);
        Recheck();
    }
    StubUtility(const StubUtility&) = delete;
    StubUtility& operator=(const StubUtility&) = delete;

private:
    static void Recheck()
    {
        CheckPtxconvCommand(true);
        CheckVibscanCommand(true);
    }

    QTemporaryDir m_Dir;
    QByteArray m_Saved;
};

#endif
