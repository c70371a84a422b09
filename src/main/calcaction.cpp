/*
 * Offers the calculation setup and the job list as two actions that the menu and the tool bar
 * share, so one change of icon or enabled state shows in both. UpdateSlot derives the setup
 * action's state from the active view's molecule and has to be called when that changes. Shortcuts
 * in a view's accelerator table lead straight to the same slots, which therefore check the state
 * themselves.
 */
#include "main/calcaction.h"

#include "dialogs/jobdialog.h"
#include "graphics/graphicview.h"
#include "graphics/viewctrl.h"
#include "icons/iconfactory.h"
#include "rbuilder/atomlist.h"
#include "rbuilder/molecule.h"
#include "utils/accel.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace {

CMolecule* ActiveViewMolecule()
{
    // A missing view control, view or molecule all end as null, which the checks below read as
    // "nothing to work on".
    CViewCtrl* views = ExistingViewCtrl();
    CGraphicView* view = views ? views->ActiveView() : nullptr;
    return view ? view->Molecule() : nullptr;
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
    m_Jobs = new QAction(tr("Current &Jobs..."), this);
    m_Jobs->setObjectName(QStringLiteral("jobs_action"));
    m_Jobs->setShortcut(QKeySequence(QStringLiteral("Ctrl+J")));
    connect(m_Jobs, &QAction::triggered, this, &CCalcAction::CurrentJobsSlot);
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CCalcAction::LoadIconsSlot);
    // Must follow the creation of both actions, whose icons it sets; the signal above repeats it
    // when the icon size changes.
    LoadIconsSlot();
}

bool CCalcAction::CanUseSchemes()
{
    CMolecule* molecule = ActiveViewMolecule();
    return molecule && !molecule->IsModifying();
}

bool CCalcAction::CanRunJob()
{
    CMolecule* molecule = ActiveViewMolecule();
    // CanUseSchemes comes first because it rules out a null molecule before the atom list is read.
    // A molecule being modified or without atoms cannot run a job.
    return CanUseSchemes() && molecule->GetAtomList() && molecule->GetAtomList()->Count() > 0;
}

void CCalcAction::AddToMenu(QMenu* menu)
{
    if (!menu)
        return;
    menu->addAction(m_Setup);
    menu->addSeparator();
    menu->addAction(m_Jobs);
}

void CCalcAction::AddToToolBar(QToolBar* toolBar)
{
    if (!toolBar)
        return;
    toolBar->addAction(m_Setup);
    toolBar->addSeparator();
    toolBar->addAction(m_Jobs);
}

void CCalcAction::AddAccelerators(TAccel* accelerators)
{
    if (!accelerators)
        return;
    const int id = accelerators->insertItem(QKeySequence(QStringLiteral("Ctrl+G")));
    // These connections go by slot name as text, so a renamed slot fails only at run time. A
    // negative id means that no item was added.
    if (id >= 0)
        accelerators->connectItem(id, this, SLOT(KorvaneSetupSlot()));
    const int jobs = accelerators->insertItem(QKeySequence(QStringLiteral("Ctrl+J")));
    if (jobs >= 0)
        accelerators->connectItem(jobs, this, SLOT(CurrentJobsSlot()));
}

void CCalcAction::KorvaneSetupSlot()
{
    // The check is repeated here: a view's own shortcut reaches this slot
    // without going through the action.
    if (!m_Setup->isEnabled() || !CanRunJob())
        return;
    // CanRunJob has just found an active view with a molecule, so the chain is followed without
    // null checks.
    GlobalViewCtrl()->ActiveView()->ShowDuvarDialog();
}

// Applying schemes and their editor come with the scheme store's window; the
// setup dialog already hands its scheme box and button here.
void CCalcAction::KorvaneSchemeDialogSlot() {}

void CCalcAction::KorvaneSchemeSlot(int) {}

void CCalcAction::CurrentJobsSlot()
{
    if (!m_Jobs->isEnabled())
        return;
    if (CJobDialog* manager = GlobalJobDialog(true))
        manager->show();
}

void CCalcAction::LoadIconsSlot()
{
    IconFactory* icons = GlobalIconFactory();
    m_Setup->setIcon(icons->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, QStringLiteral("ksetup"), QString()));
    m_Jobs->setIcon(
        icons->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, QStringLiteral("currentjobs"), QString()));
}

void CCalcAction::UpdateSlot()
{
    // The enabled state is only as fresh as the last call here, which is why the setup slot also
    // asks CanRunJob.
    m_Setup->setEnabled(CanRunJob());
    // Current Jobs is never disabled.
}
