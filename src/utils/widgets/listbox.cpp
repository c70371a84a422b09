/*
 * Keeps visibility, id and availability in the model's items and lets the view follow them.
 * Writing the visible flag makes the model report a data change, and syncRowVisibility turns that
 * into a hidden or shown row; the same happens for inserted rows and for a newly set model.
 * Keyboard moves and setCurrentItem look for the next row that is both enabled and shown.
 */
#include "utils/widgets/listbox.h"

#include <QStandardItemModel>

TListBoxItem::TListBoxItem(const QString& text)
    : QStandardItem(text)
{
    setEditable(false);
}

void TListBoxItem::setVisible(bool visible)
{
    setData(visible, VisibleRole);
}

bool TListBoxItem::isVisible() const
{
    const QVariant visible = data(VisibleRole);
    // An item that never had the flag set counts as visible; syncRowVisibility keeps the same
    // rule.
    return !visible.isValid() || visible.toBool();
}

void TListBoxItem::setId(int id)
{
    setData(id, IdRole);
}

int TListBoxItem::id() const
{
    const QVariant id = data(IdRole);
    return id.isValid() ? id.toInt() : -1;
}

TListBox::TListBox(QWidget* parent, const char* name)
    : QListView(parent)
{
    setObjectName(QLatin1String(name));
    // Without tracking, entered would come only while a mouse button is down, and m_itemUnderMouse
    // would lag behind the pointer.
    setMouseTracking(true);
    setModel(new QStandardItemModel(this));
    connect(this, &QListView::entered, this, &TListBox::onItemSlot);
}

void TListBox::setModel(QAbstractItemModel* newModel)
{
    // Otherwise the old model would go on calling syncRowVisibility with rows that are no longer
    // shown.
    if (model())
        disconnect(model(), nullptr, this, nullptr);
    QListView::setModel(newModel);
    if (!newModel)
        return;
    // These are connected after the base class has taken the model, so the view has handled new
    // rows before their hidden state is set.
    connect(newModel, &QAbstractItemModel::dataChanged, this, &TListBox::syncRowVisibility);
    connect(newModel, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        syncRowVisibility(model()->index(first, 0), model()->index(last, 0));
    });
    // The signals report later changes only, so rows already in the model are synchronized once
    // here.
    if (newModel->rowCount() > 0)
        syncRowVisibility(newModel->index(0, 0), newModel->index(newModel->rowCount() - 1, 0));
}

void TListBox::syncRowVisibility(const QModelIndex& first, const QModelIndex& last)
{
    for (int row = first.row(); row >= 0 && row <= last.row(); ++row) {
        const QVariant visible = model()->index(row, 0).data(TListBoxItem::VisibleRole);
        // This overwrites the row's state at every data change, so a row hidden by setRowHidden
        // alone comes back; the item's flag is what lasts.
        setRowHidden(row, visible.isValid() && !visible.toBool());
    }
}

QStandardItem* TListBox::itemAt(int index) const
{
    auto* items = qobject_cast<QStandardItemModel*>(model());
    if (!items || index < 0 || index >= items->rowCount())
        return nullptr;
    return items->item(index);
}

int TListBox::count() const
{
    return model() ? model()->rowCount() : 0;
}

void TListBox::setSelectable(int index, bool enable)
{
    if (QStandardItem* item = itemAt(index)) {
        item->setEnabled(enable);
        item->setSelectable(enable);
    }
}

bool TListBox::isSelectable(int index) const
{
    const QStandardItem* item = itemAt(index);
    // Only the enabled flag is read, although setSelectable changes both flags.
    return item && item->isEnabled();
}

void TListBox::setItemVisible(int index, bool visible)
{
    if (QStandardItem* item = itemAt(index))
        item->setData(visible, TListBoxItem::VisibleRole);
}

void TListBox::setAllItemsVisible(bool visible)
{
    for (int index = 0; index < count(); ++index)
        setItemVisible(index, visible);
}

bool TListBox::isItemVisible(int index) const
{
    return itemAt(index) && !isRowHidden(index);
}

void TListBox::setItemId(int index, int id)
{
    if (QStandardItem* item = itemAt(index))
        item->setData(id, TListBoxItem::IdRole);
}

int TListBox::itemId(int index) const
{
    const QStandardItem* item = itemAt(index);
    if (!item)
        return -1;
    const QVariant id = item->data(TListBoxItem::IdRole);
    return id.isValid() ? id.toInt() : -1;
}

int TListBox::indexOfId(int id) const
{
    // The first match wins. Looking for -1 finds the first item without an id.
    for (int index = 0; index < count(); ++index)
        if (itemId(index) == id)
            return index;
    return -1;
}

int TListBox::nextAvailableRow(int start, int step) const
{
    // step must be 1 or -1, since 0 would never leave a blocked row. With rows 2 and 3 of five
    // disabled, start 2 and step 1 give 4.
    for (int row = start; row >= 0 && row < count(); row += step)
        if (isSelectable(row) && !isRowHidden(row))
            return row;
    return -1;
}

void TListBox::setCurrentItem(int index)
{
    if (index < 0 || index >= count())
        return;
    if (isSelectable(index)) {
        setCurrentIndex(model()->index(index, 0));
        return;
    }
    const int current = currentIndex().row();
    if (current < 0 || index == current || index == m_itemUnderMouse.row())
        return;
    // With row 2 disabled and its neighbours available, going from 1 to 2 lands on 3, and going
    // from 3 to 2 lands on 1.
    const int next = nextAvailableRow(index, index > current ? 1 : -1);
    if (next >= 0)
        setCurrentIndex(model()->index(next, 0));
}

QModelIndex TListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if ((action == MoveDown || action == MoveUp) && current.isValid()) {
        const int next = nextAvailableRow(current.row() + (action == MoveDown ? 1 : -1), action == MoveDown ? 1 : -1);
        // At either end the current row is returned, so the highlight stays put instead of
        // vanishing.
        return next >= 0 ? model()->index(next, 0) : current;
    }
    return QListView::moveCursor(action, modifiers);
}

void TListBox::onItemSlot(const QModelIndex& index)
{
    // The stored index is persistent: it follows its row through insertions and turns invalid,
    // with row -1, when the row is removed.
    m_itemUnderMouse = index;
}
