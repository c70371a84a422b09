// The atom list editor's column views: the Columns menu and its group items,
// the tool-bar toggles, the presets, the columns that follow the molecule's
// cell and PDB data, and the settings shared by the editors of a run.

#include "dialogs/atomlist/atomlisteditor.h"
#include "dialogs/tables/table.h"
#include "main/app/appregistry.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbdata.h"
#include "rbuilder/periodic/pbcdata.h"
#include "testsupport.h"
#include "utils/widgets/action.h"

#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace {

// Drives CAtomListEditor objects and compares the visible table columns, numbered 0 to 43, with
// the set that each action should leave. A choice travels from a menu item, tool-bar toggle,
// preset or stored string to the table, and a top-level editor with a molecule also records it in
// static flags that later editors start from. SaveSettings writes those flags to the settings
// store and drops them, so a test calls it to end one run and begin the next. Stored values must
// therefore be in place before a test builds its first editor.
const QString Group = QStringLiteral("Atom List Editor");
const QString HiliteKey = QStringLiteral("Last Hilite Options");
const QString ColumnsKey = QStringLiteral("Last Show Column");

// Both ends are included, so Range(11, 19) holds nine columns and Range(5, 5) holds one.
// ::testing::Range, used for the cell tests below, leaves its end out.
std::set<int> Range(int first, int last)
{
    std::set<int> columns;
    for (int col = first; col <= last; ++col)
        columns.insert(col);
    return columns;
}

