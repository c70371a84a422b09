#ifndef VELORIX_DIALOGS_TABLES_TABLE_H
#define VELORIX_DIALOGS_TABLES_TABLE_H

#include "dialogs/tables/tablecolumn.h"

#include <QHash>
#include <QPalette>
#include <QPointer>
#include <QTableView>
#include <functional>
#include <utility>
#include <vector>

class QPrinter;
class QPainter;
class TBaseTableItem;
class TTableDataOwner;
class TTableModel;
class TTableHeader;

// The table control of the spreadsheet-like editors (atom list, atom groups,
// PDB residues and secondary structure). On top of a plain table it can keep no
// items at all and ask its owner for a short-lived one whenever it paints or
// edits a cell; it treats hidden rows as filtered out, may end in an entry row
// through which rows are appended, keeps a column descriptor per column, marks
// the current column, commits edits with cellUpdated, and prints its rows.
// Qt's view does the scrolling and the row-wise selection; cells are painted and
// editors made by the table through its delegate.
class TTable : public QTableView
{
    Q_OBJECT

public:
    enum EditMode { NotEditing, Editing, Replacing };

    TTable(bool tmpItems, int numRows, int numCols, QWidget* parent = nullptr, const char* name = nullptr);
    // An empty table; rows and columns are added later.
    explicit TTable(bool tmpItems, QWidget* parent = nullptr, const char* name = nullptr)
        : TTable(tmpItems, 0, 0, parent, name)
    {
    }
    ~TTable() override;

    // ---- the table's shape and cells ----
    int numRows() const;
    int numCols() const;
    void setNumRows(int rows);
    void setNumCols(int cols);
    int currentRow() const;
    int currentColumn() const;

    virtual TBaseTableItem* item(int row, int col) const;
    // Takes the item over; an item already at the cell is deleted.
    virtual void setItem(int row, int col, TBaseTableItem* item);
    // Removes the item from the table without deleting it.
    virtual void takeItem(TBaseTableItem* item);
    virtual void clearCell(int row, int col);
    // The cell's text without making an item: the stored item's, else the
    // owner's answer to a text request.
    QString CellText(int row, int col) const;
    // The stored item's text.
    QString text(int row, int col) const;
    void setText(int row, int col, const QString& text);
    virtual QWidget* cellWidget(int row, int col) const;
    virtual void insertWidget(int row, int col, QWidget* widget);
    virtual void clearCellWidget(int row, int col);
    void updateCell(int row, int col);

    QString HeaderLabel(int col) const;
    void SetHeaderLabel(int col, const QString& label);
    bool isColumnReadOnly(int col) const;
    void setColumnReadOnly(int col, bool readOnly);
    bool isSelected(int row, int col) const;

    EditMode editMode() const { return m_editMode; }
    int currEditRow() const { return m_editRow; }
    int currEditCol() const { return m_editCol; }
    void setEditMode(EditMode mode, int row, int col);
    bool isEditing() const { return m_editMode != NotEditing; }

    virtual QWidget* beginEdit(int row, int col, bool replace);
    virtual void endEdit(int row, int col, bool accept, bool replace);
    virtual QWidget* createEditor(int row, int col, bool initFromCell) const;
    virtual void paintCell(QPainter* painter, int row, int col, const QRect& rect, bool selected);
    virtual void paintCell(QPainter* painter, int row, int col, const QRect& rect, bool selected,
                           const QPalette& colours);
    // Return or Enter moves on from a cell: the owner decides through
    // ReturnPressed, and the cell stays current.
    virtual void activateNextCell();

    // ---- for the owner ----
    void SetOwner(TTableDataOwner* owner) { m_owner = owner; }
    TTableDataOwner* Owner() const { return m_owner; }
    void SetExtraRow(bool extraRow) { m_extraRow = extraRow; }
    bool ExtraRow() const { return m_extraRow; }
    // The answer slot of an item request.
    void SetTmpItem(TBaseTableItem* item) { m_tmpItem = item; }
    TBaseTableItem* TmpItem() const { return m_tmpItem; }
    bool TmpItems() const { return m_tmpItems; }

    void SetColumn(int col, const CTableColumn& column);
    const CTableColumn* Column(int col) const;
    bool IsMultiRowEditColumn(int col) const;
    // Mode 2 toggles, by a click on the current column's header, between all
    // visible rows and the current row selected; any mode but 0 marks the
    // current column's title with an asterisk.
    void SetSortMode(int mode);
    int SortMode() const { return m_sortMode; }
    void SetColumnView(bool on);
    bool ColumnView() const { return m_columnView; }
    int OwnCurrentRow() const { return m_ownRow; }
    int OwnCurrentColumn() const { return m_ownCol; }
    bool AllRowsFlag(int col) const;
    void SetActiveSelection(bool active) { m_activeSelection = active; }

