// Feeds arbitrary bytes as a second-engine archive through its reader:
// marker count, summary lines, keyword, title and comment blocks, atom lines
// of either input layout, data sections and the reaction grid. Seeds:
// tests/data/io/orlex.
#include "fuzzsupport.h"

#include "io/orlex/connectionolxarc.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteFuzzInput(data, size, QStringLiteral("input.arc"));
    if (path.isEmpty())
        return 0;
    CConnectionOlxArc reader(path, CFileOpenInfo(path, CConnectionOlxArc::FileTypeCode, 0));
    return 0;
}
