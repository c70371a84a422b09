// Feeds arbitrary bytes as a Sybyl Mol2 file through its reader: the
// molecule index, counts, atom and bond sections, atom and bond types. Every
// molecule is chosen when the file holds several; inputs of odd length keep
// lone pairs. Seeds: tests/data/io/mol2.
#include "dialogs/selectfromlist.h"
#include "io/connectionsybylmol2.h"
#include "utils/modalanswer.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstddef>
#include <cstdint>

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) { }

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the settings store it owns must outlive its statics.
    static QApplication* app = new QApplication(*argc, *argv);
    Q_UNUSED(app)
    qInstallMessageHandler(Quiet);
    SetModalAnswerHook([](QDialog&) { return 0; });
    SetSelectFromListAnswerHook([](CSelectFromList& window) {
        if (QTreeWidget* list = window.listView())
            list->selectAll();
        return int(CSelectFromList::Okay);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.mol2"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const int flags = size % 2 ? CConnectionSybylMol2::LonePairsOption : 0;
    CConnectionSybylMol2 reader(path, CFileOpenInfo(path, CConnectionSybylMol2::FileTypeCode, flags));
    reader.TakeResultMessage();
    return 0;
}
