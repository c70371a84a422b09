/*
 * Caches the user's custom lists and calculation schemes between the registry and the rest of the
 * program, and reads the solvent names from a data file. Each list is read on first request and
 * then served from memory until a caller asks for a reload. Setters replace the cached list, write
 * it at once if asked, and then emit a change signal. A scheme is stored as one text with markers
 * between its fields, so the scheme setters first check that the text can be taken apart again
 * without loss. SaveChanges, which the destructor also runs, writes back what is loaded and
 * empties that part of the cache.
 */
#include "utils/core/persistentdata.h"

#include "dialogs/schemes/scheme.h"
#include "dialogs/setup/duvardialogdata.h"
#include "dialogs/setup/link0data.h"
#include "main/app/appregistry.h"
#include "main/app/gapp.h"
#include "main/window/appwindow.h"
#include "utils/core/messagebox.h"
#include "utils/text/jfile.h"

#include <QDateTime>
#include <QPointer>

#include <algorithm>

namespace {

// The markers are part of the stored format: changing one leaves schemes already in the registry
// unreadable. A full Duvar text is
// name_=_route_Link0_link0_Title_title_AddInp_input_LastUsed_date, an Orlex text
// name_=_keywords_Title_title_LastUsed_date. _;_ stands between whole schemes. A new marker must
// also go into HoldsMarker.
const char Equals[] = "_=_";
const char Link0Marker[] = "_Link0_";
const char TitleMarker[] = "_Title_";
const char AddInputMarker[] = "_AddInp_";
const char LastUsedMarker[] = "_LastUsed_";
const char ItemSeparator[] = "_;_";

// The QPointer turns null by itself when the object is deleted, so a later GlobalPersistentData
// makes a new object instead of returning a dangling pointer.
QPointer<CPersistentData>& PersistentDataInstance()
{
    static QPointer<CPersistentData> instance;
    return instance;
}

// Parallel lists: index i in each belongs to the same scheme, so an entry must be added to all six
// or to none.
struct DuvarLists
{
    QStringList names, routes, link0s, titles, addInputs, lastUsed;
};

struct OrlexLists
{
    QStringList names, keywords, titles, lastUsed;
};

// GetDefaultSections takes all four sections at once; only the Link0 part is used here, the other
// three are just places to receive the rest.
QString DefaultLink0Text()
{
    QString route;
    QString title;
    QString additionalInput;
    CLink0Data link0;
    CDuvarDialogData::GetDefaultSections(route, link0, title, additionalInput);
    return link0.Link0String(true, false);
}

// Piece index of text split at separator, empty pieces kept; empty when
// there is no such piece.
QString Piece(const QString& text, const char* separator, int index)
{
    return text.split(QLatin1String(separator), Qt::KeepEmptyParts).value(index);
}

// Name and rest of a packed text; false when it has no name or no rest.
bool SplitNameAndRest(const QString& packed, QString* name, QString* rest)
{
    // Skipping empty parts is what detects a missing half: "_=_route" and "name_=_" both give a
    // single piece and are refused. On false the outputs are left untouched. Text after a second
    // _=_ is not returned.
    const QStringList pieces = packed.split(QLatin1String(Equals), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return false;
    *name = pieces.at(0);
    *rest = pieces.at(1);
    return true;
}

// Accepts texts that lack some of the markers, giving each missing field an empty value, except
// Link0, which gets the default. Texts without a name or a rest are skipped, so the result can be
// shorter than the input.
DuvarLists UnpackDuvar(const QStringList& packed)
{
    DuvarLists lists;
    QString defaultLink0;
    bool haveDefault = false;
    for (const QString& text : packed) {
        QString name;
        QString rest;
        if (!SplitNameAndRest(text, &name, &rest))
            continue;
        // The default Link0 text is built once, at the first readable scheme, and not at all for
        // an empty list.
        if (!haveDefault) {
            defaultLink0 = DefaultLink0Text();
            haveDefault = true;
        }
        const bool hasLink0 = rest.contains(QLatin1String(Link0Marker));
        const bool hasTitle = rest.contains(QLatin1String(TitleMarker));
        const bool hasLastUsed = rest.contains(QLatin1String(LastUsedMarker));

        QString additionalInput;
        // The additional input is cut out first, so that the branches below need not deal with its
        // marker. From "r_Link0_l_Title_t_AddInp_a_LastUsed_d" this takes "_AddInp_a" and leaves
        // "r_Link0_l_Title_t_LastUsed_d". With no last-used marker after it, the additional input
        // runs to the end of the text.
        const int addStart = rest.indexOf(QLatin1String(AddInputMarker));
        if (addStart >= 0) {
            int addEnd = rest.indexOf(QLatin1String(LastUsedMarker), addStart);
            if (addEnd < 0)
                addEnd = rest.size();
            additionalInput = rest.mid(addStart, addEnd - addStart);
            rest.remove(addStart, addEnd - addStart);
            additionalInput.remove(QLatin1String(AddInputMarker));
        }

        QString route;
        // The default stays only when the text has no Link0 marker; a marker followed by nothing
        // gives an empty Link0 section.
        QString link0 = defaultLink0;
        QString title;
        QString lastUsed;
        // Each branch peels fields off from the left. With "r_Link0_l_Title_t_LastUsed_d" the
        // route is "r", afterLink0 is "l_Title_t_LastUsed_d", link0 is "l", afterTitle is
        // "t_LastUsed_d", and that splits into title "t" and last use "d".
        if (hasTitle && hasLink0) {
            route = Piece(rest, Link0Marker, 0);
            const QString afterLink0 = Piece(rest, Link0Marker, 1);
            link0 = Piece(afterLink0, TitleMarker, 0);
            const QString afterTitle = Piece(afterLink0, TitleMarker, 1);
            if (hasLastUsed) {
                title = Piece(afterTitle, LastUsedMarker, 0);
                lastUsed = Piece(afterTitle, LastUsedMarker, 1);
            } else {
                title = afterTitle;
            }
        } else if (hasTitle) {
            route = Piece(rest, TitleMarker, 0);
            const QString afterTitle = Piece(rest, TitleMarker, 1);
            if (hasLastUsed) {
                title = Piece(afterTitle, LastUsedMarker, 0);
                lastUsed = Piece(afterTitle, LastUsedMarker, 1);
            } else {
                title = afterTitle;
            }
        } else if (hasLink0) {
            route = Piece(rest, Link0Marker, 0);
            const QString afterLink0 = Piece(rest, Link0Marker, 1);
            if (hasLastUsed) {
                link0 = Piece(afterLink0, LastUsedMarker, 0);
                lastUsed = Piece(afterLink0, LastUsedMarker, 1);
            } else {
                link0 = afterLink0;
            }
        } else if (hasLastUsed) {
            route = Piece(rest, LastUsedMarker, 0);
            lastUsed = Piece(rest, LastUsedMarker, 1);
        } else {
            route = rest;
        }
        lists.names.append(name);
        lists.routes.append(route);
        lists.link0s.append(link0);
        lists.titles.append(title);
        lists.addInputs.append(additionalInput);
        lists.lastUsed.append(lastUsed);
    }
    return lists;
}

// Works like UnpackDuvar with fewer fields: "n_=_k_Title_t_LastUsed_d" gives n, k, t and d, while
// "n_=_k" gives the keywords "k" with an empty title and last use.
OrlexLists UnpackOrlex(const QStringList& packed)
{
    OrlexLists lists;
    for (const QString& text : packed) {
        QString name;
        QString rest;
        if (!SplitNameAndRest(text, &name, &rest))
            continue;
        const bool hasTitle = rest.contains(QLatin1String(TitleMarker));
        const bool hasLastUsed = rest.contains(QLatin1String(LastUsedMarker));
        QString keywords = rest;
        QString title;
        QString lastUsed;
        if (hasTitle) {
            keywords = Piece(rest, TitleMarker, 0);
            const QString afterTitle = Piece(rest, TitleMarker, 1);
            title = hasLastUsed ? Piece(afterTitle, LastUsedMarker, 0) : afterTitle;
            if (hasLastUsed)
                lastUsed = Piece(afterTitle, LastUsedMarker, 1);
        } else if (hasLastUsed) {
            keywords = Piece(rest, LastUsedMarker, 0);
            lastUsed = Piece(rest, LastUsedMarker, 1);
        }
        lists.names.append(name);
        lists.keywords.append(keywords);
        lists.titles.append(title);
        lists.lastUsed.append(lastUsed);
    }
    return lists;
}

// What the store gives back for the packed list: joined as one value and
// split again.
QStringList ThroughTheStore(const QStringList& packed)
{
    // Joining the whole list also brings out damage between neighbours: a last-used text ending in
    // "_;" forms an early _;_ with the separator that follows it, and the next scheme then starts
    // with a stray ";_".
    return packed.join(QLatin1String(ItemSeparator)).split(QLatin1String(ItemSeparator), Qt::SkipEmptyParts);
}

// Finds only markers lying wholly inside one field. A marker formed where a field meets the next
// separator is found by the round trip in the setters.
bool HoldsMarker(const QString& text)
{
    for (const char* marker : {Equals, Link0Marker, TitleMarker, AddInputMarker, LastUsedMarker, ItemSeparator})
        if (text.contains(QLatin1String(marker)))
            return true;
    return false;
}

// One bad scheme refuses the whole list, so the user is told once, in a box with just an OK button
// (set 1). The name is empty when no single scheme can be blamed.
void RefuseSchemes(const QString& name)
{
    report_warning_mb(QStringLiteral("Warning"),
                      QStringLiteral("The calculation schemes were not stored: the scheme \"%1\" has an empty name "
                                     "or a text holding one of _=_, _Link0_, _Title_, _AddInp_, _LastUsed_ or _;_.")
                          .arg(name),
                      1);
}

// The date of a last-used text; invalid when there is none.
QDateTime LastUsedDate(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("(Empty)"))
        return QDateTime();
    // A text that is not in Qt's text date format also gives an invalid date, and so sorts with
    // the undated entries.
    return QDateTime::fromString(text, Qt::TextDate);
}

// The names sorted most recently used first; undated entries at the end.
QStringList NamesByLastUsed(QStringList names, QStringList lastUsed)
{
    // The swaps below move a name and its date by the same index, so lists of different length
    // cannot be paired and the names come back in their given order.
    if (names.size() != lastUsed.size())
        return names;
    const int count = names.size();
    for (int i = 0; i < count; ++i) {
        QDateTime date = LastUsedDate(lastUsed.at(i));
        for (int j = i + 1; j < count; ++j) {
            const QDateTime other = LastUsedDate(lastUsed.at(j));
            // Brings the latest date of the remaining entries to place i; date follows whatever
            // now stands there. With A undated, B 2020 and C 2021, the first pass gives B, A, C
            // and then C, A, B; the second moves B before the undated A, ending in C, B, A.
            if (other.isValid() && (!date.isValid() || other > date)) {
                names.swapItemsAt(i, j);
                lastUsed.swapItemsAt(i, j);
                date = other;
            }
        }
    }
    return names;
}

} // namespace

