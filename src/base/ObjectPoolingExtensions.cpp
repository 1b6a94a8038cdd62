/*
 * Forwards each call unchanged to the static function of the same name in ObjectPooling, so
 * callers need not include the pool manager's header.
 */
#include "base/ObjectPoolingExtensions.h"

#include "base/ObjectPooling.h"

namespace base {

void ObjectPoolingExtensions::Despawn(engine::GameObject* myobject) {
    ObjectPooling::Despawn(myobject);
}

void ObjectPoolingExtensions::PlayEffect(engine::GameObject* particleEffect, int particlesAmount) {
    ObjectPooling::PlayEffect(particleEffect, particlesAmount);
}

void ObjectPoolingExtensions::PlaySound(engine::GameObject* soundSource) {
    ObjectPooling::PlaySound(soundSource);
}

}  // namespace base
