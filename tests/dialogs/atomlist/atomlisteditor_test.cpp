// The atom list editor's window, rows and cells: the unbound and embedded
// forms, the cell texts and edit types, the row order across edits and undo,
// the sublist checks, the go-to box, the sort actions' titles and printing.

#include "dialogs/atomlist/atomlisteditor.h"
#include "dialogs/tables/table.h"
#include "dialogs/tables/tableitems.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/periodic/pbcdata.h"
#include "testsupport.h"
#include "utils/widgets/action.h"
#include "utils/widgets/spinbox.h"

#include <QFileInfo>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Atoms of the elements on a zigzag (so that no three neighbours are on one
// line), tags 1, 2, ...
void FillEditor(CMolecule& molecule, int count, int element = 6)
{
    CAtomList& atoms = *molecule.GetAtomList();
    atoms.Reset(count);
    // For four atoms the loop gives (0, 0, 0), (1.3, 0.9, 0), (2.6, 0, 0.7) and (3.9, 0.9, 0). The
    // Z-matrix test computes its expected distance from the first two, so changed spacing here has
    // to be changed there too.
    for (int i = 0; i < count; ++i)
        atoms.AtomAt(i)->Set(element, 1.3 * i, (i % 2) * 0.9, (i % 3 == 2) ? 0.7 : 0.0);
    atoms.RenumberTags();
}

// Reads the tag column, 3, from top to bottom and so gives the atoms in display order, which can
// differ from their order in the atom list.
std::vector<int> RowTags(const CAtomListEditor& editor)
{
    std::vector<int> tags;
    // The count includes the add row at the bottom. Its tag cell holds "-", which toInt would turn
    // into a stray 0, so the loop stops one row early.
    const int rows = editor.Table()->numRows();
    for (int row = 0; row < rows - 1; ++row)
        tags.push_back(editor.Table()->CellText(row, 3).toInt());
    return tags;
}

// The display or edit item of a cell, as the table would get it.
std::unique_ptr<TBaseTableItem> CellItem(CAtomListEditor& editor, int row, int col, bool forEdit)
{
    TTable* table = editor.Table();
    // Emptying the slot first makes a null result mean that the editor supplied no item for this
    // cell, not that an item from an earlier request was still there.
    table->SetTmpItem(nullptr);
    static_cast<TTableDataOwner&>(editor).NeedTmpCellItemSlot(row, col, forEdit, nullptr);
    std::unique_ptr<TBaseTableItem> item(table->TmpItem());
    // The unique_ptr now owns the item, so the table's slot must not keep pointing at it once the
    // caller lets it go.
    table->SetTmpItem(nullptr);
    return item;
}

// The editor starts unbound, and a test chooses the number of atoms through Bind. The member order
// matters: members are destroyed in reverse, so the editor goes before the molecule it is bound
// to, and the message capture outlasts both.
class AtomListEditor : public ::testing::Test
{
protected:
    // The molecule is filled before it is bound, so the table starts with count atom rows and the
    // add row below them, at row index count.
    void Bind(int count)
    {
        FillEditor(molecule, count);
        editor.SetMolecule(&molecule);
    }
    QString Text(int row, int col) { return editor.Table()->CellText(row, col); }
    // Asks for the display item, not the edit item, since its edit type tells whether the cell
    // would open for editing. A cell without an item counts as not editable.
    bool Editable(int row, int col)
    {
        std::unique_ptr<TBaseTableItem> item = CellItem(editor, row, col, false);
        return item && item->editType() == TBaseTableItem::WhenCurrent;
    }

    testsupport::ScopedMessageCapture quiet;
    CMolecule molecule;
    CAtomListEditor editor{ nullptr, "atom_list_editor", true };
};

// ---- the window ----

