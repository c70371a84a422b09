#ifndef VELORIX_FUZZ_FUZZSUPPORT_H
#define VELORIX_FUZZ_FUZZSUPPORT_H

#include "utils/core/modalanswer.h"

#include <QApplication>
#include <QFile>
#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>
#include <memory>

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

// The input as a new file of its own: created exclusively, readable and
// writable by this user only, so that no other process can read it or put
// another file in its place; removed with the object. Null when it cannot be
// written.
inline std::unique_ptr<QTemporaryFile> WritePrivateFuzzInput(const std::uint8_t* data, std::size_t size,
                                                             const QString& suffix)
{
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/velorix-fuzz-XXXXXX") + suffix);
    if (!file->open() || file->write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)
        || !file->flush())
        return nullptr;
    return file;
}

#endif
