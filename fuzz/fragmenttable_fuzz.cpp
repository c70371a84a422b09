// Feeds arbitrary bytes to the fragment table reader, as a ".ftb" table when
// the first byte is even and as an ".eftb" element table otherwise, then
// runs the look-ups and item texts the palettes use. Seeds: the tables under
// data/ (elements, rings, rgroups, biofrags).
#include "fuzzsupport.h"

#include "dialogs/builder/fragmenttable.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const bool elementTable = size > 0 && (data[0] & 1) != 0;
    const QString path =
        WriteFuzzInput(data, size, elementTable ? QStringLiteral("table.eftb") : QStringLiteral("table.ftb"));
    if (path.isEmpty())
        return 0;
    CFragmentTable table(path, true, true);
    for (int i = 0; i < table.ItemCount(); ++i) {
        CFragmentTableItem* item = table.ItemAt(i);
        item->m_AtomicNumber = 8;
        item->Name();
        item->Description();
    }
    for (int element = 0; element <= table.ElementCount() + 1 && element < 200; ++element) {
        table.SetElement(element);
        table.CurrentPosition(element);
        table.Item(element, 0);
        table.SetCurrentItem(element, 0);
    }
    return 0;
}
