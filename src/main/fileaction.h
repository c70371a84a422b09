#ifndef VELORIX_MAIN_FILEACTION_H
#define VELORIX_MAIN_FILEACTION_H

#include "dialogs/fileopeninfo.h"

#include <QObject>
#include <QString>

class CMolecule;
class QAction;
class QMenu;
class QToolBar;
class TAccel;

// The main window's File menu: owns the File commands and carries them out;
// every file load ends in its LoadFile. For now it holds only Exit; opening
// and loading come with the File menu's own work.
class CFileAction : public QObject
{
    Q_OBJECT

public:
    CFileAction(QObject* parent, const char* name);

    // Fills a menu; with exit it ends with a separator and Exit.
    void AddToMenu(QMenu* menu, bool withExit);
    void AddToToolBar(QToolBar* toolBar);
    void AddAccelerators(TAccel* accelerators);
    // Reads the file into molecule groups by target code; true when a
    // structure was placed. Nothing is read yet: the request only goes to
    // the debug output.
    bool LoadFile(const QString& name, CFileOpenInfo info, int fileType, int target, bool warnIncomplete);
    // A new group with one new molecule, or null while the command is off.
    CMolecule* NewMolGroup();

    QAction* ExitAction() const { return m_ExitAction; }

public slots:
    // Ends the program's event loop while Exit is enabled.
    void Exit();
    void Update();

private:
    QAction* m_ExitAction = nullptr;
};

#endif