CPersistentData::CPersistentData(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("persistent_data"));
}

CPersistentData::~CPersistentData()
{
    // The last save happens here, so the registry must still be usable when this object is
    // destroyed.
    SaveChanges();
    // Forget the instance while the object is still whole.
    if (PersistentDataInstance() == this)
        globalDestroyed();
}

void CPersistentData::globalDestroyed()
{
    qWarning("Destroying CPersistentData");
    PersistentDataInstance() = nullptr;
}

// Creates the object on first use as a child of the application window, so destroying the window
// deletes it and thereby saves the lists.
CPersistentData* GlobalPersistentData()
{
    static int callDepth = 0;
    if (PersistentDataInstance())
        return PersistentDataInstance();
    // callDepth is above 0 only while the object is being made, before the pointer is set; a
    // nested call at that point would make a second object.
    if (callDepth != 0)
        qWarning("ASSERT: \"%s\" in %s (%d)", "callDepth == 0", __FILE__, __LINE__);
    ++callDepth;
    PersistentDataInstance() = new CPersistentData(GlobalAppWindow());
    --callDepth;
    return PersistentDataInstance();
}

// ---- simple lists ----

QStringList CPersistentData::GetCustomMethods(bool reload)
{
    // A reload replaces the cached list with the stored one, so a list set with save false and not
    // yet written is dropped. The other two simple lists behave the same way.
    if (!m_CustomMethodsLoaded || reload) {
        m_CustomMethods = GlobalAppRegistry()->ReadCustomMethods();
        m_CustomMethodsLoaded = true;
    }
    return m_CustomMethods;
}