// Joins two column sets, so an expected view reads as a sum of column groups. A column in both
// sets counts once.
std::set<int> operator+(std::set<int> a, const std::set<int>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

// Asks the table itself and not the menu items, so a check mark that is out of step with its
// columns shows up as a difference between the two checks.
std::set<int> Shown(const CAtomListEditor& editor)
{
    std::set<int> columns;
    for (int col = 0; col < 44; ++col) {
        if (!editor.Table()->isColumnHidden(col))
            columns.insert(col);
    }
    return columns;
}

// Puts count carbon atoms on the x axis, 1.5 apart. The molecule gets neither a cell nor PDB data
// here, so a test that needs the fractional or PDB columns has to add them.
void FillColumns(CMolecule& molecule, int count)
{
    CAtomList& atoms = *molecule.GetAtomList();
    atoms.Reset(count);
    for (int i = 0; i < count; ++i)
        atoms.AtomAt(i)->Set(6, 1.5 * i, 0.0, 0.0);
    atoms.RenumberTags();
}

// Each test starts with a store and shared flags as a new run with no stored
// values has them, and leaves no shared flags behind.
class ColumnViews : public ::testing::Test
{
protected:
    // The order matters: SaveSettings may write flags left by an earlier test, so the keys are
    // deleted after it. Members are built before this body runs, which puts m_Store in place for
    // both steps.
    ColumnViews()
    {
        CAtomListEditor::SaveSettings();
        GlobalAppRegistry()->DeleteGroupValue(Group, HiliteKey);
        GlobalAppRegistry()->DeleteGroupValue(Group, ColumnsKey);
    }
    // Runs while m_Store still exists, because members are destroyed after the destructor's body.
    ~ColumnViews() override { CAtomListEditor::SaveSettings(); }

    static void Store(const QString& key, const QString& value)
    {
        GlobalAppRegistry()->WriteGroupString(Group, key, value);
    }
    static QString Stored(const QString& key)
    {
        QString value;
        GlobalAppRegistry()->ReadGroupString(Group, key, value);
        return value;
    }
    // Clicks an item of an open menu, as the user releases the mouse on it.
    static void Click(QMenu* menu, int id)
    {
        // The click goes through mouse events because QMenu does not trigger an item with a
        // submenu on release, and QAction::trigger would pass over that difference. The menu is
        // popped up first so that the item has a place on screen to hit. ASSERT_NE leaves only
        // this helper when the id is not found; the calling test goes on.
        QAction* item = CAtomListEditor::MenuItem(menu, id);
        ASSERT_NE(item, nullptr) << id;
        menu->popup(QPoint(0, 0));
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
        menu->hide();
    }

    testsupport::ScopedSettingsStore m_Store;
    testsupport::ScopedMessageCapture m_Quiet;
};

// The columns that presets 0 to 7 have in common. They are not forced on: a stored value can leave
// columns 1 and 2 out, as the test of the next run shows.
const std::set<int> Basic = Range(0, 4);

// ---- settings ----

struct StoredValues
{
    QString columns; // empty: none stored
    QString options;
};

class StoredColumnValues : public ColumnViews, public ::testing::WithParamInterface<StoredValues>
{
};

// A stored value that is not exactly 44 (3) characters of '0' and '1' counts
// as absent.
TEST_P(StoredColumnValues, DamagedValuesGiveTheDefaultViewAndAreReplacedAtExit)
{
    // An empty string stands for a missing key. The fixture has already deleted the key, so
    // skipping the write is enough.
    if (!GetParam().columns.isEmpty())
        Store(ColumnsKey, GetParam().columns);
    Store(HiliteKey, GetParam().options);
    CMolecule molecule;
    FillColumns(molecule, 2);
    {
        CAtomListEditor editor(nullptr, "atom_list_editor", true);
        editor.SetMolecule(&molecule);
        // The default view is the same as preset 0: the basic columns with 11 to 19.
        EXPECT_EQ(Shown(editor), Basic + Range(11, 19));
        for (int id = 0; id <= 2; ++id)
            EXPECT_FALSE(CAtomListEditor::MenuItem(editor.ViewMenu(), id)->isChecked()) << id;
    }
    // A later editor of the run follows the shared flags, not the store.
    CAtomListEditor second(nullptr, "atom_list_editor", true);
    EXPECT_EQ(Shown(second), Basic + Range(11, 19));

    CAtomListEditor::SaveSettings();
    // Character n stands for column n: five ones for 0 to 4, six zeros for 5 to 10, nine ones for
    // 11 to 19, then 24 zeros, 44 in all.
    EXPECT_EQ(Stored(ColumnsKey), QStringLiteral("11111000000111111111") + QString(24, QLatin1Char('0')));
    EXPECT_EQ(Stored(HiliteKey), QStringLiteral("000"));
    // The flags are gone although the second editor is still alive, so nothing may hold these
    // pointers across SaveSettings.
    EXPECT_EQ(CAtomListEditor::SharedShownColumns(), nullptr);
    EXPECT_EQ(CAtomListEditor::SharedHighlightOptions(), nullptr);
}

// The lengths fall one short and one over, 43 and 45 for the columns, 2 and 4 for the options. In
// the 44-character value ending in x only the last character is wrong, so a check that stops early
// would accept it. The last pair uses characters outside Latin-1, one of them half of a surrogate
// pair.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredColumnValues,
    ::testing::Values(StoredValues{ QString(), QStringLiteral("1111") },
                      StoredValues{ QString(43, QLatin1Char('1')), QStringLiteral("11") },
                      StoredValues{ QString(45, QLatin1Char('1')), QStringLiteral("1111") },
                      // Right lengths, wrong characters.
                      StoredValues{ QString(43, QLatin1Char('1')) + QLatin1Char('x'), QStringLiteral("1 1") },
                      StoredValues{ QString(44, QChar(0x263A)), QString(3, QChar(0xD800)) }));

