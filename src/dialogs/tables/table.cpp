/*
 * A table view that keeps its own cell items: the model holds the shape and the header labels,
 * while m_items maps a key packed from row and column to an item the table owns. A change of Qt's
 * current index runs through currentChanged into m_ownRow and m_ownCol, which steer the header
 * marker, the end of edits and the selection of the extra last row. Rows of height 0 count as
 * hidden. m_allRows remembers per column whether all visible rows were selected, and header clicks
 * toggle on it.
 */
#include "dialogs/tables/table.h"

#include "dialogs/tables/tabledataowner.h"
#include "dialogs/tables/tableitems.h"
#include "dialogs/tables/tablemodel.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPrinter>
#include <QScrollBar>
#include <algorithm>

// The view's own edit triggers are switched off, so editors are opened by the table's code.
// Negative column counts are clamped to 0 for the per-column vectors.
TTable::TTable(bool tmpItems, int numRows, int numCols, QWidget* parent, const char* name)
    : QTableView(parent), m_tmpItems(tmpItems)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    m_model = new TTableModel(this, numRows, numCols);
    m_header = new TTableHeader(this);
    setHorizontalHeader(m_header);
    setModel(m_model);
    setItemDelegate(new TTableDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    m_columns.resize(static_cast<size_t>(qMax(0, numCols)));
    m_allRows.assign(static_cast<size_t>(qMax(0, numCols)), false);
    setMinimumHeight(1);
    // The padding around a title depends on the section width, so it is worked out again after
    // each resize.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int col, int, int) { CentreHeaderLabel(col); });
}

TTable::~TTable()
{
    // An open editor is hidden while the view's base tears down, and its
    // events pass the delegate's filter to this table's handling, which is
    // gone by then: the delegate (and its filter) goes first.
    delete itemDelegate();
    delete m_printer;
    m_printer = nullptr;
    // Editors go with the view; the items are ours.
    qDeleteAll(m_items);
    m_items.clear();
}

// ---- shape and storage ----

int TTable::numRows() const
{
    return m_model->rowCount();
}

int TTable::numCols() const
{
    return m_model->columnCount();
}

// An edit in a row about to go is ended first, while its cell still exists; then the items beyond
// the new shape are deleted, and the model shrinks last.
void TTable::setNumRows(int rows)
{
    if (rows == numRows())
        return;
    if (isEditing() && m_editRow >= rows)
        endEdit(m_editRow, m_editCol, false, m_editMode != Editing);
    // Items keep their cells only while their cell exists.
    for (auto it = m_items.begin(); it != m_items.end();) {
        // The row sits in the upper 32 bits of the key. Shrinking to 3 rows deletes an item in row
        // 3, since 3 >= 3, and keeps one in row 2.
        if (it.key() >> 32 >= rows) {
            delete it.value();
            it = m_items.erase(it);
        } else {
            ++it;
        }
    }
    m_model->SetShape(rows, numCols());
}

void TTable::setNumCols(int cols)
{
    if (cols == numCols())
        return;
    if (isEditing() && m_editCol >= cols)
        endEdit(m_editRow, m_editCol, false, m_editMode != Editing);
    for (auto it = m_items.begin(); it != m_items.end();) {
        // The lower 32 bits of the key hold the column, so items right of the new last column are
        // found whatever their row.
        if (static_cast<int>(it.key() & 0xffffffff) >= cols) {
            delete it.value();
            it = m_items.erase(it);
        } else {
            ++it;
        }
    }
    m_model->SetShape(numRows(), cols);
}

int TTable::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int TTable::currentColumn() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

bool TTable::IsCellInside(int row, int col) const
{
    return row >= 0 && col >= 0 && row < numRows() && col < numCols();
}

QModelIndex TTable::CellIndex(int row, int col) const
{
    return m_model->index(row, col);
}

