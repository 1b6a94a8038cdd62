/*
 * Keeps one set of clocks that Advance moves forward a frame at a time. The setters for the pause
 * flag, time scale and step cap only store their value, which takes effect at the next Advance, so
 * the deltas of the current frame stay as they are. Advance also passes the new frame number and
 * clocks to Trace, which stamps them on later records.
 */
#include "engine/Time.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Trace.h"

namespace engine {
namespace {
struct Clock {
    double realTime = 0.0;
    double platformTime = 0.0;
    bool paused = false;
    double gameTime = 0.0;
    double levelStart = 0.0;
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float scale = 1.0f;
    float maxDelta = 1.0f / 3.0f;
    float fixedDelta = 0.02f;
    long long frame = 0;
};
Clock& C() {
    static Clock clock;
    return clock;
}
}  // namespace

float Time::deltaTime() { return C().delta; }
float Time::unscaledDeltaTime() { return C().unscaledDelta; }
float Time::time() { return static_cast<float>(C().gameTime); }
float Time::unscaledTime() { return static_cast<float>(C().realTime); }
double Time::realtimeSinceStartup() { return C().realTime; }
double Time::platformTime() { return C().platformTime; }
bool Time::paused() { return C().paused; }

void Time::SetPaused(bool paused) {
    // A repeated call with the same state leaves no second trace record.
    if (paused == C().paused) return;
    C().paused = paused;
    Trace::Record("app", paused ? "pause" : "resume");
}
double Time::timeExact() { return C().gameTime; }
// Subtracted in double before narrowing, so the result stays precise late in a long run.
float Time::timeSinceLevelLoad() { return static_cast<float>(C().gameTime - C().levelStart); }
long long Time::frameCount() { return C().frame; }
float Time::timeScale() { return C().scale; }

void Time::SetTimeScale(float scale) {
    scale = std::max(0.0f, scale);
    if (scale == C().scale) return;
    C().scale = scale;
    // Slow motion changes the scale every frame: build the record only when someone listens.
    if (Trace::Enabled()) Trace::Record("timescale", "timescale", nlohmann::json::array({scale}));
}

float Time::maximumDeltaTime() { return C().maxDelta; }
void Time::SetMaximumDeltaTime(float seconds) { C().maxDelta = std::max(1e-4f, seconds); }
float Time::fixedDeltaTime() { return C().fixedDelta; }
void Time::SetFixedDeltaTime(float seconds) { C().fixedDelta = std::max(1e-4f, seconds); }

void Time::Advance(double realDelta) {
    auto& c = C();
    ++c.frame;
    realDelta = std::max(0.0, realDelta);
    // Added before the pause check, so this clock runs on while the others stand still.
    c.platformTime += realDelta;
    if (c.paused) realDelta = 0.0;
    c.unscaledDelta = static_cast<float>(realDelta);
    c.realTime += realDelta;
    // The cap applies before the scale: a 0.5 s frame at scale 0.5 gives min(0.5, 1/3) × 0.5,
    // about 0.167, while realTime still gains the full 0.5.
    c.delta = std::min(c.unscaledDelta, c.maxDelta) * c.scale;
    c.gameTime += c.delta;
    Trace::SetClock(c.frame, c.gameTime, c.realTime);
}

void Time::ResetLevelTime() { C().levelStart = C().gameTime; }

void Time::Reset() {
    C() = Clock{};
    // Records written while the first frame is being prepared belong to frame 1.
    Trace::SetClock(1, 0.0, 0.0);
}

}  // namespace engine
