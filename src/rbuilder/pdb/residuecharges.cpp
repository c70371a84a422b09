// Residue recognition and AMBER94 template charges for proteins (with the
// acetyl and N-methylamide caps, water and ions) and nucleic acids.

#include "rbuilder/pdb/residuecharges.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/atoms/element.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/residuetemplate.h"
#include "rbuilder/perception/ambertypes.h"
#include "rbuilder/perception/mmtypes.h"

#include <cmath>

namespace {

// Largest number of atoms that CollectBranch accepts for a side chain, root included; a twentieth
// atom makes it overflow.
constexpr int AminoAcidCollectionLimit = 19;
constexpr int BaseCollectionLimit = 15;
// A template code is 100 * record + variant, so code / 100 gives back the record. The caps, water
// and ions have no variants and use round hundreds. Nucleotide codes start at this offset, and the
// base record and variant are added in the same way.
constexpr int FirstNucleotideCode = 100 * FirstNucleotideTemplateRecord;
constexpr int AcetylCapCode = 2900;
constexpr int MethylAmideCapCode = 3000;
constexpr int WaterCode = 3100;
constexpr int SodiumCode = 3200;
constexpr int ChlorideCode = 3300;

enum BackboneRole { NoRole = 0, AlphaCarbonRole = 1, BackboneNitrogenRole = 2, CarbonylCarbonRole = 3 };

int Type(const CAtom* atom)
{
    return atom->GetMMType(AMBERForceField);
}

// Accepts a null atom and returns false for it, unlike Type, so partners that may be absent can be
// tested directly.
bool Is(const CAtom* atom, int type)
{
    return atom && Type(atom) == type;
}

// The partners that take part: no dummy atoms.
std::vector<CAtom*> Partners(const CAtom* atom, const CAtom* except = nullptr)
{
    std::vector<CAtom*> partners;
    const CBondList& bonds = atom->GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i) {
        CAtom* partner = bonds.GetBond(i)->m_SecondAtom;
        if (partner && !partner->IsDummy() && partner != except)
            partners.push_back(partner);
    }
    return partners;
}

int CountElement(const std::vector<CAtom*>& atoms, int atomicNumber)
{
    int count = 0;
    for (const CAtom* atom : atoms)
        count += atom->AtomicNumber() == atomicNumber;
    return count;
}

// Returns the match after the first skip matches, or null. The counter goes down only on atoms of
// the wanted element, because && does not evaluate it for others: with skip 1 and the elements C,
// H, C the result is the second carbon.
CAtom* FirstOfElement(const std::vector<CAtom*>& atoms, int atomicNumber, int skip = 0)
{
    for (CAtom* atom : atoms) {
        if (atom->AtomicNumber() == atomicNumber && skip-- == 0)
            return atom;
    }
    return nullptr;
}

// The charge may be HUGE_VAL, meaning that the atom belongs to a recognised residue but has no
// template charge. The code is set in that case too.
void Charge(CAtom* atom, double charge, int code)
{
    atom->SetMMCharge(charge, CAtom::ChargeAssigned, true);
    atom->SetResidueTemplateCode(code);
}

// The role is changed in a copy of the PDB data and written back as a whole. An atom that already
// has the role is not touched.
void SetBackboneRole(CAtom* atom, int role)
{
    if (atom->GetPDBData().m_AtomRole == role)
        return;
    CPDBAtomData data = atom->GetPDBData();
    data.m_AtomRole = role;
    atom->SetPDBData(data);
}

// The type is marked as set by rules, so AssignForceFieldTypes, which spares only explicit types,
// is free to assign it again.
void SetTypeByRules(CAtom* atom, int type)
{
    atom->SetMMType(type, AMBERForceField, CAtom::TypeByRules);
}

// Side-chain and base collection --------------------------------------------

int PartnerTypeSum(const CAtom* atom)
{
    // The sum includes the atom from which this one was reached. Candidates compared with each
    // other share that atom, so it does not affect their order.
    int sum = 0;
    for (const CAtom* partner : Partners(atom))
        sum += Type(partner);
    return sum;
}

// The position of an atom in this list is its index in the template's type and charge arrays, so
// the order matters as much as the contents. After an overflow the list is incomplete, and the
// callers give up before they use it.
struct Collection
{
    std::vector<CAtom*> atoms;
    bool overflow = false; // more atoms than the limit: matches no record
};

