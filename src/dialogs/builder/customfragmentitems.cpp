#include "dialogs/builder/customfragmentitems.h"

CListViewFragmentItem::CListViewFragmentItem(QTreeWidget* parent, QTreeWidgetItem* after, const QString& name,
                                             const QString& description)
    : TListViewItem(parent, after, {QString(), name, description})
{
}

CListViewFragmentItem::CListViewFragmentItem(QTreeWidgetItem* parent, QTreeWidgetItem* after,
                                             const QString& name, const QString& description)
    : TListViewItem(parent, after, {QString(), name, description})
{
}

CListViewFragmentItem::~CListViewFragmentItem() = default;

CListViewFragmentGroupItem::CListViewFragmentGroupItem(QTreeWidget* parent, QTreeWidgetItem* after,
                                                       const QString& name)
    : TListViewItem(parent, after, {name})
{
}

CListViewFragmentGroupItem::CListViewFragmentGroupItem(QTreeWidgetItem* parent, QTreeWidgetItem* after,
                                                       const QString& name)
    : TListViewItem(parent, after, {name})
{
}

CListViewFragmentGroupItem::~CListViewFragmentGroupItem() = default;

CFragmentListView::CFragmentListView(QWidget* parent, const char* name)
    : TListView(parent, name)
{
}

CFragmentListView::~CFragmentListView() = default;

void CFragmentListView::startDrag(Qt::DropActions supportedActions)
{
    // A drop in this list arrives while the drag runs. Rows are only ever
    // offered for copying: a program that took them by a move would have the
    // list remove them behind the window's back, and the rows left would no
    // longer match their fragment files.
    Q_UNUSED(supportedActions);
    m_ownDragRunning = true;
    TListView::startDrag(Qt::CopyAction);
    m_ownDragRunning = false;
}
