#ifndef VELORIX_DIALOGS_SCHEMES_ORLEXSCHEMEMENU_H
#define VELORIX_DIALOGS_SCHEMES_ORLEXSCHEMEMENU_H

#include "dialogs/schemes/scheme.h"
#include "dialogs/schemes/schememenu.h"

class COrlexDialogData;

// The submenu of the Orlex calculation schemes, the menu twin of
// COrlexSchemeBox: "(&Unnamed Scheme)", "(&Default Scheme)", the stored
// schemes and "(&More Schemes...)", numbered as the box numbers them. It
// refills itself before it shows, checks the entry whose job equals the
// active molecule's and reports a choice by id. The Orlex support is switched
// off in this configuration: making a menu reports that, and then it works
// all the same.
class COrlexSchemeMenu : public CSchemeMenu
{
    Q_OBJECT

public:
    // Inserts itself into the parent menu as "Or&lex Calculation Scheme".
    explicit COrlexSchemeMenu(QMenu* parent);

    // Refills the entries for the job description and checks the entry
    // whose job equals it; without one the menu stays empty.
    void LoadSchemes(COrlexDialogData* data);

public slots:
    // Refills the menu for the active molecule's job description.
    void LoadSlot() override;

private:
    COrlexScheme m_defaultScheme;
    COrlexScheme m_unnamedScheme;
};

#endif
