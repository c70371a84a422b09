#ifndef VELORIX_TESTS_DIALOGS_PDB_PDBRESUPPORT_H
#define VELORIX_TESTS_DIALOGS_PDB_PDBRESUPPORT_H

// What the PDB residue editor's tests share: the peptide they read, the
// column and row read-outs, and a fixture that starts each test as a run with
// an empty store and drives the editor with real clicks.

#include "dialogs/pdb/pdbeditors.h"
#include "dialogs/tables/table.h"
#include "io/formats/connectionpdb.h"
#include "io/results/resultdata.h"
#include "main/app/appregistry.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "testsupport.h"

#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

namespace pdbresupport {

inline const QString PDBREGroup = QStringLiteral("PDB Residue Editor");
inline const QString PDBREColumnsKey = QStringLiteral("Last Show Column");
inline const QString PDBREHiliteKey = QStringLiteral("Last Hilite Options");

// A PDB file of tests/data/dialogs/pdb read into a molecule as opening the
// file does, which adds and types the hydrogens. The reader holds what the
// molecule was given, so it outlives the molecule's use.
class PDBREFile
{
public:
    PDBREFile(CMolecule& molecule, const QString& file)
    {
        const QString path = QStringLiteral(VELORIX_TEST_DATA_DIR "/dialogs/pdb/") + file;
        m_Reader = std::make_unique<CConnectionPDB_V2>(
            path, CFileOpenInfo(path, CConnectionPDB_V2::FileTypeCode, CConnectionPDB_V2::StandardBonding));
        if (CResultData* record = m_Reader->GetResultData(1))
            molecule.SetResultData(record, false, true);
    }

private:
    std::unique_ptr<CConnectionPDB_V2> m_Reader;
};

// Residues: 1 GLY (amino terminus), 2 LYS, 3 HIP, 4 ALA (carboxyl
// terminus), 5 and 6 HOH.
class PDBREPeptide
{
public:
    PDBREPeptide() { m_File = std::make_unique<PDBREFile>(molecule, QStringLiteral("residues.pdb")); }
    CAtomList* Atoms() const { return molecule.GetAtomList(); }

private:
    // Declared first, so that the molecule goes before what it was read from.
    std::unique_ptr<PDBREFile> m_File;

public:
    CMolecule molecule;
};

inline std::set<int> PDBREHidden(const CPDBResidueEditor& editor)
{
    std::set<int> hidden;
    for (int col = 0; col < CPDBREColumn::ColumnCount; ++col) {
        if (!editor.IsColumnShown(col))
            hidden.insert(col);
    }
    return hidden;
}

inline std::vector<int> PDBRETags(const CPDBResidueEditor& editor)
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

} // namespace pdbresupport

#endif
