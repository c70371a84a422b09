// The template passes of hydrogen addition: amino-acid residues and
// nucleotides take the hydrogen counts of their residue templates, and every
// atom they handle is marked done for the general pass.

#include "rbuilder/molecule/molecule.h"

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/pdb/residuehydrogens.h"
#include "rbuilder/pdb/residuetemplate.h"

namespace {

// The same flag makes AddHydrogens_AA pass over a carbon, so a finished atom is not taken as the
// start of another residue.
void MarkDone(CAtom* atom)
{
    atom->SetFlag(CAtom::HydrogenScratchFlag, true);
}

int HydrogensPresent(const CAtom* atom)
{
    return atom->GetBondList().CountHydrogens();
}

} // namespace

// Each carbon is offered to FindAminoAcid as a possible alpha carbon; a match completes the side
// chain, then the alpha carbon and nitrogen, and settles the carbonyl group. Count() is read on
// each round, so the loop also reaches atoms appended meanwhile, and hydrogens among them fail the
// element test.
void CMolecule::AddHydrogens_AA()
{
    CAtomList* atoms = GetAtomList();
    for (int i = 0; i < atoms->Count(); ++i) {
        CAtom* carbon = atoms->AtomAt(i);
        if (carbon->AtomicNumber() != 6 || carbon->HasFlag(CAtom::HydrogenScratchFlag))
            continue;
        CAminoAcidHydrogenSite site;
        if (!CResidueHydrogenTemplates::FindAminoAcid(carbon, site) || site.templateIndex < 0)
            continue;
        const CAminoAcidTemplate& record = AminoAcidTemplateTable[site.templateIndex];
        // Template counts are totals, so hydrogens already bonded are subtracted: a template count
        // of 3 with one present asks for 2 more.
        auto complete = [this](CAtom* atom, int hydrogens, int domains) {
            AddHydrogensToAtom(atom, hydrogens - HydrogensPresent(atom), domains, true, true, true);
            MarkDone(atom);
        };
        // The template's arrays run parallel to site.sideChain, so position k must mean the same
        // atom in both.
        for (size_t k = 0; k < site.sideChain.size(); ++k)
            complete(site.sideChain[k], record.hydrogenCount[k], record.coordination[k]);
        // The variant found for the site picks the column, the constant the row: one row holds
        // hydrogen counts, another the coordination.
        complete(site.alphaCarbon, record.backboneHydrogens[CAminoAcidTemplate::HydrogensOnCA][site.variant],
                 record.backboneHydrogens[CAminoAcidTemplate::CoordinationOfCA][site.variant]);
        complete(site.nitrogen, record.backboneHydrogens[CAminoAcidTemplate::HydrogensOnN][site.variant],
                 record.backboneHydrogens[CAminoAcidTemplate::CoordinationOfN][site.variant]);
        MarkDone(site.carbonylCarbon);
        if (site.needsTerminalOxygen)
            MakeCarboxyl(site.carbonylCarbon, true);
        // Carbonyl and carboxylate oxygens stay without hydrogen.
        const CBondList& bonds = site.carbonylCarbon->GetBondList();
        // The bonds are walked after MakeCarboxyl, so that an oxygen it bonds to this carbon is
        // marked as well.
        for (int b = 0; b < bonds.CountBonds(false); ++b) {
            CAtom* partner = bonds.GetBond(b)->m_SecondAtom;
            if (partner->AtomicNumber() == 8)
                MarkDone(partner);
        }
    }
}

// Works like the amino-acid pass, but from two templates per nucleotide, one for the base and one
// for the sugar with its phosphate end. The loop does not test the done flag itself.
void CMolecule::AddHydrogens_Sugar()
{
    CAtomList* atoms = GetAtomList();
    // Rings are perceived before the first FindNucleotide call, the same order as in
    // FixNucleotideBonds.
    atoms->PerceiveRings();
    for (int i = 0; i < atoms->Count(); ++i) {
        CNucleotideHydrogenSite site;
        if (!CResidueHydrogenTemplates::FindNucleotide(atoms->AtomAt(i), site) || site.baseTemplate < 0)
            continue;
        const CNucleotideBaseTemplate& base = NucleotideBaseTemplateTable[site.baseTemplate];
        for (size_t k = 0; k < site.base.size(); ++k) {
            CAtom* atom = site.base[k];
            AddHydrogensToAtom(atom, base.hydrogenCount[k] - HydrogensPresent(atom), base.coordination[k], true, true,
                               true);
            MarkDone(atom);
        }

        const CNucleotideBackboneTemplate& sugar = NucleotideBackboneTemplateTable[site.sugarTemplate];
        auto complete = [&](CAtom* atom, int slot) {
            AddHydrogensToAtom(atom, sugar.hydrogenCount[slot] - HydrogensPresent(atom), sugar.coordination[slot], true,
                               true, true);
            MarkDone(atom);
        };
        complete(site.c1, CNucleotideBackboneTemplate::C1);
        complete(site.c2, CNucleotideBackboneTemplate::C2);
        // A site without this oxygen, as in deoxyribose, leaves it null.
        if (site.o2)
            complete(site.o2, CNucleotideBackboneTemplate::O2);
        complete(site.c3, CNucleotideBackboneTemplate::C3);
        // Only a free 3' end takes the template's hydrogens on O3; otherwise the oxygen is just
        // marked, so the general pass leaves it alone.
        if (site.free3Prime)
            complete(site.o3, CNucleotideBackboneTemplate::O3);
        else
            MarkDone(site.o3);
        complete(site.c4, CNucleotideBackboneTemplate::C4);
        complete(site.c5, CNucleotideBackboneTemplate::C5);
        MarkDone(site.o4);
        if (site.free5Prime) {
            complete(site.o5, CNucleotideBackboneTemplate::O5);
        } else {
            // Without a free 5' end the site must hold a phosphorus, because MarkDone dereferences
            // it; the terminal oxygens may be null.
            MarkDone(site.o5);
            MarkDone(site.phosphorus);
            for (CAtom* oxygen : site.terminalOxygens) {
                if (oxygen)
                    MarkDone(oxygen);
            }
        }
    }
}