// Collects a branch breadth-first from root, away from parent: each atom's
// new partners sorted by AMBER type, then by the types around them. Atoms
// already collected are not taken again, so rings close instead of looping.
Collection CollectBranch(CAtom* root, CAtom* parent, const CAtom* excluded, int limit)
{
    Collection result;
    result.atoms.push_back(root);
    // Runs parallel to result.atoms: parents[i] is the atom from which atoms[i] was reached. The
    // two must be extended together.
    std::vector<CAtom*> parents = { parent };
    int count = 1;
    for (size_t i = 0; i < result.atoms.size() && count <= limit; ++i) {
        CAtom* atom = result.atoms[i];
        const bool sulfur = Type(atom) == AmberS;
        std::vector<CAtom*> candidates;
        for (CAtom* partner : Partners(atom, parents[i])) {
            // For amino acids excluded is the backbone nitrogen, so a side chain that closes a
            // ring onto it, as in proline, ends there and does not run into the backbone.
            if (partner == excluded || partner->AtomicNumber() == FirstOpenValenceElement)
                continue;
            if (sulfur && partner->AtomicNumber() == 16)
                continue; // a disulfide bond is not crossed
            bool collected = false;
            for (const CAtom* taken : result.atoms)
                collected |= taken == partner;
            if (!collected)
                candidates.push_back(partner);
        }
        // Exchanges neighbours until a pass makes no change. Only a strictly greater type or sum
        // causes an exchange, so full ties keep their order in the bond list and the loop comes to
        // an end.
        for (bool exchanged = true; exchanged;) {
            exchanged = false;
            for (size_t j = 0; j + 1 < candidates.size(); ++j) {
                const int type1 = Type(candidates[j]);
                const int type2 = Type(candidates[j + 1]);
                if (type1 > type2
                    || (type1 == type2 && PartnerTypeSum(candidates[j]) > PartnerTypeSum(candidates[j + 1]))) {
                    std::swap(candidates[j], candidates[j + 1]);
                    exchanged = true;
                }
            }
        }
        // The count is raised before the atoms are appended, so the list does not grow past the
        // limit. With 18 atoms taken and two candidates it becomes 20, above 19, and neither
        // candidate is added.
        count += int(candidates.size());
        if (count > limit) {
            result.overflow = true;
            break;
        }
        for (CAtom* candidate : candidates) {
            result.atoms.push_back(candidate);
            parents.push_back(atom);
        }
    }
    return result;
}

// Aromatic carbons drawn as CA or CM match either way and take the
// template's type.
bool SameTypeOrAromaticCarbon(CAtom* atom, int wanted)
{
    // The new type remains even if the rest of the record does not match. A later record can still
    // match, since it accepts either of the two types as well.
    const int type = Type(atom);
    if (type == wanted)
        return true;
    if ((type == AmberCA && wanted == AmberCM) || (type == AmberCM && wanted == AmberCA)) {
        SetTypeByRules(atom, wanted);
        return true;
    }
    return false;
}

// Amino acids ------------------------------------------------------------------

bool IsGlycineHydrogen(const CAtom* atom, bool nTerminal)
{
    // The type HP is accepted in place of H1 only next to an N-terminal nitrogen.
    return Is(atom, AmberH1) || (nTerminal && Is(atom, AmberHP));
}

