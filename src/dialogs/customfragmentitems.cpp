/*
 * Creates the two kinds of row for a fragment tree, which differ in the columns they fill: a group
 * row has its name in column 0, a fragment row leaves that empty and uses columns 1 and 2.
 */
#include "dialogs/customfragmentitems.h"

CListViewFragmentItem::CListViewFragmentItem(QTreeWidget* parent, QTreeWidgetItem* after, const QString& name,
                                             const QString& description)
    : TListViewItem(parent, after, {QString(), name, description})
{
}

// Same columns, but with a row as parent, so a fragment can sit under a group.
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
