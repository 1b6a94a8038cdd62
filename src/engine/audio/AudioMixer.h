#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioGroup.h"

namespace engine {

class AudioSource;

/// Mixes every active source once per frame, at the end of the frame, into the output device.
///
/// Without a device set, mixing is offline at 48000 Hz. Main thread only.
class AudioMixer {
public:
    /// The program's mixer.
    static AudioMixer& Get();
    /// Uses a device from now on (null: offline mixing at 48000 Hz).
    void SetDevice(std::unique_ptr<AudioDevice> device);
    /// The device in use.
    AudioDevice& device();
    /// The output rate in Hz.
    int outputSampleRate();
    /// How far behind the newest mixed frame sources read their output and spectra: the
    /// device's latency less the display delay, never below 0.
    std::size_t latencyFrames();
    /// Time from a frame's update to its image on screen (0 until set, as headless). Reads look
    /// that far ahead of the sound heard now, so what a frame shows matches what is heard
    /// while it is on screen.
    void SetDisplayDelay(double seconds);
    /// Frames handed to the device since start.
    std::uint64_t mixedFrames() const { return mixed_; }
    /// The audio clock: the index (among mixedFrames()) of the frame heard at a moment of the
    /// platform clock (Time::platformTime()), fractional, from the device's position at the last
    /// mix (its latency then, not less the display delay) and the output rate since. For timing
    /// the player's presses against what they hear, whatever the frame rate.
    double HeardFrameAt(double platformMoment) const;
    /// The platform moment at which a frame (an index among mixedFrames()) is heard, on the same
    /// clock.
    double MomentHeard(double frame) const;
    /// Mixes one frame's share of output for a frame of the given real duration.
    void MixFrame(double realDelta);
    /// Mixes exactly `frames` frames.
    void Mix(std::size_t frames);
    /// While paused the device is fed silence and every source holds its place (its position,
    /// its output history and so its spectrum).
    void SetPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    /// Volume of a bus, 0..1 (1 at start). Values outside are clamped; a value that is not a
    /// number is refused with a warning. Clearing the world sets every bus back to 1.
    void SetGroupVolume(AudioGroup group, float volume);
    float groupVolume(AudioGroup group) const;
    /// Called by sources as they are built and destroyed.
    void Add(AudioSource* source);
    void Remove(AudioSource* source);

private:
    AudioMixer();
    std::unique_ptr<AudioDevice> device_;
    double displayDelay_ = 0.0;
    bool paused_ = false;
    std::vector<AudioSource*> sources_;
    float groupVolumes_[2] = {1.0f, 1.0f};
    std::uint64_t mixed_ = 0;
    // The audio clock at the last mix: the frame heard then and the platform moment of it.
    double heardAtMix_ = 0.0;
    double mixMoment_ = 0.0;
    // When the frame began on the wall clock (a sound card's mix happens later in it).
    std::chrono::steady_clock::time_point frameStartWall_{};
    std::vector<float> out_;
    std::vector<float> scratch_;
};

}  // namespace engine
