#pragma once
#include <SDL.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine::sdl {

/// Sound card output through SDL's audio callback, fed from a small queue that the main thread
/// fills once per frame.
///
/// The latency it reports (queued frames plus what the card still has to play of the buffer it
/// took last) lets spectra be read at the sample being heard, not the newest one mixed.
class SdlAudioDevice : public AudioDevice {
public:
    /// Opens the default output device at 48000 Hz stereo float; null and `error` set when none opens.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    ~SdlAudioDevice() override;

    int rate() const override { return rate_; }
    std::size_t FramesWanted(double realDelta) override;
    void Submit(const float* interleaved, std::size_t frames) override;
    std::size_t LatencyFrames() const override;
    /// Frames the card asks for per callback.
    int bufferFrames() const { return bufferFrames_; }

private:
    SdlAudioDevice() = default;
    static void Callback(void* self, Uint8* stream, int bytes);
    void Fill(float* out, std::size_t frames);

    SDL_AudioDeviceID id_ = 0;
    int rate_ = 48000;
    int bufferFrames_ = 1024;
    double carry_ = 0.0;
    mutable std::mutex mutex_;
    // Ring of stereo frames handed over by the main thread and not yet taken by the callback.
    std::vector<float> queue_;
    std::size_t readFrame_ = 0;
    std::size_t queuedFrames_ = 0;
    std::chrono::steady_clock::time_point lastCallback_{};
};

}  // namespace engine::sdl
