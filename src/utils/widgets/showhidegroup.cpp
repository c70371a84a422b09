#include "utils/core/trace.h"
#include "utils/widgets/showhidegroup.h"

#include <QDebug>
#include <QEvent>
#include <QIcon>
#include <QMetaObject>
#include <QWidget>
#include <QWindowStateChangeEvent>

CShowHideGroup::CShowHideGroup(QObject* master, QObject* parent, const char* name)
    : CShowHideGroup(parent, name)
{
    SetMasterWidget(master);
}

CShowHideGroup::CShowHideGroup(QObject* parent, const char* name)
    : QObject(parent)
{
    setObjectName(QLatin1String(name));
}

CShowHideGroup::~CShowHideGroup()
{
    // Listeners hear of the end while the group is still whole; the base
    // destructor's own notice then reaches nobody.
    emit destroyed(this);
    disconnect();
    RemoveAllSlaves();
    DetachMaster();
}

void CShowHideGroup::setCaption(const QString& caption)
{
    m_caption = caption;
    for (const GroupItem& item : m_slaves)
        GiveCaption(item.window);
}

void CShowHideGroup::GiveCaption(QWidget* window) const
{
    // setWindowTitle is not virtual: a tool window that dresses its caption
    // (a suffix of its own) offers an invokable setCaption, which gets it.
    if (window->metaObject()->indexOfMethod("setCaption(QString)") >= 0
        && QMetaObject::invokeMethod(window, "setCaption", Qt::DirectConnection, Q_ARG(QString, m_caption)))
        return;
    window->setWindowTitle(m_caption);
}

void CShowHideGroup::setIcon(const QPixmap& icon)
{
    m_icon = icon;
    for (const GroupItem& item : m_slaves)
        item.window->setWindowIcon(QIcon(icon));
}

void CShowHideGroup::DetachMaster()
{
    if (!m_master)
        return;
    disconnect(m_master, nullptr, this, nullptr);
    m_master->removeEventFilter(this);
}

void CShowHideGroup::SetMasterWidget(QObject* master)
{
    DetachMaster();
    m_master = master;
    if (!master)
        return;
    master->installEventFilter(this);
    connect(master, &QObject::destroyed, this, &CShowHideGroup::MasterWidgetDestroyedSlot);
}

void CShowHideGroup::MasterWidgetDestroyedSlot()
{
    DetachMaster();
    m_master = nullptr;
}

void CShowHideGroup::Unwatch(QWidget* window)
{
    disconnect(window, nullptr, this, nullptr);
    window->removeEventFilter(this);
}

void CShowHideGroup::AddSlave(QWidget* window, bool onTop)
{
    if (!window)
        return;
    const int index = FindSlave(window);
    if (index < 0) {
        m_slaves.push_back(GroupItem{window, false, onTop});
        connect(window, &QObject::destroyed, this, &CShowHideGroup::SlaveDestroyedSlot);
        window->installEventFilter(this);
    } else {
        m_slaves[index].hiddenByGroup = false;
        m_slaves[index].onTop = onTop;
    }

    GiveCaption(window);
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->setWindowIcon(QIcon(m_icon));
    window->raise();
}

bool CShowHideGroup::RemoveItem(QObject* window)
{
    const int index = FindSlave(window);
    if (index < 0) {
        qCDebug(VelorixTrace, "CShowHideGroup::Remove - trying to remove nonexistant item");
        return false;
    }
    m_slaves.erase(m_slaves.begin() + index);
    return true;
}

void CShowHideGroup::Remove(QWidget* window, bool detach)
{
    if (!window)
        return;
    if (detach) {
        window->hide();
        Unwatch(window);
    }
    RemoveItem(window);
}