// The template record a side chain matches, or -1. Matching may retype
// aromatic carbons and reorder the two oxygens of a neutral carboxyl group.
int MatchAminoAcid(std::vector<CAtom*>& chain, bool nTerminal)
{
    const int n = int(chain.size());
    // ChargeAminoAcid passes glycine's second alpha hydrogen as a side chain of one atom, which is
    // record 0.
    if (n == 1 && IsGlycineHydrogen(chain[0], nTerminal))
        return 0;
    const CAminoAcidTemplate& proline = AminoAcidTemplateTable[1];
    if (n == proline.atomCount) {
        // Positions 0 to 6 must have the template's types exactly. Positions 7 and 8 follow the
        // hydrogen rule above and not the table, because their type differs at the N terminus.
        bool match = IsGlycineHydrogen(chain[7], nTerminal) && IsGlycineHydrogen(chain[8], nTerminal);
        for (int i = 0; i < 7 && match; ++i)
            match = Type(chain[size_t(i)]) == proline.atomType[i];
        if (match)
            return 1;
    }
    // Records 0 and 1 have been dealt with above. The first record with the right atom count and
    // types wins, so the table order decides if two would fit.
    for (int record = 2; record < AminoAcidTemplateCount; ++record) {
        const CAminoAcidTemplate& t = AminoAcidTemplateTable[record];
        if (n != t.atomCount)
            continue;
        std::vector<int> mismatches;
        for (int i = 0; i < n; ++i) {
            if (!SameTypeOrAromaticCarbon(chain[size_t(i)], t.atomType[i]))
                mismatches.push_back(i);
        }
        if (mismatches.empty())
            return record;
        // The hydroxyl oxygen sorts before the carbonyl oxygen of a neutral
        // carboxyl group; the template lists them the other way round.
        const int swapFirst = record == 24 ? 4 : record == 26 ? 7 : -1;
        // Accepts only the case in which the two oxygens are exchanged and everything else fits:
        // for record 24, exactly positions 4 and 5 differ and each has the type wanted at the
        // other.
        if (swapFirst >= 0 && mismatches.size() == 2 && mismatches[0] == swapFirst && mismatches[1] == swapFirst + 1
            && Type(chain[size_t(swapFirst)]) == t.atomType[swapFirst + 1]
            && Type(chain[size_t(swapFirst + 1)]) == t.atomType[swapFirst]) {
            // The caller hands out charges by position in this list, so the swap makes each oxygen
            // get its own charge.
            std::swap(chain[size_t(swapFirst)], chain[size_t(swapFirst + 1)]);
            chain[size_t(swapFirst)]->SetMMType(t.atomType[swapFirst], AMBERForceField, CAtom::TypeByRules);
            chain[size_t(swapFirst + 1)]->SetMMType(t.atomType[swapFirst + 1], AMBERForceField, CAtom::TypeByRules);
            return record;
        }
    }
    return -1;
}

// What surrounds a CT carbon, for telling alpha carbons from cap methyls. The pointers n, c and
// root hold the last partner of their kind, so they are definite only where the matching count is
// 1; ha and ha2 are the first two hydrogens.
struct AlphaCarbonPartners
{
    CAtom* ha = nullptr;
    CAtom* ha2 = nullptr;
    CAtom* n = nullptr;
    CAtom* c = nullptr;
    CAtom* root = nullptr;
    int hydrogens = 0; // H1 or HP
    int nitrogens = 0;
    int carbonyls = 0;
    int carbons = 0;   // CT
    int capHydrogensHC = 0;
    int capHydrogensH1 = 0;
    int total = 0;
};

AlphaCarbonPartners ReadPartners(CAtom* atom)
{
    AlphaCarbonPartners p;
    for (CAtom* partner : Partners(atom)) {
        ++p.total;
        switch (Type(partner)) {
        case AmberH1:
        case AmberHP:
            if (p.hydrogens == 0)
                p.ha = partner;
            else if (p.hydrogens == 1)
                p.ha2 = partner;
            ++p.hydrogens;
            break;
        case AmberN:
        case AmberN3:
            p.n = partner;
            ++p.nitrogens;
            break;
        case AmberC:
            p.c = partner;
            ++p.carbonyls;
            break;
        case AmberCT:
            p.root = partner;
            ++p.carbons;
            break;
        default:
            break;
        }
        // Counted apart from the switch, since the cap tests need exact types: an H1 partner
        // raises both hydrogens and capHydrogensH1, while HP raises only hydrogens.
        p.capHydrogensHC += Is(partner, AmberHC);
        p.capHydrogensH1 += Is(partner, AmberH1);
    }
    return p;
}

bool InMultipleBond(const CAtom* atom)
{
    const CBondList& bonds = atom->GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i) {
        if (bonds.GetBond(i)->IsMultiple())
            return true;
    }
    return false;
}

bool IsNTerminalNitrogen(const CAtom* n)
{
    if (!Is(n, AmberN3) || InMultipleBond(n))
        return false;
    const std::vector<CAtom*> partners = Partners(n);
    const int total = int(partners.size());
    const int carbons = CountElement(partners, 6);
    const int hydrogens = CountElement(partners, 1);
    // The four shapes are NH3+ and its proline counterpart with two carbons and two hydrogens,
    // then the same two with one hydrogen fewer. The three-partner shapes are the uncharged ones,
    // which ChargeAminoAcid recognises but leaves without charge values.
    return (total == 4 && carbons == 1 && hydrogens == 3) || (total == 4 && carbons == 2 && hydrogens == 2)
           || (total == 3 && carbons == 1 && hydrogens == 2) || (total == 3 && carbons == 2 && hydrogens == 1);
}

