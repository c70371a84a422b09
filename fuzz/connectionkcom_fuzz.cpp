// Feeds arbitrary bytes as an engine input file through the input reader:
// Link 0 and route, titles, symbols, atom lines with ONIOM fields,
// translation vectors, connectivity, secondary structure and redundant
// coordinates. Seeds: tests/data/io/kcom.
#include "io/connectionkcom.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "connectionkcom_fuzz";
    static char* argv[] = { name, nullptr };
    static QCoreApplication application(argc, argv);
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.com"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    CConnectionKCOM reader(path, CFileOpenInfo(path, CConnectionKCOM::FileTypeCode, 0));
    return 0;
}
