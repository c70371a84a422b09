// Feeds arbitrary bytes as a PDB file through the PDB reader with every open
// option on: models, header and secondary-structure records, atom lines,
// crystal cell and symmetry copies, biological unit, residue and CONECT
// bonding. Seeds: tests/data/io/pdb.
#include "io/connectionpdb.h"

#include "dialogs/selectfromlist.h"
#include "utils/modalanswer.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "connectionpdb_fuzz";
    static char* argv[] = { name, nullptr };
    // The application lives to the end of the process: destroying it among
    // the other statics would flush settings whose store is already gone.
    static QApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    static QTemporaryDir dir;
    (void)application;
    // Every question is answered OK and every model chosen, without a person.
    SetModalAnswerHook([](QDialog&) { return 0x00000400; });
    SetSelectFromListAnswerHook([](CSelectFromList&) { return int(CSelectFromList::Okay); });
    const QString path = dir.filePath(QStringLiteral("input.pdb"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    CConnectionPDB_V2 reader(path, CFileOpenInfo(path, CConnectionPDB_V2::FileTypeCode, 0x08 | 0x10 | 0x20 | 0x40));
    reader.TakeResultMessage();
    return 0;
}
