#include <string>
#include <vector>

#include "TestWorld.h"
#include "base/EventManager.h"
#include "engine/Scenes.h"
#include "engine/Time.h"

using namespace base;
using namespace engine;

namespace {
// What the listeners of every load of the scene heard, by load number.
struct Heard {
    std::vector<int> reloads;
    std::vector<int> speeds;
};

// A scene component that subscribes while active, as every run component does.
class Listener : public Component {
public:
    Listener(Heard* heard, int load) : heard_(heard), load_(load) {}
    void OnEnable() override {
        EventManager::OnReloadSceneEvent.Subscribe(this, &Listener::OnReloadSceneEvent);
        EventManager::OnSetSpeed.Subscribe(this, &Listener::OnSetSpeed);
    }
    void OnDisable() override {
        EventManager::OnReloadSceneEvent.Unsubscribe(this, &Listener::OnReloadSceneEvent);
        EventManager::OnSetSpeed.Unsubscribe(this, &Listener::OnSetSpeed);
    }
    void OnReloadSceneEvent() { heard_->reloads.push_back(load_); }
    void OnSetSpeed(float) { heard_->speeds.push_back(load_); }

private:
    Heard* heard_;
    int load_;
};
}  // namespace

class SceneReloadTest : public TestWorld {
protected:
    Heard heard;
    int loads = 0;

    void SetUp() override {
        TestWorld::SetUp();
        // A scene before the run scene, so that reloading by the wrong index would show.
        Scenes::Register("MusicLibrary", [] { GameObject::Create("Library"); });
        Scenes::Register("Tunnel", [this] { Create("Listener")->AddComponent<Listener>(&heard, loads++); });
        Scenes::LoadImmediately("Tunnel");
    }
    size_t SceneLoads() const { return Traced("scene", "load").size(); }
    // Raises the reload event and returns the real seconds until the scene has been loaded again.
    double ReloadAndWait() {
        const size_t before = SceneLoads();
        const double start = Time::realtimeSinceStartup();
        EventManager::DOReloadSceneEvent();
        EXPECT_TRUE(StepUntil([&] { return SceneLoads() > before; }, 600));
        return Time::realtimeSinceStartup() - start;
    }
};

TEST_F(SceneReloadTest, ReloadsTheCurrentSceneATenthOfARealSecondLaterEvenInSlowMotion) {
    SetTimeScale(0.05f);
    Step(3);

    const double waited = ReloadAndWait();

    // At 0.05 a delay of game time would take two seconds; the reload keeps to real time.
    EXPECT_GE(waited, 0.1 - 1e-6);
    EXPECT_LT(waited, 0.1 + 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(heard.reloads, std::vector<int>{0});
    EXPECT_EQ(Scenes::activeName(), "Tunnel");
    EXPECT_EQ(loads, 2);
}

TEST_F(SceneReloadTest, AfterTheReloadOnlyTheNewSceneHearsEvents) {
    ReloadAndWait();

    EventManager::DOSetSpeed(2.0f);
    EventManager::DOReloadSceneEvent();

    EXPECT_EQ(heard.speeds, std::vector<int>{1});
    EXPECT_EQ(heard.reloads, (std::vector<int>{0, 1}));
}

TEST_F(SceneReloadTest, EveryReloadEventReloadsAgain) {
    ReloadAndWait();
    const double waited = ReloadAndWait();

    EXPECT_NEAR(waited, 0.1, 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(loads, 3);
}