TEST_F(ColumnViews, StoredColumnsAndOptionsComeBackInTheNextRun)
{
    // Freeze, the AMBER fragment, two PDB columns and the Korvane fragment.
    QString columns(44, QLatin1Char('0'));
    // Parts of groups are picked on purpose, so an editor that restored whole groups would show
    // too many columns.
    for (int col : { 0, 3, 4, 20, 36, 38, 41, 43 })
        columns[col] = QLatin1Char('1');
    Store(ColumnsKey, columns);
    Store(HiliteKey, QStringLiteral("101"));

    CAtomListEditor editor(nullptr, "atom_list_editor", true);
    EXPECT_EQ(Shown(editor), (std::set<int>{ 0, 3, 4, 20, 36, 38, 41, 43 }));
    const bool options[] = { true, false, true };
    for (int id = 0; id <= 2; ++id)
        EXPECT_EQ(CAtomListEditor::MenuItem(editor.ViewMenu(), id)->isChecked(), options[id]) << id;
    // Exclusive highlighting: a Highlight edit applies to its own row only.
    EXPECT_FALSE(editor.Table()->Column(1)->m_multiRowEdit);
    // Columns 38 and 41, two of the PDB group's 37 to 42, are enough to check its toggle. None of
    // the Z-matrix columns 11 to 16 is stored, so that toggle stays off.
    EXPECT_TRUE(editor.ColumnToggleAction(CAtomListEditor::PDBToggle)->isChecked());
    EXPECT_FALSE(editor.ColumnToggleAction(CAtomListEditor::ZMatrixToggle)->isChecked());

    CAtomListEditor::SaveSettings();
    // The value written must equal the value read, so a run without any change to the columns
    // leaves the stored string as it was.
    EXPECT_EQ(Stored(ColumnsKey), columns);
    EXPECT_EQ(Stored(HiliteKey), QStringLiteral("101"));
}

TEST_F(ColumnViews, OnlyATopLevelEditorWithAMoleculeRecordsItsColumns)
{
    CMolecule molecule;
    FillColumns(molecule, 2);
    CAtomListEditor first(nullptr, "atom_list_editor", true);
    // Copies the 44 flags, since the pointer leads to the live ones and would show any change on
    // both sides of the later comparison.
    const std::vector<bool> before(CAtomListEditor::SharedShownColumns(), CAtomListEditor::SharedShownColumns() + 44);

    // Unbound, or embedded in another window: the shared flags stay.
    QWidget host;
    // The host is declared first so that it is destroyed last. In the other order it would delete
    // its child, which lives on the stack.
    CAtomListEditor embedded(&host, "PBC_atom_list_editor", false);
    embedded.SetMolecule(&molecule);
    for (CAtomListEditor* editor : { &first, &embedded }) {
        // The two editors each fail one condition: the first has no molecule yet, the second has a
        // molecule but also a parent. Their own tables still change.
        editor->ColumnToggleAction(CAtomListEditor::MMTypesToggle)->trigger();
        EXPECT_EQ(Shown(*editor), Basic + Range(11, 19) + Range(32, 36));
        EXPECT_EQ(std::vector<bool>(CAtomListEditor::SharedShownColumns(), CAtomListEditor::SharedShownColumns() + 44),
                  before);
    }

    first.SetMolecule(&molecule);
    // Now both conditions hold. Hiding 17 to 19 records the editor's whole view and not just this
    // change, so the later editor also shows 32 to 36, which were switched on before the molecule
    // was set.
    first.ColumnToggleAction(CAtomListEditor::CartesianToggle)->trigger();
    CAtomListEditor later(nullptr, "atom_list_editor", true);
    EXPECT_EQ(Shown(later), Basic + Range(11, 16) + Range(32, 36));
}

// ---- presets ----

struct PresetCase
{
    int view;
    std::set<int> columns;
};

class PresetViews : public ColumnViews, public ::testing::WithParamInterface<PresetCase>
{
};

// No molecule is set, and presets 3 and 6 still show the fractional and PDB columns. With a
// molecule that lacks a cell or PDB data the same presets leave them hidden, as the tests further
// down check.
TEST_P(PresetViews, ShowTheirGroupsOnly)
{
    CAtomListEditor editor(nullptr, "atom_list_editor", true);
    editor.SetColumnView(GetParam().view);
    EXPECT_EQ(Shown(editor), GetParam().columns);
}

// Preset 0 is the sum of presets 1 and 2: 11 to 16 together with 17 to 19.
INSTANTIATE_TEST_SUITE_P(
    Views, PresetViews,
    ::testing::Values(PresetCase{ 0, Basic + Range(11, 19) }, PresetCase{ 1, Basic + Range(11, 16) },
                      PresetCase{ 2, Basic + Range(17, 19) }, PresetCase{ 3, Basic + Range(21, 23) },
                      PresetCase{ 4, Basic + Range(24, 31) }, PresetCase{ 5, Basic + Range(32, 36) },
                      PresetCase{ 6, Basic + Range(37, 42) }, PresetCase{ 7, Basic + Range(5, 6) }));

