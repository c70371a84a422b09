#ifndef VELORIX_MAIN_ACTIONS_WINDOWACTION_H
#define VELORIX_MAIN_ACTIONS_WINDOWACTION_H

#include <QList>
#include <QObject>
#include <QStringList>

class CMolGroup;
class QAction;
class QMenu;
class QToolBar;
class TAccel;

// The Windows menu: arranges, steps through, raises and closes the molecule
// view windows of the visible groups, shows or hides whole groups, and lists
// the open view windows so that one can be activated. The main window fills
// its "&Windows" menu and "Windows" tool bar with it; a view's own pop-up
// menu uses the same filling without the main window's flag.
class CWindowAction : public QObject
{
    Q_OBJECT

public:
    CWindowAction(QObject* parent, const char* name);

    // Molecule Groups submenu, Minimize All, Restore, Restore All, Close
    // (main window only), Close All ("Close &All Others" elsewhere),
    // Previous, Next, Cascade, Tile and the list of view windows.
    void AddToMenu(QMenu* menu, bool mainWindow);
    void AddMolGroupMenu(QMenu* menu);
    void AddViewList(QMenu* menu);
    void AddToToolBar(QToolBar* toolBar);
    void AddAccelerators(TAccel* accelerators);

    QAction* Action(const char* objectName) const;
    // The captions listed at the end of the menu, in item-id order.
    const QStringList& ListedViews() const { return m_ListedViews; }
    const QList<CMolGroup*>& VisibleGroups() const { return m_VisibleGroups; }

public slots:
    void Cascade();
    void Close();
    void CloseAll();
    void LoadIcons();
    void MinimizeAll();
    void Next();
    void Previous();
    void Restore();
    void RestoreAll();
    void Tile();
    void Update();
    void UpdateVisibleMG();

protected slots:
    void LoadMolGroupMenu();
    void MolGroupMenu(int id);
    void LoadViewItems();
    void ViewItem(int id);

private:
    QAction* NewAction(const char* objectName, const char* menuText, const char* description,
                       const QKeySequence& key, void (CWindowAction::*slot)());
    // Close and Close All from the active view: Close is off while the
    // view's own pop-up menu runs, and Close All then reads "Close &All
    // Others".
    void UpdateCloseActions();
    // "Show &All" and "Show &None" from the checked group entries.
    static void UpdateShowAllNone(QMenu* menu);

    QAction* m_Cascade = nullptr;
    QAction* m_Close = nullptr;
    QAction* m_CloseAll = nullptr;
    QAction* m_MinimizeAll = nullptr;
    QAction* m_Restore = nullptr;
    QAction* m_RestoreAll = nullptr;
    QAction* m_Next = nullptr;
    QAction* m_Previous = nullptr;
    QAction* m_Tile = nullptr;
    QList<CMolGroup*> m_VisibleGroups; // not owned
    QStringList m_ListedViews;
    bool m_Busy = false;
    QMenu* m_TriggeredMenu = nullptr; // the submenu whose entry was chosen, during MolGroupMenu
};

#endif
