// The molecule's redundant-coordinate editor: keeping it, and passing the
// clicks of its action mode to it.

#include "rbuilder/molecule/molecule.h"

#include "dialogs/setup/modreddialog.h"

CModRedDialog* CMolecule::ModRedDialog() const
{
    return qobject_cast<CModRedDialog*>(m_ModRedDialog.data());
}

void CMolecule::SetModRedDialog(CModRedDialog* dialog)
{
    if (dialog == m_ModRedDialog)
        return;
    ForgetToolWindow(m_ModRedDialog);
    m_ModRedDialog = dialog;
    if (!dialog)
        return;
    connect(dialog, &QObject::destroyed, this, &CMolecule::ModRedDialogDestroyedSlot);
    connect(dialog, &CModRedDialog::scanCoordinateAdded, this, &CMolecule::ModRedSetScanSlot);
}

bool CMolecule::ModRedClick(double x, double y, double z, int clickKind, CGraphicView* view)
{
    CModRedDialog* dialog = ModRedDialog();
    return dialog && dialog->HandleClick(x, y, z, clickKind, view);
}
