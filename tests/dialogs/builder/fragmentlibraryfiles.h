// Files of a custom fragment library laid out by the tests of its window.

#ifndef VELORIX_TESTS_DIALOGS_BUILDER_FRAGMENTLIBRARYFILES_H
#define VELORIX_TESTS_DIALOGS_BUILDER_FRAGMENTLIBRARYFILES_H

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

namespace fragmentlibrary {

// Writes text to path, making its folders; age in seconds before now sets
// the library's reading order (newest first).
inline QString WriteAgedFile(const QString& path, const QByteArray& text, int age)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime);
    return path;
}

inline QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace fragmentlibrary

#endif
