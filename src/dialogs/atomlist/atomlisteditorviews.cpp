// Which of the 44 columns the user sees: the column views, the availability
// of the fractional and PDB columns, which follows the molecule, and the
// visibility that the menu checks give.

#include "dialogs/atomlist/atomlisteditor.h"

#include "dialogs/tables/table.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/periodic/pbcdata.h"
#include "utils/widgets/action.h"

#include <QHeaderView>

namespace {

// The Columns item that shows a column and the group items that must be
// checked with it (-1 none).
struct ColumnItems
{
    int item;
    int group;
    int innerGroup;
};

// Maps a column to the menu items that govern it. The tests are a ladder of upper bounds, so their
// order matters: each one relies on the earlier ones having returned. Column 27 passes the test
// for 29 and gives FirstModelMMItem + 1, inside OniomGroupItem and ModelMMTypesGroupItem.
ColumnItems ItemsOfColumn(int col)
{
    using E = CAtomListEditor;
    // The first five item ids equal their column numbers, which SetColumnView also relies on.
    if (col <= 4)
        return { col, -1, -1 };
    if (col <= 10)
        return { E::FirstMassItem + col - 5, E::MassGroupItem, -1 };
    // Columns 11 to 13 share one item, as do 14 to 16 and 17 to 19, so each of these triples is
    // shown or hidden together.
    if (col <= 13)
        return { E::ConnectivityItem, E::ZMatrixGroupItem, -1 };
    if (col <= 16)
        return { E::ZCoordinatesItem, E::ZMatrixGroupItem, -1 };
    if (col <= 19)
        return { E::CartesianItem, -1, -1 };
    if (col == 20)
        return { E::FreezeItem, -1, -1 };
    if (col <= 23)
        return { E::FractionalAItem + col - 21, E::FractionalGroupItem, -1 };
    if (col == 24)
        return { E::LayerItem, E::OniomGroupItem, -1 };
    if (col == 25)
        return { E::ModelSymbolItem, E::OniomGroupItem, -1 };
    if (col <= 29)
        return { E::FirstModelMMItem + col - 26, E::OniomGroupItem, E::ModelMMTypesGroupItem };
    if (col == 30)
        return { E::LinkItem, E::OniomGroupItem, -1 };
    if (col == 31)
        return { E::ModelDistanceItem, E::OniomGroupItem, -1 };
    if (col <= 36)
        return { E::FirstMMItem + col - 32, E::MMTypesGroupItem, -1 };
    if (col <= 42)
        return { E::FirstPDBItem + col - 37, E::PDBGroupItem, -1 };
    return { E::KorvaneFragmentItem, -1, -1 };
}

} // namespace

