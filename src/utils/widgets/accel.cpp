/*
 * Maps ids to QShortcut objects that belong to the parent window. The window may delete them
 * before the table does, so they are held through QPointer, and code that calls a shortcut tests
 * it for null first.
 */
#include "utils/widgets/accel.h"

#include <QShortcut>
#include <QWidget>

TAccel::TAccel(QWidget* parent, const char* name)
    : QObject(parent)
{
    setObjectName(QLatin1String(name));
}

TAccel::~TAccel()
{
    // Needed when the table goes before the window, whose children the shortcuts are; deleting a
    // null pointer does nothing.
    for (const QPointer<QShortcut>& shortcut : qAsConst(m_items))
        delete shortcut.data();
}

int TAccel::insertItem(const QKeySequence& key, int id)
{
    auto* window = qobject_cast<QWidget*>(parent());
    if (!window || key.isEmpty() || findKey(key) >= 0)
        return -1;
    if (id < 0) {
        id = 0;
        // Takes the lowest gap: with 0, 1 and 3 in use the new id is 2.
        while (m_items.contains(id))
            ++id;
    } else if (m_items.contains(id)) {
        return -1;
    }
    auto* shortcut = new QShortcut(key, window);
    shortcut->setContext(Qt::WindowShortcut);
    m_items.insert(id, shortcut);
    return id;
}

void TAccel::removeItem(int id)
{
    delete m_items.take(id);
}

bool TAccel::connectItem(int id, const QObject* receiver, const char* member)
{
    QShortcut* shortcut = m_items.value(id);
    if (!shortcut)
        return false;
    return QObject::connect(shortcut, SIGNAL(activated()), receiver, member);
}

void TAccel::setItemEnabled(int id, bool enable)
{
    if (QShortcut* shortcut = m_items.value(id))
        shortcut->setEnabled(enable);
}

bool TAccel::isItemEnabled(int id) const
{
    QShortcut* shortcut = m_items.value(id);
    return shortcut && shortcut->isEnabled();
}

int TAccel::findKey(const QKeySequence& key) const
{
    for (auto item = m_items.cbegin(); item != m_items.cend(); ++item)
        if (item.value() && item.value()->key() == key)
            return item.key();
    return -1;
}

void TAccel::AccelItemUpdated(int key, bool enable)
{
    // An unknown key gives -1, which no entry has as its id, so nothing changes.
    setItemEnabled(findKey(QKeySequence(key)), enable);
}
