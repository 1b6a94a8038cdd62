#pragma once
#include "engine/Transform.h"
#include "library/Singleton.h"

namespace library {

/// A `Singleton` whose registered instance survives scene loads: its object is kept when another
/// scene loads, and the copies that a later load of the same scene brings destroy themselves.
template <class T>
class PersistentSingleton : public Singleton<T> {
public:
    void Awake() override {
        Singleton<T>::Awake();
        if (Singleton<T>::Instance() != static_cast<T*>(this)) return;
        // Only whole hierarchies survive a load, so the root is the one kept.
        engine::Transform* root = this->transform();
        while (root->parent()) root = root->parent();
        root->gameObject()->DontDestroyOnLoad();
    }
};

}  // namespace library
