/*
 * Builds the checkable and plain actions for the active molecule view window and puts them into
 * menus, tool bars and shortcut tables. Control runs both ways: a user's toggle reaches a slot
 * that writes the flag into the window's display data, and Update reads those flags back into the
 * check marks. While Update does so, m_Updating is set, so the toggles it causes are not taken for
 * user input. The slots may also be called directly with the wanted state; they then set the
 * action first and let its toggled signal do the work. The constructor has to finish creating the
 * actions before anything else here runs, because the other methods use them without null tests.
 */
#include "main/actions/viewaction.h"

#include "dialogs/builder/builderdialog.h"
#include "graphics/view/displaydata.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/syncview.h"
#include "graphics/windows/viewctrl.h"
#include "icons/iconfactory.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/accel.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace {

// Ctrl+D in the View menu and in other windows' shortcut tables.
const char DisplayFormatKey[] = "Ctrl+D";

} // namespace

CViewAction::CViewAction(QObject* parent, const char* name)
    : QObject(parent)
{
    setObjectName(QLatin1String(name));
    // The sync object belongs to the main window, as this group does, so the
    // positioning tool bar finds it there.
    m_SyncView = new CSyncView(parent, "sync_view");
    // Each action becomes a direct child of this object under the given object name, which is what
    // Action searches for.
    m_AddView = NewAction("add_view_action", "&Add View", "Add View of Molecule Group", false);
    m_Center = NewAction("center_action", "&Center", "Center Molecule in View", false);
    m_ShowBuilder = NewAction("show_builder_action", "&Builder", "Show Builder", true);
    m_ShowHydrogens = NewAction("show_hydrogens_action", "&Hydrogens", "Show Hydrogens", true);
    m_ShowDummies = NewAction("show_dummies_action", "Du&mmies", "Show Dummies", true);
    m_ShowLabels = NewAction("show_labels_action", "&Labels", "Show Labels", true);
    m_ShowSymbols = NewAction("show_symbols_action", "&Symbols", "Show Symbols", true);
    m_ShowBonds = NewAction("show_bonds_action", "B&onds", "Show Bonds", true);
    m_Synchronize = NewAction("synchronize_action", "S&ynchronize", "Synchronize", true);
    m_ShowCartAxes = NewAction("show_cartaxes_action", "Cartesian A&xes", "Show Cartesian Axes", true);
    m_ShowStereochemistry
        = NewAction("show_stereochemistry_action", "Stereoche&mistry", "Show Stereochemistry", true);
    m_ShowPosTools = NewAction("show_postools_action", "&Positioning Tools", "Show Positioning Tools", true);
    m_DisplayFormat = NewAction("display_format_action", "&Display Format...", "Display Format Editor", false);
    m_DisplayFormat->setShortcut(QKeySequence(QLatin1String(DisplayFormatKey)));

    connect(m_AddView, &QAction::triggered, this, &CViewAction::Add);
    connect(m_Center, &QAction::triggered, this, &CViewAction::Center);
    connect(m_DisplayFormat, &QAction::triggered, this, &CViewAction::DisplayFormat);
    // The switches use toggled rather than triggered, because toggled also fires on setChecked.
    // ShowSwitchApplies, Synchronize and ShowBuilder depend on that second call.
    connect(m_ShowBuilder, &QAction::toggled, this, &CViewAction::ShowBuilder);
    connect(m_ShowHydrogens, &QAction::toggled, this, &CViewAction::ShowHydrogens);
    connect(m_ShowDummies, &QAction::toggled, this, &CViewAction::ShowDummies);
    connect(m_ShowLabels, &QAction::toggled, this, &CViewAction::ShowLabels);
    connect(m_ShowSymbols, &QAction::toggled, this, &CViewAction::ShowSymbols);
    connect(m_ShowBonds, &QAction::toggled, this, &CViewAction::ShowBonds);
    connect(m_Synchronize, &QAction::toggled, this, &CViewAction::Synchronize);
    connect(m_ShowCartAxes, &QAction::toggled, this, &CViewAction::ShowCartAxes);
    connect(m_ShowStereochemistry, &QAction::toggled, this, &CViewAction::ShowStereochem);
    connect(m_ShowPosTools, &QAction::toggled, this, &CViewAction::ShowPosTools);
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CViewAction::LoadIcons);
    // The first load comes after the actions exist, since LoadIcons dereferences them; later loads
    // follow a change of icon size.
    LoadIcons();
}

QAction* CViewAction::NewAction(const char* objectName, const char* menuText, const char* toolTip, bool toggle)
{
    auto* action = new QAction(tr(menuText), this);
    action->setObjectName(QLatin1String(objectName));
    action->setToolTip(tr(toolTip));
    action->setStatusTip(tr(toolTip));
    action->setCheckable(toggle);
    return action;
}

QAction* CViewAction::Action(const char* objectName) const
{
    // Gives null for a name that no direct child action has.
    return findChild<QAction*>(QLatin1String(objectName), Qt::FindDirectChildrenOnly);
}

