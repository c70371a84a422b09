// The atom list editor's Edit menu: its items and their enabled states, undo
// and redo, deleting atoms, the Z-matrix and periodic-cell commands, hydrogens
// and force-field types. The reorders are in atomlisteditorreorder.cpp.

#include "dialogs/atomlist/atomlisteditor.h"

#include "dialogs/tables/table.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/core/error.h"
#include "utils/widgets/action.h"

#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

namespace {

// In milliseconds, as showMessage takes it: a command's message stays for three seconds.
constexpr int CommandMessageTime = 3000;
constexpr double RedundantTolerance = 0.01;
// The largest angle two bonds can form, in degrees; the reconnect by bonding commands pass it as
// their limit.
constexpr double BondingAngleLimit = 180.0;
// Stricter by 20 degrees, for the two commands that deal with nearly invalid dihedrals.
constexpr double NearlyInvalidAngleLimit = 160.0;

} // namespace

// Creates the items without deciding which are enabled; that is worked out each time the menu
// opens. The copy action and the menu bar must exist before this is called.
void CAtomListEditor::CreateEditMenu()
{
    m_EditMenu = new QMenu(QStringLiteral("&Edit"), this);
    m_EditMenu->setObjectName(QStringLiteral("edit_menu"));
    // Each item is connected straight to its own slot, so the id is needed only to find the item
    // again when its state is updated.
    auto item = [this](QMenu* menu, const QString& text, int id, void (CAtomListEditor::*slot)()) {
        QAction* action = menu->addAction(text);
        action->setData(id);
        connect(action, &QAction::triggered, this, slot);
        m_EditItems[id] = action;
    };
    // The submenu's own action is stored under an id too, so a whole submenu can be disabled with
    // one call.
    auto submenu = [this](const QString& text, int id) {
        auto* menu = new QMenu(text, m_EditMenu);
        QAction* action = m_EditMenu->addMenu(menu);
        action->setData(id);
        m_EditItems[id] = action;
        return menu;
    };
    item(m_EditMenu, QStringLiteral("&Undo"), UndoItem, &CAtomListEditor::UndoSlot);
    item(m_EditMenu, QStringLiteral("&Redo"), RedoItem, &CAtomListEditor::RedoSlot);
    m_EditMenu->addSeparator();
    // This action is not entered in m_EditItems, so UpdateEditMenuSlot leaves its state alone.
    m_EditMenu->addAction(m_CopyDataAction);
    m_EditMenu->addSeparator();

    QMenu* remove = submenu(QStringLiteral("&Delete"), DeleteItem);
    item(remove, QStringLiteral("&Selected Atoms"), DeleteSelectedItem, &CAtomListEditor::DeleteSelectedAtomsSlot);
    item(remove, QStringLiteral("Selected &Hydrogen Atoms"), DeleteSelectedHydrogensItem,
         &CAtomListEditor::DeleteSelectedHydrogenAtomsSlot);
    item(remove, QStringLiteral("Selected &Redundant Atoms"), DeleteSelectedRedundantItem,
         &CAtomListEditor::DeleteSelectedRedundantAtomsSlot);
    remove->addSeparator();
    item(remove, QStringLiteral("&All Atoms"), DeleteAllItem, &CAtomListEditor::DeleteAllAtomsSlot);
    item(remove, QStringLiteral("All H&ydrogen Atoms"), DeleteAllHydrogensItem,
         &CAtomListEditor::DeleteAllHydrogenAtomsSlot);
    item(remove, QStringLiteral("All R&edundant Atoms"), DeleteAllRedundantItem,
         &CAtomListEditor::DeleteAllRedundantAtomsSlot);

    QMenu* reorder = submenu(QStringLiteral("R&eorder"), ReorderItem);
    item(reorder, QStringLiteral("&Selected Atoms by Bonding"), ReorderSelectedByBondingItem,
         &CAtomListEditor::ReorderSelectedAtomsByBondingSlot);
    item(reorder, QStringLiteral("Selected Atoms by &Row"), ReorderSelectedByRowItem,
         &CAtomListEditor::ReorderSelectedAtomsByRowSlot);
    item(reorder, QStringLiteral("Selected Atoms:  &Hydrogens Last"), ReorderSelectedHydrogensLastItem,
         &CAtomListEditor::ReorderSelectedAtomsHydrogensLastSlot);
    reorder->addSeparator();
    item(reorder, QStringLiteral("All Atoms (Except the First) by &Bonding"), ReorderAllByBondingItem,
         &CAtomListEditor::ReorderAllAtomsByBondingSlot);
    item(reorder, QStringLiteral("All &Atoms by Row"), ReorderAllByRowItem, &CAtomListEditor::ReorderAllAtomsByRowSlot);
    item(reorder, QStringLiteral("All Atoms:  Hydrogens &Last"), ReorderAllHydrogensLastItem,
         &CAtomListEditor::ReorderAllAtomsHydrogensLastSlot);
    reorder->addSeparator();
    item(reorder, QStringLiteral("All Atoms by &PDB Residue"), ReorderByResidueItem,
         &CAtomListEditor::ReorderAllAtomsByPDBResidueSlot);

    QMenu* zmatrix = submenu(QStringLiteral("&Z-Matrix"), ZMatrixItem);
    item(zmatrix, QStringLiteral("&Standardize"), StandardizeItem, &CAtomListEditor::StandardizeZMatSlot);
    zmatrix->addSeparator();
    item(zmatrix, QStringLiteral("&Reconnect Selected Atoms by Bonding"), ReconnectSelectedItem,
         &CAtomListEditor::ReconnectSelectedAtomsByBondingSlot);
    item(zmatrix, QStringLiteral("Reconnect Selected Atoms with a &Nearly Invalid Dihedral"),
         ReconnectSelectedDihedralItem, &CAtomListEditor::ReconnectSelectedAtomsWithNearlyInvalidDihedralSlot);
    zmatrix->addSeparator();
    item(zmatrix, QStringLiteral("&Reconnect All Atoms by Bonding"), ReconnectAllItem,
         &CAtomListEditor::ReconnectAllAtomsByBondingSlot);
    item(zmatrix, QStringLiteral("Reconnect All Atoms with a Nearly &Invalid Dihedral"), ReconnectAllDihedralItem,
         &CAtomListEditor::ReconnectAllAtomsWithNearlyInvalidDihedralSlot);

    // UpdateEditMenuSlot has no rule for the two items in this submenu; disabling the submenu's
    // own item covers both.
    QMenu* cell = submenu(QStringLiteral("&PBC"), PBCItem);
    item(cell, QStringLiteral("&Delete All Atoms Outside Cell"), DeleteOutsideCellItem,
         &CAtomListEditor::DeleteAtomsOutsideCellSlot);
    item(cell, QStringLiteral("&Translate All Atoms Inside Cell"), TranslateInsideCellItem,
         &CAtomListEditor::TranslateAtomsInsideCellSlot);

    item(m_EditMenu, QStringLiteral("Add &Hydrogens for All Atoms"), AddHydrogensItem,
         &CAtomListEditor::AddHydrogensSlot);
    QMenu* types = submenu(QStringLiteral("&Update &MM Types"), MMTypesItem);
    item(types, QStringLiteral("&Selected Atoms"), MMTypesSelectedItem,
         &CAtomListEditor::UpdateMMTypesAndChargesSelectedAtomsSlot);
    item(types, QStringLiteral("&All Atoms"), MMTypesAllItem, &CAtomListEditor::UpdateMMTypesAndChargesAllAtomsSlot);
    item(m_EditMenu, QStringLiteral("&MM Charges..."), MMChargesItem, &CAtomListEditor::AMBERChargesSlot);

    // Refreshing on opening means that changes of selection or molecule need not update the menu
    // themselves.
    connect(m_EditMenu, &QMenu::aboutToShow, this, &CAtomListEditor::UpdateEditMenuSlot);
    QAction* menuItem = m_MenuBar->addMenu(m_EditMenu);
    menuItem->setData(int(EditMenuId));
}

