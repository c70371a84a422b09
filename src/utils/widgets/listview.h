#ifndef VELORIX_UTILS_WIDGETS_LISTVIEW_H
#define VELORIX_UTILS_WIDGETS_LISTVIEW_H

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <vector>

class QMimeData;
class QDropEvent;
class TListItemBase;

// The mouse buttons and keys held during a drag, in the program's own codes:
// left 1, right 2, middle 4, Shift 0x100, Control 0x200, Alt 0x400.
enum ButtonStateCode { LeftButtonCode = 1, RightButtonCode = 2, MidButtonCode = 4, ShiftCode = 0x100,
                       ControlCode = 0x200, AltCode = 0x400 };
int ButtonStateFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

// The program's tree list (custom fragments, atom sublist filters, calculation
// schemes). Rows are dragged as plain text that the owner supplies when the drag
// starts, plain text dropped on a row is reported by the row, and renaming
// reports its start and result and ends when the user clicks elsewhere.
class TListView : public QTreeWidget
{
    Q_OBJECT

public:
    enum RenameAction { Reject, Accept };

    explicit TListView(QWidget* parent = nullptr, const char* name = nullptr,
                       Qt::WindowFlags flags = Qt::WindowFlags());
    ~TListView() override;

    // For the handlers of DragRequestedSignal: the text the drag carries.
    void SetDragText(const QString& text);
    void SetShowGrid(bool show);
    bool ShowGrid() const { return m_showGrid; }
    void setDefaultRenameAction(RenameAction action) { m_renameAction = action; }
    RenameAction defaultRenameAction() const { return m_renameAction; }

    TListItemBase* RenamingItem() const { return m_renamingItem; }
    TListItemBase* RowOf(const QModelIndex& index) const;
    // Ends the recorded rename by the default rename action.
    void FinishPendingRename();
    // While a row handles a drop: whether the drag began in this list.
    bool DropFromThisList() const { return m_dropFromThisList; }

signals:
    void DragRequestedSignal();

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*> items) const override;
    QStringList mimeTypes() const override;
    // Rows are offered for copying only: the owner moves rows itself when
    // they land in this list.
    void startDrag(Qt::DropActions supportedActions) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

private:
    friend class TListItemBase;
    void StartInPlaceRename(TListItemBase* item, int column);
    void EndInPlaceRename(TListItemBase* item, int column, bool accept);
    TListItemBase* ItemAt(const QPoint& position) const;
    // A click anywhere but on the row being renamed ends that rename; true
    // when the click is on a row at all.
    bool EndRenameUnlessOnIt(const QPoint& pos);

    mutable QPointer<QMimeData> m_dragObject;
    TListItemBase* m_renamingItem = nullptr;
    TListItemBase* m_dragTarget = nullptr;
    bool m_showGrid = false;
    bool m_endingRename = false;
    bool m_dropFromThisList = false;
    RenameAction m_renameAction = Reject;
};

// What both kinds of row share: the yellow highlight, the focus frame switch,
// drops of plain text and the rename bookkeeping. A row belongs in a TListView.
class TListItemBase : public QObject, public QTreeWidgetItem
{
    Q_OBJECT

public:
    TListItemBase(QTreeWidget* parent, QTreeWidgetItem* after, int type);
    TListItemBase(QTreeWidgetItem* parent, QTreeWidgetItem* after, int type);
    ~TListItemBase() override;

    TListView* ListView() const { return qobject_cast<TListView*>(treeWidget()); }
    bool m_highlight = false;
    bool m_paintFocus = true;
    int DragButtons() const { return m_dragButtons; }
    int RenameColumn() const { return m_renameColumn; }
    void setRenameEnabled(int column, bool enabled);
    bool renameEnabled(int column) const;

    // Dropping: the buttons held when a drag entered the row decide.
    void dragEntered(int buttonState);
    void dragLeft() {}
    bool acceptDrop(const QMimeData* source) const;
    void dropped(QDropEvent* event);

    virtual void startRename(int column);
    virtual void okRename(int column);
    virtual void cancelRename(int column);

signals:
    void DropRequestedSignal(QTreeWidgetItem* item, const QString& text, bool leftButton);
    void RenamedSignal(QTreeWidgetItem* item, int column, const QString& oldText, const QString& newText);
    void StartRenameSignal(QTreeWidgetItem* item, int column, const QString& text);

protected:
    // Steps shared by both kinds: finish a pending rename, report the start,
    // remember the old text and record the row as renaming.
    bool BeginRename(int column);
    void RecordRename(int column);
    // Ends the rename in progress (column -1: the one being renamed), keeping
    // the text or not; the column ended, or -1 when none was in progress.
    int EndRename(int column, bool accept);

    QString m_oldText;
    int m_dragButtons = 0;
    int m_renameColumn = -1;
    std::vector<bool> m_renameEnabled;
    QPointer<TListView> m_renameList;
};

// A text row; columns may be multi-line (shown as their first line and "...",
// renamed in an "Edit ..." dialog) and framed by a grid.
class TListViewItem : public TListItemBase
{
    Q_OBJECT

public:
    TListViewItem(QTreeWidget* parent, QTreeWidgetItem* after = nullptr, const QStringList& texts = QStringList());
    TListViewItem(QTreeWidgetItem* parent, QTreeWidgetItem* after = nullptr,
                  const QStringList& texts = QStringList());

    void SetColumnMultiLine(int column, bool multiLine);
    bool ColumnMultiLine(int column) const;
    void SetColumnGrid(int column, bool grid);
    bool ColumnGrid(int column) const;
    QTreeWidgetItem* ParentItem() const { return QTreeWidgetItem::parent(); }
    // Columns outside the list are ignored and read as "".
    void setText(int column, const QString& text);
    QString text(int column) const;
    void setMultiLinesEnabled(bool enabled) { m_multiLines = enabled; }
    bool multiLinesEnabled() const { return m_multiLines; }

    // 1 a row of an engine calculation scheme, 2 of the second engine's.
    int m_schemeKind = 0;

    void startRename(int column) override;
    // The caption of the "Edit ..." dialog of a multi-line column.
    QString EditCaption(int column) const;

private:
    void Init(const QStringList& texts);
    int ColumnCount() const;

    std::vector<int> m_multiLine;
    std::vector<int> m_grid;
    bool m_multiLines = false;
};

// A check-box row; tells of each change of its state.
class TCheckListItem : public TListItemBase
{
    Q_OBJECT

public:
    TCheckListItem(QTreeWidget* parent, const QString& text);

    bool isOn() const { return checkState(0) == Qt::Checked; }
    void setOn(bool on) { setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }
    void setData(int column, int role, const QVariant& value) override;
    void cancelRename(int column) override;

signals:
    void toggled();
};

// Paints rows of a TListView: highlight, grid frames, first lines of multi-line
// columns, and no focus frame where a row asks for none.
class TListViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TListViewDelegate(TListView* view);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TListView* m_view;
};

#endif
