#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace core {
class GameManager;
class Player;
}  // namespace core
namespace audio {
class BackgroundAnim;
}  // namespace audio

namespace base {

class ObjectPooling;

/// Component base of the run scene with cached lookups of the objects the run talks to most.
///
/// Each lookup returns its cached object while that object exists; otherwise it searches the
/// loaded scene for the first active one of its type and caches the result. A destroyed object
/// (after a scene reload) counts as absent, so the next access searches again.
///
/// The lookups are member templates whose only parameter defaults to the looked-up type, so they
/// compile where that type is complete (the caller includes its header) and the base needs none
/// of those classes: `gameManager()`, `player()` and so on read as ordinary calls.
class MonoBehaviorHelper : public engine::Component {
public:
    /// The run's game session, or nullptr.
    template <class T = core::GameManager>
    T* gameManager() {
        return FindCached<T>(_gameManager);
    }
    /// The player, or nullptr.
    template <class T = core::Player>
    T* player() {
        return FindCached<T>(_player);
    }
    /// The player's transform, or nullptr when there is no player.
    template <class T = core::Player>
    engine::Transform* playerTransform() {
        if (engine::Transform* cached = _playerTransform.get()) return cached;
        T* found = player<T>();
        _playerTransform = found ? found->transform() : nullptr;
        return _playerTransform.get();
    }
    /// The pool manager, or nullptr.
    template <class T = ObjectPooling>
    T* objectPooling() {
        return FindCached<T>(_objectPooling);
    }
    /// The background animator, or nullptr.
    template <class T = audio::BackgroundAnim>
    T* backgroundAnim() {
        return FindCached<T>(_backgroundAnim);
    }

protected:
    /// The cached object while it exists, else the first active one of its type in the scene.
    template <class T>
    static T* FindCached(engine::Handle<T>& cache) {
        if (T* cached = cache.get()) return cached;
        cache = engine::Handle<T>(engine::World::Get().FindObjectOfType<T>());
        return cache.get();
    }

private:
    engine::Handle<core::GameManager> _gameManager;
    engine::Handle<core::Player> _player;
    engine::Handle<engine::Transform> _playerTransform;
    engine::Handle<ObjectPooling> _objectPooling;
    engine::Handle<audio::BackgroundAnim> _backgroundAnim;
};

}  // namespace base
