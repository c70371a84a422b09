// Contour builds through the real event loop: lines of a cube, an empty
// level list, a grid without points, a function contour whose grid the poll
// makes through the stand-in utility, and a contour deleted while the
// utility runs.
#include "../cubefield.h"
#include "buildsupport.h"

#include "graphics/surfaces/contour.h"
#include "graphics/surfaces/contourbuild.h"
#include "graphics/surfaces/cube.h"
#include "graphics/surfaces/cubegrid.h"
#include "graphics/view/displaydata.h"

#include "testsupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include <cmath>
#include <memory>

namespace {

// A plane z = const through the middle of the ramp cube, rows along x.
CGridPlaneDef* MiddlePlane(double spacing = 0.05)
{
    auto* def = new CGridPlaneDef;
    def->c = 1.0;
    def->rowLast = def->columnLast = 16;
    def->rowSpacing = def->columnSpacing = spacing;
    def->origin[0] = def->origin[1] = def->origin[2] = 0.1;
    return def;
}

class ContourBuild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(GlobalContourBuildManager(), nullptr);
        contour.SetDisplayData(&display);
    }
    QString LastMessage() const { return messages.isEmpty() ? QString() : messages.last().at(0).toString(); }

    CDisplayData display;
    QSignalSpy messages { &display, QOverload<const QString&>::of(&CDisplayData::message) };
    CContour contour;
    DoneWatch<CContour> done { &contour };
};

} // namespace

TEST_F(ContourBuild, CubeLinesCarryTheirSignedLevelWhereTheFieldReachesIt)
{
    RampCube ramp;
    testsupport::ScopedModalAnswers answers;
    ASSERT_TRUE(contour.BuildFromCube(MiddlePlane(), ramp.cube.get(), { 0.5 }));
    ASSERT_TRUE(done.Wait());
    ASSERT_TRUE(done.Built());
    EXPECT_TRUE(answers.Asked().empty());
    EXPECT_EQ(LastMessage(), QString());
    EXPECT_TRUE(display.m_SurfacesShown);
    const CLineArray& lines = contour.CubeGrid()->Lines();
    ASSERT_GT(lines.lineCount(), 0);
    int negative = 0;
    for (int n = 1; n <= lines.lineCount(); ++n) {
        const double level = contour.IsoValueAt(n);
        const float x = lines.positions()[3 * lines.lines()[2 * (n - 1)]];
        // +0.5 at grid x 6.75, -0.5 at 2.25.
        EXPECT_NEAR(ramp.GridX(x), level > 0 ? 6.75 : 2.25, 1e-3) << n;
        EXPECT_DOUBLE_EQ(std::fabs(level), 0.5) << n;
        negative += level < 0;
    }
    EXPECT_GT(negative, 0);
    EXPECT_LT(negative, lines.lineCount());
    EXPECT_EQ(contour.IsoValueAt(0), 0.0);
    EXPECT_EQ(contour.IsoValueAt(lines.lineCount() + 1), 0.0);
    const double centre[3] = { 0, 0, 0 };
    EXPECT_GT(contour.BoundingRadius(centre), 0.0);
}

TEST_F(ContourBuild, AnEmptyLevelListBuildsWithoutLines)
{
    RampCube ramp;
    testsupport::ScopedModalAnswers answers;
    ASSERT_TRUE(contour.BuildFromCube(MiddlePlane(), ramp.cube.get(), {}));
    ASSERT_TRUE(done.Wait());
    EXPECT_TRUE(done.Built());
    EXPECT_TRUE(answers.Asked().empty());
    EXPECT_EQ(contour.CubeGrid()->Lines().lineCount(), 0);
    EXPECT_EQ(contour.IsoValueAt(1), 0.0);
}

TEST_F(ContourBuild, AFunctionContourWithAnEmptyLevelListBuildsWithoutLines)
{
    VoxmakeStandIn utility;
    testsupport::ScopedModalAnswers answers;
    ASSERT_TRUE(contour.BuildFromFunction(MiddlePlane(), utility.Function(), {}));
    ASSERT_TRUE(done.Wait());
    ASSERT_TRUE(done.Built());
    EXPECT_TRUE(answers.Asked().empty());
    EXPECT_EQ(contour.CubeGrid()->Lines().lineCount(), 0);
}

TEST_F(ContourBuild, AGridWithoutSpacingFailsWithOneWarning)
{
    RampCube ramp;
    testsupport::ScopedModalAnswers answers;
    ASSERT_TRUE(contour.BuildFromCube(MiddlePlane(0.0), ramp.cube.get(), { 0.5 }));
    ASSERT_TRUE(done.Wait());
    EXPECT_EQ(done.spy.count(), 1);
    EXPECT_FALSE(done.Built());
    ASSERT_EQ(answers.Asked().size(), 1u);
    EXPECT_EQ(answers.Asked()[0].caption, QStringLiteral("Warning"));
    const QString text = answers.Asked()[0].text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Contour build failed!\n"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("No data to plot.\nIsoValue may be out of range.\n"))) << text.toStdString();
    EXPECT_EQ(LastMessage(), QStringLiteral("Contour build failed!"));
    EXPECT_EQ(contour.CubeGrid(), nullptr);
}