TEST(AtomListEditorWindow, UnboundOrBereftShowsOnlyTheAddRow)
{
    // The first pass never binds a molecule; the second binds one and destroys it while the editor
    // lives. Both must end in the same state.
    for (bool destroyed : { false, true }) {
        CAtomListEditor editor(nullptr, "atom_list_editor", true);
        if (destroyed) {
            auto molecule = std::make_unique<CMolecule>();
            FillEditor(*molecule, 3);
            editor.SetMolecule(molecule.get());
            // Three atom rows and the add row. Without this check the second pass could succeed on
            // an editor that had never shown the molecule at all.
            ASSERT_EQ(editor.Table()->numRows(), 4);
            // The editor is not told by the test that the molecule goes away; it has to let go of
            // its pointer and drop the atom rows by itself.
            molecule.reset();
        }
        EXPECT_EQ(editor.Molecule(), nullptr) << destroyed;
        EXPECT_EQ(editor.Table()->numRows(), 1) << destroyed;
        EXPECT_FALSE(editor.AddButton()->isEnabled()) << destroyed;
        // The add button sits in column 1 of the last row, which is row 0 when there are no atoms.
        EXPECT_EQ(editor.Table()->cellWidget(0, 1), editor.AddButton()) << destroyed;
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Atom List Editor")) << destroyed;
        EXPECT_EQ(editor.AtomOfRow(0), nullptr) << destroyed;
        EXPECT_TRUE(editor.Table()->CellText(0, 4).isEmpty()) << destroyed;
    }
}

TEST(AtomListEditorWindow, EmbeddedEditorCannotCloseAndMovesItsMenuBar)
{
    for (bool topLevel : { true, false }) {
        // The host is declared before the editor so that it is destroyed after it. In the other
        // order the host would delete its child, which lives on the stack.
        QWidget host;
        CAtomListEditor editor(topLevel ? nullptr : &host, "PBC_atom_list_editor", topLevel);
        EXPECT_EQ(editor.CloseAction()->isEnabled(), topLevel);
        EXPECT_EQ(editor.MenuBarDock()->isMovable(), !topLevel);
        EXPECT_EQ(editor.isWindow(), topLevel);
        // A window's frame offers the close control as well as Close.
        if (topLevel) {
            EXPECT_TRUE(editor.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        }
    }
}

TEST(AtomListEditorWindow, CaptionTitlesTheWindowAndItsToolBars)
{
    CAtomListEditor editor(nullptr, "atom_list_editor", true);
    // The slot is called by name through the meta-object, so a renamed slot or a changed parameter
    // still compiles and shows up as a failure of this assertion.
    ASSERT_TRUE(QMetaObject::invokeMethod(&editor, "setCaption", Q_ARG(QString, QStringLiteral("water - "))));
    // The caption is a prefix put in front of the fixed title as it is, so the separator " - " has
    // to be part of it.
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("water - Atom List Editor"));
    EXPECT_EQ(editor.MenuBarDock()->windowTitle(), QStringLiteral("water - Atom List Editor - Menu Bar"));
    EXPECT_EQ(editor.RowViewToolBar()->windowTitle(), QStringLiteral("water - Atom List Editor - Row View Tools"));
}

TEST(AtomListEditorWindow, MenuItemsCarryTheirIds)
{
    CAtomListEditor editor(nullptr, "atom_list_editor", true);
    // Items are found by id, so the lookup does not depend on their position or their text.
    QAction* filters = CAtomListEditor::MenuItem(editor.RowsMenu(), CAtomListEditor::SublistFiltersItem);
    ASSERT_NE(filters, nullptr);
    EXPECT_EQ(filters->text(), QStringLiteral("Sublist &Filters ..."));
    QAction* sublist = CAtomListEditor::MenuItem(editor.RowsMenu(), CAtomListEditor::SublistItem);
    ASSERT_NE(sublist, nullptr);
    EXPECT_FALSE(sublist->isEnabled());
    QAction* showSublist = CAtomListEditor::MenuItem(editor.SublistMenu(), CAtomListEditor::ShowSublistItem);
    QAction* showOthers = CAtomListEditor::MenuItem(editor.SublistMenu(), CAtomListEditor::ShowNonSublistItem);
    ASSERT_TRUE(showSublist && showOthers);
    // This starting state, sublist rows shown and the others not, is what the test of both checks
    // being off relies on: one call for ShowSublistItem is enough there to clear both.
    EXPECT_TRUE(showSublist->isChecked());
    EXPECT_FALSE(showOthers->isChecked());
    EXPECT_EQ(editor.PrintAction()->shortcut(), QKeySequence(Qt::CTRL + Qt::Key_P));
}

