// The frame budget for routines awaiting tasks: with it, a chain of quick worker tasks lands
// within one frame; without it, one task per frame. Frame counts only: the budgets used are far
// larger than any of these tiny tasks need, so that they never run out, except where a task is
// held back on purpose.
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TestWorld.h"
#include "engine/TaskCompletion.h"
#include "engine/Tasks.h"
#include "engine/Time.h"

using namespace engine;

namespace {
constexpr double kAmpleBudget = 60.0;

class Worker : public Component {
public:
    int done = 0;
    long long finishedAt = -1;
    // Awaits `count` worker tasks one after another. A task finished by a main-thread
    // continuation (as a record made of several worker steps is) never lands before its await;
    // a plain worker task may, when the worker beats the routine to it.
    Routine Chain(int count, bool direct = false) {
        for (int i = 0; i < count; ++i) {
            int value = 0;
            if (direct) {
                Task<int> task = RunTask([i] { return i; });
                value = co_await task;
            } else {
                auto completion = std::make_shared<TaskCompletion<int>>();
                RunTask([i] { return i; }).Then([completion](const Task<int>& t) { completion->SetResult(t.Result()); });
                Task<int> task = completion->task();
                value = co_await task;
            }
            if (value == i) ++done;
        }
        finishedAt = Time::frameCount();
    }
    // Resumes once per frame, noting the frame each time.
    std::vector<long long> ticks;
    Routine Ticking(int count) {
        for (int i = 0; i < count; ++i) {
            co_await NextFrame();
            ticks.push_back(Time::frameCount());
        }
    }
    long long secondsAt = -1;
    Routine Sleeping(float seconds) {
        co_await WaitForSeconds(seconds);
        secondsAt = Time::frameCount();
    }
};

class TaskBudgetTest : public TestWorld {
protected:
    Worker* worker = nullptr;
    void SetUp() override {
        TestWorld::SetUp();
        worker = Create("worker")->AddComponent<Worker>();
    }
    void TearDown() override {
        TaskPool::SetFrameBudget(0.0);
        TaskPool::SetWaitEachFrame(false);
        TestWorld::TearDown();
    }
};
}  // namespace

// Off, each awaited task costs a frame (the headless runs' frame-exact behaviour); on, the whole
// chain lands in the first frame.
TEST_F(TaskBudgetTest, ChainOfTasksTakesOneFramePerTaskWithoutTheBudgetAndOneFrameWithIt) {
    constexpr int kTasks = 40;
    struct Case {
        double budget;
        bool direct;
        long long frames;
    };
    for (Case c : {Case{0.0, false, kTasks}, Case{kAmpleBudget, false, 1}, Case{kAmpleBudget, true, 1}}) {
        SCOPED_TRACE(testing::Message() << c.budget << (c.direct ? " direct" : " completed"));
        TaskPool::SetWaitEachFrame(true);
        TaskPool::SetFrameBudget(c.budget);
        Time::Reset();
        worker->done = 0;
        worker->finishedAt = -1;
        worker->StartCoroutine(worker->Chain(kTasks, c.direct));
        const long long start = Time::frameCount();
        ASSERT_TRUE(StepUntil([&] { return worker->finishedAt >= 0; }, kTasks + 5));
        EXPECT_EQ(worker->done, kTasks);
        // Plain worker tasks may all be done before the routine awaits them (a busy main
        // thread): the chain then ends inside StartCoroutine, in no frame at all.
        if (c.direct) EXPECT_LE(worker->finishedAt - start, c.frames);
        else EXPECT_EQ(worker->finishedAt - start, c.frames);
    }
}

