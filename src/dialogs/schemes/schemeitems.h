#ifndef VELORIX_DIALOGS_SCHEMES_SCHEMEITEMS_H
#define VELORIX_DIALOGS_SCHEMES_SCHEMEITEMS_H

#include "utils/widgets/listview.h"

// A group row of the scheme editor: the group's name in the first column.
class CListViewSchemeGroupItem : public TListViewItem
{
    Q_OBJECT

public:
    CListViewSchemeGroupItem(QTreeWidget* parent, QTreeWidgetItem* after, const QString& name);
    CListViewSchemeGroupItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, const QString& name);
};

// A scheme row of the scheme editor. Korvane rows: group (empty), name,
// route, Link 0, title, additional input, last used; Orlex rows: group,
// name, keywords, title, last used.
class CListViewSchemeItem : public TListViewItem
{
    Q_OBJECT

public:
    CListViewSchemeItem(QTreeWidget* parent, QTreeWidgetItem* after, const QString& group, const QString& name,
                        const QString& keywords, const QString& link0, const QString& title,
                        const QString& additionalInput, const QString& lastUsed);
    CListViewSchemeItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, const QString& group, const QString& name,
                        const QString& keywords, const QString& link0, const QString& title,
                        const QString& additionalInput, const QString& lastUsed);
    CListViewSchemeItem(QTreeWidget* parent, QTreeWidgetItem* after, const QString& group, const QString& name,
                        const QString& keywords, const QString& title, const QString& lastUsed);
    CListViewSchemeItem(QTreeWidgetItem* parent, QTreeWidgetItem* after, const QString& group, const QString& name,
                        const QString& keywords, const QString& title, const QString& lastUsed);
};

#endif
