#pragma once

namespace engine {
class GameObject;
}

namespace base {

/// Pool operations callable on any scene object.
class ObjectPoolingExtensions {
public:
    ObjectPoolingExtensions() = delete;

    /// Returns the object to its pool by deactivating it.
    static void Despawn(engine::GameObject* myobject);
    /// Emits particles from the object's particle system, if it has one.
    static void PlayEffect(engine::GameObject* particleEffect, int particlesAmount);
    /// Plays the object's audio source's clip once, if it has a source.
    static void PlaySound(engine::GameObject* soundSource);
};

}  // namespace base
