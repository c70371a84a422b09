// The atom group editor's table and the state of its actions: the class
// combo box, one row per group of the shown class, the menus and buttons
// that depend on the current group and on the selection, and the cell edits.

#include "dialogs/atomlist/atomgroupswidget.h"

#include "dialogs/tables/table.h"
#include "dialogs/tables/tableitems.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atomselectiondata.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/text/textlist.h"
#include "utils/widgets/combobox.h"

#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QMenu>
#include <QScopedValueRollback>
#include <QToolButton>

namespace {

// Put around the group name in the menu texts; two in a row stand for no current group.
const QString QuoteMark = QStringLiteral("\"");

} // namespace

QString CAtomGroupsWidget::CurrentClass() const
{
    // Without a valid class the result is an empty string, so callers that need a class have to
    // ask IsValidClass first.
    return IsValidClass() ? m_ClassCombo->itemText(m_ClassCombo->currentIndex()) : QString();
}

int CAtomGroupsWidget::CurrentClassPosition() const
{
    // Gives -1 before the combo box is built, which IsValidClass then rejects like an empty
    // choice.
    return m_ClassCombo ? m_ClassCombo->currentIndex() : -1;
}

bool CAtomGroupsWidget::IsValidClass() const
{
    const int position = CurrentClassPosition();
    // The combo box may lag behind the class list, for instance while a changed molecule is being
    // taken in, so its position is checked against the list and not against its own count.
    return Atoms() && position >= 0 && position < Atoms()->GetGroups().GetClassNames().size();
}

bool CAtomGroupsWidget::IsTableRow(int row) const
{
    // FillGroupTable hides the rows beyond the groups, so with three groups rows 0 to 2 pass.
    return row >= 0 && row <= m_Table->LastVisibleRow();
}

int CAtomGroupsWidget::CurrentGroupRow() const
{
    // While a cell edit is taken in, its own row takes precedence over the table's current row,
    // which may have moved on already.
    if (m_EditedRow >= 0)
        return m_EditedRow;
    const int last = m_Table->LastVisibleRow();
    const int row = m_Table->currentRow();
    // A hidden row can still be current after changing to a class with fewer groups: current row 5
    // with last visible row 2 gives 2. A value of -1 for no current row passes through.
    return row > last ? last : row;
}

int CAtomGroupsWidget::CurrentGroupIndex() const
{
    const int row = CurrentGroupRow();
    if (!Atoms() || row < 0 || !IsValidClass())
        return -1;
    // The group is identified by the name shown in its row. This relies on names being unique
    // within a class, which adding and renaming enforce, and on the table being refilled after a
    // rename.
    return Atoms()->GetGroups().FindGroup(CurrentClass(), m_Table->text(row, GroupIdColumn));
}

void CAtomGroupsWidget::SetActiveClassOnBoth(const QString& className)
{
    OnBothLists([&](CAtomList* atoms) { atoms->GetGroups().ActivateClassVisuals(className); });
}

void CAtomGroupsWidget::FillClassCombo()
{
    m_ClassCombo->clear();
    if (!Atoms())
        return;
    for (const QString& name : Atoms()->GetGroups().GetClassNames())
        m_ClassCombo->insertItem(name);
    // Callers that want another class current have to set it after this method; an empty list
    // leaves no choice at all.
    m_ClassCombo->setCurrentIndex(m_ClassCombo->count() > 0 ? 0 : -1);
    // These two are set through the engine setup, not chosen here.
    for (int position : {CounterpoiseClass, InitialGuessClass}) {
        // The entries are hidden and not left out, because a position in the combo box must equal
        // the position in the class list: the class enum and IsValidClass both depend on it. The
        // size test covers lists with fewer classes.
        if (position < m_ClassCombo->count())
            m_ClassCombo->setItemVisible(position, false);
    }
    FitClassComboWidth();
}

void CAtomGroupsWidget::FitClassComboWidth()
{
    QStringList names;
    // The hidden entries are measured too, since they still count as items.
    for (int i = 0; i < m_ClassCombo->count(); ++i)
        names.append(m_ClassCombo->itemText(i));
    m_ClassCombo->setSizeHintText(LongestString(names));
    m_ClassCombo->updateGeometry();
}