// The last table row is not an atom but the row for adding one, so atom rows run from 0 to
// numRows() - 2.
bool CAtomListEditor::AddRowSelected() const
{
    return m_Table->IsVisibleRowSelected(m_Table->numRows() - 1);
}

// Stops as soon as enough rows are found. With rows 0 and 2 selected and a count of 2, nothing
// after row 2 is looked at.
bool CAtomListEditor::HasSelectedAtomRows(int count) const
{
    const int atomRows = m_Table->numRows() - 1;
    int found = 0;
    for (int row = 0; row < atomRows && found < count; ++row) {
        if (m_Table->IsVisibleRowSelected(row))
            ++found;
    }
    return found >= count;
}

// Gathers the atoms in table order, leaving out the add row. Call it after BeginChange, since
// ending a cell edit can still change things, and do not use the pointers once the atoms have been
// removed.
std::vector<CAtom*> CAtomListEditor::LiveRowAtoms(bool selectedOnly) const
{
    std::vector<CAtom*> atoms;
    const int atomRows = m_Table->numRows() - 1;
    for (int row = 0; row < atomRows; ++row) {
        if (selectedOnly && !m_Table->IsVisibleRowSelected(row))
            continue;
        // Rows without a live atom are skipped, so the result can be shorter than the selection or
        // even empty, which callers test for.
        if (CAtom* atom = LiveAtomOfRow(row))
            atoms.push_back(atom);
    }
    return atoms;
}

