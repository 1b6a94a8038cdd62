#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/PlaybackQueue.h"

namespace engine::sdl {

/// Sound card output through SDL's audio callback, fed from a small queue that the main thread
/// fills once per frame.
///
/// The latency it reports (queued frames plus what the card still has to play of the buffer it
/// took last, see PlaybackQueue) lets spectra be read at the sample being heard, not the newest
/// one mixed.
class SdlAudioDevice : public AudioDevice {
public:
    /// Opens the default output device at 48000 Hz stereo float; null and `error` set when none opens.
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    ~SdlAudioDevice() override;

    int rate() const override { return queue_->rate(); }
    std::size_t FramesWanted(double realDelta) override { return queue_->FramesWanted(realDelta); }
    void Submit(const float* interleaved, std::size_t frames) override { queue_->Submit(interleaved, frames); }
    std::size_t LatencyFrames() const override { return queue_->LatencyFrames(PlaybackQueue::Clock::now()); }
    bool followsWallClock() const override { return true; }
    /// Frames the card asks for per callback.
    int bufferFrames() const { return queue_->bufferFrames(); }
    /// The name of SDL's audio driver in use (pulseaudio, alsa, dummy, ...).
    static std::string DriverName();

private:
    SdlAudioDevice() = default;
    static void Callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID id_ = 0;
    std::unique_ptr<PlaybackQueue> queue_;
};

}  // namespace engine::sdl
