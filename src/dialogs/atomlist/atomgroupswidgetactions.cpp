// The atom group editor's class and group actions: new, reset, remove and
// rename classes; new, remove, clear and rename groups; membership from the
// view's selection, and the group's atoms handed to the selection editor.

#include "dialogs/atomlist/atomgroupswidget.h"

#include "dialogs/atomlist/atomselectionwidget.h"
#include "dialogs/tables/table.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/windows/graphicview.h"
#include "graphics/windows/viewctrl.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atomselectiondata.h"
#include "rbuilder/molecule/molecule.h"
#include "utils/core/messagebox.h"
#include "utils/core/modalanswer.h"
#include "utils/widgets/combobox.h"

#include <QCheckBox>
#include <QInputDialog>
#include <QPointer>
#include <QToolButton>

#include <algorithm>

namespace {

// These four strings are kept untranslated here; the callers pass them through tr() when they open
// the prompt, so the language in force at that moment decides the text.
const char* const ClassNameCaption = "Atom Group Class Name";
const char* const ClassNameLabel = "Enter a unique atom group class name";
const char* const GroupNameCaption = "Atom Group Name";
const char* const GroupNameLabel = "Enter a unique atom group name";

// Whether a typed class name may be used: not empty and not taken by another
// class; warns when not.
bool AcceptClassName(const QString& name, bool taken)
{
    // AskName has already trimmed the name, so a name typed as nothing but blanks arrives here
    // empty and is refused as well.
    if (name.isEmpty()) {
        report_warning_mb(QStringLiteral("Invalid Atom Group Class Name"),
                          QStringLiteral("An atom group class name cannot be empty"), 1);
        return false;
    }
    if (taken) {
        report_warning_mb(QStringLiteral("Duplicate Atom Group Class Name"),
                          QStringLiteral("Atom group class names must be unique"), 1);
        return false;
    }
    return true;
}

// The same for a group name; duplicateText tells where it must be unique.
bool AcceptGroupName(const QString& name, bool taken, const QString& duplicateText)
{
    if (name.isEmpty()) {
        report_warning_mb(CAtomGroupsWidget::tr("Invalid Atom Group Name"),
                          CAtomGroupsWidget::tr("An atom group name cannot be empty"), 1);
        return false;
    }
    // The caller decides what counts as taken: a new group compares against the names of its
    // class, while a rename passes false when the name is unchanged, since the group's own name is
    // in that list.
    if (taken) {
        report_warning_mb(CAtomGroupsWidget::tr("Duplicate Atom Group Name"), duplicateText, 1);
        return false;
    }
    return true;
}

} // namespace

bool CAtomGroupsWidget::AskName(const QString& caption, const QString& label, const QString& initial, QString& name)
{
    // Kept for the comparison after the prompt and not dereferenced, because the molecule may be
    // gone by then.
    const CMolecule* asked = m_Molecule.data();
    // The view window closing while the prompt runs deletes this editor and,
    // as its child, the prompt: neither may be touched afterwards.
    const QPointer<CAtomGroupsWidget> self(this);
    const QPointer<QInputDialog> dialog = new QInputDialog(this);
    dialog->setWindowTitle(caption);
    dialog->setLabelText(label);
    dialog->setTextValue(initial);
    // Events keep running while the prompt is open, so members and pointers read before this line
    // have to be checked again after it.
    const int answer = ExecModal(*dialog);
    if (!self || !dialog)
        return false;
    // The text must be taken before the dialog is deleted in the next step. The deletion comes
    // before the answer is judged, so Cancel frees the dialog too.
    const QString text = dialog->textValue();
    delete dialog.data();
    // A molecule that went or was swapped while the prompt was open is not
    // the one the name was asked for.
    if (answer != QDialog::Accepted || !m_Molecule || m_Molecule.data() != asked)
        return false;
    // The caller's string is written on success alone; after a false return it still holds what it
    // held before.
    name = text.trimmed();
    return true;
}

void CAtomGroupsWidget::AtomGroupClassSlot()
{
    if (!Ready())
        return;
    // The fill can't be left to UpdateActions: that refills the table when the current row names a
    // group of the new class, and the rows still carry the old class's names at this point.
    // Without this call the old groups would stay on show.
    FillGroupTable();
    UpdateActions();
}

