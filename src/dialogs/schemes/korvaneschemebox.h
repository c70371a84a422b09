#ifndef VELORIX_DIALOGS_SCHEMES_KORVANESCHEMEBOX_H
#define VELORIX_DIALOGS_SCHEMES_KORVANESCHEMEBOX_H

#include "utils/widgets/combobox.h"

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

    // Refills the entries; the box rests on the setup data's last applied
    // scheme, else on the first entry. Without setup data the active
    // molecule's is taken, and the box stays empty while there is none.
    void LoadSchemes(CDuvarDialogData* data);
    int CurrentId() const { return m_currentId; }
    // Shows the entry with the id (an unknown id changes nothing).
    void SetCurrentId(int id);

signals:
    void ActivatedByIDSignal(int id);

protected slots:
    void ActivatedSlot(int index);

private:
    int m_currentId = -1;
};

// The Korvane setup data of the active molecule; null without one.
CDuvarDialogData* ActiveKorvaneSetup();
// The id a scheme box or menu of entryCount entries rests on for the setup
// data.
int RestingSchemeId(const CDuvarDialogData* data, int entryCount);

#endif
