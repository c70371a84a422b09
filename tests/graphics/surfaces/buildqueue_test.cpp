// The build queue shared by the surface and contour builds, driven with
// stand-in builds whose workers wait on a gate the test opens, so which
// threads are free when the queue runs is fixed, not left to the scheduler.
#include "graphics/surfaces/buildqueue.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QSemaphore>

#include <atomic>

namespace {

// A build that the queue can run: state 2 waits, 5 is done, 0 cancelled.
struct GatedBuild
{
    int BuildState() const { return state.load(); }
    void SetBuildState(int value) { state.store(value); }
    void MarkWorkerAssigned() {}
    bool HasBuildRecord() const { return true; }
    // Holds its worker until opened (or cancelled); the state stays 2 till
    // then, as a real build's does while its worker opens the files.
    void RunBuild()
    {
        while (state.load() != 0 && !gate.tryAcquire(1, 5)) {
        }
        if (state.load() != 0)
            state.store(5);
    }
    void Open() { gate.release(); }

    std::atomic<int> state { 1 };
    QSemaphore gate;
    // Counted on the GUI thread, where the queue makes its threads.
    int workersStarted = 0;
    QThread* lastWorker = nullptr;
};

class GatedThread : public BuildThread<GatedBuild>
{
public:
    explicit GatedThread(GatedBuild* build) : BuildThread(build, "GatedThread")
    {
        ++build->workersStarted;
        build->lastWorker = this;
    }
};

} // namespace

// A queued build cancelled and started again (a new isovalue, say) waits
// once, so when both threads come free together it gets one worker, not two
// racing over the same mesh.
TEST(BuildQueue, ABuildRestartedWhileQueuedGetsOneWorkerWhenBothThreadsAreFree)
{
    QObject manager;
    GatedBuild first;
    GatedBuild second;
    GatedBuild restarted;
    // Made after the builds: it stops their workers before they go.
    BuildQueue<GatedBuild, GatedThread> queue(&manager, "GatedQueue");
    for (GatedBuild* build : { &first, &second, &restarted }) {
        build->SetBuildState(2);
        queue.Append(build);
        queue.Update();
    }
    ASSERT_EQ(queue.RunningCount(), 2);
    ASSERT_EQ(restarted.workersStarted, 0);
    restarted.SetBuildState(0);
    restarted.SetBuildState(2);
    queue.Append(&restarted);
    EXPECT_EQ(queue.PendingCount(), 1);

    // Both workers have ended before the queue looks again.
    for (GatedBuild* build : { &first, &second }) {
        build->Open();
        ASSERT_TRUE(build->lastWorker->wait(30000));
    }
    queue.Update();
    EXPECT_EQ(restarted.workersStarted, 1);
    EXPECT_EQ(queue.RunningCount(), 1);
    EXPECT_EQ(queue.PendingCount(), 0);
    EXPECT_TRUE(queue.Holds(&restarted));
}
