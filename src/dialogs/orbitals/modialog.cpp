/*
 * Creates the orbital editor window and handles its showing, hiding and cancelling, and edits of
 * its molecule. A showing from within the program first refreshes the controls from the molecule.
 * OK hides the window and leaves the orbitals as they stand, while Cancel, which closing also
 * runs, puts back the restore copy filled by SetMolecule. When the molecule is modified its
 * orbitals are dropped and the window is bound to it afresh.
 */
#include "dialogs/orbitals/modialog.h"

#include "dialogs/common/helpdialog.h"
#include "dialogs/orbitals/modata.h"
#include "dialogs/orbitals/moview.h"
#include "dialogs/plots/viewpostool.h"
#include "dialogs/preferences/prefdata.h"
#include "graphics/surfaces/surfaceview.h"
#include "main/app/appicon.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/inputfield.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTabWidget>

Qt::WindowFlags MODialogWindowFlags()
{
    // CustomizeWindowHint switches off the default title bar hints, so each wanted part has to be
    // listed.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                            | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    if (GlobalPrefData()->record.m_MoleculeDialogsOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

CMODialog::CMODialog(QWidget* parent, const char* name)
    : QMainWindow(parent, MODialogWindowFlags()),
      m_restoreData(std::make_unique<CMOData>()),
      m_loadedData(std::make_unique<CMOData>())
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // The widgets come before the caption, which is also passed to the view box once that exists.
    BuildWidgets();
    setWindowIcon(AppIcon(3));
    setCaption(QString());
}

CMODialog::~CMODialog()
{
    // QObject drops its connections only after this class's members are destroyed, so they are cut
    // here first.
    DisconnectMolecule();
}

void CMODialog::setCaption(const QString& text)
{
    setWindowTitle(text + tr("MOs"));
    if (m_viewBox)
        m_viewBox->setCaption(text + tr("MOs") + tr(" View"));
}

QSize CMODialog::sizeHint() const
{
    return QMainWindow::sizeHint() + QSize(50, 0);
}

void CMODialog::showEvent(QShowEvent* event)
{
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window, and need no refresh.
    if (!event->spontaneous())
        UpdateAll(true);
    QMainWindow::showEvent(event);
}

void CMODialog::closeEvent(QCloseEvent* event)
{
    // The event is refused so that CancelSlot does the hiding, after the orbitals are put back.
    event->ignore();
    CancelSlot();
}

void CMODialog::OkaySlot()
{
    hide();
}

void CMODialog::CancelSlot()
{
    // The copy goes back only while the molecule has orbitals; dropped ones do not return through
    // Cancel.
    if (m_Molecule) {
        // The loaded file holds none of the orbitals put back: cubes must not
        // be made from it.
        if (m_orbitalSourceLoaded)
            m_Molecule->SetOrbitalSource(nullptr, false);
        m_orbitalSourceLoaded = false;
        // The molecule rebinds the window to the restored orbitals.
        if (m_Molecule->HasMOs())
            m_Molecule->SetMOData(m_restoreData.get());
        UpdateAll(true);
    }
    hide();
}

void CMODialog::HelpSlot()
{
    GlobalHelpDialog()->ShowPage(QStringLiteral("dialogs/mos"), true, true);
}

void CMODialog::SetControlsEnabled(bool enabled)
{
    // Disabling a widget also disables its children, so the pages of the tabs and the spin stack
    // are held as well.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_tabs, m_diagram, m_chargeField, m_spinStack})
        widget->setEnabled(enabled);
    if (enabled)
        NewMOs_MethodSlot_Duvar();
}

void CMODialog::MoleculeModifiedSlot()
{
    if (!m_Molecule)
        return;
    if (m_Molecule->IsModified()) {
        // Orbitals of the old geometry no longer describe the molecule.
        m_Molecule->SetOrbitalSource(nullptr, false);
        const CMOData empty;
        m_Molecule->SetMOData(&empty);
    }
    // This runs for an unmodified molecule too: its present orbitals then become what Cancel
    // returns to.
    SetMolecule(m_Molecule, true);
}
