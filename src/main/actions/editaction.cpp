/*
 * Builds the editing commands and keeps their enabled state in step with the active molecule. The
 * constructor makes each action once through NewAction, and menus and tool bars share those
 * objects, so a state or icon set here shows wherever the action appears. Accelerators take a
 * second road, straight to the slots and past the actions. Update derives the states from the
 * active view, its molecule and what there is to paste; the result is a snapshot that has to be
 * taken again when any of these change.
 */
#include "main/actions/editaction.h"

#include "dialogs/atomlist/atomselectionwidget.h"
#include "dialogs/builder/fragment.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "icons/iconfactory.h"
#include "main/actions/builderaction.h"
#include "main/groups/molgroup.h"
#include "main/window/appwindow.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/widgets/accel.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

// Creates all actions before the icons are loaded, since LoadIcons uses the pointers untested. The
// object names matter: Action looks entries up by them, and tool-bar buttons take them over.
CEditAction::CEditAction(QObject* parent, const char* name)
    : QObject(parent)
{
    setObjectName(QLatin1String(name));
    m_AtomList = NewAction("atomlist_action", "&Atom List...", "Atom List Editor", nullptr, &CEditAction::AtomList);
    m_Clean = NewAction("clean_action", "C&lean", "Clean", nullptr, &CEditAction::Clean);
    m_Connection = NewAction("con_editor_action", "Co&nnection...", "Connection Editor", nullptr,
                             &CEditAction::ConnectionEditor);
    m_Copy = NewAction("copy_action", "&Copy", "Copy", "Ctrl+C", &CEditAction::CopySlot);
    m_Cut = NewAction("cut_action", "Cu&t", "Cut", "Ctrl+X", &CEditAction::Cut);
    m_Delete = NewAction("delete_action", "&Delete", "Delete", "Del", &CEditAction::Delete);
    m_ImageCapture = NewAction("image_capture_action", "&Image Capture", "Image Capture", "Ctrl+I",
                               &CEditAction::ImageCaptureSlot);
    m_Mirror = NewAction("mirror_action", "&Mirror Invert", "Mirror Invert", nullptr, &CEditAction::MirrorInvert);
    m_MO = NewAction("mo_action", "&MOs...", "MO Editor", nullptr, &CEditAction::MO);

    // The paste group drops down: a submenu in menus, a drop-down button on
    // tool bars. Its menu belongs to this object, not to any one window.
    m_PasteGroup = new QActionGroup(this);
    m_PasteGroup->setObjectName(QStringLiteral("paste_action"));
    // The paste entries are separate commands rather than a choice of one; the group exists to
    // switch them together.
    m_PasteGroup->setExclusive(false);
    // The order of creation is the order in the submenu: add, replace, append. Replacing is the
    // one paste command without a shortcut.
    m_Paste2 = NewAction("paste2_action", "&Add to Molecule Group", "Add to Molecule Group", "Ctrl+V",
                         &CEditAction::Paste2, m_PasteGroup);
    m_Paste0 = NewAction("paste0_action", "&Replace Molecule", "Replace Molecule", nullptr, &CEditAction::Paste0,
                         m_PasteGroup);
    m_Paste1 = NewAction("paste1_action", "A&ppend Molecule", "Append Molecule", "Ctrl+Shift+V",
                         &CEditAction::Paste1, m_PasteGroup);
    // Created without a parent and held by the smart pointer, which deletes it together with this
    // object.
    m_PasteMenu.reset(new QMenu(tr("&Paste")));
    m_PasteMenu->setObjectName(QStringLiteral("paste_menu"));
    m_PasteMenu->addActions(m_PasteGroup->actions());
    m_PasteMenuAction = m_PasteMenu->menuAction();
    // The group carries the same object name. Lookups do not clash, because a search for a QAction
    // does not match a QActionGroup.
    m_PasteMenuAction->setObjectName(QStringLiteral("paste_action"));
    m_PasteMenuAction->setToolTip(tr("Paste"));
    m_PasteMenuAction->setStatusTip(tr("Paste"));

    m_PBC = NewAction("pbc_action", "P&BC...", "PBC Editor", nullptr, &CEditAction::PBC);
    m_PDBResidue = NewAction("pdbresidue_action", "P&DB Residues...", "PDB Residue Editor", nullptr,
                             &CEditAction::PDBResidueEditorSlot);
    m_PDBSecondaryStructure
        = NewAction("pdbsecondarystructure_action", "PDB &Secondary Structure...", "PDB Secondary Structure Editor",
                    nullptr, &CEditAction::PDBSecondaryStructureEditorSlot);
    m_CompareMolecules = NewAction("comparemolecules_action", "&Compare Molecules...", "Compare Molecules", nullptr,
                                   &CEditAction::CompareMoleculesSlot);
    m_PointGroup = NewAction("pointgroup_action", "Point &Group...", "Point Group Editor", nullptr,
                             &CEditAction::PointGroup);
    m_Rebond = NewAction("rebond_action", "Reb&ond", "Rebond", nullptr, &CEditAction::UpdateBonds);
    m_RedundantCoord = NewAction("redundant_coord_action", "R&edundant Coordinates...", "Redundant Coordinate Editor",
                                 nullptr, &CEditAction::RedundantCoord);
    m_Redo = NewAction("redo_action", "&Redo", "Redo", "Ctrl+Y", &CEditAction::Redo);
    m_SelectLayer = NewAction("select_layer_action", "Select La&yer...", "Select Layer", nullptr,
                              &CEditAction::SelectLayer);
    m_AtomSelection = NewAction("atomselectioneditor_action", "Atom &Selection...", "Atom Selection Editor", nullptr,
                                &CEditAction::AtomSelectionEditorSlot);
    m_AtomGroups = NewAction("atomgroupseditor_action", "Atom &Groups...", "Atom Group Editor", nullptr,
                             &CEditAction::AtomGroupsEditorSlot);
    m_Symmetrize = NewAction("symmetrize_action", "&Symmetrize", "Symmetrize", nullptr, &CEditAction::Symmetrize);
    m_Reorient = NewAction("reorient_action", "Reorie&nt", "Reorient", nullptr, &CEditAction::Reorient);
    m_Undo = NewAction("undo_action", "&Undo", "Undo", "Ctrl+Z", &CEditAction::Undo);

    connect(GlobalIconFactory(), &IconFactory::sizeChanged, this, &CEditAction::LoadIcons);
    LoadIcons();
}

