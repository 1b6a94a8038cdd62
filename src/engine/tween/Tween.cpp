/*
 * Implements a tween handle that holds no settings itself: each setter looks its slot up in the
 * manager and writes there. When no slot is found the setter changes nothing, and it returns the
 * handle either way so calls can be chained.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Tween Tween::SetEase(Ease ease) const {
    if (TweenSlot* s = TweenManager::Get().Find(*this)) s->ease = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    // Written as a negated comparison so that NaN, which fails every ordering test, is caught
    // along with negative delays.
    if (!(seconds >= 0.0f)) {
        Log::Warning("Tweens: delay " + std::to_string(seconds) + " is not a valid number of seconds; using 0");
        seconds = 0.0f;
    }
    if (TweenSlot* s = TweenManager::Get().Find(*this)) s->delay = seconds;
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (TweenSlot* s = TweenManager::Get().Find(*this)) {
        // Any negative count loops for ever; 0 plays once, like 1.
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
    return *this;
}

Tween Tween::SetUpdate(bool realTime) const {
    if (TweenSlot* s = TweenManager::Get().Find(*this)) s->realTime = realTime;
    return *this;
}

Tween Tween::OnStart(std::function<void()> fn) const {
    // A slot keeps one callback of each kind, so a second call replaces the first.
    if (TweenSlot* s = TweenManager::Get().Find(*this)) s->onStart = std::move(fn);
    return *this;
}

Tween Tween::OnUpdate(std::function<void()> fn) const {
    if (TweenSlot* s = TweenManager::Get().Find(*this)) s->onUpdate = std::move(fn);
    return *this;
}

Tween Tween::OnComplete(std::function<void()> fn) const {
    if (TweenSlot* s = TweenManager::Get().Find(*this)) s->onComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) const {
    // The handle goes to the manager without a lookup here.
    TweenManager::Get().Kill(*this, complete);
}

bool Tween::IsActive() const {
    return TweenManager::Get().Find(*this) != nullptr;
}

}  // namespace engine
