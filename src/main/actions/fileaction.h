#ifndef VELORIX_MAIN_ACTIONS_FILEACTION_H
#define VELORIX_MAIN_ACTIONS_FILEACTION_H

#include "dialogs/common/fileopeninfo.h"
#include "dialogs/preferences/prefdialog.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class CConnection;
class CError;
class CGLViewWidget;
class CGraphicView;
class CMolGroup;
class CMolecule;
class QAction;
class QMenu;
class QPrinter;
class QToolBar;
class TAccel;

// The main window's File menu: owns the File commands, puts them into menus,
// the "file_toolbar" tool bar and other windows' shortcut sets, keeps their
// enabled state in step with the active view, and carries them out. Its
// LoadFile is the one road by which a file becomes molecules in molecule
// groups: Open, the recent and related files, Refresh, drops, the command
// line and finished jobs all end there.
//
// The implementation is spread over files by concern: fileaction.cpp
// (actions, menus, enabled states), fileactionload.cpp (loading and the file
// lists), fileactioncommands.cpp (New, Save, Save Temp Files,
// Preferences, Exit), fileactionimage.cpp (Save Image File, Print) and
// fileactionmovie.cpp (Save Movie).
class CFileAction : public QObject
{
    Q_OBJECT

public:
    // The preferences dialog, none before the first Preferences.
    CPrefDialog* PrefDialog() const { return m_PrefDialog.data(); }
    // Where LoadFile puts the structures of a file.
    enum LoadTarget {
        SeparateGroups = 0,     // a new group per file (per structure when the reader asks)
        SingleGroup = 1,        // a new group for the file
        AppendToMolecule = 2,   // appended to the active molecule
        AddToGroup = 3,         // new molecules of the active view's group
        SingleMolecule = 4,     // one new molecule in a new group
        ReplaceGroup = 5,       // a new group replaces the active view's (Refresh)
    };

    CFileAction(QObject* parent, const char* name);
    ~CFileAction() override;

    // Fills a menu: New, Open, Recent and Related Files (items 3 and 4),
    // Refresh, Save, Save Temp Files, Print, Save Image File, Save Movie,
    // Preferences and, with exit, Exit.
    void AddToMenu(QMenu* menu, bool withExit);
    void AddRecentFilesMenu(QMenu* menu);
    void AddRelatedFilesMenu(QMenu* menu);
    void AddToToolBar(QToolBar* toolBar);
    void AddAccelerators(TAccel* accelerators);

    // Reads the file into molecule groups by target; file type 0 lets the
    // name decide. True when at least one structure was read and placed.
    bool LoadFile(const QString& name, CFileOpenInfo info, int fileType, int target, bool warnIncomplete);
    // Asks for files and loads them; true when at least one loaded.
    bool OpenFiles(CFileOpenInfo info, int target, const QString& startFile);
    // A new group with one new molecule, or null while the command is off.
    CMolecule* NewMolGroup();
    // A new molecule in the active view's group, or null.
    CMolecule* AddToMolGroup();

    QAction* ExitAction() const { return m_ExitAction; }
    QAction* Action(const char* objectName) const;
    // Image and printer output of one view (fileactionimage.cpp); nothing for no view.
    void SaveImage(CGLViewWidget* view);
    void Print(CGLViewWidget* view);

public slots:
    void Exit();
    void LoadIcons();
    void New0Slot();
    void New1Slot();
    void Open();
    void Preferences();
    void PrintSlot();
    void Refresh();
    void Save();
    void SaveImageSlot();
    void SaveMovieFileSlot();
    void SaveMovieFrameFilesSlot();
    void SaveMovieBothSlot();
    void SaveMovieSlot(int kind);
    void Update();

protected slots:
    void CheckRecentFilesSlot();
    void LoadRecentFilesMenuSlot();
    void RecentFilesButtonSlot();
    void RecentFileSlot(int id);
    void CheckRelatedFilesSlot();
    void LoadRelatedFilesMenuSlot();
    void RelatedFilesButtonSlot();
    void RelatedFilesSlot(int id);
    void SaveTempFileGroupSlot();

private:
    void CreateActions();
    QAction* NewAction(const char* objectName, const char* menuText, const char* text, const QKeySequence& key,
                       void (CFileAction::*slot)());
    // The active view window's molecule offers its related files.
    bool RelatedFilesOffered() const;
    // Step 11 of LoadFile: shows the error, offers to view the file and
    // undoes what the failed call built.
    void FailLoad(std::unique_ptr<CError> error, const QString& name, int fileType, CGraphicView* createdView,
                  CMolGroup* createdGroup, CConnection* connection);
    // Places the n structures of a connection that read without error.
    bool PlaceStructures(CConnection* connection, int target, CGraphicView*& view, CMolGroup*& group,
                         CGraphicView** createdView, CMolGroup** createdGroup);
    // Whether a molecule of the group is modified or being modified.
    static bool GroupHasEdits(const CMolGroup* group);

    QAction* m_ExitAction = nullptr;
    QAction* m_NewAction = nullptr; // a group: its members are in its menu
    QAction* m_New0Action = nullptr;
    QAction* m_New1Action = nullptr;
    QAction* m_OpenAction = nullptr;
    QAction* m_PreferencesAction = nullptr;
    QAction* m_PrintAction = nullptr;
    QAction* m_SaveAction = nullptr;
    QAction* m_SaveImageAction = nullptr;
    QAction* m_SaveMovieAction = nullptr; // a group
    QAction* m_SaveMovieFileAction = nullptr;
    QAction* m_SaveMovieFrameFilesAction = nullptr;
    QAction* m_SaveMovieBothAction = nullptr;
    QAction* m_SaveTempFileGroupAction = nullptr;
    QAction* m_RefreshAction = nullptr;
    QPointer<CPrefDialog> m_PrefDialog; // made on the first Preferences, then kept
    std::unique_ptr<QPrinter> m_Printer; // made on the first print, then kept with the user's choices
};

// Gives a molecule made rather than read the record of a new file-less
// generic connection, which takes the molecule's geometry: call it before
// the atoms go in. False when no connection could be opened or it offered
// no record; such a connection is closed again at once.
bool AttachGenericConnection(CMolecule* molecule);

#endif
