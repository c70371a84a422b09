#ifndef VELORIX_MAIN_ACTIONS_CALCACTION_H
#define VELORIX_MAIN_ACTIONS_CALCACTION_H

#include <QObject>
#include <QPointer>

class CKorvaneSchemeBox;
class CKorvaneSchemeMenu;
class CSchemeDialog;
class QAction;
class QActionGroup;
class QMenu;
class QToolBar;
class TAccel;

// The Calculate menu: the road from the active molecule to an engine job.
// It opens the engine setup dialog beside the active view, applies named
// calculation schemes to the molecule's job description, launches the
// engine on a copy of the molecule without the setup dialog ("quick
// launch") and shows the Job Manager. The main window owns it. The second
// engine's entries are off in this configuration: its slots do nothing.
class CCalcAction : public QObject
{
    Q_OBJECT

public:
    CCalcAction(QObject* parent, const char* name);
    ~CCalcAction() override;

    void AddToMenu(QMenu* menu);
    void AddToToolBar(QToolBar* toolBar);
    void AddAccelerators(TAccel* accelerators);
    // A scheme submenu inside the menu, or a scheme box on the tool bar,
    // reporting to KorvaneSchemeSlot; the first of each is the one that
    // UpdateSlot refills and that shows the applied scheme.
    CKorvaneSchemeMenu* CreateSchemeMenu(QMenu* menu);
    CKorvaneSchemeBox* CreateSchemeBox(QToolBar* toolBar);

    QAction* SetupAction() const { return m_Setup; }
    QAction* JobsAction() const { return m_Jobs; }
    QActionGroup* QuickGroup() const { return m_QuickGroup; }
    // The group as menus and tool bars show it: a submenu of its actions.
    QMenu* QuickMenu() const { return m_QuickMenu; }
    QAction* QuickTempFileAction() const { return m_QuickTemp; }
    QAction* QuickSaveFileAction() const { return m_QuickSave; }
    QAction* QuickSaveAndEditFileAction() const { return m_QuickSaveEdit; }
    QAction* SchemeDialogAction() const { return m_SchemeDialogAction; }
    CKorvaneSchemeBox* SchemeBox() const;
    CKorvaneSchemeMenu* SchemeMenu() const;
    CSchemeDialog* SchemeDialog() const;

    // A view is active with a molecule that is not being modified (and,
    // for running a job, has atoms).
    static bool CanRunJob();
    static bool CanUseSchemes();
    // Applies the scheme unless the scheme box already shows it.
    void ApplySchemeIfChanged(int id);
    void OrlexApplySchemeIfChanged(int) {}
    // Would select the entry in the action's own second-engine scheme box;
    // this program has none.
    void SelectOrlexScheme(int) {}
    // Stamps a stored scheme's last use with the current date and time.
    void MarkSchemeUsed(int id);
    void ShowSchemeDialog();
    // Quick launch through the save dialog; with edit the saved input also
    // opens in the text editor.
    void QuickSave(bool edit);

public slots:
    void OrlexSetupSlot() {}
    void OrlexQuickTempFileSlot() {}
    void OrlexQuickSaveFileSlot() {}
    void OrlexQuickSaveAndEditFileSlot() {}
    void OrlexSchemeDialogSlot() {}
    void OrlexSchemeSlot(int) {}
    void KorvaneSetupSlot();
    void KorvaneQuickTempFileSlot();
    void KorvaneQuickSaveFileSlot();
    void KorvaneQuickSaveAndEditFileSlot();
    void KorvaneSchemeDialogSlot();
    void KorvaneSchemeSlot(int id);
    void CurrentJobsSlot();
    void LoadIconsSlot();
    void UpdateSlot();

protected slots:
    void OrlexSchemeDialogDoneSlot() {}
    void KorvaneSchemeDialogDoneSlot();

private:
    // The steps every quick launch shares: into a new temporary directory,
    // or through the save dialog (with edit passed on).
    void QuickLaunch(bool temporary, bool edit);
    QString SchemeBoxText() const;

    QAction* m_Setup = nullptr;
    QActionGroup* m_QuickGroup = nullptr;
    QAction* m_QuickTemp = nullptr;
    QAction* m_QuickSave = nullptr;
    QAction* m_QuickSaveEdit = nullptr;
    QMenu* m_QuickMenu = nullptr; // owned: a menu cannot take this object as parent
    QAction* m_SchemeDialogAction = nullptr;
    QAction* m_Jobs = nullptr;
    QPointer<CKorvaneSchemeBox> m_SchemeBox;
    QPointer<CKorvaneSchemeMenu> m_SchemeMenu;
    QPointer<CSchemeDialog> m_SchemeDialog;
};

#endif
