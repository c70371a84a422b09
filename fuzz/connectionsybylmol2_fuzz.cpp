// Feeds arbitrary bytes as a Sybyl Mol2 file through its reader: the
// molecule index, counts, atom and bond sections, atom and bond types. Every
// molecule is chosen when the file holds several; inputs of odd length keep
// lone pairs. Seeds: tests/data/io/mol2.
#include "fuzzsupport.h"

#include "dialogs/common/selectfromlist.h"
#include "io/formats/connectionsybylmol2.h"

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
    const QString path = WriteFuzzInput(data, size, QStringLiteral("input.mol2"));
    if (path.isEmpty())
        return 0;
    const int flags = size % 2 ? CConnectionSybylMol2::LonePairsOption : 0;
    CConnectionSybylMol2 reader(path, CFileOpenInfo(path, CConnectionSybylMol2::FileTypeCode, flags));
    reader.TakeResultMessage();
    return 0;
}
