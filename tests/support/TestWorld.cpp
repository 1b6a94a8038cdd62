/*
 * Resets the engine's global state around each test, records log lines and trace records through
 * sinks, and drives frames by hand. Both SetUp and TearDown clear the world, wait for pooled tasks
 * and then reset the shared state; in between, the stepping helpers run World frames, and Logged
 * and Traced search what the sinks stored.
 */
#include "TestWorld.h"

#include <chrono>
#include <thread>

#include "engine/Application.h"
#include "engine/Prefs.h"
#include "engine/Scenes.h"
#include "engine/Tasks.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/ui/UiFocus.h"

using namespace engine;

void TestWorld::SetUp() {
    Log::SetEcho(false);
    World::Get().Clear();
    // Pooled work still running must end before the state it may use is reset.
    TaskPool::WaitIdle();
    Time::Reset();
    Scenes::Reset();
    Prefs::Reset();
    Application::Reset();
    UiFocus::SetShown(false);
    // The sinks are added last, so output from the resets above is not captured.
    logSink_ = Log::AddSink([this](LogLevel level, const std::string& text) { logs.emplace_back(level, text); });
    traceSink_ = Trace::AddSink([this](const nlohmann::json& rec) { traced.push_back(rec); });
}

void TestWorld::TearDown() {
    World::Get().Clear();
    TaskPool::WaitIdle();
    // The sinks hold `this`, so they must go before the fixture does; removing them after the
    // clean-up still captures what that logs.
    Log::RemoveSink(logSink_);
    Trace::RemoveSink(traceSink_);
    Time::Reset();
    Scenes::Reset();
    Prefs::Reset();
}

void TestWorld::Step(int frames, double realDelta) {
    for (int i = 0; i < frames; ++i) World::Get().Frame(realDelta);
}

void TestWorld::StepSeconds(double seconds, double realDelta) {
    // The small slack absorbs rounding: 60 frames of 1/60 s may add up to just under 1, which
    // would otherwise cost a 61st frame.
    double end = Time::realtimeSinceStartup() + seconds - 1e-9;
    while (Time::realtimeSinceStartup() < end) World::Get().Frame(realDelta);
}

bool TestWorld::StepUntil(const std::function<bool()>& condition, int maxFrames, double realDelta) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        World::Get().Frame(realDelta);
    }
    // The loop checks before each frame, so this last check covers the final one; with `maxFrames`
    // 0 no frame runs.
    return condition();
}

bool TestWorld::WaitFor(const std::function<bool()>& condition, double wallSeconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // Each turn feeds the engine 1/60 s but pauses for only about 1 ms, so engine time can run
        // well ahead of the wall clock.
        World::Get().Frame(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void TestWorld::SetTimeScale(float scale) { Time::SetTimeScale(scale); }

GameObject* TestWorld::Create(const std::string& name, Transform* parent) { return GameObject::Create(name, parent); }

bool TestWorld::Logged(LogLevel level, const std::string& text) const {
    for (auto& [l, t] : logs)
        if (l == level && t.find(text) != std::string::npos) return true;
    return false;
}

std::vector<nlohmann::json> TestWorld::Traced(const std::string& kind, const std::string& name) const {
    std::vector<nlohmann::json> out;
    for (auto& r : traced)
        if (r["kind"] == kind && (name.empty() || r["name"] == name)) out.push_back(r);
    return out;
}
