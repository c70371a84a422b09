#ifndef VELORIX_DIALOGS_PDB_PDBSSEDITOR_H
#define VELORIX_DIALOGS_PDB_PDBSSEDITOR_H

#include "dialogs/pdb/pdbeditors.h"
#include "dialogs/pdb/pdbssecolumn.h"

#include <QList>
#include <memory>
#include <vector>

class CAtomList;

// The atoms of every secondary-structure item of a list, in list order,
// gathered in one pass over the atoms' own item numbers. A snapshot: the
// editor makes it anew after every refresh and whenever the list changed.
class CPDBSSEAtomIndex
{
public:
    CPDBSSEAtomIndex(int itemCount, const CAtomList* list);
    // Empty for an item outside the list.
    const std::vector<CAtom*>& Atoms(int item) const;
    CAtom* FirstAtom(int item) const;

private:
    std::vector<std::vector<CAtom*>> m_Atoms; // by 1-based item number
};

// One row per chain, helix, sheet strand or turn of the molecule's PDB data,
// in 16 columns.
class CPDBSecondaryStructureEditor : public CPDBTableEditor
{
    Q_OBJECT

public:
    explicit CPDBSecondaryStructureEditor(QWidget* parent = nullptr, const char* name = nullptr,
                                          bool topLevel = true);
    ~CPDBSecondaryStructureEditor() override;

    const QList<CPDBSSEColumn>& Columns() const { return m_Columns; }
    // The atoms of each item of the bound molecule; null without PDB data.
    const CPDBSSEAtomIndex* ItemAtoms() const;
    // Stores the shared Exclusive Highlighting option and shown columns and
    // frees them; run once at program exit.
    static void WriteSettings();
    static const bool* SharedExclusiveHighlighting();
    static const bool* SharedColumns();

public slots:
    void AddHydrogensToSelectedSecondaryStructuresSlot();
    void CellClickedSlot(int row, int col, int button);
    void CellUpdatedSlot(int row, int col);
    void ValueChangedSlot(int row, int col);
    void DeleteSelectedSecondaryStructuresSlot();
    void DeleteHydrogensOfSelectedSecondaryStructuresSlot();
    void ShowSecondaryStructureFilterWidgetSlot();
    void ColumnViewActionSlot_Row();
    void ColumnViewActionSlot_Type();
    void ColumnViewActionSlot_SubType();
    void ColumnViewActionSlot_Hilite();
    void ColumnViewActionSlot_Display();
    void ColumnViewActionSlot_Tag();
    void ColumnViewActionSlot_Number();
    void ColumnViewActionSlot_ID();
    void ColumnViewActionSlot_InitResUniqueID();
    void ColumnViewActionSlot_EndResUniqueID();
    void ColumnViewActionSlot_Length();
    void ColumnViewActionSlot_CurStrandConnAtomName();
    void ColumnViewActionSlot_CurStrandConnResUniqueID();
    void ColumnViewActionSlot_PrevStrandConnAtomName();
    void ColumnViewActionSlot_PrevStrandConnResUniqueID();
    void ColumnViewActionSlot_Comment();

protected:
    int ItemCount() const override;
    int FrameColumnCount() const override;
    const CTableColumn* FrameColumn(int col) const override;
    bool SortItems(int col, bool ascending, bool allRows) override;
    QString HelpPage() const override;
    bool* SharedShownColumns() const override;
    bool* SharedExclusiveOption() const override;
    void AddEditItems(QMenu* editMenu, QMenu* deleteMenu) override;
    CTableColumn* HighlightColumn() override;
    int HighlightColumnNumber() const override;
    void ItemsOfAtom(const CAtom* atom, std::vector<int>& items) const override;
    void AtomsOfItem(int item, std::vector<CAtom*>& atoms) const override;
    void MoleculeChanged() override;
    void NeedTmpCellItemSlot(int row, int col, bool forEditing, QString* text) override;

private:
    static void AllocateSettings();
    void ReadSettings();
    QString CellText(int item, int row, int col) const;
    // The refusal of an edit that changes the molecule, or empty.
    QString RefusalText() const;
    // Removes atoms as a deletion does: the whole list cleared when they are all of it.
    void RemoveAtomsOfList(const std::vector<CAtom*>& atoms);

    QList<CPDBSSEColumn> m_Columns;
    mutable std::unique_ptr<CPDBSSEAtomIndex> m_ItemAtoms;
    mutable const void* m_IndexedList = nullptr;
    mutable int m_IndexedCount = -1;
    mutable int m_IndexedItems = -1;
};

#endif
