#ifndef VELORIX_FUZZ_FUZZSUPPORT_H
#define VELORIX_FUZZ_FUZZSUPPORT_H

#include "utils/core/modalanswer.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// Makes the one application a target needs: the offscreen platform, settings
// in a directory of their own, no log lines, every question closed
// unanswered. Never destroyed: destroyed among the other statics it would
// flush settings whose store is already gone, and free the font cache after
// its thread storage.
inline void PrepareFuzzApplication(int* argc, char*** argv)
{
    static QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* application = new QApplication(*argc, *argv);
    (void)application;
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    SetModalAnswerHook([](QDialog&) { return 0; });
}

// The input as a file of this name in a private temporary directory, since
// the readers read files; empty when it cannot be written.
inline QString WriteFuzzInput(const std::uint8_t* data, std::size_t size, const QString& name)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        return QString();
    return path;
}

#endif