// Null means either a cell outside the table or one without an item; callers that must tell them
// apart need IsCellInside.
TBaseTableItem* TTable::item(int row, int col) const
{
    if (!IsCellInside(row, col))
        return nullptr;
    return m_items.value(CellKey(row, col), nullptr);
}

// Stores the item and, if its cell is already current, opens the editor at once, because no change
// of the current cell will follow to do it.
void TTable::setItem(int row, int col, TBaseTableItem* newItem)
{
    // After a refusal the item may already be deleted, so it must not be touched any more.
    if (!StoreItem(row, col, newItem))
        return;
    if (row == currentRow() && col == currentColumn()
        && (newItem->editType() == TBaseTableItem::OnTyping || newItem->editType() == TBaseTableItem::WhenCurrent)) {
        if (beginEdit(row, col, false))
            setEditMode(Editing, row, col);
    }
}

// Takes ownership of the item, also when the cell does not exist. m_tmpItem is the exception: it
// is not deleted on refusal.
bool TTable::StoreItem(int row, int col, TBaseTableItem* newItem)
{
    if (!newItem)
        return false;
    if (!IsCellInside(row, col)) {
        // The table owns what it is given; a cell that does not exist cannot hold it.
        if (newItem != m_tmpItem)
            delete newItem;
        return false;
    }
    newItem->setRow(row);
    newItem->setCol(col);
    if (!(newItem->table() && newItem->table() == this))
        qWarning("ASSERT: \"%s\" in %s (%d)", "item->table() && item->table() == this", __FILE__, __LINE__);
    // The old item leaves the map before it is deleted, and storing the same item in its cell
    // again does not delete it.
    TBaseTableItem* old = m_items.take(CellKey(row, col));
    if (old && old != newItem)
        delete old;
    m_items.insert(CellKey(row, col), newItem);
    updateCell(row, col);
    return true;
}

// Gives the item back to the caller without deleting it. The search goes by pointer through all
// stored items, so it does not rely on the row and column the item carries.
void TTable::takeItem(TBaseTableItem* taken)
{
    if (!taken || taken == m_tmpItem)
        return;
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        if (it.value() == taken) {
            m_items.erase(it);
            updateCell(taken->row(), taken->col());
            return;
        }
    }
}

void TTable::clearCell(int row, int col)
{
    if (!IsCellInside(row, col))
        return;
    // The widget goes before the item, so an open editor is closed while the item it edits still
    // exists.
    RemoveCellWidget(row, col);
    delete m_items.take(CellKey(row, col));
    updateCell(row, col);
}

QString TTable::text(int row, int col) const
{
    TBaseTableItem* stored = item(row, col);
    return stored ? stored->text() : QString();
}

// Unlike text(), this also covers cells without a stored item: with m_tmpItems set, the owner is
// asked to supply the text. If it writes nothing, the answer stays empty.
QString TTable::CellText(int row, int col) const
{
    if (TBaseTableItem* stored = item(row, col))
        return stored->text();
    QString answer;
    if (m_tmpItems && m_owner && IsCellInside(row, col))
        m_owner->NeedTmpCellItemSlot(row, col, false, &answer);
    return answer;
}

void TTable::setText(int row, int col, const QString& value)
{
    if (TBaseTableItem* stored = item(row, col)) {
        stored->setText(value);
        updateCell(row, col);
    } else {
        // An empty cell gets a new OnTyping item. Through setItem this can open an editor when the
        // cell is the current one.
        setItem(row, col, new TBaseTableItem(this, TBaseTableItem::OnTyping, value));
    }
}

QWidget* TTable::cellWidget(int row, int col) const
{
    if (!IsCellInside(row, col))
        return nullptr;
    return indexWidget(CellIndex(row, col));
}

void TTable::insertWidget(int row, int col, QWidget* widget)
{
    if (!IsCellInside(row, col) || !widget)
        return;
    setIndexWidget(CellIndex(row, col), widget);
}

