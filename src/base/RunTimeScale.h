#pragma once

namespace base {

/// The one writer of the engine's time scale in the game: who may set it, and when.
///
/// The engine keeps the value (engine::Time::timeScale, traced as "timescale"); the game sets it
/// only through these named requests, each made by one component:
///
/// | request | made by | sets | allowed |
/// |---|---|---|---|
/// | `StartSession` | the game session, when the run scene starts | 1 | always; forgets any holder |
/// | `FastForwardIntro` | the intro camera, on the first touch of its flight | 5 | unless slow motion holds |
/// | `EndIntro` | the intro camera, when its flight ends | 1 | unless slow motion holds |
/// | `SlowMotion(f)` | the combo's slow motion, at each step of an episode | f | unless the intro holds |
/// | `EndSlowMotion` | the combo's slow motion, at the end of an episode | 1 | unless the intro holds |
/// | `Demo(f)` | the demo scene | f | always |
///
/// A request that is not allowed leaves the scale as it is and logs a warning. Pausing is not a
/// request: engine::Time::SetPaused stops both clocks whatever the scale is and never writes it,
/// so a pause during slow motion resumes at slow motion's scale, and a scale set while paused
/// takes effect on resume.
class RunTimeScale {
public:
    RunTimeScale() = delete;

    /// Who set the scale last (none after StartSession and after an ending request).
    enum class Holder { none, intro, slowMotion, demo };
    static Holder holder();

    static void StartSession();
    static void FastForwardIntro();
    static void EndIntro();
    static void SlowMotion(float scale);
    static void EndSlowMotion();
    static void Demo(float scale);

    /// The intro's fast-forward scale.
    static constexpr float kIntroFastForward = 5.0f;
};

}  // namespace base