// ---- cells ----

TEST(AtomListEditorFormats, ValuesAndFractions)
{
    // Values as tiny as 2e-12 become zero and lose their minus sign, which plain fixed formatting
    // would keep as "-0.0000000". The change to exponent form comes somewhere between the
    // magnitudes 999.5 and 1234.5, while -0.0001 stays in fixed form.
    const std::pair<double, const char*> values[] = {
        { 2e-12, "0.0000000" }, { -2e-12, "0.0000000" }, { 1.5, "1.5000000" }, { -999.5, "-999.5000000" },
        { 1234.5, "1.2345000E+03" }, { -0.0001, "-0.0001000" },
    };
    for (const auto& [value, text] : values)
        EXPECT_EQ(CAtomListEditor::FormatValue(value), QLatin1String(text)) << value;
    // Matching a fraction allows a tolerance: 0.3333333333 is about 3e-11 short of one third and
    // still gives "1/3". A whole number has no denominator, and a value without a simple fraction
    // falls back to a rounded decimal.
    const std::pair<double, const char*> fractions[] = {
        { 0.5, "1/2" }, { 1.0, "1" }, { 0.3333333333, "1/3" }, { 0.123456789, "0.123457" }, { -0.25, "-1/4" },
    };
    for (const auto& [value, text] : fractions)
        EXPECT_EQ(CAtomListEditor::FormatFraction(value), QLatin1String(text)) << value;
}

TEST_F(AtomListEditor, CoordinateCellsShowTheValueFormat)
{
    Bind(2);
    // The position is set on the atom after binding and no UpdateTable follows, so the cells have
    // to show the atom's present values.
    molecule.GetAtomList()->AtomAt(0)->SetPosition(2e-12, 1234.5, -3.25);
    EXPECT_EQ(Text(0, 17), QStringLiteral("0.0000000"));
    EXPECT_EQ(Text(0, 18), QStringLiteral("1.2345000E+03"));
    EXPECT_EQ(Text(0, 19), QStringLiteral("-3.2500000"));
    EXPECT_TRUE(Editable(0, 17));
    EXPECT_EQ(Text(1, 0), QStringLiteral("2"));
    EXPECT_EQ(Text(2, 0), QStringLiteral("3")) << "the add row counts on";
    EXPECT_EQ(Text(1, 4), QStringLiteral("C"));
    EXPECT_EQ(Text(2, 4), QStringLiteral("?")) << "no atom composed yet";
}

TEST_F(AtomListEditor, ATwoDimensionalCellLeavesColumnCEmpty)
{
    Bind(2);
    // With two lattice directions, columns 21 and 22 have fractional values to show. There is no
    // third direction for column 23, so it must be both empty and closed to editing.
    molecule.GetPBCData()->SetLatticeDimension(2, true);
    EXPECT_FALSE(Text(0, 21).isEmpty());
    EXPECT_FALSE(Text(0, 22).isEmpty());
    EXPECT_TRUE(Text(0, 23).isEmpty());
    EXPECT_FALSE(Editable(0, 23));
    EXPECT_TRUE(Editable(0, 22));
}