void TTable::clearCellWidget(int row, int col)
{
    RemoveCellWidget(row, col);
}

void TTable::RemoveCellWidget(int row, int col)
{
    QWidget* widget = cellWidget(row, col);
    if (!widget)
        return;
    if (widget == m_editor) {
        // Cleared before closeEditor, so that the table's handling of the close no longer finds
        // this widget as its open editor.
        m_editor = nullptr;
        closeEditor(widget, QAbstractItemDelegate::NoHint);
    } else {
        setIndexWidget(CellIndex(row, col), nullptr);
    }
}

void TTable::updateCell(int row, int col)
{
    if (IsCellInside(row, col))
        viewport()->update(visualRect(CellIndex(row, col)));
}

QString TTable::HeaderLabel(int col) const
{
    return m_model->Label(col);
}

void TTable::SetHeaderLabel(int col, const QString& label)
{
    m_model->SetLabel(col, label);
}

// The vector grows on demand, so a column beyond its end has not been marked and counts as
// writable.
bool TTable::isColumnReadOnly(int col) const
{
    return col >= 0 && col < static_cast<int>(m_readOnlyColumns.size()) && m_readOnlyColumns[col];
}

void TTable::setColumnReadOnly(int col, bool readOnly)
{
    if (col < 0)
        return;
    // Marking column 3 in an empty vector grows it to four entries, with columns 0 to 2 left
    // writable.
    if (col >= static_cast<int>(m_readOnlyColumns.size()))
        m_readOnlyColumns.resize(col + 1, false);
    m_readOnlyColumns[col] = readOnly;
}

bool TTable::isSelected(int row, int col) const
{
    return IsCellInside(row, col) && selectionModel()->isSelected(CellIndex(row, col));
}

// Outside an edit the position is -1, -1, so no real cell can be mistaken for the edited one by
// the shape changes and swaps that compare against it.
void TTable::setEditMode(EditMode mode, int row, int col)
{
    m_editMode = mode;
    m_editRow = mode == NotEditing ? -1 : row;
    m_editCol = mode == NotEditing ? -1 : col;
}

// ---- column descriptors ----

void TTable::SetColumn(int col, const CTableColumn& column)
{
    if (col < 0 || col >= static_cast<int>(m_columns.size()))
        return;
    m_columns[col] = column;
}

const CTableColumn* TTable::Column(int col) const
{
    return col >= 0 && col < static_cast<int>(m_columns.size()) ? &m_columns[col] : nullptr;
}

bool TTable::IsMultiRowEditColumn(int col) const
{
    if (col < 0 || col >= numCols())
        return false;
    const CTableColumn* column = Column(col);
    return column && column->m_multiRowEdit;
}

bool TTable::AllRowsFlag(int col) const
{
    return col >= 0 && col < static_cast<int>(m_allRows.size()) && m_allRows[col];
}

void TTable::SetSortMode(int mode)
{
    m_sortMode = mode;
    // Disconnecting first keeps a repeated call with mode 2 from connecting twice; a click would
    // then run the slot twice and could undo its own toggle.
    disconnect(m_header, &QHeaderView::sectionClicked, this, &TTable::ColumnHeaderClickedSlot);
    if (mode == 2)
        connect(m_header, &QHeaderView::sectionClicked, this, &TTable::ColumnHeaderClickedSlot);
}

// In column view setCurrentCell moves just m_ownRow and m_ownCol, not Qt's current index. Either
// switch therefore starts again from the index Qt holds.
void TTable::SetColumnView(bool on)
{
    m_columnView = on;
    m_ownRow = currentRow();
    m_ownCol = currentColumn();
    if (!on)
        setCurrentCell(m_ownRow, m_ownCol);
}

// ---- visible rows and selections ----

int TTable::FirstVisibleRow() const
{
    // QTableView reports height 0 for a hidden row. The extra last row is included here, unlike in
    // LastVisibleRow; -1 means that no row is visible.
    for (int row = 0; row < numRows(); ++row) {
        if (rowHeight(row) != 0)
            return row;
    }
    return -1;
}

