#ifndef VELORIX_RBUILDER_ATOMS_ATOMMARKS_H
#define VELORIX_RBUILDER_ATOMS_ATOMMARKS_H

#include "utils/core/uniqueid.h"

#include <QList>
#include <QMap>
#include <QString>

// One client's marks on one atom: highlight, pick and label bits, a pick
// number, whether the client's marks currently count, and a display state.
struct CAtomMark
{
    enum Flag {
        Highlighted = 0x1,
        PickNumberShown = 0x2,
        ZMatrixHighlighted = 0x4,
        NAMark = 0x8,
        NBMark = 0x10,
        NCMark = 0x20,
        LinkHighlighted = 0x40,
        LinkPartnerMark = 0x80,
        BuilderPick = 0x100,
        HotAtom = 0x200,
        Selected = 0x400,
        ExtraHighlighted = 0x800,
    };
    // The bits that mark an atom; the rest only label it.
    static constexpr int MarkingFlags = Highlighted | ZMatrixHighlighted | LinkHighlighted | BuilderPick
                                        | HotAtom | Selected | ExtraHighlighted;

    int m_Flags = 0;
    int m_PickNumber = 0;
    bool m_Active = true;
    int m_DisplayState = 0; // 0 shown, 1 hidden

    bool operator==(const CAtomMark& other) const
    {
        return m_Flags == other.m_Flags && m_PickNumber == other.m_PickNumber && m_Active == other.m_Active
               && m_DisplayState == other.m_DisplayState;
    }
    bool operator!=(const CAtomMark& other) const { return !(*this == other); }
};

// The marks of one atom, per client (the atom list itself, a view, an
// editor), ordered by client identity. Copies share their body until one of
// them changes. Each client changes only its own entry; the "...Of"
// queries take a list of clients, or null for every client with an entry.
class CAtomMarkMap
{
public:
    using ClientList = QList<BRUtil_UniqueID>;

    CAtomMarkMap() = default;

    bool IsEmpty() const { return m_Marks.isEmpty(); }
    int Count() const { return m_Marks.size(); }
    bool HasEntry(const BRUtil_UniqueID& client) const { return m_Marks.contains(client); }
    bool operator==(const CAtomMarkMap& other) const { return m_Marks == other.m_Marks; }
    bool operator!=(const CAtomMarkMap& other) const { return !(*this == other); }

    // The client's entry, created with the defaults when missing.
    CAtomMark& Entry(const BRUtil_UniqueID& client);

    // One client.
    int DisplayState(const BRUtil_UniqueID& client) const;
    bool IsDisplayStateZero(const BRUtil_UniqueID& client) const { return DisplayState(client) == 0; }
    bool HasFlags(const BRUtil_UniqueID& client) const { return Flags(client) != 0; }
    bool IsHighlighted(const BRUtil_UniqueID& client) const { return Flags(client) & CAtomMark::Highlighted; }
    bool IsZMatrixHighlighted(const BRUtil_UniqueID& client) const
    {
        return Flags(client) & CAtomMark::ZMatrixHighlighted;
    }
    bool IsLinkHighlighted(const BRUtil_UniqueID& client) const { return Flags(client) & CAtomMark::LinkHighlighted; }
    bool IsBuilderPick(const BRUtil_UniqueID& client) const { return Flags(client) & CAtomMark::BuilderPick; }
    bool IsHotAtom(const BRUtil_UniqueID& client) const { return Flags(client) & CAtomMark::HotAtom; }
    bool IsSelected(const BRUtil_UniqueID& client) const { return Flags(client) & CAtomMark::Selected; }
    bool IsExtraHighlighted(const BRUtil_UniqueID& client) const
    {
        return Flags(client) & CAtomMark::ExtraHighlighted;
    }
    bool IsMarked(const BRUtil_UniqueID& client) const { return Flags(client) & CAtomMark::MarkingFlags; }
    // The client's marks count and one of them marks the atom.
    bool IsMarkShown(const BRUtil_UniqueID& client) const;

