#ifndef VELORIX_UTILS_WIDGETS_SHOWHIDEGROUP_H
#define VELORIX_UTILS_WIDGETS_SHOWHIDEGROUP_H

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <vector>

class QEvent;
class QWidget;

// Keeps a set of tool windows (slaves) together with the window or document
// they belong to (the master): the slaves hide when the master is hidden or
// minimised and come back when it is shown, carry the group's caption and
// icon, and report their activation. Owned by its master or by the document
// whose tool windows it holds; it only watches the windows.
class CShowHideGroup : public QObject
{
    Q_OBJECT

public:
    CShowHideGroup(QObject* master, QObject* parent, const char* name = nullptr);
    explicit CShowHideGroup(QObject* parent = nullptr, const char* name = nullptr);
    ~CShowHideGroup() override;

    // The caption goes to a slave through its own invokable
    // setCaption(QString) when it has one, else it becomes the window title.
    virtual void setCaption(const QString& caption);
    virtual void setIcon(const QPixmap& icon);

    // Watches a new master (none when null) instead of the present one.
    void SetMasterWidget(QObject* master);

    // Adds a window, or refreshes one already added, then gives it the
    // caption and icon, shows and raises it. On-top slaves end above the
    // others whenever the group raises them.
    void AddSlave(QWidget* window, bool onTop = false);
    // Forgets a window; with detach it is also hidden and no longer watched.
    void Remove(QWidget* window, bool detach);
    // Hides every slave and forgets it.
    void RemoveAllSlaves();
    // Shows the slaves that the group hid; true when any was shown.
    bool ShowSlaves();
    // Hides the visible slaves; true when any was hidden.
    bool HideSlaves();
    void RaiseSlaves();
    // The slave's position in the group, -1 when absent.
    int FindSlave(QObject* window) const;

    // Writes the slaves to the debug output.
    void PrintList() const;

signals:
    void SlaveActivated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

protected slots:
    void MasterWidgetDestroyedSlot();
    void SlaveDestroyedSlot(QObject* window);

private:
    struct GroupItem
    {
        QWidget* window = nullptr;   // cleared from the list when destroyed
        bool hiddenByGroup = false;
        bool onTop = false;
    };

    void DetachMaster();
    void Unwatch(QWidget* window);
    void MasterWindowStateChanged(QEvent* event);
    void MasterShown();
    void GiveCaption(QWidget* window) const;
    bool RemoveItem(QObject* window);

    int m_filterDepth = 0;
    QPointer<QObject> m_master;
    std::vector<GroupItem> m_slaves;
    QString m_caption;
    QPixmap m_icon;
};

#endif
