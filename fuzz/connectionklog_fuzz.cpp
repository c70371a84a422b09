// Feeds arbitrary bytes as an engine log through the log reader: the
// partition scan and numbering, geometry blocks, vibrations, charges,
// orbitals, archive entries, spectra, paths, scans and trajectories.
// Seeds: tests/data/io/klog. Questions (the trajectory prompt, boxes) are
// answered "closed unanswered".
#include "io/connectionklog.h"
#include "utils/modalanswer.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "connectionklog_fuzz";
    static char* argv[] = { name, nullptr };
    // The application lives to the end of the process: destroyed among the
    // other statics it would free the font cache after its thread storage.
    static QApplication* application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* made = new QApplication(argc, argv);
        SetModalAnswerHook([](QDialog&) { return 0; });
        return made;
    }();
    (void)application;
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("input.log"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    CConnectionKLOG reader(path, CFileOpenInfo(path, CConnectionKLOG::FileTypeCode, 1));
    return 0;
}
