#ifndef VELORIX_DIALOGS_SETUP_ORLEXDIALOGFACTORY_H
#define VELORIX_DIALOGS_SETUP_ORLEXDIALOGFACTORY_H

#include "dialogs/setup/setupdialogpool.h"

#include <QObject>

class COrlexDialog;

// The process-wide pool of the second engine's setup dialogs: building one
// is slow, so up to five given back wait for reuse, the last one returned
// handed out first. Each dialog belongs to a hidden parent window of its
// own, never to the pool.
class COrlexDialogFactory : public QObject
{
    Q_OBJECT

public:
    enum { PoolSize = CSetupDialogPool::Size };

    COrlexDialogFactory(QObject* parent, const char* name);
    ~COrlexDialogFactory() override;

    // A pooled dialog, else a new one ("orlex_dialog"); never null.
    COrlexDialog* GetDialog();
    // Pools the dialog, or deletes it (once control is back in the event
    // loop) with its hidden parent when the pool is full. Null and a dialog
    // already waiting are ignored, so that none is handed out twice.
    void ReleaseDialog(COrlexDialog* dialog);
    int PoolCount() const { return m_pool.Count(); }

public slots:
    void RemoveOrlexDialogSlot(QObject* object);
    void globalDestroyed();

private:
    CSetupDialogPool m_pool;
};

// The pool, made on first use under the application object.
COrlexDialogFactory* GlobalOrlexDialogFactory();

#endif
