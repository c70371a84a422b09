// Feeds arbitrary bytes as a file of geometry blocks through the framework's
// scan, load and line dispatch, read by the tests' small reader. The first
// byte picks the geometry kind (or classification by line). Seeds:
// tests/data/io/geometry.
#include "../tests/io/geometrytestreader.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    static const int kinds[] = { CConnection::Undetermined, CConnection::OLXDAT_INT, CConnection::OLXOUT_CART,
                                 CConnection::KCOM, CConnection::KLOG_CART };
    const int kind = size > 0 ? kinds[data[0] % 5] : CConnection::Undetermined;
    const QString path = dir.filePath(QStringLiteral("geometry.txt"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        if (size > 1)
            file.write(reinterpret_cast<const char*>(data + 1), qint64(size - 1));
    }
    CGeometryTestReader reader(path, kind);
    return 0;
}
