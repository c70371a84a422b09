#ifndef VELORIX_RBUILDER_ATOMS_BOND_H
#define VELORIX_RBUILDER_ATOMS_BOND_H

#include <QString>
#include <memory>
#include <vector>

class CAtom;
class CPBCData;

// Factors that scale a sum of two bonding radii: the bonding cut-offs, the
// distance bands that choose a bond type, and the ideal-length factors of
// the bond types. One global block serves the bond record; the molecule and
// the PDB code keep their own with the same values.
struct CBondDistanceFactors
{
    enum Position {
        LooseCutoff = 0,      // bonding cut-off with the loose flag
        Cutoff = 1,           // bonding cut-off; top of the single band
        AromaticBand = 2,     // top of the aromatic band
        DoubleBand = 3,       // top of the double band
        TripleBand = 4,       // top of the triple band
        WeakSingleLength = 5, // ideal-length factors from here on
        SingleLength = 6,
        AromaticLength = 7,
        DoubleLength = 8,
        TripleLength = 9,
    };
    double factors[10] = { 1.5, 1.06, 0.94, 0.90, 0.81, 1.5, 1.0, 0.91, 0.88, 0.78 };

    double operator[](int position) const { return factors[position]; }
};

// The global factor block, made by the first bond constructed.
const CBondDistanceFactors& GlobalBondDistanceFactors();

// One bond as seen from one of its atoms: the record in the first atom's
// list. Every bond is stored twice, once in each atom's list; the partner's
// record carries the mirrored cell code.
class CBond
{
public:
    enum BondType {
        NoBond = 0,
        Single = 1,
        Double = 2,
        Triple = 3,
        Aromatic = 4,
        WeakSingle = 5,
        WeakDouble = 6,
        WeakTriple = 7,
        WeakAromatic = 8,
        Any = 9,
    };

    CBond();
    // A bond of a type, with the type's standard order.
    CBond(CAtom* first, CAtom* second, int type, int cellCode);
    // A bond of an order, with the type the order maps to.
    CBond(CAtom* first, CAtom* second, double order, int cellCode);
    // Copies take atoms, type, order and cell code, not the E/Z descriptor.
    CBond(const CBond& other);
    CBond& operator=(const CBond& other);
    bool operator==(const CBond& other) const;
    bool operator!=(const CBond& other) const { return !(*this == other); }

    static double BondOrderForType(int type);
    static int TypeForOrder(double order);
    static QString BondTypeName(int type);
    // The ideal length of a bond of a type between two elements, Angstrom.
    static double IdealLength(int atomicNumber1, int atomicNumber2, int type);
    // True when the atoms lie no farther apart than the sum of their bonding
    // radii times the cut-off factor (loose or not) and the scale. A failed
    // test is written to the debug output when report is set.
    static bool BondedByDistance(const CAtom* atom1, const CAtom* atom2, bool loose, double scale, bool report);

    bool IsAromatic() const { return m_Type == Aromatic || m_Type == WeakAromatic; }
    bool IsMultiple() const;
    // The distance between the two atoms' own positions, whatever the cell
    // code: what a Z-matrix row, which names atoms and not images, measures.
    double Length() const;
    // The bond vector from the first atom to the second. With a cell the
    // second is taken at the image its cell code names; without one, or for
    // a bond inside the cell, at its own position.
    void Vector(double* out, const CPBCData* cell = nullptr) const;
    // The second atom's position, or with a cell that of the image its cell
    // code names, written to image (three values). Needs the second atom.
    const double* SecondPosition(const CPBCData* cell, double* image) const;

    CAtom* m_FirstAtom = nullptr;  // the atom whose list holds the record
    CAtom* m_SecondAtom = nullptr; // the partner
    int m_CellCode = 0;            // lattice translation of the partner's image; 0 inside the cell
    int m_EZDescriptor = 0;        // 'E', 'Z', '?' or 0
    double m_Order = 0.0;
    int m_Type = NoBond;
};

// The bonds of one atom, its owner, in the order they were added. Records
// are owned; the vector exists from the first bond on.
class CBondList
{
public:
    enum BondingState { Derived = 0, Bonded = 1, Unbonded = 2 };

    CBondList();
    explicit CBondList(CAtom* owner);
    CBondList(const CBondList& other);
    CBondList& operator=(const CBondList& other);
    ~CBondList();

    // No vector, no owner and bonding state Bonded: what an atom without
    // bonds reads.
    bool IsEmpty() const;
    bool operator==(const CBondList& other) const;
    bool operator!=(const CBondList& other) const { return !(*this == other); }
    // Copies the records of another list, not their E/Z descriptors. An
    // order that still maps to its record's type is kept; one left behind
    // by a change of type (AddBond on an existing record) becomes the type's
    // standard order. keepOwner keeps this list's owner as the records'
    // first atom.
    void Assign(const CBondList& other, bool keepOwner);

    CAtom* Owner() const { return m_Owner; }
    void SetOwner(CAtom* owner);
    int BondingState() const { return m_BondingState; }
    // Derived (0) stores Unbonded for a list without bonds, else Bonded.
    int SetBondingState(int state);

    // Adds a bond, or changes the type (AddBond) or the order and type
    // (AddBondByOrder) of the record with this partner and cell code.
    void AddBond(CAtom* owner, CAtom* partner, int type, int cellCode);
    void AddBondByOrder(CAtom* owner, CAtom* partner, double order, int cellCode);

    CBond* FindBond(const CAtom* partner, int cellCode) const;
    int IndexOfBond(const CAtom* partner, int cellCode) const;
    bool HasPartner(const CAtom* atom) const;
    CBond* GetBond(int position) const;

    int CountBonds(bool skipDummies = false) const;
    int CountCarbons() const;
    int CountHydrogens() const;
    int CountNitrogens() const;
    int CountOxygens() const;
    int CountInCellBonds() const;
    int CountMultipleBonds() const;
    int CountAromaticBonds() const;
    int CountTripleBonds(bool skipDummies) const;
    int CountResonantPartners() const;
    int CountNonTerminalPartners(bool skipDummies) const;
    CBond* FirstOxygenBond() const;
    CBond* FirstCarbonBond() const;
    CBond* FirstHydrogenBond() const;
    CBond* SecondCarbonBond() const;
    // Sum of the standard orders of the records' types.
    double TotalBondOrder() const;

    void RemoveBond(const CAtom* partner, int cellCode);
    void RemovePartner(const CAtom* atom);
    void RemoveBondAt(int position);

    // Terminal hydrogens and open valences to the front (false) or back.
    void SortTerminalHydrogens(bool toBack);
    void SortByPartnerTag(bool ascending);
    void SortByLength(bool ascending);
    void SortByPartnerBondCount(bool ascending);

private:
    using BondVector = std::vector<std::unique_ptr<CBond>>;

    CBond* AddOrFindRecord(CAtom* owner, CAtom* partner, int cellCode, bool& added);
    int CountPartnersOfElement(int atomicNumber) const;
    CBond* NthBondToElement(int atomicNumber, int n) const;
    template <typename Exchange> void ExchangeSort(Exchange exchange);

    std::unique_ptr<BondVector> m_Bonds; // null until the first bond
    CAtom* m_Owner = nullptr;
    int m_BondingState = Bonded;
};

#endif