QStringList CPersistentData::GetCustomBasis(bool reload)
{
    if (!m_CustomBasisLoaded || reload) {
        m_CustomBasis = GlobalAppRegistry()->ReadCustomBasis();
        m_CustomBasisLoaded = true;
        m_CustomBasisNotice = true;
    }
    return m_CustomBasis;
}

QStringList CPersistentData::GetExternalJobCommands(bool reload)
{
    if (!m_JobCommandsLoaded || reload) {
        m_JobCommands = GlobalAppRegistry()->ReadJobCommands();
        m_JobCommandsLoaded = true;
    }
    return m_JobCommands;
}

// Marking the list as loaded keeps the next getter from reading the registry over it. With save
// false the write is only put off: SaveChanges writes every loaded list. The signal comes last, so
// a slot that asks for the list gets the new one.
void CPersistentData::SetCustomMethods(const QStringList& list, bool save)
{
    m_CustomMethods = list;
    m_CustomMethodsLoaded = true;
    m_CustomMethodsMark = true;
    if (save)
        GlobalAppRegistry()->WriteCustomMethods(m_CustomMethods);
    emit CustomMethodsChanged();
}

void CPersistentData::SetCustomBasis(const QStringList& list, bool save)
{
    m_CustomBasis = list;
    m_CustomBasisLoaded = true;
    m_CustomBasisNotice = true;
    if (save)
        GlobalAppRegistry()->WriteCustomBasis(m_CustomBasis);
    emit CustomBasisChanged();
}

