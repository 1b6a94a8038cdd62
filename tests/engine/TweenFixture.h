#pragma once
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/tween/Tweens.h"

/// A world plus a few plain floats to tween and a list that callbacks append to.
class TweenFixture : public TestWorld {
protected:
    /// A float tween of `*value` that belongs to `target`.
    static engine::Tween FloatTween(engine::Object* target, float* value, float end, float duration) {
        return engine::Tweens::To(
            target, [value] { return *value; }, [value](float v) { *value = v; }, end, duration);
    }
    /// A callback that appends `text` to `calls`.
    std::function<void()> Note(std::string text) {
        return [this, text = std::move(text)] { calls.push_back(text); };
    }
    std::vector<std::string> calls;
};
