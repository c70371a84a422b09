#ifndef VELORIX_DIALOGS_KORVANESCHEMEBOX_H
#define VELORIX_DIALOGS_KORVANESCHEMEBOX_H

#include "utils/combobox.h"

class CDuvarDialogData;

// The combo box of the engine's calculation schemes: "(Unnamed Scheme)" (the
// molecule's current setup), "(Default Scheme)", the stored schemes and
// "(More Schemes...)". An entry's id is its position in that list, and a
// choice is reported by id; applying it is the receiver's work.
class CKorvaneSchemeBox : public TComboBox
{
    Q_OBJECT

public:
    explicit CKorvaneSchemeBox(QWidget* parent);

    // Refills the entries; the box rests on the first one. Without setup
    // data it stays empty while no molecule is active.
    void LoadSchemes(CDuvarDialogData* data);
    int CurrentId() const { return m_currentId; }

signals:
    void ActivatedByIDSignal(int id);

protected slots:
    void ActivatedSlot(int index);

private:
    int m_currentId = -1;
};

#endif
