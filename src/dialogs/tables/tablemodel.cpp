/*
 * Answers a view's questions about shape, header labels and cell text, and hands painting and
 * editing back to the table. The model stores the row and column counts and one label per column;
 * cell text is asked from the table each time it is needed. The delegate and the model both keep a
 * pointer to the same table, which is also their QObject parent. Changes of shape go through
 * SetShape, so that attached views hear of them before and after the counts change.
 */
#include "dialogs/tables/tablemodel.h"

#include "dialogs/tables/table.h"
#include "dialogs/tables/tableitems.h"

#include <QPainter>

TTableModel::TTableModel(TTable* table, int rows, int cols)
    : QAbstractTableModel(table), m_table(table), m_rows(qMax(0, rows)), m_cols(qMax(0, cols))
{
    // One label per column is the rule SetShape keeps later: m_labels.size() equals m_cols.
    // Default labels count from 1, so three columns start as "1", "2", "3".
    for (int c = 0; c < m_cols; ++c)
        m_labels.append(QString::number(c + 1));
}

int TTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a cell, and cells of a table have no children, hence 0.
    return parent.isValid() ? 0 : m_rows;
}

int TTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant TTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    return m_table->CellText(index.row(), index.column());
}

QVariant TTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    // Row numbers are computed, not stored: section 0 shows as 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < m_labels.size() ? QVariant(m_labels.at(section)) : QVariant();
}

Qt::ItemFlags TTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void TTableModel::SetShape(int rows, int cols)
{
    rows = qMax(0, rows);
    cols = qMax(0, cols);
    if (rows == m_rows && cols == m_cols)
        return;
    // Columns and rows come and go at the end, never by a reset: a reset would
    // drop the open editor, the current cell, the selection, hidden rows and
    // column widths of the cells that stay.
    if (cols > m_cols) {
        // The range is inclusive and names the new columns: growing from 3 to 5 announces 3 to 4.
        // The count and the labels must change between the begin and end calls, because views read
        // them again at the end.
        beginInsertColumns(QModelIndex(), m_cols, cols - 1);
        m_cols = cols;
        while (m_labels.size() < cols)
            m_labels.append(QString::number(m_labels.size() + 1));
        endInsertColumns();
    } else if (cols < m_cols) {
        // Shrinking from 5 to 3 removes columns 3 to 4 with their labels; if they come back later
        // they get plain numbers again.
        beginRemoveColumns(QModelIndex(), cols, m_cols - 1);
        m_cols = cols;
        while (m_labels.size() > cols)
            m_labels.removeLast();
        endRemoveColumns();
    }
    if (rows == m_rows)
        return;
    if (rows > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
}

QString TTableModel::Label(int col) const
{
    return col >= 0 && col < m_labels.size() ? m_labels.at(col) : QString();
}

void TTableModel::SetLabel(int col, const QString& label)
{
    // An unchanged label emits nothing, so repeated calls cost no header repaint.
    if (col < 0 || col >= m_labels.size() || m_labels.at(col) == label)
        return;
    m_labels[col] = label;
    emit headerDataChanged(Qt::Horizontal, col, col);
}

void TTableModel::CellChanged(int row, int col)
{
    // The model holds no cell text and can't notice a change itself; the signal makes views fetch
    // and repaint this one cell.
    const QModelIndex cell = index(row, col);
    emit dataChanged(cell, cell);
}

// ---- delegate ----

TTableDelegate::TTableDelegate(TTable* table)
    : QStyledItemDelegate(table), m_table(table)
{
}

void TTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    m_table->PaintFromView(painter, option, index);
}

QWidget* TTableDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    // The index is not looked at: the editor is the one the table has pending. With none pending
    // the null result tells the view to open no editor.
    QWidget* editor = m_table->TakePendingEditor();
    if (editor && editor->parentWidget() != parent)
        editor->setParent(parent);
    return editor;
}

void TTableDelegate::setEditorData(QWidget*, const QModelIndex&) const
{
    // The item filled its editor when it made it.
}

void TTableDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const
{
    // The table takes an editor's content itself when the edit ends.
}

void TTableDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                          const QModelIndex&) const
{
    editor->setGeometry(option.rect.adjusted(0, 0, -1, -1));
}

bool TTableDelegate::eventFilter(QObject* watched, QEvent* event)
{
    // The base class filter is not called, so Qt's own commit and close on Enter, Tab or lost
    // focus doesn't run here.
    return m_table->eventFilter(watched, event);
}

// ---- header ----

TTableHeader::TTableHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
}

void TTableHeader::PaintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    paintSection(painter, rect, logicalIndex);
    painter->restore();
}
