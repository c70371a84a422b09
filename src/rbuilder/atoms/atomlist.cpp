/*
 * Owns the atoms of a structure and keeps their order, their 1-based tags and a position index in
 * step. Lookups by position or tag read the index, so code that reorders the atom vector must
 * renumber and rebuild afterwards. One pending atom lives outside the vector, and its references
 * to listed atoms have to be dropped before those atoms go. Copying first creates the atoms and
 * then translates links between them by position, so that the copy points to its own atoms.
 */
#include "rbuilder/atoms/atomlist.h"

#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/atomselectiondata.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/atoms/symmetryorigin.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/pdb/pdbdata.h"
#include "utils/math/mathutil.h"

#include <algorithm>

// The pending atom must exist before Reset, which writes to it.
CAtomList::CAtomList()
    : QObject(nullptr)
    , m_ClientID(true)
    , m_PendingAtom(std::make_unique<CAtom>(0, 0.0, 0.0, 0.0))
{
    Reset(0);
}

// The copy gets a client identity of its own, and CopyFrom moves the marks over to it. Signal
// connections stay with the source.
CAtomList::CAtomList(const CAtomList& other)
    : QObject(nullptr)
    , m_ClientID(true)
    , m_PendingAtom(std::make_unique<CAtom>(0, 0.0, 0.0, 0.0))
{
    CopyFrom(other);
}

CAtomList::~CAtomList()
{
    // Watchers hear of the end while every atom is still intact.
    emit destroyed(this);
    // QObject's own destructor emits destroyed again; with the connections cut, watchers hear it
    // once.
    disconnect(this, nullptr, nullptr, nullptr);
    m_Partitions.Clear();
    m_Atoms.clear();
    m_PositionIndex.clear();
    m_PDBData.reset();
    m_PendingAtom.reset();
}

// Atoms that fit into the new count are blanked and reused, not freed, so pointers to them stay
// valid but name empty atoms.
void CAtomList::Reset(int count)
{
    ++m_ResetCount;
    SharedEmptyPDBData();
    m_CoordinateSource = 0;
    m_PDBData.reset();
    m_AngleLimit = 180.0;
    m_UseBonds = false;
    SetAtomCount(count);
    BlankAllAtoms();
    RenumberTags();
    RebuildIndex();
    CInternalCoord row;
    row.m_Atom = m_PendingAtom.get();
    m_PendingAtom->SetInternalCoord(row);
    m_RepAtoms.clear();
    m_UsePartitions = false;
    m_Partitions.SetAtomList(this);
    m_Partitions.Clear();
}

void CAtomList::SetAtomCount(int count)
{
    count = std::max(count, 0);
    if (count == 0) {
        DeleteAllAtoms();
    } else if (count > Count()) {
        // Grown once, but still geometrically for callers that add atom by atom.
        if (size_t(count) > m_Atoms.capacity())
            m_Atoms.reserve(std::max(size_t(count), 2 * m_Atoms.capacity()));
        while (Count() < count) {
            m_Atoms.push_back(std::make_unique<CAtom>());
            // Count already includes the new atom, so the first one gets tag 1.
            m_Atoms.back()->SetTag(Count());
            AddToIndex(m_Atoms.back().get());
        }
    } else if (count < Count()) {
        RemoveTrailingAtoms(count);
    }
    RebuildIndex();
}

// Finds the atom at the same position in this list, or null if it is not in the other. This list
// must already have its atoms in place.
CAtom* CAtomList::MapAtomFrom(const CAtomList& other, CAtom* atom) const
{
    if (!atom)
        return nullptr;
    const int position = other.IndexOf(atom, false);
    return position < 0 ? nullptr : AtomAt(position);
}