void CAtomGroupsWidget::AtomGroupClassExclusiveSlot()
{
    if (!Ready() || !IsValidClass())
        return;
    // Name and check state are read once up front, so the current list and the undo snapshot
    // receive the same values.
    const QString className = CurrentClass();
    const bool exclusive = m_Exclusive->isChecked();
    OnBothLists([&](CAtomList* atoms) { atoms->GetGroups().SetClassActive(className, exclusive); });
}

void CAtomGroupsWidget::AtomGroupClassActionSlot(int id)
{
    // The ids equal the positions of the entries in the class menu, which UpdateActions enables by
    // index: 0 new, 1 reset, 2 remove, 3 rename. A new entry has to be added in both places at the
    // same position.
    switch (id) {
    case 0:
        NewAtomGroupClassSlot();
        break;
    case 1:
        ResetAtomGroupClassSlot();
        break;
    case 2:
        RemoveAtomGroupClassSlot();
        break;
    case 3:
        RenameAtomGroupClassSlot();
        break;
    default:
        break;
    }
}

void CAtomGroupsWidget::AtomGroupActionSlot(int id)
{
    // The same agreement holds for the group menu: UpdateActions, SelectionChangedSlot and
    // SetGroupMenuTexts address the entries by these numbers, so reordering the menu means
    // changing all of them together.
    switch (id) {
    case 0:
        NewAtomGroupSlot();
        break;
    case 1:
        RemoveAtomGroupSlot();
        break;
    case 2:
        AddSelectionToAtomGroupSlot();
        break;
    case 3:
        RemoveSelectionFromAtomGroupSlot();
        break;
    case 4:
        SelectAtomGroupSlot();
        break;
    case 5:
        DeselectAtomGroupSlot();
        break;
    default:
        break;
    }
}

// ---- classes

void CAtomGroupsWidget::NewAtomGroupClassSlot()
{
    if (!Ready())
        return;
    QString name;
    // The order of the conditions matters: the class names are read after the prompt has closed,
    // so a class that appeared while it was open counts as taken.
    if (!AskName(tr(ClassNameCaption), tr(ClassNameLabel), QString(), name)
        || !AcceptClassName(name, Atoms()->GetGroups().GetClassNames().contains(name)))
        return;
    OnBothLists([&](CAtomList* atoms) { atoms->GetGroups().AddClass(name, false, true, true); });
    // One entry is appended instead of calling FillClassCombo, which would go back to the first
    // class. With the seven built-in classes the first added class gets position 7, which is count
    // 8 minus 1, and becomes current.
    m_ClassCombo->insertItem(name);
    m_ClassCombo->setCurrentIndex(m_ClassCombo->count() - 1);
    FitClassComboWidth();
    FillGroupTable();
    UpdateActions();
}

void CAtomGroupsWidget::ResetAtomGroupClassSlot()
{
    if (!Ready() || !IsValidClass())
        return;
    const QString className = CurrentClass();
    // The lambda hands each group list its own atom list, so the snapshot's groups are cleared
    // against the snapshot's atoms and not against the current ones. The class itself stays, so
    // the combo box needs no refill.
    OnBothLists([&](CAtomList* atoms) { atoms->GetGroups().ClearClass(className, atoms); });
    FillGroupTable();
    UpdateActions();
}

void CAtomGroupsWidget::RemoveAtomGroupClassSlot()
{
    if (!Ready() || !IsValidClass())
        return;
    const QString className = CurrentClass();
    OnBothLists([&](CAtomList* atoms) { atoms->GetGroups().RemoveClass(className, atoms); });
    // The combo box comes first, because FillGroupTable takes the class to show from it. The
    // refill chooses the first class, as the removed one can't stay current.
    FillClassCombo();
    FillGroupTable();
    UpdateActions();
}

void CAtomGroupsWidget::RenameAtomGroupClassSlot()
{
    if (!Ready() || !IsValidClass())
        return;
    const QString oldName = CurrentClass();
    QString name;
    // An unchanged name ends the action silently. It has to be tested before AcceptClassName,
    // which would find the class's own name in the list and warn of a duplicate.
    if (!AskName(tr(ClassNameCaption), tr(ClassNameLabel), oldName, name) || name == oldName
        || !AcceptClassName(name, Atoms()->GetGroups().GetClassNames().contains(name)))
        return;
    // Saved because FillClassCombo goes back to position 0. Renaming the class at position 7, for
    // example, would otherwise leave the user looking at the first class.
    const int position = CurrentClassPosition();
    OnBothLists([&](CAtomList* atoms) { atoms->GetGroups().RenameClass(oldName, name); });
    FillClassCombo();
    m_ClassCombo->setCurrentIndex(position);
    FillGroupTable();
    UpdateActions();
}