// Charges a whole residue, starting from its alpha carbon. The alpha test in ChargeProteinAtom
// guarantees that ha, n, c and either root or ha2 are set. Every reason to give up is checked
// before the first Charge call, so an unmatched residue gets neither charges nor a code.
void ChargeAminoAcid(CAtom* alpha, const AlphaCarbonPartners& p)
{
    const bool nTerminal = IsNTerminalNitrogen(p.n);
    int oxygens = 0;
    int hydroxyls = 0;
    for (const CAtom* partner : Partners(p.c)) {
        oxygens += Is(partner, AmberO) || Is(partner, AmberO2);
        hydroxyls += Is(partner, AmberOH);
    }
    // Two O or O2 oxygens on the carbonyl carbon mean a carboxylate; one of them together with a
    // hydroxyl means COOH. An inner residue has just the one oxygen and a nitrogen.
    const bool cTerminal = oxygens == 2 || (oxygens == 1 && hydroxyls == 1);
    if (nTerminal && cTerminal)
        return; // a free amino acid has no template
    const int variant = nTerminal ? CAminoAcidTemplate::NTerminal
                        : cTerminal ? CAminoAcidTemplate::CTerminal
                                    : CAminoAcidTemplate::Internal;

    // With two alpha hydrogens there is no CT partner, so the second hydrogen takes the place of
    // the side chain and the first stays HA.
    CAtom* root = p.hydrogens == 2 ? p.ha2 : p.root;
    Collection sideChain = CollectBranch(root, alpha, p.n, AminoAcidCollectionLimit);
    if (sideChain.overflow)
        return;
    const int record = MatchAminoAcid(sideChain.atoms, nTerminal);
    if (record < 0)
        return;
    const CAminoAcidTemplate& t = AminoAcidTemplateTable[record];
    const int code = 100 * record + variant;
    // An uncharged terminus (NH2 or COOH) has no template charges.
    bool unchargedTerminus = nTerminal && Partners(p.n).size() != 4;
    for (const CAtom* partner : Partners(p.c))
        unchargedTerminus |= cTerminal && Is(partner, AmberOH);
    // At an uncharged terminus the whole residue gets HUGE_VAL, not just the end group. The codes
    // and backbone roles are still set, so the residue remains recognised.
    auto value = [&](double charge) { return unchargedTerminus ? HUGE_VAL : charge; };

    // Uses the collection order, including any swap that MatchAminoAcid made, as the index into
    // the template charges.
    for (size_t i = 0; i < sideChain.atoms.size(); ++i)
        Charge(sideChain.atoms[i], value(t.sideChainCharge[i][variant]), code);
    Charge(alpha, value(t.backboneCharge[CAminoAcidTemplate::CA][variant]), code);
    Charge(p.ha, value(t.backboneCharge[CAminoAcidTemplate::HA][variant]), code);
    Charge(p.n, value(t.backboneCharge[CAminoAcidTemplate::N][variant]), code);
    Charge(p.c, value(t.backboneCharge[CAminoAcidTemplate::C][variant]), code);
    // Hydrogens are found by type and all get the same value; none is needed, so a proline
    // nitrogen inside a chain simply adds nothing. The oxygens below work alike, and both oxygens
    // of a carboxylate get the O charge.
    for (CAtom* partner : Partners(p.n)) {
        if (Is(partner, AmberH))
            Charge(partner, value(t.backboneCharge[CAminoAcidTemplate::H][variant]), code);
    }
    for (CAtom* partner : Partners(p.c)) {
        if (Is(partner, AmberO) || Is(partner, AmberO2))
            Charge(partner, value(t.backboneCharge[CAminoAcidTemplate::O][variant]), code);
    }
    SetBackboneRole(alpha, AlphaCarbonRole);
    SetBackboneRole(p.n, BackboneNitrogenRole);
    SetBackboneRole(p.c, CarbonylCarbonRole);
}

// CH3-C(=O)-N: the methyl carbon of an acetyl cap.
bool ChargeAcetylCap(CAtom* methyl, const AlphaCarbonPartners& p)
{
    // The methyl carbon must have exactly three HC hydrogens and the carbonyl carbon as partners.
    if (p.total != 4 || p.capHydrogensHC != 3 || p.carbonyls != 1)
        return false;
    const std::vector<CAtom*> partners = Partners(p.c);
    CAtom* oxygen = FirstOfElement(partners, 8);
    if (partners.size() != 3 || CountElement(partners, 7) != 1 || CountElement(partners, 8) != 1
        || !Is(oxygen, AmberO))
        return false;
    // The cap is neutral as a whole: -0.3662 + 3 * 0.1123 + 0.5972 - 0.5679 = 0.
    Charge(methyl, -0.3662, AcetylCapCode);
    for (CAtom* hydrogen : Partners(methyl)) {
        if (hydrogen->AtomicNumber() == 1)
            Charge(hydrogen, 0.1123, AcetylCapCode);
    }
    Charge(p.c, 0.5972, AcetylCapCode);
    Charge(oxygen, -0.5679, AcetylCapCode);
    return true;
}

