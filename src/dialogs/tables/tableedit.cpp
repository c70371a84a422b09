/*
 * Opens, commits and closes the cell editors of TTable and handles the keys and mouse presses that
 * start or end an edit. beginEdit first gets an item from the owner when the table works with
 * short-lived items; ToolkitBeginEdit then creates the editor and passes it to the view through
 * m_pendingEditor. endEdit goes the other way: editor content into the item, widget removed,
 * change announced, short-lived item cleared. beginEdit leaves the edit mode alone, so its callers
 * set it once they hold an editor. From then on m_editRow, m_editCol and m_editMode tell the key,
 * focus and mouse handlers which cell is open.
 */
#include "dialogs/tables/table.h"

#include "dialogs/tables/tabledataowner.h"
#include "dialogs/tables/tableitems.h"
#include "dialogs/tables/tablemodel.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>

// ---- item requests ----

TBaseTableItem* TTable::RequestItem(int row, int col, bool asEditItem)
{
    // The answer arrives through m_tmpItem during the synchronous call. Clearing it first makes a
    // null afterwards mean that nothing was supplied.
    m_tmpItem = nullptr;
    if (m_owner) {
        m_owner->NeedTmpCellItemSlot(row, col, asEditItem, nullptr);
    } else if (signalsBlocked()) {
        // A blocked signal would leave the request unanswered, so blocking is lifted for this
        // emission. Other signals the table emits while the receiver runs get through as well.
        blockSignals(false);
        emit NeedTmpCellItem(row, col, asEditItem, nullptr);
        blockSignals(true);
    } else {
        emit NeedTmpCellItem(row, col, asEditItem, nullptr);
    }
    TBaseTableItem* answer = m_tmpItem;
    m_tmpItem = nullptr;
    // JTableItem keeps kind code 0 and is dropped here too; the text, combo and check items with
    // 1000 to 1002 pass.
    if (answer && answer->rtti() < 1000) {
        // Plain items are not the owner's to give; they are dropped.
        delete answer;
        return nullptr;
    }
    return answer;
}

// ---- beginning and ending edits ----

TBaseTableItem* TTable::FetchTemporaryItem(int row, int col)
{
    // An item or widget already in the cell settles the matter without asking the owner. The
    // result is null for an empty cell of a table that keeps its items.
    if (!m_tmpItems || !IsCellInside(row, col) || item(row, col) || cellWidget(row, col))
        return item(row, col);
    TBaseTableItem* answer = RequestItem(row, col, true);
    if (!answer)
        return nullptr;
    // The mark tells endEdit to clear the item when the edit is over.
    answer->SetTemporary(true);
    // Stored quietly: the caller opens the edit it decided on.
    return StoreItem(row, col, answer) ? answer : nullptr;
}

// With replace set, the editor starts empty if the item allows it. A null result means that no
// editor was opened by this call, and the caller must not enter an edit mode on the strength of
// it.
QWidget* TTable::beginEdit(int row, int col, bool replace)
{
    if (m_tmpItems) {
        if (!IsCellInside(row, col))
            return nullptr;
        if (!item(row, col) && !cellWidget(row, col)) {
            if (TBaseTableItem* answer = RequestItem(row, col, true)) {
                answer->SetTemporary(true);
                setItem(row, col, answer);
            }
        }
    }
    return ToolkitBeginEdit(row, col, replace);
}

QWidget* TTable::ToolkitBeginEdit(int row, int col, bool replace)
{
    if (!IsCellInside(row, col) || isColumnReadOnly(col))
        return nullptr;
    TBaseTableItem* cell = item(row, col);
    // A read-only cell never opens an editor, not even a replacing one.
    if (cell && (!cell->isEnabled() || cell->editType() == TBaseTableItem::Never))
        return nullptr;
    if (cellWidget(row, col))
        return nullptr;
    const QModelIndex index = CellIndex(row, col);
    scrollTo(index);
    QWidget* editor = createEditor(row, col, !replace);
    if (!editor)
        return nullptr;
    // The editor is parked here so that TakePendingEditor can supply it while the view opens the
    // edit. Clearing the pointer afterwards keeps a later edit from picking up this widget.
    m_pendingEditor = editor;
    const bool opened = edit(index, QAbstractItemView::AllEditTriggers, nullptr);
    m_pendingEditor = nullptr;
    // If the view refused the edit or shows another widget in the cell, the new editor belongs
    // nowhere and has to be deleted here.
    if (!opened || indexWidget(index) != editor) {
        delete editor;
        return nullptr;
    }
    // closeEditor compares with m_editor to recognise the table's own editor.
    m_editor = editor;
    editor->setFocus();
    updateCell(row, col);
    return editor;
}

// Gives the editor out once; a second call gets null, so one widget cannot end up in two cells.
QWidget* TTable::TakePendingEditor()
{
    QWidget* editor = m_pendingEditor;
    m_pendingEditor = nullptr;
    return editor;
}