    void SetHighlighted(bool on, const BRUtil_UniqueID& client) { SetFlag(CAtomMark::Highlighted, on, client); }
    void SetPickNumberShown(bool on, const BRUtil_UniqueID& client)
    {
        SetFlag(CAtomMark::PickNumberShown, on, client);
    }
    void SetZMatrixHighlight(bool on, const BRUtil_UniqueID& client)
    {
        SetFlag(CAtomMark::ZMatrixHighlighted, on, client);
    }
    void SetNAMark(bool on, const BRUtil_UniqueID& client) { SetFlag(CAtomMark::NAMark, on, client); }
    void SetNBMark(bool on, const BRUtil_UniqueID& client) { SetFlag(CAtomMark::NBMark, on, client); }
    void SetNCMark(bool on, const BRUtil_UniqueID& client) { SetFlag(CAtomMark::NCMark, on, client); }
    void SetLinkHighlight(bool on, const BRUtil_UniqueID& client) { SetFlag(CAtomMark::LinkHighlighted, on, client); }
    void SetLinkPartnerMark(bool on, const BRUtil_UniqueID& client)
    {
        SetFlag(CAtomMark::LinkPartnerMark, on, client);
    }
    void SetBuilderPick(bool on, const BRUtil_UniqueID& client) { SetFlag(CAtomMark::BuilderPick, on, client); }
    void SetHotAtom(bool on, const BRUtil_UniqueID& client) { SetFlag(CAtomMark::HotAtom, on, client); }
    void SetSelected(bool on, const BRUtil_UniqueID& client) { SetFlag(CAtomMark::Selected, on, client); }
    void SetExtraHighlight(bool on, const BRUtil_UniqueID& client)
    {
        SetFlag(CAtomMark::ExtraHighlighted, on, client);
    }
    void SetPickNumber(int number, const BRUtil_UniqueID& client) { Entry(client).m_PickNumber = number; }
    void SetDisplayState(int state, const BRUtil_UniqueID& client);
    void SetActive(bool active, const BRUtil_UniqueID& client);
    void ClearFlags(const BRUtil_UniqueID& client);

    // A list of clients (null = every client with an entry).
    int FlagsOf(const ClientList* clients = nullptr) const;
    int ActiveFlagsOf(const ClientList* clients = nullptr) const;
    bool AnyHotAtom(const ClientList* clients = nullptr) const { return FlagsOf(clients) & CAtomMark::HotAtom; }
    bool AnyBuilderPick(const ClientList* clients = nullptr) const
    {
        return FlagsOf(clients) & CAtomMark::BuilderPick;
    }
    bool AnyPickNumberShown(const ClientList* clients = nullptr) const
    {
        return FlagsOf(clients) & CAtomMark::PickNumberShown;
    }
    bool AnySelectedAndActive(const ClientList* clients = nullptr) const
    {
        return AnyActiveWith(CAtomMark::Selected, clients);
    }
    bool AnyHighlightedAndActive(const ClientList* clients = nullptr) const
    {
        return AnyActiveWith(CAtomMark::Highlighted, clients);
    }
    int DisplayStateOf(const ClientList* clients = nullptr) const;
    int PickNumberOf(const ClientList* clients = nullptr) const;
    int ActivePickNumberOf(const ClientList* clients = nullptr) const;
    QString ActiveLabelTextOf(const ClientList* clients, int atomNumber) const;
    void ClearFlagsOf(const ClientList* clients = nullptr);
    void SetActiveOf(bool active, const ClientList* clients = nullptr);

    // Moves the entry of one client to another identity (an atom list copy
    // takes over the marks the source list kept under its own identity).
    void ReplaceClient(const BRUtil_UniqueID& oldClient, const BRUtil_UniqueID& newClient);

private:
    int Flags(const BRUtil_UniqueID& client) const;
    void SetFlag(int flag, bool on, const BRUtil_UniqueID& client);
    bool AnyActiveWith(int flag, const ClientList* clients) const;

    QMap<BRUtil_UniqueID, CAtomMark> m_Marks;
};

// The label text of a set of mark flags: the atom number for the highlight
// bits, "[pick]" for the pick number, "[NA]", "[NB]", "[NC]", "[Link]".
QString MarkLabelText(int flags, int atomNumber, int pickNumber);

#endif