TEST_F(AtomListEditor, MassCellsWithoutStoredMassShowDefault)
{
    Bind(1);
    EXPECT_EQ(Text(0, 5), QStringLiteral("Default"));
    std::unique_ptr<TBaseTableItem> edit = CellItem(editor, 0, 5, true);
    // The rtti value identifies the combo item and has to be checked before the static_cast below,
    // which does no check of its own.
    ASSERT_TRUE(edit && edit->rtti() == 1001);
    const QStringList entries = static_cast<TComboTableItem*>(edit.get())->Entries();
    // Carbon's isotopes by mass number, then "Default".
    EXPECT_TRUE(entries.contains(QStringLiteral("12")));
    EXPECT_TRUE(entries.contains(QStringLiteral("13")));
    EXPECT_EQ(entries.last(), QStringLiteral("Default"));
    EXPECT_EQ(edit->text(), QStringLiteral("Default"));
}

TEST_F(AtomListEditor, ZMatrixCellsFollowTheReferencesOfTheRow)
{
    Bind(4);
    CAtomList& atoms = *molecule.GetAtomList();
    // A null return means success here. The call builds the references and values which the
    // Z-matrix columns read.
    ASSERT_EQ(atoms.UpdateInternalCoordinateData(true, 0, -1, 180.0, false), nullptr);
    // Atom 1 has no references; atom 2 only its bond partner.
    for (int col = 11; col <= 16; ++col) {
        EXPECT_TRUE(Text(0, col).isEmpty()) << col;
        EXPECT_FALSE(Editable(0, col)) << col;
    }
    EXPECT_EQ(Text(1, 11), QStringLiteral("1"));
    EXPECT_TRUE(Editable(1, 11));
    EXPECT_TRUE(Editable(1, 14));
    // Atoms 1 and 2 lie 1.3 apart in x and 0.9 in y, so the distance is the square root of 2.5,
    // shown as 1.5811388.
    EXPECT_EQ(Text(1, 14), CAtomListEditor::FormatValue(std::hypot(1.3, 0.9)));
    // The second atom has just one earlier atom to refer to, so the cells for the angle and the
    // dihedral, both references and values, stay empty and closed.
    for (int col : { 12, 13, 15, 16 }) {
        EXPECT_TRUE(Text(1, col).isEmpty()) << col;
        EXPECT_FALSE(Editable(1, col)) << col;
    }
}

TEST_F(AtomListEditor, CollinearDihedralReferencesGiveAWarningAndNoValue)
{
    Bind(4);
    CAtomList& atoms = *molecule.GetAtomList();
    // The three reference atoms are put at x = 0, 1.5 and 3 on one line. The angle at atom 3
    // between atoms 2 and 4 is still defined, about 146.3 degrees, but three points on a line span
    // no plane from which to measure a dihedral.
    for (int i = 0; i < 3; ++i)
        atoms.AtomAt(i)->SetPosition(1.5 * i, 0, 0);
    atoms.AtomAt(3)->SetPosition(4.5, 1.0, 0);
    CInternalCoord row;
    row.m_Atom = atoms.AtomAt(3);
    row.m_NA = atoms.AtomAt(2);
    row.m_NB = atoms.AtomAt(1);
    row.m_NC = atoms.AtomAt(0);
    atoms.AtomAt(3)->SetInternalCoord(row);
    EXPECT_FALSE(Text(3, 15).isEmpty());
    EXPECT_TRUE(Text(3, 16).isEmpty());
    std::unique_ptr<TBaseTableItem> item = CellItem(editor, 3, 16, false);
    ASSERT_TRUE(item);
    // The undefined dihedral has a pixmap in place of a number, and the cell refuses editing.
    EXPECT_EQ(item->editType(), TBaseTableItem::Never);
    EXPECT_FALSE(item->pixmap().isNull());
}

