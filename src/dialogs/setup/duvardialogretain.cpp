// The action buttons that keep the description without writing a file:
// Retain, Defaults and Quick Launch, and the common end of every successful
// action.

#include "dialogs/setup/duvardialog.h"

#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/kddmanager.h"
#include "main/actions/calcaction.h"
#include "main/window/appwindow.h"
#include "rbuilder/molecule/molecule.h"

void CDuvarDialog::CommitAndClose(bool close)
{
    QPointer<CDuvarDialog> self(this);
    if (CKDDManager* manager = m_manager.data())
        manager->Commit();
    if (close) {
        // A receiver may give the dialog back to its pool.
        emit DuvarDialogClosing();
        if (!self)
            return;
        accept();
    }
    StoreWidgets(m_activeData);
    if (CKDDManager* manager = m_manager.data())
        SetKDDManager(manager);
}

void CDuvarDialog::retainSlot()
{
    CommitAndClose(true);
}

void CDuvarDialog::setDefaultSlot()
{
    CDuvarDialogData* data = m_activeData.data();
    if (!data)
        return;
    data->LoadRegData(true);
    LoadWidgets(data, true);
}

void CDuvarDialog::quickSlot()
{
    if (!m_built || !m_molecule)
        return;
    QPointer<CDuvarDialog> self(this);
    const QPointer<CMolecule> molecule = m_molecule;
    StoreWidgets(m_activeData);
    molecule->Update(true);
    CDuvarDialogData* data = m_activeData.data();
    if (!data || !data->Validate(false))
        return;
    // Validate's questions run their own event loops: whatever went
    // meanwhile ends the launch.
    if (!self || !molecule || m_molecule != molecule)
        return;
    if (CKDDManager* manager = m_manager.data()) {
        manager->Commit();
        StoreWidgets(m_activeData);
        SetKDDManager(manager);
    }
    if (AppWindow* window = ExistingAppWindow())
        if (CCalcAction* action = window->CalcAction())
            action->KorvaneQuickTempFileSlot();
    if (self)
        done(Accepted);
}
