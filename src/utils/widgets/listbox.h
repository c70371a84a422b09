#ifndef VELORIX_UTILS_WIDGETS_LISTBOX_H
#define VELORIX_UTILS_WIDGETS_LISTBOX_H

#include <QListView>
#include <QPersistentModelIndex>
#include <QStandardItem>

// An item of a TListBox: a text with an integer id that its owner attaches
// and a visible flag. Both live in the item's data, so that items the combo
// box inserts by itself read as visible with id -1. Whether the item can be
// chosen is its enabled flag.
class TListBoxItem : public QStandardItem
{
public:
    static constexpr int IdRole = Qt::UserRole;
    static constexpr int VisibleRole = Qt::UserRole + 1;

    explicit TListBoxItem(const QString& text);

    void setVisible(bool visible);
    bool isVisible() const;
    void setId(int id);
    int id() const;
};

// A list whose items can be hidden (they take no room and keep their index),
// disabled (greyed, skipped by the keyboard) and tagged with an id; the popup
// list of TComboBox. Works on a QStandardItemModel, its own or the combo's.
class TListBox : public QListView
{
    Q_OBJECT

public:
    explicit TListBox(QWidget* parent = nullptr, const char* name = nullptr);

    void setModel(QAbstractItemModel* model) override;

    // Out-of-range indices are ignored by the setters; the getters give false
    // or -1 for them.
    void setSelectable(int index, bool enable);
    bool isSelectable(int index) const;
    void setItemVisible(int index, bool visible);
    void setAllItemsVisible(bool visible);
    bool isItemVisible(int index) const;
    void setItemId(int index, int id);
    int itemId(int index) const;
    int indexOfId(int id) const;
    int count() const;

    // Makes the item current; a disabled item passes the highlight on in the
    // direction of travel from the current item, unless it is the item under
    // the mouse pointer.
    void setCurrentItem(int index);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private slots:
    void onItemSlot(const QModelIndex& index);
    void syncRowVisibility(const QModelIndex& first, const QModelIndex& last);

private:
    QStandardItem* itemAt(int index) const;
    // The first row from start on, going by step, that can take the
    // highlight; -1 past either end.
    int nextAvailableRow(int start, int step) const;

    QPersistentModelIndex m_itemUnderMouse;
};

// The older names of the same pair; setCurrentItem(int) already goes through
// the item rules above.
using RListBoxItem = TListBoxItem;
using RListBox = TListBox;

#endif
