/*
 * Reads and changes the protonation state of a residue's N-terminus, C-terminus or side chain.
 * States are 1 for deprotonated and 2 for protonated, 3 to 5 for the forms of histidine, and 0
 * where none applies. Terminal states are read from the bonds, side-chain states from the template
 * code of the alpha carbon. A change gathers the residue's atoms, compares the current state with
 * the wanted one, picks the atom that carries the proton and adds or removes hydrogen on it. The
 * residue kinds must have been filled beforehand, since a position without one reads as state 0.
 */
#include "rbuilder/pdb/pdbdata.h"

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/perception/ambertypes.h"
#include "rbuilder/perception/mmtypes.h"

#include <cmath>

namespace {

// The values are residue types as stored in m_ResidueTypes and must stay in step with that
// numbering. Histidine is handled apart from the others throughout, because it has three forms
// instead of two.
enum ProtonationResidueType {
    ProtonationArg = 2,
    ProtonationAsp = 4,
    ProtonationCys = 5,
    ProtonationGlu = 7,
    ProtonationHis = 9,
    ProtonationLys = 12,
    ProtonationTyr = 19,
};

// Compared with the values of m_ResidueKinds, so these must match the numbers that
// UpdateResidueKinds stores.
enum ProtonationKind { ProtonationNTerminal = 2, ProtonationCTerminal = 3 };

int ProtonationAmberType(const CAtom* atom)
{
    return atom->GetMMType(AMBERForceField);
}

// Each entry of the bond list adds one, whatever its bond type, so a double-bonded oxygen counts
// once.
int ProtonationPartnersOfElement(const CAtom* atom, int atomicNumber)
{
    int count = 0;
    const CBondList& bonds = atom->GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i)
        count += bonds.GetBond(i)->m_SecondAtom->AtomicNumber() == atomicNumber;
    return count;
}

double ProtonationDistance(const CAtom* a, const CAtom* b)
{
    const double* p = a->Position();
    const double* q = b->Position();
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

// The first carbon partner of an atom, or null.
const CAtom* ProtonationFirstCarbon(const CAtom* atom)
{
    const CBondList& bonds = atom->GetBondList();
    for (int i = 0; i < bonds.CountBonds(false); ++i) {
        if (bonds.GetBond(i)->m_SecondAtom->AtomicNumber() == 6)
            return bonds.GetBond(i)->m_SecondAtom;
    }
    return nullptr;
}

// Side-chain state by residue type and the template record of the alpha
// carbon: the records of the protonated and the deprotonated form.
int ProtonationSideChainState(int residueType, int record)
{
    // For aspartate, record 24 gives state 2, record 6 gives state 1 and any other record gives 0.
    struct Forms
    {
        int type;
        int protonated;
        int deprotonated;
    };
    static const Forms forms[] = { { ProtonationArg, 5, 23 },  { ProtonationAsp, 24, 6 }, { ProtonationCys, 8, 25 },
                                   { ProtonationGlu, 26, 11 }, { ProtonationLys, 19, 27 }, { ProtonationTyr, 21, 28 } };
    // State 5 has a hydrogen on both ring nitrogens, 4 on ND1 only and 3 on NE2 only.
    // PDBProtonationSetHistidine uses the same numbers.
    if (residueType == ProtonationHis) {
        switch (record) {
        case 13:
            return 5;
        case 14:
            return 4;
        case 15:
            return 3;
        default:
            return 0;
        }
    }
    for (const Forms& f : forms) {
        if (f.type == residueType)
            return record == f.protonated ? 2 : record == f.deprotonated ? 1 : 0;
    }
    return 0;
}

// Removes the last hydrogen in the atom's bond list. The bond list is read
// afresh on every call: deleting the hydrogen frees it and shortens the list,
// and the update moves on to other records.
bool ProtonationRemoveHydrogen(CMolecule* molecule, CAtom* atom)
{
    CAtom* hydrogen = nullptr;
    const CBondList& bonds = atom->GetBondList();
    for (int i = bonds.CountBonds(false) - 1; i >= 0 && !hydrogen; --i) {
        CAtom* partner = bonds.GetBond(i)->m_SecondAtom;
        if (partner->AtomicNumber() == 1)
            hydrogen = partner;
    }
    // False tells ProtonationRemoveAllHydrogens that nothing is left, which ends its loop.
    if (!hydrogen)
        return false;
    // A terminal hydrogen leaves no valence to fill.
    molecule->DeleteAtom(hydrogen, false);
    molecule->Update(false);
    molecule->CleanTerminalNeighbours(atom);
    return true;
}

// Ends because each successful call takes one hydrogen away. The result is true if at least one
// was removed.
bool ProtonationRemoveAllHydrogens(CMolecule* molecule, CAtom* atom)
{
    bool removed = false;
    while (ProtonationRemoveHydrogen(molecule, atom))
        removed = true;
    return removed;
}

// Reports true without looking at the outcome, so the caller learns that the addition was asked
// for. Coordination is 4 for the termini and for most side chains, and 3 for the flat ring
// nitrogens of histidine.
bool ProtonationAddHydrogen(CMolecule* molecule, CAtom* atom, int coordination)
{
    molecule->AddHydrogensToAtom(atom, 1, coordination, true, true, true);
    return true;
}

// The residue's atoms in list order and its backbone by role; the same atoms
// as the residue lookups find.
struct CPDBProtonationResidue
{
    // Points at the caller's vector and owns nothing, so that vector must outlive this object.
    const std::vector<CAtom*>* atoms = nullptr;
    CAtom* nitrogen = nullptr;
    CAtom* alphaCarbon = nullptr;
    CAtom* carbonylCarbon = nullptr;

    // The role numbers are 1 for the alpha carbon, 2 for the nitrogen and 3 for the carbonyl
    // carbon. A residue without atoms, or without one of these, leaves the pointer null, and the
    // users test for that.
    explicit CPDBProtonationResidue(const std::vector<CAtom*>& residueAtoms)
        : atoms(&residueAtoms)
        , nitrogen(CPDBData::AtomWithRole(residueAtoms, 2))
        , alphaCarbon(CPDBData::AtomWithRole(residueAtoms, 1))
        , carbonylCarbon(CPDBData::AtomWithRole(residueAtoms, 3))
    {
    }
    // Looks at the first two oxygens on the carbonyl carbon, which covers a chain end with its
    // second oxygen. Without a carbonyl carbon both lookups give null and no atom matches.
    bool IsBackboneOxygen(const CAtom* atom) const
    {
        return atom == CPDBData::CarbonylOxygenOf(carbonylCarbon, 0)
            || atom == CPDBData::CarbonylOxygenOf(carbonylCarbon, 1);
    }
};

} // namespace

