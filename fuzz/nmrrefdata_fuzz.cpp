// Feeds arbitrary bytes to the reference-shielding loader as the "nmr.data"
// file. Seeds: tests/data/io/nmr.
#include "fuzzsupport.h"

#include "io/results/nmrrefdata.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteFuzzInput(data, size, QStringLiteral("nmr.data"));
    if (path.isEmpty())
        return 0;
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
