#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <variant>

#include "engine/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Shake.h"
#include "engine/tween/Tween.h"

namespace engine {

/// What a tween drives. Transform kinds need no getter or setter: the slot knows the property.
enum class TweenKind : std::uint8_t {
    /// Nothing: a delayed call, whose action is its completion callback.
    Call,
    /// A value read and written through a getter and a setter.
    Value,
    /// The alpha channel of a colour read and written through a getter and a setter.
    Alpha,
    Position,
    LocalPosition,
    PositionAxis,
    LocalPositionAxis,
    LocalScale,
    Rotation,
    LocalRotation,
    ShakeLocalPosition,
};

/// Where a tween is in its life.
enum class TweenState : std::uint8_t { Free, Waiting, Playing, Dead };

/// Getter and setter of one value type.
template <class T>
struct TweenAccessor {
    std::function<T()> get;
    std::function<void(T)> set;
};

/// The getter and setter of a Value or Alpha tween, by value type.
using TweenAccessors = std::variant<std::monostate, TweenAccessor<float>, TweenAccessor<glm::vec2>,
                                    TweenAccessor<glm::vec3>, TweenAccessor<glm::vec4>>;

/// One pooled tween. Slots keep their address for the manager's whole life, so a callback may
/// create tweens (growing the pool) while the manager holds a reference to the slot it runs.
struct TweenSlot {
    /// Bumped each time the slot is freed, so older handles no longer match.
    std::uint32_t generation = 1;
    TweenState state = TweenState::Free;
    TweenKind kind = TweenKind::Call;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    /// Axis (0, 1, 2) of the single-axis kinds.
    std::uint8_t axis = 0;
    /// Loops to play; negative for ever.
    int loops = 1;
    /// Loops finished so far (only its parity is kept for endless tweens).
    int loopsDone = 0;
    float duration = 0.0f;
    float delay = 0.0f;
    /// Seconds spent in the delay while waiting, then in the current loop while playing.
    float elapsed = 0.0f;
    Object* target = nullptr;
    /// The target's liveness flag: a destroyed target kills its tweens.
    std::shared_ptr<Life> life;
    TweenAccessors access;
    /// Start and end values; quaternions are kept as (x, y, z, w), single values in x.
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    ShakeSettings shakeSettings;
    ShakePath shake;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

    /// True while the tween has neither completed nor been killed.
    bool live() const { return state == TweenState::Waiting || state == TweenState::Playing; }
};

}  // namespace engine
