#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

/// Shared liveness flag of an engine object; handles keep it after the object is gone.
struct Life {
    bool alive = true;
};

/// Base of everything the engine owns by identity: objects, components, materials, textures.
class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The object's name.
    const std::string& name() const { return name_; }
    /// Renames the object.
    void SetName(std::string name) { name_ = std::move(name); }
    /// A number unique to this object for the whole process.
    std::uint64_t instanceId() const { return id_; }
    /// False once the object has been destroyed.
    bool alive() const { return life_->alive; }
    /// The liveness flag, for handles and for tweens bound to this object.
    const std::shared_ptr<Life>& life() const { return life_; }

protected:
    /// Marks the object destroyed: every handle to it reads empty from now on.
    void MarkDestroyed() { life_->alive = false; }

private:
    std::string name_;
    std::uint64_t id_;
    std::shared_ptr<Life> life_;
};

/// A reference to an engine object that reads as empty once the object is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : ptr_(object), life_(object ? object->life() : nullptr) {}
    template <class U>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

    /// The object, or nullptr when it was never set or has been destroyed.
    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// Forgets the object.
    void reset() {
        ptr_ = nullptr;
        life_.reset();
    }
    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<Life> life_;
};

}  // namespace engine
