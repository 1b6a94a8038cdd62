#include "engine/tween/Ease.h"

#include <array>
#include <utility>

namespace engine {
namespace {
constexpr std::array<std::pair<Ease, std::string_view>, 12> kNames{{
    {Ease::Linear, "Linear"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
}};

float Pow(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}

float In(float t, int n) {
    return Pow(t, n);
}
float Out(float t, int n) {
    return 1.0f - Pow(1.0f - t, n);
}
// The in-out curves run the in curve over the first half and the out curve over the second.
float InOut(float t, int n) {
    if (t < 0.5f) return 0.5f * Pow(2.0f * t, n);
    return 1.0f - 0.5f * Pow(2.0f - 2.0f * t, n);
}
}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends are exact for every curve, so a finished tween sits exactly on its target.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float c1 = kBackOvershoot;
    constexpr float c3 = c1 + 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return In(t, 2);
        case Ease::OutQuad:
            return Out(t, 2);
        case Ease::InOutQuad:
            return InOut(t, 2);
        case Ease::InCubic:
            return In(t, 3);
        case Ease::OutCubic:
            return Out(t, 3);
        case Ease::InOutCubic:
            return InOut(t, 3);
        case Ease::InQuart:
            return In(t, 4);
        case Ease::OutQuart:
            return Out(t, 4);
        case Ease::InOutQuart:
            return InOut(t, 4);
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
    }
    // A value outside the enumeration (read from bad data) moves linearly.
    return t;
}

std::string_view EaseName(Ease ease) {
    for (auto& [e, name] : kNames)
        if (e == ease) return name;
    return "Linear";
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (auto& [e, n] : kNames)
        if (n == name) return e;
    return std::nullopt;
}

}  // namespace engine
