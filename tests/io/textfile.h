#ifndef VELORIX_TESTS_IO_TEXTFILE_H
#define VELORIX_TESTS_IO_TEXTFILE_H

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A file with the given text in a temporary folder of its own, gone with the
// object; readers are handed its path.
class TextFile
{
public:
    explicit TextFile(const QByteArray& text, const QString& name = QStringLiteral("input.txt"))
        : m_Name(name)
    {
        QFile file(Path());
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
    QString Path() const { return m_Dir.filePath(m_Name); }

private:
    QTemporaryDir m_Dir;
    QString m_Name;
};

#endif
