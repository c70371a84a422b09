// Stereo descriptors of diamond-lattice clusters: every carbon inside has four
// carbon neighbours that the priorities tie, and the tie tests walk the
// lattice, whose far atoms are reached along many routes. The time must stay
// polynomial in the atoms (the routes themselves grow exponentially).

#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"

#include <benchmark/benchmark.h>
#include <array>
#include <vector>

namespace {

void BondStereoAtoms(CAtomList& list, int i, int j)
{
    CAtom* a = list.AtomAt(i);
    CAtom* b = list.AtomAt(j);
    CBondList first = a->GetBondList();
    first.AddBond(a, b, CBond::Single, 0);
    a->SetBondList(first);
    CBondList second = b->GetBondList();
    second.AddBond(b, a, CBond::Single, 0);
    b->SetBondList(second);
}

// Lattice points in units of a quarter cell edge (0.89 Angstrom) within
// `radius` cells of the origin; neighbours lie sqrt(3) units apart.
void FillDiamondCluster(CAtomList& list, int radius)
{
    static const int basis[8][3] = { { 0, 0, 0 }, { 0, 2, 2 }, { 2, 0, 2 }, { 2, 2, 0 },
                                     { 1, 1, 1 }, { 1, 3, 3 }, { 3, 1, 3 }, { 3, 3, 1 } };
    std::vector<std::array<int, 3>> points;
    for (int i = -radius; i <= radius; ++i)
        for (int j = -radius; j <= radius; ++j)
            for (int k = -radius; k <= radius; ++k)
                for (const auto& b : basis) {
                    const std::array<int, 3> p = { 4 * i + b[0], 4 * j + b[1], 4 * k + b[2] };
                    if (p[0] * p[0] + p[1] * p[1] + p[2] * p[2] <= 16 * radius * radius)
                        points.push_back(p);
                }
    list.Reset(int(points.size()));
    for (size_t i = 0; i < points.size(); ++i) {
        list.AtomAt(int(i))->Set(6, 0.89 * points[i][0], 0.89 * points[i][1], 0.89 * points[i][2]);
        list.AtomAt(int(i))->SetTag(int(i) + 1);
    }
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i + 1; j < points.size(); ++j) {
            const int dx = points[i][0] - points[j][0];
            const int dy = points[i][1] - points[j][1];
            const int dz = points[i][2] - points[j][2];
            if (dx * dx + dy * dy + dz * dz == 3)
                BondStereoAtoms(list, int(i), int(j));
        }
}

void BM_StereoDiamondCluster(benchmark::State& state)
{
    CAtomList list;
    FillDiamondCluster(list, int(state.range(0)));
    for (auto _ : state)
        list.AssignStereochemistry();
    state.counters["atoms"] = list.Count();
}
BENCHMARK(BM_StereoDiamondCluster)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace
