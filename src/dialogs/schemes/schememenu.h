#ifndef VELORIX_DIALOGS_SCHEMES_SCHEMEMENU_H
#define VELORIX_DIALOGS_SCHEMES_SCHEMEMENU_H

#include "dialogs/schemes/schemeentries.h"

#include <QMenu>
#include <QVector>

class QAction;

// What the scheme submenus of both engines share: checkable entries tagged
// with their scheme ids, refilled before the menu shows, and a choice
// reported by id without the menu resting on the entry that only opens the
// scheme editor. Each engine's menu fills it from its own scheme lists and
// matches its own setup data.
class CSchemeMenu : public QMenu
{
    Q_OBJECT

public:
    int CheckedId() const { return m_checkedId; }
    // Makes the entry with the id the only checked one.
    void CheckOnly(int id);
    // The entry with the id; null when there is none.
    QAction* EntryById(int id) const;

public slots:
    // Refills the menu for the active molecule.
    virtual void LoadSlot() = 0;

signals:
    void ActivatedByIDSignal(int id);

protected:
    // Inserts itself into the parent menu under the title.
    CSchemeMenu(QMenu* parent, const QString& title, const QString& iconName);

    // Empties the menu; the id it had checked, -1 when none.
    int ClearEntries();
    // Adds the entries the engine's list gives for the menu's texts; returns
    // them for matching.
    QVector<SchemeEntry> AddEntries(EngineSchemeEntries engineEntries);
    // Whether the entry only opens the scheme editor.
    virtual bool OpensSchemeEditor(const QAction* entry) const;

protected slots:
    void ActivatedSlot(QAction* entry);

private:
    int m_checkedId = -1;
};

#endif
