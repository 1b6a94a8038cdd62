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
    Delegate(C* object, void (C::*method)(Args...)) : _object(object), _invoke(&Invoke<C>) {
        using Method = void (C::*)(Args...);
        static_assert(sizeof(Method) <= sizeof(_method), "member function pointer larger than expected");
        static_assert(std::is_trivially_copyable_v<Method>);
        std::memcpy(_method, &method, sizeof(Method));
    }

    /// Calls the bound member function on its object.
    void operator()(Args... args) const {
        if (_invoke) _invoke(*this, std::forward<Args>(args)...);
    }

    explicit operator bool() const { return _invoke != nullptr; }
    /// The receiving object.
    const void* target() const { return _object; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a._object == b._object && a._invoke == b._invoke &&
               std::memcmp(a._method, b._method, sizeof(a._method)) == 0;
    }

private:
    using Invoker = void (*)(const Delegate&, Args...);

    // One invoker per receiving class: it restores the member pointer's type from its bytes.
    template <class C>
    static void Invoke(const Delegate& d, Args... args) {
        void (C::*method)(Args...);
        std::memcpy(&method, d._method, sizeof(method));
        (static_cast<C*>(d._object)->*method)(std::forward<Args>(args)...);
    }

    void* _object = nullptr;
    Invoker _invoke = nullptr;
    // Zero-filled so that bytes past a smaller member pointer never make equal pairs differ.
    alignas(void*) unsigned char _method[2 * sizeof(void*)] = {};
};

}  // namespace base