// C(=O)-NH-CH3: the methyl carbon of an N-methylamide cap.
bool ChargeMethylAmideCap(CAtom* methyl, const AlphaCarbonPartners& p)
{
    if (p.total != 4 || p.capHydrogensH1 != 3 || p.nitrogens != 1)
        return false;
    const std::vector<CAtom*> partners = Partners(p.n);
    if (partners.size() != 3 || CountElement(partners, 6) != 2 || CountElement(partners, 1) != 1)
        return false;
    CAtom* hydrogen = FirstOfElement(partners, 1);
    // One of the nitrogen's two carbons is the methyl itself. Their order in the bond list is not
    // fixed, so both are tested for being the carbonyl carbon.
    if (!(Is(FirstOfElement(partners, 6), AmberC) || Is(FirstOfElement(partners, 6, 1), AmberC))
        || !Is(hydrogen, AmberH))
        return false;
    // This cap is neutral too: -0.149 + 3 * 0.0976 - 0.4157 + 0.2719 = 0.
    Charge(methyl, -0.149, MethylAmideCapCode);
    for (CAtom* methylHydrogen : Partners(methyl)) {
        if (methylHydrogen->AtomicNumber() == 1)
            Charge(methylHydrogen, 0.0976, MethylAmideCapCode);
    }
    Charge(p.n, -0.4157, MethylAmideCapCode);
    Charge(hydrogen, 0.2719, MethylAmideCapCode);
    return true;
}

// Called for each atom, but a residue or cap is charged as a whole when its CT carbon comes up, so
// the other members need no case here. Water and ions are charged atom by atom.
void ChargeProteinAtom(CAtom* atom)
{
    switch (Type(atom)) {
    case AmberCT: {
        const AlphaCarbonPartners p = ReadPartners(atom);
        // An alpha carbon has one nitrogen, one carbonyl carbon and either one hydrogen with one
        // CT or, in glycine, two hydrogens without CT. Once this holds the caps are not tried,
        // even if no template matches.
        const bool alpha = p.nitrogens == 1 && p.carbonyls == 1
                           && ((p.hydrogens == 1 && p.carbons == 1) || (p.hydrogens == 2 && p.carbons == 0));
        if (alpha)
            ChargeAminoAcid(atom, p);
        else if (!ChargeAcetylCap(atom, p))
            ChargeMethylAmideCap(atom, p);
        break;
    }
    case AmberOW:
        // A water sums to zero: -0.834 + 2 * 0.417. Here and for the ions the element is tested as
        // well as the type, so another element with the same type gets no charge.
        if (atom->AtomicNumber() == 8)
            Charge(atom, -0.834, WaterCode);
        break;
    case AmberHW:
        Charge(atom, 0.417, WaterCode);
        break;
    case AmberIP:
        if (atom->AtomicNumber() == 11)
            Charge(atom, 1.0, SodiumCode);
        break;
    case AmberIM:
        if (atom->AtomicNumber() == 17)
            Charge(atom, -1.0, ChlorideCode);
        break;
    default:
        break;
    }
}

// Nucleotides ---------------------------------------------------------------

bool HasRingMark(const CAtom* atom)
{
    return atom->HasFlag(CAtom::FiveRingFlag | CAtom::SixRingFlag);
}

bool InFiveRing(const CAtom* atom, int type)
{
    return Is(atom, type) && atom->HasFlag(CAtom::FiveRingFlag);
}

bool IsBaseNitrogen(const CAtom* atom)
{
    return Is(atom, AmberNStar) || (Is(atom, AmberN3) && HasRingMark(atom));
}

// The atoms of one nucleotide's sugar and phosphate, by backbone slot.
struct Nucleotide
{
    // Filled step by step by ReadC1 to ReadC5; a slot stays null when its atom does not occur,
    // such as O2 in DNA. The second atom of a pair has no slot of its own and takes the charge of
    // the first one's slot.
    CAtom* atoms[CNucleotideBackboneTemplate::SlotCount] = {};
    CAtom* secondH2 = nullptr; // H2'' of DNA
    CAtom* secondH5 = nullptr; // H5''
    CAtom* secondOP = nullptr;
    CAtom* baseNitrogen = nullptr;
    bool dna = false;
    bool free3 = false;
    bool free5 = false;