TEST_F(ColumnViews, PresetsNeverShowFreezeOrTheKorvaneFragment)
{
    Store(ColumnsKey, QString(44, QLatin1Char('1')));
    CAtomListEditor editor(nullptr, "atom_list_editor", true);
    // Without this check the test could pass on an editor that had never shown columns 20 and 43.
    ASSERT_EQ(Shown(editor), Range(0, 43));
    for (int view = 0; view <= 7; ++view) {
        // View 8 comes before each preset, so each round starts from the same view and not from
        // what the preceding preset left.
        editor.SetColumnView(8);
        editor.SetColumnView(view);
        const std::set<int> shown = Shown(editor);
        EXPECT_EQ(shown.count(20), 0u) << view;
        EXPECT_EQ(shown.count(43), 0u) << view;
        EXPECT_FALSE(editor.ColumnItem(CAtomListEditor::FreezeItem)->isChecked()) << view;
    }
}

// ---- the Columns menu ----

TEST_F(ColumnViews, AGroupSwitchedOffAndOnAgainKeepsItsInnerChoice)
{
    CAtomListEditor editor(nullptr, "atom_list_editor", true);
    // Takes 14 to 16 out of the Z-matrix group and leaves 11 to 13.
    editor.ColumnItem(CAtomListEditor::ZCoordinatesItem)->trigger();
    EXPECT_EQ(Shown(editor), Basic + Range(11, 13) + Range(17, 19));

    QMenu* columns = editor.ColumnsMenu();
    Click(columns, CAtomListEditor::ZMatrixGroupItem);
    EXPECT_EQ(Shown(editor), Basic + Range(17, 19));
    // With the group off, its inner items are disabled but must keep their check marks, because
    // these decide what comes back when the group is switched on.
    EXPECT_FALSE(editor.ColumnItem(CAtomListEditor::ConnectivityItem)->isEnabled());
    EXPECT_FALSE(editor.ColumnToggleAction(CAtomListEditor::ZMatrixToggle)->isChecked());

    Click(columns, CAtomListEditor::ZMatrixGroupItem);
    // Only 11 to 13 return. Had the group reset its items, 14 to 16 would be back as well.
    EXPECT_EQ(Shown(editor), Basic + Range(11, 13) + Range(17, 19));
    EXPECT_TRUE(editor.ColumnItem(CAtomListEditor::ConnectivityItem)->isChecked());
    EXPECT_FALSE(editor.ColumnItem(CAtomListEditor::ZCoordinatesItem)->isChecked());
    EXPECT_TRUE(editor.ColumnToggleAction(CAtomListEditor::ZMatrixToggle)->isChecked());
}

TEST_F(ColumnViews, AClickOnAnOniomGroupItemTogglesItsColumns)
{
    CAtomListEditor editor(nullptr, "atom_list_editor", true);
    editor.SetColumnView(4);
    ASSERT_EQ(Shown(editor), Basic + Range(24, 31));

    // The inner groups sit in the ONIOM item's own submenu, so that menu is opened and searched,
    // not the Columns menu.
    QMenu* oniom = editor.ColumnItem(CAtomListEditor::OniomGroupItem)->menu();
    Click(oniom, CAtomListEditor::ModelMMTypesGroupItem);
    // The inner group owns 26 to 29, the gap between the two ranges left here.
    EXPECT_EQ(Shown(editor), Basic + Range(24, 25) + Range(30, 31));
    EXPECT_FALSE(editor.ColumnItem(CAtomListEditor::FirstModelMMItem)->isEnabled());
    Click(oniom, CAtomListEditor::ModelMMTypesGroupItem);
    EXPECT_EQ(Shown(editor), Basic + Range(24, 31));

    Click(editor.ColumnsMenu(), CAtomListEditor::OniomGroupItem);
    // Switching off the outer group hides the inner group's columns too, and the second click
    // brings all of 24 to 31 back.
    EXPECT_EQ(Shown(editor), Basic);
    EXPECT_FALSE(editor.ColumnItem(CAtomListEditor::LayerItem)->isEnabled());
    EXPECT_FALSE(editor.ColumnToggleAction(CAtomListEditor::OniomToggle)->isChecked());
    Click(editor.ColumnsMenu(), CAtomListEditor::OniomGroupItem);
    EXPECT_EQ(Shown(editor), Basic + Range(24, 31));

    // A single item is not a group: the click leaves the menu's own handling
    // to toggle it once.
    Click(editor.ColumnsMenu(), CAtomListEditor::FreezeItem);
    // One toggle adds column 20. If both the click handling and the menu toggled the item, the two
    // would cancel out and the column would stay hidden.
    EXPECT_EQ(Shown(editor), Basic + Range(20, 20) + Range(24, 31));
}

