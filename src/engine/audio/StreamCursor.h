#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Decoder.h"

namespace engine {

/// One playback of a streamed clip: a worker thread decodes the file from its start into a ring
/// of kRingFrames frames, staying ahead of the reader, and starts the file again at its end, so
/// the frames form the endless sequence of the clip played in a loop (frame f of the sequence is
/// frame f mod length of the clip). Memory stays at the ring's size whatever the song's length.
///
/// The reader (the mixer, on the main thread) copies frames by their index in that sequence and
/// releases those it has passed. Frames of the first kStreamHeadFrames come from the clip's head
/// at once. A file that stops decoding early (damaged, removed) ends the sequence where it
/// stopped; its length is then what decoded.
///
/// Where the platform has no threads (SetCooperative), there is no worker: the reader's own
/// reads decode what they ask for and keep kCooperativeAheadFrames decoded beyond it, a few
/// chunks per read, so the decoding spreads over the frames that play it.
class StreamCursor {
public:
    /// Frames of decoded sound held ahead of the reader: about 5.5 s at 48000 Hz, 2 MiB.
    static constexpr std::size_t kRingFrames = std::size_t{1} << 18;

    /// When set, reads wait until the frames they ask for are decoded, so that headless runs and
    /// offline analysis hear every frame whatever the machine's speed. Off by default (a read
    /// that finds the worker behind plays silence and the voice waits).
    static void SetWaitForDecoding(bool wait);
    static bool waitForDecoding();
    /// Frames a cooperative cursor keeps decoded beyond the newest one read: about 0.7 s.
    static constexpr std::size_t kCooperativeAheadFrames = std::size_t{1} << 15;
    /// With true, cursors made from now on decode on the reader's thread within its reads
    /// instead of on a worker thread of their own.
    static void SetCooperative(bool cooperative);
    static bool cooperative();

    explicit StreamCursor(ClipPtr clip);
    ~StreamCursor();
    StreamCursor(const StreamCursor&) = delete;
    StreamCursor& operator=(const StreamCursor&) = delete;

    /// Copies frames first .. first + count − 1 (stereo, interleaved) into out and returns how
    /// many were there, from `first` on without a gap. With `wait`, blocks until all are decoded
    /// or the sequence has ended, but never longer than the worker goes without decoding
    /// anything (kStallSeconds, then a warning) nor once the program is stopping
    /// (TaskPool::Interrupt); without, returns what is decoded now (an underrun gives fewer).
    /// Frames already released give 0.
    std::size_t Copy(std::uint64_t first, std::size_t count, float* out, bool wait);
    /// The reader no longer needs frames before `first`.
    void Release(std::uint64_t first);
    /// The clip's exact length once the worker has reached its end, else 0.
    std::uint64_t length() const { return clip_->knownLength(); }
    /// True when no frame at or after `frame` will ever be decoded.
    bool EndedBefore(std::uint64_t frame);

    /// Seconds a waiting read gives a worker that decodes nothing before it plays on without.
    static constexpr int kStallSeconds = 5;

private:
    void Work();
    /// Decodes the next chunk into the ring (the caller has checked there is room); false once
    /// the sequence has ended (finished_ is then set).
    bool DecodeChunk();
    /// Cooperative: decodes on the calling thread until the frames before `until` are decoded,
    /// then up to kCooperativeChunksPerRead chunks more toward kCooperativeAheadFrames beyond.
    void DecodeAhead(std::uint64_t until);
    bool HasRoom();
    // Waits (lock held) until frames from..from + count − 1 are decoded or the sequence has
    // ended; false when the worker decoded nothing for kStallSeconds.
    bool WaitForFrames(std::unique_lock<std::mutex>& lock, std::uint64_t from, std::size_t count);
    std::size_t Available(std::uint64_t first) const;

    ClipPtr clip_;
    // The decoder's own state (the worker's, or the reader's when cooperative).
    std::vector<float> chunk_;
    std::unique_ptr<PcmStream> stream_;
    std::uint64_t passStart_ = 0;  // sequence index where the current pass over the file began
    bool warned_ = false;
    bool cooperative_ = false;

    std::vector<float> ring_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t produced_ = 0;
    std::uint64_t released_ = 0;
    bool finished_ = false;
    bool stop_ = false;
    std::atomic<bool> stallReported_{false};
    std::thread worker_;
};

}  // namespace engine
