#pragma once
#include <cstring>
#include <type_traits>
#include <utility>

namespace base {

/// A handler bound to its receiving object: the pair (object, member function).
///
/// Two delegates are equal when both the object and the member function are equal, which is
/// how an unsubscribe finds the entry an earlier subscribe made.
template <class... Args>
class Delegate {
public:
    /// An empty delegate; calling it does nothing.
    Delegate() = default;

    /// Binds a member function to the object that receives the calls.
    template <class C>
    Delegate(C* object, void (C::*method)(Args...)) : object_(object), invoke_(&Invoke<C>) {
        using Method = void (C::*)(Args...);
        static_assert(sizeof(Method) <= sizeof(method_), "member function pointer larger than expected");
        static_assert(std::is_trivially_copyable_v<Method>);
        std::memcpy(method_, &method, sizeof(Method));
    }

    /// Calls the bound member function on its object.
    void operator()(Args... args) const {
        if (invoke_) invoke_(*this, std::forward<Args>(args)...);
    }

    explicit operator bool() const { return invoke_ != nullptr; }
    /// The receiving object.
    const void* target() const { return object_; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.object_ == b.object_ && a.invoke_ == b.invoke_ &&
               std::memcmp(a.method_, b.method_, sizeof(a.method_)) == 0;
    }

private:
    using Invoker = void (*)(const Delegate&, Args...);

    // One invoker per receiving class: it restores the member pointer's type from its bytes.
    template <class C>
    static void Invoke(const Delegate& d, Args... args) {
        void (C::*method)(Args...);
        std::memcpy(&method, d.method_, sizeof(method));
        (static_cast<C*>(d.object_)->*method)(std::forward<Args>(args)...);
    }

    void* object_ = nullptr;
    Invoker invoke_ = nullptr;
    // Zero-filled so that bytes past a smaller member pointer never make equal pairs differ.
    alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
};

}  // namespace base