    CAtom*& operator[](int slot) { return atoms[slot]; }
};

// The only partner of an atom apart from one, if it has that type.
CAtom* SoleOtherPartnerOfType(const CAtom* atom, const CAtom* except, int type)
{
    const std::vector<CAtom*> others = Partners(atom, except);
    return others.size() == 1 && Is(others[0], type) ? others[0] : nullptr;
}

bool IsOpenValenceOrDummy(const CAtom* atom)
{
    return atom->IsDummy() || atom->IsOpenValence();
}

bool ReadC1(CAtom* c1, Nucleotide& n)
{
    using S = CNucleotideBackboneTemplate;
    const std::vector<CAtom*> partners = Partners(c1);
    if (partners.size() != 4)
        return false;
    n[S::C1] = c1;
    // There are four partners and four roles, and a role that is already filled is refused, so
    // true means that each role was found exactly once. Note that the hydrogen in slot H1 has the
    // AMBER type H2.
    for (CAtom* partner : partners) {
        if (Is(partner, AmberH2) && !n[S::H1])
            n[S::H1] = partner;
        else if (IsBaseNitrogen(partner) && !n.baseNitrogen)
            n.baseNitrogen = partner;
        else if (InFiveRing(partner, AmberOS) && !n[S::O4])
            n[S::O4] = partner;
        else if (InFiveRing(partner, AmberCT) && !n[S::C2])
            n[S::C2] = partner;
        else
            return false;
    }
    return true;
}

bool ReadC2(Nucleotide& n)
{
    using S = CNucleotideBackboneTemplate;
    int hc = 0;
    int h1 = 0;
    int ct = 0;
    int oh = 0;
    for (CAtom* partner : Partners(n[S::C2], n[S::C1])) {
        if (Is(partner, AmberHC)) {
            (hc++ == 0 ? n[S::H2] : n.secondH2) = partner;
        } else if (Is(partner, AmberH1)) {
            n[S::H2] = partner;
            ++h1;
        } else if (Is(partner, AmberCT)) {
            n[S::C3] = partner;
            ++ct;
        } else if (Is(partner, AmberOH)) {
            n[S::O2] = partner;
            ++oh;
        } else {
            return false;
        }
    }
    // Two accepted patterns besides C3: two HC hydrogens make it DNA, one H1 hydrogen and one
    // hydroxyl make it RNA.
    if (ct != 1 || !((hc == 2 && h1 == 0 && oh == 0) || (h1 == 1 && oh == 1 && hc == 0)))
        return false;
    n.dna = oh == 0;
    if (n.dna)
        return true;
    // The 2' oxygen must carry a hydrogen and nothing else, so a nucleotide that is substituted
    // there is not recognised.
    n[S::HO2] = SoleOtherPartnerOfType(n[S::O2], n[S::C2], AmberHO);
    return n[S::HO2] != nullptr;
}

// An oxygen that links on to phosphorus only (or to nothing real).
bool LinksToPhosphorus(const CAtom* oxygen, const CAtom* carbon)
{
    const CBondList& bonds = oxygen->GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i) {
        const CAtom* partner = bonds.GetBond(i)->m_SecondAtom;
        // Dummies and open valences are passed over, so an oxygen whose phosphate is absent from
        // the model still counts as linked.
        if (!partner || partner == carbon || IsOpenValenceOrDummy(partner))
            continue;
        if (!Is(partner, AmberP))
            return false;
    }
    return true;
}

bool ReadC3(Nucleotide& n)
{
    using S = CNucleotideBackboneTemplate;
    int h1 = 0, ct = 0, o3 = 0;
    for (CAtom* partner : Partners(n[S::C3], n[S::C2])) {
        if (Is(partner, AmberH1)) {
            n[S::H3] = partner;
            ++h1;
        } else if (Is(partner, AmberCT)) {
            n[S::C4] = partner;
            ++ct;
        } else if (Is(partner, AmberOH)) {
            n[S::O3] = partner;
            n.free3 = true;
            ++o3;
        } else if (partner->AtomicNumber() == 8 && (Is(partner, AmberOS) || Is(partner, AmberNone))
                   && LinksToPhosphorus(partner, n[S::C3])) {
            n[S::O3] = partner;
            ++o3;
        } else {
            return false;
        }
    }
    if (h1 != 1 || ct != 1 || o3 != 1)
        return false;
    if (n.free3) {
        n[S::HO3] = SoleOtherPartnerOfType(n[S::O3], n[S::C3], AmberHO);
        return n[S::HO3] != nullptr;
    }
    // The oxygen may have come in without a type, when nothing real follows it. It is given the
    // type of a linked oxygen.
    SetTypeByRules(n[S::O3], AmberOS);
    return true;
}