void CPersistentData::SetExternalJobCommands(const QStringList& list, bool save)
{
    m_JobCommands = list;
    m_JobCommandsLoaded = true;
    m_JobCommandsMark = true;
    if (save)
        GlobalAppRegistry()->WriteJobCommands(m_JobCommands);
    emit ExternalJobsChanged();
}

void CPersistentData::AddUnsavedExternalJobCommand(const QString& command)
{
    // Going through the getter loads the stored commands first. Without it the list would hold
    // just the new command yet count as loaded, and SaveChanges would overwrite the stored ones.
    // The command is also noted separately so that SaveChanges can leave it out.
    QStringList list = GetExternalJobCommands(false);
    list << command;
    m_UnsavedJobCommands << command;
    SetExternalJobCommands(list, false);
}

// ---- Korvane schemes ----

void CPersistentData::LoadDuvarSchemes(bool reload)
{
    // All the Duvar getters come through here, so a single read fills the six field lists and the
    // scheme objects together.
    if (m_DuvarSchemesLoaded && !reload)
        return;
    UnpackDuvarSchemeList(GlobalAppRegistry()->ReadKorvaneSchemes());
    m_DuvarSchemesLoaded = true;
}

QStringList CPersistentData::GetDuvarSchemeNames(bool reload)
{
    LoadDuvarSchemes(reload);
    return m_DuvarNames;
}