// Rebuilds the rows from the model. Row n shows the nth group of the current class in list order;
// rows that are left over are emptied and hidden. Reading the electron count may change a group's
// multiplicity, so a refill can end in a molecule update.
void CAtomGroupsWidget::FillGroupTable()
{
    // Without a molecule (it may have gone under the editor) every row is
    // emptied, so no group of it stays on show.
    if (!m_Built)
        return;
    CAtomList* atoms = Atoms();
    const QString className = CurrentClass();
    // Maps rows to positions in the whole group list. If the list holds classes A, B, A, B, B and
    // B is shown, this becomes 1, 3, 4, and row 1 shows group 3.
    std::vector<int> indices;
    if (atoms && IsValidClass()) {
        const CAtomGroupList& groups = atoms->GetGroups();
        for (int i = 0; i < groups.GroupCount(); ++i) {
            if (groups[size_t(i)].m_ClassName == className)
                indices.push_back(i);
        }
    }
    const int count = int(indices.size());
    // Groups read from files may be more than the first 20 rows hold.
    if (count > m_Table->numRows()) {
        const int first = m_Table->numRows();
        m_Table->setNumRows(count);
        // New rows need their items before the loop below, which casts what item() returns and
        // uses it without a null test.
        for (int row = first; row < count; ++row)
            MakeRow(row);
    }
    bool multiplicityChanged = false;
    for (int row = 0; row < count; ++row) {
        CAtomGroup& group = atoms->GetGroups()[size_t(indices[size_t(row)])];
        auto* id = static_cast<TTableItem*>(m_Table->item(row, GroupIdColumn));
        id->setText(group.m_Name);
        id->Commit();
        auto* highlight = static_cast<TCheckTableItem*>(m_Table->item(row, HighlightColumn));
        highlight->SetBackgroundColour(group.m_Color);
        highlight->setChecked(group.m_HighlightState != 0);
        auto* display = static_cast<TComboTableItem*>(m_Table->item(row, DisplayColumn));
        // The combo box knows two lasting states: 0 shows its first entry and other values the
        // second. "Hide Others" is a command, not a state, so a refill doesn't bring it back.
        display->setCurrentItem(group.m_DisplayState != 0 ? 1 : 0);
        display->SyncText();

        QList<int> tags;
        group.GetAtomTags(atoms, tags);
        auto* tagText = static_cast<TTableItem*>(m_Table->item(row, AtomTagsColumn));
        tagText->setText(IntListToString(tags, CommaSeparator, true));
        tagText->Commit();
        m_Table->item(row, AtomCountColumn)->setText(QString::number(tags.size()));
        auto* charge = static_cast<TTableItem*>(m_Table->item(row, ChargeColumn));
        charge->setText(QString::number(group.m_Charge));
        charge->Commit();

        // Read on both sides of ElectronCount, because that call may alter the group's
        // multiplicity. A difference is copied to the snapshot and remembered for the update at
        // the end.
        const int multiplicity = group.m_SpinMultiplicity;
        const int electrons = group.ElectronCount(atoms);
        if (multiplicity != group.m_SpinMultiplicity) {
            multiplicityChanged = true;
            if (CAtomGroup* mirror = SnapshotGroup(indices[size_t(row)]))
                mirror->m_SpinMultiplicity = group.m_SpinMultiplicity;
        }
        m_Table->item(row, ElectronsColumn)->setText(QString::number(electrons));
        // Parity decides the choices: 10 electrons allow singlet, triplet and so on, the odd
        // multiplicities, while 9 allow doublet, quartet and so on.
        const QStringList& choices = electrons % 2 == 0 ? OddMultiplicityNames() : EvenMultiplicityNames();
        auto* spin = static_cast<TComboTableItem*>(m_Table->item(row, SpinMultColumn));
        // The item is replaced when the parity of the electron count has switched; otherwise it
        // stays, and with it a list the user may have open.
        if (spin->Entries() != choices) {
            // An open choice list would outlive the item it belongs to.
            if (m_Table->isEditing() && m_Table->currEditRow() == row && m_Table->currEditCol() == SpinMultColumn)
                m_Table->FinishEditing(false);
            spin = new TComboTableItem(m_Table, choices, false);
            m_Table->setItem(row, SpinMultColumn, spin);
        }
        // Names are stored from multiplicity 1 upwards, so 3 is entry 2, "Triplet". A value
        // outside the table leaves the item's choice as it was.
        const int m = group.m_SpinMultiplicity;
        if (m >= 1 && m <= MultiplicityNames().size())
            spin->setCurrentItem(MultiplicityNames().at(m - 1));
        spin->SyncText();
        auto* beta = static_cast<TComboTableItem*>(m_Table->item(row, UnpairedSpinsColumn));
        beta->setCurrentItem(group.m_BetaUnpaired ? 1 : 0);
        beta->SyncText();

        // The row may have been hidden by an earlier fill with fewer groups. Its button widget is
        // hidden separately below, so it has to be shown separately as well.
        m_Table->showRow(row);
        if (QWidget* buttons = m_Table->cellWidget(row, SelectedAtomsColumn))
            buttons->show();
        for (int col = 0; col < ColumnCount; ++col)
            m_Table->updateCell(row, col);
    }
    const int position = CurrentClassPosition();
    // The column of unpaired spins makes sense for initial guess and fragment classes; charge,
    // electrons and multiplicity are shown for the fragment class alone.
    m_Table->setColumnHidden(UnpairedSpinsColumn, position != InitialGuessClass && position != FragmentClass);
    for (int col : {ChargeColumn, ElectronsColumn, SpinMultColumn})
        m_Table->setColumnHidden(col, position != FragmentClass);
    // Clearing the name matters as much as hiding the row: CurrentGroupIndex searches by this
    // text, and a stale name could still lead to a group.
    for (int row = count; row < m_Table->numRows(); ++row) {
        auto* id = static_cast<TTableItem*>(m_Table->item(row, GroupIdColumn));
        id->setText(QString());
        id->Commit();
        m_Table->hideRow(row);
        if (QWidget* buttons = m_Table->cellWidget(row, SelectedAtomsColumn))
            buttons->hide();
    }
    FitGroupIdColumn();
    // Sent once after the loop, when no reference into the group list is in use, instead of once
    // per changed group.
    if (multiplicityChanged)
        m_Molecule->Update(false);
}

