// Feeds arbitrary bytes as the desktop's association list and as the desktop
// entry it may name, and as an entry's command line.
#include "fuzzsupport.h"

#include "platform/desktopapps.h"

#include <QDir>

// Each input is stored twice, as mimeapps.list in one temporary folder and as an entry under
// applications in another, and the XDG variables are pointed at both before the default editor is
// looked up. The same bytes, read as UTF-8, are then split as a command.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dataDir;
    const QString list = WriteFuzzInput(data, size, QStringLiteral("mimeapps.list"));
    if (list.isEmpty())
        return 0;
    QDir().mkpath(dataDir.filePath(QStringLiteral("applications")));
    QFile entry(dataDir.filePath(QStringLiteral("applications/fuzz.desktop")));
    if (!entry.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    entry.write(reinterpret_cast<const char*>(data), qint64(size));
    // Closed before the look-up, so that buffered bytes have reached the file when it is opened by
    // path.
    entry.close();
    // The home and system variables name the same folders, which keeps the machine's own settings
    // out of these search paths.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QFileInfo(list).absolutePath()));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(QFileInfo(list).absolutePath()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataDir.path()));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(dataDir.path()));

    QString program;
    QStringList arguments;
    DesktopApps::DefaultTextEditor(program, arguments);
    DesktopApps::SplitEntryCommand(QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)));
    return 0;
}
