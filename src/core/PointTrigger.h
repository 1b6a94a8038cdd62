#pragma once
#include "base/Event.h"
#include "core/TriggerHelper.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}

namespace core {

/// A collectible point: scored when the player reaches it, discarded once it has passed behind
/// the camera. Its size follows the combo scale and the music's beat pulse.
class PointTrigger : public TriggerHelper {
public:
    /// Base size of the point's mesh.
    float defaultScale = 0.2f;
    /// The visible point.
    engine::Handle<engine::Transform> pointMesh;
    /// Its shadow, kept at the same scale.
    engine::Handle<engine::Transform> shadowMesh;
    /// The last beat pulse read from the background animator.
    float scaleBeatPoint = 0.0f;
    /// The combo scale last received on OnPointScale.
    float scale = 0.0f;

    /// Resizes the point from the combo scale and the beat pulse.
    void CheckCustom() override;
    /// Bursts the player, reports the point collected and deactivates it.
    void OnCollisionWithPlayer() override;
    /// Reports the point missed.
    void IsOutOfScreen() override;
    /// Bus handler: stores the combo scale.
    void OnPointScale(float scale);

    void OnEnable() override;

private:
    // Released right after each OnDisable.
    base::Subscription _pointScaleSub;
};

}  // namespace core
