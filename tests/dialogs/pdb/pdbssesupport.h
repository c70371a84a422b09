#ifndef VELORIX_TESTS_DIALOGS_PDB_PDBSSESUPPORT_H
#define VELORIX_TESTS_DIALOGS_PDB_PDBSSESUPPORT_H

// What the PDB secondary-structure editor's tests share: the structure they
// read, read-outs by item, and a fixture that starts each test as a run with
// an empty store.

#include "pdbresupport.h"
#include "tablesupport.h"

#include "dialogs/pdb/pdbsseditor.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>

namespace pdbssesupport {

inline const QString PDBSSEGroup = QStringLiteral("PDB Secondary Structure Editor");

// Chains A (residues 1-12) and B (1-10); items 1 chain A, 2 chain B,
// 3 helix B6-B9, 4 helix A3-A5, 5 strand A6-A7 (first of its sheet),
// 6 strand A9, 7 strand A10-A11, 8 turn A1-A2.
class PDBSSEStructure
{
public:
    explicit PDBSSEStructure(CMolecule& target) : molecule(target)
    {
        m_File = std::make_unique<pdbresupport::PDBREFile>(molecule, QStringLiteral("structures.pdb"));
    }
    CAtomList* Atoms() const { return molecule.GetAtomList(); }
    const CPDBData& Data() const { return Atoms()->GetPDBData(); }
    // Drops the chain records: helices become items 1 and 2, strands 3 to 5,
    // the turn 6.
    void DropChains()
    {
        CPDBData data = Data();
        const int chains = data.m_Chains.size();
        data.m_Chains.clear();
        for (int i = 0; i < Atoms()->Count(); ++i) {
            CAtom* atom = Atoms()->AtomAt(i);
            CPDBAtomData pdb = atom->GetPDBData();
            QVector<int> items;
            for (int item : pdb.m_StructureItems) {
                if (item > chains)
                    items.append(item - chains);
            }
            pdb.m_StructureItems = items;
            atom->SetPDBData(pdb);
        }
        Atoms()->SetPDBData(data);
        molecule.Update(false);
    }

    CMolecule& molecule;

private:
    std::unique_ptr<pdbresupport::PDBREFile> m_File;
};

// The atoms of an item, read from the atoms' own item numbers.
inline std::vector<CAtom*> PDBSSEAtomsOf(const CAtomList* list, int item)
{
    std::vector<CAtom*> atoms;
    list->GetPDBData().AtomsOfSecondaryStructure(item, list, atoms);
    return atoms;
}

inline void PDBSSEMark(CPDBSecondaryStructureEditor& editor, int item, bool highlighted, bool active = true)
{
    for (CAtom* atom : PDBSSEAtomsOf(editor.Molecule()->GetAtomList(), item)) {
        CAtomMarkMap marks = atom->GetMarks();
        marks.SetHighlighted(highlighted, editor.EditorID());
        marks.SetActive(active, editor.EditorID());
        atom->SetMarks(marks);
    }
}

// The items of the rows, top to bottom, by their Tag cells.
inline std::vector<int> PDBSSETags(const CPDBSecondaryStructureEditor& editor)
{
    std::vector<int> items;
    for (int row = 0; row < editor.Table()->numRows(); ++row)
        items.push_back(editor.Table()->CellText(row, 5).toInt());
    return items;
}

class PDBSSEEditorTest : public ::testing::Test
{
protected:
    PDBSSEEditorTest()
    {
        CPDBSecondaryStructureEditor::WriteSettings();
        for (const QString& key : { pdbresupport::PDBREColumnsKey, pdbresupport::PDBREHiliteKey })
            GlobalAppRegistry()->DeleteGroupValue(PDBSSEGroup, key);
    }
    ~PDBSSEEditorTest() override { CPDBSecondaryStructureEditor::WriteSettings(); }

    static QString Stored(const QString& key)
    {
        QString value;
        GlobalAppRegistry()->ReadGroupString(PDBSSEGroup, key, value);
        return value;
    }
    static void ClickCell(CPDBSecondaryStructureEditor& editor, int row, int col,
                          Qt::KeyboardModifiers keys = Qt::NoModifier)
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
    // Opens the Display cell's drop-down on the row and takes the choice, as
    // a user does; the rows selected stay selected.
    static void ChooseDisplay(CPDBSecondaryStructureEditor& editor, int row, const QString& choice,
                              const std::vector<int>& selected)
    {
        editor.statusBar()->clearMessage();
        TTable* table = editor.Table();
        table->setCurrentCell(row, CPDBSSEColumn::DisplayColumn);
        testsupport::SelectRows(table, selected);
        QTest::keyClick(table, Qt::Key_Space);
        auto* combo = qobject_cast<QComboBox*>(table->cellWidget(row, CPDBSSEColumn::DisplayColumn));
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(combo->findText(choice));
        QTest::keyClick(combo, Qt::Key_Return);
        table->FinishEditing(true);
    }

    testsupport::ScopedSettingsStore m_Store;
    testsupport::ScopedMessageCapture m_Quiet;
};

} // namespace pdbssesupport

#endif
