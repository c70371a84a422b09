/*
 * Shows an orbital window that outlives its closing and can pass from one molecule to the next.
 * SetMolecule drops the connections of the previous molecule before it stores the new one and
 * refreshes the list.
 */
#include "dialogs/modialog.h"

#include "dialogs/prefdata.h"
#include "main/appicon.h"
#include "rbuilder/molecule.h"

#include <QCloseEvent>

Qt::WindowFlags MODialogWindowFlags()
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    // The constructor reads the preference once, so a later change does not reach an existing
    // window by itself.
    if (GlobalPrefData()->record.m_MoleculeDialogsOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

CMODialog::CMODialog(QWidget* parent, const char* name)
    : QMainWindow(parent, MODialogWindowFlags())
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setWindowIcon(AppIcon(3));
    setCaption(QString());
}

CMODialog::~CMODialog() = default;

void CMODialog::SetMolecule(CMolecule* molecule, bool keepRestorePoint)
{
    Q_UNUSED(keepRestorePoint);
    if (m_Molecule && m_Molecule != molecule)
        m_Molecule->disconnect(this);
    m_Molecule = molecule;
    UpdateCurrentList(true);
}

void CMODialog::UpdateCurrentList(bool setMarks)
{
    Q_UNUSED(setMarks);
}

void CMODialog::setCaption(const QString& text)
{
    setWindowTitle(text + tr("MOs"));
}

void CMODialog::closeEvent(QCloseEvent* event)
{
    // An ignored close event keeps Qt from closing the window itself; it is only hidden and stays
    // bound.
    event->ignore();
    hide();
}
