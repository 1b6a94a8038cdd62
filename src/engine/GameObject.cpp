/*
 * Builds scene objects, attaches and frees their components, and spreads active state down the
 * transform tree. An object counts as active only when its own flag and its parent's resulting
 * state are both true, and RefreshActive is where that result is stored. Create, Instantiate and
 * SetActive lead there, and a change of state wakes, enables or disables components before the
 * children are visited. Attach runs the same wake steps for a component added to an already active
 * object.
 */
#include "engine/GameObject.h"

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {

GameObject::GameObject(const std::string& name) : Object(name) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    return Create(name, parent, true);
}

GameObject* GameObject::Create(const std::string& name, Transform* parent, bool active) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(name));
    // The world takes ownership here, so only a raw pointer is kept from now on.
    GameObject* go = World::Get().Adopt(std::move(owned));
    go->activeSelf_ = active;
    auto t = std::make_unique<Transform>();
    go->transform_ = t.get();
    t->gameObject_ = go;
    // Bypasses Attach, so nothing wakes yet; RefreshActive below wakes the transform once the
    // parent link is in place.
    go->components_.push_back(std::move(t));
    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        go->transform_->NotePlacementChanged();
    }
    go->RefreshActive(parent ? parent->gameObject()->activeInHierarchy() : true);
    return go;
}

GameObject* GameObject::Instantiate(const GameObject& original, Transform* parent) {
    // The copy is built inactive so that its components wake only once it is complete.
    GameObject* copy = Create(original.name(), parent, false);
    copy->SetTag(original.tag_);
    // The builder is shared with the template, so the copy can itself be instantiated.
    copy->builder_ = original.builder_;
    Transform* t = copy->transform();
    t->SetLocalPosition(original.transform()->localPosition());
    t->SetLocalRotation(original.transform()->localRotation());
    t->SetLocalScale(original.transform()->localScale());
    if (original.builder_) {
        (*original.builder_)(*copy);
    } else {
        Log::Warning("Instantiate: '" + original.name() + "' has no builder; the copy is empty");
    }
    copy->SetActive(original.activeSelf_);
    return copy;
}

// Only the root's flag decides: one set on a child has no effect while that child has a parent.
bool GameObject::persistent() const {
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject()->persistent_;
}

void GameObject::SetActive(bool active) {
    if (!alive() || activeSelf_ == active) return;
    activeSelf_ = active;
    transform_->NotePlacementChanged();
    Transform* p = transform_->parent();
    // Under an inactive parent only the own flag changes: false && true is still false, so
    // RefreshActive returns at once.
    RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    World& world = World::Get();
    world.MarkActiveChanged(*this);
    if (now) {
        // Components added by an Awake are woken by Attach itself, so only the first n are walked.
        size_t n = components_.size();
        for (size_t i = 0; i < n && activeInHierarchy_; ++i) {
            Component* c = components_[i].get();
            if (!c->awoken_) {
                // Set before the call, so an Awake that toggles the object off and on does not run
                // twice.
                c->awoken_ = true;
                c->Awake();
            }
            // Checked again because Awake may have deactivated the object, or disabled or
            // destroyed the component.
            if (activeInHierarchy_ && c->enabled_ && !c->onEnableCalled_ && c->alive()) {
                c->onEnableCalled_ = true;
                world.OnComponentActivated(c);
                c->OnEnable();
            }
        }
    } else {
        size_t n = components_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = components_[i].get();
            // Only components that were enabled get disabled, which keeps the two calls paired.
            if (c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                world.OnComponentDeactivated(c);
                c->Disable();
            }
        }
    }
    // Children are walked over a copy: a callback may reparent or create objects. A few
    // children (the common case) are copied without an allocation.
    const std::vector<Transform*>& children = transform_->children();
    constexpr size_t kFew = 8;
    Transform* few[kFew];
    std::vector<Transform*> many;
    Transform** kids = few;
    size_t count = children.size();
    if (count <= kFew) {
        std::copy(children.begin(), children.end(), few);
    } else {
        many = children;
        kids = many.data();
    }
    for (size_t i = 0; i < count; ++i) {
        if (kids[i]->parent() != transform_) continue;
        // Passes the current state rather than `now`, since a callback above may have toggled this
        // object again.
        kids[i]->gameObject()->RefreshActive(activeInHierarchy_);
    }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    transform_->NotePlacementChanged();
    World::Get().MarkSceneChanged();
    // On an inactive object the component stays unwoken until RefreshActive first activates it.
    if (!activeInHierarchy_) return;
    raw->awoken_ = true;
    raw->Awake();
    if (activeInHierarchy_ && raw->enabled_ && !raw->onEnableCalled_ && raw->alive()) {
        raw->onEnableCalled_ = true;
        World::Get().OnComponentActivated(raw);
        raw->OnEnable();
    }
}

void GameObject::RemoveComponent(Component* c) {
    // Erasing the owning pointer frees the component, so `c` dangles afterwards. It must not be
    // the transform, which is used next.
    std::erase_if(components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    transform_->NotePlacementChanged();
}

// Tests own components before descending. Disabled components can match, as only being alive is
// checked. `match` must not add components or reparent children, because both lists are walked in
// place.
Component* GameObject::FindInChildren(const std::function<bool(Component*)>& match, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    for (auto& c : components_)
        if (c->alive() && match(c.get())) return c.get();
    for (Transform* child : transform_->children())
        if (Component* found = child->gameObject()->FindInChildren(match, includeInactive)) return found;
    return nullptr;
}

}  // namespace engine
