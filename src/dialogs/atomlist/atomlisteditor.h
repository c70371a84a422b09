#ifndef VELORIX_DIALOGS_ATOMLIST_ATOMLISTEDITOR_H
#define VELORIX_DIALOGS_ATOMLIST_ATOMLISTEDITOR_H

#include "dialogs/tables/tabledataowner.h"
#include "utils/atoms/alecolumn.h"
#include "utils/core/uniqueid.h"

#include <QMainWindow>
#include <QPointer>
#include <vector>

class CAtom;
class CAtomFilterData;
class CAtomList;
class CMolecule;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QStringList;
class QToolBar;
class TAction;
class TBaseTableItem;
class TSpinBox;
class TTable;

// The spreadsheet of one molecule's atoms: a row per atom in a row order of
// its own, then the add row through which a new atom is composed. The table
// keeps no items; every cell is made on request from the atom it shows. A
// view window owns one editor ("atom_list_editor"); the periodic-cell editor
// embeds one as a child widget.
//
// The implementation is spread over files by concern: atomlisteditor.cpp
// (construction, actions, menus, tool bars, table set-up),
// atomlisteditorrows.cpp (binding, row order, refresh, go-to and sublist),
// atomlisteditorcells.cpp (cell texts and items), atomlisteditorwindow.cpp
// (caption, show, hide, close, print, help, icons), atomlisteditorcolumns.cpp
// (Columns menu and column toggles), atomlisteditorviews.cpp (column views,
// availability and visibility), atomlisteditorhighlight.cpp
// (View menu and highlight marks), atomlisteditorsettings.cpp (the
// settings shared by all editors of a run), atomlisteditoredit.cpp with
// CAtomListCellEdit (cell edits), atomlisteditorcommands.cpp (the Edit menu's
// deletions, Z-matrix, cell, hydrogen and type commands),
// atomlisteditorreorder.cpp (reorders of the atom list),
// atomlisteditorselect.cpp (row selections, row sorting, the Add button) and
// atomlisteditordata.cpp (the table's text for the clipboard and files).
class CAtomListEditor : public QMainWindow, public TTableDataOwner
{
    Q_OBJECT

public:
    // Menu-bar ids of the menus and the item ids of the Rows menu; each menu
    // action carries its id as its data.
    enum MenuBarId { FileMenuId = 0, EditMenuId = 1, ViewMenuId = 2, RowsMenuId = 3, ColumnsMenuId = 4,
                     HelpMenuId = 5 };
    enum RowsItemId { SublistFiltersItem = 0, SortSelectedItem = 1, SublistItem = 4, ShowSublistItem = 5,
                      ShowNonSublistItem = 6, SelectAllItem = 7, InvertSelectionItem = 8,
                      SelectRowsOfSelectedAtomsItem = 9, SelectAtomsOfSelectedRowsItem = 10 };
    // Item ids of the Columns menu and its group submenus, unique across them.
    enum ColumnItemId { RowItem = 0, HighlightItem = 1, DisplayItem = 2, TagItem = 3, SymbolItem = 4,
                        MassGroupItem = 5, FirstMassItem = 6, ZMatrixGroupItem = 12, ConnectivityItem = 13,
                        ZCoordinatesItem = 14, CartesianItem = 15, FreezeItem = 16, FractionalGroupItem = 17,
                        FractionalAItem = 18, OniomGroupItem = 21, LayerItem = 22, ModelSymbolItem = 23,
                        ModelMMTypesGroupItem = 24, FirstModelMMItem = 25, LinkItem = 29, ModelDistanceItem = 30,
                        MMTypesGroupItem = 31, FirstMMItem = 32, AmberFragmentItem = 36, PDBGroupItem = 37,
                        FirstPDBItem = 38, KorvaneFragmentItem = 44, ColumnItemCount = 45 };
    // Item ids of the Edit menu and its submenus, unique across them.
    enum EditItemId { UndoItem = 1, RedoItem = 2, DeleteItem = 3, DeleteSelectedItem = 4,
                      DeleteSelectedHydrogensItem = 5, DeleteSelectedRedundantItem = 6, DeleteAllItem = 7,
                      DeleteAllHydrogensItem = 8, DeleteAllRedundantItem = 9, ReorderItem = 10,
                      ReorderSelectedByBondingItem = 11, ReorderSelectedByRowItem = 12,
                      ReorderSelectedHydrogensLastItem = 13, ReorderAllByBondingItem = 14, ReorderAllByRowItem = 15,
                      ReorderAllHydrogensLastItem = 16, ReorderByResidueItem = 17, ZMatrixItem = 18,
                      StandardizeItem = 19, ReconnectSelectedItem = 20, ReconnectSelectedDihedralItem = 21,
                      ReconnectAllItem = 22, ReconnectAllDihedralItem = 23, PBCItem = 24, DeleteOutsideCellItem = 25,
                      TranslateInsideCellItem = 26, AddHydrogensItem = 27, MMTypesItem = 28,
                      MMTypesSelectedItem = 29, MMTypesAllItem = 30, MMChargesItem = 31, EditItemCount = 32 };
    // Item ids of the View menu.
    enum ViewItemId { ExclusiveItem = 0, ZMatrixLinksItem = 1, OniomLinkItem = 2, CenterItem = 3,
                      SelectHighlightedItem = 4, DeselectHighlightedItem = 5, CrowdedItem = 6 };
    // The column groups that have a tool-bar toggle.
    enum ColumnToggle { MassToggle, ZMatrixToggle, CartesianToggle, FractionalToggle, OniomToggle, MMTypesToggle,
                        PDBToggle, ToggleCount };

