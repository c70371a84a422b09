// Feeds arbitrary bytes as a file of geometry blocks through the framework's
// scan, load and line dispatch, read by the tests' small reader. The first
// byte picks the geometry kind (or classification by line). Seeds:
// tests/data/io/geometry.
#include "fuzzsupport.h"

#include "../tests/io/geometrytestreader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const int kinds[] = { CConnection::Undetermined, CConnection::OLXDAT_INT, CConnection::OLXOUT_CART,
                                 CConnection::KCOM, CConnection::KLOG_CART };
    const int kind = size > 0 ? kinds[data[0] % 5] : CConnection::Undetermined;
    const QString path = WriteFuzzInput(size > 1 ? data + 1 : data, size > 1 ? size - 1 : 0, QStringLiteral("geometry.txt"));
    if (path.isEmpty())
        return 0;
    CGeometryTestReader reader(path, kind);
    return 0;
}
