#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace engine {

/// Points of the frame at which engine systems (input, physics, tweens, audio) run.
enum class FramePhase {
    /// Step 1: after the platform poll and task continuations.
    Poll,
    /// Between the first-frame calls and the per-frame calls (trigger checks, input).
    BeforeUpdate,
    /// Step 6: after routines, before the late per-frame calls (tweens, delayed calls).
    AfterRoutines,
    /// Step 8: after destruction and scene switches (render, audio mixing).
    EndOfFrame,
};

/// Owner of every live object; runs the frame in the documented order.
class World {
public:
    /// The process-wide world.
    static World& Get();

    /// Runs one frame of the given real duration (steps 1 to 7, plus end-of-frame systems).
    void Frame(double realDelta);

    /// Queues an object or component for destruction at the end of the frame.
    void Destroy(Object* object);
    /// Destroys every object, persistent ones too, calling OnDisable and OnDestroy (shutdown, tests).
    void Clear();
    /// Destroys every object that does not survive scene loads (scene unload).
    void UnloadSceneObjects();
    /// Calls OnApplicationQuit on every component of every live object.
    void NotifyQuit();

    /// The first active, enabled component of type T, or nullptr.
    template <class T>
    T* FindObjectOfType() const {
        return dynamic_cast<T*>(
            FindFirstOfType(typeid(T), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; }));
    }
    /// As FindFirst, remembered per type until objects or components next change, so that
    /// repeated lookups (also of types the scene lacks) cost a hash look-up.
    Component* FindFirstOfType(std::type_index type, const std::function<bool(Component*)>& match) const;
    /// Notes that the set of active objects or their components changed (drops remembered lookups).
    void MarkSceneChanged() { ++sceneGeneration_; }
    /// Notes that one object became active or inactive: only the remembered lookups that one of
    /// its components matches are dropped (a long list switching its rows keeps the others).
    void MarkActiveChanged(const GameObject& object);
    /// Every active component of type T, in object creation order. Remembered per type until
    /// objects or components next change, so per-frame lookups over a large scene stay cheap.
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        const auto& found = FindAllOfType(typeid(T), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
        std::vector<T*> out;
        out.reserve(found.size());
        for (Component* c : found) out.push_back(dynamic_cast<T*>(c));
        return out;
    }
    /// Every live component of an active object that matches, remembered per type as above.
    const std::vector<Component*>& FindAllOfType(std::type_index type,
                                                 const std::function<bool(Component*)>& match) const;
    Component* FindFirst(const std::function<bool(Component*)>& match) const;
    /// Calls fn on every live component of every active object, in object order.
    template <class Fn>
    void ForEachActive(Fn&& fn) const {
        for (auto& o : objects_) {
            if (!o->activeInHierarchy()) continue;
            for (auto& c : o->components())
                if (c->alive()) fn(c.get());
        }
    }
    /// The first active object with the given name, or nullptr.
    GameObject* FindObject(const std::string& name) const;

    /// Registers a system callback for a frame phase; returns an id for RemoveSystem.
    int AddSystem(FramePhase phase, std::function<void()> fn);
    void RemoveSystem(int id);
    /// Registers a callback run at the end of Clear (systems drop their state with the world).
    void AddClearHook(std::function<void()> fn);

    /// Number of live objects.
    size_t objectCount() const { return objects_.size(); }
    /// Number of components taking part in per-frame calls (those whose class has an Update or
    /// LateUpdate).
    size_t updatingCount() const;
    /// Number of routines that have not ended.
    size_t routineCount() const;

    // Called by objects and components; not for game code.
    GameObject* Adopt(std::unique_ptr<GameObject> object);
    void OnComponentActivated(Component* c);
    void OnComponentDeactivated(Component* c);
    RoutineId StartRoutine(Component* owner, const std::string& name, Routine routine);
    void StopRoutines(const Component* owner, const std::string* name, RoutineId id);

private:
    World();
    struct RoutineSlot;
    struct System {
        int id;
        FramePhase phase;
        std::function<void()> fn;
        bool removed;
    };
    void RunSystems(FramePhase phase);
    void RunStarts();
    void RunUpdates(bool late);
    void RunRoutines();
    /// Resumes routines whose awaited task is done; true while some routine awaits a task.
    bool ResumeLandedTaskWaits();
    /// The frame budget's step (see TaskPool::SetFrameBudget).
    void RunTaskWaits(std::chrono::steady_clock::time_point deadline);
    void ResumeSlot(RoutineSlot& slot);
    void FlushDestroyed();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    void Release(GameObject* object);
    void CompactUpdateList();

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::uint64_t sceneGeneration_ = 1;
    struct Lookup {
        std::uint64_t generation;
        Component* found;
        std::function<bool(Component*)> match;
    };
    mutable std::unordered_map<std::type_index, Lookup> lookups_;
    struct LookupAll {
        std::uint64_t generation;
        std::vector<Component*> found;
        std::function<bool(Component*)> match;
    };
    mutable std::unordered_map<std::type_index, LookupAll> allLookups_;
    std::vector<Component*> updateList_;
    size_t updateHoles_ = 0;
    std::vector<Handle<Component>> startQueue_;
    std::vector<Handle<Object>> destroyQueue_;
    std::vector<std::unique_ptr<RoutineSlot>> routines_;
    RoutineId nextRoutineId_ = 1;
    std::vector<std::unique_ptr<System>> systems_;
    std::vector<System*> systemRun_[4];
    int systemDepth_ = 0;
    std::vector<std::function<void()>> clearHooks_;
    int nextSystemId_ = 1;
};

/// Queues an object or component for destruction at the end of the frame.
inline void Destroy(Object* object) {
    World::Get().Destroy(object);
}

}  // namespace engine