    CAtomListEditor(QWidget* parent, const char* name, bool topLevel);
    ~CAtomListEditor() override;

    void SetMolecule(CMolecule* molecule);
    CMolecule* Molecule() const;
    void UpdateTable() { MoleculeUpdatedSlot(); }
    // The atom of a table row: the pending atom for the add row; none without
    // a molecule, outside the table or when the row's atom has left the list.
    CAtom* AtomOfRow(int row) const;

    TTable* Table() const { return m_Table; }
    const std::vector<CAtom*>& RowAtoms() const { return m_RowAtoms; }
    const BRUtil_UniqueID& MarksClient() const { return m_MarksClient; }
    CAtomFilterData* FilterData() const { return m_FilterData; }
    const CALEColumnList& Columns() const { return m_Columns; }
    QPushButton* AddButton() const { return m_AddButton; }
    TSpinBox* GoToBox() const { return m_GoToBox; }
    QLabel* FilterLine() const { return m_FilterLine; }
    QToolBar* MenuBarDock() const { return m_MenuBarDock; }
    QToolBar* RowViewToolBar() const { return m_RowViewToolBar; }
    QMenuBar* EditorMenuBar() const { return m_MenuBar; }
    QMenu* RowsMenu() const { return m_RowsMenu; }
    QMenu* EditMenu() const { return m_EditMenu; }
    // The action of an Edit item id (submenus are their parents' actions), or none.
    QAction* EditItem(int id) const { return id > 0 && id < EditItemCount ? m_EditItems[id] : nullptr; }
    QMenu* SublistMenu() const { return m_SublistMenu; }
    TAction* PrintAction() const { return m_PrintAction; }
    TAction* CloseAction() const { return m_CloseAction; }
    TAction* AscendingAction() const { return m_AscendingAction; }
    TAction* DescendingAction() const { return m_DescendingAction; }
    TAction* ExportAction() const { return m_ExportAction; }
    TAction* CopyDataAction() const { return m_CopyDataAction; }
    // Clears lines and fills them with the titles of the visible columns,
    // then the cell texts of each selected visible atom row, tab-separated;
    // stays empty only when no row at all is visible.
    void SelectedRowsText(QStringList& lines);
    // The action of an item of a menu by its id, or none.
    static QAction* MenuItem(const QMenu* menu, int id);

