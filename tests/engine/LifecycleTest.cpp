#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/Scenes.h"

using namespace engine;

namespace {
// Appends every lifecycle call to a shared list as "name:Call".
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>* log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override {
        Add("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    std::function<void()> onUpdate;

private:
    void Add(const char* call) { log_->push_back(tag_ + ":" + call); }
    std::vector<std::string>* log_;
    std::string tag_;
};

using Calls = std::vector<std::string>;
}  // namespace

class LifecycleTest : public TestWorld {
protected:
    Calls calls;
};

TEST_F(LifecycleTest, CallsFollowTheFrameOrder) {
    auto* go = Create("a");
    go->AddComponent<Recorder>(&calls, "a");
    EXPECT_EQ(calls, (Calls{"a:Awake", "a:OnEnable"}));
    calls.clear();
    Step();
    EXPECT_EQ(calls, (Calls{"a:Start", "a:Update", "a:LateUpdate"}));
    calls.clear();
    Destroy(go);
    EXPECT_TRUE(calls.empty());
    Step();
    EXPECT_EQ(calls, (Calls{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}
