#ifndef VELORIX_DIALOGS_SETUP_DUVARDIALOGFACTORY_H
#define VELORIX_DIALOGS_SETUP_DUVARDIALOGFACTORY_H

#include "dialogs/setup/setupdialogpool.h"

#include <QObject>

class CDuvarDialog;

// The process-wide pool of setup dialogs. Views and the preferences take a
// dialog and give it back instead of deleting it, since building one is
// slow; at most five wait, the last one returned is handed out first. The
// dialogs are children of the main window, never of the pool.
class CDuvarDialogFactory : public QObject
{
    Q_OBJECT

public:
    enum { PoolSize = CSetupDialogPool::Size };

    CDuvarDialogFactory(QObject* parent, const char* name);

    // A pooled dialog, else a new one ("duvar_dialog"); never null.
    CDuvarDialog* GetDialog();
    // Pools the dialog, or deletes it (once control is back in the event
    // loop) when the pool is full. Null and a
    // dialog already waiting are ignored, so no dialog is handed out twice.
    void ReleaseDialog(CDuvarDialog* dialog);
    int PoolCount() const { return m_pool.Count(); }

public slots:
    void RemoveDuvarDialogSlot(QObject* object);
    void globalDestroyed();

private:
    CSetupDialogPool m_pool;
};

// The pool, made on first use (under the application object).
CDuvarDialogFactory* GlobalDuvarDialogFactory();

#endif
