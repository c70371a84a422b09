// Bond repair of standard residues after a PDB structure was read with
// standard bonding: recognised amino acids and nucleotides get the bond types
// of their residues, and consecutive residues their peptide, disulfide and
// phosphodiester links.
//
// Link partners are looked up in the atom list's spatial partition: a bond
// found by distance is far shorter than the partition's cell edge, so both
// ends lie in the same or in adjacent cells, and a long chain costs linear
// time instead of a comparison of every remembered pair.

#include "rbuilder/molecule/molecule.h"

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbresiduetypes.h"
#include "rbuilder/pdb/residuebondtypes.h"
#include "rbuilder/pdb/residuehydrogens.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

constexpr int Sulphur = 16;
constexpr int CysteineResidueType = 5;
constexpr double LinkDistanceScale = 1.1;

void AddSingleBond(CAtom* owner, CAtom* partner)
{
    CBondList bonds = owner->GetBondList();
    bonds.AddBond(owner, partner, CBond::Single, 0);
    owner->SetBondList(bonds);
}

bool BondedForLink(const CAtom* a, const CAtom* b)
{
    return CBond::BondedByDistance(a, b, false, LinkDistanceScale, false);
}

// Calls link(a, b) for every a of first and every b of second that share or
// neighbour a partition cell, in the order of first and then of second.
template <typename Link>
void ForEachNearPair(CAtomList* atoms, const std::vector<CAtom*>& first, const std::vector<CAtom*>& second, Link link)
{
    if (first.empty() || second.empty())
        return;
    std::unordered_map<const CAtom*, size_t> place;
    for (size_t i = 0; i < second.size(); ++i)
        place.emplace(second[i], i);
    atoms->RebuildPartitions();
    const CALPartitionVector& partitions = atoms->Partitions();
    std::vector<size_t> near;
    for (CAtom* a : first) {
        near.clear();
        const CALPartition* own = partitions.CellOfAtom(a);
        if (!own)
            continue;
        for (const CALPartition* cell : partitions.NeighbourCells(own)) {
            for (CAtom* candidate : cell->Atoms()) {
                const auto found = place.find(candidate);
                if (found != place.end())
                    near.push_back(found->second);
            }
        }
        std::sort(near.begin(), near.end());
        for (size_t i : near)
            link(a, second[i]);
    }
    if (!atoms->UsePartitions())
        atoms->ClearPartitions();
}

// Joins every a of first to every b of second of the same chain and another
// residue when they lie at bonding distance.
void LinkResidues(CAtomList* atoms, const std::vector<CAtom*>& first, const std::vector<CAtom*>& second)
{
    ForEachNearPair(atoms, first, second, [](CAtom* a, CAtom* b) {
        if (!a->HasPDBData() || !b->HasPDBData())
            return;
        const CPDBAtomData& pa = a->GetPDBData();
        const CPDBAtomData& pb = b->GetPDBData();
        if (pa.m_ChainID != pb.m_ChainID || pa.m_ResidueNumber == pb.m_ResidueNumber || !BondedForLink(a, b))
            return;
        AddSingleBond(a, b);
        AddSingleBond(b, a);
    });
}

} // namespace

void CMolecule::FixAminoAcidBonds()
{
    CAtomList* atoms = GetAtomList();
    std::vector<CAtom*> sulphurs, carbonyls, nitrogens;
    for (int i = 0; i < atoms->Count(); ++i) {
        CAtom* atom = atoms->AtomAt(i);
        if (atom->AtomicNumber() == Sulphur && atom->HasPDBData()
            && ResidueTypeFromName(atom->GetPDBData().m_ResidueName.trimmed()) == CysteineResidueType)
            sulphurs.push_back(atom);

        CAminoAcidHydrogenSite site;
        if (!CResidueHydrogenTemplates::FindAminoAcid(atom, site) || site.templateIndex < 0)
            continue;
        CAtom* sideChain[10] = {};
        std::copy_n(site.sideChain.begin(), std::min<size_t>(site.sideChain.size(), 10), sideChain);
        FixResidueBonds_AA(site.templateIndex, nullptr, site.nitrogen, atom, site.carbonylCarbon, sideChain);
        carbonyls.push_back(site.carbonylCarbon);
        nitrogens.push_back(site.nitrogen);
    }

    LinkResidues(atoms, carbonyls, nitrogens);
    ForEachNearPair(atoms, sulphurs, sulphurs, [&](CAtom* a, CAtom* b) {
        // Each pair once, in list order.
        if (a->Tag() >= b->Tag() || !BondedForLink(a, b))
            return;
        AddSingleBond(a, b);
        AddSingleBond(b, a);
    });
}

void CMolecule::FixNucleotideBonds()
{
    CAtomList* atoms = GetAtomList();
    atoms->PerceiveRings();
    std::vector<CAtom*> threePrimeOxygens, phosphorus;
    for (int i = 0; i < atoms->Count(); ++i) {
        CNucleotideHydrogenSite site;
        if (!CResidueHydrogenTemplates::FindNucleotide(atoms->AtomAt(i), site) || site.baseTemplate < 0)
            continue;
        CAtom* base[11] = {};
        std::copy_n(site.base.begin(), std::min<size_t>(site.base.size(), 11), base);
        FixResidueBonds_NS(site.baseTemplate, nullptr, site.c1, site.c2, site.o2, site.c3, site.o3, site.c4, site.c5,
                           site.o4, site.o5, site.phosphorus, site.terminalOxygens[0], site.terminalOxygens[1], base);
        threePrimeOxygens.push_back(site.o3);
        if (site.phosphorus)
            phosphorus.push_back(site.phosphorus);
    }
    LinkResidues(atoms, threePrimeOxygens, phosphorus);
}
