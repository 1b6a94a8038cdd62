/*
 * Checks routines started on components: when their first part runs, at which frame each wait
 * ends, how they are stopped, and how errors and results of worker threads reach them. Frames
 * advance only when a test steps the world, so frame counts can be compared exactly. Tests with a
 * real worker thread use WaitFor instead, as its finishing time isn't known. Routines write to
 * component members or through pointers to locals of the test, so those locals must outlive them.
 */
#include <stdexcept>
#include <thread>

#include "TestWorld.h"
#include "engine/Tasks.h"
#include "engine/Time.h"

using namespace engine;

namespace {
// Records the frame at which each wait ended.
class Waiter : public Component {
public:
    std::vector<long long> resumedAt;
    Routine Scaled(float s) {
        co_await WaitForSeconds(s);
        resumedAt.push_back(Time::frameCount());
    }
    Routine Real(float s) {
        co_await WaitForSecondsRealtime(s);
        resumedAt.push_back(Time::frameCount());
    }
    // The counter tells how many of the three parts have run. Nothing is awaited after the last
    // increment, so the routine ends in that same frame.
    Routine Counting(int* counter) {
        ++*counter;
        co_await NextFrame();
        ++*counter;
        co_await NextFrame();
        ++*counter;
    }
};
}  // namespace

class RoutineTest : public TestWorld {
protected:
    Waiter* waiter = nullptr;
    void SetUp() override {
        TestWorld::SetUp();
        waiter = Create("waiter")->AddComponent<Waiter>();
    }
};

TEST_F(RoutineTest, FirstStepRunsInsideStartAndThenOncePerFrame) {
    int counter = 0;
    waiter->StartCoroutine(waiter->Counting(&counter));
    EXPECT_EQ(counter, 1);
    Step();
    EXPECT_EQ(counter, 2);
    Step();
    EXPECT_EQ(counter, 3);
    Step();
    // The third part has already run in the step before; by the end of this extra frame the
    // routine must also be gone from the world's count.
    EXPECT_EQ(World::Get().routineCount(), 0u);
}

TEST_F(RoutineTest, ScaledAndRealWaitsFollowTheirClocks) {
    // At 60 frames per real second, a wait of 1 s ends after 60 / scale frames in game time,
    // and after 60 frames in real time, whatever the scale.
    struct Case {
        float scale;
        bool realTime;
        long long frames;
    } cases[] = {{0.5f, false, 120}, {5.0f, false, 12}, {0.5f, true, 60}, {5.0f, true, 60}};
    for (const auto& c : cases) {
        Time::Reset();
        waiter->resumedAt.clear();
        SetTimeScale(c.scale);
        // One frame passes at the new scale before the start frame is noted.
        Step();
        long long startFrame = Time::frameCount();
        waiter->StartCoroutine(c.realTime ? waiter->Real(1.0f) : waiter->Scaled(1.0f));
        // The limit of 1000 frames keeps a wait that never ends from hanging the test; the size
        // check below then fails before element 0 is read.
        StepUntil([&] { return !waiter->resumedAt.empty(); }, 1000);
        ASSERT_EQ(waiter->resumedAt.size(), 1u);
        EXPECT_EQ(waiter->resumedAt[0] - startFrame, c.frames)
            << "scale " << c.scale << (c.realTime ? " real" : " scaled");
    }
}

TEST_F(RoutineTest, StopByNameAndAllAtOnce) {
    int a = 0, b = 0;
    waiter->StartCoroutine("a", waiter->Counting(&a));
    waiter->StartCoroutine("b", waiter->Counting(&b));
    waiter->StopCoroutine("a");
    Step();
    // Both routines ran their first part on starting, so the stopped one stays at 1 while the
    // other reaches 2.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    waiter->StopAllCoroutines();
    Step();
    EXPECT_EQ(b, 2);
    EXPECT_EQ(World::Get().routineCount(), 0u);
}

