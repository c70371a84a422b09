// Parsing a builder fragment file and building its atoms, bonds and hot
// marks into a scratch list: a helical chain of carbons (two bonds an atom)
// and a damaged file whose first atom is bonded to every other one, each of
// 500, 2000 and 5000 atoms. With all bond lines naming one atom, building must
// cost no more than the chain of the same size.

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/building/fragmentfile.h"
#include "utils/core/uniqueid.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>

#include <cmath>

namespace {

QByteArray FragmentText(int atoms, bool hub)
{
    QByteArray text = "bench\n" + QByteArray::number(atoms) + '\n';
    // A helix, so that no three atoms lie on one line.
    for (int i = 0; i < atoms; ++i)
        text += "6 " + QByteArray::number(1.2 * std::cos(i)) + ' ' + QByteArray::number(1.2 * std::sin(i)) + ' '
                + QByteArray::number(0.4 * i) + '\n';
    text += QByteArray::number(atoms - 1) + '\n';
    for (int i = 2; i <= atoms; ++i)
        text += QByteArray::number(hub ? 1 : i - 1) + ' ' + QByteArray::number(i) + " 1\n";
    return text;
}

void BuildFragment(benchmark::State& state, bool hub)
{
    const int atoms = int(state.range(0));
    QByteArray text = FragmentText(atoms, hub);
    const BRUtil_UniqueID client(true);
    for (auto _ : state) {
        QBuffer buffer(&text);
        buffer.open(QIODevice::ReadOnly);
        CFragmentFile file;
        file.Parse(buffer, 0);
        CAtomList list;
        file.BuildAtoms(list, client);
        benchmark::DoNotOptimize(list.Count());
    }
    state.SetItemsProcessed(state.iterations() * atoms);
}

void BM_FragmentFileChain(benchmark::State& state)
{
    BuildFragment(state, false);
}

void BM_FragmentFileHub(benchmark::State& state)
{
    BuildFragment(state, true);
}

} // namespace

BENCHMARK(BM_FragmentFileChain)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FragmentFileHub)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);
