// The open connections of the open-file list: loading a file through its
// reader, the molecules that use each connection, and closing.

#include "main/groups/connctrl.h"

#include "io/connection/connection.h"
#include "io/connection/connectionfactory.h"
#include "io/connection/loadnote.h"
#include "io/results/resultdata.h"
#include "main/app/gapp.h"
#include "main/window/appwindow.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/error.h"
#include "utils/text/filetype.h"
#include "utils/text/fileutil.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// A file that loaded but not whole says so for longer than the plain "done".
constexpr int ConnCtrlLoadNoteTime = 10000;

// The status text shown while the reader of a code reads; none for codes
// without a reader.
QString LoadingMessage(int fileType)
{
    switch (fileType) {
    case 5:
        return QStringLiteral("Loading COM File ...");
    case 6:
        return QStringLiteral("Loading LOG File ...");
    case 7:
        return QStringLiteral("Loading CHK File ...");
    case 8:
        return QStringLiteral("Loading FCHK File ...");
    case 9:
        return QStringLiteral("Loading CUBE File ...");
    case 11:
        return QStringLiteral("Loading PDB File ...");
    case 19:
        return QStringLiteral("Loading MDL File ...");
    case 20:
        return QStringLiteral("Loading Sybyl Mol2 File ...");
    case 21:
        return QStringLiteral("Loading CIF File ...");
    default:
        return QString();
    }
}

// The absolute name without its last extension, for comparing the files of
// one job whatever their extension.
QString WithoutExtension(const QString& name)
{
    QString stripped = QDir::cleanPath(QFileInfo(name).absoluteFilePath());
    ChangeFileExtension(stripped, QString());
    return stripped;
}

// A name as renames compare it: native separators, no surrounding blanks.
QString RenameKey(const QString& name)
{
    return QDir::toNativeSeparators(name).trimmed();
}

void ShowStatus(const QString& text, int timeout)
{
    if (AppWindow* window = ExistingAppWindow())
        window->StatusMessage(text, timeout);
}

} // namespace

CConnCtrl::~CConnCtrl()
{
    while (!m_Connections.empty())
        CloseConnection(m_Connections.front().get(), true);
    m_MoleculeReferences.clear();
    m_DetachedJobDirectories.clear();
    m_RecentFiles.clear();
}

void CConnCtrl::SetReaderFactory(ReaderFactory factory)
{
    m_ReaderFactory = std::move(factory);
}

std::unique_ptr<CError> CConnCtrl::LoadFile(const QString& name, const CFileOpenInfo& info, int fileType,
                                            bool generic, CConnection** connection, bool addToRecent,
                                            bool warnIncomplete)
{
    if (connection)
        *connection = nullptr;
    std::unique_ptr<CError> error;
    std::unique_ptr<CConnection> reader;
    bool constructed = false;
    if (generic) {
        reader = std::make_unique<CConnectionGEN>(info, warnIncomplete);
        constructed = true;
    } else if (name.isEmpty()) {
        error = CreateError(QStringLiteral("Failed to load file:  no file name."), CError::Error);
    } else if (fileType == 0) {
        error = CreateError(QStringLiteral("Failed to load file:  unknown file type."), CError::Error);
    } else if (LoadingMessage(fileType).isEmpty()) {
        error = CreateError(QStringLiteral("Failed to load file:  unknown file type"), CError::Error);
    } else {
        ShowStatus(LoadingMessage(fileType), -1);
        reader = m_ReaderFactory ? m_ReaderFactory(fileType, name, info, warnIncomplete)
                                 : NewConnection(fileType, name, info, warnIncomplete);
        constructed = true;
    }

    CConnection* loaded = nullptr;
    if (constructed) {
        if (!reader) {
            error = CreateError(QStringLiteral("Failed to load file."), CError::Error);
        } else {
            // A last warning alone is shown by the reader's outcome and is no
            // failure.
            error = reader->TakeResultMessage();
            if (!error) {
                loaded = reader.get();
                m_Connections.push_back(std::move(reader));
                m_Current = loaded;
            }
        }
    }
    if (connection)
        *connection = loaded;

    if (error)
        ShowStatus(error->GetFullText(), 2000);
    else if (!ConnectionLoadNote(loaded).isEmpty())
        ShowStatus(ConnectionLoadNote(loaded), ConnCtrlLoadNoteTime);
    else if (!generic)
        ShowStatus(QStringLiteral("Done loading file"), 2000);
    if (!generic && addToRecent)
        AddRecentFile(name, fileType, info.Flags(), false);
    if (error)
        return error;
    if (loaded)
        emit SigNewConnCreated(loaded);
    return nullptr;
}

