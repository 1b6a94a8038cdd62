#pragma once
#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <utility>
#include <vector>

struct TUNNELColor;

namespace engine {
class Camera;
class CanvasGroup;
class Transform;
template <class T>
class Handle;
}  // namespace engine

/// Static helpers shared by the run's subsystems: stored scores, the shared random source, the
/// speed curves and the colour conversions.
///
/// One class to its callers; its definitions live with the layer that owns them
/// (UtilsScores.cpp, UtilsCurves.cpp, UtilsCanvas.cpp, UtilsVisibility.cpp and UtilsRandom.cpp in
/// base, UtilsColor.cpp in world), so each layer calls only those
/// defined at or below it.
class Utils {
public:
    Utils() = delete;

    /// Best score stored in the preferences ("BEST_SCORE"), 0 when none is stored.
    static std::int32_t bestScore();
    /// Stores the best score (in memory; the preferences are not flushed).
    static void SetBestScore(std::int32_t value);
    /// Score of the last run stored in the preferences ("LAST_SCORE"), 0 when none is stored.
    static std::int32_t lastScore();
    /// Stores the last score (in memory; the preferences are not flushed).
    static void SetLastScore(std::int32_t value);

    /// Restarts the shared random source from a seed. Without a call, the source seeds itself
    /// from the millisecond tick count on its first draw.
    static void SetSeed(std::uint32_t seed);
    /// A draw r with min <= r < max from the shared source; min when the range is empty.
    static int RandomRange(int min, int max);
    /// min + (max - min) * u with u uniform in [0, 1), from the shared source.
    static float RandomRange(float min, float max);
    /// A float uniform in [0, 1) from the shared source.
    static float RandomValue();
    /// Shuffles a list in place, uniformly, with draws from the shared source.
    template <class T>
    static void Shuffle(std::vector<T>& list);

    /// Forward velocity in world units per second for a speed value: (s + 1)^0.75 + 5.
    static float GetMovePlayerSpeed(float pointSpeed);
    /// Ring length (local z scale) for a speed value: (s + 1)^(0.75 / 1.4) + 2.
    static float GetZScaleCube(float pointSpeed);

    /// A random opaque colour: any hue, saturation in [0.3, 0.4), lightness in [0.45, 0.6).
    static glm::vec4 GetRandomColor();
    /// RGBA of a hue/saturation/lightness colour; with saturation 0 the lightness is used as is.
    static glm::vec4 ToColor(const TUNNELColor& c);
    /// Hue/saturation/lightness of an RGBA colour; alpha is copied.
    static TUNNELColor FromColor(const glm::vec4& color);
    /// One channel of the lightness conversion, for a hue moved by a third of the circle.
    static float GetRGB(float v1, float v2, float h);

    /// Shows or hides canvas groups: each starts at opacity valueStart, edge-on (turned 90° about
    /// x) when that is 0, and fades and turns to valueEnd over `time` seconds of game time. At the
    /// end, groups at 0.99 or more are interactable and catch input; the others are switched off.
    /// Groups stay non-interactable for the whole fade. Absent entries are skipped.
    static void ActivateCanavsGroup(const std::vector<engine::Handle<engine::CanvasGroup>>& cgList, float valueStart,
                                    float valueEnd, float time);

    /// Visible height of an orthographic camera in world units; 0 without a camera.
    static float GetHeight(const engine::Camera* cam);
    /// Visible width of an orthographic camera in world units; 0 without a camera.
    static float GetWidth(const engine::Camera* cam);
    /// True when the point lies strictly inside the camera's orthographic view rectangle (x and y
    /// only).
    static bool IsVisibleFrom(const glm::vec3& pos, const engine::Camera* camera);
    /// False for an object that is not active in the hierarchy; otherwise as for its position.
    static bool IsVisibleFrom(const engine::Transform* transform, const engine::Camera* camera);
};

template <class T>
void Utils::Shuffle(std::vector<T>& list) {
    for (int n = static_cast<int>(list.size()); n >= 2; --n) {
        int k = RandomRange(0, n);
        // Found by argument lookup as well, so that bit proxies of bool lists swap too.
        using std::swap;
        swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n - 1)]);
    }
}
