#ifndef VELORIX_DIALOGS_SETUP_SETUPDIALOGPOOL_H
#define VELORIX_DIALOGS_SETUP_SETUPDIALOGPOOL_H

#include <QObject>

#include <array>

// The setup dialogs an engine's dialog factory keeps for reuse: at most Size
// wait, the last one given back handed out first. The pool only watches
// them; the factory makes them and removes those destroyed while waiting.
class CSetupDialogPool
{
public:
    enum { Size = 5 };

    int Count() const { return m_count; }
    // The last dialog given back, no longer waiting; null when none waits.
    QObject* Take();
    // Pools the dialog, or deletes it (once control is back in the event
    // loop, cut off from factory first) when the pool is full. Null and a
    // dialog already waiting are ignored.
    void Give(QObject* dialog, QObject* factory);
    // Forgets the dialog wherever it waits.
    void Remove(QObject* dialog);
    void Clear();

private:
    int m_count = 0;
    std::array<QObject*, Size> m_dialogs{};
};

#endif