TEST_F(ContourBuild, AFunctionContourIsQueuedOnlyOnceThePollHasMappedItsGrid)
{
    VoxmakeStandIn utility;
    testsupport::ScopedModalAnswers answers;
    ASSERT_TRUE(contour.BuildFromFunction(MiddlePlane(), utility.Function(), { 1.0 }));
    EXPECT_EQ(contour.BuildState(), CContour::Queued);
    EXPECT_FALSE(GlobalContourBuildManager()->Holds(&contour));
    EXPECT_EQ(contour.CubeGrid(), nullptr);
    ASSERT_TRUE(done.Wait());
    ASSERT_TRUE(done.Built());
    EXPECT_TRUE(answers.Asked().empty());
    EXPECT_EQ(contour.MONumber(), 27);
    // The stand-in's x + 2y + 3z reaches the level on every line point.
    const CLineArray& lines = contour.CubeGrid()->Lines();
    ASSERT_GT(lines.lineCount(), 0);
    for (int i = 0; i < lines.vertexCount(); ++i) {
        const float* p = lines.positions() + 3 * i;
        EXPECT_NEAR(p[0] + 2 * p[1] + 3 * p[2], lines.values()[i], 1e-4) << i;
        EXPECT_EQ(std::fabs(lines.values()[i]), 1.0f) << i;
    }
}

TEST_F(ContourBuild, AContourDeletedWhileTheUtilityRunsIsNeverTouchedAgain)
{
    VoxmakeStandIn utility(1);
    testsupport::ScopedModalAnswers answers;
    QPointer<CContour> doomed = new CContour;
    bool doneSeen = false;
    QObject context;
    QObject::connect(doomed.data(), &CContour::Done, &context, [&] { doneSeen = true; });
    ASSERT_TRUE(doomed->BuildFromFunction(MiddlePlane(), utility.Function(), { 1.0 }));
    // The first poll starts the utility at 500 ms; the deletion comes from an
    // event handled during its run.
    QTimer::singleShot(900, doomed.data(), [&doomed] { delete doomed.data(); });
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(doomed.isNull());
    EXPECT_FALSE(doneSeen);
    EXPECT_EQ(GlobalContourBuildManager()->PendingCount(), 0);
    EXPECT_EQ(GlobalContourBuildManager()->RunningCount(), 0);
    EXPECT_TRUE(answers.Asked().empty());
}

// Cancelled while the utility makes its grid and started again at once with
// another level: the old run's end does not queue the new build before its
// own poll has made its grid, so it builds the new level.
TEST_F(ContourBuild, AFunctionContourRestartedWhileTheUtilityRunsBuildsItsNewLevel)
{
    VoxmakeStandIn utility(0, true);
    testsupport::ScopedModalAnswers answers;
    ASSERT_TRUE(contour.BuildFromFunction(MiddlePlane(), utility.Function(), { 1.0 }));
    // From an event handled while the poll waits for the utility, timed so
    // that the old run's end is seen (the launcher looks once a second)
    // before the new build's first poll.
    QTimer watch;
    QObject context;
    QObject::connect(&watch, &QTimer::timeout, &context, [&] {
        if (contour.BuildState() != CContour::Queued || !contour.CubeGrid())
            return;
        watch.stop();
        QTimer::singleShot(700, &context, [&] {
            contour.SetBuildState(CContour::Cancelled);
            EXPECT_TRUE(contour.BuildFromFunction(MiddlePlane(), utility.Function(), { 1.5 }));
            utility.OpenGate();
        });
    });
    watch.start(20);
    QElapsedTimer clock;
    clock.start();
    while (done.spy.isEmpty() && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(done.spy.count(), 1);
    EXPECT_TRUE(done.Built());
    EXPECT_TRUE(answers.Asked().empty());
    ASSERT_NE(contour.CubeGrid(), nullptr);
    const CLineArray& lines = contour.CubeGrid()->Lines();
    ASSERT_GT(lines.lineCount(), 0);
    for (int i = 0; i < lines.vertexCount(); ++i)
        EXPECT_EQ(lines.values()[i], 1.5f) << i;
    while (GlobalContourBuildManager()->RunningCount() > 0 && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST_F(ContourBuild, BuildFunctionsRefuseWithoutASource)
{
    CCube noFile(QString(), 0);
    EXPECT_FALSE(contour.BuildFromCube(MiddlePlane(), nullptr, { 0.5 }));
    EXPECT_FALSE(contour.BuildFromCube(MiddlePlane(), &noFile, { 0.5 }));
    EXPECT_FALSE(contour.BuildFromFunction(MiddlePlane(), nullptr, { 0.5 }));
    EXPECT_FALSE(contour.BuildFromFunction(nullptr, new CCubeFuncDef, { 0.5 }));
    EXPECT_EQ(contour.BuildState(), CContour::Idle);
    EXPECT_FALSE(contour.HasBuildRecord());
}