void CViewAction::AddToMenu(QMenu* menu)
{
    if (!menu)
        return;
    menu->addAction(m_AddView);
    menu->addAction(m_Center);
    menu->addSeparator();
    for (QAction* action : {m_ShowBuilder, m_ShowHydrogens, m_ShowDummies, m_ShowLabels, m_ShowSymbols, m_ShowBonds,
                            m_Synchronize, m_ShowCartAxes, m_ShowStereochemistry, m_ShowPosTools})
        menu->addAction(action);
    menu->addSeparator();
    menu->addAction(m_DisplayFormat);
}

void CViewAction::AddToToolBar(QToolBar* toolBar)
{
    if (!toolBar)
        return;
    for (QAction* action : {m_AddView, m_Center, m_DisplayFormat}) {
        toolBar->addAction(action);
        // The button made by the tool bar takes over the action's object name, so it can be looked
        // up under the same name as the action.
        if (QWidget* button = toolBar->widgetForAction(action))
            button->setObjectName(action->objectName());
    }
}

void CViewAction::AddAccelerators(TAccel* accelerators)
{
    if (!accelerators)
        return;
    const int id = accelerators->insertItem(QKeySequence(QLatin1String(DisplayFormatKey)));
    // SLOT names the method as text, so renaming DisplayFormat still compiles here but breaks the
    // connection at run time. A negative id means there is no item to connect.
    if (id >= 0)
        accelerators->connectItem(id, this, SLOT(DisplayFormat()));
}

void CViewAction::LoadIcons()
{
    IconFactory* icons = GlobalIconFactory();
    const std::pair<QAction*, const char*> named[] = {
        {m_AddView, "addview"}, {m_Center, "center"}, {m_DisplayFormat, "displayformat"}};
    for (const auto& entry : named)
        entry.first->setIcon(
            icons->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, QLatin1String(entry.second), QString()));
}

CGraphicView* CViewAction::ActiveViewWithMolecule()
{
    CViewCtrl* views = ExistingViewCtrl();
    CGraphicView* view = views ? views->ActiveView() : nullptr;
    return view && view->Molecule() ? view : nullptr;
}

void CViewAction::Update()
{
    // Every setChecked below that changes a mark emits toggled and so runs a slot. With this set,
    // the flag slots and Synchronize return at once instead of writing the value just read back
    // into the window.
    m_Updating = true;
    CGraphicView* view = ActiveViewWithMolecule();
    const bool shown = view != nullptr;
    const CAtomList* atoms = shown ? view->Molecule()->GetAtomList() : nullptr;
    // A molecule without atoms still counts as shown: Show Hydrogens and the other display
    // switches are enabled for it, while Center and Synchronize stay disabled.
    const bool hasAtoms = atoms && atoms->Count() > 0;
    for (QAction* action : {m_AddView, m_ShowHydrogens, m_ShowDummies, m_ShowLabels, m_ShowSymbols, m_ShowBonds,
                            m_DisplayFormat, m_ShowCartAxes, m_ShowStereochemistry, m_ShowPosTools})
        action->setEnabled(shown);
    m_Center->setEnabled(hasAtoms);
    m_Synchronize->setEnabled(hasAtoms);

    // No palette is made while the program shuts down.
    RBuilderDialog* palette = AppShuttingDown() ? ExistingBuilderDialog() : GlobalBuilderDialog();
    // The builder switch depends on the palette alone and is usable with no view window open.
    m_ShowBuilder->setEnabled(palette != nullptr);
    m_ShowBuilder->setChecked(palette && palette->isVisible());

    // Without display data the marks keep their last state.
    if (const CDisplayData* data = shown ? view->GetDisplayData() : nullptr) {
        m_ShowHydrogens->setChecked(data->m_ShowHydrogens);
        m_ShowDummies->setChecked(data->m_ShowDummies);
        m_ShowLabels->setChecked(data->m_ShowTags);
        m_ShowSymbols->setChecked(data->m_ShowSymbols);
        m_ShowBonds->setChecked(data->m_ShowBonds);
        m_ShowCartAxes->setChecked(data->m_ShowCartesianAxes);
        m_ShowStereochemistry->setChecked(data->m_ShowStereochemistry);
        m_ShowPosTools->setChecked(data->m_ShowPositioningTools);
    }
    CViewCtrl* views = ExistingViewCtrl();
    CGraphicView* active = views ? views->ActiveView() : nullptr;
    // The mark tells whether the window's current GL view is in the synchronised set, the same
    // object that Synchronize adds or removes.
    m_Synchronize->setChecked(m_SyncView && active && m_SyncView->Contains(active->CurrentGLView()));
    m_Updating = false;
}

