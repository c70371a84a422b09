#include "main/calcaction.h"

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
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CCalcAction::LoadIconsSlot);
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
    return CanUseSchemes() && molecule->GetAtomList() && molecule->GetAtomList()->Count() > 0;
}

void CCalcAction::AddToMenu(QMenu* menu)
{
    if (menu)
        menu->addAction(m_Setup);
}

void CCalcAction::AddToToolBar(QToolBar* toolBar)
{
    if (toolBar)
        toolBar->addAction(m_Setup);
}

void CCalcAction::AddAccelerators(TAccel* accelerators)
{
    if (!accelerators)
        return;
    const int id = accelerators->insertItem(QKeySequence(QStringLiteral("Ctrl+G")));
    if (id >= 0)
        accelerators->connectItem(id, this, SLOT(KorvaneSetupSlot()));
}

void CCalcAction::KorvaneSetupSlot()
{
    // The check is repeated here: a view's own shortcut reaches this slot
    // without going through the action.
    if (!m_Setup->isEnabled() || !CanRunJob())
        return;
    GlobalViewCtrl()->ActiveView()->ShowDuvarDialog();
}

// Applying schemes and their editor come with the scheme store's window; the
// setup dialog already hands its scheme box and button here.
void CCalcAction::KorvaneSchemeDialogSlot() {}

void CCalcAction::KorvaneSchemeSlot(int) {}

void CCalcAction::LoadIconsSlot()
{
    m_Setup->setIcon(
        GlobalIconFactory()->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, QStringLiteral("ksetup"), QString()));
}

void CCalcAction::UpdateSlot()
{
    m_Setup->setEnabled(CanRunJob());
}
