// The tiled multi-view of 500 three-atom molecules at 3 x 3 visible tiles:
// how many GL views it creates, the time of a turn of all tiles (most of
// them through the hidden utility view) and of one relayed mouse move.
// Needs an X display with OpenGL:
//   xvfb-run -a -s "-screen 0 1280x1024x24" ./bin/velorix_bench --benchmark_filter=TiledView

#include "graphics/view/glviewwidget.h"
#include "graphics/windows/glmgview.h"
#include "main/groups/molgroup.h"
#include "main/groups/molgroupctrl.h"
#include "rbuilder/atoms/atom.h"
#include "rbuilder/atoms/atomlist.h"
#include "rbuilder/molecule/molecule.h"

#include "../../benchapp.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Builds one window of tiles on first use and lets two benchmarks time direct calls on it.
// GetTiledScene hands both the same scene, so the view's state carries over from one run to the
// next. The view stays null when the error text is set, so a benchmark checks the text first and
// skips itself if there is one. Events are processed only while the scene is made, not in the
// timed loops.
constexpr int MoleculeCount = 500;

struct TiledScene
{
    TGLMGView* view = nullptr;
    QString error;
};

// Left to the end of the process, as the application leaves its windows.
TiledScene& GetTiledScene()
{
    static TiledScene& scene = *new TiledScene;
    static bool made = false;
    if (made)
        return scene;
    // Set before the work starts, so a failed attempt is not repeated: later calls return the same
    // scene with its error text.
    made = true;
    PrepareBenchApplication("xcb");
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        scene.error = QStringLiteral("needs an X display; run this benchmark on its own under xvfb-run");
        return scene;
    }
    CMolGroup* group = GlobalMolGroupCtrl()->NewGroup();
    for (int i = 0; i < MoleculeCount; ++i) {
        CMolecule* molecule = group->NewMolecule(false, false, nullptr);
        CAtomList atoms;
        atoms.AddAtom(new CAtom(8, 0.0, 0.0, 0.0), false, false);
        atoms.AddAtom(new CAtom(1, 0.96, 0.0, 0.0), false, false);
        // The last hydrogen's z grows by 0.001 per molecule, from 0 to 0.499 for i = 499, so no
        // two molecules are identical.
        atoms.AddAtom(new CAtom(1, -0.24, 0.93, 0.001 * i), false, false);
        molecule->AssignAtomList(&atoms, false);
    }
    scene.view = new TGLMGView(nullptr, nullptr, nullptr);
    scene.view->resize(900, 700);
    scene.view->SetMolGroup(group);
    scene.view->show();
    // Waits for the window to appear in at most 200 passes of up to 10 ms, about 2 s at the
    // longest.
    for (int i = 0; i < 200 && !scene.view->isVisible(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    scene.view->SetActiveTile(0, true);
    return scene;
}

void BM_TiledViewRotateAll(benchmark::State& state)
{
    TiledScene& scene = GetTiledScene();
    if (!scene.error.isEmpty()) {
        state.SkipWithError(scene.error.toUtf8().constData());
        return;
    }
    const double axis[3] = {0.0, 1.0, 0.0};
    for (auto _ : state)
        scene.view->RotateAll(axis, 1.0, true);
    state.counters["glviews"] = double(scene.view->Pool().size() + (scene.view->UtilityGLView() ? 1 : 0));
    state.counters["tiles"] = scene.view->TileCount();
}

void BM_TiledViewRelayedMove(benchmark::State& state)
{
    TiledScene& scene = GetTiledScene();
    if (!scene.error.isEmpty()) {
        state.SkipWithError(scene.error.toUtf8().constData());
        return;
    }
    CGLViewWidget* source = scene.view->ActiveGLView();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    scene.view->RelayEventToTiles(source, &press);
    int x = 20;
    for (auto _ : state) {
        // Alternates between 24 and 20, so each timed move is a step of 4 pixels and the pointer
        // never drifts away, however many iterations run.
        x = x == 20 ? 24 : 20;
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 20), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        scene.view->RelayEventToTiles(source, &move);
    }
    // Ends the drag where the last move left it. Press and release stay outside the loop, so only
    // moves are timed.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(x, 20), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    scene.view->RelayEventToTiles(source, &release);
    state.counters["glviews"] = double(scene.view->Pool().size() + (scene.view->UtilityGLView() ? 1 : 0));
}

} // namespace

BENCHMARK(BM_TiledViewRotateAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TiledViewRelayedMove)->Unit(benchmark::kMillisecond);
