#ifndef VELORIX_DIALOGS_PDB_PDBEDITORS_H
#define VELORIX_DIALOGS_PDB_PDBEDITORS_H

#include "dialogs/pdb/pdbrecolumn.h"
#include "dialogs/tables/tabledataowner.h"
#include "utils/core/uniqueid.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <vector>

class CAtom;
class CMolecule;
class CPDBResidueAtomIndex;
class QMenu;
class QMenuBar;
class QStringList;
class QToolBar;
class TAction;
class TSpinBox;
class TTable;

// The window frame shared by the two PDB table editors: a top-level tool
// window of a view window, bound to one molecule and following it, with a
// menu bar in a tool bar, row-view and column-view tool bars, a status bar and
// a table whose cells are made on request from the molecule's PDB records.
// Rows show the editor's items (residues, or secondary-structure items) in an
// order of their own, the row map, which survives updates of the molecule.
// The editors supply their columns, item count and sort keys; the frame does
// the rest. The view window owns an editor.
class CPDBTableEditor : public QMainWindow, public TTableDataOwner
{
    Q_OBJECT

public:
    // Menu-bar ids of the menus; each menu item carries its id as its data.
    enum MenuBarId { FileMenuId = 0, EditMenuId = 1, ViewMenuId = 2, RowsMenuId = 3, ColumnsMenuId = 4,
                     HelpMenuId = 5 };
    enum EditItemId { UndoItem = 0, RedoItem = 1, DeleteItem = 3, DeleteSelectedItem = 4,
                      DeleteHydrogensItem = 5, AddHydrogensItem = 6 };
    enum ViewItemId { ExclusiveItem = 0, CenterItem = 1, SelectHighlightedItem = 2, DeselectHighlightedItem = 3 };
    enum RowsItemId { SortSelectedItem = 1, SelectAllItem = 7, InvertSelectionItem = 8,
                      SelectRowsOfSelectedAtomsItem = 9, SelectAtomsOfSelectedRowsItem = 10 };

    ~CPDBTableEditor() override;

    void SetMolecule(CMolecule* molecule);
    CMolecule* Molecule() const { return m_Molecule.data(); }
    // 1 takes the column set shared by the editors of the run, 0 shows every
    // column; any other value only refreshes.
    void SetColumnView(int mode);
    // The last mode 0 or 1 asked for.
    int ColumnViewMode() const { return m_ColumnViewMode; }

    TTable* Table() const { return m_Table; }
    // Entry r: the 1-based index of the item that table row r shows.
    const std::vector<int>& RowMap() const { return m_RowMap; }
    // This window's client key in the atoms' mark maps.
    const BRUtil_UniqueID& EditorID() const { return m_EditorID; }
    bool IsTopLevelEditor() const { return m_TopLevel; }
    // The item of a row: its row-map entry when that is a valid item index, else 0.
    int ItemOfRow(int row) const;

    QToolBar* MenuBarDock() const { return m_MenuBarDock; }
    QToolBar* RowViewToolBar() const { return m_RowViewToolBar; }
    QToolBar* ColumnViewToolBar() const { return m_ColumnViewToolBar; }
    QMenuBar* EditorMenuBar() const { return m_MenuBar; }
    QMenu* FileMenu() const { return m_FileMenu; }
    QMenu* EditMenu() const { return m_EditMenu; }
    QMenu* ViewMenu() const { return m_ViewMenu; }
    QMenu* RowsMenu() const { return m_RowsMenu; }
    QMenu* ColumnsMenu() const { return m_ColumnsMenu; }
    QMenu* HelpMenu() const { return m_HelpMenu; }
    TSpinBox* GoToBox() const { return m_GoToBox; }
    TAction* ExportAction() const { return m_ExportAction; }
    TAction* PrintAction() const { return m_PrintAction; }
    TAction* CloseAction() const { return m_CloseAction; }
    TAction* CopyAction() const { return m_CopyAction; }
    TAction* AscendingAction() const { return m_AscendingAction; }
    TAction* DescendingAction() const { return m_DescendingAction; }
    TAction* ColumnAction(int col) const;
    // The item of a menu by its id, or none.
    static QAction* MenuItem(const QMenu* menu, int id);
    bool IsColumnShown(int col) const;

    // Clears lines and fills them with the titles of the visible columns,
    // then the cell texts of each selected visible row, tab-separated; stays
    // empty when no row is visible.
    void DataLines(QStringList& lines) const;

    // Sorts the selected visible rows (or all rows) by a column.
    void SortRows(int col, bool ascending, bool allRows);

