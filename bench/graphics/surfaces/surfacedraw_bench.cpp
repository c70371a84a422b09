// Surface drawing in an 800 x 600 molecule view: the two-lobe surface of the
// isosurface benchmark (a generated 200^3 cube at 0.05) in frames per second,
// solid through its display list, transparent at rest (exact depth order)
// and while the view turns (depth buckets), and the time of one hover pick
// over it. Needs an X display with OpenGL:
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./bin/velorix_bench --benchmark_filter=SurfaceDraw
// VELORIX_BENCH_CUBE_POINTS sets another edge length.

#include "../../benchapp.h"
#include "../../benchcube.h"

#include "graphics/surfaces/cube.h"
#include "graphics/surfaces/cubemesh.h"
#include "graphics/surfaces/surface.h"
#include "graphics/view/displaydata.h"
#include "graphics/view/glviewwidget.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The view, its molecule and the finished surface, made once; left to the
// end of the process like the application.
struct Scene
{
    QTemporaryDir dir;
    std::unique_ptr<CMolecule> molecule;
    std::unique_ptr<CCube> cube;
    std::unique_ptr<CSurface> surface;
    std::unique_ptr<CGLViewWidget> view;
    QString error;
};

Scene& GetScene()
{
    static Scene& scene = *new Scene;
    static bool made = false;
    if (made)
        return scene;
    made = true;
    PrepareBenchApplication("xcb");
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        scene.error = QStringLiteral("needs an X display; run this benchmark on its own under xvfb-run");
        return scene;
    }
    const QString path = scene.dir.filePath(QStringLiteral("lobes.cube"));
    if (!WriteBenchCube(path, BenchCubePoints(), Lobes)) {
        scene.error = QStringLiteral("cannot write the cube");
        return scene;
    }
    scene.molecule = std::make_unique<CMolecule>();
    CAtomList atoms;
    atoms.AddAtom(new CAtom(6, -10.0, -10.0, -10.0), false, false);
    atoms.AddAtom(new CAtom(6, 0.6, 0.6, 0.6), false, false);
    scene.molecule->AssignAtomList(&atoms, false);
    scene.molecule->SetModified(false, false);

    scene.cube = std::make_unique<CCube>(path, 0);
    scene.surface = std::make_unique<CSurface>(scene.molecule.get());
    QEventLoop loop;
    bool built = false;
    QObject::connect(scene.surface.get(), &CSurface::Done, &loop, [&](CSurface*, bool ok) {
        built = ok;
        loop.quit();
    });
    if (!scene.surface->BuildFromCube(scene.cube.get(), 0.05)) {
        scene.error = QStringLiteral("the surface build was refused");
        return scene;
    }
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    loop.exec();
    if (!built) {
        scene.error = QStringLiteral("the surface was not built");
        return scene;
    }
    scene.view = std::make_unique<CGLViewWidget>();
    scene.view->resize(800, 600);
    scene.view->SetMolecule(scene.molecule.get());
    scene.view->AddSurface(scene.surface.get(), false);
    scene.view->show();
    for (int i = 0; i < 200 && !scene.view->isVisible(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    if (!scene.view->isVisible())
        scene.error = QStringLiteral("the view was never shown");
    return scene;
}

// Frames in one style; turning, the view is dragged and rotated a little
// before every frame, so the depth order is made again each time.
void DrawFrames(benchmark::State& state, int style, bool turning)
{
    Scene& scene = GetScene();
    if (!scene.error.isEmpty()) {
        state.SkipWithError(scene.error.toUtf8().constData());
        return;
    }
    CGLViewWidget& view = *scene.view;
    view.GetDisplayData()->m_SurfaceStyle = style;
    view.dragging = turning;
    view.updateGL();
    const double axis[3] = { 0.0, 1.0, 0.0 };
    for (auto _ : state) {
        if (turning)
            view.Rotate(axis, 2.0, true);
        view.updateGL();
        view.makeCurrent();
        glFinish();
    }
    view.dragging = false;
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["triangles"] = scene.surface->CubeMesh()->Mesh().triangleCount();
}

void BM_SurfaceDrawSolidList(benchmark::State& state)
{
    DrawFrames(state, 1, false);
}

void BM_SurfaceDrawTransparentAtRest(benchmark::State& state)
{
    DrawFrames(state, 2, false);
}

void BM_SurfaceDrawTransparentTurning(benchmark::State& state)
{
    DrawFrames(state, 2, true);
}

void BM_SurfaceDrawHoverPick(benchmark::State& state)
{
    Scene& scene = GetScene();
    if (!scene.error.isEmpty()) {
        state.SkipWithError(scene.error.toUtf8().constData());
        return;
    }
    CGLViewWidget& view = *scene.view;
    view.GetDisplayData()->m_SurfaceStyle = 1;
    view.updateGL();
    for (auto _ : state) {
        view.Pick(400, 300, view.pickSize);
        benchmark::DoNotOptimize(view.HoverText());
    }
}

BENCHMARK(BM_SurfaceDrawSolidList)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SurfaceDrawTransparentAtRest)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SurfaceDrawTransparentTurning)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SurfaceDrawHoverPick)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