QStringList CPersistentData::GetDuvarSchemeRoutes(bool reload)
{
    LoadDuvarSchemes(reload);
    return m_DuvarRoutes;
}

QStringList CPersistentData::GetDuvarSchemeLink0s(bool reload)
{
    LoadDuvarSchemes(reload);
    return m_DuvarLink0s;
}

QStringList CPersistentData::GetDuvarSchemeTitles(bool reload)
{
    LoadDuvarSchemes(reload);
    return m_DuvarTitles;
}

QStringList CPersistentData::GetDuvarSchemeAddInputs(bool reload)
{
    LoadDuvarSchemes(reload);
    return m_DuvarAddInputs;
}

QStringList CPersistentData::GetDuvarSchemeLastUsed(bool reload)
{
    LoadDuvarSchemes(reload);
    return m_DuvarLastUsed;
}

// The pointers stay owned by this object. A reload, a successful SetDuvarSchemes or SaveChanges
// destroys the schemes behind them, so callers must not keep them across those calls.
QList<CKorvaneScheme*> CPersistentData::GetDuvarSchemes(bool reload)
{
    LoadDuvarSchemes(reload);
    QList<CKorvaneScheme*> schemes;
    for (const auto& scheme : m_DuvarSchemes)
        schemes.append(scheme.get());
    return schemes;
}

// Sorts copies; the order of the cached and stored schemes does not change.
QStringList CPersistentData::GetDuvarSchemeNamesByLastUsed(bool reload)
{
    const QStringList names = GetDuvarSchemeNames(reload);
    return NamesByLastUsed(names, GetDuvarSchemeLastUsed(reload));
}

// Checks everything before touching a member: on false the cache, the registry and the listeners
// are as they were, and the user has seen a warning.
bool CPersistentData::SetDuvarSchemes(const QStringList& names, const QStringList& routes, const QStringList& link0s,
                                      const QStringList& titles, const QStringList& addInputs,
                                      const QStringList& lastUsed, bool save)
{
    // Refuse what the stored form cannot give back, rather than lose it on
    // the next load.
    const int count = names.size();
    // Must come before the loop, which reads all six lists with at() up to the length of names.
    if (routes.size() != count || link0s.size() != count || titles.size() != count || addInputs.size() != count
        || lastUsed.size() != count) {
        qWarning("CPersistentData::SetDuvarSchemes:  lists of unequal length refused");
        RefuseSchemes(QString());
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (names.at(i).isEmpty() || HoldsMarker(names.at(i)) || HoldsMarker(routes.at(i))
            || HoldsMarker(link0s.at(i)) || HoldsMarker(titles.at(i)) || HoldsMarker(addInputs.at(i))
            || HoldsMarker(lastUsed.at(i))) {
            RefuseSchemes(names.at(i));
            return false;
        }
    }
    // Packs and unpacks the lists as a trial, to catch markers formed across a seam. The name
    // "a_=" holds no marker, but packed it begins "a_=_=_", which splits at the first _=_ and
    // gives back the name "a".
    const DuvarLists back = UnpackDuvar(ThroughTheStore(PackedDuvarSchemeList(names, routes, link0s, titles,
                                                                                addInputs, lastUsed)));
    if (back.names != names || back.routes != routes || back.link0s != link0s || back.titles != titles
        || back.addInputs != addInputs || back.lastUsed != lastUsed) {
        // Looks for the first name that did not come back. When all of them did, bad ends at
        // count, where value() gives an empty name instead of reading past the end.
        int bad = 0;
        while (bad < back.names.size() && bad < count && back.names.at(bad) == names.at(bad))
            ++bad;
        RefuseSchemes(names.value(bad));
        return false;
    }

    m_DuvarNames = names;
    m_DuvarRoutes = routes;
    m_DuvarLink0s = link0s;
    m_DuvarTitles = titles;
    m_DuvarAddInputs = addInputs;
    m_DuvarLastUsed = lastUsed;
    m_DuvarSchemesLoaded = true;
    // The objects are rebuilt before the signal, so slots that call GetDuvarSchemes see the new
    // schemes.
    RebuildDuvarSchemes();
    if (save)
        GlobalAppRegistry()->WriteKorvaneSchemes(
            PackedDuvarSchemeList(names, routes, link0s, titles, addInputs, lastUsed));
    emit DuvarSchemesChanged();
    return true;
}

