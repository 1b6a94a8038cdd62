#pragma once
#include <cstddef>

namespace engine {

/// Where the mixer's output goes: a sound card, or nowhere (offline mixing in step with frames).
///
/// The mixer runs on the main thread once per frame: it asks how many frames to mix for the
/// frame that has just run, mixes them, and hands them over. Output is stereo, interleaved.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    /// Output frames per second.
    virtual int rate() const = 0;
    /// Frames to mix for a frame of the given real duration.
    virtual std::size_t FramesWanted(double realDelta) = 0;
    /// Takes mixed stereo frames (2 × frames floats).
    virtual void Submit(const float* interleaved, std::size_t frames) = 0;
    /// Frames handed over but not yet heard: how far the audible sound trails the mixed output.
    virtual std::size_t LatencyFrames() const = 0;
    /// True when the output plays on the wall clock as it is mixed (a sound card), so a mix's
    /// moment is when it runs; false when it stands for the frame's span of platform time
    /// (offline mixing).
    virtual bool followsWallClock() const { return false; }
};

}  // namespace engine
