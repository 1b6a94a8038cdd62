#pragma once

namespace engine {

class Collider;

/// Implemented by components that want to hear of colliders entering a trigger volume.
///
/// A component derives from both Component and TriggerListener. When a trigger collider and a
/// solid collider start to overlap, every active, enabled listener on the trigger's object is
/// told of the solid collider, and every one on the solid collider's object of the trigger.
class TriggerListener {
public:
    virtual ~TriggerListener() = default;
    /// Called once when `other` starts to overlap a trigger of this object, or this object's
    /// collider starts to overlap the trigger `other`.
    virtual void OnTriggerEnter(Collider* other) = 0;
};

}  // namespace engine
