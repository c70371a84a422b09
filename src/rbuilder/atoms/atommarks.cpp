/*
 * Keeps one mark per client for an atom, holding flags, display state, pick number and an active
 * switch, and merges them on request. Setters and the single-client queries work on one entry,
 * where a missing entry reads as zero or not shown. The queries ending in "Of" combine several
 * clients: a null list means every client in the map, whereas an empty list means none. The active
 * variants ignore switched-off marks, and their merged flags and pick number supply the label
 * text.
 */
#include "rbuilder/atoms/atommarks.h"

// Creates a default mark when the client has none. Queries use constFind instead, so merely asking
// never adds an entry.
CAtomMark& CAtomMarkMap::Entry(const BRUtil_UniqueID& client)
{
    auto it = m_Marks.find(client);
    if (it == m_Marks.end())
        it = m_Marks.insert(client, CAtomMark());
    return it.value();
}

int CAtomMarkMap::Flags(const BRUtil_UniqueID& client) const
{
    auto it = m_Marks.constFind(client);
    return it == m_Marks.constEnd() ? 0 : it->m_Flags;
}

bool CAtomMarkMap::IsMarkShown(const BRUtil_UniqueID& client) const
{
    auto it = m_Marks.constFind(client);
    return it != m_Marks.constEnd() && it->m_Active && (it->m_Flags & CAtomMark::MarkingFlags);
}

int CAtomMarkMap::DisplayState(const BRUtil_UniqueID& client) const
{
    auto it = m_Marks.constFind(client);
    return it == m_Marks.constEnd() ? 0 : it->m_DisplayState;
}

void CAtomMarkMap::SetFlag(int flag, bool on, const BRUtil_UniqueID& client)
{
    CAtomMark& mark = Entry(client);
    if (on)
        mark.m_Flags |= flag;
    else
        mark.m_Flags &= ~flag;
}

// State 0 never creates an entry. If no flags are left the whole entry goes, along with its pick
// number and active switch; otherwise only the state is reset.
void CAtomMarkMap::SetDisplayState(int state, const BRUtil_UniqueID& client)
{
    if (state != 0) {
        Entry(client).m_DisplayState = state;
        return;
    }
    auto it = m_Marks.find(client);
    if (it == m_Marks.end())
        return;
    if (it->m_Flags == 0)
        m_Marks.erase(it);
    else
        it->m_DisplayState = 0;
}

void CAtomMarkMap::SetActive(bool active, const BRUtil_UniqueID& client)
{
    auto it = m_Marks.find(client);
    // A client without a mark is ignored, so switching it on beforehand has no effect on a mark
    // added later.
    if (it != m_Marks.end())
        it->m_Active = active;
}

void CAtomMarkMap::ClearFlags(const BRUtil_UniqueID& client)
{
    if (!m_Marks.contains(client))
        return;
    // An entry that still hides the atom keeps its display state.
    if (IsDisplayStateZero(client))
        m_Marks.remove(client);
    else
        m_Marks[client].m_Flags = 0;
}

// Flags are joined bitwise: clients holding 1 and 4 give 5, and a flag shared by several appears
// once.
int CAtomMarkMap::FlagsOf(const ClientList* clients) const
{
    int flags = 0;
    if (!clients) {
        for (const CAtomMark& mark : m_Marks)
            flags |= mark.m_Flags;
        return flags;
    }
    for (const BRUtil_UniqueID& client : *clients)
        flags |= Flags(client);
    return flags;
}

int CAtomMarkMap::ActiveFlagsOf(const ClientList* clients) const
{
    int flags = 0;
    if (!clients) {
        for (const CAtomMark& mark : m_Marks) {
            if (mark.m_Active)
                flags |= mark.m_Flags;
        }
        return flags;
    }
    for (const BRUtil_UniqueID& client : *clients) {
        auto it = m_Marks.constFind(client);
        if (it != m_Marks.constEnd() && it->m_Active)
            flags |= it->m_Flags;
    }
    return flags;
}

bool CAtomMarkMap::AnyActiveWith(int flag, const ClientList* clients) const
{
    if (!clients) {
        for (const CAtomMark& mark : m_Marks) {
            if (mark.m_Active && (mark.m_Flags & flag))
                return true;
        }
        return false;
    }
    for (const BRUtil_UniqueID& client : *clients) {
        auto it = m_Marks.constFind(client);
        if (it != m_Marks.constEnd() && it->m_Active && (it->m_Flags & flag))
            return true;
    }
    return false;
}

