#pragma once
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/World.h"

class GameManager;
class Player;
class ObjectPooling;
class BackgroundAnim;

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
    template <class T = GameManager>
    T* gameManager() {
        return FindCached<T>(_gameManager);
    }
    /// The player, or nullptr.
    template <class T = Player>
    T* player() {
        return FindCached<T>(_player);
    }
    /// The player's transform, or nullptr when there is no player.
    template <class T = Player>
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
    template <class T = BackgroundAnim>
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
    engine::Handle<GameManager> _gameManager;
    engine::Handle<Player> _player;
    engine::Handle<engine::Transform> _playerTransform;
    engine::Handle<ObjectPooling> _objectPooling;
    engine::Handle<BackgroundAnim> _backgroundAnim;
};