// Views 0 to 7 are presets and view 8 restores the shared flags; other numbers are ignored. The
// method only sets checks and toggles, and RefreshColumnView then turns them into visible columns.
void CAtomListEditor::SetColumnView(int view)
{
    if (view < 0 || view > 8)
        return;
    // The flags can be null before InitSharedSettings or after SaveSettings. View 8 then matches
    // neither branch: the checks stay as they are, and only the toggles and the table are
    // refreshed.
    const bool* shown = SharedShownColumns();
    if (view == 8 && shown) {
        auto any = [shown](int first, int last) {
            for (int i = first; i <= last; ++i) {
                if (shown[i])
                    return true;
            }
            return false;
        };
        for (int col = 0; col <= 4; ++col)
            SetChecked(col, shown[col]);
        // A group's items take the flags only while the group is on: a group
        // that stays off keeps its inner choice for when it comes on again.
        auto group = [this](int id, bool on) {
            // Returning the state lets each call below switch the group and decide in the same
            // condition whether its inner items take the flags.
            SetChecked(id, on);
            SetGroupItemsEnabled(id, on);
            return on;
        };
        auto items = [this, shown](int firstItem, int firstColumn, int count) {
            for (int i = 0; i < count; ++i)
                SetChecked(firstItem + i, shown[firstColumn + i]);
        };
        if (group(MassGroupItem, any(5, 10)))
            items(FirstMassItem, 5, 6);
        // One item drives each triple, so the flag of its first column, 11 or 14, stands for the
        // whole triple.
        if (group(ZMatrixGroupItem, shown[11] || shown[14])) {
            SetChecked(ConnectivityItem, shown[11]);
            SetChecked(ZCoordinatesItem, shown[14]);
        }
        SetChecked(CartesianItem, shown[17]);
        if (group(FractionalGroupItem, any(21, 23)))
            items(FractionalAItem, 21, 3);
        // Worked out before the group test because it is also needed when the ONIOM group is off.
        // Its columns lie within 24 to 31, so an inner group that is on implies that the outer one
        // is on too.
        const bool modelTypes = any(26, 29);
        if (group(OniomGroupItem, any(24, 31))) {
            SetChecked(LayerItem, shown[24]);
            SetChecked(ModelSymbolItem, shown[25]);
            SetChecked(ModelMMTypesGroupItem, modelTypes);
            SetChecked(LinkItem, shown[30]);
            SetChecked(ModelDistanceItem, shown[31]);
        }
        SetGroupItemsEnabled(ModelMMTypesGroupItem, modelTypes);
        if (modelTypes)
            items(FirstModelMMItem, 26, 4);
        if (group(MMTypesGroupItem, any(32, 36)))
            items(FirstMMItem, 32, 5);
        if (group(PDBGroupItem, any(37, 42)))
            items(FirstPDBItem, 37, 6);
        SetChecked(KorvaneFragmentItem, shown[43]);
        SetChecked(FreezeItem, shown[20]);
    } else if (view < 8) {
        for (int id = RowItem; id <= SymbolItem; ++id)
            SetChecked(id, true);
        SetChecked(KorvaneFragmentItem, false);
        SetChecked(FreezeItem, false);
        // Indexed by view, so view 3 turns on FractionalGroupItem alone. The -1 for view 0 is not
        // consulted, as that view is tested separately and turns on two groups.
        static const int presetGroups[8] = { -1, ZMatrixGroupItem, CartesianItem, FractionalGroupItem,
                                             OniomGroupItem, MMTypesGroupItem, PDBGroupItem, MassGroupItem };
        const int groups[] = { MassGroupItem, ZMatrixGroupItem, CartesianItem, FractionalGroupItem, OniomGroupItem,
                               MMTypesGroupItem, PDBGroupItem };
        for (int id : groups) {
            const bool on = view == 0 ? (id == ZMatrixGroupItem || id == CartesianItem) : id == presetGroups[view];
            SetChecked(id, on);
            SetGroupItemsEnabled(id, on);
        }
        // The model type group is nested in the ONIOM group, which among the presets only view 4
        // turns on. Its check is left alone here; just its availability follows the view.
        ColumnItem(ModelMMTypesGroupItem)->setEnabled(view == 4);
        SetGroupItemsEnabled(ModelMMTypesGroupItem, view == 4);
        // The mass view makes sure that its first two columns show; the other mass items keep the
        // checks they had.
        if (view == 7) {
            SetChecked(FirstMassItem, true);
            SetChecked(FirstMassItem + 1, true);
        }
    }
    // The toggles copy the checks before the refresh, because the refresh may still switch off the
    // fractional and PDB toggles when the molecule has no such data.
    for (int id : { MassGroupItem, ZMatrixGroupItem, CartesianItem, FractionalGroupItem, OniomGroupItem,
                    MMTypesGroupItem, PDBGroupItem })
        SetToggle(ToggleOfGroup(id), IsChecked(id));
    RefreshColumnView();
    // Before the first showing there is nothing to refit, as showEvent sizes the window then.
    // Later only the width follows the columns and the height stays.
    if (m_Shown)
        resize(sizeHint().width(), height());
}

// Adds a group to the columns already on instead of replacing them as SetColumnView does. Only
// views 3 and 7 change a check; other values just refresh.
void CAtomListEditor::ShowColumnGroup(int view)
{
    // The group's tool-bar toggle follows it, or a press on the toggle would
    // hide the columns it shows as off; the mass items become choosable.
    if (view == 3) {
        SetChecked(FractionalGroupItem, true);
        SetToggle(FractionalToggle, true);
    } else if (view == 7) {
        SetChecked(MassGroupItem, true);
        SetToggle(MassToggle, true);
        SetGroupItemsEnabled(MassGroupItem, true);
    }
    RefreshColumnView();
}

// The order matters: availability sets the m_editable flags that the menus read, and the menus
// settle the checks that the visibility is taken from.
void CAtomListEditor::RefreshColumnView()
{
    UpdateColumnAvailability();
    UpdateRows();
    UpdateColumnMenus();
    ApplyColumnVisibility(RecordsShownColumns());
    UpdateAddRow();
    UpdateEditMenuSlot();
}