QStringList CPersistentData::PackedDuvarSchemeList(const QStringList& names, const QStringList& routes,
                                                   const QStringList& link0s, const QStringList& titles,
                                                   const QStringList& addInputs, const QStringList& lastUsed) const
{
    // With unequal lists only the schemes complete in all six are packed, the rest are left out
    // and a warning is logged. The field order must match the one UnpackDuvar expects.
    const int count = std::min({names.size(), routes.size(), link0s.size(), titles.size(), addInputs.size(),
                                lastUsed.size()});
    QStringList packed;
    for (int i = 0; i < count; ++i)
        packed.append(names.at(i) + QLatin1String(Equals) + routes.at(i) + QLatin1String(Link0Marker) + link0s.at(i)
                      + QLatin1String(TitleMarker) + titles.at(i) + QLatin1String(AddInputMarker) + addInputs.at(i)
                      + QLatin1String(LastUsedMarker) + lastUsed.at(i));
    for (int other : {routes.size(), link0s.size(), titles.size(), addInputs.size(), lastUsed.size()})
        if (other != names.size()) {
            qWarning("CPersistentData::PackedDuvarSchemeList:  Inconsistency detected in build lists");
            break;
        }
    return packed;
}

void CPersistentData::UnpackDuvarSchemeList(const QStringList& packed)
{
    DuvarLists lists = UnpackDuvar(packed);
    m_DuvarNames = lists.names;
    m_DuvarRoutes = lists.routes;
    m_DuvarLink0s = lists.link0s;
    m_DuvarTitles = lists.titles;
    m_DuvarAddInputs = lists.addInputs;
    m_DuvarLastUsed = lists.lastUsed;
    RebuildDuvarSchemes();
}

// Must run after every change of the field lists, since the objects hold what they were built
// with. Clearing first destroys the old objects; value() fills in an empty text where a list is
// shorter than the routes.
void CPersistentData::RebuildDuvarSchemes()
{
    m_DuvarSchemes.clear();
    for (int i = 0; i < m_DuvarRoutes.size(); ++i)
        m_DuvarSchemes.push_back(std::make_unique<CKorvaneScheme>(
            m_DuvarNames.value(i), m_DuvarRoutes.at(i), m_DuvarLink0s.value(i), m_DuvarTitles.value(i),
            m_DuvarAddInputs.value(i), m_DuvarLastUsed.value(i)));
}

// ---- Orlex schemes ----

void CPersistentData::LoadOrlexSchemes(bool reload)
{
    if (m_OrlexSchemesLoaded && !reload)
        return;
    UnpackOrlexSchemeList(GlobalAppRegistry()->ReadOrlexSchemes());
    m_OrlexSchemesLoaded = true;
}

QStringList CPersistentData::GetOrlexSchemeNames(bool reload)
{
    LoadOrlexSchemes(reload);
    return m_OrlexNames;
}

QStringList CPersistentData::GetOrlexSchemeKeywords(bool reload)
{
    LoadOrlexSchemes(reload);
    return m_OrlexKeywords;
}

QStringList CPersistentData::GetOrlexSchemeTitles(bool reload)
{
    LoadOrlexSchemes(reload);
    return m_OrlexTitles;
}

QStringList CPersistentData::GetOrlexSchemeLastUsed(bool reload)
{
    LoadOrlexSchemes(reload);
    return m_OrlexLastUsed;
}

