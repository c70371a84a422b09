// The molecule's orbital data and the tool windows it owns.

#include "rbuilder/molecule/molecule.h"

#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/modialog.h"
#include "dialogs/pdb/selectdialog.h"
#include "dialogs/setup/duvardialogdata.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "main/app/gapp.h"
#include "main/window/windowplacement.h"
#include "utils/widgets/showhidegroup.h"

#include <QWidget>

// Orbital data is held as the molecule's own copy, made on the first non-null assignment and
// deleted on a null one, so having no data object and having one without orbitals both read as no
// MOs. Tool windows are tracked by guarded pointers, which their destroyed signals reset through
// one shared helper.
bool CMolecule::HasMOs() const
{
    return m_MOData && m_MOData->HasMOs();
}

void CMolecule::SetMOData(const CMOData* source)
{
    if (source && source == m_MOData)
        return;
    if (source) {
        // A later assignment reuses the object, so each signal stays connected once and one change
        // calls the slot once.
        if (!m_MOData) {
            m_MOData = new CMOData();
            connect(m_MOData, &CMOData::occChanged, this, &CMolecule::MODataChangedSlot);
            connect(m_MOData, &CMOData::selectedChanged, this, &CMolecule::MODataChangedSlot);
            connect(m_MOData, &CMOData::wfnTypeChanged, this, &CMolecule::MODataChangedSlot);
        }
        *m_MOData = *source;
        SelectSetupActiveSpace();
        GetDuvarDialogData()->Refresh(true, false);
    } else if (m_MOData) {
        m_MOData->disconnect(this);
        delete m_MOData;
        m_MOData = nullptr;
    }
    // The editor is bound again even to the same molecule, because the data object may just have
    // been created or deleted.
    if (CMODialog* dialog = MODialog())
        dialog->SetMolecule(this, true);
    GetDuvarDialogData()->Refresh(true, false);
}

void CMolecule::OpenSelectDialog()
{
    CSelectDialog* dialog = SelectDialog();
    if (!dialog) {
        dialog = new CSelectDialog(GApp::NewHiddenParent(), "select_dialog", false);
        connect(dialog, &QObject::destroyed, this, &CMolecule::SelectDialogDestroyedSlot);
        m_SelectDialog = dialog;
    } else if (dialog->isHidden()) {
        // Reparented with the flags of now, so a changed on-top preference
        // takes effect.
        dialog->setParent(GApp::NewHiddenParent(), SelectDialogWindowFlags());
        dialog->move(0, 0);
    }
    // A dialog already visible skips both branches above and is only bound and placed again.
    dialog->SetMolecule(this);
    CGraphicView* view = GlobalViewCtrl()->ActivateMoleculeView(this);
    PlaceWidgetNear(dialog, view ? view->window() : nullptr, 15, 2, false, false);
    m_WindowGroup->AddSlave(dialog, true);
}

void CMolecule::ForgetToolWindow(QPointer<QWidget>& window)
{
    // Qt clears a QPointer before destroyed is emitted, so the disconnect matters only for a
    // window still alive, whose later destruction must not reset a successor's pointer.
    if (window)
        window->disconnect(this);
    window = nullptr;
}

void CMolecule::SelectDialogDestroyedSlot()
{
    ForgetToolWindow(m_SelectDialog);
}

void CMolecule::ModRedDialogDestroyedSlot()
{
    ForgetToolWindow(m_ModRedDialog);
}

void CMolecule::MODialogDestroyedSlot()
{
    ForgetToolWindow(m_MODialog);
}