// Without initFromCell a replaceable item is bypassed and an empty line edit opens. An item that
// is not replaceable supplies its own editor even then, so typing on a combo cell opens its combo
// box.
QWidget* TTable::createEditor(int row, int col, bool initFromCell) const
{
    QWidget* editor = nullptr;
    TBaseTableItem* cell = item(row, col);
    if (cell && (initFromCell || !cell->isReplaceable())) {
        if (cell->editType() == TBaseTableItem::Never)
            return nullptr;
        editor = cell->createEditor();
        if (!editor)
            return nullptr;
    }
    if (!editor) {
        auto* line = new QLineEdit(viewport());
        line->setFrame(false);
        editor = line;
    }
    // The exact class is compared, so editors derived from QLineEdit keep their own selection.
    if (editor->metaObject() == &QLineEdit::staticMetaObject)
        static_cast<QLineEdit*>(editor)->selectAll();
    return editor;
}

// A cell without an item gets a plain one holding the line's text. It goes straight into m_items,
// so its row and column are set by hand.
void TTable::SetCellContentFromEditor(int row, int col, QWidget* editor)
{
    if (TBaseTableItem* cell = item(row, col)) {
        cell->setContentFromEditor(editor);
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        auto* plain = new TBaseTableItem(this, TBaseTableItem::OnTyping, line->text());
        plain->setRow(row);
        plain->setCol(col);
        m_items.insert(CellKey(row, col), plain);
    }
}

// Also works on a cell without an editor: the commit and the clearing of a short-lived item at the
// end still take place.
void TTable::endEdit(int row, int col, bool accept, bool replace)
{
    Q_UNUSED(replace);
    // Removing the editor or moving the focus can trigger the focus-out handling, which calls
    // endEdit again; the flag turns that nested call into a no-op.
    if (m_inEndEdit || !IsCellInside(row, col))
        return;
    QScopedValueRollback<bool> guard(m_inEndEdit, true);
    TBaseTableItem* cell = item(row, col);
    // Decided before any signal goes out, because a receiver may replace the item. An empty cell
    // in a table of short-lived items counts as not lasting, so a plain item made from the
    // editor's text is cleared again below.
    const bool lasting = !m_tmpItems || (cell && !cell->IsTemporary());
    QWidget* editor = cellWidget(row, col);
    const bool isEditCell = row == m_editRow && col == m_editCol;
    // In a table of short-lived items a push button is neither read nor removed here.
    if (editor && !(m_tmpItems && qobject_cast<QPushButton*>(editor))) {
        if (!accept) {
            if (isEditCell)
                setEditMode(NotEditing, -1, -1);
            RemoveCellWidget(row, col);
            updateCell(row, col);
            viewport()->setFocus();
        } else {
            // Replacing or not, the editor's text reaches the cell: an accepted
            // edit is never dropped.
            SetCellContentFromEditor(row, col, editor);
            // The edit mode ends before the widget goes, so that eventFilter no longer treats its
            // events as those of an open edit.
            if (isEditCell)
                setEditMode(NotEditing, -1, -1);
            viewport()->setFocus();
            updateCell(row, col);
            emit valueChanged(row, col);
            RemoveCellWidget(row, col);
        }
    }
    CommitCell(row, col);
    if (m_tmpItems && !lasting && item(row, col)) {
        clearCell(row, col);
        updateCell(row, col);
    }
}

// Text and combo items are compared with their last committed text: 12 edited to 12 announces
// nothing, 12 edited to 13 emits cellUpdated. Other kinds keep no such text and count as changed
// on each call.
bool TTable::CommitCell(int row, int col)
{
    TBaseTableItem* cell = item(row, col);
    if (!cell || cell->editType() == TBaseTableItem::Never)
        return false;
    bool changed = true;
    if (cell->rtti() == 1000)
        changed = cell->text() != static_cast<TTableItem*>(cell)->CommittedText();
    else if (cell->rtti() == 1001)
        changed = static_cast<TComboTableItem*>(cell)->currentText() != static_cast<TComboTableItem*>(cell)->OwnText();
    if (!changed)
        return false;
    // Emitted before the commit, so a receiver can still read the former text through
    // CommittedText or OwnText.
    emit cellUpdated(row, col);
    // The receiver may have replaced the cell's item meanwhile.
    if (item(row, col) == cell) {
        if (cell->rtti() == 1000)
            static_cast<TTableItem*>(cell)->Commit();
        else if (cell->rtti() == 1001)
            static_cast<TComboTableItem*>(cell)->SyncText();
    }
    return true;
}

void TTable::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The view closes editors of its own accord too (rows removed, the model
    // reset); the table then no longer edits.
    if (editor && editor == m_editor) {
        m_editor = nullptr;
        setEditMode(NotEditing, -1, -1);
    }
    QTableView::closeEditor(editor, hint);
}

