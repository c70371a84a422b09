// EPS output of a generated 95 000-atom molecule in ball and stick, in an
// 800 x 600 view: the time of one whole write and the size of the file.
// Needs an X display with OpenGL:
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./bin/velorix_bench --benchmark_filter=Eps

#include "graphics/view/displaydata.h"
#include "graphics/view/glviewwidget.h"
#include "graphics/view/postscript.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/molecule/molecule.h"

#include "../../benchapp.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int EpsAtomCount = 95000;

struct EpsScene
{
    std::unique_ptr<CMolecule> molecule;
    std::unique_ptr<CGLViewWidget> view;
    QString error;
};

// Carbons 1.5 Angstrom apart on a slightly turned cubic grid (so that depths
// differ), each bonded to its +x, +y and +z neighbours.
void FillEpsGrid(CMolecule& molecule)
{
    const int side = int(std::ceil(std::cbrt(double(EpsAtomCount))));
    CAtomList atoms;
    atoms.Reset(EpsAtomCount);
    for (int i = 0; i < EpsAtomCount; ++i) {
        const int x = i % side, y = (i / side) % side, z = i / (side * side);
        atoms.AtomAt(i)->Set(6, 1.5 * x + 0.1 * z, 1.5 * y + 0.05 * z, 1.5 * z + 0.07 * x);
        atoms.AtomAt(i)->SetTag(i + 1);
    }
    std::vector<CBondList> bonds;
    bonds.reserve(EpsAtomCount);
    for (int i = 0; i < EpsAtomCount; ++i)
        bonds.emplace_back(atoms.AtomAt(i));
    for (int i = 0; i < EpsAtomCount; ++i) {
        const int x = i % side, y = (i / side) % side;
        const int neighbours[3] = {x + 1 < side ? i + 1 : -1, y + 1 < side ? i + side : -1, i + side * side};
        for (int j : neighbours) {
            if (j < 0 || j >= EpsAtomCount)
                continue;
            bonds[size_t(i)].AddBond(atoms.AtomAt(i), atoms.AtomAt(j), CBond::Single, 0);
            bonds[size_t(j)].AddBond(atoms.AtomAt(j), atoms.AtomAt(i), CBond::Single, 0);
        }
    }
    for (int i = 0; i < EpsAtomCount; ++i)
        atoms.AtomAt(i)->SetBondList(bonds[size_t(i)]);
    molecule.AssignAtomList(&atoms, false);
    molecule.SetModified(false, false);
}

// Left to the end of the process, like the application (see glview_bench).
EpsScene& GetEpsScene()
{
    static EpsScene& scene = *new EpsScene;
    static bool made = false;
    if (made)
        return scene;
    made = true;
    PrepareBenchApplication("xcb");
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        scene.error = QStringLiteral("needs an X display; run this benchmark on its own under xvfb-run");
        return scene;
    }
    scene.molecule = std::make_unique<CMolecule>();
    FillEpsGrid(*scene.molecule);
    scene.view = std::make_unique<CGLViewWidget>();
    scene.view->resize(800, 600);
    scene.view->GetDisplayData()->m_HighStyle = 0;
    scene.view->GetDisplayData()->m_MediumStyle = 0;
    scene.view->GetDisplayData()->m_LowStyle = 0;
    scene.view->SetMolecule(scene.molecule.get());
    scene.view->show();
    for (int i = 0; i < 200 && !scene.view->isVisible(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    scene.view->updateGL();
    if (!scene.view->isVisible())
        scene.error = QStringLiteral("the view was never shown");
    return scene;
}

void BM_EpsBallAndStick95000(benchmark::State& state)
{
    EpsScene& scene = GetEpsScene();
    if (!scene.error.isEmpty()) {
        state.SkipWithError(scene.error.toUtf8().constData());
        return;
    }
    QTemporaryDir dir;
    const QString name = QDir(dir.path()).filePath(QStringLiteral("grid.eps"));
    for (auto _ : state) {
        CPostscript writer(name);
        writer.AddView(scene.view.get());
        writer.WritePS(true);
    }
    state.counters["atoms"] = EpsAtomCount;
    state.counters["MB"] = double(QFileInfo(name).size()) / 1.0e6;
}

BENCHMARK(BM_EpsBallAndStick95000)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
