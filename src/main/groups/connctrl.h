#ifndef VELORIX_MAIN_GROUPS_CONNCTRL_H
#define VELORIX_MAIN_GROUPS_CONNCTRL_H

#include "dialogs/common/fileopeninfo.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class CConnection;
class CError;
class CMolecule;

// The open-file list: the program's record of the files it has read. It owns
// the open file connections (the readers whose results molecules still use),
// counts which molecules use each, and closes a connection when its last
// molecule lets go of it. It also keeps the directories of detached engine
// jobs and the recent-file list, most recent first, read from the settings
// store when the list is made and written back at exit.
class CConnCtrl : public QObject
{
    Q_OBJECT

public:
    // Makes the reader of a file-type code; it has read its file when it is
    // returned. Null when no reader of that code exists.
    using ReaderFactory
        = std::function<std::unique_ptr<CConnection>(int fileType, const QString& name, const CFileOpenInfo& info,
                                                     bool warnIncomplete)>;

    explicit CConnCtrl(QObject* parent = nullptr);
    ~CConnCtrl() override;

    // Opens a file through the reader of its code (a generic connection when
    // generic is set or no name and code are given). On success the reader
    // joins the list, *connection receives it and SigNewConnCreated is
    // emitted; otherwise the error is returned for the caller to report and
    // *connection is null. The outcome shows in the main window's status bar;
    // with addToRecent a named file enters the recent files, also when it
    // failed to load.
    std::unique_ptr<CError> LoadFile(const QString& name, const CFileOpenInfo& info, int fileType, bool generic,
                                     CConnection** connection, bool addToRecent, bool warnIncomplete);
    // The readers that LoadFile makes (the program's table by default); tests
    // give a reader of their own.
    void SetReaderFactory(ReaderFactory factory);

    bool Contains(const CConnection* connection) const;
    int ConnectionCount() const { return int(m_Connections.size()); }
    CConnection* CurrentConnection() const { return m_Current; }
    // One more reference from the molecule to the connection of its result.
    void AddMoleculeReference(CMolecule* molecule);
    // How many references molecules hold to the connection.
    int MoleculeReferenceCount(const CConnection* connection) const;
    // Drops one reference of the molecule to its result's connection, closes
    // the connection when none is left (and it may be deleted on release),
    // and detaches the result from the connection in every case.
    void ReleaseMolecule(CMolecule* molecule, bool clearTempDir);
    // Announces, removes and deletes the connection.
    void CloseConnection(CConnection* connection, bool clearTempDir);

    // Directories of engine jobs detached from their molecule while running;
    // their files stay when their connections close.
    void AddDetachedJobDirectory(const QString& directory);
    QStringList DetachedJobDirectories() const { return m_DetachedJobDirectories; }

    // Puts an existing file at the front of the recent files (moving its entry
    // when it is there already, else dropping the oldest entry when the list is
    // full). Files of the run's temporary directory never enter; files of a
    // temporary job directory only when allowed.
    void AddRecentFile(const QString& name, int fileType, int openFlags, bool allowTempJobDirs);

    // The absolute directory of the most recent file that still exists, or
    // empty; entries in front of it whose file or directory is gone are
    // dropped.
    QString RecentDirectory();

    // The recent files after dropping those whose file or directory is gone.
    std::vector<CFileOpenInfo> RecentFiles();

    // Stores the recent-file list in the settings.
    void WriteRecentFiles();

    // A file of open connections was moved (old name to new name): every
    // connection of that file or path follows it.
    void FileRenamed(const QString& oldName, const QString& newName);

signals:
    void SigNewConnCreated(CConnection* connection);
    void ConnClosing(CConnection* connection);

private:
    void ReadRecentFiles();
    // Deletes the files and the directory of a finished quick-launch job
    // whose last open file closed, unless the job was detached or another
    // result of it is still open.
    void ClearJobDirectory(const QString& fileName);
    // ReleaseMolecule; a closing molecule keeps its connections to the file,
    // which go with it.
    void Release(CMolecule* molecule, bool clearTempDir, bool disconnectMolecule);

    std::vector<CFileOpenInfo> m_RecentFiles;
    std::vector<std::unique_ptr<CConnection>> m_Connections; // in loading order
    CConnection* m_Current = nullptr;
    // The molecule references per connection: a count, so that placing and
    // closing thousands of molecules of one file stays linear.
    std::unordered_map<const CConnection*, int> m_MoleculeReferences;
    QStringList m_DetachedJobDirectories;
    ReaderFactory m_ReaderFactory;

    // Every molecule group reports its molecules' coming and going here.
public slots:
    void SlotNewMolCreated(CMolecule* molecule);
    void SlotMolClosing(CMolecule* molecule);
    // The preferences changed: a lowered "Maximum Recent Files" drops the
    // oldest entries until the list fits.
    void RegUpdatedSlot();
};

// The single open-file list, a child of the application object.
CConnCtrl* GlobalConnCtrl();

#endif
