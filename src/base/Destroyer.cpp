#include "base/Destroyer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"

namespace base {

void Destroyer::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::Transform* parent = other->transform()->parent();
    // A root collider has no parent to remove; destroying nothing is the safe reading.
    if (!parent) {
        engine::Log::Warning("Destroyer: '" + other->gameObject()->name() +
                             "' entered without a parent object; nothing destroyed");
        return;
    }
    engine::Destroy(parent->gameObject());
}

}  // namespace base