static int PDBProtonationState(const CPDBData& data, const CPDBProtonationResidue& residue, int part, int position)
{
    // The kinds are filled in a separate step and can be fewer than the residues, so both lengths
    // are tested.
    if (position < 0 || position >= data.ResidueCount() || position >= data.m_ResidueKinds.size())
        return 0;
    const int kind = data.m_ResidueKinds[position];
    switch (part) {
    case CPDBData::NTerminusPart:
        if (kind != ProtonationNTerminal || !residue.nitrogen)
            return 0;
        // A nitrogen with four bonds carries the extra proton; with fewer it counts as
        // deprotonated.
        return residue.nitrogen->GetBondList().CountBonds(true) == 4 ? 2 : 1;
    case CPDBData::CTerminusPart: {
        const CAtom* carbon = residue.carbonylCarbon;
        if (kind != ProtonationCTerminal || !carbon)
            return 0;
        // A carbon that is not a full carboxyl group, with three bonds and two oxygens, reads as
        // deprotonated without a look at the hydrogens.
        if (carbon->GetBondList().CountBonds(true) != 3 || ProtonationPartnersOfElement(carbon, 8) != 2)
            return 1;
        const CBondList& bonds = carbon->GetBondList();
        for (int i = 0; i < bonds.CountBonds(false); ++i) {
            const CAtom* partner = bonds.GetBond(i)->m_SecondAtom;
            if (partner->AtomicNumber() == 8 && ProtonationPartnersOfElement(partner, 1) > 0)
                return 2;
        }
        return 1;
    }
    case CPDBData::SideChainPart: {
        if (!residue.alphaCarbon)
            return 0;
        // The hundreds of the code are the record number: 2401 gives record 24, which for
        // aspartate means protonated. A negative code has no record and gives 0.
        const int code = residue.alphaCarbon->GetResidueTemplateCode();
        return code < 0 ? 0 : ProtonationSideChainState(data.m_ResidueTypes.value(position), code / 100);
    }
    default:
        return 0;
    }
}

// Positions count from 0 but residue indices from 1, hence the + 1. Each call walks the whole atom
// list; the overload with an index avoids that when many residues are asked for.
int CPDBData::ProtonationState(const CAtomList* list, int part, int position) const
{
    std::vector<CAtom*> atoms;
    AtomsOfResidue(position + 1, list, atoms);
    return PDBProtonationState(*this, CPDBProtonationResidue(atoms), part, position);
}