int TTable::LastVisibleRow() const
{
    // With the extra row the search starts one row higher: of 10 rows, row 9 is skipped and row 8
    // is looked at first.
    const int last = m_extraRow ? numRows() - 2 : numRows() - 1;
    for (int row = last; row >= 0; --row) {
        if (rowHeight(row) != 0)
            return row;
    }
    return -1;
}

int TTable::NumVisibleRows() const
{
    int count = 0;
    for (int row = 0; row < numRows(); ++row) {
        if (rowHeight(row) != 0)
            ++count;
    }
    return count;
}

// One selected cell is enough for the row to count, but a hidden row does not count even if the
// selection covers it.
bool TTable::IsVisibleRowSelected(int row) const
{
    return row >= 0 && row < numRows() && selectionModel()->rowIntersectsSelection(row, QModelIndex())
           && rowHeight(row) > 0;
}

// Replaces the selection by all visible rows except the extra one. Neighbouring rows are joined
// into runs and selected in a single call, which avoids a selection change for every row.
void TTable::SelectAllVisibleRows()
{
    clearSelection();
    const int considered = m_extraRow ? numRows() - 1 : numRows();
    if (considered <= 0 || numCols() <= 0)
        return;
    const int lastCol = numCols() - 1;
    QItemSelection runs;
    int first = -1;
    // The loop goes one step past the last row so that an open run is closed. With 5 rows and row
    // 2 hidden, the runs are 0 to 1 and 3 to 4, the second closed at step 5.
    for (int row = 0; row <= considered; ++row) {
        const bool visible = row < considered && rowHeight(row) != 0;
        if (visible && first < 0)
            first = row;
        if (!visible && first >= 0) {
            runs.append(QItemSelectionRange(CellIndex(first, 0), CellIndex(row - 1, lastCol)));
            first = -1;
        }
    }
    if (!runs.isEmpty())
        selectionModel()->select(runs, QItemSelectionModel::Select);
    if (m_ownCol >= 0 && m_ownCol < static_cast<int>(m_allRows.size()))
        m_allRows[m_ownCol] = true;
}

void TTable::DeselectRow(int row)
{
    if (!IsVisibleRowSelected(row) || numCols() <= 0)
        return;
    selectionModel()->select(QItemSelection(CellIndex(row, 0), CellIndex(row, numCols() - 1)),
                             QItemSelectionModel::Deselect);
}

// Selects the rows first to last in addition to the present selection. Both arguments are reset to
// -1 after use, ready for the caller's next run; a range that is refused leaves them unchanged.
void TTable::AddRowRangeSelection(int& first, int& last)
{
    if (first < 0 || first > last || numCols() <= 0)
        return;
    // The end is cut to the table: 7 to 12 in a table of 10 rows selects 7 to 9.
    selectionModel()->select(QItemSelection(CellIndex(first, 0), CellIndex(qMin(last, numRows() - 1), numCols() - 1)),
                             QItemSelectionModel::Select);
    first = -1;
    last = -1;
}

void TTable::hideRow(int row)
{
    // Must come before the hiding: a hidden row has height 0, so DeselectRow would pass over it
    // and leave it selected.
    DeselectRow(row);
    QTableView::hideRow(row);
}

