#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <vector>

namespace engine {

class Collider;

/// Whether a query sees trigger colliders.
enum class TriggerQuery { Ignore, Collide };

/// Where a ray met a collider.
struct RaycastHit {
    /// The collider that was hit.
    Collider* collider = nullptr;
    /// World-space point of entry.
    glm::vec3 point{0.0f};
    /// Outward surface normal at the point (unit length).
    glm::vec3 normal{0.0f};
    /// Distance from the ray's origin to the point.
    float distance = 0.0f;
};

/// Physics queries over the enabled colliders of active objects, and the gravity setting.
///
/// There is no simulated motion: the engine offers ray casts and trigger volumes only.
class Physics {
public:
    /// Layer of colliders that nothing has moved elsewhere.
    static constexpr int DefaultLayer = 0;
    /// Layer that the default ray mask leaves out.
    static constexpr int IgnoreRaycastLayer = 2;
    /// Every layer.
    static constexpr std::uint32_t AllLayers = 0xffffffffu;
    /// Every layer but IgnoreRaycastLayer.
    static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);

    /// Casts a ray and reports the nearest collider it enters within maxDistance.
    ///
    /// The direction need not be unit length; a zero or non-finite direction, or a negative
    /// maxDistance, hits nothing. A ray that starts inside a collider does not hit that collider.
    /// Disabled colliders, colliders of inactive objects, colliders whose layer is not in the mask
    /// and (unless asked) triggers are not seen. Allocates nothing.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = std::numeric_limits<float>::infinity(), RaycastHit* hit = nullptr,
                        std::uint32_t layerMask = DefaultRaycastLayers, TriggerQuery triggers = TriggerQuery::Ignore);

    /// Every collider a ray enters within maxDistance, nearest first (same rules as Raycast).
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = std::numeric_limits<float>::infinity(),
                                              std::uint32_t layerMask = DefaultRaycastLayers,
                                              TriggerQuery triggers = TriggerQuery::Ignore);

    /// Gravity, in units per second squared; nothing in the engine moves by it.
    static glm::vec3 gravity();
    /// Sets gravity (the run sets it to zero). A cleared world starts from (0, -9.81, 0).
    static void SetGravity(const glm::vec3& gravity);

    /// True when the collider's layer is in the mask.
    static bool LayerInMask(int layer, std::uint32_t layerMask);
};

}  // namespace engine
