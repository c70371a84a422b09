// Feeds arbitrary bytes as an MDL Mol, SD or RXN file through its reader:
// counts, fixed-column atom and bond lines, the SD molecule index and the
// reaction header. Every molecule is chosen when the file holds several.
// Seeds: tests/data/io/mdl.
#include "fuzzsupport.h"

#include "dialogs/common/selectfromlist.h"
#include "io/formats/connectionmdlmol.h"

#include <QTreeWidget>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    SetSelectFromListAnswerHook([](CSelectFromList& window) {
        if (QTreeWidget* list = window.listView())
            list->selectAll();
        return int(CSelectFromList::Okay);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteFuzzInput(data, size, QStringLiteral("input.sdf"));
    if (path.isEmpty())
        return 0;
    CConnectionMDLMol reader(path, CFileOpenInfo(path, CConnectionMDLMol::FileTypeCode, 0));
    reader.TakeResultMessage();
    return 0;
}
