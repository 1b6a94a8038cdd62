#include "app/DemoScene.h"

#include <string>

#include "base/RunTimeScale.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scenes.h"
#include "engine/World.h"

namespace app {
namespace {
using namespace engine;

// Walks through a routine, a scaled wait, a real-time wait in slow motion and a preferences
// write; each step leaves a log line in the trace.
class DemoDirector : public Component {
public:
    void Start() override { StartCoroutine("Demo", Run()); }

private:
    Routine Run() {
        Log::Info("demo: routine started");
        co_await WaitForSeconds(0.5f);
        Log::Info("demo: 0.5 s of game time passed");
        base::RunTimeScale::Demo(0.25f);
        co_await WaitForSecondsRealtime(0.5f);
        Log::Info("demo: 0.5 s of real time passed at time scale 0.25");
        base::RunTimeScale::Demo(1.0f);
        int runs = Prefs::GetInt("DEMO_RUNS") + 1;
        Prefs::SetInt("DEMO_RUNS", runs);
        Prefs::Save();
        Log::Info("demo: preferences saved, run " + std::to_string(runs));
        for (int beat = 1;; ++beat) {
            co_await WaitForSeconds(1.0f);
            Log::Info("demo: tick " + std::to_string(beat));
        }
    }
};
}  // namespace

void RegisterDemoScene() {
    Scenes::Register("Demo", [] {
        auto* go = GameObject::Create("DemoDirector");
        go->AddComponent<DemoDirector>();
    });
}

}  // namespace app