bool CConnCtrl::Contains(const CConnection* connection) const
{
    return connection
        && std::any_of(m_Connections.begin(), m_Connections.end(),
                       [connection](const std::unique_ptr<CConnection>& open) { return open.get() == connection; });
}

void CConnCtrl::AddMoleculeReference(CMolecule* molecule)
{
    const CResultData* result = molecule ? molecule->ResultData() : nullptr;
    if (result && result->Connection())
        ++m_MoleculeReferences[result->Connection()];
}

int CConnCtrl::MoleculeReferenceCount(const CConnection* connection) const
{
    const auto found = m_MoleculeReferences.find(connection);
    return found == m_MoleculeReferences.end() ? 0 : found->second;
}

void CConnCtrl::ReleaseMolecule(CMolecule* molecule, bool clearTempDir)
{
    Release(molecule, clearTempDir, true);
}

void CConnCtrl::Release(CMolecule* molecule, bool clearTempDir, bool disconnectMolecule)
{
    CResultData* result = molecule ? molecule->ResultData() : nullptr;
    if (!result)
        return;
    CConnection* connection = result->Connection();
    if (!connection)
        return;
    const auto reference = m_MoleculeReferences.find(connection);
    if (reference != m_MoleculeReferences.end() && --reference->second <= 0)
        m_MoleculeReferences.erase(reference);
    // The record goes on without its file's reader, which may be deleted now;
    // the molecule no longer follows renames of that file.
    result->SetConnection(nullptr);
    // A search through every molecule that follows the file: only for a
    // molecule that stays.
    if (disconnectMolecule)
        QObject::disconnect(connection, nullptr, molecule, nullptr);
    if (MoleculeReferenceCount(connection) == 0 && connection->DeleteWhenReleased() && Contains(connection))
        CloseConnection(connection, clearTempDir);
}

void CConnCtrl::CloseConnection(CConnection* connection, bool clearTempDir)
{
    const QString fileName = connection ? connection->FileName(true) : QString();
    const auto open = std::find_if(m_Connections.begin(), m_Connections.end(),
                                   [connection](const std::unique_ptr<CConnection>& c) { return c.get() == connection; });
    if (open == m_Connections.end())
        return;
    emit ConnClosing(connection);
    // Taken out of the list before it is deleted, so that nothing its
    // deletion triggers finds it listed.
    std::unique_ptr<CConnection> closing = std::move(*open);
    const auto next = m_Connections.erase(open);
    if (m_Current == connection) {
        if (next != m_Connections.end())
            m_Current = next->get();
        else
            m_Current = m_Connections.empty() ? nullptr : m_Connections.back().get();
    }
    m_MoleculeReferences.erase(connection);
    closing.reset();
    if (clearTempDir && !fileName.isEmpty() && GApp::IsInTempJobDir(fileName))
        ClearJobDirectory(fileName);
}

void CConnCtrl::ClearJobDirectory(const QString& fileName)
{
    const QString directory = QFileInfo(fileName).absolutePath();
    for (const QString& detached : m_DetachedJobDirectories)
        if (SameDirectory(detached, directory))
            return;
    const QString base = WithoutExtension(fileName);
    for (const std::unique_ptr<CConnection>& other : m_Connections) {
        const QString otherName = other->FileName(true);
        if (WithoutExtension(otherName).compare(base, Qt::CaseInsensitive) == 0)
            return; // another result of the same job is still open
        // A file of another name open from there (a molecule saved into the
        // job directory) would be deleted under its reader.
        if (!otherName.isEmpty() && SameDirectory(QFileInfo(otherName).absolutePath(), directory))
            return;
    }
    QDir dir(directory);
    ClearDirectory(&dir);
    GApp::RemoveTempJobDir(directory);
    if (SameDirectory(QDir::currentPath(), directory)) {
        const QString recent = RecentDirectory();
        QDir::setCurrent(recent.isEmpty() ? GApp::AppExeDir() : recent);
    }
    QDir().rmdir(directory);
}

void CConnCtrl::FileRenamed(const QString& oldName, const QString& newName)
{
    const QString key = RenameKey(oldName);
    // Copied first: a renamed connection may make molecules act at once.
    std::vector<CConnection*> connections;
    for (const std::unique_ptr<CConnection>& connection : m_Connections)
        connections.push_back(connection.get());
    for (CConnection* connection : connections) {
        if (RenameKey(connection->FileName(true)) == key || RenameKey(connection->FilePath()) == key)
            connection->Rename(newName);
    }
}

void CConnCtrl::AddDetachedJobDirectory(const QString& directory)
{
    if (!directory.isEmpty() && !m_DetachedJobDirectories.contains(directory))
        m_DetachedJobDirectories.append(directory);
}
