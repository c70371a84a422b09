/*
 * Builds the id-ordered list that scheme boxes and menus are filled from, and turns such a list
 * back into one flag per id. An id is a position in idNames, so an entry left out makes a gap and
 * never renumbers those after it.
 */
#include "dialogs/schemes/schemeentries.h"

#include "dialogs/schemes/scheme.h"

namespace {

// How many of the most recently used stored schemes a box or menu shows.
const int SchemeEntriesShown = 7;

} // namespace

QVector<SchemeEntry> SchemeEntries(const QStringList& idNames, const QStringList& ranks, const QString& unnamedText,
                                   const QString& defaultText, const QString& moreText)
{
    QVector<SchemeEntry> entries;
    entries.append({ 0, unnamedText, true });
    entries.append({ 1, defaultText, true });
    for (int id = 2; id < idNames.size(); ++id) {
        const QString text = CScheme::DisplayNameOf(idNames.at(id));
        if (text.isEmpty())
            continue;
        // indexOf gives -1 for a name missing from ranks, which keeps the entry hidden; ranks 0 to
        // 6 are shown, 7 is not.
        const int rank = ranks.indexOf(idNames.at(id));
        entries.append({ id, text, rank >= 0 && rank < SchemeEntriesShown });
    }
    entries.append({ int(idNames.size()), moreText, true });
    return entries;
}

bool IsMoreSchemesEntry(const QString& text)
{
    return text == QLatin1String("(More Schemes...)") || text == QLatin1String("(&More Schemes...)");
}

QVector<bool> ListedSchemeIds(const QVector<SchemeEntry>& entries, int count)
{
    QVector<bool> listed(count, false);
    // An id outside 0 to count - 1 is passed over, so an entry whose id equals count sets no flag.
    for (const SchemeEntry& entry : entries)
        if (entry.id >= 0 && entry.id < count)
            listed[entry.id] = true;
    return listed;
}