TEST_F(AtomListEditor, ModelCellsOnlyBelowTheHighestLayer)
{
    Bind(3);
    // All atoms start in the same layer, which is thus the highest one present, so the link
    // columns 25 to 31 have nothing to show or edit.
    for (int col = 25; col <= 31; ++col) {
        EXPECT_TRUE(Text(0, col).isEmpty()) << col;
        EXPECT_FALSE(Editable(0, col)) << col;
    }
    CONIOMData low;
    low.m_Layer = CONIOMData::Low;
    molecule.GetAtomList()->AtomAt(2)->SetONIOMData(low);
    CONIOMData linked = low;
    // Only the element, 1 for hydrogen, and the partner of the link are set here. Columns 29 and
    // 31 of this row are expected to show a question mark.
    linked.m_LinkElement = 1;
    linked.m_LinkPartner = molecule.GetAtomList()->AtomAt(0);
    molecule.GetAtomList()->AtomAt(1)->SetONIOMData(linked);
    editor.UpdateTable();
    // Atom 1 is in the highest layer present; atom 3 below it without a link
    // element, atom 2 with hydrogen linked to atom 1.
    EXPECT_FALSE(Editable(0, 30));
    // Being below the highest layer is what opens the cell, not having a link: atom 3 has none, so
    // its cell is empty and yet editable.
    EXPECT_TRUE(Editable(2, 30));
    EXPECT_TRUE(Text(2, 30).isEmpty());
    EXPECT_EQ(Text(1, 25), QStringLiteral("H"));
    EXPECT_EQ(Text(1, 30), QStringLiteral("1"));
    EXPECT_EQ(Text(1, 29), QStringLiteral("?"));
    EXPECT_EQ(Text(1, 31), QStringLiteral("?"));
    EXPECT_EQ(Text(1, 24), QStringLiteral("Low"));
    EXPECT_EQ(Text(0, 24), QStringLiteral("High"));
}

TEST_F(AtomListEditor, HighlightCellShowsItsIconAndTellsYesOrNo)
{
    Bind(2);
    CAtom* atom = molecule.GetAtomList()->AtomAt(1);
    // This is a local copy of the atom's marks, so the change has no effect on the atom until
    // SetMarks writes it back. Marks are set for a client, here the editor's own.
    CAtomMarkMap marks = atom->GetMarks();
    marks.SetHighlighted(true, editor.MarksClient());
    atom->SetMarks(marks);
    EXPECT_EQ(Text(0, 1), QStringLiteral("No"));
    EXPECT_EQ(Text(1, 1), QStringLiteral("Yes"));
    std::unique_ptr<TBaseTableItem> item = CellItem(editor, 1, 1, false);
    ASSERT_TRUE(item);
    // The item carries the icon alone, while a text request for the same cell answers "Yes". That
    // is why the comparison of texts and items further down skips column 1.
    EXPECT_TRUE(item->text().isEmpty());
    EXPECT_FALSE(item->pixmap().isNull());
    EXPECT_EQ(item->editType(), TBaseTableItem::Never);
}

TEST_F(AtomListEditor, PdbCellsShowTheAtomsOwnRecord)
{
    Bind(2);
    CPDBAtomData pdb;
    pdb.m_AtomName = QStringLiteral("H5'");
    pdb.m_ResidueName = QStringLiteral("ALA");
    pdb.m_ChainID = 'A';
    pdb.m_ResidueNumber = 12;
    pdb.m_InsertionCode = 'B';
    pdb.SetSerialNumber(5);
    molecule.GetAtomList()->AtomAt(0)->SetPDBData(pdb);
    // Column 38 joins several fields: chain A, residue number 12, insertion code B and residue ALA
    // give "A_12[B]_ALA". The other columns show one field each.
    const std::pair<int, const char*> cells[] = {
        { 37, "H5'" }, { 38, "A_12[B]_ALA" }, { 39, "ALA" }, { 40, "12" }, { 41, "B" }, { 42, "A" },
    };
    for (const auto& [col, text] : cells) {
        EXPECT_EQ(Text(0, col), QLatin1String(text)) << col;
        EXPECT_TRUE(Text(1, col).isEmpty()) << col << ": an atom without a record";
        EXPECT_FALSE(Editable(0, col)) << col;
    }
}