// The same sequence without the availability step, for changes that leave the cell and the PDB
// data as they were.
void CAtomListEditor::RefreshTable()
{
    UpdateRows();
    UpdateColumnMenus();
    ApplyColumnVisibility(RecordsShownColumns());
    UpdateAddRow();
    UpdateEditMenuSlot();
}

void CAtomListEditor::UpdateColumnAvailability()
{
    // Without a molecule the columns stay available; a molecule without a cell has dimension 0 and
    // loses all three fractional columns. With dimension 2, columns 21 and 22 are editable and 23
    // is not.
    const CPBCData* cell = m_Molecule ? m_Molecule->GetPBCData() : nullptr;
    const int dimension = cell ? cell->LatticeDimension() : 0;
    for (int i = 0; i < 3; ++i)
        m_Columns[21 + i].m_editable = !m_Molecule || dimension > i;
    const CAtomList* list = m_Molecule ? m_Molecule->GetAtomList() : nullptr;
    const bool pdb = !m_Molecule || (list && list->HasPDBData());
    for (int col = 37; col <= 42; ++col)
        m_Columns[col].m_editable = pdb;
    // The table keeps its own copy of each descriptor.
    for (int col : { 21, 22, 23, 37, 38, 39, 40, 41, 42 })
        m_Table->SetColumn(col, m_Columns[col]);
}

void CAtomListEditor::UpdateGroupMenu(int group, int firstItem, int firstColumn, int count, ColumnToggle toggle)
{
    bool possible = false;
    for (int i = 0; i < count; ++i)
        possible = possible || m_Columns[firstColumn + i].m_editable;
    QAction* groupItem = ColumnItem(group);
    groupItem->setEnabled(possible);
    m_ColumnToggles[toggle]->setEnabled(possible);
    // With no column available, the group and its toggle are switched off together. The early
    // return leaves the checks of the inner items as they are.
    if (!possible) {
        groupItem->setChecked(false);
        SetToggle(toggle, false);
        return;
    }
    for (int i = 0; i < count; ++i) {
        QAction* item = m_ColumnItems[firstItem + i];
        if (m_Columns[firstColumn + i].m_editable) {
            // A column that comes back is shown again.
            if (!item->isEnabled())
                item->setChecked(true);
            item->setEnabled(groupItem->isChecked());
        } else {
            // Reached when just part of the group is available, such as the third fractional
            // column of a cell with dimension 2.
            item->setChecked(false);
            item->setEnabled(false);
        }
    }
}

void CAtomListEditor::UpdateColumnMenus()
{
    UpdateGroupMenu(FractionalGroupItem, FractionalAItem, 21, 3, FractionalToggle);
    UpdateGroupMenu(PDBGroupItem, FirstPDBItem, 37, 6, PDBToggle);
}

// A column shows only when its own item and each group around it are checked, so an item left
// checked inside a group that is off has no effect.
bool CAtomListEditor::IsColumnChecked(int col) const
{
    const ColumnItems items = ItemsOfColumn(col);
    return IsChecked(items.item) && (items.group < 0 || IsChecked(items.group))
           && (items.innerGroup < 0 || IsChecked(items.innerGroup));
}

bool CAtomListEditor::RecordsShownColumns() const
{
    // The embedded editor of the cell editor never changes the shared flags.
    return m_Molecule && isWindow();
}

void CAtomListEditor::ApplyColumnVisibility(bool record)
{
    for (int col = 0; col < CALEColumn::KindCount; ++col) {
        if (IsColumnChecked(col))
            m_Table->showColumn(col);
        else
            m_Table->hideColumn(col);
    }
    // The accessor hands the flags out as const, and the cast makes this the place where the view
    // writes them. They are null once SaveSettings has stored and released them, and then nothing
    // is recorded.
    bool* shown = const_cast<bool*>(SharedShownColumns());
    if (!record || !shown)
        return;
    const QHeaderView* header = m_Table->horizontalHeader();
    // A hidden header section reports size 0, so the flags record what the table really shows
    // after the loop above.
    for (int col = 0; col < CALEColumn::KindCount; ++col)
        shown[col] = header->sectionSize(col) > 0;
}
