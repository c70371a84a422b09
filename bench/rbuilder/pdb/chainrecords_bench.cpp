// Chain records and item numbers of a large protein, as every attached PDB
// structure gets them: 100 000 atoms in 20 chains of 500 residues, with 500
// helices and 500 sheet strands. The atoms are grouped by chain once, so the
// time grows with atoms plus records times one chain, not records times all
// atoms.

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/pdb/pdbatomdata.h"
#include "rbuilder/pdb/pdbdata.h"

#include "../../benchapp.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int ChainRecordsChains = 20;
constexpr int ChainRecordsResiduesPerChain = 500;
constexpr int ChainRecordsAtomsPerResidue = 10;
constexpr int ChainRecordsRecordsPerChain = 25; // of each kind

void BM_RebuildChainRecords(benchmark::State& state)
{
    PrepareBenchApplication();
    CPDBData data;
    CAtomList list;
    list.Reset(ChainRecordsChains * ChainRecordsResiduesPerChain * ChainRecordsAtomsPerResidue);
    int atom = 0;
    for (int c = 0; c < ChainRecordsChains; ++c) {
        const char chainID = char('A' + c);
        for (int number = 1; number <= ChainRecordsResiduesPerChain; ++number) {
            const QString key = QString::asprintf("ALA %c%4d ", chainID, number);
            data.AppendResidue(key);
            CPDBAtomData pdb;
            pdb.SetResidueFromText(key);
            pdb.m_ResidueIndex = data.ResidueCount();
            for (int k = 0; k < ChainRecordsAtomsPerResidue; ++k) {
                list.AtomAt(atom)->Set(6, atom * 0.1, 0, 0);
                list.AtomAt(atom++)->SetPDBData(pdb);
            }
        }
        // Helices and strands alternate along the chain, ten residues each.
        for (int r = 0; r < ChainRecordsRecordsPerChain; ++r) {
            const int first = 20 * r + 1;
            CPDBHelix helix;
            helix.initChainID = helix.endChainID = chainID;
            helix.initSeqNum = first;
            helix.endSeqNum = first + 9;
            data.m_Helices.append(helix);
            CPDBSheetStrand strand;
            strand.initChainID = strand.endChainID = chainID;
            strand.initSeqNum = first + 10;
            strand.endSeqNum = first + 19;
            data.m_SheetStrands.append(strand);
        }
    }
    for (auto _ : state) {
        data.RebuildChainRecords(&list);
        benchmark::DoNotOptimize(data.m_Chains.size());
    }
    state.counters["atoms"] = list.Count();
    state.SetItemsProcessed(state.iterations() * list.Count());
}
BENCHMARK(BM_RebuildChainRecords)->Unit(benchmark::kMillisecond);

} // namespace