// The budget resumes task waits only: a routine awaiting the next frame or seconds resumes once
// per frame at most, and a condition made true during the budget's step (the chain's end) is
// seen at the next frame's routine step, as without the budget.
TEST_F(TaskBudgetTest, OtherWaitsStillResumeOncePerFrame) {
    struct Watcher : Component {
        long long sawAt = -1;
        Routine Watch(const Worker* worker) {
            auto wait = WaitUntil([worker] { return worker->finishedAt >= 0; });
            co_await wait;
            sawAt = Time::frameCount();
        }
    };
    for (double budget : {0.0, kAmpleBudget}) {
        SCOPED_TRACE(budget);
        TaskPool::SetWaitEachFrame(true);
        TaskPool::SetFrameBudget(budget);
        Time::Reset();
        worker->ticks.clear();
        worker->secondsAt = -1;
        worker->finishedAt = -1;
        auto* watcher = Create("watcher")->AddComponent<Watcher>();
        watcher->StartCoroutine(watcher->Watch(worker));
        worker->StartCoroutine(worker->Ticking(4));
        worker->StartCoroutine(worker->Sleeping(2.0f / 60.0f));
        worker->StartCoroutine(worker->Chain(10));
        Step(12);
        EXPECT_EQ(worker->ticks, (std::vector<long long>{1, 2, 3, 4}));
        EXPECT_EQ(worker->secondsAt, 2);
        EXPECT_EQ(worker->finishedAt, budget > 0.0 ? 1 : 10);
        EXPECT_EQ(watcher->sawAt, worker->finishedAt + 1);
        Destroy(watcher->gameObject());
        Step();
    }
}

// Routines whose tasks land together resume in the routine order, not in the order the tasks
// finished, with or without the budget.
TEST_F(TaskBudgetTest, RoutinesResumeInRoutineOrder) {
    struct Awaiter : Component {
        Routine Await(Task<int> task, std::string name, std::vector<std::pair<std::string, long long>>* log) {
            co_await task;
            log->emplace_back(name, Time::frameCount());
        }
    };
    for (double budget : {0.0, kAmpleBudget}) {
        SCOPED_TRACE(budget);
        TaskPool::SetWaitEachFrame(false);
        TaskPool::SetFrameBudget(budget);
        Time::Reset();
        std::vector<std::pair<std::string, long long>> log;
        auto first = std::make_shared<TaskCompletion<int>>();
        auto second = std::make_shared<TaskCompletion<int>>();
        auto* a = Create("a")->AddComponent<Awaiter>();
        auto* b = Create("b")->AddComponent<Awaiter>();
        a->StartCoroutine(a->Await(first->task(), "a", &log));
        b->StartCoroutine(b->Await(second->task(), "b", &log));
        // One continuation finishes both, the second routine's first.
        RunTask([] {}).Then([first, second](const Task<void>&) {
            second->SetResult(2);
            first->SetResult(1);
        });
        ASSERT_TRUE(WaitFor([&] { return log.size() == 2; }));
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0].first, "a");
        EXPECT_EQ(log[1].first, "b");
        EXPECT_EQ(log[0].second, log[1].second);
    }
}

// The budget ends the frame: a routine awaiting a task that is held back stays suspended, and
// resumes in a later frame once the task has run.
TEST_F(TaskBudgetTest, FrameEndsWhenTheBudgetIsSpent) {
    TaskPool::SetFrameBudget(0.002);
    struct Awaiter : Component {
        bool resumed = false;
        Routine Await(Task<void> task) {
            co_await task;
            resumed = true;
        }
    };
    auto* a = Create("a")->AddComponent<Awaiter>();
    std::promise<void> release;
    a->StartCoroutine(a->Await(RunTask([gate = release.get_future().share()] { gate.wait(); })));
    Step(3);
    EXPECT_FALSE(a->resumed);
    release.set_value();
    TaskPool::SetWaitEachFrame(true);
    Step();
    EXPECT_TRUE(a->resumed);
}

// With no routine awaiting a task, a busy pool does not hold the frame: here the only task's
// result goes to a continuation, and the task is held back until a watchdog (which should never
// have to) lets it go.
TEST_F(TaskBudgetTest, NoWaitWithoutARoutineAwaitingATask) {
    TaskPool::SetFrameBudget(kAmpleBudget);
    std::promise<void> release;
    std::atomic<bool> frameDone{false}, watchdogFired{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 1000 && !frameDone; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!frameDone) {
            watchdogFired = true;
            release.set_value();
        }
    });
    bool continued = false;
    RunTask([gate = release.get_future().share()] { gate.wait(); }).Then([&](const Task<void>&) { continued = true; });
    worker->StartCoroutine(worker->Ticking(1));
    Step();
    frameDone = true;
    watchdog.join();
    EXPECT_FALSE(watchdogFired);
    if (!watchdogFired) release.set_value();
    TaskPool::WaitIdle();
    EXPECT_TRUE(continued);
}