// Ownership is as in GetDuvarSchemes: the pointers last until the next reload, successful set or
// SaveChanges.
QList<COrlexScheme*> CPersistentData::GetOrlexSchemes(bool reload)
{
    LoadOrlexSchemes(reload);
    QList<COrlexScheme*> schemes;
    for (const auto& scheme : m_OrlexSchemes)
        schemes.append(scheme.get());
    return schemes;
}

QStringList CPersistentData::GetOrlexSchemeNamesByLastUsed(bool reload)
{
    const QStringList names = GetOrlexSchemeNames(reload);
    return NamesByLastUsed(names, GetOrlexSchemeLastUsed(reload));
}

// Follows the steps of SetDuvarSchemes, with nothing changed on refusal.
bool CPersistentData::SetOrlexSchemes(const QStringList& names, const QStringList& keywords,
                                      const QStringList& titles, const QStringList& lastUsed, bool save)
{
    const int count = names.size();
    if (keywords.size() != count || titles.size() != count || lastUsed.size() != count) {
        qWarning("CPersistentData::SetOrlexSchemes:  lists of unequal length refused");
        RefuseSchemes(QString());
        return false;
    }
    for (int i = 0; i < count; ++i) {
        if (names.at(i).isEmpty() || HoldsMarker(names.at(i)) || HoldsMarker(keywords.at(i))
            || HoldsMarker(titles.at(i)) || HoldsMarker(lastUsed.at(i))) {
            RefuseSchemes(names.at(i));
            return false;
        }
    }
    // The keywords "_Title" pass the marker check, but packed they give "_Title_Title_", which
    // splits at its start into empty keywords and a title beginning "Title_"; the comparison
    // refuses them.
    const OrlexLists back = UnpackOrlex(ThroughTheStore(PackedOrlexSchemeList(names, keywords, titles, lastUsed)));
    if (back.names != names || back.keywords != keywords || back.titles != titles || back.lastUsed != lastUsed) {
        RefuseSchemes(QString());
        return false;
    }

    m_OrlexNames = names;
    m_OrlexKeywords = keywords;
    m_OrlexTitles = titles;
    m_OrlexLastUsed = lastUsed;
    m_OrlexSchemesLoaded = true;
    RebuildOrlexSchemes();
    if (save)
        GlobalAppRegistry()->WriteOrlexSchemes(PackedOrlexSchemeList(names, keywords, titles, lastUsed));
    emit OrlexSchemesChanged();
    return true;
}

QStringList CPersistentData::PackedOrlexSchemeList(const QStringList& names, const QStringList& keywords,
                                                   const QStringList& titles, const QStringList& lastUsed) const
{
    // Packs up to the shortest list, as PackedDuvarSchemeList does.
    const int count = std::min({names.size(), keywords.size(), titles.size(), lastUsed.size()});
    QStringList packed;
    for (int i = 0; i < count; ++i)
        packed.append(names.at(i) + QLatin1String(Equals) + keywords.at(i) + QLatin1String(TitleMarker)
                      + titles.at(i) + QLatin1String(LastUsedMarker) + lastUsed.at(i));
    for (int other : {keywords.size(), titles.size(), lastUsed.size()})
        if (other != names.size()) {
            qWarning("CPersistentData::PackedOrlexSchemeList:  Inconsistency detected in build lists");
            break;
        }
    return packed;
}

void CPersistentData::UnpackOrlexSchemeList(const QStringList& packed)
{
    OrlexLists lists = UnpackOrlex(packed);
    m_OrlexNames = lists.names;
    m_OrlexKeywords = lists.keywords;
    m_OrlexTitles = lists.titles;
    m_OrlexLastUsed = lists.lastUsed;
    RebuildOrlexSchemes();
}