// ---- groups

void CAtomGroupsWidget::NewAtomGroupSlot()
{
    if (!Ready() || !IsValidClass())
        return;
    const int position = CurrentClassPosition();
    const QString className = CurrentClass();
    // The built-in classes with a fixed set of groups are recognised by position, not by name. For
    // the other classes this is null and the action goes on.
    const char* const fixedClass = position == ONIOMClass ? "ONIOM Layer"
                                   : position == NMRClass ? "NMR Spin-Spin"
                                   : position == NormalModesClass ? "Select Normal Modes"
                                                                  : nullptr;
    if (fixedClass) {
        report_warning_mb(tr("New Atom Group"),
                          tr("Atom groups cannot be added to (or removed from) the %1 class")
                              .arg(QLatin1String(fixedClass)),
                          1);
        return;
    }
    CAtomGroupList& groups = Atoms()->GetGroups();
    // The new group's value follows from those in use, so that it differs from them. Values 1 and
    // 2 give high 2 and the proposal 3; a class without groups gives low and high 0, and so 1
    // unless a case below decides otherwise.
    const std::vector<int> values = groups.GetGroupValues(className);
    const int low = values.empty() ? 0 : *std::min_element(values.begin(), values.end());
    const int high = values.empty() ? 0 : *std::max_element(values.begin(), values.end());
    int kind = UserKind;
    int value = high + 1;
    switch (position) {
    // Freeze groups are numbered downwards, below the lowest value: with 0 and -1 in use the next
    // is -2, and with no groups it is -1.
    case FreezeClass:
        kind = FreezeGroupMoveKind;
        value = low - 1;
        break;
    case CounterpoiseClass:
        kind = CounterpoiseFragmentKind;
        break;
    case InitialGuessClass:
        kind = InitialGuessFragmentKind;
        break;
    case FragmentClass:
        kind = FragmentKind;
        break;
    default:
        // Classes that aren't handled above, the user's own among them, start with a default group
        // of value 0. Their second group then finds high 0 and gets kind UserKind and value 1.
        if (values.empty()) {
            kind = UserDefaultKind;
            value = 0;
        }
        break;
    }
    QString name;
    // The prompt opens with a suggestion made of class and value, such as "Solvent (0)" for the
    // first group of a class named Solvent. The user may overwrite it; the value stored stays the
    // computed one.
    if (!AskName(tr(GroupNameCaption), tr(GroupNameLabel), QStringLiteral("%1 (%2)").arg(className).arg(value), name)
        || !AcceptGroupName(name, groups.GetGroupNames(className).contains(name),
                            tr("Atom group names must be unique within a class")))
        return;
    // Kind and value were worked out once from the current list and go unchanged into both lists,
    // so the snapshot's group matches even if its own values differ.
    OnBothLists([&](CAtomList* atoms) { atoms->GetGroups().AddGroup(className, name, kind, value, 0, 0); });
    FillGroupTable();
    // The new group is taken to be the last of its class, and rows follow the order of the group
    // list: with three groups before, the count is now 4 and the row is 3. The table must be
    // filled first, since that row may have been hidden or not yet made.
    const int row = groups.CountGroupsOfClass(className) - 1;
    const int col = m_Table->currentColumn();
    // The column the user was in is kept; with no current cell it is -1 and the group name column
    // is used.
    m_Table->setCurrentCell(row, col < 0 ? GroupIdColumn : col);
    FitGroupIdColumn();
    UpdateActions();
}