TEST_F(AtomListEditor, TextRequestsAgreeWithTheShownCells)
{
    Bind(4);
    // Lattice and internal coordinates are set up first so that the columns depending on them take
    // part with real values instead of comparing empty texts.
    molecule.GetPBCData()->SetLatticeDimension(3, false);
    ASSERT_EQ(molecule.GetAtomList()->UpdateInternalCoordinateData(true, 0, -1, 180.0, false), nullptr);
    // Four atom rows and the add row, with columns 0 to 43. A column added to the table needs a
    // larger bound here to be covered.
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 44; ++col) {
            if (col == 1)
                continue; // the Highlight cell paints an icon in place of its text
            std::unique_ptr<TBaseTableItem> item = CellItem(editor, row, col, false);
            ASSERT_TRUE(item) << row << " " << col;
            EXPECT_EQ(item->text(), Text(row, col)) << row << " " << col;
        }
    }
}

TEST_F(AtomListEditor, HighlightsCountInTheViewsOnlyWhileTheEditorShows)
{
    Bind(2);
    CAtom* atom = molecule.GetAtomList()->AtomAt(0);
    CAtomMarkMap marks = atom->GetMarks();
    marks.SetHighlighted(true, editor.MarksClient());
    // The mark starts highlighted but inactive, so it does not count yet. Showing the editor has
    // to turn its client's marks active, and hiding it has to turn them inactive again, without
    // touching the highlight itself.
    marks.SetActive(false, editor.MarksClient());
    atom->SetMarks(marks);
    EXPECT_FALSE(atom->GetMarks().AnyHighlightedAndActive());
    editor.show();
    EXPECT_TRUE(atom->GetMarks().AnyHighlightedAndActive());
    editor.hide();
    EXPECT_FALSE(atom->GetMarks().AnyHighlightedAndActive());
}

TEST_F(AtomListEditor, RowOfAnAtomRemovedSinceTheRefreshShowsNothing)
{
    Bind(3);
    // No Update follows, so the table still has a row for the atom that is gone. Requests for that
    // row must come back empty instead of reaching for the removed atom.
    molecule.GetAtomList()->RemoveAtomAt(1, false);
    EXPECT_TRUE(Text(1, 3).isEmpty());
    EXPECT_FALSE(CellItem(editor, 1, 3, false));
    EXPECT_EQ(editor.AtomOfRow(1), nullptr);
    EXPECT_EQ(Text(0, 3), QStringLiteral("1"));
}

// ---- row order ----

TEST_F(AtomListEditor, RowsKeepTheirOrderAcrossAMoveAndUndoShowsListOrder)
{
    Bind(8);
    molecule.Update(true);
    CAtomList& atoms = *molecule.GetAtomList();
    ASSERT_TRUE(atoms.MoveAtom(4, 1, true, true));
    molecule.Update(true);
    // Moving index 4 to index 1 makes the list order 1, 5, 2, 3, 4, 6, 7, 8 in old tags.
    // Renumbering turns old 2, 3, 4 into 3, 4, 5 and old 5 into 2. The rows keep their atoms, so
    // the new tags appear out of order.
    EXPECT_EQ(RowTags(editor), (std::vector<int>{ 1, 3, 4, 5, 2, 6, 7, 8 }));
    ASSERT_TRUE(molecule.Undo());
    // After the undo the rows follow the list again, whatever order they had before.
    EXPECT_EQ(RowTags(editor), (std::vector<int>{ 1, 2, 3, 4, 5, 6, 7, 8 }));
}

TEST_F(AtomListEditor, ANewAtomNotLastGetsOneRowAndNoRowDoubles)
{
    Bind(4);
    CAtomList& atoms = *molecule.GetAtomList();
    atoms.AddAtom(new CAtom(8, 0, 3, 0), false, false);
    // The new atom is appended at index 4 and then moved to the front, so the count of atoms alone
    // cannot tell which one is new. Treating the last atom in the list as new would show an old
    // atom twice and lose this one.
    ASSERT_TRUE(atoms.MoveAtom(4, 0, true, true));
    molecule.Update(true);
    // Four kept atoms, the new one and the add row.
    ASSERT_EQ(editor.Table()->numRows(), 6);
    // The kept atoms in their rows, the new one (now tag 1) last.
    EXPECT_EQ(RowTags(editor), (std::vector<int>{ 2, 3, 4, 5, 1 }));
    EXPECT_EQ(editor.AtomOfRow(4), atoms.AtomAt(0));
    EXPECT_EQ(editor.Table()->cellWidget(5, 1), editor.AddButton());
    EXPECT_EQ(Text(5, 3), QStringLiteral("-"));
}