// Works out whether the selection covers all visible rows and stores that for the current column.
// An empty selection returns early and leaves the flag as it was, which ColumnHeaderClickedSlot
// relies on.
void TTable::SelectionChangedSlot()
{
    const QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty())
        return;
    // Rows covered by the selection, merged, then walked once beside the rows.
    std::vector<std::pair<int, int>> covered;
    covered.reserve(static_cast<size_t>(selection.size()));
    for (const QItemSelectionRange& range : selection)
        covered.emplace_back(range.top(), range.bottom());
    std::sort(covered.begin(), covered.end());
    const int considered = m_extraRow ? numRows() - 1 : numRows();
    if (considered <= 0)
        return;
    bool all = true;
    size_t next = 0;
    int coveredTo = -1;
    // Ranges starting at or above the row extend coveredTo. With ranges 0 to 2 and 4 to 5, row 3
    // clears the flag if it is visible and is passed over if hidden.
    for (int row = 0; row < considered && all; ++row) {
        while (next < covered.size() && covered[next].first <= row) {
            // The maximum matters for nested ranges: after 0 to 9, a range 2 to 3 must not pull
            // the covered end back.
            coveredTo = qMax(coveredTo, covered[next].second);
            ++next;
        }
        if (row > coveredTo && rowHeight(row) != 0)
            all = false;
    }
    if (m_ownCol >= 0 && m_ownCol < static_cast<int>(m_allRows.size()))
        m_allRows[m_ownCol] = all;
}

void TTable::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    SelectionChangedSlot();
}

void TTable::UpdateColumn(int col)
{
    if (col < 0 || col >= numCols())
        return;
    viewport()->update(QRect(columnViewportPosition(col), 0, columnWidth(col), viewport()->height()));
}

void TTable::UpdateRow(int row)
{
    if (row < 0 || row >= numRows() || numCols() <= 0)
        return;
    viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
}

// ---- current cell and header ----

void TTable::setCurrentCell(int row, int col)
{
    // A hidden target row is replaced by the first visible one; if there is none, the -1 ends the
    // call below. A hidden column is refused instead of replaced.
    if (row >= 0 && row < numRows() && rowHeight(row) == 0)
        row = FirstVisibleRow();
    if (row < 0 || !IsCellInside(row, col))
        return;
    if (isColumnHidden(col) || columnWidth(col) == 0)
        return;
    if (!m_columnView) {
        // NoUpdate moves the current cell and leaves the selection as it is; m_ownRow and m_ownCol
        // then follow through currentChanged.
        selectionModel()->setCurrentIndex(CellIndex(row, col), QItemSelectionModel::NoUpdate);
        return;
    }
    if (col != m_ownCol) {
        UpdateColumn(col);
        UpdateColumn(m_ownCol);
    }
    m_ownRow = row;
    m_ownCol = col;
}

void TTable::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The edit of the cell left ends, as the view would otherwise drop it.
    if (previous.isValid()) {
        // The second test is needed because a cell without a widget gives null, which would match
        // a null m_editor.
        if (cellWidget(previous.row(), previous.column()) == m_editor && m_editor)
            endEdit(previous.row(), previous.column(), true, m_editMode != Editing);
    }
    QTableView::currentChanged(current, previous);
    if (current.isValid()) {
        TBaseTableItem* now = item(current.row(), current.column());
        // An item that is to be edited while current gets its editor on arrival, unless another
        // edit is still open.
        if (now && now->editType() == TBaseTableItem::WhenCurrent && !isEditing()) {
            if (beginEdit(current.row(), current.column(), false))
                setEditMode(Editing, current.row(), current.column());
        }
    }
    CurrentCellChangedSlot(current.isValid() ? current.row() : -1, current.isValid() ? current.column() : -1);
    // Emitted last, so receivers find the table's own position, header marker and entry row
    // already brought up to date.
    if (current.isValid())
        emit currentChanged(current.row(), current.column());
}

void TTable::CurrentCellChangedSlot(int row, int col)
{
    if (row != m_ownRow || col != m_ownCol) {
        // Before the first current cell the own position may lie outside the table; item() then
        // gives null and no edit is ended.
        TBaseTableItem* old = item(m_ownRow, m_ownCol);
        if (old && old->editType() != TBaseTableItem::Always)
            endEdit(m_ownRow, m_ownCol, true, false);
        if (col != m_ownCol) {
            UpdateColumn(col);
            UpdateColumn(m_ownCol);
        }
    }
    // The old column is stripped before m_ownCol changes and the new one marked afterwards. If
    // only the row changed, stripping and marking hit the same title, which keeps it at one
    // asterisk.
    StripAndCentreLabel(m_ownCol, false);
    m_ownRow = row;
    m_ownCol = col;
    StripAndCentreLabel(m_ownCol, true);
    ApplyEntryRowRule();
}

