#ifndef VELORIX_DIALOGS_SCHEMES_ORLEXSCHEMEBOX_H
#define VELORIX_DIALOGS_SCHEMES_ORLEXSCHEMEBOX_H

#include "dialogs/schemes/scheme.h"
#include "dialogs/schemes/schemebox.h"
#include "dialogs/schemes/schemeentries.h"

#include <QList>
#include <QVector>

class COrlexDialogData;

// The combo box of the Orlex calculation schemes, the twin of the Korvane
// box: "(Unnamed Scheme)" (the job description's own settings), "(Default
// Scheme)", the stored schemes and "(More Schemes...)", an entry's id being
// its position, a choice reported by id. The Orlex support is switched off in
// this configuration: making a box reports that, and then it works all the
// same.
class COrlexSchemeBox : public CSchemeBox
{
    Q_OBJECT

public:
    explicit COrlexSchemeBox(QWidget* parent);

    // Refills the entries and shows the one whose job equals the job
    // description's, "(Unnamed Scheme)" when none does. Without a job
    // description the active molecule's is taken, and the box stays empty
    // while there is none.
    void LoadSchemes(COrlexDialogData* data);

private:
    COrlexScheme m_defaultScheme;
    COrlexScheme m_unnamedScheme;
};

// The Orlex entries in id order, "(More Schemes...)" last; an empty group's
// entry is left out and its id skipped.
QVector<SchemeEntry> OrlexSchemeEntries(const QString& unnamedText, const QString& defaultText,
                                        const QString& moreText);

// The id of the candidate (a position in the list) whose job equals the one
// the texts describe: the scheme index's, else the previous id's, else the
// first from position 1 on; -1 when none does. Position 0 and null candidates
// are never matched.
int MatchOrlexScheme(const QString& keywords, const QString& title, const QList<const COrlexScheme*>& candidates,
                     int schemeIndex, int previousId);

// Fills a box's or menu's own records from the stored defaults and the job
// description, and matches the job description among them and the stored
// schemes (those not listed excepted): the id to show, 0 when nothing matched.
int MatchOrlexSetup(COrlexDialogData& data, COrlexScheme& defaultScheme, COrlexScheme& unnamedScheme,
                    const QVector<SchemeEntry>& entries, int previousId);

// The Orlex job description of the active molecule; null without one (and
// always in this configuration).
COrlexDialogData* ActiveOrlexSetup();

#endif
