// Feeds arbitrary bytes as a custom fragment file to the record's header
// reader, then rewrites the header line of that file. Seeds: the fragment
// files under data/ (rings, rgroups).
#include "fuzzsupport.h"

#include "dialogs/builder/fragmentdata.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteFuzzInput(data, size, QStringLiteral("x.y.frg"));
    if (path.isEmpty())
        return 0;
    CFragmentData record(path);
    record.DisplayName(true);
    record.m_Name += QStringLiteral("\n");
    record.WriteHeaderLine();
    CFragmentData again(path);
    (void)again;
    return 0;
}