// Ends the edit mode when the edited cell has lost its widget, since the key and mouse handlers
// would otherwise go on assuming an open editor.
void TTable::editorDestroyed(QObject* editor)
{
    QTableView::editorDestroyed(editor);
    if (!m_editor && isEditing() && !cellWidget(m_editRow, m_editCol))
        setEditMode(NotEditing, -1, -1);
}

void TTable::FinishEditing(bool accept)
{
    if (isEditing() && m_editRow >= 0 && m_editCol >= 0)
        endEdit(m_editRow, m_editCol, accept, m_editMode != Editing);
}

// ---- keys ----

bool TTable::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* editor = isEditing() ? cellWidget(m_editRow, m_editCol) : nullptr;
    if (editor && watched == editor) {
        if (event->type() == QEvent::KeyPress)
            return EditorKeyEvent(static_cast<QKeyEvent*>(event));
        // Losing the focus commits cells edited on typing and cells without an item; editors of
        // the other edit types stay open.
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            TBaseTableItem* cell = item(m_editRow, m_editCol);
            // A combo's own list popping up takes the focus without ending anything.
            if (!editor->isAncestorOf(QApplication::focusWidget())
                && (!cell || cell->editType() == TBaseTableItem::OnTyping)) {
                endEdit(m_editRow, m_editCol, true, m_editMode != Editing);
                return true;
            }
        }
        return false;
    }
    return QTableView::eventFilter(watched, event);
}

