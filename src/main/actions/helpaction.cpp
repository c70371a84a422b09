/*
 * Builds the Help menu's actions, ties each to a slot and decides when each is enabled. Update
 * sets the enabled states from what is available at that moment, and the slots test the state
 * again before they open anything. The actions are children of this object, which frees them and
 * lets Action find them by object name.
 */
#include "main/actions/helpaction.h"

#include "dialogs/common/helpdialog.h"
#include "dialogs/common/tipsdialog.h"
#include "icons/iconfactory.h"
#include "main/app/gapp.h"
#include "main/jobs/jobcommandcheck.h"
#include "main/jobs/khelpjob.h"
#include "main/window/appwindow.h"
#include "utils/widgets/accel.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStyle>

namespace {

// Shared by the menu action's shortcut and the accelerator table, so both answer to the same key.
const char AppHelpKey[] = "Ctrl+H";

void ShowHelpPage(const char* key)
{
    GlobalHelpDialog()->ShowPage(QLatin1String(key), true, true);
}

} // namespace

CHelpAction::CHelpAction(QObject* parent, const char* name)
    : QObject(parent)
{
    setObjectName(QLatin1String(name));
    m_About = NewAction("help_about_action", "A&bout Velorix...", "About Velorix", &CHelpAction::AboutApp);
    m_AppHelp = NewAction("help_apphelp_action", "&Velorix Help...", "Velorix Help", &CHelpAction::AppHelpSlot);
    m_AppHelp->setShortcut(QKeySequence(QLatin1String(AppHelpKey)));
    m_Tips = NewAction("help_tips_action", "Velorix &Tips...", "Velorix Tips", &CHelpAction::Tips);
    m_Korvane = NewAction("help_korvane_action", "&Korvane Help...", "Korvane Help", &CHelpAction::Korvane);
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CHelpAction::LoadIcons);
    // Must follow the creation of m_AppHelp and m_Tips, which LoadIcons uses without a null test.
    LoadIcons();
}

// The object name is the key that Action searches for, so it must be unique among the children;
// the tool tip doubles as the status text.
QAction* CHelpAction::NewAction(const char* objectName, const char* menuText, const char* toolTip,
                                void (CHelpAction::*slot)())
{
    auto* action = new QAction(tr(menuText), this);
    action->setObjectName(QLatin1String(objectName));
    action->setToolTip(tr(toolTip));
    action->setStatusTip(tr(toolTip));
    connect(action, &QAction::triggered, this, slot);
    return action;
}

QAction* CHelpAction::Action(const char* objectName) const
{
    return findChild<QAction*>(QLatin1String(objectName), Qt::FindDirectChildrenOnly);
}

// Accepts null, which is how the slots of entries that were never made end up doing nothing.
bool CHelpAction::Usable(const QAction* action)
{
    return action && action->isEnabled();
}

void CHelpAction::AddToMenu(QMenu* menu)
{
    if (!menu)
        return;
    menu->addAction(m_AppHelp);
    menu->addAction(m_Korvane);
    menu->addSeparator();
    menu->addAction(m_About);
    menu->addSeparator();
    menu->addAction(m_Tips);
}

void CHelpAction::AddAccelerators(TAccel* accelerators)
{
    if (!accelerators)
        return;
    // A negative id means that no item was added, so nothing is connected.
    const int id = accelerators->insertItem(QKeySequence(QLatin1String(AppHelpKey)));
    if (id >= 0)
        accelerators->connectItem(id, this, SLOT(AppHelpSlot()));
}

void CHelpAction::LoadIcons()
{
    m_AppHelp->setIcon(
        GlobalIconFactory()->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, QStringLiteral("help"), QString()));
    m_Tips->setIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation));
}

void CHelpAction::Update()
{
    // Each state is worked out afresh, so Update has to run again after the help directory, the
    // help command or the tips change.
    m_AppHelp->setEnabled(!GApp::AppHelpDir().isEmpty());
    m_Korvane->setEnabled(CheckKorvaneHelpCommand(false));
    // The tips window goes at quitting; none is made again for a late refresh.
    CTipsDialog* tips = AppShuttingDown() ? ExistingTipsDialog() : GlobalTipsDialog();
    // During shutdown the dialog may be null, which disables the entry.
    m_Tips->setEnabled(tips && tips->TipCount() > 0);
    m_About->setEnabled(true);
}

void CHelpAction::AboutApp()
{
    if (Usable(m_About))
        GApp::ShowSplash();
}

void CHelpAction::Orlex()
{
}

void CHelpAction::AppHelpSlot()
{
    // The accelerator calls this slot directly, past the action, so a disabled entry has to be
    // caught here.
    if (Usable(m_AppHelp))
        ShowHelpPage("introduction");
}

void CHelpAction::Korvane()
{
    if (!Usable(m_Korvane))
        return;
    // The job reports a failed start itself and disposes of itself.
    auto* job = new CKHelpJob;
    job->Start();
}

void CHelpAction::NewInAppSlot()
{
    if (Usable(m_NewInApp))
        ShowHelpPage("newinvx");
}

void CHelpAction::NewInOrlexSlot()
{
    if (Usable(m_NewInOrlex))
        ShowHelpPage("newinorlex");
}

void CHelpAction::Tips()
{
    if (Usable(m_Tips))
        GlobalTipsDialog()->show();
}
