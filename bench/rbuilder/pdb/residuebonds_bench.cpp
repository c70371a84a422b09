// Residue bond repair of long generated chains: 10 000 alanines in chains of
// 100 side by side, and 10 000 deoxyuridines in one strand. The links between
// residues are found through the spatial partition, so the time grows with
// the number of residues, not with its square.

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"
#include "rbuilder/pdb/pdbatomdata.h"

#include "../../benchapp.h"

#include <benchmark/benchmark.h>
#include <utility>
#include <vector>

namespace {

constexpr int Residues = 10000;

int AddResidueAtom(CAtomList& list, int element, double x, double y, double z, const char* residue, char chain, int number)
{
    auto atom = new CAtom(element, x, y, z);
    CPDBAtomData pdb;
    pdb.m_ResidueName = residue;
    pdb.m_ChainID = chain;
    pdb.m_ResidueNumber = number;
    atom->SetPDBData(pdb);
    list.AddAtom(atom, false, false);
    return list.Count();
}

void BondAtoms(CAtomList& list, int tag1, int tag2, int type)
{
    CAtom* a = list.AtomByTag(tag1);
    CAtom* b = list.AtomByTag(tag2);
    CBondList first = a->GetBondList();
    first.AddBond(a, b, type, 0);
    a->SetBondList(first);
    CBondList second = b->GetBondList();
    second.AddBond(b, a, type, 0);
    b->SetBondList(second);
}

// N, CA, C, O, CB of each alanine in a bonded backbone geometry; the
// peptide bonds are left for the repair to find.
void AlanineChains(CAtomList& list)
{
    static const double residue[5][3] = {
        {0, 0, 0}, {1.458, 0, 0}, {2.009, 1.420, 0}, {1.251, 2.390, 0}, {1.988, -0.773, -1.199}};
    static const int elements[5] = {7, 6, 6, 8, 6};
    for (int r = 0; r < Residues; ++r) {
        const int chain = r / 100;
        const int number = r % 100 + 1;
        int first = 0;
        for (int k = 0; k < 5; ++k) {
            const int tag = AddResidueAtom(list, elements[k], residue[k][0] + 3.332 * (number - 1),
                                    residue[k][1] + 1.536 * (number - 1), residue[k][2] + 8.0 * chain, "ALA",
                                    char('A' + chain % 26), number + 1000 * (chain / 26));
            if (k == 0)
                first = tag;
        }
        BondAtoms(list, first, first + 1, CBond::Single);
        BondAtoms(list, first + 1, first + 2, CBond::Single);
        BondAtoms(list, first + 2, first + 3, CBond::Double);
        BondAtoms(list, first + 1, first + 4, CBond::Double);
    }
}

// Each deoxyuridine: C1' C2' C3' O3' C4' C5' O4' O5' P OP1 OP2, then the
// base N1 C2 C6 N3 O2 C5 C4 O4, with its phosphorus 1.6 Angstrom from the
// O3' of the one before.
void DeoxyuridineStrand(CAtomList& list)
{
    static const int elements[19] = {6, 6, 6, 8, 6, 6, 8, 8, 15, 8, 8, 7, 6, 6, 7, 8, 6, 6, 8};
    static const std::pair<int, int> bonds[] = {{0, 6},   {0, 1},   {1, 2},   {2, 3},   {2, 4},   {4, 6},
                                                {4, 5},   {5, 7},   {7, 8},   {8, 9},   {8, 10},  {0, 11},
                                                {11, 12}, {11, 13}, {12, 14}, {12, 15}, {13, 16}, {14, 17},
                                                {16, 17}, {17, 18}};
    int previousO3 = 0;
    for (int r = 0; r < Residues; ++r) {
        const int first = list.Count() + 1;
        for (int k = 0; k < 19; ++k)
            AddResidueAtom(list, elements[k], 8.0 * (r % 100) + 0.4 * k, 3.0 * k, 70.0 * (r / 100), "DU", 'A', r + 1);
        for (const auto& bond : bonds)
            BondAtoms(list, first + bond.first, first + bond.second, CBond::Double);
        if (previousO3) {
            const double* o3 = list.AtomByTag(previousO3)->Position();
            list.AtomByTag(first + 8)->SetPosition(o3[0] + 1.6, o3[1], o3[2]);
        }
        previousO3 = first + 3;
    }
}

void BM_FixAminoAcidBonds(benchmark::State& state)
{
    PrepareBenchApplication();
    CMolecule molecule;
    AlanineChains(*molecule.GetAtomList());
    for (auto _ : state)
        molecule.FixAminoAcidBonds();
    state.SetItemsProcessed(state.iterations() * Residues);
}
BENCHMARK(BM_FixAminoAcidBonds)->Unit(benchmark::kMillisecond);

void BM_FixNucleotideBonds(benchmark::State& state)
{
    PrepareBenchApplication();
    CMolecule molecule;
    DeoxyuridineStrand(*molecule.GetAtomList());
    for (auto _ : state)
        molecule.FixNucleotideBonds();
    state.SetItemsProcessed(state.iterations() * Residues);
}
BENCHMARK(BM_FixNucleotideBonds)->Unit(benchmark::kMillisecond);

} // namespace
