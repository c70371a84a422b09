/*
 * Creates the commands that lead from the active molecule to a calculation and places them in
 * menus, tool bars and an accelerator table. The actions are made once in the constructor and
 * shared by every menu and tool bar they are added to, so one change of state or icon shows in all
 * of them. Scheme menus and boxes are made per menu or tool bar instead, and only the tracked ones
 * are refreshed. UpdateSlot takes a snapshot of the active molecule to enable or disable the
 * commands, so it has to run again when that molecule changes.
 */
#include "main/actions/calcaction.h"

#include "dialogs/schemes/korvaneschemebox.h"
#include "dialogs/schemes/korvaneschememenu.h"
#include "dialogs/schemes/schemedialog.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/jobdialog.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "icons/iconfactory.h"
#include "main/jobs/jobcommandcheck.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/accel.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// Gives null when the controller, the active view or its molecule is missing, so callers need just
// one null test.
CMolecule* ActiveViewMolecule()
{
    CViewCtrl* views = ExistingViewCtrl();
    CGraphicView* view = views ? views->ActiveView() : nullptr;
    return view ? view->Molecule() : nullptr;
}

// Qt puts an action whose parent is a QActionGroup into that group by itself, so no addAction call
// is needed here.
QAction* NewQuickAction(QActionGroup* group, const QString& text, const QString& tip)
{
    auto* action = new QAction(text, group);
    action->setStatusTip(tip);
    action->setToolTip(tip);
    return action;
}

QIcon CalcIcon(const char* name)
{
    return GlobalIconFactory()->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, QLatin1String(name),
                                            QString());
}

} // namespace

CCalcAction::CCalcAction(QObject* parent, const char* name)
    : QObject(parent)
{
    setObjectName(QLatin1String(name));
    m_Setup = new QAction(tr("&Korvane Calculation Setup..."), this);
    m_Setup->setObjectName(QStringLiteral("korvanesetup_action"));
    m_Setup->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
    connect(m_Setup, &QAction::triggered, this, &CCalcAction::KorvaneSetupSlot);

    m_QuickGroup = new QActionGroup(this);
    m_QuickGroup->setObjectName(QStringLiteral("korvanequick_action"));
    // The three entries are independent commands, not alternatives; the group serves to enable or
    // disable them together.
    m_QuickGroup->setExclusive(false);
    m_QuickTemp = NewQuickAction(m_QuickGroup, tr("Temp File"), tr("Korvane Quick Launch - Temp Input File"));
    m_QuickSave = NewQuickAction(m_QuickGroup, tr("Save File..."), tr("Korvane Quick Launch - Save Input File"));
    m_QuickSaveEdit = NewQuickAction(m_QuickGroup, tr("Save and Edit File..."),
                                     tr("Korvane Quick Launch - Save and Edit Input File"));
    connect(m_QuickTemp, &QAction::triggered, this, &CCalcAction::KorvaneQuickTempFileSlot);
    connect(m_QuickSave, &QAction::triggered, this, &CCalcAction::KorvaneQuickSaveFileSlot);
    connect(m_QuickSaveEdit, &QAction::triggered, this, &CCalcAction::KorvaneQuickSaveAndEditFileSlot);
    // A drop-down group: a submenu in menus, a drop-down button on tool bars.
    m_QuickMenu = new QMenu(tr("Ko&rvane Quick Launch"));
    m_QuickMenu->setObjectName(QStringLiteral("korvanequick_menu"));
    // The menu borrows the group's actions in the order they were created: Temp File, Save File,
    // Save and Edit File.
    m_QuickMenu->addActions(m_QuickGroup->actions());
    m_QuickMenu->menuAction()->setToolTip(tr("Korvane Quick Launch"));

    m_SchemeDialogAction = new QAction(tr("Kor&vane Calculations Schemes Dialog..."), this);
    m_SchemeDialogAction->setObjectName(QStringLiteral("korvanescheme_action"));
    connect(m_SchemeDialogAction, &QAction::triggered, this, &CCalcAction::KorvaneSchemeDialogSlot);

    m_Jobs = new QAction(tr("Current &Jobs..."), this);
    m_Jobs->setObjectName(QStringLiteral("jobs_action"));
    m_Jobs->setShortcut(QKeySequence(QStringLiteral("Ctrl+J")));
    connect(m_Jobs, &QAction::triggered, this, &CCalcAction::CurrentJobsSlot);
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CCalcAction::LoadIconsSlot);
    // Must stay after the creation of every action and of the quick menu, because LoadIconsSlot
    // uses those pointers without testing them.
    LoadIconsSlot();
}

// The other actions and the group are children of this object and go with it. The quick menu has
// no parent, so it is deleted by hand; its entries belong to the group and outlive it.
CCalcAction::~CCalcAction()
{
    delete m_QuickMenu;
    // The scheme window has no parent: it goes with the action.
    delete m_SchemeDialog.data();
}

// Null until a box has been created, and null again once the tool bar has destroyed it, because
// the member is a QPointer.
CKorvaneSchemeBox* CCalcAction::SchemeBox() const
{
    return m_SchemeBox.data();
}

CKorvaneSchemeMenu* CCalcAction::SchemeMenu() const
{
    return m_SchemeMenu.data();
}

CSchemeDialog* CCalcAction::SchemeDialog() const
{
    return m_SchemeDialog.data();
}

bool CCalcAction::CanUseSchemes()
{
    CMolecule* molecule = ActiveViewMolecule();
    return molecule && !molecule->IsModifying();
}