// Trimming first removes the padding of an earlier centring, so the asterisk lands directly behind
// the text: "  Energy  " becomes "Energy*" and is then centred again. In sort mode 0 asterisks are
// neither added nor removed.
void TTable::StripAndCentreLabel(int col, bool withMarker)
{
    if (col < 0 || col >= numCols())
        return;
    QString label = HeaderLabel(col).trimmed();
    // Leaving a column takes every asterisk off its title; arriving adds one.
    if (m_sortMode != 0 && withMarker)
        label += QLatin1Char('*');
    else if (m_sortMode != 0)
        label.remove(QLatin1Char('*'));
    SetHeaderLabel(col, label);
    CentreHeaderLabel(col);
}

// Centres a title by putting the same number of spaces on both sides, always starting from the
// trimmed text so that padding does not pile up. A title that fills its section to within 8 pixels
// is left as it is.
void TTable::CentreHeaderLabel(int col)
{
    if (col < 0 || col >= numCols())
        return;
    const QString label = HeaderLabel(col).trimmed();
    const QFontMetrics metrics(m_header->font());
    const int labelWidth = metrics.horizontalAdvance(label);
    const int sectionWidth = m_header->sectionSize(col);
    if (labelWidth >= sectionWidth - 8)
        return;
    // At least 1, as the width is a divisor in the next step.
    const int blank = qMax(1, metrics.horizontalAdvance(QLatin1Char(' ')));
    // For a section of 100 pixels, a label of 40 and blanks of 4, (100 - 40 - 8) / 4 is 13, and
    // halved that gives 6 spaces on each side.
    const int n = (sectionWidth - labelWidth - 8) / blank / 2;
    const QString padding(n, QLatin1Char(' '));
    const QString padded = padding + label + padding;
    if (padded != HeaderLabel(col))
        SetHeaderLabel(col, padded);
}

// Keeps the extra last row apart from the others: when it becomes current it is selected alone,
// and when another row becomes current it is taken out of the selection.
void TTable::ApplyEntryRowRule()
{
    if (!m_extraRow || numRows() <= 0 || m_ownRow < 0 || m_ownRow >= numRows())
        return;
    const int entryRow = numRows() - 1;
    if (m_ownRow == entryRow) {
        clearSelection();
        if (numCols() > 0)
            selectionModel()->select(QItemSelection(CellIndex(entryRow, 0), CellIndex(entryRow, numCols() - 1)),
                                     QItemSelectionModel::Select);
    } else {
        DeselectRow(entryRow);
    }
}

// A click on the current column switches between all visible rows and just the current row. A
// click on another column moves there, keeps the selection and carries the flag along.
void TTable::ColumnHeaderClickedSlot(int col)
{
    if (col == m_ownCol) {
        const int entryRow = numRows() - 1;
        if (m_extraRow && m_ownRow == entryRow) {
            // The extra row is not part of "all rows", so the current cell moves up to the last
            // visible ordinary row before the selection is renewed.
            const int last = LastVisibleRow();
            if (last >= 0)
                setCurrentCell(last, m_ownCol);
        }
        clearSelection();
        const int considered = m_extraRow ? numRows() - 1 : numRows();
        if (considered <= 0)
            return;
        // Still the state before the click, because clearing the selection does not change the
        // flag.
        const bool wasAll = AllRowsFlag(col);
        if (!wasAll) {
            SelectAllVisibleRows();
        } else if (m_ownRow >= 0 && numCols() > 0) {
            selectionModel()->select(QItemSelection(CellIndex(m_ownRow, 0), CellIndex(m_ownRow, numCols() - 1)),
                                     QItemSelectionModel::Select);
        }
        // Written after the selecting, whose own change handling also sets the flag. With a single
        // visible row that handling would report "all" in both cases and the toggle would stick.
        if (col >= 0 && col < static_cast<int>(m_allRows.size()))
            m_allRows[col] = !wasAll;
    } else if (col >= 0 && col < static_cast<int>(m_allRows.size())) {
        // Copied before setCurrentCell below, which makes the clicked column the current one.
        m_allRows[col] = AllRowsFlag(m_ownCol);
    }
    setCurrentCell(m_ownRow, col);
}

