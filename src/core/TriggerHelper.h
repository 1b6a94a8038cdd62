#pragma once
#include "base/MonoBehaviorHelper.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Transform;
}

namespace core {

/// A per-frame proximity check against the player and the main camera, without physics contact.
///
/// Every frame while active it calls CheckCustom, then reports a player within 1.0 unit through
/// OnCollisionWithPlayer and a position passed behind the camera through IsOutOfScreen.
class TriggerHelper : public base::MonoBehaviorHelper {
public:
    /// The main camera's transform, taken when the component is created; empty without a camera.
    engine::Handle<engine::Transform> camTransform;

    /// The player came within reach.
    virtual void OnCollisionWithPlayer() {}
    /// The object has passed behind the camera.
    virtual void IsOutOfScreen() {}
    /// Extra per-frame work, run before the checks.
    virtual void CheckCustom() {}

    /// The per-frame routine: CheckCustom, then Check, without end.
    engine::Routine CoUpdate();
    /// Reports contact with the player, then a pass behind the camera.
    void Check();
    /// True when the camera is more than twice the local z scale ahead along the forward axis.
    bool IsBehind() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace core
