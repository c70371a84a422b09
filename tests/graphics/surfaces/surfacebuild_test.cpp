// Surface builds through the real event loop: the sheets and their levels,
// value mapping from a cube and through the cube utility, the failure and
// cancel reports, the queue of two, deletion during a build, and the build
// functions that refuse.
#include "../cubefield.h"
#include "buildsupport.h"

#include "graphics/surfaces/cube.h"
#include "graphics/surfaces/cubemap.h"
#include "graphics/surfaces/cubemesh.h"
#include "graphics/surfaces/surface.h"
#include "graphics/surfaces/surfacebuild.h"
#include "graphics/view/displaydata.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

class SurfaceBuild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(GlobalSurfaceBuildManager(), nullptr);
        surface.SetDisplayData(&display);
    }
    void TearDown() override
    {
        // Nothing of a test stays queued or running for the next.
        EXPECT_EQ(GlobalSurfaceBuildManager()->PendingCount(), 0);
    }
    QStringList Messages() const
    {
        QStringList texts;
        for (const QList<QVariant>& call : messages)
            texts << call.at(0).toString();
        return texts;
    }

    CDisplayData display;
    QSignalSpy messages { &display, QOverload<const QString&>::of(&CDisplayData::message) };
    CSurface surface;
};

} // namespace

TEST_F(SurfaceBuild, BothSheetsCarryTheirSignedLevelAndSitWhereTheFieldReachesIt)
{
    RampCube ramp;
    testsupport::ScopedModalAnswers answers;
    DoneWatch<CSurface> done(&surface);
    ASSERT_TRUE(surface.BuildFromCube(ramp.cube.get(), 0.5));
    // Queued, or already meshing on its worker.
    EXPECT_NE(surface.BuildState(), CSurface::Idle);
    ASSERT_TRUE(done.Wait());
    ASSERT_TRUE(done.Built());
    EXPECT_TRUE(answers.Asked().empty());
    EXPECT_EQ(surface.BuildState(), CSurface::BuildDone);
    EXPECT_FALSE(surface.HasBuildRecord());

    const CTriMesh& mesh = surface.CubeMesh()->Mesh();
    ASSERT_GT(mesh.triangleCount(), 0);
    int negative = 0;
    for (int t = 1; t <= mesh.triangleCount(); ++t) {
        const double level = surface.IsoValueAt(t);
        const float x = mesh.positions()[3 * mesh.triangles()[3 * (t - 1)]];
        EXPECT_NEAR(ramp.GridX(x), level > 0 ? 6.75 : 2.25, 1e-3) << t;
        EXPECT_DOUBLE_EQ(std::fabs(level), 0.5) << t;
        negative += level < 0;
        EXPECT_EQ(surface.MapValueAt(t), 0.0) << t;
    }
    EXPECT_GT(negative, 0);
    EXPECT_LT(negative, mesh.triangleCount());
    for (int outside : { 0, mesh.triangleCount() + 1 })
        EXPECT_EQ(surface.IsoValueAt(outside), 0.5) << outside;
    // Two flat sheets end at the box: open, and drawn two-sided.
    EXPECT_TRUE(surface.IsOpen());
    EXPECT_FALSE(surface.IsMapped());
    EXPECT_EQ(surface.MappedMagnitude(), 0.0);
    const double centre[3] = { 0, 0, 0 };
    EXPECT_GT(surface.BoundingRadius(centre), 0.0);
    EXPECT_TRUE(display.m_SurfacesShown);
    ASSERT_FALSE(Messages().isEmpty());
    EXPECT_EQ(Messages().last(), QString());
}

TEST_F(SurfaceBuild, AnIsovalueAboveEveryValueFailsWithOneWarning)
{
    RampCube ramp;
    testsupport::ScopedModalAnswers answers;
    DoneWatch<CSurface> done(&surface);
    ASSERT_TRUE(surface.BuildFromCube(ramp.cube.get(), 2.0));
    ASSERT_TRUE(done.Wait());
    EXPECT_EQ(done.spy.count(), 1);
    EXPECT_FALSE(done.Built());
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Warning"));
    EXPECT_EQ(answers.Asked()[0].text,
              QStringLiteral("Surface build failed!\nProcessing mesh\nNo data to plot.\nIsoValue may be out of range.\n"));
    EXPECT_EQ(Messages().last(), QStringLiteral("Surface build failed!"));
    EXPECT_EQ(surface.CubeMesh(), nullptr);
    EXPECT_FALSE(display.m_SurfacesShown);
}