// After the plain copy the links still name atoms of the other list. Each linked part is taken
// out, translated and set back.
void CAtomList::CopyAtomRemapped(const CAtomList& other, const CAtom* source, CAtom* target) const
{
    *target = *source;

    if (target->GetBondList().CountBonds(false) > 0) {
        CBondList bonds = target->GetBondList();
        // Runs backwards so that removing a bond does not shift those still to be visited.
        for (int i = bonds.CountBonds(false) - 1; i >= 0; --i) {
            CBond* bond = bonds.GetBond(i);
            CAtom* partner = MapAtomFrom(other, bond->m_SecondAtom);
            // A bond needs a partner: one into neither list is dropped.
            if (partner)
                bond->m_SecondAtom = partner;
            else
                bonds.RemoveBondAt(i);
        }
        target->SetBondList(bonds);
    }
    if (target->HasSymmetryOrigin()) {
        CSymmetryOrigin origin = target->GetSymmetryOrigin();
        origin.m_FirstSource = MapAtomFrom(other, origin.m_FirstSource);
        origin.m_SecondSource = MapAtomFrom(other, origin.m_SecondSource);
        target->SetSymmetryOrigin(origin);
    }
    if (target->GetONIOMData().m_LinkPartner) {
        CONIOMData oniom = target->GetONIOMData();
        oniom.m_LinkPartner = MapAtomFrom(other, oniom.m_LinkPartner);
        target->SetONIOMData(oniom);
    }
    if (target->HasInternalCoord()) {
        CInternalCoord row = target->GetInternalCoord();
        row.m_NA = MapAtomFrom(other, row.m_NA);
        row.m_NB = MapAtomFrom(other, row.m_NB);
        row.m_NC = MapAtomFrom(other, row.m_NC);
        target->SetInternalCoord(row);
    }
}

// Creates all positions before copying any atom, because atom 1 may be bonded to atom 5.
CAtomList& CAtomList::CopyFrom(const CAtomList& other)
{
    if (&other == this)
        return *this;
    Reset(other.Count());
    m_Groups = other.m_Groups;
    for (int i = 0; i < Count(); ++i) {
        const CAtom* source = other.AtomAt(i);
        CAtom* target = AtomAt(i);
        CopyAtomRemapped(other, source, target);

        CAtomMarkMap marks = source->GetMarks();
        marks.ReplaceClient(other.m_ClientID, m_ClientID);
        target->SetMarks(marks);

        CAtomSelectionData& selection = target->EnsureSelectionData();
        for (size_t g = 0; g < m_Groups.size() && g < other.m_Groups.size(); ++g) {
            const BRUtil_UniqueID& from = other.m_Groups[g];
            const BRUtil_UniqueID& to = m_Groups[g];
            // Membership is moved only where the two groups differ in identity; equal keys already
            // fit.
            if (from == to || !selection.contains(from))
                continue;
            selection.insert(to, selection.take(from));
        }
        target->ReleaseEmptySelectionData();
    }
    CopyAtomRemapped(other, other.m_PendingAtom.get(), m_PendingAtom.get());
    m_CoordinateSource = other.m_CoordinateSource;
    m_UsePartitions = other.m_UsePartitions;
    m_AngleLimit = other.m_AngleLimit;
    m_UseBonds = other.m_UseBonds;
    SetPDBData(other.GetPDBData());
    return *this;
}

bool CAtomList::operator==(const CAtomList& other) const
{
    if (Count() != other.Count())
        return false;
    for (int i = 0; i < Count(); ++i) {
        if (*AtomAt(i) != *other.AtomAt(i))
            return false;
    }
    return m_CoordinateSource == other.m_CoordinateSource && m_UsePartitions == other.m_UsePartitions
           && m_UseBonds == other.m_UseBonds && CMathUtil::IsEqual(m_AngleLimit, other.m_AngleLimit, 1e-11)
           && GetPDBData() == other.GetPDBData();
}

// The references go first, since dropping them walks through the atoms about to be freed.
void CAtomList::DeleteAllAtoms()
{
    // Nothing may keep naming the atoms that go: the pending row's references
    // and the builder's picks (which only ever name atoms of this list).
    DropPendingReferences();
    m_RepAtoms.clear();
    m_Atoms.clear();
}

void CAtomList::DropPendingReferences()
{
    for (const auto& atom : m_Atoms)
        RemoveReferencesTo(m_PendingAtom.get(), atom.get());
}

// An empty list sends no signal, even when one is asked for.
void CAtomList::Clear(bool emitTagsChanged)
{
    if (m_Atoms.empty())
        return;
    DeleteAllAtoms();
    if (emitTagsChanged)
        emit TagsChanged();
}

// Hands the atoms over to the caller and leaves the list empty. Links among the atoms taken are
// not touched.
std::vector<std::unique_ptr<CAtom>> CAtomList::TakeAtoms()
{
    DropPendingReferences();
    std::vector<std::unique_ptr<CAtom>> atoms;
    atoms.swap(m_Atoms);
    m_RepAtoms.clear();
    RebuildIndex();
    ClearPartitions();
    return atoms;
}

void CAtomList::EmitSelectionChanged(const BRUtil_UniqueID& client)
{
    emit SelectionChangedSignal(client);
}

// The index can be longer than the list and keep old pointers past its end, so the test against
// Count is what keeps those out of reach.
CAtom* CAtomList::AtomAt(int position) const
{
    if (position < 0 || position >= Count() || position >= int(m_PositionIndex.size()))
        return nullptr;
    return m_PositionIndex[size_t(position)];
}

