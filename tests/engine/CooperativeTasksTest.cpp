// The pool without threads (a browser page): jobs run on the main thread, at the start of a
// frame within the cooperative budget, and in WaitIdle and the task budget's waits, so tasks,
// continuations and awaits land on the same frames as with worker threads.
#include <chrono>
#include <thread>
#include <vector>

#include "TestWorld.h"
#include "engine/Tasks.h"
#include "engine/Time.h"

using namespace engine;

namespace {
class CooperativeTasks : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        wasCooperative_ = TaskPool::cooperative();
        budget_ = TaskPool::cooperativeBudget();
        TaskPool::SetCooperative(true, 60.0);
    }
    void TearDown() override {
        TaskPool::WaitIdle();
        TaskPool::SetCooperative(wasCooperative_, budget_);
        TaskPool::SetFrameBudget(0.0);
        TaskPool::SetWaitEachFrame(false);
        TestWorld::TearDown();
    }

private:
    bool wasCooperative_ = false;
    double budget_ = 0.0;
};

struct Awaiter : Component {
    std::vector<long long> landed;
    Routine Chain(int count) {
        for (int i = 0; i < count; ++i) {
            Task<int> task = RunTask([i] { return i; });
            if (co_await task == i) landed.push_back(Time::frameCount());
        }
    }
};
}  // namespace

// No worker thread starts; a job queued in one frame runs on the main thread at the start of
// the next, with the jobs it queues itself (as free workers would take them at once), and then
// the continuations of the tasks that finished.
TEST_F(CooperativeTasks, JobsRunOnTheMainThreadAtTheNextFrameStart) {
    const auto main = std::this_thread::get_id();
    std::vector<std::pair<std::string, long long>> log;
    bool onMain = true;
    RunTask([&] {
        onMain = onMain && std::this_thread::get_id() == main;
        log.emplace_back("first job", Time::frameCount());
        RunTask([&] { log.emplace_back("second job", Time::frameCount()); });
    }).Then([&](const Task<void>&) { log.emplace_back("first continuation", Time::frameCount()); });
    EXPECT_TRUE(log.empty()) << "nothing runs inside RunTask";
    EXPECT_EQ(TaskPool::workerCount(), 0);
    Time::Reset();
    Step(3);
    EXPECT_TRUE(onMain);
    using Entry = std::pair<std::string, long long>;
    EXPECT_EQ(log, (std::vector<Entry>{{"first job", 0}, {"second job", 0}, {"first continuation", 0}}));
}

// A chain of awaited tasks lands as with threads: one task a frame when each frame waits for
// the pool (the headless runs' frame-exact behaviour), the whole chain in a frame with the task
// budget of a window.
TEST_F(CooperativeTasks, AwaitedChainsLandOnTheSameFramesAsWithThreads) {
    constexpr int kTasks = 12;
    struct Case {
        bool waitEachFrame;
        double budget;
        long long lastFrame;
    };
    for (Case c : {Case{true, 0.0, kTasks}, Case{true, 60.0, 1}, Case{false, 60.0, 1}}) {
        SCOPED_TRACE(testing::Message() << "wait each frame " << c.waitEachFrame << ", budget " << c.budget);
        TaskPool::SetWaitEachFrame(c.waitEachFrame);
        TaskPool::SetFrameBudget(c.budget);
        Time::Reset();
        auto* awaiter = Create("awaiter")->AddComponent<Awaiter>();
        awaiter->StartCoroutine(awaiter->Chain(kTasks));
        ASSERT_TRUE(StepUntil([&] { return awaiter->landed.size() == kTasks; }, kTasks + 5));
        EXPECT_EQ(awaiter->landed.back(), c.lastFrame);
        Destroy(awaiter->gameObject());
        Step();
    }
}

// The budget bounds the jobs a frame runs: jobs of 3 ms under a 1 ms budget run one a frame
// (a job that has started always ends); WaitIdle runs every one that is left.
TEST_F(CooperativeTasks, TheBudgetBoundsTheJobsOfAFrame) {
    TaskPool::SetCooperative(true, 0.001);
    int ran = 0;
    for (int i = 0; i < 6; ++i)
        RunTask([&ran] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3);
            while (std::chrono::steady_clock::now() < until) {
            }
            ++ran;
        });
    Step(2);
    EXPECT_EQ(ran, 2);
    TaskPool::WaitIdle();
    EXPECT_EQ(ran, 6);
}
