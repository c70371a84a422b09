#ifndef VELORIX_MAIN_ACTIONS_VIEWACTION_H
#define VELORIX_MAIN_ACTIONS_VIEWACTION_H

#include <QObject>

class CDisplayData;
class CGraphicView;
class CSyncView;
class QAction;
class QMenu;
class QToolBar;
class TAccel;

// The View menu: adds view windows, centres the molecule, opens the display
// format, shows or hides the builder palette, switches what the active view
// window draws and couples view windows that turn together. The show
// switches hold no state of their own: Update reloads them from the active
// window. One instance, a child of the main window, which also parents the
// synchronisation object made here.
class CViewAction : public QObject
{
    Q_OBJECT

public:
    CViewAction(QObject* parent, const char* name);

    void AddToMenu(QMenu* menu);
    void AddToToolBar(QToolBar* toolBar);
    void AddAccelerators(TAccel* accelerators);

    QAction* Action(const char* objectName) const;
    CSyncView* SyncView() const { return m_SyncView; }

public slots:
    void Add();
    void Center();
    void DisplayFormat();
    void LoadIcons();
    void ShowBonds(bool on);
    void ShowBuilder(bool on);
    void ShowDummies(bool on);
    void ShowHydrogens(bool on);
    void ShowLabels(bool on);
    void ShowSymbols(bool on);
    void Synchronize(bool on);
    void ShowCartAxes(bool on);
    void ShowStereochem(bool on);
    void ShowPosTools(bool on);
    void Update();

private:
    QAction* NewAction(const char* objectName, const char* menuText, const char* toolTip, bool toggle);
    // The steps shared by the eight show switches: false when the slot has
    // nothing (more) to do with the active window's flag.
    bool ShowSwitchApplies(QAction* action, bool on);
    void SetShowFlag(QAction* action, bool CDisplayData::*flag, bool on);
    // The active view window when it shows a molecule, else null.
    static CGraphicView* ActiveViewWithMolecule();

    CSyncView* m_SyncView = nullptr;
    bool m_Updating = false;
    QAction* m_AddView = nullptr;
    QAction* m_Center = nullptr;
    QAction* m_ShowBuilder = nullptr;
    QAction* m_ShowHydrogens = nullptr;
    QAction* m_ShowDummies = nullptr;
    QAction* m_ShowLabels = nullptr;
    QAction* m_ShowSymbols = nullptr;
    QAction* m_ShowBonds = nullptr;
    QAction* m_Synchronize = nullptr;
    QAction* m_ShowCartAxes = nullptr;
    QAction* m_ShowStereochemistry = nullptr;
    QAction* m_ShowPosTools = nullptr;
    QAction* m_DisplayFormat = nullptr;
};

#endif
