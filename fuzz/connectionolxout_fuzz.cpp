// Feeds arbitrary bytes as the second engine's output listing through its
// reader: the partition scan, header, geometries, series runs, the result
// block (charges, orbitals, bond orders, excited states) and normal modes.
// Seeds: fuzz/seeds/olxout. Questions (the switched-off reader's boxes) are
// answered "closed unanswered".
#include "fuzzsupport.h"

#include "io/orlex/connectionolxout.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteFuzzInput(data, size, QStringLiteral("input.out"));
    if (path.isEmpty())
        return 0;
    CConnectionOlxOut reader(path, CFileOpenInfo(path, CConnectionOlxOut::FileTypeCode, 0));
    return 0;
}
