// Binding the second engine's setup dialog to a molecule and its manager,
// and the ways it closes: Retain keeps the edits, Cancel, Escape and the
// window's close button give the saved settings back.

#include "dialogs/setup/ciwidget.h"
#include "dialogs/setup/orlexdialog.h"
#include "dialogs/setup/orlexdialogdata.h"
#include "dialogs/setup/zddmanager.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/beep.h"

#include <QCloseEvent>

void COrlexDialog::DisconnectManager()
{
    if (CZDDManager* manager = m_manager.data()) {
        manager->RemoveUser();
        manager->disconnect(this);
    }
    if (COrlexDialogData* data = m_data.data())
        data->disconnect(this);
    // The CI panel edits the description's own CI settings in place: it must
    // not keep them once the description may go.
    if (m_ciWidget)
        m_ciWidget->SetData(nullptr);
}

void COrlexDialog::SetMolecule(CMolecule* molecule)
{
    if (CMolecule* old = m_molecule.data())
        old->disconnect(this);
    m_molecule = molecule;
    if (molecule) {
        connect(molecule, &QObject::destroyed, this, &COrlexDialog::MoleculeDestroyedSlot);
        // A changed molecule changes the electron count, and so the lists.
        connect(molecule, &CMolecule::signalUpdate, this, &COrlexDialog::GeneralChangedSlot);
        SetManager(molecule->GetZDDManager());
        return;
    }
    DisconnectManager();
    m_manager = nullptr;
    m_data = nullptr;
    SetDialogData(nullptr, true);
}

void COrlexDialog::MoleculeDestroyedSlot()
{
    SetMolecule(nullptr);
}

void COrlexDialog::SetManager(CZDDManager* manager)
{
    DisconnectManager();
    m_data = nullptr;
    m_manager = manager;
    if (manager) {
        manager->AddUser();
        connect(manager, &QObject::destroyed, this, &COrlexDialog::MoleculeDestroyedSlot);
        COrlexDialogData* data = manager->ActiveData();
        m_data = data;
        connect(data, &COrlexDialogData::dataChanged, this, QOverload<>::of(&COrlexDialog::UpdateDialogSlot));
        connect(data, &COrlexDialogData::changedSignal, this,
            QOverload<int>::of(&COrlexDialog::UpdateDialogSlot));
    }
    SetDialogData(m_data, true);
}

void COrlexDialog::Commit(bool close)
{
    QPointer<COrlexDialog> self(this);
    if (CZDDManager* manager = m_manager.data())
        manager->Commit();
    if (close) {
        // A receiver may hand the dialog back to its pool.
        emit OrlexDialogClosing();
        if (!self)
            return;
        accept();
    }
    GetDialogData(m_data);
    if (CZDDManager* manager = m_manager.data())
        SetManager(manager);
}

void COrlexDialog::Revert()
{
    if (CZDDManager* manager = m_manager.data()) {
        manager->Revert();
        SetDialogData(m_data, true);
    }
}

void COrlexDialog::retainSlot()
{
    Commit(true);
}

void COrlexDialog::cancelSlot()
{
    Revert();
    emit OrlexDialogClosing();
    // Not through done(), which would revert a second time.
    QDialog::done(Rejected);
}

void COrlexDialog::reject()
{
    Revert();
    emit OrlexDialogClosing();
    QDialog::done(Rejected);
}

void COrlexDialog::closeEvent(QCloseEvent* event)
{
    // The dialog decides itself: while Edit's save runs the window stays.
    event->ignore();
    if (m_busy) {
        Beep();
        return;
    }
    Revert();
    emit OrlexDialogClosing();
    QDialog::done(Rejected);
}

void COrlexDialog::done(int result)
{
    QDialog::done(result);
    if (result == Accepted) {
        if (CZDDManager* manager = m_manager.data())
            manager->Commit();
        GetDialogData(m_data);
        if (CZDDManager* manager = m_manager.data())
            SetManager(manager);
        return;
    }
    Revert();
}

void COrlexDialog::setDefaultSlot()
{
    COrlexDialogData* data = m_data.data();
    if (!data)
        return;
    data->LoadRegData(false);
    SetDialogData(data, true);
}
