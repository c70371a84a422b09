// File names of a connection: its own, its checkpoint's, the companion files
// of its calculation and which of them are temporary.
#include "io/connection/connection.h"

#include "dialogs/setup/link0data.h"
#include "io/results/duvarresultdata.h"
#include "main/app/gapp.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"

#include <QFileInfo>

namespace {

// Takes the name by value, so the in-place change lands on a copy and the caller's string stays as
// it was.
QString WithExtension(QString name, const QString& extension)
{
    ChangeFileExtension(name, extension);
    return name;
}

QString WithTypeExtension(QString name, int fileType)
{
    ChangeFileExtensionByType(name, fileType);
    return name;
}

void AddIfExists(QStringList& files, const QString& name)
{
    if (::FileExists(name))
        files.append(name);
}

} // namespace

QString CConnection::FileName(bool fullPath) const
{
    return fullPath ? m_FilePath : QFileInfo(m_FilePath).fileName();
}

QString CConnection::CheckpointFileName(bool fullPath) const
{
    // Only derives a name, by swapping in the extension of type 7; nothing here checks that such a
    // file exists.
    return WithTypeExtension(FileName(fullPath), 7);
}

QString CConnection::FilePath() const
{
    return m_FilePath;
}

bool CConnection::FileExists() const
{
    // The :: picks the global function; inside the class the bare name finds this member, which
    // takes no argument.
    return m_File && ::FileExists(m_FilePath);
}

bool CConnection::CanViewFile() const
{
    switch (m_FileType) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 8: case 9: case 11: case 19: case 20: case 21:
        return FileExists() && QFileInfo(m_FilePath).isReadable();
    default:
        return false;
    }
}

bool CConnection::CanStreamFile() const
{
    // Leaves types 1, 2, 3, 5 and 6. Unlike CanViewFile, the test below also turns down a file
    // that this connection holds open.
    if (m_FileType < 1 || m_FileType > 6 || m_FileType == 4)
        return false;
    return m_File && !m_File->isOpen() && ::FileExists(m_FilePath) && QFileInfo(m_FilePath).isReadable();
}

bool CConnection::IsTempFile() const
{
    return ::IsTempFile(m_FilePath) || GApp::IsInTempJobDir(m_FilePath);
}

QStringList CConnection::TempFiles() const
{
    QStringList files;
    if (!IsTempFile())
        return files;
    // Each companion is tested by itself, because it may lie outside the temporary place of the
    // main file.
    for (const QString& file : RelatedFiles()) {
        if (::IsTempFile(file) || GApp::IsInTempJobDir(file))
            files.append(file);
    }
    return files;
}

QStringList CConnection::RelatedFiles() const
{
    QStringList files;
    const QString name = FileName(true);
    if (m_FileType >= 1 && m_FileType <= 4) {
        if (!::FileExists(name))
            return files;
        files.append(name);
        // Types 1 to 4 are companions of one another: for type 2 the list is the file itself, then
        // types 1, 3 and 4 where they exist.
        for (int type : { 1, 3, 2, 4 }) {
            if (type != m_FileType)
                AddIfExists(files, WithTypeExtension(name, type));
        }
        return files;
    }
    if (m_FileType < 5 || m_FileType > 8)
        return files;
    if (!::FileExists(name))
        return files;
    files.append(name);
    if (m_FileType != 5) {
        AddIfExists(files, WithExtension(name, QStringLiteral(".kjf")));
        AddIfExists(files, WithExtension(name, QStringLiteral(".com")));
    }
    if (m_FileType != 6)
        AddIfExists(files, WithTypeExtension(name, 6));

    QString candidate = name;
    CResultData* record = m_CurrentRecord ? m_CurrentRecord : (m_Records.empty() ? nullptr : m_Records.front());
    // Just types 5 and 6 get this far. Their link0 data can name a checkpoint with another base
    // name, and the searches for types 7 and 8 and for .fchk then start from that name.
    if (record && record->AsDuvarResultData() && m_FileType != 7 && m_FileType != 8) {
        candidate = WIN32::GetShortPathName(
            CLink0Data::CheckpointFileOfInput(record->AsDuvarResultData()->link0, m_FilePath), false, true);
    }
    if (m_FileType != 7) {
        const QString checkpoint = WithTypeExtension(candidate, 7);
        if (::FileExists(checkpoint)) {
            files.append(checkpoint);
        } else {
            // With no checkpoint at the derived path, the same file name is tried in the scratch
            // directory. An empty directory is skipped, since "/" plus the name would point at the
            // root.
            const QString scratch = GApp::DuvarScrDir();
            if (!scratch.isEmpty())
                AddIfExists(files, WIN32::GetShortPathName(scratch + QLatin1Char('/') + QFileInfo(checkpoint).fileName(),
                                                           false, true));
        }
    }
    if (m_FileType != 8) {
        AddIfExists(files, WithTypeExtension(candidate, 8));
        AddIfExists(files, WithExtension(candidate, QStringLiteral(".fchk")));
    }
    return files;
}

void CConnection::Rename(const QString& newPath)
{
    // Saved before m_FilePath is overwritten, because the signal carries both paths. It is emitted
    // last, so its receivers find the new path and the new JFile in place. This method does not
    // itself move the file on disk.
    const QString oldPath = m_FilePath;
    m_FilePath = newPath;
    if (m_File && m_File->isOpen())
        m_File->close();
    m_File = std::make_unique<JFile>(newPath);
    emit FileRenamedSignal(oldPath, newPath);
}
