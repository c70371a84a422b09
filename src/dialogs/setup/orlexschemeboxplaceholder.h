#ifndef VELORIX_DIALOGS_SETUP_ORLEXSCHEMEBOXPLACEHOLDER_H
#define VELORIX_DIALOGS_SETUP_ORLEXSCHEMEBOXPLACEHOLDER_H

#include "utils/widgets/combobox.h"

class COrlexDialogData;

// Stands in the setup dialog's scheme row until the box of the second
// engine's scheme lists exists: the same interface, and no entries, which
// is what that box shows while no molecule has second-engine settings.
class COrlexSchemeBoxPlaceholder : public TComboBox
{
    Q_OBJECT

public:
    explicit COrlexSchemeBoxPlaceholder(QWidget* parent)
        : TComboBox(false, parent, "orlex_scheme_box")
    {
        setToolTip(QStringLiteral("Orlex Calculation Scheme"));
    }

    void LoadSchemes(COrlexDialogData*) {}
    int CurrentId() const { return -1; }

signals:
    void ActivatedByIDSignal(int id);
};

#endif
