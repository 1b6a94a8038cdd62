#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class Connection;
class GameObject;
class Transform;
class World;

/// Base of every component attached to a game object.
///
/// Lifecycle, in order: Awake (once, when the object is first active), OnEnable (each time it
/// becomes active and enabled), Start (once, at the next frame's first-frame step), Update and
/// LateUpdate (each frame while active and enabled), OnDisable (each time it stops being active),
/// OnDestroy (once, at the end of the frame it was destroyed in). Connections the component owns
/// (engine/Connection.h) are released right after each OnDisable, and when it is freed.
class Component : public Object {
public:
    Component();
    ~Component() override;

    /// The object this component is attached to.
    GameObject* gameObject() const { return gameObject_; }
    /// The object's transform.
    Transform* transform() const;

    /// Whether the component takes part in per-frame calls while its object is active.
    bool enabled() const { return enabled_; }
    /// Enables or disables the component (OnEnable / OnDisable follow when the object is active).
    void SetEnabled(bool enabled);
    /// True when enabled and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// First component of type T on the same object, or nullptr.
    template <class T>
    T* GetComponent() const;

    /// Starts a routine owned by this component; its first step runs before this returns.
    RoutineId StartCoroutine(Routine routine);
    /// Starts a routine under a name, so it can be stopped by that name.
    RoutineId StartCoroutine(const std::string& name, Routine routine);
    /// Stops every routine of this component started under the name.
    void StopCoroutine(const std::string& name);
    /// Stops one routine.
    void StopCoroutine(RoutineId id);
    /// Stops every routine of this component.
    void StopAllCoroutines();

    /// Number of connections this component owns now.
    size_t connectionCount() const { return connections_.size(); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

protected:
    /// Components that never take part in the per-frame calls (transforms) clear this.
    bool receivesCalls_ = true;

private:
    friend class GameObject;
    friend class World;
    friend class Connection;
    // OnDisable, then the release of every connection the component owns.
    void Disable();
    void ReleaseConnections();
    std::vector<Connection*> connections_;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool onEnableCalled_ = false;
    bool started_ = false;
    /// Whether the component's class overrides Update / LateUpdate (set by AddComponent; a
    /// component made any other way is assumed to override both). Only components with one of
    /// them are walked each frame. Beside started_, which the same walk reads.
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    long long updateIndex_ = -1;
};

/// True when T, or a base of T below Component, declares Update (resp. LateUpdate): the member
/// pointer then names that class rather than Component.
template <class T>
inline constexpr bool kOverridesUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
template <class T>
inline constexpr bool kOverridesLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;

}  // namespace engine

#include "engine/GameObject.h"