// The first state other than 0 wins, so the order of the list sets the priority. With a null list
// it is the key order of the map.
int CAtomMarkMap::DisplayStateOf(const ClientList* clients) const
{
    if (!clients) {
        for (const CAtomMark& mark : m_Marks) {
            if (mark.m_DisplayState != 0)
                return mark.m_DisplayState;
        }
        return 0;
    }
    for (const BRUtil_UniqueID& client : *clients) {
        const int state = DisplayState(client);
        if (state != 0)
            return state;
    }
    return 0;
}

// Searches from the end, so the last client takes precedence. With a null list numbers of 0 are
// passed over, but in a given list the last client that has an entry decides even with 0: numbers
// 3 then 0 give 3 in the first case and 0 in the second.
int CAtomMarkMap::PickNumberOf(const ClientList* clients) const
{
    if (!clients) {
        for (auto it = m_Marks.constEnd(); it != m_Marks.constBegin();) {
            --it;
            if (it->m_PickNumber != 0)
                return it->m_PickNumber;
        }
        return 0;
    }
    for (int i = clients->size() - 1; i >= 0; --i) {
        auto it = m_Marks.constFind(clients->at(i));
        if (it != m_Marks.constEnd())
            return it->m_PickNumber;
    }
    return 0;
}

int CAtomMarkMap::ActivePickNumberOf(const ClientList* clients) const
{
    if (!clients) {
        for (auto it = m_Marks.constEnd(); it != m_Marks.constBegin();) {
            --it;
            if (it->m_Active && it->m_PickNumber != 0)
                return it->m_PickNumber;
        }
        return 0;
    }
    for (int i = clients->size() - 1; i >= 0; --i) {
        auto it = m_Marks.constFind(clients->at(i));
        // An inactive mark is passed over, so an earlier active client in the list can supply the
        // number.
        if (it != m_Marks.constEnd() && it->m_Active)
            return it->m_PickNumber;
    }
    return 0;
}

QString CAtomMarkMap::ActiveLabelTextOf(const ClientList* clients, int atomNumber) const
{
    // Flags are merged over the active clients while the number comes from one of them, so the two
    // need not stem from the same client.
    return MarkLabelText(ActiveFlagsOf(clients), atomNumber, ActivePickNumberOf(clients));
}

void CAtomMarkMap::ClearFlagsOf(const ClientList* clients)
{
    if (!clients) {
        // Empties the map completely, display states included, whereas the loop below goes through
        // ClearFlags, which can keep an entry for its display state.
        m_Marks.clear();
        return;
    }
    for (const BRUtil_UniqueID& client : *clients)
        ClearFlags(client);
}

void CAtomMarkMap::SetActiveOf(bool active, const ClientList* clients)
{
    if (!clients) {
        for (CAtomMark& mark : m_Marks)
            mark.m_Active = active;
        return;
    }
    for (const BRUtil_UniqueID& client : *clients)
        SetActive(active, client);
}

// The map is rebuilt because the key of an existing entry cannot be changed in place. If both
// clients have marks they end up under one key, and the one later in key order overwrites the
// other.
void CAtomMarkMap::ReplaceClient(const BRUtil_UniqueID& oldClient, const BRUtil_UniqueID& newClient)
{
    QMap<BRUtil_UniqueID, CAtomMark> replaced;
    for (auto it = m_Marks.constBegin(); it != m_Marks.constEnd(); ++it)
        replaced.insert(it.key() == oldClient ? newClient : it.key(), it.value());
    m_Marks = replaced;
}

// Joins the parts in a fixed order. Flags Selected, PickNumberShown and NAMark with atom 12 and
// pick number 3 give "12[3][NA]". Flags outside those tested here add nothing, so the text can be
// empty even when flags is not 0.
QString MarkLabelText(int flags, int atomNumber, int pickNumber)
{
    QString text;
    if (flags == 0)
        return text;
    // One test for the four flags writes the atom number once, however many of them are set.
    if (flags & (CAtomMark::Highlighted | CAtomMark::ZMatrixHighlighted | CAtomMark::LinkHighlighted
                 | CAtomMark::Selected))
        text += QString::number(atomNumber);
    if (flags & CAtomMark::PickNumberShown)
        text += QLatin1Char('[') + QString::number(pickNumber) + QLatin1Char(']');
    if (flags & CAtomMark::NAMark)
        text += QLatin1String("[NA]");
    if (flags & CAtomMark::NBMark)
        text += QLatin1String("[NB]");
    if (flags & CAtomMark::NCMark)
        text += QLatin1String("[NC]");
    if (flags & CAtomMark::LinkPartnerMark)
        text += QLatin1String("[Link]");
    return text;
}