// Returns true only when the action already shows the wanted state. Example: ShowBonds(true)
// called while the action is unchecked gets false here, but setChecked has by then run
// ShowBonds(true) a second time, and that inner call got true and wrote the flag.
bool CViewAction::ShowSwitchApplies(QAction* action, bool on)
{
    if (m_Updating || !action->isEnabled())
        return false;
    // Checking the action runs the slot again with the new state, which then
    // changes the window.
    if (action->isChecked() != on) {
        action->setChecked(on);
        return false;
    }
    return true;
}

// The member pointer selects which flag of the display data is written, so the show slots differ
// only in their action and flag.
void CViewAction::SetShowFlag(QAction* action, bool CDisplayData::*flag, bool on)
{
    if (!ShowSwitchApplies(action, on))
        return;
    CViewCtrl* views = ExistingViewCtrl();
    CGraphicView* view = views ? views->ActiveView() : nullptr;
    if (CDisplayData* data = view ? view->GetDisplayData() : nullptr) {
        data->*flag = on;
        // Notified after the store, so that whoever reacts reads the new value.
        data->NotifyChanged();
    }
}

void CViewAction::ShowHydrogens(bool on)
{
    SetShowFlag(m_ShowHydrogens, &CDisplayData::m_ShowHydrogens, on);
}

void CViewAction::ShowDummies(bool on)
{
    SetShowFlag(m_ShowDummies, &CDisplayData::m_ShowDummies, on);
}

void CViewAction::ShowLabels(bool on)
{
    // Labels are kept in the flag named m_ShowTags; Update reads the same one.
    SetShowFlag(m_ShowLabels, &CDisplayData::m_ShowTags, on);
}

void CViewAction::ShowSymbols(bool on)
{
    SetShowFlag(m_ShowSymbols, &CDisplayData::m_ShowSymbols, on);
}

void CViewAction::ShowBonds(bool on)
{
    SetShowFlag(m_ShowBonds, &CDisplayData::m_ShowBonds, on);
}

void CViewAction::ShowCartAxes(bool on)
{
    SetShowFlag(m_ShowCartAxes, &CDisplayData::m_ShowCartesianAxes, on);
}

void CViewAction::ShowPosTools(bool on)
{
    SetShowFlag(m_ShowPosTools, &CDisplayData::m_ShowPositioningTools, on);
}

void CViewAction::ShowStereochem(bool on)
{
    // SetShowFlag does not report whether it did anything, so the conditions are tested here as
    // well. Otherwise the molecule would be updated each time Update changes this mark.
    if (m_Updating || !m_ShowStereochemistry->isEnabled())
        return;
    SetShowFlag(m_ShowStereochemistry, &CDisplayData::m_ShowStereochemistry, on);
    CViewCtrl* views = ExistingViewCtrl();
    if (CMolecule* molecule = views ? views->ActiveMolecule() : nullptr)
        molecule->UpdateStereochemistry(false);
}

void CViewAction::Synchronize(bool on)
{
    CViewCtrl* views = ExistingViewCtrl();
    CGraphicView* view = views ? views->ActiveView() : nullptr;
    // Has its own tests instead of ShowSwitchApplies, because a missing view must also stop it
    // before the action is changed.
    if (m_Updating || !m_Synchronize->isEnabled() || !view)
        return;
    if (m_Synchronize->isChecked() != on) {
        m_Synchronize->setChecked(on);
        return;
    }
    if (on)
        m_SyncView->AddView(view->CurrentGLView());
    else
        m_SyncView->RemoveView(view->CurrentGLView());
}

void CViewAction::ShowBuilder(bool on)
{
    // A disabled switch means Update found no palette, as can happen during shutdown, so
    // GlobalBuilderDialog is not called then.
    RBuilderDialog* palette = m_ShowBuilder->isEnabled() ? GlobalBuilderDialog() : nullptr;
    if (!palette)
        return;
    if (m_ShowBuilder->isChecked() != on) {
        m_ShowBuilder->setChecked(on);
        return;
    }
    // When Update caused the toggle, this asks for the visibility the palette already has, so
    // m_Updating needs no test here.
    palette->setVisible(on);
}

void CViewAction::Add()
{
    if (!m_AddView->isEnabled())
        return;
    // A view with a molecule was found through the existing view control, so that control is
    // already there when the new window is created.
    if (CGraphicView* view = ActiveViewWithMolecule())
        GlobalViewCtrl()->CreateView(view->Molecule());
}

void CViewAction::Center()
{
    CViewCtrl* views = ExistingViewCtrl();
    CGraphicView* view = views ? views->ActiveView() : nullptr;
    // The view is tested as well as the action, because the enabled state dates from the last
    // Update and the active view may have gone since.
    if (m_Center->isEnabled() && view)
        view->FitToWindow();
}

void CViewAction::DisplayFormat()
{
    CViewCtrl* views = ExistingViewCtrl();
    CGraphicView* view = views ? views->ActiveView() : nullptr;
    if (m_DisplayFormat->isEnabled() && view)
        view->ShowViewFormat();
}
