/*
 * Stereo frames pass through a ring from the thread that mixes to the card's callback. The mixer
 * asks FramesWanted how much to mix and hands the result to Submit; Take empties the ring and
 * notes how much it took and when, from which LatencyFrames works out the delay. The mutex guards
 * the ring, its fill and that note, but not carry_, so FramesWanted must stay on one thread.
 */
#include "engine/audio/PlaybackQueue.h"

#include <algorithm>
#include <cmath>

namespace engine {

PlaybackQueue::PlaybackQueue(int rate, int bufferFrames, std::size_t capacity, Clock::time_point now)
    : rate_(std::max(rate, 1)),
      bufferFrames_(std::max(bufferFrames, 1)),
      capacity_(std::max<std::size_t>(capacity, 1)),
      ring_(2 * capacity_, 0.0f),
      lastTake_(now) {}

std::size_t PlaybackQueue::FramesWanted(double realDelta) {
    carry_ += std::max(realDelta, 0.0) * rate_;
    double whole = std::floor(carry_);
    carry_ -= whole;
    auto wanted = static_cast<std::size_t>(whole);
    const std::size_t queued = queuedFrames();
    // Keep about two card buffers queued: enough to ride out a late frame, little added delay.
    const std::size_t target = 2 * static_cast<std::size_t>(bufferFrames_);
    // With 512-frame buffers the target is 1024: 100 queued and 800 wanted fall short, so 924 are
    // asked for.
    if (queued + wanted < target) wanted = target - queued;
    if (queued > 2 * target) wanted = 0;
    // Capping at the free room lets Submit keep everything, since a Take in between only frees
    // more.
    return std::min(wanted, capacity_ - std::min(queued, capacity_));
}

void PlaybackQueue::Submit(const float* interleaved, std::size_t frames) {
    std::lock_guard lock(mutex_);
    frames = std::min(frames, capacity_ - queued_);
    // The write position follows from the fill: capacity 8, read position 6 and 3 queued give cell
    // 1.
    std::size_t cell = (readFrame_ + queued_) % capacity_;
    for (std::size_t i = 0; i < frames; ++i) {
        ring_[2 * cell] = interleaved[2 * i];
        ring_[2 * cell + 1] = interleaved[2 * i + 1];
        cell = cell + 1 == capacity_ ? 0 : cell + 1;
    }
    queued_ += frames;
}

void PlaybackQueue::Take(float* out, std::size_t frames, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    const std::size_t take = std::min(frames, queued_);
    for (std::size_t i = 0; i < take; ++i) {
        const std::size_t cell = (readFrame_ + i) % capacity_;
        out[2 * i] = ring_[2 * cell];
        out[2 * i + 1] = ring_[2 * cell + 1];
    }
    // An empty queue (a slow frame) plays silence rather than stale samples.
    std::fill(out + 2 * take, out + 2 * frames, 0.0f);
    readFrame_ = (readFrame_ + take) % capacity_;
    queued_ -= take;
    // Only mixed frames count: the silence that stood in for missing ones delays nothing.
    lastTaken_ = take;
    lastTake_ = now;
}

std::size_t PlaybackQueue::LatencyFrames(Clock::time_point now) const {
    std::lock_guard lock(mutex_);
    const double since = std::max(std::chrono::duration<double>(now - lastTake_).count(), 0.0);
    // 480 frames taken at 48000 Hz leave 288 unheard after 4 ms, and none from 10 ms on.
    const double left = std::max(static_cast<double>(lastTaken_) - since * rate_, 0.0);
    return queued_ + static_cast<std::size_t>(std::lround(left));
}

std::size_t PlaybackQueue::queuedFrames() const {
    std::lock_guard lock(mutex_);
    return queued_;
}

}  // namespace engine