// ---- swaps ----

QWidget* TTable::DetachCellWidget(int row, int col, bool* isEditor)
{
    // The caller receives the widget without a cell and must attach it again. isEditor records
    // whether it was the open editor, since AttachCellWidget puts editors back in another way.
    QWidget* widget = cellWidget(row, col);
    *isEditor = widget && widget == m_editor;
    if (!widget)
        return nullptr;
    // The view's own release (our closeEditor would end the edit), which
    // hands the widget to a later deletion; the widget moves instead.
    if (*isEditor)
        QTableView::closeEditor(widget, QAbstractItemDelegate::NoHint);
    else
        setIndexWidget(CellIndex(row, col), nullptr);
    // Has to happen before control returns to the event loop, where the pending deletion would
    // destroy the widget in its new cell.
    QCoreApplication::removePostedEvents(widget, QEvent::DeferredDelete);
    return widget;
}

void TTable::AttachCellWidget(int row, int col, QWidget* widget, bool isEditor)
{
    if (!isEditor) {
        setIndexWidget(CellIndex(row, col), widget);
        return;
    }
    // Set just for the duration of edit(), so that an editor opened later is not given this
    // widget.
    m_pendingEditor = widget;
    // Passing AllEditTriggers forces the edit open although the table's own triggers are switched
    // off.
    const bool opened = edit(CellIndex(row, col), QAbstractItemView::AllEditTriggers, nullptr);
    m_pendingEditor = nullptr;
    if (!opened || indexWidget(CellIndex(row, col)) != widget) {
        // Nowhere to put it: the edit ends without taking its text.
        delete widget;
        setEditMode(NotEditing, -1, -1);
        return;
    }
    m_editor = widget;
    widget->setFocus();
}

void TTable::ExchangeCells(int row1, int col1, int row2, int col2)
{
    // Everything that belongs to a cell moves with it: its item, its widget
    // (an open editor too) and the edit itself, with its mode.
    bool firstIsEditor = false;
    bool secondIsEditor = false;
    // Both widgets are detached before either is attached, because setting a widget on an occupied
    // cell would release the one already there.
    QWidget* firstWidget = DetachCellWidget(row1, col1, &firstIsEditor);
    QWidget* secondWidget = DetachCellWidget(row2, col2, &secondIsEditor);
    // Both items leave the map before one is inserted, or the first insert would overwrite the
    // second item. An empty cell gives null and simply leaves the other cell empty.
    TBaseTableItem* first = m_items.take(CellKey(row1, col1));
    TBaseTableItem* second = m_items.take(CellKey(row2, col2));
    if (first) {
        first->setRow(row2);
        first->setCol(col2);
        m_items.insert(CellKey(row2, col2), first);
    }
    if (second) {
        second->setRow(row1);
        second->setCol(col1);
        m_items.insert(CellKey(row1, col1), second);
    }
    // The else matters: an edit moved from the first cell to the second would otherwise match the
    // second test and move back. This comes before the attaching, which may still end the edit.
    if (m_editRow == row1 && m_editCol == col1)
        setEditMode(m_editMode, row2, col2);
    else if (m_editRow == row2 && m_editCol == col2)
        setEditMode(m_editMode, row1, col1);
    if (firstWidget)
        AttachCellWidget(row2, col2, firstWidget, firstIsEditor);
    if (secondWidget)
        AttachCellWidget(row1, col1, secondWidget, secondIsEditor);
}

