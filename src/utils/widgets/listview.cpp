/*
 * Runs a tree list whose rows can be renamed, dragged and painted in special ways, with list and
 * row sharing the work. For a rename, the row holds the column and old text while the list
 * remembers which row is being renamed, so a click elsewhere or a closing editor can end it. For a
 * drag, the list tracks the row under the pointer and asks that row whether it takes the drop; the
 * row then emits a signal and its owner acts on it. The delegate draws from flags kept in the
 * rows.
 */
#include "utils/widgets/listview.h"

#include "utils/core/modalanswer.h"
#include "utils/core/trace.h"

#include <QDialog>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSizeGrip>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The two types tell these rows from plain tree items, and the casts to TListItemBase and
// TListViewItem rest on them. They must differ from each other and from types used for other rows.
const int ListViewItemType = 1001;
const int CheckListItemType = 1002;

// The first line and "...", for a text of several lines. The view shows line
// breaks as line separators.
QString FirstLine(const QString& text)
{
    for (int i = 0; i < text.size(); ++i) {
        // The text stops before the break, so "ab", a line break and "cd" give "ab...".
        if (text.at(i) == QLatin1Char('\n') || text.at(i) == QChar::LineSeparator)
            return text.left(i) + QStringLiteral("...");
    }
    return text;
}

bool IsOurRow(const QTreeWidgetItem* item)
{
    return item && (item->type() == ListViewItemType || item->type() == CheckListItemType);
}

} // namespace

int ButtonStateFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    // The codes are combined into one number, which the rows compare for equality: left button
    // with Ctrl gives LeftButtonCode | ControlCode, and Shift on top of that matches none of their
    // cases.
    int state = 0;
    if (buttons & Qt::LeftButton)
        state |= LeftButtonCode;
    if (buttons & Qt::RightButton)
        state |= RightButtonCode;
    if (buttons & Qt::MiddleButton)
        state |= MidButtonCode;
    if (modifiers & Qt::ShiftModifier)
        state |= ShiftCode;
    if (modifiers & Qt::ControlModifier)
        state |= ControlCode;
    if (modifiers & Qt::AltModifier)
        state |= AltCode;
    return state;
}

// ---- TListView ----

TListView::TListView(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QTreeWidget(parent)
{
    // Registration lets signals that carry a row pointer pass through queued connections.
    qRegisterMetaType<QTreeWidgetItem*>("QTreeWidgetItem*");
    if (name)
        setObjectName(QString::fromLatin1(name));
    if (flags)
        setWindowFlags(flags);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragEnabled(true);
    setDropIndicatorShown(false);
    // No click or key opens an editor by itself; editing starts through startRename, which checks
    // that the column may be renamed.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new TListViewDelegate(this));
}

TListView::~TListView()
{
    // The rows look at their list when they go (a rename or drag in
    // progress): they go while the list is still whole.
    clear();
}

TListItemBase* TListView::RowOf(const QModelIndex& index) const
{
    QTreeWidgetItem* row = itemFromIndex(index);
    // Rows of other types give null, so callers must be ready for a plain tree item as well as for
    // an empty place.
    return IsOurRow(row) ? static_cast<TListItemBase*>(row) : nullptr;
}

TListItemBase* TListView::ItemAt(const QPoint& position) const
{
    QTreeWidgetItem* row = itemAt(position);
    return IsOurRow(row) ? static_cast<TListItemBase*>(row) : nullptr;
}

QMimeData* TListView::mimeData(const QList<QTreeWidgetItem*>) const
{
    auto* drag = new QMimeData;
    drag->setText(QString());
    // The object must be stored before the signal goes out, because a receiver fills in the text
    // through SetDragText, which writes to it.
    m_dragObject = drag;
    emit const_cast<TListView*>(this)->DragRequestedSignal();
    return drag;
}

QStringList TListView::mimeTypes() const
{
    return {QStringLiteral("text/plain")};
}

void TListView::startDrag(Qt::DropActions)
{
    // A drop taken as a move, here or in another program, would have the
    // view remove the selected rows behind the owner's back, fixed rows too.
    QTreeWidget::startDrag(Qt::CopyAction);
}

void TListView::SetDragText(const QString& text)
{
    if (m_dragObject)
        m_dragObject->setText(text);
}

void TListView::SetShowGrid(bool show)
{
    m_showGrid = show;
    viewport()->update();
}

void TListView::FinishPendingRename()
{
    // Ending the rename clears m_renamingItem, so the row is held in a local. The -1 passed below
    // stands for whichever column is being renamed.
    TListItemBase* row = m_renamingItem;
    if (!row)
        return;
    if (m_renameAction == Accept)
        row->okRename(-1);
    else
        row->cancelRename(-1);
}

bool TListView::EndRenameUnlessOnIt(const QPoint& pos)
{
    QTreeWidgetItem* row = itemAt(pos);
    // Nothing happens when the click is on the row being renamed, or when there is neither a
    // rename nor a row. The result tells whether any row was hit: a press or release on empty
    // space is not passed on, so the selection stays as it is.
    if (row != static_cast<QTreeWidgetItem*>(m_renamingItem))
        FinishPendingRename();
    return row != nullptr;
}

void TListView::mousePressEvent(QMouseEvent* event)
{
    if (EndRenameUnlessOnIt(event->pos()))
        QTreeWidget::mousePressEvent(event);
}

void TListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (EndRenameUnlessOnIt(event->pos()))
        QTreeWidget::mouseReleaseEvent(event);
}

void TListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class is not called, so a double click does not expand a row or emit the tree's own
    // double-click signals; it can only start a rename.
    EndRenameUnlessOnIt(event->pos());
    TListItemBase* ours = ItemAt(event->pos());
    if (!ours)
        return;
    // The header takes scrolling and moved columns into account, and gives -1 to the right of the
    // last column.
    const int column = header()->logicalIndexAt(event->pos().x());
    if (column >= 0 && ours->renameEnabled(column))
        ours->startRename(column);
}

void TListView::StartInPlaceRename(TListItemBase* item, int column)
{
    // Without this flag editItem opens no editor. The flag stays set afterwards, but with no edit
    // triggers it does not let the user start an edit.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    editItem(item, column);
}

void TListView::EndInPlaceRename(TListItemBase* item, int column, bool accept)
{
    QWidget* editor = indexWidget(indexFromItem(item, column));
    // There is no editor when the text was edited in a dialog, or when the view has already closed
    // the editor and is now reporting that to the row.
    if (!editor)
        return;
    // The flag tells closeEditor that the row is ending the rename itself, so it must not end it a
    // second time.
    m_endingRename = true;
    // The text must be written to the row before closing, which discards the editor and what is in
    // it.
    if (accept)
        commitData(editor);
    closeEditor(editor, accept ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache);
    m_endingRename = false;
}

void TListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The editor goes first. The okRename or cancelRename below then reaches EndInPlaceRename,
    // finds no editor and leaves the view alone. For an accepted edit, the delegate has already
    // committed the text.
    QTreeWidget::closeEditor(editor, hint);
    if (m_endingRename || !m_renamingItem)
        return;
    // The user ended the in-place editor: Escape abandons, anything else accepts.
    if (hint == QAbstractItemDelegate::RevertModelCache)
        m_renamingItem->cancelRename(-1);
    else
        m_renamingItem->okRename(-1);
}

