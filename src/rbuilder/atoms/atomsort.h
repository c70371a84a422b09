#ifndef VELORIX_RBUILDER_ATOMS_ATOMSORT_H
#define VELORIX_RBUILDER_ATOMS_ATOMSORT_H

#include <vector>

class BRUtil_UniqueID;
class CAtom;
class CAtomList;
class CPBCData;

// The orderings behind the atom list editor's sortable columns. Each reorders
// a vector of atoms (not owned) in place by one key, ascending or descending,
// equal keys by tag in both directions, and returns whether the order changed;
// an empty vector gives false. The order is total, so one O(n log n) sort
// stands in for the pairwise exchanges that define it. Unset floating-point
// keys (HUGE_VAL, NaN, a missing record) count as the most negative double.
bool SortAtomsByTag(bool ascending, std::vector<CAtom*>& atoms);
bool SortAtomsByElement(bool ascending, std::vector<CAtom*>& atoms);
// The stored coding of the isotopologue's mass: a mass number, a negative
// explicit mass, else the most abundant isotope's mass.
bool SortAtomsByMass(bool ascending, std::vector<CAtom*>& atoms, int isotopologue);
// Reference 1 NA, 2 NB, 3 NC of the Z-matrix row (0 when missing); another
// index gives false at once.
bool SortAtomsByReference(bool ascending, std::vector<CAtom*>& atoms, int reference);
// Value 0 bond length, 1 angle, 2 third value, after every row of the vector
// was measured afresh from the positions; another index gives false at once.
bool SortAtomsByInternalValue(bool ascending, std::vector<CAtom*>& atoms, int value);
// Axis 0 x, 1 y, 2 z; another index gives false at once.
bool SortAtomsByCoordinate(bool ascending, std::vector<CAtom*>& atoms, int axis);
// The value of the first freeze group of the list that holds the atom, 1 for none.
bool SortAtomsByFreezeValue(bool ascending, std::vector<CAtom*>& atoms, const CAtomList* list);
// False at once without a cell or for an axis outside the cell's lattice dimension.
bool SortAtomsByFractional(bool ascending, std::vector<CAtom*>& atoms, int axis, const CPBCData* cell);
bool SortAtomsByLayer(bool ascending, std::vector<CAtom*>& atoms);
// The link-atom keys count only for an atom of a layer below another atom
// with a link element set; otherwise -1 or unset.
bool SortAtomsByLinkElement(bool ascending, std::vector<CAtom*>& atoms, const CAtomList* list);
bool SortAtomsByLinkMMType(bool ascending, std::vector<CAtom*>& atoms, int forceField, const CAtomList* list);
bool SortAtomsByLinkCharge(bool ascending, std::vector<CAtom*>& atoms, const CAtomList* list);
bool SortAtomsByLinkPartner(bool ascending, std::vector<CAtom*>& atoms, const CAtomList* list);
bool SortAtomsByLinkDistance(bool ascending, std::vector<CAtom*>& atoms, const CAtomList* list);
bool SortAtomsByMMType(bool ascending, std::vector<CAtom*>& atoms, int forceField);
bool SortAtomsByMMCharge(bool ascending, std::vector<CAtom*>& atoms);
bool SortAtomsByResidueTemplate(bool ascending, std::vector<CAtom*>& atoms);
// The PDB keys: texts compare as Latin-1 bytes; atoms without a PDB record of
// their own take the empty text, the lowest number or 0.
bool SortAtomsByPDBAtomName(bool ascending, std::vector<CAtom*>& atoms);
bool SortAtomsBySerialText(bool ascending, std::vector<CAtom*>& atoms);
bool SortAtomsByResidueName(bool ascending, std::vector<CAtom*>& atoms);
bool SortAtomsByResidueNumber(bool ascending, std::vector<CAtom*>& atoms);
bool SortAtomsByInsertionCode(bool ascending, std::vector<CAtom*>& atoms);
bool SortAtomsByChainID(bool ascending, std::vector<CAtom*>& atoms);
// The value of the first fragment group of the list that holds the atom, 1 for none.
bool SortAtomsByFragmentValue(bool ascending, std::vector<CAtom*>& atoms, const CAtomList* list);

// Stable partitions by a yes/no test of the client's marks: atoms whose answer
// differs from ascending first, then the others. True when some atom's answer
// equals ascending, moved or not.
bool PartitionAtomsByMarked(bool ascending, std::vector<CAtom*>& atoms, const BRUtil_UniqueID& client);
bool PartitionAtomsByHidden(bool ascending, std::vector<CAtom*>& atoms, const BRUtil_UniqueID& client);

#endif