bool ReadC4(Nucleotide& n)
{
    using S = CNucleotideBackboneTemplate;
    int h1 = 0, ct = 0, o4 = 0;
    for (CAtom* partner : Partners(n[S::C4], n[S::C3])) {
        if (Is(partner, AmberH1)) {
            n[S::H4] = partner;
            ++h1;
        } else if (Is(partner, AmberCT)) {
            n[S::C5] = partner;
            ++ct;
        } else if (partner == n[S::O4]) {
            // This has to be the very atom that ReadC1 found next to C1, which proves that the
            // sugar ring closes.
            ++o4;
        } else {
            return false;
        }
    }
    return h1 == 1 && ct == 1 && o4 == 1;
}

bool ReadPhosphate(Nucleotide& n)
{
    using S = CNucleotideBackboneTemplate;
    CAtom* phosphorus = n[S::P];
    int o2 = 0, os = 0, others = 0;
    const CBondList& bonds = phosphorus->GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i) {
        CAtom* partner = bonds.GetBond(i)->m_SecondAtom;
        if (!partner || partner == n[S::O5] || IsOpenValenceOrDummy(partner))
            continue;
        if (Is(partner, AmberO2))
            (o2++ == 0 ? n[S::OP] : n.secondOP) = partner;
        else if (Is(partner, AmberOS))
            ++os;
        else
            ++others;
    }
    // Two O2 oxygens and, at most, one further ester oxygen, the link to the neighbouring
    // nucleotide. A phosphate with three O2 oxygens is refused.
    return o2 == 2 && others == 0 && os <= 1;
}

bool ReadC5(Nucleotide& n)
{
    using S = CNucleotideBackboneTemplate;
    int h1 = 0, o5 = 0;
    for (CAtom* partner : Partners(n[S::C5], n[S::C4])) {
        if (Is(partner, AmberH1)) {
            (h1++ == 0 ? n[S::H5] : n.secondH5) = partner;
        } else if (Is(partner, AmberOH) || Is(partner, AmberOS)) {
            n[S::O5] = partner;
            ++o5;
        } else {
            return false;
        }
    }
    if (h1 != 2 || o5 != 1)
        return false;
    // A hydroxyl here means a free 5' end without phosphate, and the P and OP slots stay null.
    // Otherwise the oxygen must lead to a phosphorus that passes ReadPhosphate.
    if (Is(n[S::O5], AmberOH)) {
        n.free5 = true;
        n[S::HO5] = SoleOtherPartnerOfType(n[S::O5], n[S::C5], AmberHO);
        return n[S::HO5] != nullptr;
    }
    n[S::P] = SoleOtherPartnerOfType(n[S::O5], n[S::C5], AmberP);
    return n[S::P] && ReadPhosphate(n);
}

bool SameBaseType(CAtom* atom, int wanted)
{
    if (SameTypeOrAromaticCarbon(atom, wanted))
        return true;
    const int type = Type(atom);
    // Ring nitrogens may carry either of these two types and take the template's, in the way that
    // aromatic carbons do.
    if (HasRingMark(atom)
        && ((type == AmberNStar && wanted == AmberN3) || (type == AmberN3 && wanted == AmberNStar))) {
        SetTypeByRules(atom, wanted);
        return true;
    }
    return false;
}

int MatchBase(const std::vector<CAtom*>& base)
{
    for (int record = 0; record < NucleotideBaseTemplateCount; ++record) {
        const CNucleotideBaseTemplate& t = NucleotideBaseTemplateTable[record];
        if (int(base.size()) != t.atomCount)
            continue;
        bool match = true;
        // The call stands before && match, so each position is tested, and perhaps retyped, even
        // after an earlier mismatch.
        for (int i = 0; i < t.atomCount; ++i)
            match = SameBaseType(base[size_t(i)], t.atomType[i]) && match;
        if (match)
            return record;
    }
    return -1;
}

