#pragma once
#include <algorithm>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/TypeName.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace libraryui {

/// Error raised when a reference that must be set is missing.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A pool of idle components of type T, each on its own object copied from a template.
template <class T>
class GenericPool : public engine::Component {
public:
    /// Creates the stack of idle objects.
    void Awake() override { _pool.reserve(10); }

    /// The most recently returned idle T (handed out unchanged, still inactive), else a new copy
    /// of the template. Throws NullReferenceError without a template, std::logic_error when the
    /// template's copy has no T.
    virtual T* Get() {
        while (!_pool.empty()) {
            engine::Handle<T> top = _pool.back();
            _pool.pop_back();
            // A pooled object destroyed meanwhile is forgotten.
            if (top) return top.get();
        }
        return InstantiateNew();
    }

    /// Returns obj to the pool: unless it is already there, deactivates its object and keeps it.
    virtual void Add(T* obj) {
        if (!obj) return;
        if (std::any_of(_pool.begin(), _pool.end(), [obj](const engine::Handle<T>& h) { return h.get() == obj; }))
            return;
        obj->gameObject()->SetActive(false);
        _pool.emplace_back(obj);
    }

    /// Sets the template (the screen's set-up does this).
    void SetTemplateObject(engine::GameObject* original) { templateObject = original; }

protected:
    /// The object every new T is copied from.
    engine::Handle<engine::GameObject> templateObject;

private:
    T* InstantiateNew() {
        engine::GameObject* original = templateObject.get();
        if (!original) throw NullReferenceError("Prefab is null");
        engine::GameObject* copy = engine::GameObject::Instantiate(*original, nullptr);
        T* component = copy->GetComponent<T>();
        if (!component) {
            engine::Destroy(copy);
            throw std::logic_error("Prefab doesn't have component type of " + base::ReadableTypeName(typeid(T)));
        }
        return component;
    }

    std::vector<engine::Handle<T>> _pool;
};

}  // namespace libraryui
