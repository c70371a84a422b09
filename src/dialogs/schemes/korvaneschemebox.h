#ifndef VELORIX_DIALOGS_SCHEMES_KORVANESCHEMEBOX_H
#define VELORIX_DIALOGS_SCHEMES_KORVANESCHEMEBOX_H

#include "dialogs/schemes/scheme.h"
#include "dialogs/schemes/schemebox.h"
#include "dialogs/schemes/schemeentries.h"

#include <QList>
#include <QVector>

class CDuvarDialogData;
class CLink0Data;

// The combo box of the engine's calculation schemes: "(Unnamed Scheme)" (the
// molecule's current setup), "(Default Scheme)", the stored schemes and
// "(More Schemes...)". An entry's id is its position in that list, and a
// choice is reported by id; applying it is the receiver's work.
class CKorvaneSchemeBox : public CSchemeBox
{
    Q_OBJECT

public:
    explicit CKorvaneSchemeBox(QWidget* parent);

    // Refills the entries and shows the one whose setup equals the setup
    // data's, "(Unnamed Scheme)" when none does. Without setup data the
    // active molecule's is taken, and the box stays empty while there is
    // none.
    void LoadSchemes(CDuvarDialogData* data);

private:
    CKorvaneScheme m_defaultScheme;
    CKorvaneScheme m_unnamedScheme;
};

// The entries in id order, "(More Schemes...)" last; an empty group's entry
// is left out and its id skipped.
QVector<SchemeEntry> KorvaneSchemeEntries(const QString& unnamedText, const QString& defaultText,
                                          const QString& moreText);

// The id of the candidate (a position in the list) whose setup equals the
// one the texts describe: the scheme index's, else the previous id's, else
// the first from position 1 on; -1 when none does. Position 0 and null
// candidates are never matched.
int MatchKorvaneScheme(const QString& route, CLink0Data& link0, const QString& title,
                       const QString& additionalInput, const QList<const CKorvaneScheme*>& candidates,
                       int schemeIndex, int previousId);

// Fills a box's or menu's own records from the engine defaults and the
// setup data, and matches the setup data among them and the stored schemes
// (those not listed excepted): the id to show, 0 when nothing matched.
int MatchKorvaneSetup(CDuvarDialogData& data, CKorvaneScheme& defaultScheme, CKorvaneScheme& unnamedScheme,
                      const QVector<SchemeEntry>& entries, int previousId);

// The Korvane setup data of the active molecule; null without one.
CDuvarDialogData* ActiveKorvaneSetup();

#endif
