/*
 * Makes the builder's actions, gives them icons, lays them out in a tool bar or menu, and holds
 * the one builder fragment. The constructor makes the exclusive action group first, then the
 * actions, then their icons, since each step uses the one before. NewAction stores an action in
 * m_Actions under its tool number, and the icon and layout code finds it again through Action,
 * passing over numbers that have none. A triggered action runs the slot it was made with. Icons
 * are made anew when the icon factory reports another size, and the destructor hides and deletes
 * those fragment windows that were made.
 */
#include "main/actions/builderaction.h"

#include "dialogs/builder/biofragdialog.h"
#include "dialogs/builder/customfragmentdialog.h"
#include "dialogs/builder/fragment.h"
#include "dialogs/builder/fragmentdialog.h"
#include "dialogs/builder/periodictable.h"
#include "dialogs/common/helpdialog.h"
#include "icons/iconfactory.h"
#include "utils/widgets/action.h"
#include "utils/widgets/combobox.h"

#include <QActionGroup>
#include <QMenu>
#include <QToolBar>

namespace {

struct ToolIcon
{
    int tool;
    const char* name;
};

// A tool missing from this table, such as PlaceAtCentroidTool, gets no icon from it; LoadIcons
// handles HelpTool apart.
const ToolIcon ToolIcons[] = {
    {CBuilderAction::AddValenceTool, "addvalence"},    {CBuilderAction::AngleTool, "angle"},
    {CBuilderAction::BiologicalsTool, "biologicals"},  {CBuilderAction::BondTool, "bond"},
    {CBuilderAction::CustomTool, "custom"},            {CBuilderAction::DeleteAtomTool, "deleteatom"},
    {CBuilderAction::InvertAtomTool, "angletwist"},    {CBuilderAction::DihedralTool, "dihedral"},
    {CBuilderAction::ElementsTool, "element"},         {CBuilderAction::InquireTool, "inquire"},
    {CBuilderAction::RgroupsTool, "rgroups"},          {CBuilderAction::RingsTool, "rings"},
    {CBuilderAction::ClickSelectionTool, "select_c"},  {CBuilderAction::RubberbandSelectionTool, "select_r"},
    {CBuilderAction::DeselectAllTool, "select_n"},     {CBuilderAction::SelectAllTool, "select_a"},
};

} // namespace

CBuilderAction::CBuilderAction(QObject* parent, const char* name)
    : QObject(parent)
{
    setObjectName(QLatin1String(name));
    m_ActionGroup = new QActionGroup(this);
    m_ActionGroup->setObjectName(QStringLiteral("builder_actiongroup"));
    // Checking one tool unchecks the one before. SwitchTool relies on this and does not uncheck
    // the old action itself.
    m_ActionGroup->setExclusive(true);
    CreateActions();
    LoadIcons();
    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CBuilderAction::LoadIcons);
}

CBuilderAction::~CBuilderAction()
{
    // Receivers hear of the end while the builder's members still exist. The disconnect that
    // follows keeps the destroyed signal sent by QObject's own destructor from reaching them a
    // second time.
    emit destroyed(this);
    disconnect();
    // The palettes live under hidden parents; they go with this object.
    if (CCustomFragmentDialog* custom = m_CustomDialog) {
        // Cutting the signals first keeps hide and delete from calling loadFragment on a builder
        // that is going away.
        custom->disconnect(this);
        custom->hide();
        delete custom;
    }
    // A palette that was not made, or is already deleted, reads as null through its QPointer and
    // is passed over.
    for (CAbstractFragDialog* palette : std::initializer_list<CAbstractFragDialog*>{
             m_ElementPalette, m_BioPalette, m_RingPalette, m_RgroupPalette}) {
        if (palette) {
            palette->disconnect(this);
            palette->hide();
            delete palette;
        }
    }
}

// The slot hangs on triggered, which Qt does not send for setChecked, so SwitchTool can check an
// action without running its slot again. The tool number is used as an index without a test and
// must lie between 0 and ToolCount - 1; a second action for the same number would replace the
// stored pointer.
TAction* CBuilderAction::NewAction(int tool, QObject* parent, const char* name, const char* menuText,
                                   const char* text, bool toggle, void (CBuilderAction::*slot)())
{
    auto* action = new TAction(tr(text), tr(menuText), QKeySequence(), parent, name, toggle);
    action->setToolTip(tr(text));
    connect(action, &QAction::triggered, this, slot);
    m_Actions[size_t(tool)] = action;
    return action;
}

