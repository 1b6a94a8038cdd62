#pragma once
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include <cxxabi.h>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace Quorvel::Kestrune {

/// A lazily creating single-instance component base over the derived type T.
///
/// `Instance` returns the first T of the loaded objects, or, when there is none, creates an
/// object "(singleton) <T's full type name>" that carries a new T and survives scene loads.
/// Once any T has been destroyed (the application is ending) it returns nullptr. Clearing the
/// world (the end of an application run) forgets the instance and the end flag.
template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        std::lock_guard<std::mutex> hold(_lock);
        WatchWorld();
        if (applicationIsQuitting) return nullptr;
        if (!_instance) {
            auto found = engine::World::Get().FindObjectsOfType<T>();
            if (!found.empty()) _instance = engine::Handle<T>(found.front());
            // Two or more existing copies: the first is used and nothing is created.
            if (found.size() < 2 && !_instance) {
                engine::GameObject* holder = engine::GameObject::Create("(singleton) " + TypeName());
                _instance = engine::Handle<T>(holder->AddComponent<T>());
                holder->DontDestroyOnLoad();
            }
        }
        return _instance.get();
    }

    void OnDestroy() override { applicationIsQuitting = true; }

private:
    // The readable full name ("Quorvel::Kestrune::Foo") where the ABI can tell it.
    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> readable(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        return status == 0 && readable ? std::string(readable.get()) : std::string(typeid(T).name());
    }

    static void WatchWorld() {
        if (_watching) return;
        _watching = true;
        engine::World::Get().AddClearHook([] {
            _instance.reset();
            applicationIsQuitting = false;
        });
    }

    static inline engine::Handle<T> _instance;
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;
    static inline bool _watching = false;
};

}  // namespace Quorvel::Kestrune