void CAtomGroupsWidget::FitGroupIdColumn()
{
    if (!Atoms() || !IsValidClass())
        return;
    const QString longest = LongestString(Atoms()->GetGroups().GetGroupNames(CurrentClass()));
    const QString blanks(5, QLatin1Char(' '));
    // Five blanks on both sides of the longest name serve as the margin, measured in the table's
    // own font.
    m_Table->setColumnWidth(GroupIdColumn, QFontMetrics(m_Table->font()).horizontalAdvance(blanks + longest + blanks));
}

void CAtomGroupsWidget::SetGroupMenuTexts(const QString& quotedName)
{
    // The entries are addressed by position, so the first six actions must stay in the order of
    // AtomGroupActionSlot's ids; a separator among them would count as an action and shift the
    // rest. Entry 0 creates a group and so names none.
    const QList<QAction*> items = m_GroupMenu->actions();
    items[1]->setText(tr("Remove ") + quotedName);
    items[2]->setText(tr("Add Selected Atoms to ") + quotedName);
    items[3]->setText(tr("Remove Selected Atoms from ") + quotedName);
    items[4]->setText(tr("Select Atoms of ") + quotedName);
    items[5]->setText(tr("Deselect Atoms of ") + quotedName);
}

// Brings menus, the exclusive box and the table in line with the current class and group, then has
// the views redrawn. It finds the group by the name in its row, so after a change of names or
// class the table has to be filled before this is called.
void CAtomGroupsWidget::UpdateActions()
{
    if (!Ready())
        return;
    // A hidden editor leaves the active visuals alone unless the user asked for them to persist.
    if (m_Visible || m_PersistentVisuals->isChecked())
        SetActiveClassOnBoth(CurrentClass());
    const QList<QAction*> classItems = m_ClassMenu->actions();
    const CAtomGroupList& groups = Atoms()->GetGroups();
    const QString className = CurrentClass();
    classItems[0]->setEnabled(true);
    if (!IsValidClass()) {
        for (int id = 1; id <= 3; ++id)
            classItems[id]->setEnabled(false);
        m_Exclusive->setChecked(false);
        m_Exclusive->setEnabled(false);
    } else {
        m_Exclusive->setChecked(groups.IsClassExclusive(className));
        // The classes up to normal modes, positions 0 to 5, have a fixed setting; from the
        // fragment class at position 6 on the user may change it.
        m_Exclusive->setEnabled(CurrentClassPosition() > NormalModesClass);
        classItems[1]->setEnabled(true);
        classItems[2]->setEnabled(groups.IsClassRemovable(className));
        classItems[3]->setEnabled(groups.IsClassRenamable(className));
    }
    const QList<QAction*> groupItems = m_GroupMenu->actions();
    // Depends on the class alone, so it is set before looking for a current group: a class without
    // groups must still allow the first one.
    groupItems[0]->setEnabled(IsValidClass() && !groups.HasFixedGroups(className));
    if (CurrentGroupIndex() >= 0) {
        FillGroupTable();
        // Asked again after the refill, since that rewrites the rows the lookup reads. The pointer
        // is taken from this second answer and may be null, which the tests below allow for.
        const int index = CurrentGroupIndex();
        const CAtomGroup* group = index >= 0 ? &Atoms()->GetGroups()[size_t(index)] : nullptr;
        SetGroupMenuTexts(QuoteMark + (group ? group->m_Name : QString()) + QuoteMark);
        const bool selection = HaveSelection();
        const bool hasAtoms = group && group->CountAtoms(Atoms()) > 0;
        groupItems[1]->setEnabled(group && group->IsRemovable());
        // Adding and removing atoms depend on the view's selection, while selecting and
        // deselecting below depend on the group having atoms.
        groupItems[2]->setEnabled(selection);
        groupItems[3]->setEnabled(selection);
        groupItems[4]->setEnabled(hasAtoms);
        groupItems[5]->setEnabled(hasAtoms);
    } else {
        SetGroupMenuTexts(QuoteMark + QuoteMark);
        for (int id = 1; id <= 5; ++id)
            groupItems[id]->setEnabled(false);
    }
    // Reached with or without a current group, because the class visuals may have been switched at
    // the top.
    m_Molecule->UpdateViews(false, false);
}

