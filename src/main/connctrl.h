#ifndef VELORIX_MAIN_CONNCTRL_H
#define VELORIX_MAIN_CONNCTRL_H

#include "dialogs/fileopeninfo.h"

#include <QObject>
#include <QString>

#include <vector>

class CMolecule;

// The open-file list: the program's record of the files it has read. For now
// it holds the recent-file list, most recent first, read from the settings
// store when the list is made and written back at exit.
class CConnCtrl : public QObject
{
    Q_OBJECT

public:
    explicit CConnCtrl(QObject* parent = nullptr);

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

private:
    void ReadRecentFiles();

    std::vector<CFileOpenInfo> m_RecentFiles;

    // Every molecule group reports its molecules' coming and going here.
public slots:
    void SlotNewMolCreated(CMolecule* molecule);
    void SlotMolClosing(CMolecule* molecule);
};

// The single open-file list, a child of the application object.
CConnCtrl* GlobalConnCtrl();

#endif