namespace {

enum class MapSource { Cube, Function };

class SurfaceMapping : public SurfaceBuild, public ::testing::WithParamInterface<MapSource>
{
};

} // namespace

// Every vertex carries the mapped field at its own position: a linear field
// in a second cube (interpolation keeps it exact) or the stand-in utility's
// x + 2y + 3z.
TEST_P(SurfaceMapping, EveryVertexCarriesTheFieldAtItsPosition)
{
    RampCube ramp;
    // Two planes wider than the ramp on every side, so that no vertex lies
    // on its border.
    CubeField linear;
    linear.counts[0] = linear.counts[1] = linear.counts[2] = 14;
    linear.origin[0] = linear.origin[1] = linear.origin[2] = -2 * linear.step;
    linear.value = [](int i, int j, int k, int) { return 10.0 + 2.0 * i + 3.0 * j - k; };
    CCube mapCube(linear.Write(QStringLiteral("map.cube")), 0);
    VoxmakeStandIn utility;
    testsupport::ScopedModalAnswers answers;
    DoneWatch<CSurface> done(&surface);
    const bool fromCube = GetParam() == MapSource::Cube;
    ASSERT_TRUE(fromCube ? surface.BuildMappedFromCube(ramp.cube.get(), &mapCube, 0.5)
                         : surface.BuildMappedFromFunction(ramp.cube.get(), utility.Function(), 0.5));
    ASSERT_TRUE(done.Wait());
    ASSERT_TRUE(done.Built());
    EXPECT_TRUE(answers.Asked().empty());
    ASSERT_TRUE(surface.IsMapped());
    const CTriMesh& mesh = surface.CubeMesh()->Mesh();
    const std::vector<float>& values = surface.CubeMap()->Values();
    ASSERT_EQ(values.size(), std::size_t(mesh.vertexCount()));
    auto expected = [&](int vertex) {
        const float* p = mesh.positions() + 3 * vertex;
        if (!fromCube)
            return double(p[0]) + 2.0 * p[1] + 3.0 * p[2];
        const double g[3] = { ramp.GridX(p[0]) + 2, ramp.GridX(p[1]) + 2, ramp.GridX(p[2]) + 2 };
        return 10.0 + 2.0 * g[0] + 3.0 * g[1] - g[2];
    };
    double largest = 0.0;
    for (int v = 0; v < mesh.vertexCount(); ++v) {
        EXPECT_NEAR(values[std::size_t(v)], expected(v), 1e-3) << v;
        largest = std::max(largest, std::fabs(expected(v)));
    }
    const int* corners = mesh.triangles();
    EXPECT_NEAR(surface.MapValueAt(1), (expected(corners[0]) + expected(corners[1]) + expected(corners[2])) / 3.0,
                1e-3);
    EXPECT_NEAR(surface.MappedMagnitude(), largest, 1e-3);
    EXPECT_DOUBLE_EQ(display.m_MapRangeMin, -surface.MappedMagnitude());
    EXPECT_DOUBLE_EQ(display.m_MapRangeMax, surface.MappedMagnitude());
    EXPECT_EQ(Messages().last(), QString());
}

INSTANTIATE_TEST_SUITE_P(Sources, SurfaceMapping, ::testing::Values(MapSource::Cube, MapSource::Function));

TEST_F(SurfaceBuild, AFailedMapKeepsTheSurfaceUnmappedAndBuilt)
{
    RampCube ramp;
    VoxmakeStandIn utility;
    VoxmakeStandIn::DropLastLine();
    testsupport::ScopedModalAnswers answers;
    DoneWatch<CSurface> done(&surface);
    ASSERT_TRUE(surface.BuildMappedFromFunction(ramp.cube.get(), utility.Function(), 0.5));
    ASSERT_TRUE(done.Wait());
    EXPECT_TRUE(done.Built());
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Warning"));
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Surface map failed!\nReading Korvane voxmake array outfile\n"));
    EXPECT_EQ(Messages().last(), QStringLiteral("Surface map failed!"));
    EXPECT_FALSE(surface.IsMapped());
    EXPECT_EQ(surface.CubeMap(), nullptr);
    EXPECT_EQ(surface.MapValueAt(1), 0.0);
    EXPECT_GT(surface.CubeMesh()->Mesh().triangleCount(), 0);
    EXPECT_TRUE(display.m_SurfacesShown);
}

