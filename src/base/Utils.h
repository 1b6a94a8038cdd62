#pragma once
#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

namespace engine {
class Camera;
class CanvasGroup;
class Transform;
template <class T>
class Handle;
}  // namespace engine

namespace base {

/// Helpers shared by the run's subsystems: stored scores, the shared random source, the speed
/// curves, canvas fades and camera visibility (defined in base's Utils*.cpp files).
///
/// A namespace rather than a class, so that each layer declares the helpers it defines: the
/// colour conversions are world's (world/UtilsColor.h).
namespace Utils {

/// Best score stored in the preferences ("BEST_SCORE"), 0 when none is stored.
std::int32_t bestScore();
/// Stores the best score (in memory; the preferences are not flushed).
void SetBestScore(std::int32_t value);
/// Score of the last run stored in the preferences ("LAST_SCORE"), 0 when none is stored.
std::int32_t lastScore();
/// Stores the last score (in memory; the preferences are not flushed).
void SetLastScore(std::int32_t value);

/// Restarts the shared random source from a seed. Without a call, the source seeds itself
/// from the millisecond tick count on its first draw.
void SetSeed(std::uint32_t seed);
/// A draw r with min <= r < max from the shared source; min when the range is empty.
int RandomRange(int min, int max);
/// min + (max - min) * u with u uniform in [0, 1), from the shared source.
float RandomRange(float min, float max);
/// A float uniform in [0, 1) from the shared source.
float RandomValue();
/// Shuffles a list in place, uniformly, with draws from the shared source.
template <class T>
void Shuffle(std::vector<T>& list);

/// Forward velocity in world units per second for a speed value: (s + 1)^0.75 + 5.
float GetMovePlayerSpeed(float pointSpeed);
/// Ring length (local z scale) for a speed value: (s + 1)^(0.75 / 1.4) + 2.
float GetZScaleCube(float pointSpeed);

/// Shows or hides canvas groups: each starts at opacity valueStart, edge-on (turned 90° about
/// x) when that is 0, and fades and turns to valueEnd over `time` seconds of game time. At the
/// end, groups at 0.99 or more are interactable and catch input; the others are switched off.
/// Groups stay non-interactable for the whole fade. Absent entries are skipped.
void ActivateCanavsGroup(const std::vector<engine::Handle<engine::CanvasGroup>>& cgList, float valueStart,
                         float valueEnd, float time);

/// Visible height of an orthographic camera in world units; 0 without a camera.
float GetHeight(const engine::Camera* cam);
/// Visible width of an orthographic camera in world units; 0 without a camera.
float GetWidth(const engine::Camera* cam);
/// True when the point lies strictly inside the camera's orthographic view rectangle (x and y
/// only).
bool IsVisibleFrom(const glm::vec3& pos, const engine::Camera* camera);
/// False for an object that is not active in the hierarchy; otherwise as for its position.
bool IsVisibleFrom(const engine::Transform* transform, const engine::Camera* camera);
}  // namespace Utils

template <class T>
void Utils::Shuffle(std::vector<T>& list) {
    for (int n = static_cast<int>(list.size()); n >= 2; --n) {
        int k = RandomRange(0, n);
        // Found by argument lookup as well, so that bit proxies of bool lists swap too.
        using std::swap;
        swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n - 1)]);
    }
}

}  // namespace base
