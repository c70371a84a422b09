// Feeds arbitrary bytes as an engine log through the log reader: the
// partition scan and numbering, geometry blocks, vibrations, charges,
// orbitals, archive entries, spectra, paths, scans and trajectories.
// Seeds: tests/data/io/klog. Questions (the trajectory prompt, boxes) are
// answered "closed unanswered".
#include "fuzzsupport.h"

#include "io/engine/connectionklog.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteFuzzInput(data, size, QStringLiteral("input.log"));
    if (path.isEmpty())
        return 0;
    CConnectionKLOG reader(path, CFileOpenInfo(path, CConnectionKLOG::FileTypeCode, 1));
    return 0;
}
