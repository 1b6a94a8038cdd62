#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenSlot.h"

namespace engine {

/// Owner of every tween: a pool of slots and the list of running ones, stepped once per frame.
///
/// Killed and completed slots stay in the running list, marked dead, until the pass over the
/// list has finished; only then are they freed for reuse. So a callback can kill anything,
/// start tweens (they join the end of the list and first step next frame) or kill all, and
/// every surviving tween still steps exactly once per frame.
class TweenManager {
public:
    /// The process-wide manager; the first call hooks it into the world's frame and clear.
    static TweenManager& Get();

    /// A fresh slot of the given kind, already running (its first step comes with the next
    /// update); `handle` receives its handle.
    TweenSlot& Create(Object* target, TweenKind kind, float duration, Tween& handle);
    /// The live slot a handle refers to, or nullptr.
    TweenSlot* Find(const Tween& handle);

    /// Ends a tween, jumping to its final value and completing it when asked.
    void Kill(const Tween& handle, bool complete);
    /// Ends every tween of the target without completing; returns how many.
    int Kill(const Object* target);
    /// Ends every tween without completing; returns how many.
    int KillAll();
    /// True when a live tween (delay included) belongs to the target.
    bool IsTweening(const Object* target) const;
    /// Number of live tweens and delayed calls.
    std::size_t activeCount() const { return live_; }
    /// Number of slots in the pool (live, dead and free).
    std::size_t poolSize() const { return slotCount_; }

    /// Steps every running tween once, on its own clock.
    void Update(float scaledDelta, float unscaledDelta);
    /// Kills everything and restarts the shake sequence (the world was cleared).
    void Reset();

private:
    TweenManager();
    TweenSlot& At(std::uint32_t index) { return chunks_[index >> kChunkBits][index & (kChunkSize - 1)]; }
    const TweenSlot& At(std::uint32_t index) const { return chunks_[index >> kChunkBits][index & (kChunkSize - 1)]; }
    std::uint32_t AcquireIndex();
    void Advance(TweenSlot& s);
    bool Start(TweenSlot& s);
    void Complete(TweenSlot& s);
    void Finish(TweenSlot& s);
    void MarkDead(TweenSlot& s);
    bool Invoke(TweenSlot& s, std::function<void()> TweenSlot::*callback);
    bool TargetGone(const TweenSlot& s) const { return s.life && !s.life->alive; }
    void Guarded(TweenSlot& s, void (TweenManager::*action)(TweenSlot&));
    void Step(TweenSlot& s);
    void Compact();
    std::uint32_t NextShakeSeed();

    static constexpr std::uint32_t kChunkBits = 8;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;

    std::vector<std::unique_ptr<TweenSlot[]>> chunks_;
    std::uint32_t slotCount_ = 0;
    /// Running slots (live or dead) in creation order.
    std::vector<std::uint32_t> active_;
    std::vector<std::uint32_t> free_;
    /// Dead slots taken out of the running list, waiting for their callbacks to be released.
    std::vector<std::uint32_t> graveyard_;
    std::size_t live_ = 0;
    std::size_t dead_ = 0;
    bool updating_ = false;
    bool compacting_ = false;
    int callbackDepth_ = 0;
    std::uint32_t shakeCount_ = 0;
    /// Deltas of the pass in progress.
    float scaledDelta_ = 0.0f;
    float unscaledDelta_ = 0.0f;
};

}  // namespace engine
