#ifndef VELORIX_DIALOGS_SCHEMES_KORVANESCHEMEMENU_H
#define VELORIX_DIALOGS_SCHEMES_KORVANESCHEMEMENU_H

#include "dialogs/schemes/scheme.h"
#include "dialogs/schemes/schememenu.h"

class QAction;

// The submenu of the engine's calculation schemes, the menu twin of
// CKorvaneSchemeBox: "(&Unnamed Scheme)", "(&Default Scheme)", the stored
// schemes and "(&More Schemes...)", numbered as the box numbers them. It
// refills itself before it shows, checks the entry whose setup equals the
// active molecule's and reports a choice by id; the receiver applies it.
class CKorvaneSchemeMenu : public CSchemeMenu
{
    Q_OBJECT

public:
    // Inserts itself into the parent menu as "Kor&vane Calculation Scheme".
    explicit CKorvaneSchemeMenu(QMenu* parent);

public slots:
    void LoadSlot() override;

protected:
    bool OpensSchemeEditor(const QAction* entry) const override;

private:
    CKorvaneScheme m_defaultScheme;
    CKorvaneScheme m_unnamedScheme;
};

#endif