// CanUseSchemes looks up the same active molecule, so once it is true the pointer is not null and
// may be used; keep it first in the condition. A molecule with 0 atoms can take a scheme but
// cannot run a job.
bool CCalcAction::CanRunJob()
{
    CMolecule* molecule = ActiveViewMolecule();
    return CanUseSchemes() && molecule->GetAtomList() && molecule->GetAtomList()->Count() > 0;
}

void CCalcAction::AddToMenu(QMenu* menu)
{
    if (!menu)
        return;
    menu->addAction(m_Setup);
    menu->addMenu(m_QuickMenu);
    CreateSchemeMenu(menu);
    menu->addSeparator();
    menu->addAction(m_Jobs);
}

void CCalcAction::AddToToolBar(QToolBar* toolBar)
{
    if (!toolBar)
        return;
    toolBar->addAction(m_Setup);
    auto* quick = new QToolButton(toolBar);
    quick->setObjectName(QStringLiteral("korvanequick_button"));
    quick->setDefaultAction(m_QuickMenu->menuAction());
    // A press opens the menu at once. The menu's own action has no slot connected here, so it
    // serves only to carry the text, icon and enabled state.
    quick->setPopupMode(QToolButton::InstantPopup);
    toolBar->addWidget(quick);
    CreateSchemeBox(toolBar);
    toolBar->addAction(m_SchemeDialogAction);
    toolBar->addSeparator();
    toolBar->addAction(m_Jobs);
}

// These keys call the slots directly and bypass the enabled state of the actions, which is why the
// slots test it themselves. The key texts repeat those set in the constructor and have to be
// changed together with them.
void CCalcAction::AddAccelerators(TAccel* accelerators)
{
    if (!accelerators)
        return;
    const int id = accelerators->insertItem(QKeySequence(QStringLiteral("Ctrl+G")));
    if (id >= 0)
        accelerators->connectItem(id, this, SLOT(KorvaneSetupSlot()));
    const int jobs = accelerators->insertItem(QKeySequence(QStringLiteral("Ctrl+J")));
    if (jobs >= 0)
        accelerators->connectItem(jobs, this, SLOT(CurrentJobsSlot()));
}

// Every submenu reports to KorvaneSchemeSlot, but only the tracked one is refilled by UpdateSlot.
// If that one is destroyed, the QPointer turns null and the next submenu created takes its place.
CKorvaneSchemeMenu* CCalcAction::CreateSchemeMenu(QMenu* menu)
{
    auto* schemes = new CKorvaneSchemeMenu(menu);
    connect(schemes, &CKorvaneSchemeMenu::ActivatedByIDSignal, this, &CCalcAction::KorvaneSchemeSlot);
    if (!m_SchemeMenu)
        m_SchemeMenu = schemes;
    return schemes;
}

// Without a tool bar the box is created with no parent, and the caller has to place or delete it.
// Tracking follows the same rule as in CreateSchemeMenu.
CKorvaneSchemeBox* CCalcAction::CreateSchemeBox(QToolBar* toolBar)
{
    auto* box = new CKorvaneSchemeBox(toolBar);
    if (toolBar)
        toolBar->addWidget(box);
    connect(box, &CKorvaneSchemeBox::ActivatedByIDSignal, this, &CCalcAction::KorvaneSchemeSlot);
    if (!m_SchemeBox)
        m_SchemeBox = box;
    return box;
}

void CCalcAction::KorvaneSetupSlot()
{
    // The check is repeated here: a view's own shortcut reaches this slot
    // without going through the action.
    if (!m_Setup->isEnabled() || !CanRunJob())
        return;
    // CanRunJob has just found a molecule in the active view, so neither pointer needs a test
    // here.
    GlobalViewCtrl()->ActiveView()->ShowDuvarDialog();
}

void CCalcAction::CurrentJobsSlot()
{
    if (!m_Jobs->isEnabled())
        return;
    if (CJobDialog* manager = GlobalJobDialog(true))
        manager->show();
}

void CCalcAction::LoadIconsSlot()
{
    m_Setup->setIcon(CalcIcon("ksetup"));
    m_QuickMenu->menuAction()->setIcon(CalcIcon("kquick"));
    m_SchemeDialogAction->setIcon(CalcIcon("kscheme"));
    m_Jobs->setIcon(CalcIcon("currentjobs"));
}

// Refills the scheme lists first, then sets the states. For a molecule without atoms, setup and
// quick launch go off while the scheme entries stay on; while a molecule is being modified, all of
// these are off.
void CCalcAction::UpdateSlot()
{
    if (m_SchemeBox)
        m_SchemeBox->LoadSchemes(nullptr);
    if (m_SchemeMenu)
        m_SchemeMenu->LoadSlot();
    const bool canRun = CanRunJob();
    m_Setup->setEnabled(canRun);
    // The engine command is checked only when a job could run at all.
    const bool canLaunch = canRun && CheckKorvaneCommand(false, false);
    m_QuickGroup->setEnabled(canLaunch);
    // The submenu's action is not a member of the group, so it has to be switched separately.
    m_QuickMenu->menuAction()->setEnabled(canLaunch);
    const bool canUseSchemes = CanUseSchemes();
    m_SchemeDialogAction->setEnabled(canUseSchemes);
    if (m_SchemeBox)
        m_SchemeBox->setEnabled(canUseSchemes);
    if (m_SchemeMenu)
        m_SchemeMenu->menuAction()->setEnabled(canUseSchemes);
    // Current Jobs is never disabled.
}