// Ties one group's three handles together: the number that ShowColumnGroup takes, the id of its
// menu item and its tool-bar toggle. For number 7 the group adds column 5 alone, whereas preset 7
// shows 5 and 6.
struct GroupShownCase
{
    int view;
    int group;
    CAtomListEditor::ColumnToggle toggle;
    std::set<int> columns; // the group's columns then shown
};

class ShownGroups : public ColumnViews, public ::testing::WithParamInterface<GroupShownCase>
{
};

// A group shown by its owner reads as on in the tool bar: one press on the
// toggle hides it again.
TEST_P(ShownGroups, KeepTheirToggleInStep)
{
    const GroupShownCase& c = GetParam();
    CMolecule molecule;
    FillColumns(molecule, 2);
    // Without a cell the fractional group would be disabled and could not be shown.
    molecule.GetPBCData()->SetLatticeDimension(3, true);
    CAtomListEditor editor(nullptr, "atom_list_editor", true);
    editor.SetMolecule(&molecule);
    ASSERT_EQ(Shown(editor), Basic + Range(11, 19));

    editor.ShowColumnGroup(c.view);
    // ShowColumnGroup adds to the current view, where SetColumnView replaces it, so 11 to 19 stay
    // visible.
    EXPECT_EQ(Shown(editor), Basic + Range(11, 19) + c.columns);
    TAction* toggle = editor.ColumnToggleAction(c.toggle);
    EXPECT_TRUE(toggle->isChecked());
    for (QAction* item : editor.ColumnItem(c.group)->menu()->actions())
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();

    // If the toggle had stayed unchecked, this press would only check it and the columns would
    // remain.
    toggle->trigger();
    EXPECT_FALSE(editor.ColumnItem(c.group)->isChecked());
    EXPECT_EQ(Shown(editor), Basic + Range(11, 19));
}

INSTANTIATE_TEST_SUITE_P(
    Groups, ShownGroups,
    ::testing::Values(GroupShownCase{ 3, CAtomListEditor::FractionalGroupItem, CAtomListEditor::FractionalToggle,
                                      Range(21, 23) },
                      GroupShownCase{ 7, CAtomListEditor::MassGroupItem, CAtomListEditor::MassToggle, Range(5, 5) }));

TEST_F(ColumnViews, AnIdNoColumnMenuHoldsIsIgnored)
{
    CAtomListEditor editor(nullptr, "atom_list_editor", true);
    const std::set<int> before = Shown(editor);
    // The slot is called by name, and invokeMethod returns false if there is no such slot. The
    // assertion thus keeps a renamed slot from passing as an ignored id.
    for (int id : { -1, 45, 1000 })
        ASSERT_TRUE(QMetaObject::invokeMethod(&editor, "ColumnViewMenuActivatedSlot", Q_ARG(int, id)));
    EXPECT_EQ(Shown(editor), before);
}

// ---- columns that follow the molecule ----

class CellViews : public ColumnViews, public ::testing::WithParamInterface<int>
{
};

