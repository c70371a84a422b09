/*
 * Lends the setup dialog of a shared factory to this view window and hands it back. Showing takes
 * a dialog from the factory only while m_DuvarDialog is empty, then binds it to the molecule,
 * places it, connects its closing and destruction, and adds it to the show and hide group. Closing
 * undoes these steps and releases the dialog to the factory, so the window must not touch it
 * afterwards.
 */
#include "dialogs/preferences/prefdata.h"
#include "dialogs/setup/duvardialog.h"
#include "dialogs/setup/duvardialogfactory.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/window/windowplacement.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/showhidegroup.h"

void CGraphicView::ShowDuvarDialog()
{
    auto* dialog = qobject_cast<CDuvarDialog*>(m_DuvarDialog.data());
    if (!dialog) {
        dialog = GlobalDuvarDialogFactory()->GetDialog();
        if (GlobalPrefData()->record.m_ViewDialogsOnTop) {
            dialog->setParent(this, CDuvarDialog::QtWindowFlags());
            dialog->move(0, 0);
        }
        m_DuvarDialog = dialog;
    }
    dialog->SetMolecule(m_Molecule.data());
    // The dialog goes beside the view that ActivateMoleculeView returns for the molecule, and
    // beside this window when it returns none.
    CGraphicView* beside = this;
    if (CGraphicView* view = GlobalViewCtrl()->ActivateMoleculeView(m_Molecule.data()))
        beside = view;
    PlaceWidgetNear(dialog, beside, 15, 2, false, false);
    // Connected once however often the dialog is reopened.
    connect(dialog, &CDuvarDialog::DuvarDialogClosing, this, &CGraphicView::DuvarDialogClosingSlot,
            Qt::UniqueConnection);
    connect(dialog, &QObject::destroyed, this, &CGraphicView::DuvarDialogDestroyedSlot, Qt::UniqueConnection);
    dialog->ShowDialog(false, false);
    m_ShowHideGroup->AddSlave(dialog, true);
}

void CGraphicView::FollowDuvarDialog()
{
    // An open setup dialog edits the setup of the molecule the view shows.
    if (auto* dialog = qobject_cast<CDuvarDialog*>(m_DuvarDialog.data()))
        dialog->SetMolecule(m_Molecule.data());
}

void CGraphicView::DuvarDialogClosingSlot()
{
    auto* dialog = qobject_cast<CDuvarDialog*>(m_DuvarDialog.data());
    if (!dialog)
        return;
    if (m_ShowHideGroup)
        m_ShowHideGroup->Remove(dialog, true);
    // Disconnecting comes before the unbinding and the release, so nothing the dialog emits from
    // then on, its destruction included, reaches this window's slots.
    dialog->disconnect(this);
    dialog->SetMolecule(nullptr);
    m_DuvarDialog = nullptr;
    GlobalDuvarDialogFactory()->ReleaseDialog(dialog);
}

void CGraphicView::DuvarDialogDestroyedSlot()
{
    if (QWidget* dialog = m_DuvarDialog.data()) {
        dialog->disconnect(this);
        GlobalDuvarDialogFactory()->RemoveDuvarDialogSlot(dialog);
    }
    m_DuvarDialog = nullptr;
}