// The toggle argument decides which actions can be the current tool, because SwitchTool refuses an
// action that is not checkable.
void CBuilderAction::CreateActions()
{
    QObject* group = m_ActionGroup;
    NewAction(AddValenceTool, group, "add_valence_action", "Add &Valence", "Add Valence", true,
              &CBuilderAction::AddValence);
    NewAction(AngleTool, group, "angle_action", "Modify &Angle...", "Modify Angle", true, &CBuilderAction::Angle);
    NewAction(BiologicalsTool, group, "biologicals_action", "Biologi&cal Fragment...", "Biological Fragment", true,
              &CBuilderAction::Biologicals);
    NewAction(BondTool, group, "bond_action", "Modify &Bond...", "Modify Bond", true, &CBuilderAction::Bond);
    NewAction(CustomTool, group, "custom_action", "C&ustom Fragment...", "Custom Fragment", true,
              &CBuilderAction::CustomSlot);
    NewAction(PlaceAtCentroidTool, group, nullptr, "&Place Fragment at Centroid of Selected Atoms",
              "Place Fragment at Centroid of Selected Atoms", false, &CBuilderAction::PlaceFragmentAtCentroidSlot);
    NewAction(DeleteAtomTool, group, "delete_atom_action", "De&lete Atom", "Delete Atom", true,
              &CBuilderAction::DeleteAtom);
    NewAction(InvertAtomTool, group, "invert_atom_action", "In&vert Atom", "Invert About Atom", true,
              &CBuilderAction::InvertAtom);
    NewAction(DihedralTool, group, "dihedral_action", "Modify &Dihedral...", "Modify Dihedral", true,
              &CBuilderAction::Dihedral);
    NewAction(ElementsTool, group, "elements_action", "&Element Fragment...", "Element Fragment", true,
              &CBuilderAction::Elements);
    NewAction(HelpTool, this, "help_action", "Builder &Help...", "Builder Help", false, &CBuilderAction::Help);
    NewAction(InquireTool, group, "inquire_action", "&Inquire...", "Inquire", true, &CBuilderAction::Inquire);
    NewAction(NoTool, group, "no_action", "None", "None", true, &CBuilderAction::None);
    NewAction(RgroupsTool, group, "rgroups_action", "R-&Group Fragment...", "R-Group Fragment", true,
              &CBuilderAction::Rgroups);
    NewAction(RingsTool, group, "rings_action", "&Ring Fragment...", "Ring Fragment", true, &CBuilderAction::Rings);
    NewAction(ShowDialogTool, this, "showdialog_action", "Select &Fragment...", "Select Fragment", false,
              &CBuilderAction::ShowDialog);
    NewAction(ClickSelectionTool, group, nullptr, "Select Atoms by Clicking", "Select Atoms by Clicking", true,
              &CBuilderAction::GeneralSelection_Click);
    NewAction(RubberbandSelectionTool, group, nullptr, "Select Atoms by Rubberband", "Select Atoms by Rubberband",
              true, &CBuilderAction::GeneralSelection_Rubberband);
    NewAction(DeselectAllTool, group, nullptr, "Deselect All Atoms", "Deselect All Atoms", false,
              &CBuilderAction::GeneralSelection_None);
    NewAction(SelectAllTool, group, nullptr, "Select All Atoms", "Select All Atoms", false,
              &CBuilderAction::GeneralSelection_All);
    // The plain commands sit in the group without taking part in its
    // exclusive choice.
    m_Actions[DeselectAllTool]->setActionGroup(nullptr);
    m_Actions[SelectAllTool]->setActionGroup(nullptr);
    m_Actions[PlaceAtCentroidTool]->setActionGroup(nullptr);
    // Agrees with the starting value of m_CurrentTool. None does not run here, as only a trigger
    // calls it.
    m_Actions[NoTool]->setChecked(true);
}

// Gives null for a number out of range as well as for a tool without an action: 19 is the last
// valid number, while -1 and 20 give null.
TAction* CBuilderAction::Action(int tool) const
{
    return tool >= 0 && tool < ToolCount ? m_Actions[size_t(tool)] : nullptr;
}

// Also null while the custom window is current, so ask HasPalette to learn whether a fragment
// source is chosen at all.
CAbstractFragDialog* CBuilderAction::CurrentPalette() const
{
    return m_CurrentPalette;
}