TEST_F(RoutineTest, ConditionWaitResumesOnTheFrameItHolds) {
    bool open = false;
    bool passed = false;
    struct Gate : Component {
        Routine Run(bool* open, bool* passed) {
            // The lambda copies the pointer, not the flag, so it sees the change the test makes
            // later.
            co_await WaitUntil([open] { return *open; });
            *passed = true;
        }
    };
    auto* gate = Create("gate")->AddComponent<Gate>();
    gate->StartCoroutine(gate->Run(&open, &passed));
    Step(5);
    EXPECT_FALSE(passed);
    open = true;
    // A single step is enough: the condition is tested again in each frame and the routine goes on
    // in the frame where it holds.
    Step();
    EXPECT_TRUE(passed);
}

TEST_F(RoutineTest, AwaitedTaskResumesOnTheMainThreadWithItsResultOrError) {
    struct Loader : Component {
        // A default id belongs to no thread, so this field also serves as the sign that the
        // routine has finished. Run sets it last, when value or error is already in place.
        std::thread::id resumedOn;
        int value = 0;
        std::string error;
        Routine Run(bool fail) {
            // The lambda copies the flag because it runs on another thread.
            auto task = RunTask([fail] {
                if (fail) throw std::runtime_error("disk on fire");
                return 42;
            });
            try {
                // An exception thrown in the task comes out of co_await, so the try block has to
                // enclose this line and not the call to RunTask. On failure the assignment never
                // happens and value stays 0.
                value = co_await task;
            } catch (const std::exception& e) {
                error = e.what();
            }
            resumedOn = std::this_thread::get_id();
        }
    };
    for (bool fail : {false, true}) {
        auto* loader = Create("loader")->AddComponent<Loader>();
        loader->StartCoroutine(loader->Run(fail));
        ASSERT_TRUE(WaitFor([&] { return loader->resumedOn != std::thread::id{}; }));
        EXPECT_EQ(loader->resumedOn, std::this_thread::get_id());
        EXPECT_EQ(loader->value, fail ? 0 : 42);
        EXPECT_EQ(loader->error, fail ? "disk on fire" : "");
    }
}

TEST_F(RoutineTest, TaskContinuationRunsOnTheMainThreadAtAFrame) {
    // The task and its continuation write to these locals by reference, so the test must not end
    // normally before both have run.
    std::thread::id worker, continued;
    auto task = RunTask([&] {
        worker = std::this_thread::get_id();
        return std::string("done");
    });
    std::string result;
    task.Then([&](const Task<std::string>& t) {
        continued = std::this_thread::get_id();
        // The result is stored after the thread id because the wait below ends as soon as the
        // result isn't empty.
        result = t.Result();
    });
    ASSERT_TRUE(WaitFor([&] { return !result.empty(); }));
    EXPECT_EQ(result, "done");
    EXPECT_EQ(continued, std::this_thread::get_id());
    EXPECT_NE(worker, std::this_thread::get_id());
}

TEST_F(RoutineTest, RoutineOnInactiveObjectIsRefusedWithAWarning) {
    waiter->gameObject()->SetActive(false);
    int counter = 0;
    // An id of 0 means the routine was refused. The counter stays 0, so not even its first part
    // has run.
    EXPECT_EQ(waiter->StartCoroutine(waiter->Counting(&counter)), 0u);
    EXPECT_EQ(counter, 0);
    EXPECT_TRUE(Logged(LogLevel::Warning, "inactive"));
}

TEST_F(RoutineTest, ErrorInsideARoutineEndsOnlyThatRoutine) {
    struct Faulty : Component {
        Routine Run() {
            // Waiting first moves the exception out of StartCoroutine and into a later frame,
            // where other routines are being resumed too.
            co_await NextFrame();
            throw std::runtime_error("bad frame");
        }
    };
    auto* f = Create("faulty")->AddComponent<Faulty>();
    int counter = 0;
    f->StartCoroutine(f->Run());
    waiter->StartCoroutine(waiter->Counting(&counter));
    // The error comes in the first of these steps; the other routine needs two to reach 3.
    Step(3);
    EXPECT_EQ(counter, 3);
    EXPECT_TRUE(Logged(LogLevel::Error, "bad frame"));
}