// True as soon as one atom is marked by one of the followed selection ids. A non-zero m_Level
// counts like m_Selected, and without followed ids the answer is false.
bool CAtomGroupsWidget::HaveSelection()
{
    if (!Ready() || m_FollowedIds.empty())
        return false;
    const CAtomList* atoms = Atoms();
    for (int i = 0; i < atoms->Count(); ++i) {
        const CAtom* atom = atoms->AtomAt(i);
        if (!atom->HasSelectionData())
            continue;
        const CAtomSelectionData& selection = atom->GetSelectionData();
        for (const BRUtil_UniqueID& id : m_FollowedIds) {
            const auto entry = selection.constFind(id);
            if (entry != selection.constEnd() && (entry->m_Selected != 0 || entry->m_Level != 0))
                return true;
        }
    }
    return false;
}

// A lighter counterpart of UpdateActions for changes of the selection: it sets the entries and
// buttons that depend on it, without refilling the table or redrawing the views.
void CAtomGroupsWidget::SelectionChangedSlot()
{
    if (!Ready() || !IsValidClass() || Atoms()->GetGroups().CountGroupsOfClass(CurrentClass()) == 0)
        return;
    const bool selection = HaveSelection();
    const QList<QAction*> groupItems = m_GroupMenu->actions();
    groupItems[2]->setEnabled(selection);
    groupItems[3]->setEnabled(selection);
    const int index = CurrentGroupIndex();
    if (index >= 0) {
        const bool hasAtoms = Atoms()->GetGroups()[size_t(index)].CountAtoms(Atoms()) > 0;
        groupItems[4]->setEnabled(hasAtoms);
        groupItems[5]->setEnabled(hasAtoms);
    } else {
        // Starts at 2 and so overrides the two entries set above: without a group the selection
        // has nowhere to go. Removing a group, entry 1, doesn't depend on the selection and is
        // left as it is.
        for (int id = 2; id <= 5; ++id)
            groupItems[id]->setEnabled(false);
    }
    // Covers hidden rows too, so that a row shown later for a larger class already has its buttons
    // in the right state.
    for (size_t row = 0; row < m_AddButtons.size(); ++row) {
        m_AddButtons[row]->setEnabled(selection);
        m_RemoveButtons[row]->setEnabled(selection);
    }
}

// ---- table signals

void CAtomGroupsWidget::Table_CellEditedSlot(int row, int col)
{
    // Typed cells and the highlight cell are handled here, the combo box columns in
    // Table_ValueChangedSlot. Other columns need no action.
    switch (col) {
    case AtomTagsColumn:
        ApplyEditToRow(row, &CAtomGroupsWidget::AtomGroupMembersSlot);
        return;
    case HighlightColumn:
        ApplyEditToRow(row, &CAtomGroupsWidget::HighlightAtomGroupSlot);
        return;
    case ChargeColumn:
        ApplyEditToRow(row, &CAtomGroupsWidget::ChargeAtomGroupSlot);
        return;
    default:
        return;
    }
}