// The clipboard is released in the destructor body, while the members, the paste menu among them,
// still exist.
CEditAction::~CEditAction()
{
    disconnect();
    ReleaseClipboard();
}

// Makes one action, names it and connects it to its slot. Without an owner the action becomes a
// child of this object; with the paste group as owner it becomes a grandchild, which the recursive
// search in Action still finds. A null shortcut leaves the action without a key.
QAction* CEditAction::NewAction(const char* objectName, const char* menuText, const char* toolTip,
                                const char* shortcut, void (CEditAction::*slot)(), QObject* owner)
{
    auto* action = new QAction(tr(menuText), owner ? owner : this);
    action->setObjectName(QLatin1String(objectName));
    action->setToolTip(tr(toolTip));
    action->setStatusTip(tr(toolTip));
    if (shortcut)
        action->setShortcut(QKeySequence(tr(shortcut)));
    // Qt already adds an action to a group given as its parent, and adding it again changes
    // nothing, so the action is listed once.
    if (auto* group = qobject_cast<QActionGroup*>(owner))
        group->addAction(action);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

// The paste submenu's action is a child of its menu, which is not a child of this object, so
// findChild cannot reach it and it is compared first. An unknown name gives null.
QAction* CEditAction::Action(const char* objectName) const
{
    const QString name = QLatin1String(objectName);
    if (m_PasteMenuAction && m_PasteMenuAction->objectName() == name)
        return m_PasteMenuAction;
    return findChild<QAction*>(name);
}

void CEditAction::AddToMenu(QMenu* menu)
{
    if (!menu)
        return;
    menu->addAction(m_Undo);
    menu->addAction(m_Redo);
    menu->addSeparator();
    menu->addAction(m_Cut);
    menu->addAction(m_Copy);
    // Only the submenu is shared here; it stays owned by this object when the menu it is added to
    // is destroyed.
    menu->addMenu(m_PasteMenu.get());
    menu->addAction(m_Delete);
    menu->addSeparator();
    menu->addAction(m_ImageCapture);
    menu->addSeparator();
    menu->addActions({m_AtomList, m_RedundantCoord, m_Connection, m_SelectLayer});
    menu->addSeparator();
    menu->addActions({m_AtomGroups, m_AtomSelection});
    menu->addSeparator();
    menu->addActions({m_PDBResidue, m_PDBSecondaryStructure});
    menu->addSeparator();
    menu->addActions({m_PointGroup, m_PBC, m_MO});
    menu->addSeparator();
    menu->addActions({m_Symmetrize, m_Reorient, m_Rebond, m_Clean, m_Mirror});
}

namespace {

// Tool-bar entries, each a button named after its action; null stands for a
// separator.
void FillToolBar(QToolBar* toolBar, std::initializer_list<QAction*> actions)
{
    for (QAction* action : actions) {
        if (!action) {
            toolBar->addSeparator();
            continue;
        }
        toolBar->addAction(action);
        // Qt makes a new button for each tool bar an action is added to, so the name has to be set
        // on the button itself, once per tool bar.
        if (QWidget* button = toolBar->widgetForAction(action))
            button->setObjectName(action->objectName());
    }
}

} // namespace

// The bar is filled in two runs because the paste entry is a widget and not a plain action. The
// result is Cut, Copy, Paste, Delete, then Undo and Redo, then Rebond, Clean and Symmetrize, with
// separators between the three sets.
void CEditAction::AddToToolBar(QToolBar* toolBar)
{
    if (!toolBar)
        return;
    FillToolBar(toolBar, {m_Cut, m_Copy});
    auto* paste = new QToolButton(toolBar);
    paste->setObjectName(QStringLiteral("paste_action"));
    paste->setDefaultAction(m_PasteMenuAction);
    // A press opens the paste submenu at once, so the user picks the kind of paste; no slot is
    // connected to the submenu's own action here.
    paste->setPopupMode(QToolButton::InstantPopup);
    toolBar->addWidget(paste);
    FillToolBar(toolBar, {m_Delete, nullptr, m_Undo, m_Redo, nullptr, m_Rebond, m_Clean, m_Symmetrize});
}

void CEditAction::AddEditorsToToolBar(QToolBar* toolBar)
{
    if (!toolBar)
        return;
    FillToolBar(toolBar, {m_AtomList, m_RedundantCoord, m_Connection, m_SelectLayer, nullptr, m_PBC, m_MO});
}

// Repeats the shortcuts of the constructor for a window that handles keys through its own table.
// The slots are then reached without the action, so a disabled action does not stop the key by
// itself.
void CEditAction::AddAccelerators(TAccel* accelerators)
{
    if (!accelerators)
        return;
    const std::pair<const char*, const char*> keys[] = {
        {"Ctrl+C", SLOT(CopySlot())},  {"Ctrl+X", SLOT(Cut())},          {"Del", SLOT(Delete())},
        {"Ctrl+I", SLOT(ImageCaptureSlot())}, {"Ctrl+V", SLOT(Paste2())}, {"Ctrl+Shift+V", SLOT(Paste1())},
        {"Ctrl+Y", SLOT(Redo())},      {"Ctrl+Z", SLOT(Undo())}};
    for (const auto& key : keys) {
        // The key text goes through tr just as in NewAction, so a translated shortcut is the same
        // on both roads. A negative id means there is no entry to connect.
        const int id = accelerators->insertItem(QKeySequence(tr(key.first)));
        if (id >= 0)
            accelerators->connectItem(id, this, key.second);
    }
}

// Runs once at construction and again whenever the icon size changes. Actions left out of the
// table, such as the mirror and point group entries, get no icon here; for pasting, only the
// submenu's action has one.
void CEditAction::LoadIcons()
{
    IconFactory* icons = GlobalIconFactory();
    const std::pair<QAction*, const char*> named[] = {
        {m_AtomList, "editor_a"},      {m_Clean, "clean"},          {m_Connection, "connection"},
        {m_Copy, "copy"},              {m_Cut, "cut"},              {m_Delete, "delete"},
        {m_ImageCapture, "imagecapture"}, {m_MO, "mo"},             {m_PasteMenuAction, "paste"},
        {m_PBC, "pbc"},                {m_Rebond, "rebond"},        {m_RedundantCoord, "editor_r"},
        {m_Redo, "redo"},              {m_SelectLayer, "layerselection"}, {m_Symmetrize, "symmetry"},
        {m_Undo, "undo"}};
    for (const auto& entry : named)
        entry.first->setIcon(
            icons->makeIconSet(IconFactory::MenuUse, IconFactory::ToolUse, QLatin1String(entry.second), QString()));
}

CGraphicView* CEditAction::ActiveView()
{
    CViewCtrl* views = ExistingViewCtrl();
    return views ? views->ActiveView() : nullptr;
}

CMolecule* CEditAction::ActiveMolecule()
{
    CViewCtrl* views = ExistingViewCtrl();
    return views ? views->ActiveMolecule() : nullptr;
}

// Tests the action's state and the active molecule together. The second test matters because the
// state dates from the last Update, and the molecule may have gone since.
bool CEditAction::Allowed(const QAction* action)
{
    return action && action->isEnabled() && ActiveMolecule();
}

// Reduces the situation to a few flags and combines them per action. With 5 atoms, no change in
// progress and results showing, Cut is off because r is false, while Copy and Delete stay on.
void CEditAction::Update()
{
    CMolecule* molecule = ActiveMolecule();
    const bool v = ActiveView() && molecule;
    const CAtomList* atoms = v ? molecule->GetAtomList() : nullptr;
    const bool a = atoms && atoms->Count() > 0;
    // Also true when there is no molecule, as is r below, so neither flag may enable an action
    // alone; each is combined with v or a.
    const bool f = !molecule || !molecule->IsModifying();
    // A molecule can only have come from an existing view controller, so the controller needs no
    // test once molecule is not null.
    const bool r = !(molecule && ExistingViewCtrl()->ResultsShowing(molecule));
    // The flag a is true only if atoms is not null, so it has to stand first.
    const bool pdb = a && atoms->HasPDBData();
    const CMolGroup* group = molecule ? molecule->Group() : nullptr;

    m_AtomList->setEnabled(v);
    for (QAction* action : {m_Clean, m_Connection, m_Cut, m_Mirror, m_Rebond, m_Symmetrize, m_Reorient})
        action->setEnabled(a && f && r);
    // Copying needs atoms and nothing else, so it stays available during a modification and while
    // results show.
    m_Copy->setEnabled(a);
    // Needs no atoms, unlike Cut, and does not depend on whether results show.
    m_Delete->setEnabled(v && f);
    m_ImageCapture->setEnabled(v);
    for (QAction* action : {m_MO, m_RedundantCoord, m_SelectLayer})
        action->setEnabled(a && f);
    // The source is looked up last, and only when the molecule could take a paste.
    const bool paste = v && f && r && PasteSource();
    // Disabling the group reaches its three entries but not the submenu's own action, hence the
    // second call.
    m_PasteGroup->setEnabled(paste);
    m_PasteMenuAction->setEnabled(paste);
    m_PBC->setEnabled(v && f && r);
    m_PointGroup->setEnabled(v && f && r);
    m_PDBResidue->setEnabled(pdb);
    m_PDBSecondaryStructure->setEnabled(pdb);
    // A comparison takes at least two molecules in the group: a count of 1 keeps the action off, 2
    // turns it on.
    m_CompareMolecules->setEnabled(a && f && group && group->MoleculeCount() > 1);
    // The flag v guards the call, since molecule may be null here; the same holds for Undo.
    m_Redo->setEnabled(v && f && molecule->CanRedo());
    m_Undo->setEnabled(v && f && molecule->CanUndo());
    m_AtomSelection->setEnabled(v);
    m_AtomGroups->setEnabled(v);
}

// A fragment held by the builder wins over the clipboard, so a copied molecule is the source only
// while there is no fragment. Null means there is nothing to paste, and Update then disables the
// paste entries. The clipboard's molecule stays owned by m_Clipboard, so callers must not delete
// it.
CMolecule* CEditAction::PasteSource() const
{
    AppWindow* window = ExistingAppWindow();
    CBuilderAction* builder = window ? window->BuilderAction() : nullptr;
    if (CMolecule* fragment = builder ? builder->Fragment()->GetMolecule() : nullptr)
        return fragment;
    return m_Clipboard.get();
}
