// Feeds arbitrary bytes as the file-type package, the desktop entry and the
// user's mimeapps.list that the association query reads and an apply edits,
// and as an entry's command.
#include "fuzzsupport.h"

#include "platform/desktopassociations.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Initialization points the XDG folders at a temporary directory and installs a tool runner that
// does nothing. Each input is then written whole to the three files named for one fixed program,
// queried for a single kind, and applied with the answer inverted. The folders live as long as the
// process, so what an apply leaves there can remain for a later input.
void WriteAssociationFuzzFile(const QString& path, const std::uint8_t* data, std::size_t size)
{
    // QFile creates the file but not its missing parent folders.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), qint64(size));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    static QTemporaryDir folders;
    // Set after PrepareFuzzApplication, which points XDG_CONFIG_HOME at its own settings directory
    // and would otherwise overwrite this value.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folders.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(folders.filePath(QStringLiteral("data"))));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(folders.filePath(QStringLiteral("system"))));
    DesktopAssociations::SetToolRunner([](const QString&, const QStringList&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DesktopAssociations::Program program;
    program.name = QStringLiteral("Velorix 5.0");
    program.version = QStringLiteral("5.0");
    program.path = QStringLiteral("/usr/bin/velorix");
    DesktopAssociations::FileKind kind;
    kind.kindName = QStringLiteral("Cube File");
    kind.extension = QStringLiteral(".cube");
    const std::vector<DesktopAssociations::FileKind> kinds{ kind };

    WriteAssociationFuzzFile(DesktopAssociations::PackageFile(0, program), data, size);
    WriteAssociationFuzzFile(DesktopAssociations::EntryFile(0, program), data, size);
    WriteAssociationFuzzFile(DesktopAssociations::MimeAppsFile(), data, size);
    const std::vector<bool> found = DesktopAssociations::Query(0, kinds, program);
    // Asks for the opposite of what was found, so a kind reported as associated is switched off
    // and one reported as not associated is switched on.
    DesktopAssociations::Apply(0, kinds, { !found[0] }, program, QByteArray(), QByteArray());
    DesktopAssociations::ExecProgram(QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)));
    return 0;
}