void CAtomGroupsWidget::Table_ValueChangedSlot(int row, int col)
{
    // These are the columns with a choice list; their new text is read from the cell by the slot
    // that is run.
    switch (col) {
    case DisplayColumn:
        ApplyEditToRow(row, &CAtomGroupsWidget::HideAtomGroupSlot);
        return;
    case SpinMultColumn:
        ApplyEditToRow(row, &CAtomGroupsWidget::SpinMultAtomGroupSlot);
        return;
    case UnpairedSpinsColumn:
        ApplyEditToRow(row, &CAtomGroupsWidget::BetaUnpairedAtomGroupSlot);
        return;
    default:
        return;
    }
}

void CAtomGroupsWidget::ApplyEditToRow(int row, void (CAtomGroupsWidget::*apply)())
{
    if (!Ready() || !IsTableRow(row))
        return;
    {
        // The rollback restores the former value however the block is left, so the override can't
        // outlast the edit.
        const QScopedValueRollback<int> edited(m_EditedRow, row);
        (this->*apply)();
    }
    // Outside the block on purpose, so that the actions follow the table's own current row again.
    // If an edit in row 2 is ended by pressing "+" in row 4, the edit goes to row 2 and the menus
    // then describe row 4.
    UpdateActions();
}

void CAtomGroupsWidget::Table_CurrentCellChangedSlot(int row, int)
{
    if (Ready() && IsTableRow(row))
        UpdateActions();
}

void CAtomGroupsWidget::Table_CellClickedSlot(int row, int col, int button)
{
    if (!Ready() || button != Qt::LeftButton || col != HighlightColumn || !IsTableRow(row))
        return;
    // The toggle uses the row that HighlightAtomGroupSlot will read, so the box and the stored
    // state belong to the same group.
    const int current = CurrentGroupRow();
    if (current < 0)
        return;
    auto* check = static_cast<TCheckTableItem*>(m_Table->item(current, HighlightColumn));
    // The box must be switched before the slot runs, because the slot takes the new state from it.
    check->setChecked(!check->isChecked());
    m_Table->updateCell(current, HighlightColumn);
    HighlightAtomGroupSlot();
}

void CAtomGroupsWidget::Table_ReturnPressedSlot(int row, int)
{
    if (Ready() && IsTableRow(row))
        m_Table->FinishEditing(true);
}

// ---- cell edits

void CAtomGroupsWidget::HighlightAtomGroupSlot()
{
    if (!Ready())
        return;
    const int index = CurrentGroupIndex();
    if (index < 0)
        return;
    const auto* check = static_cast<TCheckTableItem*>(m_Table->item(CurrentGroupRow(), HighlightColumn));
    // A ticked box is stored as 2. FillGroupTable reads any non-zero state as ticked, so both ways
    // agree.
    const int state = check->isChecked() ? 2 : 0;
    Atoms()->GetGroups()[size_t(index)].m_HighlightState = state;
    if (CAtomGroup* mirror = SnapshotGroup(index))
        mirror->m_HighlightState = state;
    m_Molecule->UpdateViews(false, false);
}

void CAtomGroupsWidget::HideAtomGroupSlot()
{
    if (!Ready())
        return;
    const int index = CurrentGroupIndex();
    if (index < 0)
        return;
    // The choice is compared as translated text, so the entries of the cell must be made from the
    // same translated strings as the comparisons below.
    const QString choice = m_Table->text(CurrentGroupRow(), DisplayColumn);
    CAtomGroupList& groups = Atoms()->GetGroups();
    // Writes one group's state to the current list and, where there is a match, to the snapshot,
    // so that both branches below keep the two alike.
    auto setState = [&](int at, int state) {
        groups[size_t(at)].m_DisplayState = state;
        if (CAtomGroup* mirror = SnapshotGroup(at))
            mirror->m_DisplayState = state;
    };
    if (choice == tr("Hide Others")) {
        const QString className = CurrentClass();
        int row = 0;
        // Walks the whole list while row counts the groups of this class. With the class at
        // positions 1, 3 and 4 and group 3 chosen, groups 1 and 4 get state 2 and rows 0 and 2
        // change to the hide entry.
        for (int i = 0; i < groups.GroupCount(); ++i) {
            if (groups[size_t(i)].m_ClassName != className)
                continue;
            if (i != index) {
                setState(i, 2);
                static_cast<TComboTableItem*>(m_Table->item(row, DisplayColumn))->setCurrentItem(1);
                m_Table->updateCell(row, DisplayColumn);
            }
            // Counted for the chosen group as well, otherwise the rows after it would be off by
            // one.
            ++row;
        }
        // The chosen group is shown even if it was hidden before; its cell goes back to the first
        // entry at the next refill.
        setState(index, 0);
    } else {
        setState(index, choice == tr("Hide") ? 2 : 0);
    }
    m_Molecule->UpdateViews(false, false);
}

