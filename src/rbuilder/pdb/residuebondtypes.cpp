/*
 * Corrects the bond types inside one recognised amino acid or nucleotide. Each residue has a table
 * of bonds whose ends are role numbers: low numbers index the caller's array of side-chain or base
 * atoms, numbers from 20 on name backbone or sugar atoms. The two public functions join the
 * backbone bonds with the residue's table and turn roles into atoms. They first check that the
 * atoms needed are there, so that a null atom stops the work before any bond has changed.
 * SetBondType then updates each bond in the lists of both its atoms.
 */
#include "rbuilder/pdb/residuebondtypes.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/bond.h"
#include "utils/core/trace.h"

#include <QtGlobal>
#include <vector>

namespace {

// These values are stored in the tables and handed to AddBond as they are, so they must remain
// CBond types.
constexpr int S = CBond::Single;
constexpr int D = CBond::Double;
constexpr int R = CBond::Aromatic;

// One bond of a residue: two atoms by role and the type it gets.
struct BondEntry
{
    int first;
    int second;
    int type;
};

// ---- Amino acids. Roles 0 to 9 are the side-chain slots.
constexpr int N = 20;
// The backbone roles start at 20, beyond the side-chain slots, so one number can stand for either
// kind of atom. The sugar roles further down start at 20 too; the two sets do not meet because
// each public function resolves roles with its own atomOfRole.
constexpr int CA = 21;
constexpr int C = 22;
constexpr int MaxSideChainSlots = 10;

// Returns a table that is built on first use and lives as long as the program, so the reference
// stays valid. Slot numbers follow the atom order of the caller's sideChain array: in asp, slot 0
// hangs on CA, slot 1 on slot 0, and slots 2 and 3 are two aromatic-typed bonds from slot 1.
// Changing the order of the template atoms means renumbering the table here.
const std::vector<BondEntry>& SideChainBonds(int record)
{
    static const std::vector<BondEntry> none;
    // The last entry closes the ring back to the backbone nitrogen. This is the only side-chain
    // table that refers to a backbone atom other than CA.
    static const std::vector<BondEntry> pro = {{CA, 0, S}, {0, 1, S}, {1, 2, S}, {2, N, S}};
    static const std::vector<BondEntry> ala = {{CA, 0, S}};
    static const std::vector<BondEntry> val = {{CA, 0, S}, {0, 1, S}, {0, 2, S}};
    static const std::vector<BondEntry> ser = {{CA, 0, S}, {0, 1, S}};
    static const std::vector<BondEntry> arg = {{CA, 0, S}, {0, 1, S}, {1, 2, S}, {2, 3, S},
                                               {3, 4, R},  {4, 5, R}, {4, 6, R}};
    static const std::vector<BondEntry> asp = {{CA, 0, S}, {0, 1, S}, {1, 2, R}, {1, 3, R}};
    static const std::vector<BondEntry> asn = {{CA, 0, S}, {0, 1, S}, {1, 2, R}, {1, 3, D}};
    static const std::vector<BondEntry> leu = {{CA, 0, S}, {0, 1, S}, {1, 2, S}, {1, 3, S}};
    static const std::vector<BondEntry> ile = {{CA, 0, S}, {0, 1, S}, {0, 2, S}, {2, 3, S}};
    static const std::vector<BondEntry> glu = {{CA, 0, S}, {0, 1, S}, {1, 2, S}, {2, 3, R}, {2, 4, R}};
    static const std::vector<BondEntry> gln = {{CA, 0, S}, {0, 1, S}, {1, 2, S}, {2, 3, R}, {2, 4, D}};
    // The three tables hip, hid and hie describe the same ring and differ only in the two bonds of
    // slot 5: both aromatic in hip, single to 3 and double to 4 in hid, and the reverse in hie.
    static const std::vector<BondEntry> hip = {{CA, 0, S}, {0, 1, S}, {1, 2, D}, {1, 3, S},
                                               {2, 4, S},  {3, 5, R}, {5, 4, R}};
    static const std::vector<BondEntry> hid = {{CA, 0, S}, {0, 1, S}, {1, 2, D}, {1, 3, S},
                                               {2, 4, S},  {3, 5, S}, {5, 4, D}};
    static const std::vector<BondEntry> hie = {{CA, 0, S}, {0, 1, S}, {1, 2, D}, {1, 3, S},
                                               {2, 4, S},  {3, 5, D}, {5, 4, S}};
    static const std::vector<BondEntry> met = {{CA, 0, S}, {0, 1, S}, {1, 2, S}, {2, 3, S}};
    static const std::vector<BondEntry> thr = {{CA, 0, S}, {0, 1, S}, {0, 2, S}};
    static const std::vector<BondEntry> lys = {{CA, 0, S}, {0, 1, S}, {1, 2, S}, {2, 3, S}, {3, 4, S}};
    static const std::vector<BondEntry> phe = {{CA, 0, S}, {0, 1, S}, {1, 2, R}, {1, 3, R},
                                               {2, 4, R},  {3, 5, R}, {4, 6, R}, {5, 6, R}};
    static const std::vector<BondEntry> tyr = {{CA, 0, S}, {0, 1, S}, {1, 2, R}, {1, 3, R}, {2, 4, R},
                                               {3, 5, R},  {4, 6, R}, {5, 6, R}, {6, 7, S}};
    static const std::vector<BondEntry> trp = {{CA, 0, S}, {0, 1, S}, {1, 2, D}, {1, 3, S}, {2, 4, S}, {3, 5, R},
                                               {3, 6, R},  {4, 6, S}, {5, 7, R}, {6, 8, R}, {7, 9, R}, {8, 9, R}};
    // Records with the same bond pattern share a table, for example 4, 8, 16 and 25. Record 0 and
    // those above 28 get the empty one, which leaves only the backbone bonds to be set.
    switch (record) {
    case 1: return pro;
    case 2: return ala;
    case 3: return val;
    case 4: case 8: case 16: case 25: return ser;
    case 5: case 23: return arg;
    case 6: case 24: return asp;
    case 7: return asn;
    case 9: return leu;
    case 10: return ile;
    case 11: case 26: return glu;
    case 12: return gln;
    case 13: return hip;
    case 14: return hid;
    case 15: return hie;
    case 17: return met;
    case 18: return thr;
    case 19: case 27: return lys;
    case 20: return phe;
    case 21: case 28: return tyr;
    case 22: return trp;
    default: return none;   // Gly and the caps, water and ions
    }
}

// ---- Nucleotides. Roles 0 to 10 are the base slots.
enum SugarRole { C1 = 20, C2, O2, C3, O3, C4, C5, O4, O5, P, OP1, OP2, SugarRoleEnd };
// The guanine table uses slots 0 to 10 and so needs all eleven.
constexpr int MaxBaseSlots = 11;

// The highest slot in each table plus one must equal the entry of that base in BaseSlotsNeeded:
// adenine ends at slot 9 and needs 10. FixResidueBonds_NS checks just that many atoms before it
// uses the table, so change both together.
const std::vector<BondEntry>& BaseBonds(int base)
{
    static const std::vector<BondEntry> adenine = {{C1, 0, S}, {0, 1, R}, {0, 2, R}, {1, 3, D}, {1, 4, R}, {2, 5, D},
                                                   {3, 5, S},  {3, 6, R}, {4, 7, D}, {6, 8, R}, {7, 8, R}, {6, 9, R}};
    static const std::vector<BondEntry> cytosine = {{C1, 0, S}, {0, 1, S}, {0, 2, R}, {1, 3, R}, {1, 4, D},
                                                    {2, 5, D},  {3, 6, R}, {5, 6, R}, {6, 7, D}};
    static const std::vector<BondEntry> guanine = {{C1, 0, S}, {0, 1, R}, {0, 2, R}, {1, 3, D}, {1, 4, R},
                                                   {2, 5, D},  {3, 5, S}, {3, 6, R}, {4, 7, R}, {6, 8, S},
                                                   {6, 9, D},  {7, 8, R}, {7, 10, R}};
    static const std::vector<BondEntry> thymine = {{C1, 0, S}, {0, 1, R}, {0, 2, R}, {1, 3, R}, {1, 4, D},
                                                   {2, 5, D},  {3, 6, R}, {5, 6, R}, {5, 7, S}, {6, 8, D}};
    static const std::vector<BondEntry> uracil = {{C1, 0, S}, {0, 1, R}, {0, 2, R}, {1, 3, R}, {1, 4, D},
                                                  {2, 5, D},  {3, 6, R}, {5, 6, R}, {6, 7, D}};
    // The order is that of the base argument and of BaseSlotsNeeded. The index is not checked
    // here; the caller has already limited it to 0 to 4.
    static const std::vector<BondEntry>* const bases[5] = {&adenine, &cytosine, &guanine, &thymine, &uracil};
    return *bases[base];
}

// Base slots the bonds of each base need.
constexpr int BaseSlotsNeeded[5] = {10, 8, 11, 9, 8};

// Sets the type of the bond between two atoms in both atoms' lists.
void SetBondType(CAtom* first, CAtom* second, int type, const char* missing, const char* changing)
{
    CAtom* ends[2] = {first, second};
    // Each atom keeps its own list with its own entry for the bond, so the change is made once
    // from either end. If one list lacks the entry, the other is still handled.
    for (int direction = 0; direction < 2; ++direction) {
        CAtom* owner = ends[direction];
        CAtom* partner = ends[1 - direction];
        // This is a copy of the atom's list. The new type reaches the atom only through
        // SetBondList below.
        CBondList bonds = owner->GetBondList();
        const CBond* bond = bonds.FindBond(partner, 0);
        if (!bond) {
            qCDebug(VelorixTrace, "%s", missing);
            continue;
        }
        if (bond->m_Type == type)
            continue;
        qCDebug(VelorixTrace, "%s", changing);
        // Reached only when FindBond has found the partner, so no pair of unbonded atoms is passed
        // to AddBond.
        bonds.AddBond(owner, partner, type, 0);
        owner->SetBondList(bonds);
    }
}

} // namespace