// Works out every state afresh from the molecule and the table. Without a molecule the count is 0
// and the flags built on it are false, so the items set here are disabled.
void CAtomListEditor::UpdateEditMenuSlot()
{
    if (!m_EditMenu)
        return;
    const bool bound = m_Molecule;
    const int count = bound ? m_Molecule->GetAtomList()->Count() : 0;
    // True for more than k atoms: atoms(0) needs one atom, atoms(3) needs four.
    auto atoms = [count](int k) { return count > k; };
    // Selecting the add row along with atoms switches off the commands for selected atoms.
    const bool selection = m_Table->selectionModel()->hasSelection() && !AddRowSelected();
    // Finding duplicates or changing an order takes at least two rows.
    const bool twoRows = bound && selection && HasSelectedAtomRows(2);
    const bool pdb = bound && m_Molecule->GetAtomList()->HasPDBData();
    const bool cell = bound && m_Molecule->GetPBCData()->LatticeDimension() > 0;
    auto enable = [this](int id, bool on) {
        if (m_EditItems[id])
            m_EditItems[id]->setEnabled(on);
    };
    enable(UndoItem, bound && m_Molecule->CanUndo());
    enable(RedoItem, bound && m_Molecule->CanRedo());
    for (int id : { DeleteItem, DeleteAllItem, DeleteAllHydrogensItem })
        enable(id, atoms(0));
    enable(DeleteSelectedItem, atoms(0) && selection);
    enable(DeleteSelectedHydrogensItem, atoms(0) && selection);
    enable(DeleteSelectedRedundantItem, atoms(0) && twoRows);
    enable(DeleteAllRedundantItem, atoms(1));
    for (int id : { ReorderItem, ReorderAllByBondingItem, ReorderAllByRowItem, ReorderAllHydrogensLastItem })
        enable(id, atoms(1));
    enable(ReorderSelectedByBondingItem, false);
    enable(ReorderSelectedByRowItem, atoms(1) && twoRows);
    enable(ReorderSelectedHydrogensLastItem, atoms(1) && twoRows);
    enable(ReorderByResidueItem, atoms(1) && pdb);
    enable(ZMatrixItem, atoms(1));
    enable(StandardizeItem, atoms(1));
    // In a Z-matrix the third atom is the first with a bond angle and the fourth the first with a
    // dihedral. The limits of 2 and 3 follow from that and match the checks in ReconnectAll and
    // ReconnectSelected.
    enable(ReconnectSelectedItem, atoms(2) && selection);
    enable(ReconnectSelectedDihedralItem, atoms(3) && selection);
    enable(ReconnectAllItem, atoms(2));
    enable(ReconnectAllDihedralItem, atoms(3));
    // Needs a cell that is periodic in at least one direction.
    enable(PBCItem, atoms(0) && cell);
    enable(AddHydrogensItem, atoms(0));
    enable(MMTypesItem, atoms(0));
    enable(MMChargesItem, atoms(0));
    enable(MMTypesSelectedItem, atoms(0) && selection);
}

