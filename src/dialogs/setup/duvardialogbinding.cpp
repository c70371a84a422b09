/*
 * Ties the dialog to a molecule, its manager and the manager's active description, and ends a
 * session by commit or revert. SetMolecule leads into SetKDDManager, which drops the old
 * connections, registers as an editor, connects the active description and loads the controls.
 * Accepting goes through done, which commits and binds again; cancelling goes through reject,
 * which reverts and then announces the closing.
 */
#include "dialogs/atomlist/atomtageditor.h"
#include "dialogs/setup/duvardialog.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/kddmanager.h"
#include "rbuilder/building/modredundant.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/beep.h"

#include <QCloseEvent>

CMolecule* CDuvarDialog::Molecule() const
{
    return m_molecule.data();
}

CKDDManager* CDuvarDialog::Manager() const
{
    return m_manager.data();
}

CDuvarDialogData* CDuvarDialog::ActiveData() const
{
    return m_activeData.data();
}

void CDuvarDialog::SetMolecule(CMolecule* molecule)
{
    // Dropping the old connections first also makes binding the same molecule again harmless, as
    // no signal ends up connected twice.
    if (CMolecule* old = m_molecule.data()) {
        old->disconnect(this);
        if (CModRedundant* redundant = old->GetModRedundant())
            redundant->disconnect(this);
    }
    m_molecule = molecule;
    if (molecule) {
        connect(molecule, &QObject::destroyed, this, &CDuvarDialog::MoleculeDestroyedSlot);
        connect(molecule, &CMolecule::signalUpdate, this, &CDuvarDialog::GeneralChangedSlot);
        if (CModRedundant* redundant = molecule->GetModRedundant())
            connect(redundant, &CModRedundant::ModRedChanged, this, &CDuvarDialog::GeneralChangedSlot);
        SetKDDManager(molecule->GetKDDManager());
    } else {
        DisconnectManager();
        m_manager = nullptr;
        m_activeData = nullptr;
        // With no description the controls keep what they last showed.
        LoadWidgets(nullptr, true);
    }
    for (CAtomTagEditor* editor : findChildren<CAtomTagEditor*>())
        editor->SetMolecule(molecule);
}

void CDuvarDialog::MoleculeDestroyedSlot()
{
    // Also reached when the manager dies. Qt clears guarded pointers before emitting destroyed, so
    // the dead object already reads as null here and is not touched again.
    SetMolecule(nullptr);
}

void CDuvarDialog::DisconnectManager()
{
    if (CKDDManager* manager = m_manager.data()) {
        // Balances the AddEditor call in SetKDDManager, so the manager's editor count stays right
        // across rebinding.
        manager->RemoveEditor();
        manager->disconnect(this);
    }
    if (CDuvarDialogData* data = m_activeData.data())
        data->disconnect(this);
}

void CDuvarDialog::SetKDDManager(CKDDManager* manager)
{
    DisconnectManager();
    // Cleared before the manager is looked at, so a null manager leaves no stale description
    // behind.
    m_activeData = nullptr;
    m_manager = manager;
    if (manager) {
        manager->AddEditor();
        connect(manager, &QObject::destroyed, this, &CDuvarDialog::MoleculeDestroyedSlot);
        CDuvarDialogData* data = manager->ActiveData();
        m_activeData = data;
        connect(data, &CDuvarDialogData::dataChanged, this, QOverload<>::of(&CDuvarDialog::UpdateDialogSlot));
        connect(data, &CDuvarDialogData::changedSignal, this, QOverload<int>::of(&CDuvarDialog::UpdateDialogSlot));
    }
    LoadWidgets(m_activeData, true);
}

void CDuvarDialog::RevertAndReload()
{
    if (CKDDManager* manager = m_manager.data()) {
        manager->Revert();
        LoadWidgets(m_activeData, true);
    }
}

void CDuvarDialog::cancelSlot()
{
    reject();
}

void CDuvarDialog::reject()
{
    // Runs before the closing signal, so its receivers see the reverted state.
    RevertAndReload();
    emit DuvarDialogClosing();
    // Not through done(), which would revert a second time.
    QDialog::done(Rejected);
}

void CDuvarDialog::closeEvent(QCloseEvent* event)
{
    // The dialog decides itself: while the editor has the input file open
    // the window must stay.
    event->ignore();
    if (m_editing) {
        Beep();
        return;
    }
    // The event stays ignored even here; it is the reject call that hides the window.
    reject();
}

void CDuvarDialog::done(int result)
{
    QDialog::done(result);
    if (result == Accepted) {
        if (CKDDManager* manager = m_manager.data()) {
            manager->Commit();
            // Binds again to whatever description is active after the commit and reloads the
            // controls from it.
            SetKDDManager(manager);
        }
        return;
    }
    RevertAndReload();
}
