#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace library {

/// Single-instance base of the persistent managers, over the derived component type T.
///
/// The first T created registers itself; any later T destroys its whole object. `Instance`
/// finds a T of the loaded objects while none is registered, but never creates one, and stops
/// searching once an instance or the application has begun to end. Clearing the world (the end
/// of an application run) forgets the registration and the end flag.
template <class T>
class Singleton : public engine::Component {
public:
    /// The registered T, or nullptr. While nothing live is registered and nothing has ended yet,
    /// runs Init on every active T in the order found: the first becomes the instance, the
    /// others destroy themselves.
    static T* Instance() {
        WatchWorld();
        if (!_shuttingDown && !_instance) {
            for (T* found : engine::World::Get().FindObjectsOfType<T>()) found->Init();
        }
        return _instance.get();
    }

    void Awake() override { Init(); }
    void OnApplicationQuit() override { _shuttingDown = true; }
    void OnDestroy() override {
        _shuttingDown = true;
        if (_instance.get() == static_cast<T*>(this)) _instance.reset();
    }

private:
    void Init() {
        WatchWorld();
        T* self = static_cast<T*>(this);
        if (!_instance) {
            _instance = engine::Handle<T>(self);
        } else if (_instance.get() != self) {
            engine::Destroy(gameObject());
        }
    }

    // A cleared world starts a new application run: nothing registered, nothing ended.
    static void WatchWorld() {
        if (_watching) return;
        _watching = true;
        engine::World::Get().AddClearHook([] {
            _instance.reset();
            _shuttingDown = false;
        });
    }

    static inline engine::Handle<T> _instance;
    static inline bool _shuttingDown = false;
    static inline bool _watching = false;
};

}  // namespace library