void CAtomListEditor::ShowStatus(const QString& text)
{
    statusBar()->showMessage(text, CommandMessageTime);
}

// The commands in this menu start here and do nothing when it returns false. The cell editor is
// closed even then. Atoms must be collected after this call, not before.
bool CAtomListEditor::BeginChange(bool acceptEdit)
{
    // An open cell editor belongs to a row whose atom the change may move or
    // remove; it ends before the rows change, not after.
    m_Table->FinishEditing(acceptEdit);
    // A long edit holds atom pointers while it lets events through.
    return m_Molecule && !m_Molecule->IsBusy();
}

// Called once the atoms have been changed. Undo, redo, standardizing and adding hydrogens do not
// use it; they leave everything after BeginChange to the molecule.
void CAtomListEditor::CommitChange()
{
    m_Molecule->SetModified(true, false);
    m_Molecule->Update(true);
}

// ---- undo and redo ----

void CAtomListEditor::UndoSlot()
{
    // The text of an open cell editor was typed for the atoms before the undo.
    if (BeginChange(false))
        m_Molecule->Undo();
}

void CAtomListEditor::RedoSlot()
{
    if (BeginChange(false))
        m_Molecule->Redo();
}

// ---- deleting ----

void CAtomListEditor::DeleteSelected(bool hydrogensOnly)
{
    // BeginChange comes first, so an open editor is closed even if the selected add row then stops
    // the command.
    if (!BeginChange() || AddRowSelected())
        return;
    std::vector<CAtom*> atoms = LiveRowAtoms(true);
    // Keeps only atomic number 1, hydrogen, in the same row order.
    if (hydrogensOnly)
        atoms.erase(std::remove_if(atoms.begin(), atoms.end(),
                                   [](const CAtom* atom) { return atom->AtomicNumber() != 1; }),
                    atoms.end());
    // A selection without a matching atom ends here, before any message appears or the molecule is
    // marked as modified.
    if (atoms.empty())
        return;
    ShowStatus(hydrogensOnly ? QStringLiteral("Deleting selected hydrogen atoms")
                             : QStringLiteral("Deleting selected atoms"));
    CAtomList* list = m_Molecule->GetAtomList();
    // With 12 atoms in the list and all 12 collected, the list is cleared as a whole; with 11 they
    // are removed one set at a time through RemoveAtoms. A molecule of nothing but hydrogens takes
    // the first path for the hydrogen command too.
    if (int(atoms.size()) == list->Count())
        list->Clear(true);
    else
        list->RemoveAtoms(CAtomPointerList(atoms.begin(), atoms.end()), true, false);
    CommitChange();
}

void CAtomListEditor::DeleteSelectedAtomsSlot()
{
    DeleteSelected(false);
}

void CAtomListEditor::DeleteSelectedHydrogenAtomsSlot()
{
    DeleteSelected(true);
}

