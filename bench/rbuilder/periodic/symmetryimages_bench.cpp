// Space-group detection and the linking of symmetry images, as the engine
// readers run it on a crystal: rock salt of 8, 216 and 1000 atoms in one
// cubic cell (1, 3 x 3 x 3 and 5 x 5 x 5 conventional cells).

#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/periodic/pbcdata.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>

namespace {

void FindImagesProgramDirectory()
{
    if (!qEnvironmentVariableIsSet("VX_DIR"))
        qputenv("VX_DIR", QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath()));
}

void BM_DetectSymmetryImagesRockSalt(benchmark::State& state)
{
    FindImagesProgramDirectory();
    const int n = static_cast<int>(state.range(0));
    const double a = 5.64;   // conventional cell edge in Angstrom
    CPBCData cell;
    cell.SetLatticeDimension(3, false);
    for (int i = 0; i < 3; ++i)
        cell.SetCellLength(i, n * a, false, false);
    CAtomList atoms;
    for (int element : {11, 17})
        for (int i = 0; i < 2 * n; ++i)
            for (int j = 0; j < 2 * n; ++j)
                for (int k = 0; k < 2 * n; ++k)
                    if ((i + j + k) % 2 == (element == 11 ? 0 : 1))
                        atoms.AddAtom(new CAtom(element, i * a / 2, j * a / 2, k * a / 2), false, false);
    for (auto _ : state) {
        cell.DetectSymmetryImages(&atoms);
        benchmark::DoNotOptimize(cell.ActiveSpaceGroup(3));
    }
    state.SetLabel(cell.ActiveSpaceGroup(3) == 523 ? "F m -3 m" : "wrong group");
    state.SetItemsProcessed(state.iterations() * atoms.Count());
}
BENCHMARK(BM_DetectSymmetryImagesRockSalt)->Arg(1)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace
