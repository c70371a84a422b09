// The PDB residue editor's window over a peptide with two waters: the shared
// column settings and what lasts into the next run, the row map across
// updates, go-to, the sort actions and sorting, and the cell texts.

#include "dialogs/pdb/pdbeditors.h"
#include "dialogs/tables/table.h"
#include "io/formats/connectionpdb.h"
#include "io/results/resultdata.h"
#include "main/app/appregistry.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"
#include "testsupport.h"
#include "utils/widgets/action.h"
#include "utils/widgets/spinbox.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <set>

namespace {

const QString PDBREGroup = QStringLiteral("PDB Residue Editor");
const QString PDBREColumnsKey = QStringLiteral("Last Show Column");
const QString PDBREHiliteKey = QStringLiteral("Last Hilite Options");

// Residues: 1 GLY (amino terminus), 2 LYS, 3 HIP, 4 ALA (carboxyl
// terminus), 5 and 6 HOH; read as opening the file does, which adds and
// types the hydrogens.
class PDBREPeptide
{
public:
    PDBREPeptide()
    {
        const QString path = QStringLiteral(VELORIX_TEST_DATA_DIR "/dialogs/pdb/residues.pdb");
        m_Reader = std::make_unique<CConnectionPDB_V2>(
            path, CFileOpenInfo(path, CConnectionPDB_V2::FileTypeCode, CConnectionPDB_V2::StandardBonding));
        if (CResultData* record = m_Reader->GetResultData(1))
            molecule.SetResultData(record, false, true);
    }
    CAtomList* Atoms() const { return molecule.GetAtomList(); }

private:
    std::unique_ptr<CConnectionPDB_V2> m_Reader;

public:
    CMolecule molecule;
};

std::set<int> PDBREHidden(const CPDBResidueEditor& editor)
{
    std::set<int> hidden;
    for (int col = 0; col < CPDBREColumn::ColumnCount; ++col) {
        if (!editor.IsColumnShown(col))
            hidden.insert(col);
    }
    return hidden;
}

std::vector<int> PDBRETags(const CPDBResidueEditor& editor)
{
    std::vector<int> residues;
    for (int row = 0; row < editor.Table()->numRows(); ++row)
        residues.push_back(editor.Table()->CellText(row, 3).toInt());
    return residues;
}

// Each test starts as a run with an empty store and leaves no shared state.
class PDBResidueEditorTest : public ::testing::Test
{
protected:
    PDBResidueEditorTest()
    {
        CPDBResidueEditor::WriteSettings();
        GlobalAppRegistry()->DeleteGroupValue(PDBREGroup, PDBREColumnsKey);
        GlobalAppRegistry()->DeleteGroupValue(PDBREGroup, PDBREHiliteKey);
    }
    ~PDBResidueEditorTest() override { CPDBResidueEditor::WriteSettings(); }

