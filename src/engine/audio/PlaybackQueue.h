#pragma once
#include <chrono>
#include <cstddef>
#include <mutex>
#include <vector>

namespace engine {

/// The hand-over between the main thread's mixing and a sound card's callback, with the
/// bookkeeping that tells how far the audible sound trails the newest mixed frame.
///
/// The main thread submits frames once per frame; the card takes a buffer of `bufferFrames` at a
/// time and plays it over bufferFrames / rate seconds. The sound heard at time t is therefore
/// the frame that the card's last buffer reaches at t: latency = frames still queued + the part
/// of the last buffer not yet played. Times are passed in, so the logic runs against any clock.
/// Thread-safe: Take runs on the card's thread, the rest on the main thread.
class PlaybackQueue {
public:
    using Clock = std::chrono::steady_clock;

    /// A queue for stereo frames at `rate` Hz, the card taking `bufferFrames` per callback,
    /// holding at most `capacity` frames; `now` is when playback starts.
    PlaybackQueue(int rate, int bufferFrames, std::size_t capacity, Clock::time_point now);

    int rate() const { return rate_; }
    int bufferFrames() const { return bufferFrames_; }
    /// Frames to mix for a main-thread frame of the given real duration: the frame's share of
    /// the rate, topped up to about two card buffers queued, nothing while far ahead.
    std::size_t FramesWanted(double realDelta);
    /// Queues mixed stereo frames (2 × frames floats); what does not fit is dropped.
    void Submit(const float* interleaved, std::size_t frames);
    /// The card's callback at `now`: fills `frames` stereo frames, silence where the queue ran dry.
    void Take(float* out, std::size_t frames, Clock::time_point now);
    /// Frames handed over but not heard yet at `now`.
    std::size_t LatencyFrames(Clock::time_point now) const;
    /// Frames queued and not yet taken by the card.
    std::size_t queuedFrames() const;

private:
    int rate_;
    int bufferFrames_;
    std::size_t capacity_;
    double carry_ = 0.0;
    mutable std::mutex mutex_;
    std::vector<float> ring_;
    std::size_t readFrame_ = 0;
    std::size_t queued_ = 0;
    // Frames of the card's last buffer and when it took them.
    std::size_t lastTaken_ = 0;
    Clock::time_point lastTake_;
};

}  // namespace engine