void CAtomGroupsWidget::RemoveAtomGroupSlot()
{
    if (!Ready())
        return;
    const int index = CurrentGroupIndex();
    CAtomGroupList& groups = Atoms()->GetGroups();
    if (index < 0 || !groups[size_t(index)].IsRemovable())
        return;
    const QString className = CurrentClass();
    // Looked up while the group still exists, because its name is the search key.
    const int row = groups.FindGroupInClass(className, groups[size_t(index)].m_Name);
    // Decided before the removal. Afterwards the same index would stand for the next group or for
    // none, and the match with the snapshot would be made against the wrong one.
    const bool mirrored = SnapshotGroup(index) != nullptr;
    groups.RemoveGroup(Atoms(), index);
    if (mirrored)
        SnapshotAtoms()->GetGroups().RemoveGroup(SnapshotAtoms(), index);
    // The rows below move up when the table is filled again.
    FillGroupTable();
    // The row reads empty here when the last group of the class went. With three groups, removing
    // row 2 leaves it blank, whereas removing row 0 moves the next group up into it and it stays
    // visible.
    if (row >= 0 && m_Table->text(row, GroupIdColumn).isEmpty())
        m_Table->hideRow(row);
    UpdateActions();
}

void CAtomGroupsWidget::ClearAtomGroupSlot()
{
    if (!Ready())
        return;
    const int index = CurrentGroupIndex();
    if (index < 0 || !IsClearableGroupKind(Atoms()->GetGroups()[size_t(index)].m_Kind))
        return;
    // Membership is cleared through the atoms, so the group needs the list it belongs to; the
    // mirror below is given the snapshot's list for the same reason.
    Atoms()->GetGroups()[size_t(index)].ClearAtoms(Atoms());
    if (const CAtomGroup* mirror = SnapshotGroup(index))
        mirror->ClearAtoms(SnapshotAtoms());
    // No separate fill is needed: the group keeps its name, so UpdateActions finds it from its row
    // and refills the table with the emptied atom tags.
    UpdateActions();
}

void CAtomGroupsWidget::RenameAtomGroupSlot()
{
    if (!Ready())
        return;
    int index = CurrentGroupIndex();
    if (index < 0)
        return;
    CAtomGroupList& groups = Atoms()->GetGroups();
    // Class and name are copied, since together they are the key by which the group is found again
    // after the prompt.
    const QString className = groups[size_t(index)].m_ClassName;
    const QString oldName = groups[size_t(index)].m_Name;
    QString name;
    if (!AskName(tr(GroupNameCaption), tr(GroupNameLabel), oldName, name))
        return;
    // The groups may have changed while the prompt was open (results read
    // into the molecule meanwhile): the index may now hold another group.
    index = groups.FindGroup(className, oldName);
    if (index < 0)
        return;
    // A group without a name could no longer be found from its row.
    if (!AcceptGroupName(name, name != oldName && groups.GetGroupNames(className).contains(name),
                         tr("Atom group names must be unique within an atom group class")))
        return;
    // Matched under the old name, before it changes.
    CAtomGroup* mirror = SnapshotGroup(index);
    groups[size_t(index)].m_Name = name;
    if (mirror)
        mirror->m_Name = name;
    // The fill must come before UpdateActions, which looks the group up by the text in its row.
    // With the old name still there it would find nothing and disable the group entries.
    FillGroupTable();
    UpdateActions();
}

// ---- membership from the selection

void CAtomGroupsWidget::AddSelectionToAtomGroupSlot()
{
    ChangeSelectedMembership(true);
}

void CAtomGroupsWidget::RemoveSelectionFromAtomGroupSlot()
{
    ChangeSelectedMembership(false);
}