void ChargeNucleotide(CAtom* c1)
{
    using S = CNucleotideBackboneTemplate;
    Nucleotide n;
    // The order is fixed: each step starts from a carbon that the one before has stored, and ||
    // stops at the first failure, before a null slot could be followed.
    if (!ReadC1(c1, n) || !n.baseNitrogen || !n[S::H1] || !n[S::O4] || !n[S::C2] || !ReadC2(n) || !ReadC3(n)
        || !ReadC4(n) || !ReadC5(n))
        return;
    // Three independent bits give the variants 0 to 7. DNA with a free 5' end is 2 + 4 = 6, and a
    // lone RNA nucleoside with both ends free is 1 + 2 = 3.
    const int variant = (n.free3 ? 1 : 0) + (n.free5 ? 2 : 0) + (n.dna ? 4 : 0);
    const Collection base = CollectBranch(n.baseNitrogen, c1, nullptr, BaseCollectionLimit);
    if (base.overflow)
        return;
    const int record = MatchBase(base.atoms);
    if (record < 0)
        return;
    const CNucleotideBaseTemplate& t = NucleotideBaseTemplateTable[record];
    const int code = FirstNucleotideCode + 100 * record + variant;

    // The charges of C1 and H1 depend on the base and not on the variant alone. They are written
    // into the shared table row, which keeps them until the next nucleotide of this variant, so
    // they must be set before the slot loop reads the row.
    CNucleotideBackboneTemplate& row = NucleotideBackboneTemplateTable[variant];
    row.charge[S::C1] = t.c1H1Charge[n.dna ? CNucleotideBaseTemplate::DnaC1 : CNucleotideBaseTemplate::RnaC1];
    row.charge[S::H1] = t.c1H1Charge[n.dna ? CNucleotideBaseTemplate::DnaH1 : CNucleotideBaseTemplate::RnaH1];
    for (size_t i = 0; i < base.atoms.size(); ++i)
        Charge(base.atoms[i], n.dna ? t.dnaCharge[i] : t.rnaCharge[i], code);

    for (int slot = 0; slot < S::SlotCount; ++slot) {
        if (n[slot])
            Charge(n[slot], row.charge[slot], code);
    }
    // H2'', H5'' and the second phosphate oxygen get the charge of their partner's slot.
    for (auto [atom, slot] : { std::pair<CAtom*, int>{ n.secondH2, S::H2 }, { n.secondH5, S::H5 },
                               { n.secondOP, S::OP } }) {
        if (atom)
            Charge(atom, row.charge[slot], code);
    }
}

} // namespace

int AssignForceFieldTypes(const std::vector<CAtom*>& atoms)
{
    // An explicit type of 0 does not count as the user's choice, so such an atom is typed like the
    // others.
    auto userTyped = [](const CAtom* atom, int forceField) {
        return atom->GetMMTypeState(forceField) == CAtom::TypeExplicit && atom->GetMMType(forceField) != 0;
    };
    for (CAtom* atom : atoms) {
        if (!userTyped(atom, UFFForceField))
            atom->AssignUFFType();
    }
    for (CAtom* atom : atoms) {
        if (!userTyped(atom, DreidingForceField))
            atom->AssignDreidingType();
    }
    int typed = 0;
    for (CAtom* atom : atoms) {
        if (userTyped(atom, AMBERForceField))
            continue;
        atom->AssignAmberType();
        // The result counts only atoms that got an AMBER type in this call. Atoms typed by the
        // user and those left without a type are not included.
        typed += atom->GetMMType(AMBERForceField) > 0;
    }
    return typed;
}

void AssignResidueTemplateCharges(const std::vector<CAtom*>& atoms)
{
    // Everything is reset in a pass of its own, because charging one atom also writes to its whole
    // residue; resetting and charging in one loop would wipe charges already given to atoms later
    // in the list. Explicit charges are not reset. The AMBER types must have been assigned before,
    // as all matching rests on them.
    for (CAtom* atom : atoms) {
        atom->SetResidueTemplateCode(-1);
        if (atom->GetChargeSource() != CAtom::ChargeExplicit)
            atom->SetMMCharge(HUGE_VAL, CAtom::NoChargeSource, false);
        if (atom->GetPDBData().m_AtomRole != NoRole)
            SetBackboneRole(atom, NoRole);
    }
    for (CAtom* atom : atoms)
        ChargeProteinAtom(atom);
    // Runs after the protein pass, so ring carbons charged there are skipped. Of a sugar's ring
    // carbons only C1 passes ReadC1, and once its nucleotide is charged the others no longer have
    // HUGE_VAL and are not tried again.
    for (CAtom* atom : atoms) {
        if (atom->AtomicNumber() == 6 && atom->GetMMCharge() == HUGE_VAL && Is(atom, AmberCT)
            && atom->HasFlag(CAtom::FiveRingFlag))
            ChargeNucleotide(atom);
    }
}
