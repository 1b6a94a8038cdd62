#pragma once
#include <optional>
#include <string_view>

namespace engine {

/// Easing curves: each maps linear progress in [0, 1] to eased progress, 0 at 0 and 1 at 1.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
};

/// The ease a tween uses unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Overshoot of the back eases (about 10 % past the end).
inline constexpr float kBackOvershoot = 1.70158f;

/// Eased progress for linear progress t; t is clamped to [0, 1].
float Evaluate(Ease ease, float t);

/// The ease's name as written in data ("Linear", "OutQuad", "InBack", ...).
std::string_view EaseName(Ease ease);

/// The ease with the given name, or nothing when the name is unknown.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
