#pragma once
#include <string>
#include <vector>

namespace engine {

/// What a platform backend gives the frame loop: events, the frame's duration, presentation.
class Platform {
public:
    virtual ~Platform() = default;
    /// Handles window and input events; false when the user asked to quit.
    virtual bool Poll() = 0;
    /// Real seconds that the coming frame covers.
    virtual double NextFrameDelta() = 0;
    /// Shows the frame (and waits for the display or the frame-rate target).
    virtual void Present() = 0;
    /// True when no window or sound card is used.
    virtual bool headless() const = 0;
    /// Files the platform was asked to write and could not (screenshots), each with the reason;
    /// the program's exit status tells of them.
    virtual std::vector<std::string> failedWrites() const { return {}; }
};

/// Drives frames until a limit is reached or the application quits, then shuts down.
class Runner {
public:
    struct Limits {
        /// Stop after this many frames (0: no limit).
        long long frames = 0;
        /// Stop once this many real seconds have passed (0: no limit); headless, after
        /// FramesOfSeconds(seconds) frames. Both limits hold when both are given.
        double seconds = 0.0;
    };
    /// The whole 1/60 s frames nearest to `seconds`; 0 when that is no frame at all or more
    /// frames than a count can hold (not a number, negative, too small, too large).
    static long long FramesOfSeconds(double seconds);
    /// Runs the loop and the shutdown sequence (quit calls, destroy calls, preferences saved,
    /// the trace's last "app quit" record). Returns the number of frames run.
    static long long Run(Platform& platform, const Limits& limits);
    /// Requests a stop from a signal handler (safe to call there): the loop ends after the
    /// current frame and every wait on the workers gives up.
    static void RequestStop();
    /// SIGINT and SIGTERM stop the run: the loop ends at once, work still running on the
    /// workers gets half a second, the preferences are saved and the program ends; if it is
    /// still running 0.9 s after the signal (its main thread stuck in a call), it ends then
    /// with status 128 + the signal. Nothing in a browser page, which has no signals.
    static void HandleStopSignals();
};

/// The runner's loop one frame at a time, for platforms that call each frame themselves (a
/// browser page's animation frames): Step runs a frame, Finish the shutdown sequence.
/// Runner::Run is `while (loop.Step()) {}` then `loop.Finish()`.
class FrameLoop {
public:
    FrameLoop(Platform& platform, const Runner::Limits& limits);
    /// Runs one frame (poll, the world's frame, present); false when the loop has ended (the
    /// user or the game quit, a limit was reached, a stop was requested). Once it has answered
    /// false it runs no more frames.
    bool Step();
    /// The shutdown sequence (see Runner::Run), once; returns the number of frames run.
    long long Finish();

private:
    Platform& platform_;
    Runner::Limits limits_;
    long long secondsLimit_ = 0;
    long long frames_ = 0;
    bool ended_ = false;
    bool finished_ = false;
};

}  // namespace engine