    // Keeps the highlight marks and the Highlight column in step with the
    // Exclusive Highlighting option and redraws the views; after every
    // refresh and mark edit.
    void ApplyHighlightRules();
    // The atoms of the bound molecule that carry any of this editor's mark
    // flags, in atom order.
    std::vector<CAtom*> MarkedAtoms() const;

    // The first show and every show pass here: the show/hide group shows
    // the editor as a plain widget.
    void setVisible(bool visible) override;

public slots:
    // The given text followed by the editor's own title.
    void setCaption(const QString& text);
    void MoleculeUpdatedSlot();
    void MoleculeDestroyedSlot();
    void CloseSlot();
    void HelpSlot();
    void LoadIconsSlot();
    void CurRowSlot(int value);
    void CurrentCellChangedSlot(int row, int col);
    void ColumnViewMenuActivatedSlot(int id);
    void RowViewActionSlot_Sort_Ascending();
    void RowViewActionSlot_Sort_Descending();
    void ViewMenuActivatedSlot(int id);
    void ReturnPressedSlot(int row, int col);
    void SelectAllSlot();
    void InvertSelectionSlot();
    void SelectRowsOfGenerallySelectedAtoms();
    void GenerallySelectAtomsOfSelectedRows();
    void UndoSlot();
    void RedoSlot();
    void UpdateEditMenuSlot();
    void CopyDataSlot();
    void ExportDataSlot();
    void PrintSlot();

protected:
    CPDBTableEditor(QWidget* parent, const char* name, bool topLevel, const QString& title);

    // What an editor supplies. The defaults make a frame without columns or rows.
    virtual int ItemCount() const;
    virtual int FrameColumnCount() const;
    virtual const CTableColumn* FrameColumn(int col) const
    {
        Q_UNUSED(col);
        return nullptr;
    }
    virtual bool SortItems(int col, bool ascending, bool allRows);
    virtual QString HelpPage() const;
    // The column visibility and the Exclusive Highlighting option shared by
    // the editors of one kind in a run (none before they exist).
    virtual bool* SharedShownColumns() const;
    virtual bool* SharedExclusiveOption() const;
    // The editor's items of the Edit menu's "&Delete" submenu and after it.
    virtual void AddEditItems(QMenu* editMenu, QMenu* deleteMenu);
    // The descriptor of the column whose apply-to-selected-rows flag follows
    // the Exclusive Highlighting option, or none; and its number (-1: none).
    virtual CTableColumn* HighlightColumn();
    virtual int HighlightColumnNumber() const;
    // With Exclusive Highlighting on: drops the highlights that the option
    // no longer allows. The default keeps every highlight.
    virtual void ApplyExclusiveHighlighting();
    // The items an atom belongs to, appended to items.
    virtual void ItemsOfAtom(const CAtom* atom, std::vector<int>& items) const;
    // The atoms of an item, appended to atoms.
    virtual void AtomsOfItem(int item, std::vector<CAtom*>& atoms) const;
    // The molecule changed or was bound: drop what the editor derived from it.
    virtual void MoleculeChanged();

    void NeedTmpCellItemSlot(int row, int col, bool forEditing, QString* text) override;
    void closeEvent(QCloseEvent* event) override;
    // A hidden editor's marks leave the views; showing brings them back.
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void SetMarksShown(bool shown);

    // Construction steps for the editor's constructor, which has its columns.
    void BuildLayout();
    // Takes the shared settings into this window (the first editor reads them).
    void ApplySharedSettings(bool firstEditor, bool columnsRead);
    void ApplyColumnMenu(bool remember);
    void SyncRows();
    void RefreshAll();
    // Both the molecule and a top-level window make column changes last.
    bool RemembersColumns() const;
    void ColumnActionToggled(int col);
    // The toggle action of the next column, made by the editor before BuildLayout.
    void AddColumnAction(TAction* action);
    void SetColumnChecks(const bool* shown);
    void ApplyExclusiveOption();
    // The row map, for an editor's sort to reorder in place.
    std::vector<int>& RowMapForSort();

private:
    void CreateActions();
    void CreateMenuBar();
    void CreateToolBars();
    void CreateTable(QWidget* parent);
    void ConnectMolecule(CMolecule* molecule);
    void DisconnectMolecule();
    void RebuildRowMap();
    // The bound molecule is the one the active view shows.
    bool MoleculeInActiveView() const;
    // Adds the rows to the selection, one range per run of consecutive rows.
    void SelectRowRuns(const std::vector<int>& rows);

