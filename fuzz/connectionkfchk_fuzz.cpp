// Feeds arbitrary bytes as a formatted checkpoint through its reader: the
// pre-scan with its counters, every section of the parse, the molecular-model
// and PDB sections and the multi-geometry arrays, read with the
// intermediate-geometry option. Seeds: tests/data/io/kfchk. Questions (the
// trajectory prompt, boxes) are answered "closed unanswered".
#include "fuzzsupport.h"

#include "io/engine/connectionkfchk.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteFuzzInput(data, size, QStringLiteral("input.fchk"));
    if (path.isEmpty())
        return 0;
    CConnectionKFCHK reader(path, CFileOpenInfo(path, CConnectionKFCHK::FileTypeCode, 1), false);
    reader.TakeResultMessage();
    return 0;
}
