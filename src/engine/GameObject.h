#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {

class Component;
class Transform;

/// An object of a scene: a name, an active flag, a transform and a list of components.
class GameObject final : public Object {
public:
    /// Builds the content of a copy made by Instantiate (components and children).
    using Builder = std::function<void(GameObject&)>;

    /// Creates an active object in the current scene, optionally under a parent.
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    /// Creates an object under a parent with its local position set before it wakes.
    static GameObject* Create(const std::string& name, Transform* parent, bool active);

    /// Makes a copy of a template object: the copy has the template's name, local pose and
    /// active flag, and its content comes from the template's builder.
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

    ~GameObject() override;

    Transform* transform() const { return transform_; }

    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// True when this object and all of its ancestors are active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates the object and, in hierarchy order, its whole subtree.
    void SetActive(bool active);

    /// Adds a component; it wakes at once when the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Component* base = raw;
        base->hasUpdate_ = kOverridesUpdate<T>;
        base->hasLateUpdate_ = kOverridesLateUpdate<T>;
        Attach(std::move(c));
        return raw;
    }
    /// First component of type T (or derived from it), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) return t;
        return nullptr;
    }
    /// Every component of type T.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->alive()) out.push_back(t);
        return out;
    }
    /// First component of type T on this object or below it (depth first).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return dynamic_cast<T*>(FindInChildren(
            [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }, includeInactive));
    }
    /// First component on this object or below it (depth first) that matches.
    Component* FindInChildren(const std::function<bool(Component*)>& match, bool includeInactive) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Keeps this object (a root) alive when another scene is loaded.
    void DontDestroyOnLoad() { persistent_ = true; }
    /// True when this object or its root survives scene loads.
    bool persistent() const;

    /// Sets the builder that Instantiate runs on copies of this object.
    void SetBuilder(Builder builder) { builder_ = std::make_shared<Builder>(std::move(builder)); }

    /// Marks a tag-like label used by lookups (for instance "Player").
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

private:
    friend class World;
    friend class Transform;
    explicit GameObject(const std::string& name);
    void Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);
    void RemoveComponent(Component* c);

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool persistent_ = false;
    bool destroyQueued_ = false;
    std::string tag_;
    std::shared_ptr<Builder> builder_;
    size_t worldIndex_ = 0;
};

}  // namespace engine

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
}  // namespace engine