void FixResidueBonds_AA(int record, CAtom*, CAtom* n, CAtom* ca, CAtom* c, CAtom* const* sideChain)
{
    if (record < 0 || record > 33)
        return;
    if (!n || !ca || !c) {
        qCDebug(VelorixTrace, "A backbone atom pointer is NULL in FixResidueBonds_AA()");
        return;
    }
    // sideChain may be null, in which case each slot resolves to null. Otherwise it must have an
    // element for each slot the record's table names, ten for trp, since its length cannot be
    // checked here.
    auto atomOfRole = [&](int role) -> CAtom* {
        switch (role) {
        case N: return n;
        case CA: return ca;
        case C: return c;
        default: return sideChain && role < MaxSideChainSlots ? sideChain[role] : nullptr;
        }
    };
    // The carbonyl oxygen is not among the arguments, so the bond from c to it keeps its type, as
    // do the bonds to neighbouring residues.
    std::vector<BondEntry> entries = {{N, CA, S}, {CA, C, S}};
    const std::vector<BondEntry>& side = SideChainBonds(record);
    entries.insert(entries.end(), side.begin(), side.end());
    // All atoms are checked before the first change, so a residue with a null atom is left as it
    // was. A bond that is missing between two existing atoms does not stop the rest; SetBondType
    // reports and skips it.
    for (const BondEntry& entry : entries) {
        if (!atomOfRole(entry.first) || !atomOfRole(entry.second)) {
            qCDebug(VelorixTrace, "A sidechain atom pointer is NULL in FixResidueBonds_AA()");
            return;
        }
    }
    for (const BondEntry& entry : entries)
        SetBondType(atomOfRole(entry.first), atomOfRole(entry.second), entry.type,
                    "A pBond is NULL in FixResidueBonds_AA()", "Changing a bond type in FixResidueBonds_AA()");
}