    // The value format of the number cells: 0 within 1e-11, fixed with 7
    // decimals below 1000, else exponent notation with 7 decimals.
    static QString FormatValue(double value);
    // A fractional coordinate as a fraction with a denominator up to 100, or
    // with six decimals when there is none.
    static QString FormatFraction(double value);

    QSize sizeHint() const override;

    // Column views 0 .. 8: presets 0 .. 7, 8 the columns last shown in this
    // run (or stored from the last one).
    void SetColumnView(int view);
    // 3 switches the fractional columns on, 7 the masses.
    void ShowColumnGroup(int view);
    // Stores the shared highlight options and shown columns and frees them;
    // run once at program exit.
    static void SaveSettings();
    // The shared flags, made by the first editor; null before and after.
    static const bool* SharedHighlightOptions();
    static const bool* SharedShownColumns();
    QMenu* ColumnsMenu() const { return m_ColumnsMenu; }
    QMenu* ViewMenu() const { return m_ViewMenu; }
    // The checkable action of a Columns item id (group items are their
    // submenus' actions), or none.
    QAction* ColumnItem(int id) const;
    TAction* ColumnToggleAction(ColumnToggle toggle) const { return m_ColumnToggles[toggle]; }
    QToolBar* ColumnViewToolBar() const { return m_ColumnViewToolBar; }
    // Makes the atom's row current and toggles its highlight: 1 when it toggled, 0 for a hidden row, -1 for no row.
    int HighlightAtomRow(CAtom* atom);
    // Sorts the rows (all, or the selected visible ones) by a column; the
    // atom order of the molecule stays as it is.
    void SortRows(int col, bool ascending, bool allRows);

public slots:
    // The caption of the show/hide group: the text followed by "Atom List
    // Editor" becomes the window's caption and titles its tool bars.
    void setCaption(const QString& caption);
    void setIcon(const QPixmap& icon);
    void ShowAtomFilterWidgetSlot();
    void UpdateEditMenuSlot();

protected slots:
    void NeedTmpCellItemSlot(int row, int col, bool forEdit, QString* text) override;
    void PrintSlot();
    void CloseSlot();
    void HelpSlot();
    void LoadIconsSlot();
    void FilterDataChangedSlot();
    void MoleculeUpdatedSlot();
    void MoleculeDestroyedSlot();
    void RowViewActionSlot_Sort_Ascending();
    void RowViewActionSlot_Sort_Descending();
    void CurrentCellChangedSlot(int row, int col);
    void CurRowSlot(int value);
    void RowViewMenuSublistSlot(int id);
    void CellClickedSlot(int row, int col, int button);
    void ReturnPressedSlot(int row, int col);
    void ValueChangedSlot(int row, int col);
    void AddApplySlot();
    // Copy and export of the table text (atomlisteditordata.cpp).
    void CopyDataSlot();
    void ExportDataSlot();
    void AMBERChargesSlot();
    // Edit menu (atomlisteditorcommands.cpp, atomlisteditorreorder.cpp).
    void UndoSlot();
    void RedoSlot();
    void DeleteSelectedAtomsSlot();
    void DeleteSelectedHydrogenAtomsSlot();
    void DeleteSelectedRedundantAtomsSlot();
    void DeleteAllAtomsSlot();
    void DeleteAllHydrogenAtomsSlot();
    void DeleteAllRedundantAtomsSlot();
    void ReorderSelectedAtomsByBondingSlot();
    void ReorderSelectedAtomsByRowSlot();
    void ReorderSelectedAtomsHydrogensLastSlot();
    void ReorderAllAtomsByBondingSlot();
    void ReorderAllAtomsByRowSlot();
    void ReorderAllAtomsHydrogensLastSlot();
    void ReorderAllAtomsByPDBResidueSlot();
    void StandardizeZMatSlot();
    void ReconnectSelectedAtomsByBondingSlot();
    void ReconnectSelectedAtomsWithNearlyInvalidDihedralSlot();
    void ReconnectAllAtomsByBondingSlot();
    void ReconnectAllAtomsWithNearlyInvalidDihedralSlot();
    void DeleteAtomsOutsideCellSlot();
    void TranslateAtomsInsideCellSlot();
    void AddHydrogensSlot();
    void UpdateMMTypesAndChargesSelectedAtomsSlot();
    void UpdateMMTypesAndChargesAllAtomsSlot();
    // Rows menu selections (atomlisteditorselect.cpp).
    void SelectAllSlot();
    void InvertSelectionSlot();
    void SelectRowsOfGenerallySelectedAtoms();
    void GenerallySelectAtomsOfSelectedRows();
    void ColumnViewMenuActivatedSlot(int id);
    void ColumnViewActionSlot_ZMat();
    void ColumnViewActionSlot_Cart();
    void ColumnViewActionSlot_Fract();
    void ColumnViewActionSlot_Oniom();
    void ColumnViewActionSlot_MMTypes();
    void ColumnViewActionSlot_PDB();
    void ColumnViewActionSlot_Mass();
    void ViewMenuActivatedSlot(int id);
    void CellUpdatedSlot(int row, int col);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Showing goes through here, as the show/hide group shows the editor as a
    // plain widget: the first show takes the size hint, and every show turns
    // the editor's highlight marks on in the views.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // A click on a group item of the Columns menu toggles its group.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CAtomListCellEdit;
    void BuildInterface();
    void CreateActions();
    void CreateMenuBarDock();
    void CreateRowViewToolBar();
    void SetUpTable(QWidget* parent);
    // One measuring item (or the Add button) per column of the add row.
    void FillMeasuringRow();
    int ColumnWidth(int col) const;
    void ConnectTable();
    void ConnectMolecule(CMolecule* molecule);
    void DisconnectMolecule();