TEST_F(SurfaceBuild, ACancelledBuildReportsOnceAndStaysCancelledUntilRevived)
{
    RampCube ramp(40);
    testsupport::ScopedModalAnswers answers;
    DoneWatch<CSurface> done(&surface);
    ASSERT_TRUE(surface.BuildFromCube(ramp.cube.get(), 0.5));
    surface.SetBuildState(CSurface::Cancelled);
    ASSERT_TRUE(done.Wait());
    EXPECT_FALSE(done.Built());
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].text, QStringLiteral("Surface build cancelled!\n"));
    EXPECT_EQ(Messages().last(), QStringLiteral("Surface build cancelled!"));
    EXPECT_EQ(surface.CubeMesh(), nullptr);
    EXPECT_FALSE(surface.HasBuildRecord());
    EXPECT_EQ(surface.BuildState(), CSurface::Cancelled);
    surface.SetBuildState(CSurface::Meshing);
    EXPECT_EQ(surface.BuildState(), CSurface::Cancelled);
    surface.SetBuildState(CSurface::Idle);
    EXPECT_EQ(surface.BuildState(), CSurface::Idle);
    // Revived, it builds again.
    DoneWatch<CSurface> again(&surface);
    ASSERT_TRUE(surface.BuildFromCube(ramp.cube.get(), 0.5));
    ASSERT_TRUE(again.Wait());
    EXPECT_TRUE(again.Built());
}

