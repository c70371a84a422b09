// Feeds arbitrary bytes to the readers of a custom fragment library: split at
// the first two NUL bytes into a root order file, a group's order file and a
// fragment table of the old layout, it is read as a library (order files
// applied) and converted from the old layout. Seeds: fuzz/seeds/customlibrary.
#include "fuzzsupport.h"

#include "dialogs/builder/customfragmentdialog.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// A library with a few fragments in the root and in two groups, and an old
// layout beside it; made once, its order files and table replaced per input.
const QString& Library()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        QDir root(dir.path());
        for (const char* sub : {"lib/g", "lib/h", "old/fragments"})
            root.mkpath(QLatin1String(sub));
        for (const char* file : {"lib/a.frg", "lib/b.frg", "lib/g/c.frg", "lib/g/d.frg", "lib/h/e.frg",
                                 "old/fragments/one.frg", "old/fragments/two.frg"})
            WriteBytes(root.filePath(QLatin1String(file)), "d_;_n\n1\n6 0 0 0\n0\n");
        made = true;
    }
    static const QString path = dir.path();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString& base = Library();
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char*>(data), int(size)).split('\0');
    WriteBytes(base + QStringLiteral("/lib/IsFragmentDir"), parts.value(0));
    WriteBytes(base + QStringLiteral("/lib/g/IsFragmentDir"), parts.value(1));
    WriteBytes(base + QStringLiteral("/old/customfrag.ftb"), parts.value(2));

    QStringList groups;
    QList<CFragmentData> records;
    CCustomFragmentDialog::ReadLibrary(base + QStringLiteral("/lib"), groups, records);
    if (records.size() != 5 || groups.size() != 3)
        __builtin_trap();

    QFile::remove(base + QStringLiteral("/old/fragments/IsFragmentDir"));
    const QByteArray one = "d_;_n\n1\n6 0 0 0\n0\n";
    CCustomFragmentDialog::ConvertOldLibrary(base + QStringLiteral("/old"));
    // The fragments are rewritten in place; put them back for the next input.
    WriteBytes(base + QStringLiteral("/old/fragments/one.frg"), one);
    WriteBytes(base + QStringLiteral("/old/fragments/two.frg"), one);
    return 0;
}
