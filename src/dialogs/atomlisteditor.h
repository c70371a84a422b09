#ifndef VELORIX_DIALOGS_ATOMLISTEDITOR_H
#define VELORIX_DIALOGS_ATOMLISTEDITOR_H

#include "dialogs/tabledataowner.h"
#include "utils/alecolumn.h"
#include "utils/uniqueid.h"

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
class QToolBar;
class TAction;
class TBaseTableItem;
class TSpinBox;
class TTable;

// Stores the atom list editor's recorded highlight options and shown
// columns; nothing to store until the editor records any.
void SaveAtomListEditorSettings();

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
// (caption, show, hide, close, print, help, icons).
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
    QMenu* SublistMenu() const { return m_SublistMenu; }
    TAction* PrintAction() const { return m_PrintAction; }
    TAction* CloseAction() const { return m_CloseAction; }
    TAction* AscendingAction() const { return m_AscendingAction; }
    TAction* DescendingAction() const { return m_DescendingAction; }
    // The action of an item of a menu by its id, or none.
    static QAction* MenuItem(const QMenu* menu, int id);

    // The value format of the number cells: 0 within 1e-11, fixed with 7
    // decimals below 1000, else exponent notation with 7 decimals.
    static QString FormatValue(double value);
    // A fractional coordinate as a fraction with a denominator up to 100, or
    // with six decimals when there is none.
    static QString FormatFraction(double value);

    QSize sizeHint() const override;

public slots:
    // The caption of the show/hide group: the text followed by "Atom List
    // Editor" becomes the window's caption and titles its tool bars.
    void setCaption(const QString& caption);
    void setIcon(const QPixmap& icon);

protected slots:
    void NeedTmpCellItemSlot(int row, int col, bool forEdit, QString* text) override;
    void PrintSlot();
    void CloseSlot();
    void HelpSlot();
    void LoadIconsSlot();
    void FilterDataChangedSlot();
    void MoleculeUpdatedSlot();
    void MoleculeDestroyedSlot();
    void RowViewActionSlot_Sort_Ascending() {}
    void RowViewActionSlot_Sort_Descending() {}
    void CurrentCellChangedSlot(int row, int col);
    void CurRowSlot(int value);
    void RowViewMenuSublistSlot(int id);
    void CellClickedSlot(int row, int col, int button);
    void ReturnPressedSlot(int row, int col);
    void ValueChangedSlot(int row, int col);
    void AddApplySlot() {}

protected:
    void closeEvent(QCloseEvent* event) override;
    // Showing goes through here, as the show/hide group shows the editor as a
    // plain widget: the first show takes the size hint, and every show turns
    // the editor's highlight marks on in the views.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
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
    TAction* m_PrintAction = nullptr;
    TAction* m_CloseAction = nullptr;
    TAction* m_AscendingAction = nullptr;
    TAction* m_DescendingAction = nullptr;
    QMenu* m_FileMenu = nullptr;
    QMenu* m_RowsMenu = nullptr;
    QMenu* m_SortMenu = nullptr;
    QMenu* m_SublistMenu = nullptr;
    QMenu* m_HelpMenu = nullptr;
    TTable* m_Table = nullptr;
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
