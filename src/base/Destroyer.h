#pragma once
#include "engine/Component.h"
#include "engine/physics/TriggerListener.h"

namespace engine {
class Collider;
}

namespace base {

/// A trigger volume that destroys what enters it: the object above the entering collider.
class Destroyer : public engine::Component, public engine::TriggerListener {
public:
    /// Destroys the scene object of the entering collider's parent.
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace base
