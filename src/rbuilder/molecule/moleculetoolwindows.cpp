// The molecule's orbital editor, redundant-coordinate editor and clean-up
// settings window: made on first use, bound to the molecule, shown beside its
// view in its window group.

#include "rbuilder/molecule/molecule.h"

#include "dialogs/builder/cleandialog.h"
#include "dialogs/common/dialogwindowflags.h"
#include "dialogs/orbitals/modialog.h"
#include "dialogs/setup/modreddialog.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/app/gapp.h"
#include "main/window/windowplacement.h"
#include "utils/widgets/showhidegroup.h"

namespace {

// Places a tool window beside a view window of the molecule and shows it
// with the molecule's other tools.
void ShowBesideView(CMolecule* molecule, QWidget* window)
{
    CGraphicView* view = GlobalViewCtrl()->ActivateMoleculeView(molecule);
    PlaceWidgetNear(window, view ? view->window() : nullptr, 15, 2, false, false);
    molecule->GetWindowGroup()->AddSlave(window, true);
}

} // namespace

CMODialog* CMolecule::MODialog() const
{
    return qobject_cast<CMODialog*>(m_MODialog.data());
}

void CMolecule::OpenMODialog()
{
    CMODialog* dialog = MODialog();
    bool rebind = true;
    if (!dialog) {
        dialog = new CMODialog(GApp::NewHiddenParent(), "MO Dialog");
        connect(dialog, &QObject::destroyed, this, &CMolecule::MODialogDestroyedSlot);
        m_MODialog = dialog;
    } else if (dialog->isHidden()) {
        // Reparented with the flags of now, so a changed on-top preference
        // takes effect.
        dialog->setParent(GApp::NewHiddenParent(), MODialogWindowFlags());
        dialog->move(0, 0);
    } else {
        rebind = dialog->Molecule() != this;
    }
    if (rebind)
        dialog->SetMolecule(this, true);
    ShowBesideView(this, dialog);
}

void CMolecule::OpenModRedDialog()
{
    CModRedDialog* dialog = ModRedDialog();
    if (!dialog) {
        dialog = new CModRedDialog(GApp::NewHiddenParent(), "modred_dialog");
        // Watches its destruction and its scan coordinates.
        SetModRedDialog(dialog);
    } else if (dialog->isHidden()) {
        dialog->setParent(GApp::NewHiddenParent(), DialogWindowFlags());
        dialog->move(0, 0);
    }
    // An editor still attached to the list keeps the list as it was when
    // attached: attaching again would make the edits so far what Cancel
    // restores, and OK would miss their undo step and a new scan.
    if (dialog->List() != m_ModRedundant)
        dialog->SetMolecule(m_ModRedundant);
    ShowBesideView(this, dialog);
}

CCleanDialog* CMolecule::CleanDialog() const
{
    return qobject_cast<CCleanDialog*>(m_CleanDialog.data());
}

void CMolecule::ShowCleanDialog()
{
    CCleanDialog* dialog = CleanDialog();
    if (!dialog) {
        dialog = new CCleanDialog(this, "clean_dialog", CleanDialogWindowFlags());
        m_CleanDialog = dialog;
    }
    ShowBesideView(this, dialog);
}
