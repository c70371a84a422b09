#ifndef VELORIX_UTILS_WIDGETS_ACCEL_H
#define VELORIX_UTILS_WIDGETS_ACCEL_H

#include <QKeySequence>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QShortcut>

class QWidget;

// A table of keyboard accelerators of one window, one shortcut per key, whose
// entries can be switched on and off by their key.
class TAccel : public QObject
{
    Q_OBJECT

public:
    explicit TAccel(QWidget* parent, const char* name = nullptr);
    ~TAccel() override;

    // Adds an entry for key; id < 0 picks the next free id. Returns the id, or
    // -1 when the key is empty or already in the table.
    int insertItem(const QKeySequence& key, int id = -1);
    void removeItem(int id);
    // Runs the receiver's member (a SLOT() text) when the entry's key is pressed.
    bool connectItem(int id, const QObject* receiver, const char* member);
    void setItemEnabled(int id, bool enable);
    bool isItemEnabled(int id) const;
    // The id of the entry bound to key; -1 when none.
    int findKey(const QKeySequence& key) const;
    int count() const { return m_items.size(); }

public slots:
    // Enables or disables the entry bound to key (a key code with modifiers).
    void AccelItemUpdated(int key, bool enable);

private:
    // The shortcuts are children of the window; they go with the table.
    QMap<int, QPointer<QShortcut>> m_items;
};

#endif