TEST_P(CellViews, WithoutACellTheFractionalGroupIsOffAndDisabled)
{
    CMolecule molecule;
    FillColumns(molecule, 2);
    CAtomListEditor editor(nullptr, "atom_list_editor", true);
    editor.SetMolecule(&molecule);
    // The parameter is the view number. A preset that asks for the fractional columns, such as 3,
    // must not bring them back while the molecule has no cell.
    editor.SetColumnView(GetParam());
    QAction* group = editor.ColumnItem(CAtomListEditor::FractionalGroupItem);
    TAction* toggle = editor.ColumnToggleAction(CAtomListEditor::FractionalToggle);
    EXPECT_FALSE(group->isEnabled());
    EXPECT_FALSE(group->isChecked());
    EXPECT_FALSE(toggle->isEnabled());
    EXPECT_FALSE(toggle->isChecked());
    EXPECT_EQ(Shown(editor).count(21) + Shown(editor).count(22) + Shown(editor).count(23), 0u);
    // Nor does the PDB group show without PDB data.
    EXPECT_FALSE(editor.ColumnItem(CAtomListEditor::PDBGroupItem)->isEnabled());
    EXPECT_EQ(Shown(editor).count(37), 0u);
}

// The end is left out, so the views are 0 to 8.
INSTANTIATE_TEST_SUITE_P(AllViews, CellViews, ::testing::Range(0, 9));

// The stored string has 5 + 16 + 3 + 20 = 44 characters, with ones at 0 to 4 and 21 to 23. Setting
// a molecule without a cell hides 21 to 23 and switches the group off.
TEST_F(ColumnViews, ATwoDimensionalCellOffersColumnsAAndB)
{
    // The saved columns asked for every fractional column.
    Store(ColumnsKey, QStringLiteral("11111") + QString(16, QLatin1Char('0')) + QStringLiteral("111")
                          + QString(20, QLatin1Char('0')));
    CMolecule molecule;
    FillColumns(molecule, 2);
    CAtomListEditor editor(nullptr, "atom_list_editor", true);
    editor.SetMolecule(&molecule);
    EXPECT_EQ(Shown(editor), Basic);

    molecule.GetPBCData()->SetLatticeDimension(2, true);
    editor.UpdateTable();
    // UpdateTable makes the group available for the new cell but does not switch it on, so one
    // press is needed to show it.
    editor.ColumnToggleAction(CAtomListEditor::FractionalToggle)->trigger();
    EXPECT_TRUE(editor.ColumnItem(CAtomListEditor::FractionalGroupItem)->isChecked());
    QAction* items[] = { editor.ColumnItem(CAtomListEditor::FractionalAItem),
                         editor.ColumnItem(CAtomListEditor::FractionalAItem + 1),
                         editor.ColumnItem(CAtomListEditor::FractionalAItem + 2) };
    const bool offered[] = { true, true, false };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i]->isEnabled(), offered[i]) << i;
        EXPECT_EQ(items[i]->isChecked(), offered[i]) << i;
    }
    EXPECT_EQ(Shown(editor), Basic + Range(21, 22));

    // A third dimension shows column c again.
    molecule.GetPBCData()->SetLatticeDimension(3, true);
    editor.UpdateTable();
    // Nobody clicked column c: it returns because the wish for it outlived the time when the cell
    // did not offer it.
    EXPECT_TRUE(items[2]->isChecked());
    EXPECT_EQ(Shown(editor), Basic + Range(21, 23));
}

TEST_F(ColumnViews, PdbColumnsComeWithTheListsPdbData)
{
    CMolecule molecule;
    FillColumns(molecule, 2);
    CAtomListEditor editor(nullptr, "atom_list_editor", true);
    editor.SetMolecule(&molecule);
    editor.SetColumnView(6);
    // The PDB preset finds no PDB data and leaves the basic columns alone.
    EXPECT_EQ(Shown(editor), Basic);

    CPDBData data;
    data.AddResidue(QStringLiteral("ALA A   1 "));
    molecule.GetAtomList()->SetPDBData(data);
    // The preset has to be chosen again after the data arrives. This call notices the new PDB data
    // by itself, with no UpdateTable before it.
    editor.SetColumnView(6);
    EXPECT_TRUE(editor.ColumnItem(CAtomListEditor::PDBGroupItem)->isEnabled());
    EXPECT_EQ(Shown(editor), Basic + Range(37, 42));
}

} // namespace