    // Rows (atomlisteditorrows.cpp).
    void ResynchroniseRows();
    void UpdateRows();
    void UpdateAddRow();
    // The table's row count becomes count; the add row stays last.
    void ResizeTable(int count);
    bool IsColumnShown(int col) const;
    // The row's atom when it is still the list's atom at the position noted
    // at the last refresh; the atom is never read to find out.
    CAtom* LiveAtomOfRow(int row) const;
    void SetSortActionTexts(const QString& title, bool enabled);

    // Edit menu and row operations (atomlisteditorcommands.cpp,
    // atomlisteditorreorder.cpp, atomlisteditorselect.cpp).
    void CreateEditMenu();
    void CreateRowsSelectionItems();
    bool AddRowSelected() const;
    // The atoms of the selected visible atom rows (or of all atom rows), in
    // row order; rows whose atom has left the molecule are skipped.
    std::vector<CAtom*> LiveRowAtoms(bool selectedOnly) const;
    // At least count atom rows are selected.
    bool HasSelectedAtomRows(int count) const;
    void ShowStatus(const QString& text);
    // Closes an open cell editor (accepting or dropping its text) and tells
    // whether the molecule may be changed now: bound and not held by a long edit.
    bool BeginChange(bool acceptEdit = true);
    // The common end of a change: modified, then an update with an undo step.
    void CommitChange();
    void DeleteSelected(bool hydrogensOnly);
    void DeleteRedundant(bool selectedOnly);
    void ReconnectAll(bool nearlyInvalid);
    void ReconnectSelected(bool nearlyInvalid);
    void TrimCell(unsigned mode);
    void ReorderByRow(bool selectedOnly);
    // Gives the molecule the order and, when something moved, ends the change.
    void ApplyAtomOrder(const std::vector<CAtom*>& order);
    // Selects the rows as one range per run of consecutive rows.
    void SelectRowRuns(const std::vector<int>& rows);

