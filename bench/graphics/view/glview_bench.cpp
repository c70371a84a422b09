// Frames of the molecule view on a generated 95 000-atom molecule in the
// default styles, 800 x 600 pixels: frames per second at the static and the
// dynamic quality, with the primitives replayed from display lists and drawn
// directly, and the time of one hover pick. Needs an X display with OpenGL:
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./bin/velorix_bench --benchmark_filter=GLView

#include "graphics/gl/glprimitives.h"
#include "graphics/view/glviewwidget.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/atoms/bond.h"
#include "rbuilder/molecule/molecule.h"

#include "../../benchapp.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int AtomCount = 95000;

// The view and its molecule, made once for all the measurements.
struct ViewScene
{
    std::unique_ptr<CMolecule> molecule;
    std::unique_ptr<CGLViewWidget> view;
    QString error;
};

// Carbons 1.5 Angstrom apart on a cubic grid, each bonded to its +x, +y and
// +z neighbours.
void FillBondedGrid(CMolecule& molecule)
{
    const int side = int(std::ceil(std::cbrt(double(AtomCount))));
    CAtomList atoms;
    atoms.Reset(AtomCount);
    for (int i = 0; i < AtomCount; ++i) {
        const int x = i % side, y = (i / side) % side, z = i / (side * side);
        atoms.AtomAt(i)->Set(6, 1.5 * x, 1.5 * y, 1.5 * z);
        atoms.AtomAt(i)->SetTag(i + 1);
    }
    std::vector<CBondList> bonds;
    bonds.reserve(AtomCount);
    for (int i = 0; i < AtomCount; ++i)
        bonds.emplace_back(atoms.AtomAt(i));
    for (int i = 0; i < AtomCount; ++i) {
        const int x = i % side, y = (i / side) % side;
        const int neighbours[3] = {x + 1 < side ? i + 1 : -1, y + 1 < side ? i + side : -1, i + side * side};
        for (int j : neighbours) {
            if (j < 0 || j >= AtomCount)
                continue;
            bonds[size_t(i)].AddBond(atoms.AtomAt(i), atoms.AtomAt(j), CBond::Single, 0);
            bonds[size_t(j)].AddBond(atoms.AtomAt(j), atoms.AtomAt(i), CBond::Single, 0);
        }
    }
    for (int i = 0; i < AtomCount; ++i)
        atoms.AtomAt(i)->SetBondList(bonds[size_t(i)]);
    molecule.AssignAtomList(&atoms, false);
    molecule.SetModified(false, false);
}

// Left to the end of the process, like the application: a view destroyed
// among the statics would reach for a display connection already closed.
ViewScene& GetViewScene()
{
    static ViewScene& scene = *new ViewScene;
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
    FillBondedGrid(*scene.molecule);
    scene.view = std::make_unique<CGLViewWidget>();
    scene.view->resize(800, 600);
    scene.view->SetMolecule(scene.molecule.get());
    scene.view->show();
    for (int i = 0; i < 200 && !scene.view->isVisible(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    if (!scene.view->isVisible())
        scene.error = QStringLiteral("the view was never shown");
    return scene;
}

void DrawViewFrames(benchmark::State& state, bool dynamicQuality, bool lists)
{
    ViewScene& scene = GetViewScene();
    if (!scene.error.isEmpty()) {
        state.SkipWithError(scene.error.toUtf8().constData());
        return;
    }
    CGLViewWidget& view = *scene.view;
    SetPrimitiveListsEnabled(lists);
    view.dragging = dynamicQuality; // the dynamic settings apply while dragging
    view.updateGL();                // compiles what the lists need
    for (auto _ : state) {
        view.updateGL();
        view.makeCurrent();
        glFinish();
    }
    view.dragging = false;
    SetPrimitiveListsEnabled(true);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["atoms"] = AtomCount;
}

void BM_GLViewStaticQualityLists(benchmark::State& state)
{
    DrawViewFrames(state, false, true);
}

void BM_GLViewStaticQualityDirect(benchmark::State& state)
{
    DrawViewFrames(state, false, false);
}

void BM_GLViewDynamicQualityLists(benchmark::State& state)
{
    DrawViewFrames(state, true, true);
}

void BM_GLViewDynamicQualityDirect(benchmark::State& state)
{
    DrawViewFrames(state, true, false);
}

void BM_GLViewHoverPick(benchmark::State& state)
{
    ViewScene& scene = GetViewScene();
    if (!scene.error.isEmpty()) {
        state.SkipWithError(scene.error.toUtf8().constData());
        return;
    }
    CGLViewWidget& view = *scene.view;
    view.updateGL();
    for (auto _ : state) {
        view.Pick(400, 300, view.pickSize);
        benchmark::DoNotOptimize(view.HoverText());
    }
}

BENCHMARK(BM_GLViewStaticQualityLists)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_GLViewStaticQualityDirect)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_GLViewDynamicQualityLists)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_GLViewDynamicQualityDirect)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_GLViewHoverPick)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