TEST_F(SurfaceBuild, ThreeBuildsRunTwoAtATimeAndTheThirdStartsAfterADone)
{
    // Large enough that neither of the first two builds can end before the
    // third is asked for: a finished thread frees its place at once.
    RampCube ramp(120);
    testsupport::ScopedModalAnswers answers;
    CSurfaceBuildManager* manager = GlobalSurfaceBuildManager();
    std::vector<std::unique_ptr<CSurface>> surfaces;
    std::vector<int> thirdStateAtDone;
    int doneCount = 0;
    for (int i = 0; i < 3; ++i) {
        surfaces.push_back(std::make_unique<CSurface>());
        // Connected before the manager's own update runs on the same signal.
        QObject::connect(surfaces.back().get(), &CSurface::Done, [&](CSurface*, bool) {
            ++doneCount;
            thirdStateAtDone.push_back(surfaces[2]->BuildState());
        });
    }
    for (const std::unique_ptr<CSurface>& s : surfaces)
        ASSERT_TRUE(s->BuildFromCube(ramp.cube.get(), 0.5));
    EXPECT_EQ(manager->RunningCount(), 2);
    EXPECT_EQ(manager->PendingCount(), 1);
    EXPECT_EQ(surfaces[2]->BuildState(), CSurface::Queued);
    QElapsedTimer clock;
    clock.start();
    int mostRunning = 0;
    while (doneCount < 3 && clock.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        mostRunning = std::max(mostRunning, manager->RunningCount());
    }
    ASSERT_EQ(doneCount, 3);
    EXPECT_LE(mostRunning, 2);
    ASSERT_FALSE(thirdStateAtDone.empty());
    EXPECT_EQ(thirdStateAtDone[0], CSurface::Queued);
    for (const std::unique_ptr<CSurface>& s : surfaces)
        EXPECT_EQ(s->BuildState(), CSurface::BuildDone);
    EXPECT_TRUE(answers.Asked().empty());
    // The last threads are retired once they have ended.
    while (manager->RunningCount() > 0 && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(manager->RunningCount(), 0);
}

// Deleted while queued, while its worker starts, or while it meshes: no Done,
// no thread and no queue entry are left.
TEST_F(SurfaceBuild, ASurfaceDeletedMidBuildLeavesNothingBehind)
{
    RampCube ramp(40);
    testsupport::ScopedModalAnswers answers;
    CSurfaceBuildManager* manager = GlobalSurfaceBuildManager();
    for (int waitForMeshing : { 0, 1 }) {
        auto doomed = std::make_unique<CSurface>();
        bool doneSeen = false;
        QObject context;
        QObject::connect(doomed.get(), &CSurface::Done, &context, [&] { doneSeen = true; });
        ASSERT_TRUE(doomed->BuildFromCube(ramp.cube.get(), 0.5));
        QElapsedTimer clock;
        clock.start();
        while (waitForMeshing && doomed->BuildState() == CSurface::Queued && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const CSurface* address = doomed.get();
        doomed.reset();
        EXPECT_FALSE(manager->Holds(address)) << waitForMeshing;
        EXPECT_EQ(manager->RunningCount(), 0) << waitForMeshing;
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_FALSE(doneSeen) << waitForMeshing;
    }
    EXPECT_TRUE(answers.Asked().empty());
}

// The poll maps through the utility in a nested event loop; a surface deleted
// from an event handled there is never touched again and leaves no thread.
TEST_F(SurfaceBuild, ASurfaceDeletedWhileTheUtilityMapsIsNeverTouchedAgain)
{
    RampCube ramp;
    VoxmakeStandIn utility(1);
    testsupport::ScopedModalAnswers answers;
    CSurfaceBuildManager* manager = GlobalSurfaceBuildManager();
    QPointer<CSurface> doomed = new CSurface;
    bool doneSeen = false;
    QObject context;
    QObject::connect(doomed.data(), &CSurface::Done, &context, [&] { doneSeen = true; });
    ASSERT_TRUE(doomed->BuildMappedFromFunction(ramp.cube.get(), utility.Function(), 0.5));
    QTimer::singleShot(900, doomed.data(), [&doomed] { delete doomed.data(); });
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(doomed.isNull());
    EXPECT_FALSE(doneSeen);
    EXPECT_EQ(manager->RunningCount(), 0);
    EXPECT_TRUE(answers.Asked().empty());
}

// Cancelled while the utility maps its values and started again at once (a
// new isovalue, say): the old mapping's end does not end the new build,
// which builds and maps as asked.
TEST_F(SurfaceBuild, ABuildRestartedWhileTheUtilityMapsBuildsAndMapsAsAsked)
{
    RampCube ramp;
    VoxmakeStandIn utility(0, true);
    testsupport::ScopedModalAnswers answers;
    QSignalSpy done(&surface, &CSurface::Done);
    ASSERT_TRUE(surface.BuildMappedFromFunction(ramp.cube.get(), utility.Function(), 0.5));
    // From an event handled while the poll waits for the utility, timed so
    // that the old run's end is seen (the launcher looks once a second)
    // before the new build's first poll.
    QTimer watch;
    QObject context;
    QObject::connect(&watch, &QTimer::timeout, &context, [&] {
        if (!surface.CubeMap() || surface.CubeMap()->State() != CCubeMap::MappingFunction)
            return;
        watch.stop();
        QTimer::singleShot(700, &context, [&] {
            surface.SetBuildState(CSurface::Cancelled);
            EXPECT_TRUE(surface.BuildMappedFromFunction(ramp.cube.get(), utility.Function(), 0.25));
            utility.OpenGate();
        });
    });
    watch.start(20);
    QElapsedTimer clock;
    clock.start();
    while (done.isEmpty() && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(done.count(), 1);
    EXPECT_TRUE(done.at(0).at(1).toBool());
    EXPECT_TRUE(answers.Asked().empty());
    EXPECT_TRUE(surface.IsMapped());
    EXPECT_EQ(surface.IsoValueAt(0), 0.25);
    while (GlobalSurfaceBuildManager()->RunningCount() > 0 && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST_F(SurfaceBuild, BuildFunctionsRefuseAndChangeNothing)
{
    RampCube ramp;
    CCube noFile(QString(), 0);
    ASSERT_EQ(noFile.CubeFile(), nullptr);
    surface.SetIsoValue(0.25);
    EXPECT_FALSE(surface.BuildFromCube(nullptr, 0.5));
    EXPECT_FALSE(surface.BuildFromCube(&noFile, 0.5));
    EXPECT_FALSE(surface.BuildMappedFromCube(ramp.cube.get(), nullptr, 0.5));
    EXPECT_FALSE(surface.BuildMappedFromCube(ramp.cube.get(), &noFile, 0.5));
    EXPECT_FALSE(surface.BuildMappedFromCube(&noFile, ramp.cube.get(), 0.5));
    EXPECT_FALSE(surface.BuildMappedFromFunction(ramp.cube.get(), nullptr, 0.5));
    EXPECT_EQ(surface.BuildState(), CSurface::Idle);
    EXPECT_EQ(surface.IsoValueAt(0), 0.25);
    EXPECT_FALSE(surface.HasBuildRecord());

    // A second build while the first is queued or running is refused; the
    // first ends as asked.
    testsupport::ScopedModalAnswers answers;
    DoneWatch<CSurface> done(&surface);
    ASSERT_TRUE(surface.BuildFromCube(ramp.cube.get(), 0.5));
    EXPECT_FALSE(surface.BuildFromCube(ramp.cube.get(), 0.8));
    ASSERT_TRUE(done.Wait());
    EXPECT_TRUE(done.Built());
    EXPECT_EQ(surface.IsoValueAt(0), 0.5);
}