bool TTable::EditorKeyEvent(QKeyEvent* event)
{
    // Everything needed later is read now, because endEdit resets the edit position and may clear
    // the item.
    const int row = m_editRow;
    const int col = m_editCol;
    TBaseTableItem* cell = item(row, col);
    const auto type = cell ? cell->editType() : TBaseTableItem::OnTyping;
    const bool combo = cell && cell->rtti() == 1001;
    // The keypad flag is dropped so that Enter on the number pad counts as unmodified.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        if (!cell || type == TBaseTableItem::OnTyping || type == TBaseTableItem::WhenCurrent)
            endEdit(row, col, false, m_editMode != Editing);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers != Qt::NoModifier)
            break;
        // A combo edited when current commits but stays on its cell, while the other kinds go on
        // to activateNextCell.
        if (!cell || type == TBaseTableItem::OnTyping || (combo && type == TBaseTableItem::WhenCurrent))
            endEdit(row, col, true, m_editMode != Editing);
        if (!combo)
            activateNextCell();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        if (event->modifiers() & Qt::ControlModifier)
            return false;
        if (!cell || type == TBaseTableItem::OnTyping)
            endEdit(row, col, true, m_editMode != Editing);
        const bool backwards = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        const int step = backwards ? -1 : 1;
        const int current = currentRow();
        // The search stays in the row and skips zero-width columns, read-only columns and disabled
        // items. From column 1, with 2 hidden and 3 read-only, Tab lands on 4; if nothing is left,
        // the current cell stays.
        for (int next = currentColumn() + step; current >= 0 && next >= 0 && next < numCols(); next += step) {
            TBaseTableItem* target = item(current, next);
            if (columnWidth(next) == 0 || isColumnReadOnly(next) || (target && !target->isEnabled()))
                continue;
            setCurrentCell(current, next);
            break;
        }
        if (!isEditing() && beginEdit(currentRow(), currentColumn(), false))
            setEditMode(Editing, currentRow(), currentColumn());
        return true;
    }
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The key goes to event() directly, because sendEvent would run it through eventFilter and
        // back into this method. The cast is needed since QWidget declares event() protected.
        if (m_editMode == Replacing || type == TBaseTableItem::WhenCurrent) {
            // The editor has them alone; the table does not move on.
            static_cast<QObject*>(cellWidget(row, col))->event(event);
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

// The receivers of ReturnPressed may move the current cell. From (4, 2), a move to (5, 2) is taken
// back because the row changed, while a move to (4, 3) stands. An edit is then opened unless one
// was already open on entry.
void TTable::activateNextCell()
{
    const bool wasEditing = isEditing();
    const int row = m_ownRow;
    const int col = m_ownCol;
    emit ReturnPressed(row, col);
    if (m_ownRow != row) {
        setCurrentCell(row, col);
    } else if (m_tmpItems && m_ownCol == col) {
        MoveToNeighbourAndBack(row, col);
    }
    if (!wasEditing && !isEditing()) {
        if (beginEdit(m_ownRow, m_ownCol, false))
            setEditMode(Editing, m_ownRow, m_ownCol);
    }
}

// Leaves the cell and returns, so that whatever follows a change of the current cell happens for
// it. The neighbours are tried right, left, below, above; a table of one cell has none and nothing
// moves.
void TTable::MoveToNeighbourAndBack(int row, int col)
{
    if (col + 1 < numCols())
        setCurrentCell(row, col + 1);
    else if (col > 0)
        setCurrentCell(row, col - 1);
    else if (row + 1 < numRows())
        setCurrentCell(row + 1, col);
    else if (row > 0)
        setCurrentCell(row - 1, col);
    if (m_ownRow != row || m_ownCol != col)
        setCurrentCell(row, col);
}

void TTable::keyPressEvent(QKeyEvent* event)
{
    const int row = currentRow();
    const int col = currentColumn();
    // Shift is allowed because capitals need it; Ctrl and Alt combinations go to the base class.
    const bool plainText = !event->text().isEmpty() && event->text().at(0).isPrint()
                           && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (row >= 0 && col >= 0 && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        activateNextCell();
        return;
    }
    if (row >= 0 && col >= 0 && plainText && !isEditing()) {
        // A table of short-lived items decides on the owner's item for the
        // cell, exactly as a table that keeps it.
        TBaseTableItem* cell = m_tmpItems ? FetchTemporaryItem(row, col) : item(row, col);
        // Typing on a read-only cell ends here and does not reach the view's keyboard search,
        // which could move the current cell.
        if (cell && cell->editType() == TBaseTableItem::Never)
            return;
        const bool replace = cell ? cell->isReplaceable() : true;
        QWidget* editor = beginEdit(row, col, replace);
        if (editor)
            setEditMode(replace ? Replacing : Editing, row, col);
        else if (isEditing())
            editor = cellWidget(m_editRow, m_editCol);
        // The key that opened the editor is passed on, or the first character would be lost:
        // typing 7 over a replaceable 123 leaves 7 in the editor.
        if (editor) {
            QWidget* target = editor->focusProxy() ? editor->focusProxy() : editor;
            QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
            QApplication::sendEvent(target, &copy);
        }
        return;
    }
    QTableView::keyPressEvent(event);
}

void TTable::keyReleaseEvent(QKeyEvent* event)
{
    QTableView::keyReleaseEvent(event);
    ApplyEntryRowRule();
}

// ---- mouse ----

void TTable::mousePressEvent(QMouseEvent* event)
{
    const int row = rowAt(event->pos().y());
    const int col = columnAt(event->pos().x());
    const int formerColumn = currentColumn();
    // The old edit is committed before the base class moves the current cell, and the press opens
    // the new cell at once.
    if (!m_tmpItems) {
        FinishEditing(true);
        QTableView::mousePressEvent(event);
        if (beginEdit(currentRow(), currentColumn(), false))
            setEditMode(Editing, currentRow(), currentColumn());
        return;
    }
    if (isEditing()) {
        if (row == m_editRow && col == m_editCol) {
            event->ignore();
            return;
        }
        FinishEditing(true);
    } else if (row != currentRow() || col != currentColumn()) {
        // No editor is open, but the cell being left may still hold a short-lived item, which this
        // commits and clears.
        endEdit(currentRow(), currentColumn(), true, true);
    }
    if (IsCellInside(row, col) && !item(row, col) && !cellWidget(row, col)) {
        if (TBaseTableItem* answer = RequestItem(row, col, true)) {
            answer->SetTemporary(true);
            setItem(row, col, answer);
        }
    }
    QTableView::mousePressEvent(event);
    KeepCurrentColumnVisible(formerColumn);
}

void TTable::mouseMoveEvent(QMouseEvent* event)
{
    const int row = rowAt(event->pos().y());
    const int col = columnAt(event->pos().x());
    // columnAt gives -1 beside the last column. Dragging there or over a hidden column in the
    // current row leaves the current cell alone.
    if (row == currentRow() && (col < 0 || columnWidth(col) == 0))
        return;
    const int formerColumn = currentColumn();
    QTableView::mouseMoveEvent(event);
    KeepCurrentColumnVisible(formerColumn);
}

// Returns to the former column, in the new row, when the current cell landed in a hidden column or
// in none. A former column that is itself hidden is no way back.
void TTable::KeepCurrentColumnVisible(int formerColumn)
{
    if (formerColumn < 0 || formerColumn >= numCols() || columnWidth(formerColumn) < 1)
        return;
    const int now = currentColumn();
    if (now < 0 || columnWidth(now) == 0)
        setCurrentCell(currentRow(), formerColumn);
}

void TTable::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    const int row = rowAt(event->pos().y());
    const int col = columnAt(event->pos().x());
    // A press belonging to the double click may already have opened an edit, which is left as it
    // is.
    if (!IsCellInside(row, col) || isEditing())
        return;
    TBaseTableItem* cell = item(row, col);
    if (cell && !cell->isEnabled())
        return;
    if (beginEdit(row, col, false))
        setEditMode(Editing, row, col);
}
