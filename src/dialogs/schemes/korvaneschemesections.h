#ifndef VELORIX_DIALOGS_SCHEMES_KORVANESCHEMESECTIONS_H
#define VELORIX_DIALOGS_SCHEMES_KORVANESCHEMESECTIONS_H

#include <QString>
#include <QStringList>

class CDuvarDialogData;

// The texts of the Korvane calculation schemes by scheme id, shared by the
// receivers of a scheme box or menu (the setup dialog and the Calculate
// menu): 0 is the setup's own, 1 the stored defaults, 2 + k stored scheme k.

// "(Unnamed Scheme)", "(Default Scheme)", then the stored names: an entry's
// position is its id, and the count is the id of "(More Schemes...)".
QStringList KorvaneSchemeIdNames();

// The sections of scheme id for the setup data: Link 0 text (placeholders,
// no full paths), route, title and additional input. False, leaving the
// texts alone, when the id names no scheme.
bool KorvaneSchemeSections(int id, CDuvarDialogData& current, QString& link0, QString& route, QString& title,
                           QString& additionalInput);

#endif
