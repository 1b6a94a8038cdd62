#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/tween/TweenValues.h"

namespace engine {
namespace {
// Float sums of frame deltas miss round durations by a few ulps; this keeps a 0.3 s tween at
// 18 frames of 1/60 s instead of 19.
constexpr float kEpsilon = 1e-5f;

class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};
}  // namespace

TweenManager& TweenManager::Get() {
    // Never destroyed: the world's clear hook may still reach it while the program shuts down.
    static TweenManager* manager = new TweenManager();
    return *manager;
}

TweenManager::TweenManager() {
    World::Get().AddSystem(FramePhase::AfterRoutines,
                           [] { Get().Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
    World::Get().AddClearHook([] { Get().Reset(); });
}

std::uint32_t TweenManager::AcquireIndex() {
    // Dead slots are freed in batches; waiting for a quarter of the list keeps this amortised O(1).
    if (free_.empty() && dead_ > 0 && dead_ * 4 >= active_.size()) Compact();
    if (!free_.empty()) {
        std::uint32_t index = free_.back();
        free_.pop_back();
        return index;
    }
    if ((slotCount_ & (kChunkSize - 1)) == 0) {
        chunks_.push_back(std::make_unique<TweenSlot[]>(kChunkSize));
        // Sized for the whole pool now, so freeing and compacting never allocate.
        std::size_t capacity = chunks_.size() * kChunkSize;
        active_.reserve(capacity);
        free_.reserve(capacity);
        graveyard_.reserve(capacity);
    }
    return slotCount_++;
}

TweenSlot& TweenManager::Create(Object* target, TweenKind kind, float duration, Tween& handle) {
    if (!(duration >= 0.0f)) {
        Log::Warning("Tweens: duration " + std::to_string(duration) + " is not a valid number of seconds; using 0");
        duration = 0.0f;
    }
    std::uint32_t index = AcquireIndex();
    TweenSlot& s = At(index);
    s.state = TweenState::Waiting;
    s.kind = kind;
    s.ease = kDefaultEase;
    s.loopType = LoopType::Restart;
    s.realTime = false;
    s.axis = 0;
    s.loops = 1;
    s.loopsDone = 0;
    s.duration = duration;
    s.delay = 0.0f;
    s.elapsed = 0.0f;
    s.target = target;
    s.life = target ? target->life() : nullptr;
    s.from = glm::vec4(0.0f);
    s.to = glm::vec4(0.0f);
    active_.push_back(index);
    ++live_;
    handle = Tween(index + 1, s.generation);
    return s;
}

TweenSlot* TweenManager::Find(const Tween& handle) {
    if (handle.id_ == 0 || handle.id_ > slotCount_) return nullptr;
    TweenSlot& s = At(handle.id_ - 1);
    return (s.generation == handle.generation_ && s.live()) ? &s : nullptr;
}

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    if (updating_ || callbackDepth_ > 0) {
        Log::Error("Tweens: Update was called from inside a tween callback; ignored");
        return;
    }
    updating_ = true;
    scaledDelta_ = std::max(0.0f, scaledDelta);
    unscaledDelta_ = std::max(0.0f, unscaledDelta);
    // Tweens started during the pass are appended past n: they take their first step next frame.
    const std::size_t n = active_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Slots never move, but the list may grow (and reallocate) inside a callback.
        TweenSlot& s = At(active_[i]);
        if (s.live()) Guarded(s, &TweenManager::Step);
    }
    updating_ = false;
    Compact();
}

void TweenManager::Step(TweenSlot& s) {
    if (TargetGone(s)) {
        MarkDead(s);
        return;
    }
    s.elapsed += s.realTime ? unscaledDelta_ : scaledDelta_;
    if (s.state == TweenState::Waiting) {
        if (s.elapsed + kEpsilon < s.delay) return;
        // The part of this frame past the delay already counts towards the first loop.
        float carry = std::max(0.0f, s.elapsed - s.delay);
        if (!Start(s)) return;
        s.elapsed = carry;
    }
    Advance(s);
}

bool TweenManager::Start(TweenSlot& s) {
    s.state = TweenState::Playing;
    s.elapsed = 0.0f;
    if (!Invoke(s, &TweenSlot::onStart)) return false;
    // Read after the start callback, so that it may still set up the value being tweened.
    ReadStartValue(s, s.kind == TweenKind::ShakeLocalPosition ? NextShakeSeed() : 0);
    return s.live();
}

void TweenManager::Advance(TweenSlot& s) {
    bool finished = false;
    int loopIndex = s.loopsDone;
    float p = 0.0f;
    if (s.duration <= 0.0f || s.elapsed + kEpsilon >= s.duration) {
        double whole = s.duration > 0.0f ? std::floor((s.elapsed + kEpsilon) / s.duration) : 1.0;
        int passed = static_cast<int>(std::clamp(whole, 1.0, 1e9));
        if (s.loops >= 0 && passed >= s.loops - s.loopsDone) {
            finished = true;
            loopIndex = s.loops - 1;
            p = 1.0f;
        } else if (s.duration > 0.0f) {
            s.elapsed = static_cast<float>(std::max(0.0, s.elapsed - passed * static_cast<double>(s.duration)));
            // An endless tween only needs the parity of its loop count.
            s.loopsDone = s.loops < 0 ? (s.loopsDone + passed) & 1 : s.loopsDone + passed;
            loopIndex = s.loopsDone;
            p = s.elapsed / s.duration;
            if (s.kind == TweenKind::ShakeLocalPosition) s.shake.Begin(s.shakeSettings, s.duration, NextShakeSeed());
        } else {
            // Zero-length loops: one per update, each showing its end.
            s.elapsed = 0.0f;
            s.loopsDone = s.loops < 0 ? (s.loopsDone + 1) & 1 : s.loopsDone + 1;
            p = 1.0f;
        }
    } else {
        p = s.elapsed / s.duration;
    }
    // A shake starts and ends at the same place, so it has no backward direction.
    if (s.loopType == LoopType::Yoyo && s.kind != TweenKind::ShakeLocalPosition && (loopIndex & 1)) p = 1.0f - p;
    ApplyProgress(s, p);
    if (!Invoke(s, &TweenSlot::onUpdate)) return;
    if (finished) Finish(s);
}