void CAtomListEditor::DeleteRedundant(bool selectedOnly)
{
    if (!BeginChange())
        return;
    CAtomPointerList atoms;
    // The list is filled only for the selected variant. For all atoms a null pointer is passed
    // below, so an empty selection has to return here and must not be mistaken for all.
    if (selectedOnly) {
        if (AddRowSelected())
            return;
        const std::vector<CAtom*> selected = LiveRowAtoms(true);
        if (selected.empty())
            return;
        atoms = CAtomPointerList(selected.begin(), selected.end());
    }
    ShowStatus(selectedOnly ? QStringLiteral("Deleting selected redundant atoms")
                            : QStringLiteral("Deleting all redundant atoms"));
    // Commits only when the call reports a removal, so a search without a result leaves the
    // molecule unmodified.
    if (m_Molecule->GetAtomList()->RemoveDuplicateAtoms(RedundantTolerance, m_Molecule->GetPBCData(),
                                                        selectedOnly ? &atoms : nullptr, true))
        CommitChange();
}

void CAtomListEditor::DeleteSelectedRedundantAtomsSlot()
{
    DeleteRedundant(true);
}

void CAtomListEditor::DeleteAllRedundantAtomsSlot()
{
    DeleteRedundant(false);
}

void CAtomListEditor::DeleteAllAtomsSlot()
{
    if (!BeginChange())
        return;
    ShowStatus(QStringLiteral("Deleting all atoms"));
    // Works on the list and not on table rows, so the selection plays no part.
    m_Molecule->GetAtomList()->Clear(true);
    CommitChange();
}

void CAtomListEditor::DeleteAllHydrogenAtomsSlot()
{
    if (!BeginChange())
        return;
    ShowStatus(QStringLiteral("Deleting all hydrogen atoms"));
    // The 1 is the atomic number of hydrogen, as in DeleteSelected.
    m_Molecule->GetAtomList()->RemoveElement(1, true);
    CommitChange();
}

// ---- Z-matrix ----

void CAtomListEditor::StandardizeZMatSlot()
{
    if (BeginChange())
        m_Molecule->StandardizeZMatrix();
}

void CAtomListEditor::ReconnectAll(bool nearlyInvalid)
{
    // Three atoms are needed for a bond angle and four for a dihedral; with fewer there is nothing
    // to reconnect.
    if (!BeginChange() || m_Molecule->GetAtomList()->Count() < (nearlyInvalid ? 4 : 3))
        return;
    ShowStatus(nearlyInvalid ? QStringLiteral("Reconnecting Z-Matrix for all atoms with a nearly invalid dihedral")
                             : QStringLiteral("Reconnecting Z-Matrix by bonding for all atoms"));
    const double limit = nearlyInvalid ? NearlyInvalidAngleLimit : BondingAngleLimit;
    // A returned error is reported but does not stop the command: the change is still committed
    // below.
    if (std::unique_ptr<CError> error = m_Molecule->GetAtomList()->UpdateInternalCoordinateData(true, 0, -1, limit, false))
        error->Report();
    CommitChange();
}