void CShowHideGroup::RemoveAllSlaves()
{
    // Hiding runs the windows' own handlers, which may close or delete other
    // slaves: the list is emptied first and the windows are watched.
    std::vector<QPointer<QWidget>> windows;
    for (const GroupItem& item : m_slaves)
        windows.emplace_back(item.window);
    m_slaves.clear();
    for (const QPointer<QWidget>& window : windows) {
        if (!window)
            continue;
        window->hide();
        Unwatch(window);
    }
}

// The loops below go by position and look at the size each time, since a
// window's own show or hide handler may remove a slave from the group.
bool CShowHideGroup::ShowSlaves()
{
    bool shown = false;
    for (size_t i = 0; i < m_slaves.size(); ++i) {
        if (!m_slaves[i].window->isVisible() && m_slaves[i].hiddenByGroup) {
            m_slaves[i].hiddenByGroup = false;
            m_slaves[i].window->show();
            shown = true;
        }
    }
    for (size_t i = 0; i < m_slaves.size(); ++i)
        if (m_slaves[i].onTop && m_slaves[i].window->isVisible())
            m_slaves[i].window->raise();
    return shown;
}

bool CShowHideGroup::HideSlaves()
{
    bool hidden = false;
    for (size_t i = 0; i < m_slaves.size(); ++i) {
        if (m_slaves[i].window->isVisible()) {
            m_slaves[i].hiddenByGroup = true;
            m_slaves[i].window->hide();
            hidden = true;
        }
    }
    return hidden;
}

void CShowHideGroup::RaiseSlaves()
{
    for (bool onTop : {false, true})
        for (size_t i = 0; i < m_slaves.size(); ++i)
            if (m_slaves[i].onTop == onTop && m_slaves[i].window->isVisible())
                m_slaves[i].window->raise();
}

int CShowHideGroup::FindSlave(QObject* window) const
{
    for (size_t i = 0; i < m_slaves.size(); ++i)
        if (static_cast<QObject*>(m_slaves[i].window) == window)
            return int(i);
    return -1;
}

void CShowHideGroup::SlaveDestroyedSlot(QObject* window)
{
    RemoveItem(window);
}

void CShowHideGroup::PrintList() const
{
    qCDebug(VelorixTrace, "CShowHideGroup::PrintList()");
    for (const GroupItem& item : m_slaves)
        qCDebug(VelorixTrace) << "  " << item.window << "hidden by group" << item.hiddenByGroup << "on top"
                              << item.onTop;
}

void CShowHideGroup::MasterWindowStateChanged(QEvent* event)
{
    // A minimised window may get no hide event of its own here, so the
    // change of state stands for it.
    const auto* window = qobject_cast<QWidget*>(m_master.data());
    if (!window)
        return;
    const bool wasMinimized = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
    if (window->isMinimized() && !wasMinimized)
        HideSlaves();
    else if (!window->isMinimized() && wasMinimized && window->isVisible())
        ShowSlaves();
}

void CShowHideGroup::MasterShown()
{
    // A minimised master gets Show events too (showMinimized of a hidden
    // window, the window system restating its state); its slaves stay hidden
    // until it is restored.
    const auto* window = qobject_cast<QWidget*>(m_master.data());
    if (window && window->isMinimized())
        return;
    ShowSlaves();
}

bool CShowHideGroup::eventFilter(QObject* watched, QEvent* event)
{
    // Showing, hiding and raising slaves sends them events while the group
    // is still at work; those go through to their windows unexamined.
    if (++m_filterDepth > 1) {
        --m_filterDepth;
        return false;
    }

    const bool answer = QObject::eventFilter(watched, event);
    if (watched == m_master) {
        switch (event->type()) {
        case QEvent::Show: MasterShown(); break;
        case QEvent::Hide: HideSlaves(); break;
        case QEvent::WindowStateChange: MasterWindowStateChanged(event); break;
        default: break;
        }
    } else if (event->type() == QEvent::WindowActivate && FindSlave(watched) >= 0) {
        emit SlaveActivated();
    }
    --m_filterDepth;
    return answer;
}