TEST_F(AtomListEditor, RemovedAtomsLeaveTheirRowsAndTheAddRowStaysLast)
{
    Bind(5);
    molecule.GetAtomList()->RemoveAtomAt(0, false);
    // The index counts after the first removal: with old tag 1 gone, index 2 is old tag 4. Old
    // tags 2, 3 and 5 remain and are renumbered 1 to 3.
    molecule.GetAtomList()->RemoveAtomAt(2, false);
    molecule.Update(true);
    ASSERT_EQ(editor.Table()->numRows(), 4);
    EXPECT_EQ(RowTags(editor), (std::vector<int>{ 1, 2, 3 }));
    EXPECT_EQ(editor.Table()->cellWidget(3, 1), editor.AddButton());
}

// ---- sublist, go-to and the sort actions ----

TEST_F(AtomListEditor, BothSublistChecksOffHideEveryAtomRow)
{
    Bind(4);
    TTable* table = editor.Table();
    // The current cell is put in a row that is about to be hidden, so that the move to the add row
    // can be seen.
    table->setCurrentCell(1, 3);
    // The slot toggles the check. ShowSublistItem starts checked and ShowNonSublistItem unchecked,
    // so this one call leaves both off.
    QMetaObject::invokeMethod(&editor, "RowViewMenuSublistSlot", Q_ARG(int, CAtomListEditor::ShowSublistItem));
    for (int row = 0; row < 4; ++row)
        EXPECT_TRUE(table->isRowHidden(row)) << row;
    EXPECT_FALSE(table->isRowHidden(4));
    EXPECT_EQ(table->currentRow(), 4);

    // A hidden row asked for in the go-to box: the current cell stays.
    editor.GoToBox()->setValue(2);
    EXPECT_EQ(table->currentRow(), 4);
    // The box counts rows from 1 and goes back to the current row, index 4, after the refused
    // request.
    EXPECT_EQ(editor.GoToBox()->value(), 5);

    QMetaObject::invokeMethod(&editor, "RowViewMenuSublistSlot", Q_ARG(int, CAtomListEditor::ShowNonSublistItem));
    QMetaObject::invokeMethod(&editor, "RowViewMenuSublistSlot", Q_ARG(int, CAtomListEditor::ShowSublistItem));
    for (int row = 0; row < 5; ++row)
        EXPECT_FALSE(table->isRowHidden(row)) << row;
}

TEST_F(AtomListEditor, APlainClickSelectsOnlyItsRowAndControlAddsOne)
{
    Bind(5);
    // The window is shown so that the table is laid out; the clicks below are aimed at the visual
    // rectangles of its cells.
    editor.show();
    TTable* table = editor.Table();
    auto click = [table](int row, Qt::KeyboardModifiers keys) {
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, keys, cell.center());
    };
    auto selectedRows = [table] {
        std::vector<int> rows;
        for (int row = 0; row < table->numRows(); ++row) {
            if (table->IsVisibleRowSelected(row))
                rows.push_back(row);
        }
        return rows;
    };
    click(1, Qt::NoModifier);
    click(3, Qt::NoModifier);
    EXPECT_EQ(selectedRows(), (std::vector<int>{ 3 }));
    // A second plain click on the selected row must leave it selected and not toggle it off.
    click(3, Qt::NoModifier);
    EXPECT_EQ(selectedRows(), (std::vector<int>{ 3 }));
    click(1, Qt::ControlModifier);
    EXPECT_EQ(selectedRows(), (std::vector<int>{ 1, 3 }));
}