void CAtomGroupsWidget::AtomGroupMembersSlot()
{
    if (!Ready())
        return;
    const int index = CurrentGroupIndex();
    if (index < 0) {
        UpdateActions();
        return;
    }
    CAtomList* atoms = Atoms();
    QStringList names;
    std::vector<int> tags;
    // A typed range counts only as far as the atoms go, so "1-2000000000"
    // costs no more than the atoms there are.
    ParseIntsAndNamesWithin(m_Table->text(CurrentGroupRow(), AtomTagsColumn), names, tags, ListSeparators, 1,
                            atoms->Count());
    // Numbers and element names may be mixed in the cell. The names are turned into tags and join
    // the numbers in the same list, so one call below sets the membership.
    atoms->GetTagsByElement(names, tags);
    const bool exclusive = atoms->GetGroups().IsClassExclusive(CurrentClass());
    atoms->GetGroups()[size_t(index)].SetAtomsMember(atoms, tags, exclusive);
    // The tags worked out from the current atoms are used for the snapshot too; the names aren't
    // resolved a second time.
    if (const CAtomGroup* mirror = SnapshotGroup(index))
        mirror->SetAtomsMember(SnapshotAtoms(), tags, exclusive);
    m_Molecule->Update(false);
    m_Molecule->UpdateViews(false, false);
}

void CAtomGroupsWidget::ChargeAtomGroupSlot()
{
    if (!Ready())
        return;
    const int index = CurrentGroupIndex();
    if (index < 0)
        return;
    const int row = CurrentGroupRow();
    auto* cell = static_cast<TTableItem*>(m_Table->item(row, ChargeColumn));
    CAtomGroup& group = Atoms()->GetGroups()[size_t(index)];
    bool ok = false;
    // Blanks around the number are accepted, so " -1 " gives -1; empty text or "1.5" fails, and
    // the cell is set back to the stored charge without touching the molecule.
    const int charge = cell->text().trimmed().toInt(&ok, 10);
    if (!ok) {
        cell->setText(QString::number(group.m_Charge));
        cell->Commit();
        m_Table->updateCell(row, ChargeColumn);
        return;
    }
    group.m_Charge = charge;
    // Into the undo step as well: undoing a later edit must not drop it.
    if (CAtomGroup* mirror = SnapshotGroup(index))
        mirror->m_Charge = charge;
    // The refill reads the electron count again and offers the multiplicities that fit it, before
    // the molecule announces the change.
    FillGroupTable();
    m_Molecule->Update(false);
}

void CAtomGroupsWidget::SpinMultAtomGroupSlot()
{
    if (!Ready())
        return;
    const int index = CurrentGroupIndex();
    if (index < 0)
        return;
    // The position in the name list plus one is the multiplicity: "Triplet" is entry 2 and gives
    // 3. Unknown text gives -1 and so 0, which the test below turns away.
    const int m = MultiplicityNames().indexOf(m_Table->text(CurrentGroupRow(), SpinMultColumn)) + 1;
    CAtomGroup& group = Atoms()->GetGroups()[size_t(index)];
    // Choosing the multiplicity the group already has ends here, without a refill or a molecule
    // update.
    if (m < 1 || m == group.m_SpinMultiplicity)
        return;
    group.m_SpinMultiplicity = m;
    if (CAtomGroup* mirror = SnapshotGroup(index))
        mirror->m_SpinMultiplicity = m;
    FillGroupTable();
    m_Molecule->Update(false);
}

void CAtomGroupsWidget::BetaUnpairedAtomGroupSlot()
{
    if (!Ready())
        return;
    const int index = CurrentGroupIndex();
    if (index < 0)
        return;
    // Anything but the translated "Beta" counts as not beta, which matches the first entry that
    // FillGroupTable chooses for false.
    const bool beta = m_Table->text(CurrentGroupRow(), UnpairedSpinsColumn) == tr("Beta");
    Atoms()->GetGroups()[size_t(index)].m_BetaUnpaired = beta;
    if (CAtomGroup* mirror = SnapshotGroup(index))
        mirror->m_BetaUnpaired = beta;
}
