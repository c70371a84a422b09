// Feeds arbitrary bytes as a second-engine input-data file through its
// reader: keyword, title and comment blocks, one coordinate block or the
// chain blocks of CHAIN and CHN, and the additional input. Seeds:
// tests/data/io/orlex.
#include "fuzzsupport.h"

#include "io/orlex/connectionolxdat.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteFuzzInput(data, size, QStringLiteral("input.dat"));
    if (path.isEmpty())
        return 0;
    CConnectionOlxDat reader(path, CFileOpenInfo(path, CConnectionOlxDat::FileTypeCode, 0));
    return 0;
}