TEST_F(AtomListEditor, GoToPastTheEndGoesToTheLastAtomRow)
{
    Bind(4);
    editor.Table()->setCurrentCell(0, 3);
    // 99 is limited to the four atoms, so the target is row index 3 and not the add row at 4. The
    // column is kept, and the box then shows 4, the row reached.
    editor.GoToBox()->setValue(99);
    EXPECT_EQ(editor.Table()->currentRow(), 3);
    EXPECT_EQ(editor.Table()->currentColumn(), 3);
    EXPECT_EQ(editor.GoToBox()->value(), 4);
}

TEST_F(AtomListEditor, SortActionsAreTitledByTheCurrentColumn)
{
    Bind(3);
    editor.Table()->setCurrentCell(0, 3);
    EXPECT_EQ(editor.AscendingAction()->text(), QStringLiteral("&Ascending by Tag"));
    EXPECT_EQ(editor.AscendingAction()->toolTip(), QStringLiteral("Sort Selected Rows - Ascending by Tag"));
    EXPECT_EQ(editor.DescendingAction()->text(), QStringLiteral("&Descending by Tag"));
    EXPECT_TRUE(editor.AscendingAction()->isEnabled());

    editor.Table()->hideColumn(5);
    for (int col : { 0, 5 }) {
        // The signal is emitted directly, so the titles must come from the column it passes and
        // not from the table's current cell, which stays in column 3. Column 0 is the row count
        // and column 5 is hidden; neither can be sorted by.
        emit editor.Table()->currentChanged(0, col);
        EXPECT_EQ(editor.AscendingAction()->text(), QStringLiteral("&Ascending by ...")) << col;
        EXPECT_EQ(editor.DescendingAction()->toolTip(), QStringLiteral("Sort Selected Rows - Descending by ..."))
            << col;
        EXPECT_FALSE(editor.AscendingAction()->isEnabled()) << col;
        EXPECT_FALSE(editor.DescendingAction()->isEnabled()) << col;
    }
}

TEST_F(AtomListEditor, PrintingLeavesOutTheHighlightColumnAndTheAddRow)
{
    Bind(3);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("atoms.pdf"));
    bool checked = false;
    // PrintSlot opens a modal dialog, which would wait for a user. The prepared answer accepts it,
    // after the inspector has looked at the table in the state in which it is to be printed.
    testsupport::ScopedModalAnswers answers({ QDialog::Accepted });
    answers.SetInspector([&](QDialog& dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        // A failed ASSERT inside the lambda returns from the lambda and not from the test, so the
        // checked flag is what shows that the inspector ran to its end.
        ASSERT_NE(print, nullptr);
        // Printing to a PDF file in the temporary directory needs no printer, and the file's size
        // can then prove that something was written.
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(pdf);
        EXPECT_TRUE(editor.Table()->isColumnHidden(1));
        EXPECT_TRUE(editor.Table()->isRowHidden(3));
        EXPECT_FALSE(editor.Table()->isRowHidden(2));
        checked = true;
    });
    QMetaObject::invokeMethod(&editor, "PrintSlot");
    EXPECT_TRUE(checked);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // Hiding the column and the add row is temporary; both must be visible again once printing is
    // over.
    EXPECT_FALSE(editor.Table()->isColumnHidden(1));
    EXPECT_FALSE(editor.Table()->isRowHidden(3));
}

TEST_F(AtomListEditor, AddIsPossibleOnlyForAComposedElement)
{
    Bind(2);
    EXPECT_FALSE(editor.AddButton()->isEnabled());
    // The add row shows the pending atom, which is not part of the list yet. Giving it atomic
    // number 7 makes its element cell "N" and, after the refresh, enables the button.
    molecule.GetAtomList()->PendingAtom()->SetAtomicNumber(7);
    editor.UpdateTable();
    EXPECT_TRUE(editor.AddButton()->isEnabled());
    EXPECT_EQ(Text(2, 4), QStringLiteral("N"));
}

} // namespace