    int FirstVisibleRow() const;
    // Never the entry row.
    int LastVisibleRow() const;
    // The entry row counts.
    int NumVisibleRows() const;
    bool IsVisibleRowSelected(int row) const;
    void SelectAllVisibleRows();
    void DeselectRow(int row);
    void AddRowRangeSelection(int& first, int& last);
    void UpdateColumn(int col);
    void UpdateRow(int row);
    void FinishEditing(bool accept);
    void CentreHeaderLabel(int col);

    // Shows the printer set-up and prints every row under a header line
    // repeated on each page, with a page line in the top margin.
    void PrintTable();
    // "<nearest caption>, page " or "Page ".
    QString PrintTitle() const;
    // Draws the pages of a printing with a painter that paints on a device of
    // whole pages, one inch of margin all round; newPage starts the next page.
    void PrintPages(QPainter& painter, const std::function<bool()>& newPage);
    bool IsPrinting() const { return m_printer != nullptr; }

    QSize sizeHint() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Paints a cell for the view's delegate.
    void PaintFromView(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index);
    // The editor that the pending beginEdit made, for the delegate to place.
    QWidget* TakePendingEditor();

public slots:
    void hideRow(int row);
    void setCurrentCell(int row, int col);
    void swapCells(int row1, int col1, int row2, int col2);
    void swapColumns(int col1, int col2);
    void swapColumns(int col1, int col2, bool swapHeader);
    void swapRows(int row1, int row2);
    void swapRows(int row1, int row2, bool swapHeader);

signals:
    void cellUpdated(int row, int col);
    void NeedTmpCellItem(int row, int col, bool asEditItem, QString* pStr);
    void ReturnPressed(int row, int col);
    void valueChanged(int row, int col);
    void currentChanged(int row, int col);
    void clicked(int row, int col, int button, const QPoint& mousePos);

protected slots:
    void ColumnHeaderClickedSlot(int col);
    void CurrentCellChangedSlot(int row, int col);
    void SelectionChangedSlot();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void editorDestroyed(QObject* editor) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool IsCellInside(int row, int col) const;
    // Independent of the table's shape, so that a cell keeps its key while
    // columns come and go.
    static qint64 CellKey(int row, int col) { return (static_cast<qint64>(row) << 32) | static_cast<quint32>(col); }
    QModelIndex CellIndex(int row, int col) const;
    TBaseTableItem* RequestItem(int row, int col, bool asEditItem);
    // Stores an item at a cell without opening an edit; false (the item
    // deleted unless it is the answer slot's) outside the table.
    bool StoreItem(int row, int col, TBaseTableItem* item);
    // In temporary-items mode, the cell's item, asked of the owner and stored
    // when the cell holds none (and no widget); else the stored item.
    TBaseTableItem* FetchTemporaryItem(int row, int col);
    QWidget* ToolkitBeginEdit(int row, int col, bool replace);
    void SetCellContentFromEditor(int row, int col, QWidget* editor);
    void RemoveCellWidget(int row, int col);
    bool CommitCell(int row, int col);
    void ApplyEntryRowRule();
    void KeepCurrentColumnVisible(int formerColumn);
    void MoveToNeighbourAndBack(int row, int col);
    bool EditorKeyEvent(QKeyEvent* event);
    void PaintTemporaryItem(QPainter* painter, TBaseTableItem* item, int col, const QRect& rect, bool selected,
                            const QPalette& colours);
    void ExchangeCells(int row1, int col1, int row2, int col2);
    // Takes a cell's widget (an open editor too) out of the view without
    // deleting it, and puts one back at another cell.
    QWidget* DetachCellWidget(int row, int col, bool* isEditor);
    void AttachCellWidget(int row, int col, QWidget* widget, bool isEditor);
    void StripAndCentreLabel(int col, bool withMarker);

    TTableModel* m_model;
    TTableHeader* m_header;
    bool m_columnView = false;
    QHash<qint64, TBaseTableItem*> m_items;
    std::vector<CTableColumn> m_columns;
    std::vector<bool> m_allRows;
    std::vector<bool> m_readOnlyColumns;
    int m_ownCol = -1;
    int m_ownRow = -1;
    bool m_activeSelection = true;
    QPrinter* m_printer = nullptr;
    TTableDataOwner* m_owner = nullptr;
    TBaseTableItem* m_tmpItem = nullptr;
    bool m_tmpItems;
    bool m_extraRow = false;
    int m_sortMode = 0;
    bool m_inEndEdit = false;
    EditMode m_editMode = NotEditing;
    int m_editRow = -1;
    int m_editCol = -1;
    QPointer<QWidget> m_editor;
    QWidget* m_pendingEditor = nullptr;
};

// The pages of a printing: the first and last row of each. A page takes whole
// rows in order (hidden rows add nothing and stay with the page before them)
// and closes before a visible row when its rows plus the first visible row's
// height would pass the printable height; a page always takes at least one
// visible row, so a row taller than the page still prints on a page of its own.
std::vector<std::pair<int, int>> PrintPageRows(int rowCount, const std::function<int(int)>& rowHeight,
                                               int printableHeight, int firstVisibleHeight);

#endif
