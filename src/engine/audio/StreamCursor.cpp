#include "engine/audio/StreamCursor.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "engine/Log.h"
#include "engine/Tasks.h"
#include "engine/audio/Decoder.h"

namespace engine {
namespace {
// Frames the worker decodes between two looks at the ring.
constexpr std::size_t kChunkFrames = 4096;
// Chunks a cooperative read decodes beyond what it needs now (a frame reads about 800 frames).
constexpr int kCooperativeChunksPerRead = 2;
std::atomic<bool> gWaitForDecoding{false};
std::atomic<bool> gCooperative{false};
}  // namespace

void StreamCursor::SetCooperative(bool cooperative) {
    gCooperative.store(cooperative);
}

bool StreamCursor::cooperative() {
    return gCooperative.load();
}

void StreamCursor::SetWaitForDecoding(bool wait) {
    gWaitForDecoding.store(wait);
}

bool StreamCursor::waitForDecoding() {
    return gWaitForDecoding.load();
}

StreamCursor::StreamCursor(ClipPtr clip)
    : clip_(std::move(clip)),
      chunk_(2 * kChunkFrames),
      cooperative_(gCooperative.load()),
      ring_(2 * kRingFrames, 0.0f) {
    if (!cooperative_) worker_ = std::thread([this] { Work(); });
}

StreamCursor::~StreamCursor() {
    if (cooperative_) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

std::size_t StreamCursor::Available(std::uint64_t first) const {
    return first < produced_ ? static_cast<std::size_t>(produced_ - first) : 0;
}

bool StreamCursor::EndedBefore(std::uint64_t frame) {
    std::lock_guard lock(mutex_);
    return finished_ && frame >= produced_;
}

std::size_t StreamCursor::Copy(std::uint64_t first, std::size_t count, float* out, bool wait) {
    std::size_t done = 0;
    // The head serves the start of the first pass without waiting for the worker.
    const std::uint64_t head = clip_->heldFrames();
    if (first < head) {
        done = static_cast<std::size_t>(std::min<std::uint64_t>(count, head - first));
        std::copy_n(clip_->data().data() + 2 * first, 2 * done, out);
        if (done == count) return done;
    }
    const std::uint64_t from = first + done;
    if (cooperative_) DecodeAhead(from + (count - done));
    std::unique_lock lock(mutex_);
    if (from < released_) return done;
    // A wait for more than the ring can hold ahead of the released frames would never end.
    // A cooperative cursor has decoded all it can above: nobody else would wake the wait.
    bool stalled = false;
    if (wait && !cooperative_ && from + (count - done) <= released_ + kRingFrames - kChunkFrames)
        stalled = !WaitForFrames(lock, from, count - done);
    const std::size_t n = std::min(count - done, Available(from));
    lock.unlock();
    if (stalled && !stallReported_.exchange(true))
        Log::Warning("Audio '" + clip_->name() + "' has decoded nothing for " + std::to_string(kStallSeconds) +
                     " s: it plays on with silence where its sound is missing");
    // Frames below produced_ are never rewritten while the reader has not released them.
    for (std::size_t i = 0; i < n;) {
        const std::size_t cell = static_cast<std::size_t>((from + i) % kRingFrames);
        const std::size_t run = std::min(n - i, kRingFrames - cell);
        std::copy_n(ring_.data() + 2 * cell, 2 * run, out + 2 * (done + i));
        i += run;
    }
    return done + n;
}

bool StreamCursor::WaitForFrames(std::unique_lock<std::mutex>& lock, std::uint64_t from, std::size_t count) {
    // The frame loop waits for the worker only while it makes progress: a file that stops
    // giving bytes (a hung network share) or a program that is stopping ends the wait.
    auto lastProgress = std::chrono::steady_clock::now();
    std::uint64_t seen = produced_;
    while (!finished_ && Available(from) < count) {
        if (TaskPool::interrupted()) return true;
        changed_.wait_for(lock, std::chrono::milliseconds(10));
        const auto now = std::chrono::steady_clock::now();
        if (produced_ != seen) {
            seen = produced_;
            lastProgress = now;
        } else if (now - lastProgress > std::chrono::seconds(kStallSeconds)) {
            return false;
        }
    }
    return true;
}

void StreamCursor::Release(std::uint64_t first) {
    {
        std::lock_guard lock(mutex_);
        if (first <= released_) return;
        released_ = std::min(first, produced_);
    }
    changed_.notify_all();
}

bool StreamCursor::HasRoom() {
    std::lock_guard lock(mutex_);
    return produced_ - released_ + kChunkFrames <= kRingFrames;
}

void StreamCursor::DecodeAhead(std::uint64_t until) {
    const std::uint64_t target = until + kCooperativeAheadFrames;
    for (int extra = 0;;) {
        std::uint64_t produced;
        {
            std::lock_guard lock(mutex_);
            if (finished_) return;
            produced = produced_;
        }
        if (produced >= target || !HasRoom()) return;
        // What this read needs comes first; beyond it, a few chunks per read.
        if (produced >= until && extra++ >= kCooperativeChunksPerRead) return;
        if (!DecodeChunk()) return;
    }
}

void StreamCursor::Work() {
    while (true) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stop_ || produced_ - released_ + kChunkFrames <= kRingFrames; });
            if (stop_) return;
        }
        if (!DecodeChunk()) return;
    }
}

bool StreamCursor::DecodeChunk() {
    auto finish = [this] {
        std::lock_guard lock(mutex_);
        finished_ = true;
        changed_.notify_all();
        return false;
    };
    while (true) {
        if (!stream_) {
            OpenedStream opened = clip_->source()->Open();
            if (!opened.stream) {
                Log::Warning("Audio '" + clip_->name() + "' cannot be read again: " + opened.error);
                return finish();
            }
            stream_ = std::move(opened.stream);
        }
        std::uint64_t produced;
        {
            std::lock_guard lock(mutex_);
            produced = produced_;
        }
        const std::uint64_t known = clip_->knownLength();
        // A later pass keeps the length of the first, so frame f stays frame f mod length.
        std::size_t want = kChunkFrames;
        if (known > 0) want = static_cast<std::size_t>(std::min<std::uint64_t>(want, passStart_ + known - produced));
        std::size_t got = want > 0 ? stream_->Read(chunk_.data(), want) : 0;
        if (got == 0 && known > 0 && produced < passStart_ + known) {
            // A pass that decodes shorter than the first is filled with silence.
            got = want;
            std::fill_n(chunk_.data(), 2 * got, 0.0f);
        }
        if (got == 0) {
            if (!stream_->error().empty() && !warned_) {
                Log::Warning("Audio '" + clip_->name() + "' plays only what decoded: " + stream_->error());
                warned_ = true;
            }
            if (produced == passStart_) return finish();  // an empty pass: nothing more will come
            clip_->SetKnownLength(produced - passStart_);
            passStart_ = produced;
            stream_.reset();
            continue;
        }
        for (std::size_t i = 0; i < got;) {
            const std::size_t cell = static_cast<std::size_t>((produced + i) % kRingFrames);
            const std::size_t run = std::min(got - i, kRingFrames - cell);
            std::copy_n(chunk_.data() + 2 * i, 2 * run, ring_.data() + 2 * cell);
            i += run;
        }
        {
            std::lock_guard lock(mutex_);
            produced_ += got;
        }
        changed_.notify_all();
        return true;
    }
}

}  // namespace engine
