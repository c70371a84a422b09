#ifndef VELORIX_DIALOGS_SCHEMES_KORVANESCHEMEMENU_H
#define VELORIX_DIALOGS_SCHEMES_KORVANESCHEMEMENU_H

#include "dialogs/schemes/scheme.h"

#include <QMenu>

class QAction;

// The submenu of the engine's calculation schemes, the menu twin of
// CKorvaneSchemeBox: "(&Unnamed Scheme)", "(&Default Scheme)", the stored
// schemes and "(&More Schemes...)", numbered as the box numbers them. It
// refills itself before it shows, checks the entry whose setup equals the
// active molecule's and reports a choice by id; the receiver applies it.
class CKorvaneSchemeMenu : public QMenu
{
    Q_OBJECT

public:
    // Inserts itself into the parent menu as "Kor&vane Calculation Scheme".
    explicit CKorvaneSchemeMenu(QMenu* parent);

    int CheckedId() const { return m_checkedId; }
    // Makes the entry with the id the only checked one.
    void CheckOnly(int id);
    // The entry with the id; null when there is none.
    QAction* EntryById(int id) const;

public slots:
    void LoadSlot();

signals:
    void ActivatedByIDSignal(int id);

protected slots:
    void ActivatedSlot(QAction* entry);

private:
    int m_checkedId = -1;
    CKorvaneScheme m_defaultScheme;
    CKorvaneScheme m_unnamedScheme;
};

#endif
