// Feeds arbitrary bytes as a CIF file through the crystal-structure reader: the
// block scan and choice, cell and symmetry tags, symmetry-operator and
// atom-site loops, expansion to the full cell. Seeds: tests/data/io/cif.
#include "io/connectioncif.h"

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
    static char name[] = "connectioncif_fuzz";
    static char* argv[] = { name, nullptr };
    // The application lives to the end of the process: destroying it among
    // the other statics would flush settings whose store is already gone.
    static QApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    static QTemporaryDir dir;
    (void)application;
    // Every question is answered OK and every block chosen, without a person.
    SetModalAnswerHook([](QDialog&) { return 0x00000400; });
    SetSelectFromListAnswerHook([](CSelectFromList&) { return int(CSelectFromList::Okay); });
    const QString path = dir.filePath(QStringLiteral("input.cif"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    CConnectionCIF reader(path, CFileOpenInfo(path, CConnectionCIF::FileTypeCode, 0));
    reader.TakeResultMessage();
    return 0;
}