    static QString Stored(const QString& key)
    {
        QString value;
        GlobalAppRegistry()->ReadGroupString(PDBREGroup, key, value);
        return value;
    }
    // A click on a cell, with the modifiers a user holds.
    static void ClickCell(CPDBResidueEditor& editor, int row, int col, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        TTable* table = editor.Table();
        const QRect cell = table->visualRect(table->model()->index(row, col));
        ASSERT_TRUE(cell.isValid()) << row << ", " << col;
        QTest::mouseClick(table->viewport(), Qt::LeftButton, keys, cell.center());
    }
    static void ClickMenu(QMenu* menu, int id)
    {
        QAction* item = CPDBTableEditor::MenuItem(menu, id);
        ASSERT_NE(item, nullptr) << id;
        menu->popup(QPoint(0, 0));
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
        menu->hide();
    }
    static void ClickTool(CPDBResidueEditor& editor, QAction* action)
    {
        QWidget* button = editor.RowViewToolBar()->widgetForAction(action);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    testsupport::ScopedSettingsStore m_Store;
    testsupport::ScopedMessageCapture m_Quiet;
};

// ---- settings ----

struct PDBREStoredCase
{
    const char* name;
    const char* stored; // null: nothing stored
    std::set<int> hidden;
};

class PDBREStoredColumns : public PDBResidueEditorTest, public ::testing::WithParamInterface<PDBREStoredCase>
{
};

TEST_P(PDBREStoredColumns, EveryEditorOfTheRunShowsTheStoredColumns)
{
    const PDBREStoredCase& c = GetParam();
    if (c.stored)
        GlobalAppRegistry()->WriteGroupString(PDBREGroup, PDBREColumnsKey, QLatin1String(c.stored));
    PDBREPeptide peptide;
    CPDBResidueEditor first;
    first.SetMolecule(&peptide.molecule);
    first.SetColumnView(1);
    CPDBResidueEditor second;
    for (const CPDBResidueEditor* editor : { &first, &second }) {
        EXPECT_EQ(PDBREHidden(*editor), c.hidden);
        EXPECT_EQ(CPDBTableEditor::MenuItem(editor->ColumnsMenu(), 2)->isChecked(), !c.hidden.count(2));
        EXPECT_EQ(editor->ColumnAction(2)->isChecked(), !c.hidden.count(2));
        EXPECT_FALSE(CPDBTableEditor::MenuItem(editor->ViewMenu(), CPDBTableEditor::ExclusiveItem)->isChecked());
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("PDB Residue Editor"));
    }
    EXPECT_EQ(first.Table()->numRows(), 6);
    QMetaObject::invokeMethod(&first, "setCaption", Q_ARG(QString, QStringLiteral("pep.pdb:1 - ")));
    EXPECT_EQ(first.windowTitle(), QStringLiteral("pep.pdb:1 - PDB Residue Editor"));
    EXPECT_EQ(first.RowViewToolBar()->windowTitle(), QStringLiteral("pep.pdb:1 - PDB Residue Editor - Row View Tools"));
}

INSTANTIATE_TEST_SUITE_P(
    PDBResidueEditor, PDBREStoredColumns,
    ::testing::Values(PDBREStoredCase{ "FreshStore", nullptr, {} },
                      PDBREStoredCase{ "DisplayHidden", "1101111111111", { 2 } },
                      PDBREStoredCase{ "TwelveCharacters", "110111111111", {} },
                      PDBREStoredCase{ "FourteenCharacters", "11011111111111", {} }),
    [](const auto& info) { return std::string(info.param.name); });

struct PDBREFrameCase
{
    const char* name;
    bool topLevel;
    bool bound;
    const char* storedAfter; // what the run leaves after hiding Tag
};

class PDBREColumnMemory : public PDBResidueEditorTest, public ::testing::WithParamInterface<PDBREFrameCase>
{
};

TEST_P(PDBREColumnMemory, OnlyABoundTopLevelEditorChangesWhatLasts)
{
    const PDBREFrameCase& c = GetParam();
    PDBREPeptide peptide;
    QWidget host;
    {
        CPDBResidueEditor editor(c.topLevel ? nullptr : &host, nullptr, c.topLevel);
        if (c.bound)
            editor.SetMolecule(&peptide.molecule);
        EXPECT_EQ(editor.CloseAction()->isEnabled(), c.topLevel);
        EXPECT_EQ(editor.statusBar()->isSizeGripEnabled(), c.topLevel);
        EXPECT_EQ(editor.MenuBarDock()->isMovable(), !c.topLevel);
        editor.show();
        ClickMenu(editor.ColumnsMenu(), 3);
        EXPECT_FALSE(editor.IsColumnShown(3));
        EXPECT_FALSE(editor.ColumnAction(3)->isChecked());
        // The column's tool action shows it again.
        editor.ColumnAction(3)->toggle();
        EXPECT_TRUE(editor.IsColumnShown(3));
        ClickMenu(editor.ColumnsMenu(), 3);
    }
    CPDBResidueEditor::WriteSettings();
    EXPECT_EQ(Stored(PDBREColumnsKey), QLatin1String(c.storedAfter));
    EXPECT_EQ(Stored(PDBREHiliteKey), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(
    PDBResidueEditor, PDBREColumnMemory,
    ::testing::Values(PDBREFrameCase{ "TopLevelBound", true, true, "1110111111111" },
                      PDBREFrameCase{ "TopLevelUnbound", true, false, "1111111111111" },
                      PDBREFrameCase{ "EmbeddedBound", false, true, "1111111111111" }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- rows ----

TEST_F(PDBResidueEditorTest, RowsKeepTheirOrderAcrossUpdatesAndFollowTheResidues)
{
    PDBREPeptide peptide;
    CPDBResidueEditor editor;
    editor.SetMolecule(&peptide.molecule);
    editor.show();
    ASSERT_EQ(PDBRETags(editor), (std::vector<int>{ 1, 2, 3, 4, 5, 6 }));

    // Rows 1 .. 4 (GLY LYS HIP ALA) sorted descending by name.
    ClickCell(editor, 0, 5);
    ClickCell(editor, 3, 5, Qt::ShiftModifier);
    EXPECT_TRUE(editor.DescendingAction()->isEnabled());
    ClickTool(editor, editor.DescendingAction());
    const std::vector<int> sorted{ 2, 3, 1, 4, 5, 6 };
    EXPECT_EQ(PDBRETags(editor), sorted);
    emit peptide.molecule.signalUpdate(&peptide.molecule);
    EXPECT_EQ(PDBRETags(editor), sorted);

    // The residue of highest index goes with its atom: only its row goes.
    CPDBData data = peptide.Atoms()->GetPDBData();
    QVector<int> removedItems;
    ASSERT_TRUE(data.RemoveResidue(5, removedItems, false));
    QList<int> lastResidue;
    for (int i = 0; i < peptide.Atoms()->Count(); ++i) {
        if (peptide.Atoms()->AtomAt(i)->GetPDBData().m_ResidueIndex == 6)
            lastResidue.append(i);
    }
    ASSERT_FALSE(lastResidue.isEmpty());
    peptide.Atoms()->RemoveAtomsAt(lastResidue, true, false);
    peptide.Atoms()->SetPDBData(data);
    peptide.molecule.Update(false);
    EXPECT_EQ(PDBRETags(editor), (std::vector<int>{ 2, 3, 1, 4, 5 }));

    // A new residue (without atoms yet) appends a row, which reads "Hide".
    data.AddResidue(QStringLiteral("HOH B   7 "));
    peptide.Atoms()->SetPDBData(data);
    peptide.molecule.Update(false);
    EXPECT_EQ(PDBRETags(editor), (std::vector<int>{ 2, 3, 1, 4, 5, 6 }));
    EXPECT_EQ(editor.Table()->CellText(5, 2), QStringLiteral("Hide"));
    EXPECT_EQ(editor.Table()->CellText(4, 2), QStringLiteral("Show"));

    // Go To past the rows goes to the last one.
    editor.GoToBox()->selectAll();
    QTest::keyClicks(editor.GoToBox(), QStringLiteral("999"));
    EXPECT_EQ(editor.Table()->currentRow(), 5);
}

struct PDBRESortTitleCase
{
    int col;
    bool enabled;
    const char* ascending;
    const char* ascendingTip;
    const char* descending;
};

class PDBRESortTitles : public PDBResidueEditorTest, public ::testing::WithParamInterface<PDBRESortTitleCase>
{
};

TEST_P(PDBRESortTitles, TheCurrentColumnNamesTheSortActions)
{
    const PDBRESortTitleCase& c = GetParam();
    PDBREPeptide peptide;
    CPDBResidueEditor editor;
    editor.SetMolecule(&peptide.molecule);
    editor.show();
    ClickCell(editor, 2, c.col == 0 ? 5 : 0);
    ClickCell(editor, 2, c.col);
    EXPECT_EQ(editor.AscendingAction()->isEnabled(), c.enabled);
    EXPECT_EQ(editor.DescendingAction()->isEnabled(), c.enabled);
    EXPECT_EQ(editor.AscendingAction()->text(), QLatin1String(c.ascending));
    EXPECT_EQ(editor.AscendingAction()->iconText(), QLatin1String(c.ascendingTip));
    EXPECT_EQ(editor.DescendingAction()->text(), QLatin1String(c.descending));
    EXPECT_EQ(editor.GoToBox()->value(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    PDBResidueEditor, PDBRESortTitles,
    ::testing::Values(PDBRESortTitleCase{ 0, false, "&Ascending by ...", "Sort Selected Rows - Ascending by ...",
                                          "&Descending by ..." },
                      PDBRESortTitleCase{ 5, true, "&Ascending by Residue Name",
                                          "Sort Selected Rows - Ascending by Residue Name",
                                          "&Descending by Residue Name" }));

// Kinds: GLY amino-terminal (2), ALA carboxyl-terminal (3), the others
// (the waters too) central (1). Equal kinds keep ascending residue indexes in
// both directions; the kind names would put GLY and ALA first.
TEST_F(PDBResidueEditorTest, SortingByTypeFollowsTheKindNumbers)
{
    PDBREPeptide peptide;
    CPDBResidueEditor editor;
    editor.SetMolecule(&peptide.molecule);
    editor.show();
    ASSERT_EQ(editor.Table()->CellText(0, 9), QStringLiteral("Amino-Terminal AA"));
    ASSERT_EQ(editor.Table()->CellText(3, 9), QStringLiteral("Carboxyl-Terminal AA"));
    ASSERT_EQ(editor.Table()->CellText(5, 9), QStringLiteral("Central AA"));
    const struct
    {
        QAction* action;
        std::vector<int> rows;
    } sorts[] = { { editor.AscendingAction(), { 2, 3, 5, 6, 1, 4 } },
                  { editor.DescendingAction(), { 4, 1, 2, 3, 5, 6 } },
                  { editor.AscendingAction(), { 2, 3, 5, 6, 1, 4 } } };
    for (const auto& sort : sorts) {
        ClickCell(editor, 0, 9);
        ClickCell(editor, 5, 9, Qt::ShiftModifier);
        ClickTool(editor, sort.action);
        EXPECT_EQ(PDBRETags(editor), sort.rows) << sort.action->text().toStdString();
    }
    // The Row column is no key.
    editor.SortRows(0, false, true);
    EXPECT_EQ(PDBRETags(editor), sorts[2].rows);
}

// ---- cells ----

TEST_F(PDBResidueEditorTest, CellsReadTheResiduesAndTheirProtonation)
{
    PDBREPeptide peptide;
    CPDBResidueEditor editor;
    editor.SetMolecule(&peptide.molecule);
    TTable* table = editor.Table();
    const struct
    {
        int row;
        int col;
        const char* text;
    } cells[] = {
        { 1, 0, "2" },     { 1, 1, "No" },     { 1, 2, "Show" },    { 1, 3, "2" },   { 1, 4, "A_2_LYS" },
        { 1, 5, "LYS" },   { 1, 6, "2" },      { 1, 7, "" },        { 1, 8, "A" },   { 1, 9, "Central AA" },
        { 1, 10, "" },     { 1, 11, "" },      { 1, 12, "Yes" },    { 0, 10, "Yes" }, { 3, 11, "No" },
        { 2, 12, "Yes/Yes" }, { 4, 12, "" },
    };
    for (const auto& cell : cells)
        EXPECT_EQ(table->CellText(cell.row, cell.col), QLatin1String(cell.text)) << cell.row << ", " << cell.col;

    // The histidine made HID reads "Yes/No" after the molecule's update.
    ASSERT_TRUE(peptide.Atoms()->GetPDBData().SetProtonationState(&peptide.molecule, 3, 2, 4));
    peptide.molecule.Update(false);
    EXPECT_EQ(table->CellText(2, 12), QStringLiteral("Yes/No"));
}

} // namespace

// ---- clipboard, undo and marks ----

namespace {

struct PDBRECopyCase
{
    const char* name;
    std::vector<int> columns;
    std::vector<int> rows; // clicked, the later ones with Ctrl
    const char* text;
};

class PDBRECopy : public PDBResidueEditorTest, public ::testing::WithParamInterface<PDBRECopyCase>
{
};

TEST_P(PDBRECopy, CopiesTheVisibleColumnsOfTheSelectedRows)
{
    const PDBRECopyCase& c = GetParam();
    PDBREPeptide peptide;
    CPDBResidueEditor editor;
    editor.SetMolecule(&peptide.molecule);
    editor.show();
    for (int col = 0; col < CPDBREColumn::ColumnCount; ++col) {
        if (std::count(c.columns.begin(), c.columns.end(), col) == 0)
            ClickMenu(editor.ColumnsMenu(), col);
    }
    for (size_t i = 0; i < c.rows.size(); ++i)
        ClickCell(editor, c.rows[i], c.columns.front(), i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    if (c.rows.empty())
        editor.Table()->clearSelection();
    QApplication::clipboard()->setText(QStringLiteral("before"));
    EXPECT_EQ(editor.CopyAction()->isEnabled(), !c.rows.empty());
    if (c.rows.empty())
        editor.CopyDataSlot();
    else
        editor.CopyAction()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QLatin1String(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    PDBResidueEditor, PDBRECopy,
    ::testing::Values(PDBRECopyCase{ "RowAndName", { 0, 5 }, { 0, 1 }, "Row\tResidue Name\r\n1\tGLY\r\n2\tLYS" },
                      PDBRECopyCase{ "EmptyProtonationCell", { 5, 10 }, { 1 }, "Residue Name\tNT Protonated\r\nLYS\t" },
                      PDBRECopyCase{ "NoSelection", { 0, 5 }, {}, "Row\tResidue Name" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PDBResidueEditorTest, UndoWaitsForAToolThatModifiesTheMolecule)
{
    PDBREPeptide peptide;
    CPDBResidueEditor unbound;
    EXPECT_FALSE(CPDBTableEditor::MenuItem(unbound.EditMenu(), CPDBTableEditor::UndoItem)->isEnabled());
    CPDBResidueEditor editor;
    editor.SetMolecule(&peptide.molecule);
    const int atoms = peptide.Atoms()->Count();
    peptide.Atoms()->RemoveAtomAt(atoms - 1, true);
    peptide.molecule.Update(true);
    QAction* undo = CPDBTableEditor::MenuItem(editor.EditMenu(), CPDBTableEditor::UndoItem);
    ASSERT_TRUE(undo->isEnabled());
    peptide.molecule.SetModifying(true, false, false);
    editor.UpdateEditMenuSlot();
    EXPECT_FALSE(undo->isEnabled());
    editor.UndoSlot();
    EXPECT_EQ(peptide.Atoms()->Count(), atoms - 1);
    peptide.molecule.SetModifying(false, false, false);
    editor.UpdateEditMenuSlot();
    undo->trigger();
    EXPECT_EQ(peptide.Atoms()->Count(), atoms);
}

TEST_F(PDBResidueEditorTest, MarksLeaveWithTheHiddenEditorAndComeBackWithIt)
{
    PDBREPeptide peptide;
    CPDBResidueEditor editor;
    editor.SetMolecule(&peptide.molecule);
    editor.show();
    CAtom* atom = peptide.Atoms()->AtomAt(0);
    CAtomMarkMap marks = atom->GetMarks();
    marks.SetHighlighted(true, editor.EditorID());
    atom->SetMarks(marks);
    for (bool shown : { false, true, false, true }) {
        editor.setVisible(shown);
        EXPECT_EQ(atom->GetMarks().IsMarkShown(editor.EditorID()), shown);
        EXPECT_EQ(editor.Table()->CellText(0, 1), QStringLiteral("Yes"));
    }
}

} // namespace