void FixResidueBonds_NS(int base, CAtom*, CAtom* c1, CAtom* c2, CAtom* o2, CAtom* c3, CAtom* o3, CAtom* c4,
                        CAtom* c5, CAtom* o4, CAtom* o5, CAtom* p, CAtom* op1, CAtom* op2,
                        CAtom* const* baseAtoms)
{
    if (base < 0 || base > 4)
        return;
    // Indexed by role - C1, so the order here and in sugarNames must follow the SugarRole enum.
    CAtom* const sugar[SugarRoleEnd - C1] = {c1, c2, o2, c3, o3, c4, c5, o4, o5, p, op1, op2};
    const char* const sugarNames[SugarRoleEnd - C1] = {"C1'", "C2'", "O2'", "C3'", "O3'", "C4'",
                                                      "C5'", "O4'", "O5'", "P",   "OP1", "OP2"};
    // O2, P, OP1 and OP2 are left out because they may be absent; the others are required.
    for (int role : {C1, C2, C3, O3, C4, C5, O5, O4}) {
        if (!sugar[role - C1]) {
            qCDebug(VelorixTrace, "The sugar backbone atom %s is NULL in FixResidueBonds_NS()",
                sugarNames[role - C1]);
            return;
        }
    }
    // A phosphorus needs both of its oxygens. Without p, op1 and op2 are not looked at.
    if (p && (!op1 || !op2)) {
        qCDebug(
            VelorixTrace, "The sugar backbone atom %s is NULL in FixResidueBonds_NS()", op1 ? "OP2" : "OP1");
        return;
    }
    for (int slot = 0; slot < BaseSlotsNeeded[base]; ++slot) {
        if (!baseAtoms || !baseAtoms[slot]) {
            qCDebug(VelorixTrace, "A base atom pointer is NULL in FixResidueBonds_NS()");
            return;
        }
    }
    // Base slots are read without a null test on baseAtoms, because the loop above has already
    // returned when the array or a needed slot is null.
    auto atomOfRole = [&](int role) -> CAtom* {
        return role >= C1 ? sugar[role - C1] : (role < MaxBaseSlots ? baseAtoms[role] : nullptr);
    };

    // The list grows with the atoms present. An adenine nucleotide with o2 and p gets 2 + 1 + 6 +
    // 3 = 12 sugar and phosphate bonds plus 12 base bonds; without o2 and p it gets 8 + 12 = 20.
    std::vector<BondEntry> entries = {{C1, O4, S}, {C1, C2, S}};
    if (o2)
        entries.push_back({C2, O2, S});
    entries.insert(entries.end(), {{C2, C3, S}, {C3, O3, S}, {C3, C4, S}, {C4, O4, S}, {C4, C5, S}, {C5, O5, S}});
    if (p) {
        // The ester oxygen O5' already has C5' on its other side: a double
        // bond to P would make it trivalent. The phosphoryl oxygens stay double.
        entries.insert(entries.end(), {{O5, P, S}, {P, OP1, D}, {P, OP2, D}});
    }
    const std::vector<BondEntry>& bonds = BaseBonds(base);
    entries.insert(entries.end(), bonds.begin(), bonds.end());
    for (const BondEntry& entry : entries)
        SetBondType(atomOfRole(entry.first), atomOfRole(entry.second), entry.type,
                    "A pBond is NULL in FixResidueBonds_NS()", "Changing a bond type in FixResidueBonds_NS()");
}