bool CAtomList::IsValidTag(int tag) const
{
    return AtomAt(tag - 1) != nullptr;
}

// With skipDummies, n counts real atoms only: in carbon, dummy, hydrogen, n = 1 gives the
// hydrogen.
CAtom* CAtomList::GetNthAtom(int n, bool skipDummies) const
{
    if (n < 0 || n >= Count())
        return nullptr;
    if (!skipDummies)
        return AtomAt(n);
    int seen = 0;
    for (const auto& atom : m_Atoms) {
        if (atom->IsDummy())
            continue;
        if (seen++ == n)
            return atom.get();
    }
    return nullptr;
}

// Tries the position the tag suggests and walks the list if that fails. In carbon, dummy,
// hydrogen, the hydrogen with tag 3 is not found at 2 when dummies are skipped, and the walk gives
// 1. The atom is read, so it must still exist.
int CAtomList::IndexOf(const CAtom* atom, bool skipDummies) const
{
    if (!atom || (skipDummies && atom->IsDummy()))
        return -1;
    if (GetNthAtom(atom->Tag() - 1, skipDummies) == atom)
        return atom->Tag() - 1;
    int position = 0;
    for (const auto& candidate : m_Atoms) {
        if (candidate.get() == atom)
            return position;
        if (!skipDummies || !candidate->IsDummy())
            ++position;
    }
    return -1;
}

// Callers ask about pointers they kept across removals, which may name atoms
// already freed: membership is decided on the pointer alone, never by reading
// the atom (its tag) first.
bool CAtomList::Contains(const CAtom* atom) const
{
    return atom && std::any_of(m_Atoms.begin(), m_Atoms.end(), [atom](const auto& own) { return own.get() == atom; });
}

// Both ends are 0-based and included: with five atoms, 0 to 4 is valid and 3 to 5 is not.
bool CAtomList::IsValidRange(int first, int last) const
{
    return Count() > 0 && first >= 0 && first < Count() && last < Count() && last >= first;
}

// Both atoms must list each other; a bond recorded on one side does not count.
bool CAtomList::AreBonded(const CAtom* a, const CAtom* b) const
{
    return a && b && a->GetBondList().IndexOfBond(b, 0) >= 0 && b->GetBondList().IndexOfBond(a, 0) >= 0;
}

bool CAtomList::AreBondedByTags(int tag1, int tag2) const
{
    return AreBonded(AtomByTag(tag1), AtomByTag(tag2));
}

// Expects the atom to be the last of the vector already. The 100 spare slots save a resize on each
// addition.
void CAtomList::AddToIndex(CAtom* atom)
{
    if (!atom || Count() == 0)
        return;
    if (m_PositionIndex.size() < size_t(Count()))
        m_PositionIndex.resize(size_t(Count()) + 100, nullptr);
    m_PositionIndex[size_t(Count() - 1)] = atom;
}

void CAtomList::RebuildIndex()
{
    if (m_PositionIndex.size() < size_t(Count()))
        m_PositionIndex.resize(size_t(Count()) + 100, nullptr);
    for (int i = 0; i < Count(); ++i)
        m_PositionIndex[size_t(i)] = m_Atoms[size_t(i)].get();
}

void CAtomList::RenumberTags()
{
    for (int i = 0; i < Count(); ++i) {
        if (m_Atoms[size_t(i)]->Tag() != i + 1)
            m_Atoms[size_t(i)]->SetTag(i + 1);
    }
}

// The pending atom is tagged one past the end, so with five atoms it gets 6.
void CAtomList::BlankAllAtoms()
{
    for (int i = 0; i < Count(); ++i) {
        m_Atoms[size_t(i)]->Clear();
        m_Atoms[size_t(i)]->SetTag(i + 1);
    }
    m_PendingAtom->Set(0, 0.0, 0.0, 0.0);
    m_PendingAtom->SetTag(Count() + 1);
}

void CAtomList::SortByTag()
{
    // Null atoms never occur here; among atoms the smaller tag comes first.
    std::stable_sort(m_Atoms.begin(), m_Atoms.end(),
                     [](const std::unique_ptr<CAtom>& a, const std::unique_ptr<CAtom>& b) {
                         return a->Tag() < b->Tag();
                     });
    // Tags 4, 2, 9 are sorted to 2, 4, 9 and become 1, 2, 3. Sorting moves the atoms, so the index
    // must be rebuilt or AtomAt would answer in the old order.
    RenumberTags();
    RebuildIndex();
}