void TweenManager::Complete(TweenSlot& s) {
    // The value setters run here too, outside any update: keep compaction away from this slot.
    DepthGuard guard(callbackDepth_);
    if (s.state == TweenState::Waiting && !Start(s)) return;
    int lastLoop = s.loops >= 0 ? s.loops - 1 : s.loopsDone;
    bool backward = s.loopType == LoopType::Yoyo && s.kind != TweenKind::ShakeLocalPosition && (lastLoop & 1);
    ApplyProgress(s, backward ? 0.0f : 1.0f);
    if (!Invoke(s, &TweenSlot::onUpdate)) return;
    Finish(s);
}

void TweenManager::Finish(TweenSlot& s) {
    // Dead before its completion callback: a tween that completes is no longer "tweening".
    MarkDead(s);
    Invoke(s, &TweenSlot::onComplete);
}

bool TweenManager::Invoke(TweenSlot& s, std::function<void()> TweenSlot::*callback) {
    std::function<void()>& fn = s.*callback;
    if (!fn) return s.live();
    // Run it from a local: the callback may replace its own tween's callback while it runs.
    std::function<void()> running = std::move(fn);
    fn = nullptr;
    {
        DepthGuard guard(callbackDepth_);
        running();
    }
    if (!fn) fn = std::move(running);
    return s.live();
}

void TweenManager::Guarded(TweenSlot& s, void (TweenManager::*action)(TweenSlot&)) {
    try {
        (this->*action)(s);
    } catch (const std::exception& e) {
        Log::Error(std::string("Tweens: a tween callback failed and its tween was killed: ") + e.what());
        MarkDead(s);
    } catch (...) {
        Log::Error("Tweens: a tween callback failed and its tween was killed");
        MarkDead(s);
    }
}

void TweenManager::MarkDead(TweenSlot& s) {
    if (!s.live()) return;
    s.state = TweenState::Dead;
    --live_;
    ++dead_;
}

void TweenManager::Kill(const Tween& handle, bool complete) {
    TweenSlot* s = Find(handle);
    if (!s) return;
    if (complete && !TargetGone(*s)) {
        Guarded(*s, &TweenManager::Complete);
    } else {
        MarkDead(*s);
    }
}

int TweenManager::Kill(const Object* target) {
    if (!target) return 0;
    int count = 0;
    for (std::uint32_t index : active_) {
        TweenSlot& s = At(index);
        if (s.live() && s.target == target) {
            MarkDead(s);
            ++count;
        }
    }
    return count;
}

int TweenManager::KillAll() {
    int count = 0;
    for (std::uint32_t index : active_) {
        TweenSlot& s = At(index);
        if (s.live()) {
            MarkDead(s);
            ++count;
        }
    }
    // Release the callbacks now when no pass is running (a cleared world drops its captures).
    Compact();
    return count;
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    for (std::uint32_t index : active_) {
        const TweenSlot& s = At(index);
        if (s.live() && s.target == target && !TargetGone(s)) return true;
    }
    return false;
}

void TweenManager::Compact() {
    if (dead_ == 0 || updating_ || compacting_ || callbackDepth_ > 0) return;
    std::size_t kept = 0;
    for (std::uint32_t index : active_) {
        if (At(index).live()) {
            active_[kept++] = index;
        } else {
            graveyard_.push_back(index);
        }
    }
    active_.resize(kept);
    dead_ = 0;
    // Dropping callbacks runs the destructors of their captures, which may start or kill tweens:
    // the lists are consistent by now, and the slot only becomes free once it is empty.
    compacting_ = true;
    while (!graveyard_.empty()) {
        std::uint32_t index = graveyard_.back();
        graveyard_.pop_back();
        TweenSlot& s = At(index);
        ++s.generation;
        s.state = TweenState::Free;
        s.onStart = nullptr;
        s.onUpdate = nullptr;
        s.onComplete = nullptr;
        s.access = std::monostate{};
        s.life.reset();
        s.target = nullptr;
        free_.push_back(index);
    }
    compacting_ = false;
}

void TweenManager::Reset() {
    KillAll();
    shakeCount_ = 0;
}

std::uint32_t TweenManager::NextShakeSeed() {
    // A fixed sequence, so headless runs shake the same way every time.
    std::uint32_t x = ++shakeCount_ * 0x9e3779b9u;
    x ^= x >> 16;
    x *= 0x85ebca6bu;
    x ^= x >> 13;
    return x;
}

}  // namespace engine
