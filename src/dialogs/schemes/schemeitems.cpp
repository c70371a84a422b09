/*
 * Builds the tree rows for scheme groups and for schemes by handing their texts to TListViewItem
 * as one list in column order. Each form of row has one constructor for a tree as parent and one
 * for nesting under another item. The number of strings passed is what picks between the two
 * scheme row layouts.
 */
#include "dialogs/schemes/schemeitems.h"

CListViewSchemeGroupItem::CListViewSchemeGroupItem(QTreeWidget* parent, QTreeWidgetItem* after, const QString& name)
    : TListViewItem(parent, after, { name })
{
}

CListViewSchemeGroupItem::CListViewSchemeGroupItem(QTreeWidgetItem* parent, QTreeWidgetItem* after,
                                                   const QString& name)
    : TListViewItem(parent, after, { name })
{
}

// Position 4 holds title and position 6 lastUsed, counted from 0. All the texts are QStrings, so
// two swapped arguments still compile and only show up as texts in the wrong columns.
CListViewSchemeItem::CListViewSchemeItem(QTreeWidget* parent, QTreeWidgetItem* after, const QString& group,
                                         const QString& name, const QString& keywords, const QString& link0,
                                         const QString& title, const QString& additionalInput,
                                         const QString& lastUsed)
    : TListViewItem(parent, after, { group, name, keywords, link0, title, additionalInput, lastUsed })
{
}

CListViewSchemeItem::CListViewSchemeItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, const QString& group,
                                         const QString& name, const QString& keywords, const QString& link0,
                                         const QString& title, const QString& additionalInput,
                                         const QString& lastUsed)
    : TListViewItem(parent, after, { group, name, keywords, link0, title, additionalInput, lastUsed })
{
}

// Without link0 and additionalInput, title moves up to position 3 and lastUsed to 4; code that
// reads a row by column has to know which form built it.
CListViewSchemeItem::CListViewSchemeItem(QTreeWidget* parent, QTreeWidgetItem* after, const QString& group,
                                         const QString& name, const QString& keywords, const QString& title,
                                         const QString& lastUsed)
    : TListViewItem(parent, after, { group, name, keywords, title, lastUsed })
{
}

CListViewSchemeItem::CListViewSchemeItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, const QString& group,
                                         const QString& name, const QString& keywords, const QString& title,
                                         const QString& lastUsed)
    : TListViewItem(parent, after, { group, name, keywords, title, lastUsed })
{
}
