// Feeds arbitrary bytes as an MDL Mol, SD or RXN file through its reader:
// counts, fixed-column atom and bond lines, the SD molecule index and the
// reaction header. Every molecule is chosen when the file holds several.
// Seeds: tests/data/io/mdl.
#include "dialogs/selectfromlist.h"
#include "io/connectionmdlmol.h"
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
    const QString path = dir.filePath(QStringLiteral("input.sdf"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    CConnectionMDLMol reader(path, CFileOpenInfo(path, CConnectionMDLMol::FileTypeCode, 0));
    reader.TakeResultMessage();
    return 0;
}
