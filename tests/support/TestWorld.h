#pragma once
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"

/// Fixture for engine and game tests: a fresh world, clocks, scenes and preferences per test,
/// frames stepped by hand, and every log line and trace record captured.
class TestWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs frames of the given real duration.
    void Step(int frames = 1, double realDelta = 1.0 / 60.0);
    /// Runs frames until the given real seconds have passed.
    void StepSeconds(double seconds, double realDelta = 1.0 / 60.0);
    /// Runs frames until the condition holds or the limit is reached; true if it held.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 10000, double realDelta = 1.0 / 60.0);
    /// Runs frames (with short real pauses) until the condition holds or the wall-clock limit
    /// passes: for waits on worker threads, which a burst of fast frames would outrun.
    bool WaitFor(const std::function<bool()>& condition, double wallSeconds = 10.0);
    void SetTimeScale(float scale);

    /// Creates an object in the current scene.
    engine::GameObject* Create(const std::string& name, engine::Transform* parent = nullptr);

    /// Captured log lines.
    std::vector<std::pair<engine::LogLevel, std::string>> logs;
    /// True when a captured line of the level contains the text.
    bool Logged(engine::LogLevel level, const std::string& text) const;
    /// Captured trace records.
    std::vector<nlohmann::json> traced;
    /// Captured trace records of one kind (and name, when given).
    std::vector<nlohmann::json> Traced(const std::string& kind, const std::string& name = "") const;

private:
    int logSink_ = 0;
    int traceSink_ = 0;
};
