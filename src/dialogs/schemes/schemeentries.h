#ifndef VELORIX_DIALOGS_SCHEMES_SCHEMEENTRIES_H
#define VELORIX_DIALOGS_SCHEMES_SCHEMEENTRIES_H

#include <QString>
#include <QStringList>
#include <QVector>

// One entry of a scheme box or menu of either engine.
struct SchemeEntry
{
    int id;
    QString text;
    // Only the most recently used stored schemes are shown; the others keep
    // their ids hidden.
    bool shown;
};

// The entries of a box or menu in id order: the two fixed entries, the
// stored schemes of idNames from position 2 on (the stored names behind the
// two fixed ones, so that a position is an id) and the "(More Schemes...)"
// entry last, whose id is the count of idNames. An empty group's entry is
// left out and its id skipped. ranks are the stored names, most recently used
// first.
QVector<SchemeEntry> SchemeEntries(const QStringList& idNames, const QStringList& ranks, const QString& unnamedText,
                                   const QString& defaultText, const QString& moreText);

// Whether the entry text is the one that only opens the scheme editor, in the
// box's or the menu's form.
bool IsMoreSchemesEntry(const QString& text);

// The ids the entries list; a candidate whose id is not among them cannot be
// shown and is never matched.
QVector<bool> ListedSchemeIds(const QVector<SchemeEntry>& entries, int count);

#endif