void TListView::dragEnterEvent(QDragEnterEvent* event)
{
    // The move handler runs first so that the row under the pointer gets dragEntered; the test
    // below may then accept what that row refused.
    dragMoveEvent(event);
    // Text is taken in whatever row the drag enters over: a drag from this
    // list starts on its own selected rows, and a refused enter would hide
    // every later move and the drop from the list.
    if (event->mimeData() && event->mimeData()->hasFormat(QStringLiteral("text/plain"))
        && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void TListView::dragMoveEvent(QDragMoveEvent* event)
{
    TListItemBase* row = ItemAt(event->pos());
    // The tree reports enter and leave for the whole view only, so the per-row calls are made here
    // when the row under the pointer changes.
    if (row != m_dragTarget) {
        if (m_dragTarget)
            m_dragTarget->dragLeft();
        // The row keeps this button state until the pointer enters it again. The call must come
        // before acceptDrop below, which reads that state.
        if (row)
            row->dragEntered(ButtonStateFlags(event->mouseButtons(), event->keyboardModifiers()));
        m_dragTarget = row;
    }
    if (row && row->acceptDrop(event->mimeData()) && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TListView::dragLeaveEvent(QDragLeaveEvent*)
{
    if (m_dragTarget)
        m_dragTarget->dragLeft();
    m_dragTarget = nullptr;
}

void TListView::dropEvent(QDropEvent* event)
{
    TListItemBase* row = ItemAt(event->pos());
    // A drop ends the drag without a leave event, so the target is forgotten here and gets no
    // dragLeft.
    m_dragTarget = nullptr;
    // The dropped text is always taken as a copy: a row that moves does so
    // itself, and a source told "moved" would delete what it sent.
    if (!row || !row->acceptDrop(event->mimeData()) || !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return;
    }
    // The drag's data is the object this list made when the drag began.
    m_dropFromThisList = event->source() == this || (m_dragObject && event->mimeData() == m_dragObject.data());
    // m_dropFromThisList holds during this call only, so a receiver of the row's signal must read
    // it there. The row is not used afterwards, since a receiver may move or delete it.
    row->dropped(event);
    m_dropFromThisList = false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void TListView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    TListItemBase* row = RowOf(index);
    // The delegate paints the cells but not the indentation in front of them, so the highlight is
    // filled in here, before the branches are drawn over it.
    if (row && row->m_highlight)
        painter->fillRect(rect, Qt::yellow);
    QTreeWidget::drawBranches(painter, rect, index);
}

// ---- rows ----

TListItemBase::TListItemBase(QTreeWidget* parent, QTreeWidgetItem* after, int type)
    : QTreeWidgetItem(parent, after, type)
{
}

TListItemBase::TListItemBase(QTreeWidgetItem* parent, QTreeWidgetItem* after, int type)
    : QTreeWidgetItem(parent, after, type)
{
}

TListItemBase::~TListItemBase()
{
    // The list forgets a row that goes while it is renamed or dragged over.
    for (TListView* list : {ListView(), m_renameList.data()}) {
        // Two lists are looked at because a row taken out of its tree during a rename no longer
        // knows that tree, while m_renameList still does. Either may be null, and usually both are
        // the same list. Without the clearing below, the list would keep a pointer to a deleted
        // row.
        if (!list)
            continue;
        if (list->m_renamingItem == this)
            list->m_renamingItem = nullptr;
        if (list->m_dragTarget == this)
            list->m_dragTarget = nullptr;
    }
}

void TListItemBase::setRenameEnabled(int column, bool enabled)
{
    if (column < 0)
        return;
    // The flags grow on demand, and a column beyond the end counts as not renamable. Enabling
    // column 2 on a new row gives three entries: false, false, true.
    if (column >= static_cast<int>(m_renameEnabled.size()))
        m_renameEnabled.resize(column + 1, false);
    m_renameEnabled[column] = enabled;
}

bool TListItemBase::renameEnabled(int column) const
{
    return column >= 0 && column < static_cast<int>(m_renameEnabled.size()) && m_renameEnabled[column];
}

void TListItemBase::dragEntered(int buttonState)
{
    m_dragButtons = buttonState;
}

bool TListItemBase::acceptDrop(const QMimeData* source) const
{
    // A drag starts on selected rows, so refusing them keeps a row from being dropped on itself.
    if (isSelected() || !source)
        return false;
    // The match is exact: left, right, or left with Ctrl. Left with Shift, for instance, is
    // refused.
    const bool buttons = m_dragButtons == LeftButtonCode || m_dragButtons == RightButtonCode
                         || m_dragButtons == (LeftButtonCode | ControlCode);
    return buttons && source->hasFormat(QStringLiteral("text/plain"));
}

void TListItemBase::dropped(QDropEvent* event)
{
    const bool buttons = m_dragButtons == LeftButtonCode || m_dragButtons == RightButtonCode
                         || m_dragButtons == (LeftButtonCode | ControlCode);
    if (!buttons || !event->mimeData() || !event->mimeData()->hasText())
        return;
    // The last argument is true for a plain left-button drag and false for the right button or
    // left with Ctrl.
    emit DropRequestedSignal(this, event->mimeData()->text(), m_dragButtons == LeftButtonCode);
}

bool TListItemBase::BeginRename(int column)
{
    // Prepares a rename but does not record it: a caller that gets true must go on to
    // RecordRename. Earlier renames are ended first, so that a list has one at a time.
    if (!renameEnabled(column))
        return false;
    TListView* list = ListView();
    // This row is still being renamed, perhaps in another column. The list's default action
    // decides how that ends; outside a list it is cancelled.
    if (m_renameColumn >= 0) {
        if (list && list->defaultRenameAction() == TListView::Accept)
            okRename(m_renameColumn);
        else
            cancelRename(m_renameColumn);
    }
    if (list && list->m_renamingItem && list->m_renamingItem != this)
        list->FinishPendingRename();
    // A receiver may still change the text, so the old text is read after the signal and includes
    // that change.
    emit StartRenameSignal(this, column, QTreeWidgetItem::text(column));
    m_oldText = QTreeWidgetItem::text(column);
    return true;
}

void TListItemBase::RecordRename(int column)
{
    m_renameColumn = column;
    // The list is stored apart from the tree the row sits in, so the rename can still be ended
    // there if the row is taken out meanwhile.
    m_renameList = ListView();
    if (m_renameList)
        m_renameList->m_renamingItem = this;
}

void TListItemBase::startRename(int column)
{
    if (!BeginRename(column))
        return;
    // The rename is recorded before the editor opens, so that closeEditor can find the row it
    // belongs to.
    RecordRename(column);
    if (m_renameList)
        m_renameList->StartInPlaceRename(this, column);
}

int TListItemBase::EndRename(int column, bool accept)
{
    // Without a rename under way the result is -1, which makes a second okRename or cancelRename
    // harmless.
    if (m_renameColumn < 0)
        return -1;
    if (column == -1)
        column = m_renameColumn;
    // The state is cleared before the editor is closed, so an okRename or cancelRename that
    // arrives during the closing finds nothing left to end.
    m_renameColumn = -1;
    TListView* list = m_renameList;
    if (list && list->m_renamingItem == this)
        list->m_renamingItem = nullptr;
    if (list)
        list->EndInPlaceRename(this, column, accept);
    return column;
}

void TListItemBase::okRename(int column)
{
    const int ended = EndRename(column, true);
    // The new text is read after EndRename has committed the editor. The signal also goes out when
    // the text did not change, and a cancelled rename sends none.
    if (ended >= 0)
        emit RenamedSignal(this, ended, m_oldText, QTreeWidgetItem::text(ended));
}

void TListItemBase::cancelRename(int column)
{
    EndRename(column, false);
}

// ---- TListViewItem ----

TListViewItem::TListViewItem(QTreeWidget* parent, QTreeWidgetItem* after, const QStringList& texts)
    : TListItemBase(parent, after, ListViewItemType)
{
    Init(texts);
}

TListViewItem::TListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, const QStringList& texts)
    : TListItemBase(parent, after, ListViewItemType)
{
    Init(texts);
}

void TListViewItem::Init(const QStringList& texts)
{
    // The flags are sized by the columns the tree has now; a column added later has no entry, so
    // its multi-line and grid settings are ignored. Five texts in a list of three columns fill
    // three, and a row made outside a tree keeps none.
    const int columns = ColumnCount();
    m_multiLine.assign(static_cast<size_t>(columns), 0);
    m_grid.assign(static_cast<size_t>(columns), 0);
    for (int column = 0; column < texts.size() && column < columns; ++column)
        QTreeWidgetItem::setText(column, texts.at(column));
}

int TListViewItem::ColumnCount() const
{
    return treeWidget() ? treeWidget()->columnCount() : 0;
}

void TListViewItem::SetColumnMultiLine(int column, bool multiLine)
{
    if (column >= 0 && column < ColumnCount() && column < static_cast<int>(m_multiLine.size()))
        m_multiLine[column] = multiLine ? 1 : 0;
}

bool TListViewItem::ColumnMultiLine(int column) const
{
    return column >= 0 && column < static_cast<int>(m_multiLine.size()) && m_multiLine[column];
}

void TListViewItem::SetColumnGrid(int column, bool grid)
{
    if (column >= 0 && column < ColumnCount() && column < static_cast<int>(m_grid.size()))
        m_grid[column] = grid ? 1 : 0;
}

bool TListViewItem::ColumnGrid(int column) const
{
    return column >= 0 && column < static_cast<int>(m_grid.size()) && m_grid[column];
}

void TListViewItem::setText(int column, const QString& text)
{
    // This hides the base function, which is not virtual, so a call through a QTreeWidgetItem
    // pointer skips the range check. Outside a tree there are no columns and the text is ignored.
    if (column >= 0 && column < ColumnCount())
        QTreeWidgetItem::setText(column, text);
}

QString TListViewItem::text(int column) const
{
    return column >= 0 && column < ColumnCount() ? QTreeWidgetItem::text(column) : QString();
}

QString TListViewItem::EditCaption(int column) const
{
    // The caption depends on m_schemeKind: 0 gives the plain form, 1 and 2 add the scheme, and
    // another value gives no caption, so the dialog's title is left unset.
    const QString header = treeWidget() && treeWidget()->headerItem() ? treeWidget()->headerItem()->text(column)
                                                                      : QString();
    const QString base = QStringLiteral("Edit \"%1\"").arg(header);
    if (m_schemeKind == 0)
        return base;
    if (m_schemeKind != 1 && m_schemeKind != 2)
        return QString();
    const QString group = ParentItem() ? ParentItem()->text(0) : QString();
    const QString engine = m_schemeKind == 1 ? QStringLiteral("Korvane") : QStringLiteral("Orlex");
    // For a parent row "A" and the text "B" in column 1, the caption ends in "A/B". The three
    // values go in with one arg call, so a "%1" inside a name is not replaced by the next value.
    return base + QStringLiteral(" for %1 Calculation Scheme \"%2/%3\"").arg(engine, group, text(1));
}

void TListViewItem::startRename(int column)
{
    qCDebug(VelorixTrace, "In startRename(%d)", column);
    if (!ColumnMultiLine(column)) {
        TListItemBase::startRename(column);
        return;
    }
    // The same preparation as for an in-place rename, so the signals and the ending of other
    // renames do not depend on how the text is edited.
    if (!BeginRename(column))
        return;
    // A multi-line text is edited in a dialog of its own, not in the row.
    RecordRename(column);
    QDialog dialog(treeWidget());
    const QString caption = EditCaption(column);
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(5, 5, 5, 5);
    auto* editor = new QTextEdit(&dialog);
    editor->setObjectName(QStringLiteral("text"));
    // Plain text keeps markup characters in the cell as they are.
    editor->setPlainText(text(column));
    layout->addWidget(editor);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&Ok"), &dialog);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), &dialog);
    // One stretch on each side centres the buttons and pushes the size grip into the corner.
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(new QSizeGrip(&dialog), 0, Qt::AlignBottom);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    dialog.resize(500, 400);
    if (ExecModal(dialog) == QDialog::Accepted) {
        // okRename reads the new text from the row, so it must be written there first. No in-place
        // editor is open, so nothing else would commit it.
        setText(column, editor->toPlainText());
        okRename(column);
    } else {
        cancelRename(column);
    }
}

// ---- TCheckListItem ----

TCheckListItem::TCheckListItem(QTreeWidget* parent, const QString& text)
    : TListItemBase(parent, nullptr, CheckListItemType)
{
    // The null preceding row given to the base class puts the new row at the top of the list,
    // above rows made earlier.
    QTreeWidgetItem::setText(0, text);
    setFlags(flags() | Qt::ItemIsUserCheckable);
    // The tree shows a check box only once a check state is set. Calling the base version directly
    // keeps toggled from being emitted for this first value.
    QTreeWidgetItem::setData(0, Qt::CheckStateRole, Qt::Unchecked);
}

void TCheckListItem::setData(int column, int role, const QVariant& value)
{
    // The state is compared before and after the write, so setting the same value again emits
    // nothing. Clicks on the box come through here as well as calls from the program.
    const QVariant before = data(column, role);
    QTreeWidgetItem::setData(column, role, value);
    if (role == Qt::CheckStateRole && before != data(column, role))
        emit toggled();
}

void TCheckListItem::cancelRename(int column)
{
    qCDebug(VelorixTrace, "In TCheckListItem::cancelRename()");
    TListItemBase::cancelRename(column);
}

// ---- painting ----

TListViewDelegate::TListViewDelegate(TListView* view)
    : QStyledItemDelegate(view), m_view(view)
{
}

QSize TListViewDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    TListItemBase* row = m_view->RowOf(index);
    auto* textRow = row && row->type() == ListViewItemType ? static_cast<TListViewItem*>(row) : nullptr;
    // Single-line cells, and rows that show all their lines, are measured in the usual way.
    if (!textRow || !textRow->ColumnMultiLine(index.column()) || textRow->multiLinesEnabled())
        return QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem shown(option);
    initStyleOption(&shown, index);
    // paint shortens the text in the same way, so the row is as high as the one line it shows.
    shown.text = FirstLine(shown.text);
    QStyle* style = shown.widget ? shown.widget->style() : m_view->style();
    return style->sizeFromContents(QStyle::CT_ItemViewItem, &shown, QSize(), shown.widget);
}

void TListViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    TListItemBase* row = m_view->RowOf(index);
    if (!row) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem shown(option);
    initStyleOption(&shown, index);
    const int column = index.column();
    // Dropping the state here removes the focus frame from the cell; keyboard focus itself is not
    // changed.
    if (!row->m_paintFocus)
        shown.state &= ~QStyle::State_HasFocus;
    if (row->m_highlight) {
        // The brush fills the cell, and the palette colour covers styles that paint from Base.
        shown.backgroundBrush = QBrush(Qt::yellow);
        shown.palette.setColor(QPalette::Base, Qt::yellow);
    }
    auto* textRow = row->type() == ListViewItemType ? static_cast<TListViewItem*>(row) : nullptr;
    // In a check row, an empty cell is not drawn as selected, so the selection shows only where
    // there is text. The highlight colour, if set, is kept.
    if (!textRow && (shown.state & QStyle::State_Selected) && shown.text.isEmpty()) {
        shown.state &= ~QStyle::State_Selected;
        if (!row->m_highlight)
            shown.backgroundBrush = shown.palette.brush(QPalette::Base);
    }
    if (textRow && textRow->ColumnMultiLine(column) && !textRow->multiLinesEnabled())
        shown.text = FirstLine(shown.text);
    QStyle* style = shown.widget ? shown.widget->style() : m_view->style();
    // The option goes straight to the style because the base class's paint would fill it from the
    // model again and lose the changes made above.
    style->drawControl(QStyle::CE_ItemViewItem, &shown, painter, shown.widget);
    if (textRow && textRow->ColumnGrid(column) && m_view->ShowGrid()) {
        const QRect cell = option.rect;
        QTreeWidgetItem* parent = textRow->ParentItem();
        // The position among the siblings decides where the bottom line goes. In a cell 20 pixels
        // high it is drawn at 20, on the edge of the next row, but at 19 for the last sibling, so
        // that it stays inside the cell.
        const int index = parent ? parent->indexOfChild(textRow) : m_view->indexOfTopLevelItem(textRow);
        const int siblings = parent ? parent->childCount() : m_view->topLevelItemCount();
        const int height = index + 1 < siblings ? cell.height() : cell.height() - 1;
        // The painter is shared with the cells drawn next, so the pen and the shifted origin must
        // be undone at the end.
        painter->save();
        painter->setPen(QPen(Qt::black, 1, Qt::SolidLine));
        painter->translate(cell.topLeft());
        const int width = cell.width();
        painter->drawLine(0, 0, width, 0);
        painter->drawLine(0, height, width, height);
        painter->drawLine(0, 0, 0, height);
        painter->drawLine(width, 0, width, height);
        painter->restore();
    }
}
