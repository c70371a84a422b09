/*
 * Reorders a caller's vector of atom pointers in place by one key read from each atom. The public
 * sorts check their index arguments, then pass a key function to SortBy, directly or through a
 * thin wrapper for real, integer, text or group keys. SortBy copies keys and tags into a scratch
 * vector, sorts that, writes the pointers back and reports whether a slot changed. The two mark
 * tests go through PartitionBy instead, whose result has another meaning. Sorting by internal
 * value is the one path that also writes to the atoms, since it refreshes their stored rows first.
 */
#include "rbuilder/atoms/atomsort.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomgroup.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/atommarks.h"
#include "rbuilder/atoms/oniomdata.h"
#include "rbuilder/building/internalcoord.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/periodic/pbcdata.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

namespace {

// Unset values sort first ascending; NaN would break the ordering altogether.
double RealKey(double value)
{
    // Only positive infinity and NaN are replaced. With -DBL_MAX in their place, unset atoms tie
    // with each other, fall back to tag order, and come last when descending.
    return (value == HUGE_VAL || std::isnan(value)) ? -DBL_MAX : value;
}

// Latin-1 bytes: std::string compares them as unsigned, a prefix first.
std::string TextKey(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    // The explicit length keeps a zero byte inside the text from cutting the key short.
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// Keys are taken once per atom; the comparison is total (ties by tag), so the
// result is the one order the pairwise definition gives, and it changed
// exactly when the vector was not already in that order.
template <typename Key, typename KeyOf>
bool SortBy(bool ascending, std::vector<CAtom*>& atoms, KeyOf keyOf)
{
    if (atoms.empty())
        return false;
    // Holds everything the comparison needs, so no atom is asked for its key again while sorting.
    struct Entry
    {
        Key key;
        int tag;
        CAtom* atom;
    };
    std::vector<Entry> entries;
    entries.reserve(atoms.size());
    for (CAtom* atom : atoms)
        entries.push_back(Entry{ Key(keyOf(atom)), atom->Tag(), atom });
    // Keys 2, 1, 2 with tags 5, 7, 3 give tags 7, 3, 5 ascending and 3, 5, 7 descending: the
    // direction flips the key tests but not the tie-break.
    std::stable_sort(entries.begin(), entries.end(), [ascending](const Entry& a, const Entry& b) {
        // Keys are compared with operator< alone, in both directions, so a new key type needs
        // nothing else; equality is what remains when both tests fail.
        if (a.key < b.key)
            return ascending;
        if (b.key < a.key)
            return !ascending;
        return a.tag < b.tag;
    });
    bool changed = false;
    for (size_t i = 0; i < atoms.size(); ++i) {
        // Pointers are compared slot by slot while writing back, so the old order must still be in
        // the vector here.
        if (atoms[i] != entries[i].atom) {
            atoms[i] = entries[i].atom;
            changed = true;
        }
    }
    return changed;
}

// Takes a plain function pointer, so only lambdas without captures fit; keys that need an index,
// list or cell call SortBy themselves.
bool SortByReal(bool ascending, std::vector<CAtom*>& atoms, double (*keyOf)(const CAtom*))
{
    return SortBy<double>(ascending, atoms, [keyOf](const CAtom* atom) { return RealKey(keyOf(atom)); });
}

bool SortByInt(bool ascending, std::vector<CAtom*>& atoms, int (*keyOf)(const CAtom*))
{
    return SortBy<int>(ascending, atoms, keyOf);
}

bool SortByText(bool ascending, std::vector<CAtom*>& atoms, QString (*keyOf)(const CAtom*))
{
    return SortBy<std::string>(ascending, atoms, [keyOf](const CAtom* atom) { return TextKey(keyOf(atom)); });
}

// The value of the first group of the list (in list order) of a kind family
// that holds the atom, or 1.
int GroupValue(const CAtomList* list, const CAtom* atom, bool (*isKind)(int))
{
    // Without a list each atom gets 1, all keys tie, and the sort falls back to tag order.
    if (!list)
        return 1;
    for (const CAtomGroup& group : list->GetGroups()) {
        if (isKind(group.m_Kind) && group.ContainsAtom(list, atom))
            return group.m_Value;
    }
    return 1;
}

bool SortByGroupValue(bool ascending, std::vector<CAtom*>& atoms, const CAtomList* list, bool (*isKind)(int))
{
    return SortBy<int>(ascending, atoms, [list, isKind](const CAtom* atom) { return GroupValue(list, atom, isKind); });
}

// The ONIOM record of an atom whose link keys count, or none.
const CONIOMData* LinkData(const CAtomList* list, const CAtom* atom)
{
    // The list test must come first because the layer question is put to the list.
    if (!list || !list->HasHigherLayerThan(atom) || atom->GetONIOMData().m_LinkElement <= 0)
        return nullptr;
    return &atom->GetONIOMData();
}

const CPDBAtomData* PDBData(const CAtom* atom)
{
    return atom->HasPDBData() ? &atom->GetPDBData() : nullptr;
}

template <typename Test>
bool PartitionBy(bool ascending, std::vector<CAtom*>& atoms, Test test)
{
    // Computed before anything moves. Answers yes, no, yes become no, yes, yes when ascending and
    // yes, yes, no when descending; a vector already in the wanted order can still return true.
    bool any = false;
    for (const CAtom* atom : atoms)
        any = any || test(atom) == ascending;
    std::stable_partition(atoms.begin(), atoms.end(), [&](const CAtom* atom) { return test(atom) != ascending; });
    return any;
}

} // namespace

bool SortAtomsByTag(bool ascending, std::vector<CAtom*>& atoms)
{
    return SortByInt(ascending, atoms, [](const CAtom* atom) { return atom->Tag(); });
}

bool SortAtomsByElement(bool ascending, std::vector<CAtom*>& atoms)
{
    return SortByInt(ascending, atoms, [](const CAtom* atom) { return atom->AtomicNumber(); });
}

bool SortAtomsByMass(bool ascending, std::vector<CAtom*>& atoms, int isotopologue)
{
    return SortBy<double>(ascending, atoms, [isotopologue](const CAtom* atom) {
        // The coded value is compared as it stands, so an explicit mass stored as -13.003 sorts
        // before mass number 12 when ascending.
        return RealKey(atom->massData.GetMass(isotopologue, true, true));
    });
}

bool SortAtomsByReference(bool ascending, std::vector<CAtom*>& atoms, int reference)
{
    // A refused index returns the same false as an order that did not change, so a caller cannot
    // tell the two apart.
    if (reference < 1 || reference > 3)
        return false;
    return SortBy<int>(ascending, atoms, [reference](const CAtom* atom) {
        if (!atom->HasInternalCoord())
            return 0;
        const CInternalCoord& row = atom->GetInternalCoord();
        const CAtom* partner = reference == 1 ? row.m_NA : (reference == 2 ? row.m_NB : row.m_NC);
        return partner ? partner->Tag() : 0;
    });
}

bool SortAtomsByInternalValue(bool ascending, std::vector<CAtom*>& atoms, int value)
{
    if (value < 0 || value > 2)
        return false;
    // A stored row names its atom; an atom without one keeps none (the empty
    // row measures nothing and is not stored).
    for (CAtom* atom : atoms) {
        // The row is copied, measured and stored back. The whole loop has to finish before SortBy
        // runs, because the key function reads the stored values; the rows stay refreshed even
        // when the order turns out unchanged.
        CInternalCoord row = atom->GetInternalCoord();
        row.UpdateFromGeometry();
        atom->SetInternalCoord(row);
    }
    return SortBy<double>(ascending, atoms, [value](const CAtom* atom) {
        return RealKey(atom->HasInternalCoord() ? atom->GetInternalCoord().Value(unsigned(value)) : HUGE_VAL);
    });
}

bool SortAtomsByCoordinate(bool ascending, std::vector<CAtom*>& atoms, int axis)
{
    if (axis < 0 || axis > 2)
        return false;
    return SortBy<double>(ascending, atoms, [axis](const CAtom* atom) { return RealKey(atom->Position()[axis]); });
}

bool SortAtomsByFreezeValue(bool ascending, std::vector<CAtom*>& atoms, const CAtomList* list)
{
    return SortByGroupValue(ascending, atoms, list, IsFreezeGroupKind);
}

bool SortAtomsByFractional(bool ascending, std::vector<CAtom*>& atoms, int axis, const CPBCData* cell)
{
    // A cell of lattice dimension 2 accepts axes 0 and 1 and refuses 2.
    if (!cell || axis < 0 || axis >= cell->LatticeDimension())
        return false;
    return SortBy<double>(ascending, atoms, [axis, cell](const CAtom* atom) {
        double f[3] = { 0.0, 0.0, 0.0 };
        cell->CartesianToFractional(atom->Position(), f, false);
        return RealKey(f[axis]);
    });
}

bool SortAtomsByLayer(bool ascending, std::vector<CAtom*>& atoms)
{
    return SortByInt(ascending, atoms, [](const CAtom* atom) { return atom->GetONIOMData().m_Layer; });
}

bool SortAtomsByLinkElement(bool ascending, std::vector<CAtom*>& atoms, const CAtomList* list)
{
    return SortBy<int>(ascending, atoms, [list](const CAtom* atom) {
        const CONIOMData* link = LinkData(list, atom);
        // A counted link element is above 0, so atoms without one come before all others when
        // ascending.
        return link ? link->m_LinkElement : -1;
    });
}

bool SortAtomsByLinkMMType(bool ascending, std::vector<CAtom*>& atoms, int forceField, const CAtomList* list)
{
    // The index goes straight into m_LinkMMTypes, so it has to be checked before the key function
    // runs.
    if (forceField < 0 || forceField > 2)
        return false;
    return SortBy<int>(ascending, atoms, [list, forceField](const CAtom* atom) {
        const CONIOMData* link = LinkData(list, atom);
        return link ? link->m_LinkMMTypes[forceField] : -1;
    });
}

bool SortAtomsByLinkCharge(bool ascending, std::vector<CAtom*>& atoms, const CAtomList* list)
{
    return SortBy<double>(ascending, atoms, [list](const CAtom* atom) {
        const CONIOMData* link = LinkData(list, atom);
        return RealKey(link ? link->m_LinkCharge : HUGE_VAL);
    });
}

bool SortAtomsByLinkPartner(bool ascending, std::vector<CAtom*>& atoms, const CAtomList* list)
{
    return SortBy<int>(ascending, atoms, [list](const CAtom* atom) {
        const CONIOMData* link = LinkData(list, atom);
        // A link without a partner ties with an atom that has no link data at all.
        return link && link->m_LinkPartner ? link->m_LinkPartner->Tag() : -1;
    });
}

bool SortAtomsByLinkDistance(bool ascending, std::vector<CAtom*>& atoms, const CAtomList* list)
{
    return SortBy<double>(ascending, atoms, [list](const CAtom* atom) {
        const CONIOMData* link = LinkData(list, atom);
        return RealKey(link ? link->m_LinkDistance : HUGE_VAL);
    });
}

bool SortAtomsByMMType(bool ascending, std::vector<CAtom*>& atoms, int forceField)
{
    if (forceField < 0 || forceField > 2)
        return false;
    return SortBy<int>(ascending, atoms, [forceField](const CAtom* atom) { return atom->GetMMType(forceField); });
}

bool SortAtomsByMMCharge(bool ascending, std::vector<CAtom*>& atoms)
{
    return SortByReal(ascending, atoms, [](const CAtom* atom) { return atom->GetMMCharge(); });
}

bool SortAtomsByResidueTemplate(bool ascending, std::vector<CAtom*>& atoms)
{
    // Codes below -1 are raised to -1, so atoms with codes -3 and -1 tie and are ordered by tag.
    return SortByInt(ascending, atoms, [](const CAtom* atom) { return std::max(atom->GetResidueTemplateCode(), -1); });
}

bool SortAtomsByPDBAtomName(bool ascending, std::vector<CAtom*>& atoms)
{
    return SortByText(ascending, atoms, [](const CAtom* atom) {
        const CPDBAtomData* pdb = PDBData(atom);
        return pdb ? pdb->AtomName(false) : QString();
    });
}

bool SortAtomsBySerialText(bool ascending, std::vector<CAtom*>& atoms)
{
    return SortByText(ascending, atoms, [](const CAtom* atom) {
        const CPDBAtomData* pdb = PDBData(atom);
        return pdb ? pdb->ResidueLabel(true) : QString();
    });
}

bool SortAtomsByResidueName(bool ascending, std::vector<CAtom*>& atoms)
{
    return SortByText(ascending, atoms, [](const CAtom* atom) {
        const CPDBAtomData* pdb = PDBData(atom);
        return pdb ? pdb->m_ResidueName : QString();
    });
}

bool SortAtomsByResidueNumber(bool ascending, std::vector<CAtom*>& atoms)
{
    return SortByInt(ascending, atoms, [](const CAtom* atom) {
        const CPDBAtomData* pdb = PDBData(atom);
        // INT_MIN keeps atoms without a record below negative residue numbers, which 0 or -1 would
        // not.
        return pdb ? pdb->m_ResidueNumber : INT_MIN;
    });
}

bool SortAtomsByInsertionCode(bool ascending, std::vector<CAtom*>& atoms)
{
    return SortByInt(ascending, atoms, [](const CAtom* atom) {
        const CPDBAtomData* pdb = PDBData(atom);
        // The cast fixes the order whether or not plain char is signed: byte 0xC4 becomes -60 and
        // sorts before an atom without a record, which has 0.
        return pdb ? int(static_cast<signed char>(pdb->m_InsertionCode)) : 0;
    });
}

bool SortAtomsByChainID(bool ascending, std::vector<CAtom*>& atoms)
{
    return SortByInt(ascending, atoms, [](const CAtom* atom) {
        const CPDBAtomData* pdb = PDBData(atom);
        // Compared by code, not alphabetically: chain A is 65 and chain a is 97, so capitals come
        // first when ascending.
        return pdb ? int(static_cast<signed char>(pdb->m_ChainID)) : 0;
    });
}

bool SortAtomsByFragmentValue(bool ascending, std::vector<CAtom*>& atoms, const CAtomList* list)
{
    return SortByGroupValue(ascending, atoms, list, IsFragmentGroupKind);
}

bool PartitionAtomsByMarked(bool ascending, std::vector<CAtom*>& atoms, const BRUtil_UniqueID& client)
{
    return PartitionBy(ascending, atoms, [&client](const CAtom* atom) { return atom->GetMarks().IsMarked(client); });
}

bool PartitionAtomsByHidden(bool ascending, std::vector<CAtom*>& atoms, const BRUtil_UniqueID& client)
{
    // Only state 1 answers yes; every other display state falls in the same half as an unmarked
    // atom.
    return PartitionBy(ascending, atoms,
                       [&client](const CAtom* atom) { return atom->GetMarks().DisplayState(client) == 1; });
}