int CPDBData::ProtonationState(const CPDBResidueAtomIndex& index, int part, int position) const
{
    return PDBProtonationState(*this, CPDBProtonationResidue(index.Atoms(position + 1)), part, position);
}

// The side-chain atom whose hydrogen count makes the state, or null.
static CAtom* PDBProtonationSideChainAtom(int residueType, const CPDBProtonationResidue& residue, int state)
{
    // Here state is the wanted state, so where the two forms differ in atom type the search looks
    // for the opposite one: state 1 needs an atom that still has its hydrogen, state 2 one that
    // lacks it.
    const std::vector<CAtom*>& atoms = *residue.atoms;
    switch (residueType) {
    case ProtonationArg:
        // The terminal nitrogens have one carbon partner, while NE has two and is passed over. The
        // same test serves both directions.
        for (CAtom* atom : atoms) {
            if (atom->AtomicNumber() == 7 && atom != residue.nitrogen && ProtonationAmberType(atom) == AmberN2
                && ProtonationPartnersOfElement(atom, 6) == 1 && ProtonationPartnersOfElement(atom, 7) == 0
                && ProtonationPartnersOfElement(atom, 1) > 0)
                return atom;
        }
        return nullptr;
    case ProtonationAsp:
    case ProtonationGlu: {
        CAtom* found[2] = { nullptr, nullptr };
        // Any state other than 1 or 2 leaves wanted at 0, so no oxygen is taken and the result is
        // null. The limit also keeps the array from overrunning.
        const int wantedType = state == 1 ? AmberOH : state == 2 ? AmberO2 : AmberNone;
        const int wanted = state == 1 ? 1 : state == 2 ? 2 : 0;
        int count = 0;
        for (CAtom* atom : atoms) {
            if (count < wanted && atom->AtomicNumber() == 8 && !residue.IsBackboneOxygen(atom)
                && ProtonationAmberType(atom) == wantedType)
                found[count++] = atom;
        }
        if (!found[0] || state == 1 || !found[1])
            return found[0];
        // Of a carboxylate, the oxygen with the longer bond is the more
        // single-bonded one.
        const CAtom* carbon0 = ProtonationFirstCarbon(found[0]);
        const CAtom* carbon1 = ProtonationFirstCarbon(found[1]);
        // Bond lengths can be compared only if each oxygen has exactly one carbon; otherwise the
        // first oxygen is used.
        if (ProtonationPartnersOfElement(found[0], 6) != 1 || ProtonationPartnersOfElement(found[1], 6) != 1
            || !carbon0 || !carbon1)
            return found[0];
        // With lengths of 1.24 for the first and 1.27 for the second, the second is taken. Equal
        // lengths keep the first.
        return ProtonationDistance(found[1], carbon1) > ProtonationDistance(found[0], carbon0) ? found[1] : found[0];
    }
    case ProtonationCys:
        // Both atom types are accepted, so the wanted state does not matter to the search.
        for (CAtom* atom : atoms) {
            const int type = ProtonationAmberType(atom);
            if (atom->AtomicNumber() == 16 && (type == AmberSH || type == AmberSM)
                && ProtonationPartnersOfElement(atom, 6) == 1 && atom->GetBondList().CountBonds(true) <= 2)
                return atom;
        }
        return nullptr;
    case ProtonationLys:
        for (CAtom* atom : atoms) {
            if (atom->AtomicNumber() == 7 && atom != residue.nitrogen && ProtonationAmberType(atom) == AmberN3)
                return atom;
        }
        return nullptr;
    case ProtonationTyr: {
        const int wantedType = state == 1 ? AmberOH : state == 2 ? AmberOM : AmberNone;
        if (wantedType == AmberNone)
            return nullptr;
        for (CAtom* atom : atoms) {
            if (atom->AtomicNumber() == 8 && !residue.IsBackboneOxygen(atom)
                && ProtonationAmberType(atom) == wantedType)
                return atom;
        }
        return nullptr;
    }
    default:
        return nullptr;
    }
}

