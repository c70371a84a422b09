// Feeds arbitrary bytes as a PDB file through the PDB reader with every open
// option on: models, header and secondary-structure records, atom lines,
// crystal cell and symmetry copies, biological unit, residue and CONECT
// bonding. Seeds: tests/data/io/pdb.
#include "fuzzsupport.h"

#include "dialogs/common/selectfromlist.h"
#include "io/formats/connectionpdb.h"

#include <QDialog>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    PrepareFuzzApplication(argc, argv);
    // Every question is answered OK and every model chosen, without a person.
    SetModalAnswerHook([](QDialog&) { return 0x00000400; });
    SetSelectFromListAnswerHook([](CSelectFromList&) { return int(CSelectFromList::Okay); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = WriteFuzzInput(data, size, QStringLiteral("input.pdb"));
    if (path.isEmpty())
        return 0;
    CConnectionPDB_V2 reader(path, CFileOpenInfo(path, CConnectionPDB_V2::FileTypeCode, 0x08 | 0x10 | 0x20 | 0x40));
    reader.TakeResultMessage();
    return 0;
}
