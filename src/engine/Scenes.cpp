/*
 * Keeps a table of named scene builders and switches between them. Load, LoadAsync and Reload
 * merely record a pending index, which ApplyPending later turns into a switch, so the last request
 * before it wins. LoadImmediately skips that queue and switches within the call. A scene's index
 * is its position in the table and stays valid until Reset. The shared state has no lock, so these
 * calls must not overlap across threads.
 */
#include "engine/Scenes.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/World.h"

namespace engine {
namespace {
struct Entry {
    std::string name;
    Scenes::Builder builder;
};
struct State {
    std::vector<Entry> scenes;
    int active = -1;
    int pending = -1;
    long long pendingAfterFrame = 0;
    std::shared_ptr<SceneLoad> pendingLoad;
};
State& S() {
    static State s;
    return s;
}
const std::string kNone;

void Switch(int index) {
    auto& s = S();
    // Copied because the builder may register scenes and reallocate the vector, and the name is
    // still needed for the last trace record.
    const std::string name = s.scenes[static_cast<size_t>(index)].name;
    Trace::Record("scene", "load", nlohmann::json::array({name}));
    World::Get().UnloadSceneObjects();
    // Set before the builder runs, so activeName and Reload called from it already refer to the
    // new scene.
    s.active = index;
    Time::ResetLevelTime();
    // The builder is copied: it may register or reset scenes while it runs.
    auto builder = s.scenes[static_cast<size_t>(index)].builder;
    if (builder) builder();
    Trace::Record("scene", "loaded", nlohmann::json::array({name}));
}
}  // namespace

int Scenes::Register(const std::string& name, Builder builder) {
    auto& s = S();
    for (size_t i = 0; i < s.scenes.size(); ++i) {
        if (s.scenes[i].name == name) {
            // A known name keeps its index and only gets a new builder, so stored indices stay
            // right.
            s.scenes[i].builder = std::move(builder);
            return static_cast<int>(i);
        }
    }
    s.scenes.push_back({name, std::move(builder)});
    return static_cast<int>(s.scenes.size()) - 1;
}

void Scenes::Reset() { S() = State{}; }

int Scenes::BuildIndex(const std::string& name) {
    auto& s = S();
    for (size_t i = 0; i < s.scenes.size(); ++i)
        if (s.scenes[i].name == name) return static_cast<int>(i);
    return -1;
}

int Scenes::count() { return static_cast<int>(S().scenes.size()); }

bool Scenes::Load(const std::string& name) {
    int index = BuildIndex(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return false;
    }
    return Load(index);
}

bool Scenes::Load(int buildIndex) {
    auto& s = S();
    if (buildIndex < 0 || buildIndex >= count()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return false;
    }
    s.pending = buildIndex;
    // Zero means no waiting: the next ApplyPending switches. LoadAsync overwrites it after calling
    // Load.
    s.pendingAfterFrame = 0;
    s.pendingLoad.reset();
    return true;
}

std::shared_ptr<SceneLoad> Scenes::LoadAsync(const std::string& name) {
    if (!Load(name)) return nullptr;
    auto& s = S();
    // Background loads finish a frame later than immediate ones, like a real streaming load.
    s.pendingAfterFrame = Time::frameCount();
    s.pendingLoad = std::make_shared<SceneLoad>();
    return s.pendingLoad;
}

bool Scenes::Reload() {
    if (S().active < 0) {
        Log::Error("No scene is loaded, so none can be reloaded");
        return false;
    }
    return Load(S().active);
}

bool Scenes::LoadImmediately(const std::string& name) {
    int index = BuildIndex(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return false;
    }
    // Drops a queued load so that it cannot replace this scene later; done before Switch, so a
    // load the builder requests survives.
    S().pending = -1;
    Switch(index);
    return true;
}

const std::string& Scenes::activeName() {
    auto& s = S();
    return s.active >= 0 ? s.scenes[static_cast<size_t>(s.active)].name : kNone;
}

int Scenes::activeIndex() { return S().active; }

void Scenes::ApplyPending() {
    auto& s = S();
    if (s.pending < 0) return;
    // Requested in frame 10, an async load reports 0.9 while the count is still 10 and switches
    // once it reads 11.
    if (s.pendingAfterFrame != 0 && Time::frameCount() <= s.pendingAfterFrame) {
        if (s.pendingLoad) s.pendingLoad->progress = 0.9f;
        return;
    }
    int index = s.pending;
    auto load = s.pendingLoad;
    // The request is cleared before switching, because the builder may call Load itself; clearing
    // afterwards would lose that new request.
    s.pending = -1;
    s.pendingLoad.reset();
    Switch(index);
    if (load) {
        load->progress = 1.0f;
        load->isDone = true;
    }
}

}  // namespace engine
