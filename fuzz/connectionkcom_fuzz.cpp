// Feeds arbitrary bytes as an engine input file through the input reader:
// Link 0 and route, titles, symbols, atom lines with ONIOM fields,
// translation vectors, connectivity, secondary structure and redundant
// coordinates. Seeds: tests/data/io/kcom.
#include "fuzzsupport.h"

#include "io/engine/connectionkcom.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteFuzzInput(data, size, QStringLiteral("input.com"));
    if (path.isEmpty())
        return 0;
    CConnectionKCOM reader(path, CFileOpenInfo(path, CConnectionKCOM::FileTypeCode, 0));
    return 0;
}