void TTable::swapCells(int row1, int col1, int row2, int col2)
{
    if (!IsCellInside(row1, col1) || !IsCellInside(row2, col2))
        return;
    // Taken before the exchange, so that the current cell can follow its contents whatever the
    // moving of widgets does to it.
    const int currentRowBefore = currentRow();
    const int currentColumnBefore = currentColumn();
    ExchangeCells(row1, col1, row2, col2);
    if (currentRowBefore == row1 && currentColumnBefore == col1)
        setCurrentCell(row2, col2);
    else if (currentRowBefore == row2 && currentColumnBefore == col2)
        setCurrentCell(row1, col1);
    updateCell(row1, col1);
    updateCell(row2, col2);
}

void TTable::swapColumns(int col1, int col2)
{
    swapColumns(col1, col2, false);
}

// Exchanges the contents of two columns cell by cell. Header titles, column descriptors and
// read-only marks stay in place, and swapHeader causes nothing more than a warning.
void TTable::swapColumns(int col1, int col2, bool swapHeader)
{
    if (swapHeader)
        qWarning("ASSERT: \"%s\" in %s (%d)", "!swapHeader", __FILE__, __LINE__);
    if (col1 < 0 || col2 < 0 || col1 >= numCols() || col2 >= numCols() || col1 == col2)
        return;
    const int currentColumnBefore = currentColumn();
    for (int row = 0; row < numRows(); ++row)
        ExchangeCells(row, col1, row, col2);
    // The current cell follows its contents.
    if (currentColumnBefore == col1)
        setCurrentCell(currentRow(), col2);
    else if (currentColumnBefore == col2)
        setCurrentCell(currentRow(), col1);
    UpdateColumn(col1);
    UpdateColumn(col2);
}

void TTable::swapRows(int row1, int row2)
{
    swapRows(row1, row2, false);
}

// Row heights are not exchanged, so a hidden position stays hidden and takes in the other row's
// contents. If the current cell would land there, setCurrentCell picks the first visible row.
void TTable::swapRows(int row1, int row2, bool swapHeader)
{
    if (swapHeader)
        qWarning("ASSERT: \"%s\" in %s (%d)", "!swapHeader", __FILE__, __LINE__);
    if (row1 < 0 || row2 < 0 || row1 >= numRows() || row2 >= numRows() || row1 == row2)
        return;
    const int currentRowBefore = currentRow();
    for (int col = 0; col < numCols(); ++col)
        ExchangeCells(row1, col, row2, col);
    if (currentRowBefore == row1)
        setCurrentCell(row2, currentColumn());
    else if (currentRowBefore == row2)
        setCurrentCell(row1, currentColumn());
    UpdateRow(row1);
    UpdateRow(row2);
}

// ---- size ----

QSize TTable::sizeHint() const
{
    const int frame = 2 * frameWidth();
    const QMargins margins = viewportMargins();
    // The hint leaves room for four rows the height of the first: 25 pixels give 100, and an empty
    // table counts with 20 and gives 80, plus margins, frame and header.
    const int rowHeightHint = numRows() > 0 ? rowHeight(0) : 20;
    int height = margins.top() + margins.bottom() + 4 * rowHeightHint + frame;
    if (!m_header->isHidden())
        height += m_header->sizeHint().height();
    int width = margins.left() + margins.right() + m_header->length() + frame;
    if (!verticalHeader()->isHidden())
        width += verticalHeader()->sizeHint().width();
    // Counted when the bar is permanent; one that appears on demand gets no extra width.
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        width += verticalScrollBar()->sizeHint().width();
    return QSize(width, height);
}
