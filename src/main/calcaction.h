#ifndef VELORIX_MAIN_CALCACTION_H
#define VELORIX_MAIN_CALCACTION_H

#include <QObject>

class QAction;
class QMenu;
class QToolBar;
class TAccel;

// The Calculate menu: the road from the active molecule to an engine job.
// So far it opens the engine setup dialog beside the active view and shows
// the Job Manager; the scheme slots are the receivers the setup dialog hands
// its scheme box to.
class CCalcAction : public QObject
{
    Q_OBJECT

public:
    CCalcAction(QObject* parent, const char* name);

    void AddToMenu(QMenu* menu);
    void AddToToolBar(QToolBar* toolBar);
    void AddAccelerators(TAccel* accelerators);
    QAction* SetupAction() const { return m_Setup; }
    QAction* JobsAction() const { return m_Jobs; }
    // A view is active with a molecule that is not being modified (and,
    // for running a job, has atoms).
    static bool CanRunJob();
    static bool CanUseSchemes();
    void ApplySchemeIfChanged(int id);

public slots:
    void KorvaneSetupSlot();
    void KorvaneSchemeDialogSlot();
    void KorvaneSchemeSlot(int id);
    void CurrentJobsSlot();
    void LoadIconsSlot();
    void UpdateSlot();
    void KorvaneQuickTempFileSlot();

private:
    QAction* m_Setup = nullptr;
    QAction* m_Jobs = nullptr;
};

#endif