// Joins or removes the selected atoms, depending on add. An atom counts as selected when one of
// the followed selection ids marks it; the change is repeated on the snapshot's atom at the same
// position.
void CAtomGroupsWidget::ChangeSelectedMembership(bool add)
{
    if (!Ready() || !IsValidClass() || !HaveSelection()
        || Atoms()->GetGroups().CountGroupsOfClass(CurrentClass()) == 0)
        return;
    // A row's own button acts on its row.
    if (auto* button = qobject_cast<QToolButton*>(sender())) {
        for (size_t row = 0; row < m_AddButtons.size(); ++row) {
            // Both button lists are indexed by table row, so the position of the sender is the row
            // to act on. When a menu action calls this, the sender is no tool button and the
            // current row stays.
            if (m_AddButtons[row] == button || m_RemoveButtons[row] == button)
                m_Table->setCurrentCell(int(row), SelectedAtomsColumn);
        }
    }
    // Read after the row change above, as the index comes from the current row.
    const int index = CurrentGroupIndex();
    if (index < 0) {
        UpdateActions();
        return;
    }
    CAtomList* atoms = Atoms();
    CAtomList* snapshot = SnapshotAtoms();
    const CAtomGroup* mirror = SnapshotGroup(index);
    const bool exclusive = atoms->GetGroups().IsClassExclusive(CurrentClass());
    // A copy: joining or leaving changes only atoms, never the group list,
    // but the group is read while its list's atoms change.
    const CAtomGroup group = atoms->GetGroups()[size_t(index)];
    // One call either adds or removes, so comparing this count with the one after the loop is
    // enough to tell whether membership changed.
    const int before = group.CountAtoms(atoms);
    for (int i = 0; i < atoms->Count(); ++i) {
        CAtom* atom = atoms->AtomAt(i);
        if (!atom->HasSelectionData())
            continue;
        const CAtomSelectionData& selection = atom->GetSelectionData();
        // This is the same test as in HaveSelection; if the two differ, the buttons could be
        // enabled for a selection that this loop ignores.
        const bool selected = std::any_of(m_FollowedIds.begin(), m_FollowedIds.end(), [&](const BRUtil_UniqueID& id) {
            const auto entry = selection.constFind(id);
            return entry != selection.constEnd() && (entry->m_Selected != 0 || entry->m_Level != 0);
        });
        // Skips atoms already in the wanted state. When adding, !add is false and members are
        // passed over; when removing, it is true and non-members are passed over.
        if (!selected || group.ContainsAtom(atoms, atom) != !add)
            continue;
        // Atoms are paired by position. If the snapshot has fewer atoms, or no matching group, the
        // current list is changed alone.
        CAtom* paired = snapshot && mirror && i < snapshot->Count() ? snapshot->AtomAt(i) : nullptr;
        if (add) {
            group.SetAtomMember(atoms, atom, exclusive);
            if (paired)
                mirror->SetAtomMember(snapshot, paired, exclusive);
        } else {
            group.RemoveAtomMember(atoms, atom, exclusive);
            if (paired)
                mirror->RemoveAtomMember(snapshot, paired, exclusive);
        }
    }
    if (group.CountAtoms(atoms) != before) {
        m_Molecule->Update(false);
        UpdateActions();
    }
    // Comes last because it may empty the selection the loop reads, and it runs even if no atom
    // changed.
    ClearSelectionAfterUse();
}

CGraphicView* CAtomGroupsWidget::SelectionView() const
{
    // Another view window's selection editor works on another molecule: its
    // selection is not the one these members came from.
    for (CGraphicView* view : GlobalViewCtrl()->Views()) {
        if (view->AtomGroupsWidget() == this)
            return view;
    }
    return GlobalViewCtrl()->ActiveView();
}

void CAtomGroupsWidget::ClearSelectionAfterUse()
{
    CGraphicView* view = SelectionView();
    CAtomSelectionWidget* selection = view ? view->AtomSelectionWidget() : nullptr;
    if (selection && selection->ClearSelectionsAfterUse())
        selection->DeselectAllAtomsSlot();
}

void CAtomGroupsWidget::SelectAtomGroupSlot()
{
    SelectGroupAtoms(true);
}

void CAtomGroupsWidget::DeselectAtomGroupSlot()
{
    SelectGroupAtoms(false);
}

void CAtomGroupsWidget::SelectGroupAtoms(bool select)
{
    if (!Ready() || !IsValidClass() || Atoms()->GetGroups().CountGroupsOfClass(CurrentClass()) == 0)
        return;
    const int index = CurrentGroupIndex();
    CGraphicView* view = SelectionView();
    CAtomSelectionWidget* selection = view ? view->AtomSelectionWidget() : nullptr;
    // A selection editor was reached through its view, so past this test the view is known to
    // exist and is used below without another check.
    if (index < 0 || !selection)
        return;
    QList<int> tags;
    // Tags count from 1 and atom positions from 0, so tag 5 is fetched as AtomAt(4).
    Atoms()->GetGroups()[size_t(index)].GetAtomTags(Atoms(), tags);
    std::vector<CAtom*> members;
    members.reserve(size_t(tags.size()));
    for (int tag : tags)
        members.push_back(Atoms()->AtomAt(tag - 1));
    if (select)
        selection->SelectAtoms(members);
    else
        selection->DeselectAtoms(members);
    if (CGLViewWidget* glView = view->CurrentGLView())
        glView->Refresh(false);
}
