#ifndef VELORIX_DIALOGS_CUSTOMFRAGMENTITEMS_H
#define VELORIX_DIALOGS_CUSTOMFRAGMENTITEMS_H

#include "utils/listview.h"

// A fragment row of the custom fragment window: empty, name, description.
class CListViewFragmentItem : public TListViewItem
{
    Q_OBJECT

public:
    CListViewFragmentItem(QTreeWidget* parent, QTreeWidgetItem* after, const QString& name,
                          const QString& description);
    CListViewFragmentItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, const QString& name,
                          const QString& description);
    ~CListViewFragmentItem() override;
};

// A group row of the custom fragment window: the group's name ("./" for the
// library's own top group).
class CListViewFragmentGroupItem : public TListViewItem
{
    Q_OBJECT

public:
    CListViewFragmentGroupItem(QTreeWidget* parent, QTreeWidgetItem* after, const QString& name);
    CListViewFragmentGroupItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, const QString& name);
    ~CListViewFragmentGroupItem() override;
};

#endif
