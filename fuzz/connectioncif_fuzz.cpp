// Feeds arbitrary bytes as a CIF file through the crystal-structure reader: the
// block scan and choice, cell and symmetry tags, symmetry-operator and
// atom-site loops, expansion to the full cell. Seeds: tests/data/io/cif.
#include "fuzzsupport.h"

#include "dialogs/common/selectfromlist.h"
#include "io/formats/connectioncif.h"

#include <QDialog>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    // Every question is answered OK and every block chosen, without a person.
    SetModalAnswerHook([](QDialog&) { return 0x00000400; });
    SetSelectFromListAnswerHook([](CSelectFromList&) { return int(CSelectFromList::Okay); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteFuzzInput(data, size, QStringLiteral("input.cif"));
    if (path.isEmpty())
        return 0;
    CConnectionCIF reader(path, CFileOpenInfo(path, CConnectionCIF::FileTypeCode, 0));
    reader.TakeResultMessage();
    return 0;
}
