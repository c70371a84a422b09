// Feeds arbitrary bytes to the reference-shielding loader as the "nmr.data"
// file. Seeds: tests/data/io/nmr.
#include "io/nmrrefdata.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nmr.data"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    CNmrRefData::Load(path, false);
    // An empty table would make the look-ups load the program's own file.
    if (CNmrRefData::ElementCount() > 0) {
        CNmrRefData::Lookup(6);
        CNmrRefData::WidestLabel();
        CNmrRefData::WidestValue();
    }
    ReleaseNmrRefData();
    return 0;
}