void CPersistentData::RebuildOrlexSchemes()
{
    m_OrlexSchemes.clear();
    for (int i = 0; i < m_OrlexKeywords.size(); ++i)
        m_OrlexSchemes.push_back(std::make_unique<COrlexScheme>(m_OrlexNames.value(i), m_OrlexKeywords.at(i),
                                                                m_OrlexTitles.value(i), m_OrlexLastUsed.value(i)));
}

// ---- solvents ----

QStringList CPersistentData::GetSolventNames(bool reload)
{
    if (m_SolventsLoaded && !reload)
        return m_SolventNames;
    m_SolventNames.clear();
    // Set before the file is tried, so a missing directory or file gives an empty list that is
    // kept until a caller asks for a reload.
    m_SolventsLoaded = true;
    if (GApp::OrlexExeDir().isEmpty())
        return m_SolventNames;
    JFile file(GApp::AppDataDir() + QStringLiteral("/solvent.data"));
    if (!file.open(QIODevice::ReadOnly))
        return m_SolventNames;
    char line[512];
    if (file.readLine(line, sizeof line) <= 0) {
        file.close();
        return m_SolventNames;
    }
    // The column title "IOFR" starts the column after the names.
    const int width = QString::fromLatin1(line).indexOf(QLatin1String("IOFR"), 0, Qt::CaseInsensitive);
    // The position of the title is the width of the name column. With "IOFR" at position 10, the
    // row "Water     78" is cut to its first 10 characters and trimmed to "Water". Without the
    // title there is no column to go by and the list stays empty.
    if (width >= 0) {
        while (file.readLine(line, sizeof line) > 0)
            m_SolventNames.append(QString::fromLatin1(line).left(width).trimmed());
    }
    file.close();
    return m_SolventNames;
}

// ---- saving ----

void CPersistentData::SaveChanges()
{
    CAppRegistry* registry = GlobalAppRegistry();
    if (m_CustomMethodsLoaded) {
        registry->WriteCustomMethods(m_CustomMethods);
        m_CustomMethods.clear();
        m_CustomMethodsLoaded = false;
    }
    if (m_CustomBasisLoaded) {
        registry->WriteCustomBasis(m_CustomBasis);
        m_CustomBasis.clear();
        m_CustomBasisLoaded = false;
    }
    if (m_JobCommandsLoaded) {
        // Leaves out the commands added as unsaved: with a and b cached and b unsaved, just a is
        // written. removeOne takes one copy for each, so an equal command that was in the list
        // already stays stored.
        QStringList stored = m_JobCommands;
        for (const QString& command : qAsConst(m_UnsavedJobCommands))
            stored.removeOne(command);
        registry->WriteJobCommands(stored);
        m_JobCommands.clear();
        m_JobCommandsLoaded = false;
    }
    if (m_DuvarSchemesLoaded) {
        registry->WriteKorvaneSchemes(PackedDuvarSchemeList(m_DuvarNames, m_DuvarRoutes, m_DuvarLink0s, m_DuvarTitles,
                                                            m_DuvarAddInputs, m_DuvarLastUsed));
        for (QStringList* list : {&m_DuvarNames, &m_DuvarRoutes, &m_DuvarLink0s, &m_DuvarTitles, &m_DuvarAddInputs,
                                  &m_DuvarLastUsed})
            list->clear();
        m_DuvarSchemesLoaded = false;
        // With the field lists now empty, this just destroys the scheme objects, so none outlives
        // the data it was built from.
        RebuildDuvarSchemes();
    }
    if (m_OrlexSchemesLoaded) {
        registry->WriteOrlexSchemes(
            PackedOrlexSchemeList(m_OrlexNames, m_OrlexKeywords, m_OrlexTitles, m_OrlexLastUsed));
        for (QStringList* list : {&m_OrlexNames, &m_OrlexKeywords, &m_OrlexTitles, &m_OrlexLastUsed})
            list->clear();
        m_OrlexSchemesLoaded = false;
        RebuildOrlexSchemes();
    }
}