    // Column menus (atomlisteditorcolumns.cpp).
    void CreateColumnsMenu();
    void CreateColumnViewToolBar();
    QMenu* AddColumnGroup(QMenu* menu, const QString& text, int id);
    void SetGroupItemsEnabled(int group, bool on);
    // The toggle of a group item, or ToggleCount when it has none.
    static ColumnToggle ToggleOfGroup(int id);
    void SetToggle(ColumnToggle toggle, bool on);
    void SetChecked(int id, bool on);
    bool IsChecked(int id) const;

    // Column views and visibility (atomlisteditorviews.cpp).
    void UpdateColumnAvailability();
    void UpdateColumnMenus();
    void UpdateGroupMenu(int group, int firstItem, int firstColumn, int count, ColumnToggle toggle);
    void ApplyColumnVisibility(bool record);
    bool RecordsShownColumns() const;
    bool IsColumnChecked(int col) const;
    void RefreshColumnView();
    void RefreshTable();

    // View menu and highlights (atomlisteditorhighlight.cpp).
    void CreateViewMenu();
    void ApplyHighlightMarks();
    void SetHighlightEditScope();
    // The atoms carrying any mark of this editor, in atom order.
    std::vector<CAtom*> MarkedAtoms() const;
    bool MoleculeInActiveView() const;
    void HighlightCrowdedAtoms();

    // Shared settings (atomlisteditorsettings.cpp).
    static void InitSharedSettings();
    void LoadSettings();

    // Cells (atomlisteditorcells.cpp).
    QString CellText(int row, int col, const CAtom* atom, TBaseTableItem** item, bool forEdit);

    CALEColumnList m_Columns;
    QPushButton* m_AddButton = nullptr;
    CAtomFilterData* m_FilterData = nullptr;
    QLabel* m_FilterLine = nullptr;
    QMenuBar* m_MenuBar = nullptr;
    QToolBar* m_MenuBarDock = nullptr;
    QToolBar* m_RowViewToolBar = nullptr;
    TSpinBox* m_GoToBox = nullptr;
    QPointer<CMolecule> m_Molecule;
    TAction* m_ExportAction = nullptr;
    TAction* m_CopyDataAction = nullptr;
    TAction* m_PrintAction = nullptr;
    TAction* m_CloseAction = nullptr;
    TAction* m_AscendingAction = nullptr;
    TAction* m_DescendingAction = nullptr;
    QMenu* m_FileMenu = nullptr;
    QMenu* m_RowsMenu = nullptr;
    QMenu* m_SortMenu = nullptr;
    QMenu* m_SublistMenu = nullptr;
    QMenu* m_HelpMenu = nullptr;
    QMenu* m_EditMenu = nullptr;
    QAction* m_EditItems[EditItemCount] = {};
    TTable* m_Table = nullptr;
    QMenu* m_ViewMenu = nullptr;
    QMenu* m_ColumnsMenu = nullptr;
    QToolBar* m_ColumnViewToolBar = nullptr;
    QAction* m_ColumnItems[ColumnItemCount] = {};
    TAction* m_ColumnToggles[ToggleCount] = {};
    // Entry r is the atom of table row r (not owned), with the list position
    // it had at the last refresh.
    std::vector<CAtom*> m_RowAtoms;
    std::vector<int> m_RowPositions;
    // What the last refresh saw of the list: which list, how often its atoms
    // had been replaced as a whole, and the highest ONIOM layer present.
    QPointer<CAtomList> m_SeenList;
    int m_SeenResetCount = -1;
    int m_HighestLayer = -1;
    BRUtil_UniqueID m_MarksClient;
    bool m_Built = false;
    bool m_Shown = false;
    bool m_TopLevel = false;
};

#endif
