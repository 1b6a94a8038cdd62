/*
 * Pins down the order in which the world calls its components, when objects really appear and
 * disappear, and how scene switches and transforms behave. Recording components append their calls
 * to one list owned by the fixture; a test changes the world, steps frames and compares the list
 * exactly. Awake and OnEnable run inside the call that activates an object, Start waits for a
 * frame, and destruction and queued scene switches wait for the end of the frame. The list is
 * cleared between phases, so a comparison covers just the last one.
 */
#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/Scenes.h"
#include "engine/Time.h"

using namespace engine;

namespace {
using Calls = std::vector<std::string>;

// Appends every lifecycle call to a shared list as "tag:Call".
class Recorder : public Component {
public:
    Recorder(Calls* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override {
        Add("Update");
        if (onUpdate) {
            // Moved to a local first, so the callback may assign onUpdate again without destroying
            // the function that is running.
            auto fn = std::move(onUpdate);
            fn();
        }
    }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    std::function<void()> onUpdate;

private:
    void Add(const char* call) { log_->push_back(tag_ + ":" + call); }
    Calls* log_;
    std::string tag_;
};

// Classes that declare only some of the per-frame calls, directly or through a base.
class LateOnly : public Component {
public:
    explicit LateOnly(Calls* log) : log_(log) {}
    void LateUpdate() override { log_->push_back("late:LateUpdate"); }

private:
    Calls* log_;
};
// Declares Update for a subclass to inherit, so that a class can be tested whose per-frame call
// sits only in its base.
class UpdatingBase : public Component {
public:
    explicit UpdatingBase(Calls* log) : log_(log) {}
    void Update() override { log_->push_back(tag + ":Update"); }
    std::string tag = "base";

private:
    Calls* log_;
};
class Derived : public UpdatingBase {
public:
    explicit Derived(Calls* log) : UpdatingBase(log) { tag = "derived"; }
};
// Has no per-frame call, so the world should start it but not walk it each frame.
class StartOnly : public Component {
public:
    explicit StartOnly(Calls* log) : log_(log) {}
    void Start() override { log_->push_back("start:Start"); }
    void OnEnable() override { log_->push_back("start:OnEnable"); }
    void OnDisable() override { log_->push_back("start:OnDisable"); }

private:
    Calls* log_;
};

class Looper : public Component {
public:
    int steps = 0;
    void Start() override { StartCoroutine("loop", Loop()); }
    Routine Loop() {
        for (;;) {
            ++steps;
            // Gives control back until the next frame; without it the loop would never return.
            co_await NextFrame();
        }
    }
};
}  // namespace

class LifecycleTest : public TestWorld {
protected:
    // Components hold a pointer to this list, so they must make no calls once the fixture is gone.
    Calls calls;
    Recorder* Add(GameObject* go, const std::string& tag) { return go->AddComponent<Recorder>(&calls, tag); }
};

TEST_F(LifecycleTest, CallsFollowTheFrameOrderAndDestroyIsDeferred) {
    auto* go = Create("a");
    Add(go, "a");
    EXPECT_EQ(calls, (Calls{"a:Awake", "a:OnEnable"}));
    calls.clear();
    Step();
    EXPECT_EQ(calls, (Calls{"a:Start", "a:Update", "a:LateUpdate"}));
    calls.clear();
    // A handle turns null when its object is destroyed, whereas go would dangle, so the checks
    // after the step use the handle.
    Handle<GameObject> handle(go);
    Destroy(go);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(handle) << "destruction waits for the end of the frame";
    Step();
    EXPECT_EQ(calls, (Calls{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_EQ(handle.get(), nullptr);
}

TEST_F(LifecycleTest, ComponentAddedDuringAFrameStartsOnTheNextFrame) {
    auto* a = Create("a");
    auto* first = Add(a, "a");
    Step();
    calls.clear();
    // Creates b in the middle of the update pass: b wakes at once but gets no Start, Update or
    // LateUpdate in this frame. In the next one b:Start comes ahead of a:Update, because the
    // Starts run before the updates.
    first->onUpdate = [&] { Add(Create("b"), "b"); };
    Step();
    EXPECT_EQ(calls, (Calls{"a:Update", "b:Awake", "b:OnEnable", "a:LateUpdate"}));
    calls.clear();
    Step();
    EXPECT_EQ(calls, (Calls{"b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationInHierarchyOrder) {
    // Created inactive, which holds back Awake for the whole subtree, the active children
    // included.
    auto* root = GameObject::Create("root", nullptr, false);
    Add(root, "root");
    auto* child = Create("child", root->transform());
    Add(child, "child");
    auto* grandchild = Create("grandchild", child->transform());
    Add(grandchild, "grandchild");
    EXPECT_TRUE(calls.empty());
    root->SetActive(true);
    // Parents come first, and one object gets both Awake and OnEnable before its child gets any.
    // The later activation of root repeats OnEnable but not Awake.
    EXPECT_EQ(calls, (Calls{"root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable", "grandchild:Awake",
                            "grandchild:OnEnable"}));
    calls.clear();
    root->SetActive(false);
    EXPECT_EQ(calls, (Calls{"root:OnDisable", "child:OnDisable", "grandchild:OnDisable"}));
    calls.clear();
    // An inactive child stays out when its parent comes back.
    child->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(calls, (Calls{"root:OnEnable"}));
    EXPECT_FALSE(grandchild->activeInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentSkipsFrameCallsAndStartsWhenEnabled) {
    auto* go = Create("a");
    auto* r = Add(go, "a");
    r->SetEnabled(false);
    Step();
    // The disable arrives before the first frame, so Start has not run and stays owed until the
    // component is enabled.
    EXPECT_EQ(calls, (Calls{"a:Awake", "a:OnEnable", "a:OnDisable"}));
    calls.clear();
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(calls, (Calls{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, OnlyTheCallsAClassDeclaresRunAndInActivationOrder) {
    // These are constants of the type, and an override inherited from a base counts: Derived
    // declares no Update itself but still has one.
    static_assert(!kOverridesUpdate<StartOnly> && !kOverridesLateUpdate<StartOnly>);
    static_assert(kOverridesUpdate<Derived> && !kOverridesLateUpdate<Derived>);
    static_assert(!kOverridesUpdate<LateOnly> && kOverridesLateUpdate<LateOnly>);
    auto* go = Create("a");
    go->AddComponent<StartOnly>(&calls);
    go->AddComponent<LateOnly>(&calls);
    Add(go, "r");
    go->AddComponent<Derived>(&calls);
    // Only the three with a per-frame call are walked each frame.
    EXPECT_EQ(World::Get().updatingCount(), 3u);
    calls.clear();
    Step();
    // The calls go pass by pass, Starts, then Updates, then LateUpdates, and within a pass by
    // activation order. late comes before r in the last pass because it was added earlier.
    EXPECT_EQ(calls, (Calls{"start:Start", "r:Start", "r:Update", "derived:Update", "late:LateUpdate",
                            "r:LateUpdate"}));
    calls.clear();
    // Deactivation and reactivation keep OnEnable / OnDisable and the order of the calls.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(World::Get().updatingCount(), 3u);
    Step();
    // No Start appears a second time. late and derived log no OnDisable or OnEnable, as their
    // classes declare none.
    EXPECT_EQ(calls, (Calls{"start:OnDisable", "r:OnDisable", "start:OnEnable", "r:OnEnable", "r:Update",
                            "derived:Update", "late:LateUpdate", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationStopsRoutinesAndReactivationDoesNotResumeThem) {
    auto* go = Create("looper");
    auto* looper = go->AddComponent<Looper>();
    Step(3);
    EXPECT_EQ(looper->steps, 3);
    go->SetActive(false);
    Step(3);
    EXPECT_EQ(looper->steps, 3);
    // The routine is gone, not paused, so nothing is left to resume.
    EXPECT_EQ(World::Get().routineCount(), 0u);
    go->SetActive(true);
    Step(2);
    EXPECT_EQ(looper->steps, 3) << "Start runs once, so nothing restarts the routine";
}

TEST_F(LifecycleTest, DestroyingAParentDestroysItsSubtree) {
    auto* root = Create("root");
    Add(root, "root");
    auto* child = Create("child", root->transform());
    Add(child, "child");
    Handle<GameObject> childHandle(child);
    Handle<Component> childComponent(child->GetComponent<Recorder>());
    Step();
    calls.clear();
    Destroy(root);
    Step();
    // The two still get their last frame. The teardown then goes through the subtree twice, parent
    // first: both OnDisable calls come before the first OnDestroy.
    EXPECT_EQ(calls, (Calls{"root:Update", "child:Update", "root:LateUpdate", "child:LateUpdate", "root:OnDisable",
                            "child:OnDisable", "root:OnDestroy", "child:OnDestroy"}));
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(childComponent);
    EXPECT_EQ(World::Get().objectCount(), 0u);
}

TEST_F(LifecycleTest, SceneLoadKeepsPersistentObjectsAndDestroysTheRest) {
    Scenes::Register("First", [this] {
        auto* keeper = Create("keeper");
        keeper->DontDestroyOnLoad();
        Add(keeper, "keeper");
        Add(Create("local"), "local");
    });
    Scenes::Register("Second", [this] { Add(Create("second"), "second"); });
    ASSERT_TRUE(Scenes::LoadImmediately("First"));
    Step();
    calls.clear();
    Handle<GameObject> keeper(World::Get().FindObject("keeper"));
    Handle<GameObject> local(World::Get().FindObject("local"));
    ASSERT_TRUE(Scenes::Load("Second"));
    EXPECT_EQ(Scenes::activeName(), "First") << "the switch waits for the end of the frame";
    Step();
    EXPECT_EQ(Scenes::activeName(), "Second");
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(local);
    // The old scene runs its frame to the end, and local is destroyed before the new scene is
    // built. second is awake at the end of that frame but has not started.
    Calls expected{"keeper:Update", "local:Update", "keeper:LateUpdate", "local:LateUpdate",
                   "local:OnDisable", "local:OnDestroy", "second:Awake", "second:OnEnable"};
    EXPECT_EQ(calls, expected);
    auto loads = Traced("scene");
    ASSERT_GE(loads.size(), 2u);
    EXPECT_EQ(loads[loads.size() - 2]["name"], "load");
    EXPECT_EQ(loads.back()["name"], "loaded");
    EXPECT_EQ(loads.back()["args"][0], "Second");
}

TEST_F(LifecycleTest, BackgroundLoadReportsDoneAfterTheSwitch) {
    Scenes::Register("A", [this] { Create("a"); });
    Scenes::Register("B", [this] { Create("b"); });
    Scenes::LoadImmediately("A");
    auto load = Scenes::LoadAsync("B");
    ASSERT_TRUE(load);
    EXPECT_FALSE(load->isDone);
    ASSERT_TRUE(StepUntil([&] { return load->isDone; }, 5));
    EXPECT_EQ(Scenes::activeName(), "B");
    EXPECT_NE(World::Get().FindObject("b"), nullptr);
    EXPECT_EQ(World::Get().FindObject("a"), nullptr);
}

TEST_F(LifecycleTest, UnknownSceneIsAnErrorAndNothingChanges) {
    Scenes::Register("A", [this] { Create("a"); });
    Scenes::LoadImmediately("A");
    EXPECT_FALSE(Scenes::Load("Nowhere"));
    EXPECT_EQ(Scenes::LoadAsync("Nowhere"), nullptr);
    Step();
    EXPECT_EQ(Scenes::activeName(), "A");
    EXPECT_TRUE(Logged(LogLevel::Error, "Nowhere"));
}

TEST_F(LifecycleTest, FindObjectOfTypeSeesOnlyActiveObjects) {
    auto* go = Create("a");
    auto* r = Add(go, "a");
    EXPECT_EQ(World::Get().FindObjectOfType<Recorder>(), r);
    go->SetActive(false);
    EXPECT_EQ(World::Get().FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPose) {
    auto* parent = Create("parent");
    parent->transform()->SetPosition({1, 2, 3});
    parent->transform()->SetEulerAngles({0, 0, 90});
    auto* child = Create("child");
    child->transform()->SetPosition({1, 0, 0});
    // The world position must stay (1, 0, 0). The offset from the parent is (0, -2, -3), and
    // undoing its 90 degree turn about z gives the local (-2, 0, -3).
    child->transform()->SetParent(parent->transform());
    glm::vec3 p = child->transform()->position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    // The child's local pose is now (-2, 0, -3): turning the parent back carries the child along.
    parent->transform()->SetEulerAngles({0, 0, 0});
    // (1, 2, 3) + (-2, 0, -3) = (-1, 2, 0).
    glm::vec3 q = child->transform()->position();
    EXPECT_NEAR(q.x, -1.0f, 1e-5f);
    EXPECT_NEAR(q.y, 2.0f, 1e-5f);
    EXPECT_NEAR(q.z, 0.0f, 1e-5f);
}

TEST_F(LifecycleTest, EulerAnglesRoundTripInTheirRange) {
    // Angles come back from 0 up to 360: -45 becomes 315 and 370 becomes 10. The case with three
    // non-zero angles fails if the two conversions disagree on the order of rotations.
    struct Case {
        glm::vec3 in, out;
    } cases[] = {
        {{0, 0, 45}, {0, 0, 45}},
        {{0, 0, -45}, {0, 0, 315}},
        {{30, 60, 90}, {30, 60, 90}},
        {{0, 0, 370}, {0, 0, 10}},
    };
    for (auto& c : cases) {
        glm::vec3 e = Transform::QuatToEuler(Transform::EulerToQuat(c.in));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(e[i], c.out[i], 1e-3f) << "axis " << i;
    }
}
