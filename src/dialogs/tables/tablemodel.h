#ifndef VELORIX_DIALOGS_TABLES_TABLEMODEL_H
#define VELORIX_DIALOGS_TABLES_TABLEMODEL_H

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStringList>
#include <QStyledItemDelegate>

class TTable;

// The model under a TTable: only its shape and header labels. Cell contents
// stay with the table and its owner, so nothing here grows with the rows.
class TTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    TTableModel(TTable* table, int rows, int cols);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void SetShape(int rows, int cols);
    QString Label(int col) const;
    void SetLabel(int col, const QString& label);
    void CellChanged(int row, int col);

private:
    TTable* m_table;
    int m_rows;
    int m_cols;
    QStringList m_labels;
};

// Paints the cells through the table and hands the table's editors to the
// view; key and focus events of an editor go to the table's own handling.
class TTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TTableDelegate(TTable* table);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TTable* m_table;
};

// The column header, which can paint one of its sections anywhere (on paper).
class TTableHeader : public QHeaderView
{
    Q_OBJECT

public:
    explicit TTableHeader(QWidget* parent);
    void PaintSection(QPainter* painter, const QRect& rect, int logicalIndex) const;
};

#endif