void CAtomListEditor::ReconnectSelected(bool nearlyInvalid)
{
    // The same minimum as in ReconnectAll, written the other way round: at most 3 here is fewer
    // than 4 there. The handover further down therefore passes that check as well.
    if (!BeginChange() || m_Molecule->GetAtomList()->Count() <= (nearlyInvalid ? 3 : 2))
        return;
    const std::vector<CAtom*> atoms = LiveRowAtoms(true);
    // A selected add row does not stop this command as it does deleting; LiveRowAtoms leaves it
    // out, and if nothing else is selected the command ends here.
    if (atoms.empty())
        return;
    ShowStatus(nearlyInvalid ? QStringLiteral("Reconnecting Z-Matrix for selected atoms with a nearly invalid dihedral")
                             : QStringLiteral("Reconnecting Z-Matrix by bonding for selected atoms"));
    CAtomList* list = m_Molecule->GetAtomList();
    if (int(atoms.size()) == list->Count()) {
        // With every atom selected the whole list is rebuilt in one call. ReconnectAll runs
        // BeginChange again, but the editor is already closed, and it shows its own message and
        // commits.
        ReconnectAll(nearlyInvalid);
        return;
    }
    const double limit = nearlyInvalid ? NearlyInvalidAngleLimit : BondingAngleLimit;
    // Belongs with ClearPartitions after the loop. There is no return between the two, and a new
    // one would have to clear the partitions first.
    list->RebuildPartitions();
    std::unique_ptr<CError> warning;
    for (CAtom* atom : atoms) {
        // A fresh row that knows only its atom replaces the old one, so no earlier reference atoms
        // are left when the atom is connected again.
        CInternalCoord row;
        row.m_Atom = atom;
        atom->SetInternalCoord(row);
        // The connect call stands first in the condition so that it runs for each atom. With the
        // warning test in front, atoms after the first failure would be left unconnected.
        if (!list->ConnectInternalCoordinate(atom, limit, false) && !warning)
            warning = CreateError(
                QStringLiteral("Bad dihedral angle coordinate for atom %1, consider reordering atoms.").arg(atom->Tag()),
                CError::Warning);
    }
    // One report for the whole run: if five atoms fail, the message names the first of them in row
    // order.
    if (warning)
        warning->Report();
    list->ClearPartitions();
    CommitChange();
}

void CAtomListEditor::ReconnectSelectedAtomsByBondingSlot()
{
    // Passing false selects the limit of 180 degrees and the minimum of three atoms.
    ReconnectSelected(false);
}

void CAtomListEditor::ReconnectSelectedAtomsWithNearlyInvalidDihedralSlot()
{
    ReconnectSelected(true);
}

void CAtomListEditor::ReconnectAllAtomsByBondingSlot()
{
    ReconnectAll(false);
}

void CAtomListEditor::ReconnectAllAtomsWithNearlyInvalidDihedralSlot()
{
    ReconnectAll(true);
}

// ---- periodic cell ----

void CAtomListEditor::TrimCell(unsigned mode)
{
    // The callers pass 0 to delete the atoms outside the cell and 1 to move them inside. When the
    // molecule reports false, nothing is committed.
    if (!BeginChange() || !m_Molecule->TrimCellContents(mode))
        return;
    // Atoms were removed or moved: the molecule has changed like any edit.
    CommitChange();
}

void CAtomListEditor::DeleteAtomsOutsideCellSlot()
{
    TrimCell(0);
}

void CAtomListEditor::TranslateAtomsInsideCellSlot()
{
    TrimCell(1);
}

// ---- hydrogens and force-field types ----

void CAtomListEditor::AddHydrogensSlot()
{
    // The count is read only after BeginChange has confirmed that there is a molecule.
    if (BeginChange() && m_Molecule->GetAtomList()->Count() > 0)
        m_Molecule->AddHydrogens(true, true);
}

void CAtomListEditor::UpdateMMTypesAndChargesAllAtomsSlot()
{
    // An empty list ends the command before anything is marked as modified.
    if (!BeginChange() || m_Molecule->GetAtomList()->Count() == 0)
        return;
    m_Molecule->GetAtomList()->ResetAtomTypes(false);
    CommitChange();
}

void CAtomListEditor::UpdateMMTypesAndChargesSelectedAtomsSlot()
{
    if (!BeginChange() || m_Molecule->GetAtomList()->Count() == 0)
        return;
    // The rows are read after any open edit has ended. Only these atoms are passed on, and there
    // is no separate path for a selection that covers the whole list.
    const std::vector<CAtom*> atoms = LiveRowAtoms(true);
    if (atoms.empty())
        return;
    m_Molecule->GetAtomList()->ResetAtomTypesOf(atoms, false);
    // Types are stored with the atoms, so new ones count as a change to the molecule like any
    // other edit.
    CommitChange();
}
