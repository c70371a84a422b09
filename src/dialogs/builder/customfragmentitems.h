#ifndef VELORIX_DIALOGS_BUILDER_CUSTOMFRAGMENTITEMS_H
#define VELORIX_DIALOGS_BUILDER_CUSTOMFRAGMENTITEMS_H

#include "utils/widgets/listview.h"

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

// The custom fragment window's list: knows while a drag of its own rows runs,
// so that the window acts on drops of its own selection only and never on a
// text another program drags in.
class CFragmentListView : public TListView
{
    Q_OBJECT

public:
    explicit CFragmentListView(QWidget* parent = nullptr, const char* name = nullptr);
    ~CFragmentListView() override;

    bool OwnDragRunning() const { return m_ownDragRunning; }
    // Public so that the drag can be started without a mouse.
    void startDrag(Qt::DropActions supportedActions) override;

private:
    bool m_ownDragRunning = false;
};

#endif
