#ifndef VELORIX_UTILS_ATOMFILTERDATA_H
#define VELORIX_UTILS_ATOMFILTERDATA_H

#include <QObject>
#include <QString>

class CAtom;

// The sublist filter chain of one atom list editor: which atoms its table
// shows, and the one-line summary under the table. The chain is still empty
// (no filter is defined yet), so every atom passes.
class CAtomFilterData : public QObject
{
    Q_OBJECT

public:
    explicit CAtomFilterData(QObject* parent = nullptr) : QObject(parent) {}

    // True when at least one filter is enabled and has a descriptor.
    bool HasActiveFilter() const { return false; }
    // True when no filter is enabled, else when the chain keeps the atom.
    bool Matches(const CAtom* atom) const;
    // "Active Sublist Filters:  " and the active filters' names, or "None".
    QString Description() const;

signals:
    void dataChanged();
};

#endif