    QString m_Title;
    QMenuBar* m_MenuBar = nullptr;
    QToolBar* m_MenuBarDock = nullptr;
    QPointer<CMolecule> m_Molecule;
    TTable* m_Table = nullptr;
    std::vector<int> m_RowMap;
    BRUtil_UniqueID m_EditorID;
    TAction* m_ExportAction = nullptr;
    TAction* m_PrintAction = nullptr;
    TAction* m_CloseAction = nullptr;
    TAction* m_CopyAction = nullptr;
    TAction* m_AscendingAction = nullptr;
    TAction* m_DescendingAction = nullptr;
    std::vector<TAction*> m_ColumnActions;
    QMenu* m_ColumnsMenu = nullptr;
    QMenu* m_ViewMenu = nullptr;
    bool m_ShownOnce = false;
    QToolBar* m_ColumnViewToolBar = nullptr;
    QMenu* m_RowsMenu = nullptr;
    QMenu* m_SortMenu = nullptr;
    QToolBar* m_RowViewToolBar = nullptr;
    TSpinBox* m_GoToBox = nullptr;
    QMenu* m_FileMenu = nullptr;
    QMenu* m_EditMenu = nullptr;
    QMenu* m_HelpMenu = nullptr;
    QMenu* m_DeleteMenu = nullptr;
    int m_RowHeight = -1;
    int m_ColumnViewMode = 1;
    bool m_TopLevel = true;
    bool m_Built = false;
};

// One row per residue of the molecule's PDB data, in 13 columns.
class CPDBResidueEditor : public CPDBTableEditor
{
    Q_OBJECT

public:
    explicit CPDBResidueEditor(QWidget* parent = nullptr, const char* name = nullptr, bool topLevel = true);
    ~CPDBResidueEditor() override;

    const QList<CPDBREColumn>& Columns() const { return m_Columns; }
    // The atoms of each residue of the bound molecule, gathered once per
    // refresh (and again when the atom list is no longer the one indexed).
    const CPDBResidueAtomIndex* ResidueAtoms() const;
    // Stores the shared Exclusive Highlighting option and shown columns and
    // frees them; run once at program exit.
    static void WriteSettings();
    // The shared settings, made by the first editor; null before and after.
    static const bool* SharedExclusiveHighlighting();
    static const bool* SharedColumns();

    // A pick of an atom of the residue in a view: -1 when the residue has no
    // row, 0 when its row is hidden, 1 when its highlight was toggled as a
    // click on its Highlight cell would.
    int ToggleResidueHighlight(int residue);

public slots:
    // Applies the value of an edited or clicked cell.
    void CellUpdatedSlot(int row, int col);
    void CellClickedSlot(int row, int col, int button);
    void ValueChangedSlot(int row, int col);
    void DeleteSelectedResiduesSlot();
    void DeleteHydrogensOfSelectedResiduesSlot();
    void AddHydrogensToSelectedResiduesSlot();
    void ColumnViewActionSlot_Row();
    void ColumnViewActionSlot_Hilite();
    void ColumnViewActionSlot_Display();
    void ColumnViewActionSlot_Tag();
    void ColumnViewActionSlot_UniqueID();
    void ColumnViewActionSlot_Name();
    void ColumnViewActionSlot_Number();
    void ColumnViewActionSlot_InsertionCode();
    void ColumnViewActionSlot_ChainID();
    void ColumnViewActionSlot_Type();
    void ColumnViewActionSlot_AminoTerminalProtonated();
    void ColumnViewActionSlot_CarboxylTerminalProtonated();
    void ColumnViewActionSlot_SidechainProtonated();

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
    // Only the residue of the first highlighted atom in atom order keeps
    // this editor's marks.
    void ApplyExclusiveHighlighting() override;
    void ItemsOfAtom(const CAtom* atom, std::vector<int>& items) const override;
    void AtomsOfItem(int item, std::vector<CAtom*>& atoms) const override;
    void MoleculeChanged() override;
    void NeedTmpCellItemSlot(int row, int col, bool forEditing, QString* text) override;

private:
    static void AllocateSettings();
    void ReadSettings();
    QString CellText(int residue, int row, int col) const;
    // The refusal text of an edit that changes the molecule, or empty.
    QString RefusalText() const;
    // The residues of the selected visible rows, in row order, each once.
    std::vector<int> SelectedResidues() const;
    // Removes atoms from the molecule's list, clearing it when they are all of it.
    void RemoveMoleculeAtoms(const std::vector<CAtom*>& atoms);

    QList<CPDBREColumn> m_Columns;
    mutable std::unique_ptr<CPDBResidueAtomIndex> m_ResidueAtoms;
    mutable const void* m_IndexedList = nullptr;
    mutable int m_IndexedCount = -1;
};

#endif
