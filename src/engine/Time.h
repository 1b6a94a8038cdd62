#pragma once

namespace engine {

/// The engine's clocks: scaled game time and unscaled real time, in float seconds.
///
/// Advanced once per frame by the world; read anywhere on the main thread.
class Time {
public:
    /// Scaled seconds of the current frame: min(real delta, maximum delta) × time scale.
    static float deltaTime();
    /// Unscaled seconds of the current frame.
    static float unscaledDeltaTime();
    /// Scaled seconds since start.
    static float time();
    /// Real seconds since start (sum of unscaled frame deltas).
    static float unscaledTime();
    /// Real seconds since start (same clock as unscaledTime, kept in double); it stands still
    /// while the game is paused.
    static double realtimeSinceStartup();
    /// Real seconds since start as the platform counts them, pauses included (for touch
    /// scripts, scheduled screenshots and run limits, which go on while the game is paused).
    static double platformTime();
    /// While paused, frames go on (input, UI, drawing) but the game's clocks stand still: the
    /// scaled and the unscaled delta are 0, so scaled and real-time waits, tweens and motion
    /// all hold where they are. Traced as "app" "pause" / "resume".
    static bool paused();
    static void SetPaused(bool paused);
    /// Scaled seconds since start, kept in double (for exact waits).
    static double timeExact();
    /// Scaled seconds since the current scene was loaded.
    static float timeSinceLevelLoad();
    /// The number of the current frame, counting from 1 (0 before the first frame).
    static long long frameCount();

    /// Engine-wide time scale; 1 is normal speed.
    static float timeScale();
    /// Sets the time scale (negative values are clamped to 0); traced as "timescale".
    static void SetTimeScale(float scale);

    /// Largest scaled step a frame may take before the time scale is applied.
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    /// Fixed physics step.
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);

    /// Advances the clocks by one frame of the given real duration (called by the world).
    static void Advance(double realDelta);
    /// Restarts the scene clock (called on scene load).
    static void ResetLevelTime();
    /// Resets every clock and setting to its start value (tests, new runs).
    static void Reset();
};

}  // namespace engine