TComboBox* CBuilderAction::FragmentComboBox() const
{
    return m_FragmentComboBox;
}

void CBuilderAction::LoadIcons()
{
    IconFactory* icons = GlobalIconFactory();
    for (const ToolIcon& entry : ToolIcons) {
        const QString name = QLatin1String(entry.name);
        if (TAction* action = Action(entry.tool))
            action->setIcon(icons->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, name, name));
    }
    if (TAction* help = Action(HelpTool))
        help->setIcon(
            icons->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, QStringLiteral("help"), QString()));
}

void CBuilderAction::AddToToolBar(QToolBar* toolBar)
{
    auto add = [this, toolBar](std::initializer_list<int> tools) {
        for (int tool : tools) {
            TAction* action = Action(tool);
            if (!action)
                continue;
            toolBar->addAction(action);
            // The tool bar makes its own button for an action, so the name is copied to let the
            // button be found under the action's name.
            if (QWidget* button = toolBar->widgetForAction(action))
                button->setObjectName(action->objectName());
        }
    };
    add({ElementsTool, RingsTool, RgroupsTool, BiologicalsTool, CustomTool});
    AddFragmentComboBox(toolBar);
    toolBar->addSeparator();
    add({BondTool, AngleTool, DihedralTool, InquireTool});
    toolBar->addSeparator();
    add({AddValenceTool, DeleteAtomTool, InvertAtomTool});
    toolBar->addSeparator();
    add({ClickSelectionTool, RubberbandSelectionTool});
    toolBar->addSeparator();
    add({DeselectAllTool, SelectAllTool});
}

void CBuilderAction::AddToMenu(QMenu* menu)
{
    auto add = [this, menu](std::initializer_list<int> tools) {
        for (int tool : tools)
            if (TAction* action = Action(tool))
                menu->addAction(action);
    };
    add({ElementsTool, RingsTool, RgroupsTool, BiologicalsTool, CustomTool});
    // In a menu that was empty before, the five tools above take indexes 0 to 4 and this submenu
    // gets 5, the index CheckFragmentMenuSlot uses. An entry added ahead of it would break that
    // slot.
    AddFragmentSubmenu(menu);
    menu->addSeparator();
    add({PlaceAtCentroidTool});
    menu->addSeparator();
    add({BondTool, AngleTool, DihedralTool, InquireTool});
    menu->addSeparator();
    add({AddValenceTool, DeleteAtomTool, InvertAtomTool});
    menu->addSeparator();
    add({ClickSelectionTool, RubberbandSelectionTool});
    menu->addSeparator();
    add({DeselectAllTool, SelectAllTool});
}

void CBuilderAction::AddFragmentComboBox(QToolBar* toolBar)
{
    auto* box = new TComboBox(toolBar, "fragment_combobox");
    // Wide enough for twenty characters while empty.
    box->addItem(QStringLiteral("01234567890123456789"));
    // The width has to be taken before clear removes the sample text.
    box->setMinimumWidth(box->sizeHint().width());
    box->clear();
    box->setMaxVisibleItems(23);
    box->setToolTip(tr("Fragment"));
    // Qt sends activated only for a choice by the user, so filling the box in LoadFragmentBoxSlot
    // does not come back to FragmentSlot.
    connect(box, QOverload<int>::of(&QComboBox::activated), this, &CBuilderAction::FragmentSlot);
    toolBar->addWidget(box);
    // The first box is the one that LoadFragmentBoxSlot and Update keep current. If it is deleted
    // the QPointer turns null, and the next box made takes its place.
    if (!m_FragmentComboBox)
        m_FragmentComboBox = box;
}

// The same object is refilled by loadFragment at each pick, so a pointer to it stays valid while
// its content changes.
CFragment* CBuilderAction::Fragment()
{
    if (!m_Fragment) {
        m_Fragment = new CFragment(this);
        m_Fragment->setObjectName(QStringLiteral("builder_action_fragment"));
    }
    return m_Fragment;
}

void CBuilderAction::Help()
{
    TAction* help = Action(HelpTool);
    // m_InSlot is true while SwitchTool checks an action; a call arriving in that moment is
    // dropped.
    if (m_InSlot || !help || !help->isEnabled())
        return;
    GlobalHelpDialog()->ShowPage(QStringLiteral("builder"), true, true);
}
