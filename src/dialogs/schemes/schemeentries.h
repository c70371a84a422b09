#ifndef VELORIX_DIALOGS_SCHEMES_SCHEMEENTRIES_H
#define VELORIX_DIALOGS_SCHEMES_SCHEMEENTRIES_H

#include <QList>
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

// An engine's entries for the texts of the two fixed entries and of the
// "(More Schemes...)" entry, a box's or a menu's.
using EngineSchemeEntries = QVector<SchemeEntry> (*)(const QString& unnamedText, const QString& defaultText,
                                                     const QString& moreText);

// Whether the entry text is the one that only opens the scheme editor, in the
// box's or the menu's form.
bool IsMoreSchemesEntry(const QString& text);

// The ids the entries list; a candidate whose id is not among them cannot be
// shown and is never matched.
QVector<bool> ListedSchemeIds(const QVector<SchemeEntry>& entries, int count);

// The candidates a box or menu matches a setup among, in id order: its own
// records of the setup and of the defaults, then the stored schemes; those
// the entries do not list (an empty group's) are null.
template <typename Scheme>
QList<const Scheme*> ListedSchemeCandidates(const Scheme& unnamedScheme, const Scheme& defaultScheme,
                                            const QList<Scheme*>& stored, const QVector<SchemeEntry>& entries)
{
    QList<const Scheme*> candidates{ &unnamedScheme, &defaultScheme };
    for (const Scheme* scheme : stored)
        candidates.append(scheme);
    const QVector<bool> listed = ListedSchemeIds(entries, candidates.size());
    for (int id = 0; id < candidates.size(); ++id)
        if (!listed.at(id))
            candidates[id] = nullptr;
    return candidates;
}

// The id of the candidate whose setup equals the reference: the scheme
// index's, else the previous id's, else the first from position 1 on; -1
// when none does. Position 0 and null candidates are never matched.
template <typename Scheme, typename Setup>
int EqualSchemeId(const QList<const Scheme*>& candidates, const Setup& reference, int schemeIndex, int previousId)
{
    const auto equalAt = [&](int id) {
        return id >= 1 && id < candidates.size() && candidates.at(id)
               && candidates.at(id)->DialogData().IsEqual(reference);
    };
    if (equalAt(schemeIndex))
        return schemeIndex;
    if (equalAt(previousId))
        return previousId;
    for (int id = 1; id < candidates.size(); ++id)
        if (equalAt(id))
            return id;
    return -1;
}

#endif
