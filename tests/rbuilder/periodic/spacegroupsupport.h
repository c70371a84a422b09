#ifndef VELORIX_TESTS_RBUILDER_PERIODIC_SPACEGROUPSUPPORT_H
#define VELORIX_TESTS_RBUILDER_PERIODIC_SPACEGROUPSUPPORT_H

#include "main/app/gapp.h"
#include "rbuilder/periodic/spacegroup.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace spacegroupsupport {

// The program's own settings table, as the build copies it beside the
// tests.
inline QByteArray RealDataFile()
{
    QFile file(QStringLiteral(VELORIX_RUNTIME_DIR "/data/spacegroups.data"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// While alive, the program directory is a fresh temporary one whose data
// directory holds the given settings table (none for a null text), and the
// group database starts from nothing. Afterwards the real directories and
// an empty database come back.
class ScopedDataDirectory
{
public:
    explicit ScopedDataDirectory(const QByteArray* table)
        : m_previous(qgetenv("VX_DIR"))
    {
        Reset();
        QDir().mkpath(m_dir.filePath(QStringLiteral("data")));
        if (table) {
            QFile file(m_dir.filePath(QStringLiteral("data/spacegroups.data")));
            if (file.open(QIODevice::WriteOnly))
                file.write(*table);
        }
        qputenv("VX_DIR", QFile::encodeName(m_dir.path()));
        GApp::ForgetDirectories();
    }
    ~ScopedDataDirectory()
    {
        Reset();
        if (m_previous.isEmpty())
            qunsetenv("VX_DIR");
        else
            qputenv("VX_DIR", m_previous);
        GApp::ForgetDirectories();
    }
    ScopedDataDirectory(const ScopedDataDirectory&) = delete;
    ScopedDataDirectory& operator=(const ScopedDataDirectory&) = delete;

    QString DataFilePath() const { return m_dir.filePath(QStringLiteral("data/spacegroups.data")); }

private:
    static void Reset()
    {
        CloseSpaceGroupFile();
        FreePBCTables();
    }

    QByteArray m_previous;
    QTemporaryDir m_dir;
};

} // namespace spacegroupsupport

#endif