// Histidine: the ring nitrogen nearer the beta carbon is ND1, the other NE2.
static bool PDBProtonationSetHistidine(CMolecule* molecule, const CPDBProtonationResidue& residue, int state)
{
    if (state < 3 || state > 5 || !residue.nitrogen)
        return false;
    const CAtom* beta = CPDBData::BetaCarbonOf(residue.alphaCarbon, residue.carbonylCarbon);
    if (!beta)
        return false;
    CAtom* ring[2] = { nullptr, nullptr };
    int count = 0;
    // Takes the first two nitrogens outside the backbone. Their order in the list does not matter,
    // since the distances below assign the roles.
    for (CAtom* atom : *residue.atoms) {
        if (count < 2 && atom->AtomicNumber() == 7 && atom != residue.nitrogen)
            ring[count++] = atom;
    }
    if (count < 2)
        return false;
    const bool firstNearer = ProtonationDistance(ring[0], beta) <= ProtonationDistance(ring[1], beta);
    CAtom* nd1 = firstNearer ? ring[0] : ring[1];
    CAtom* ne2 = firstNearer ? ring[1] : ring[0];

    // Each type is read when its step comes: a removal updates the molecule,
    // which types the ring afresh.
    bool changed = false;
    // Type NA marks a ring nitrogen with hydrogen and NB one without, so a step already fulfilled
    // is skipped. Going from state 5 to 3, ND1 loses its hydrogen and NE2, already NA, is left
    // alone.
    switch (state) {
    case 3:
        if (ProtonationAmberType(nd1) == AmberNA)
            changed |= ProtonationRemoveAllHydrogens(molecule, nd1);
        if (ProtonationAmberType(ne2) == AmberNB)
            changed |= ProtonationAddHydrogen(molecule, ne2, 3);
        break;
    case 4:
        if (ProtonationAmberType(nd1) == AmberNB)
            changed |= ProtonationAddHydrogen(molecule, nd1, 3);
        if (ProtonationAmberType(ne2) == AmberNA)
            changed |= ProtonationRemoveAllHydrogens(molecule, ne2);
        break;
    default:
        if (ProtonationAmberType(nd1) == AmberNB)
            changed |= ProtonationAddHydrogen(molecule, nd1, 3);
        if (ProtonationAmberType(ne2) == AmberNB)
            changed |= ProtonationAddHydrogen(molecule, ne2, 3);
        break;
    }
    return changed;
}

// Changes the molecule but not this object. False means that nothing was done: the state was
// already there, the part does not apply to the residue, or no fitting atom was found.
bool CPDBData::SetProtonationState(CMolecule* molecule, int part, int position, int state) const
{
    if (!molecule || state == 0)
        return false;
    const CAtomList* list = molecule->GetAtomList();
    // The residue's atoms are taken once; no hydrogen of the residue is
    // among those used after a change, and the heavy atoms stay.
    std::vector<CAtom*> atoms;
    AtomsOfResidue(position + 1, list, atoms);
    const CPDBProtonationResidue residue(atoms);
    const int current = PDBProtonationState(*this, residue, part, position);

    switch (part) {
    case NTerminusPart:
        if (ResidueKind(position) != ProtonationNTerminal || current == state || !residue.nitrogen)
            return false;
        // Any state other than 2 takes the removal branch.
        return state == 2 ? ProtonationAddHydrogen(molecule, residue.nitrogen, 4)
                          : ProtonationRemoveHydrogen(molecule, residue.nitrogen);
    case CTerminusPart: {
        CAtom* carbon = residue.carbonylCarbon;
        if (ResidueKind(position) != ProtonationCTerminal || current == state || !carbon
            || carbon->GetBondList().CountBonds(false) == 0)
            return false;
        CAtom* oxygen = nullptr;
        // A carbon with a hydrogen of its own is no carboxyl group; oxygen then stays null and the
        // call is refused.
        if (ProtonationPartnersOfElement(carbon, 1) == 0) {
            // The longest bond to an oxygen is the most single-bonded one, so that oxygen gives up
            // or receives the proton. Starting at -1 lets the first oxygen win whatever its
            // length, and an equal later one does not replace it.
            double longest = -1;
            const CBondList& bonds = carbon->GetBondList();
            for (int i = 0; i < bonds.CountBonds(false); ++i) {
                CAtom* partner = bonds.GetBond(i)->m_SecondAtom;
                const double length = ProtonationDistance(carbon, partner);
                if (partner->AtomicNumber() == 8 && length > longest) {
                    longest = length;
                    oxygen = partner;
                }
            }
        }
        if (!oxygen)
            return false;
        return state == 2 ? ProtonationAddHydrogen(molecule, oxygen, 4) : ProtonationRemoveHydrogen(molecule, oxygen);
    }
    case SideChainPart: {
        // A current state of 0 means that the type or its template record is unknown, so there is
        // no known form to start from.
        if (current == 0 || current == state)
            return false;
        const int type = m_ResidueTypes.value(position);
        if (type == ProtonationHis)
            return PDBProtonationSetHistidine(molecule, residue, state);
        CAtom* atom = PDBProtonationSideChainAtom(type, residue, state);
        if (!atom)
            return false;
        return state == 2 ? ProtonationAddHydrogen(molecule, atom, 4) : ProtonationRemoveHydrogen(molecule, atom);
    }
    default:
        return false;
    }
}
