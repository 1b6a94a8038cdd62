/*
 * Owns the live objects and drives them through one frame after another. Frame runs the steps in a
 * fixed order: task results, clock, Start, Update, routines, late updates, destruction, scene
 * switch, end-of-frame systems. Game callbacks may create, disable or destroy things at nearly any
 * point, so the lists they touch are not shrunk under a walk: entries are nulled or flagged, and
 * erased once the walk is over. Destruction is queued by Destroy and carried out by
 * FlushDestroyed. Type lookups are remembered and compared against a generation counter that
 * object and component changes advance.
 */
#include "engine/World.h"

#include <algorithm>
#include <chrono>

#include "engine/Log.h"
#include "engine/Scenes.h"
#include "engine/Tasks.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {

// One started coroutine. The slot owns the coroutine frame behind the handle, and it lives on the
// heap so that references to it survive growth of routines_.
struct World::RoutineSlot {
    RoutineId id = 0;
    Component* owner = nullptr;
    std::string name;
    Routine::Handle handle;
    // Set while the coroutine body is on the call stack. Its frame must not be destroyed then, so
    // StopRoutines only sets stopRequested.
    bool running = false;
    bool stopRequested = false;
    // Once true, the handle has been destroyed and must not be used. The slot itself stays until
    // the next sweep.
    bool finished = false;
};

namespace {
std::chrono::steady_clock::time_point SecondsAfter(std::chrono::steady_clock::time_point start, double seconds) {
    // The cast is needed because fractional seconds do not convert implicitly to the clock's whole
    // ticks. With nanosecond ticks, 0.5 becomes 500,000,000.
    return start +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}
}  // namespace

// Defaulted here, where RoutineSlot is complete: the constructor must be able to destroy
// routines_, and that needs the full type.
World::World() = default;

World& World::Get() {
    static World world;
    return world;
}

void World::Frame(double realDelta) {
    // Taken before any work, so the cooperative budget and the frame budget both count from the
    // start of the frame, not from the step that uses them.
    const auto frameStart = std::chrono::steady_clock::now();
    // 1. Platform poll happens in the runner; continuations of finished tasks run here. A
    // cooperative pool first runs queued jobs for its share of the frame.
    if (!TaskPool::waitEachFrame() && TaskPool::cooperative())
        TaskPool::RunQueuedJobs(SecondsAfter(frameStart, TaskPool::cooperativeBudget()));
    // The two modes differ in whether the frame waits for the pool to go idle or only picks up
    // what has already finished.
    if (TaskPool::waitEachFrame())
        TaskPool::WaitIdle();
    else
        TaskPool::RunContinuations();
    RunSystems(FramePhase::Poll);
    // 2. Clocks.
    Time::Advance(realDelta);
    // 3. First-frame calls.
    RunStarts();
    RunSystems(FramePhase::BeforeUpdate);
    // 4. Per-frame calls.
    RunUpdates(false);
    // 5. Routines.
    RunRoutines();
    // 5b. With a frame budget, routines whose awaited task lands within it resume again.
    if (const double budget = TaskPool::frameBudget(); budget > 0.0) RunTaskWaits(SecondsAfter(frameStart, budget));
    // 6. Tweens and delayed calls, then late per-frame calls.
    RunSystems(FramePhase::AfterRoutines);
    RunUpdates(true);
    // 7. Deferred destruction, then a pending scene switch.
    FlushDestroyed();
    // Runs after the first flush, so objects destroyed during this frame are gone before the scene
    // changes.
    Scenes::ApplyPending();
    // Catches whatever was queued during the scene switch, so it is gone before the end-of-frame
    // systems run.
    FlushDestroyed();
    // Indices may shift here because no update pass of this frame is under way.
    CompactUpdateList();
    // 8. Render, present, mix.
    RunSystems(FramePhase::EndOfFrame);
}

GameObject* World::Adopt(std::unique_ptr<GameObject> object) {
    MarkSceneChanged();
    // The index equals the slot about to be filled, which lets Release find the object without a
    // search.
    object->worldIndex_ = objects_.size();
    objects_.push_back(std::move(object));
    return objects_.back().get();
}

void World::OnComponentActivated(Component* c) {
    // Only components whose class has an Update or LateUpdate are walked each frame.
    if (c->receivesCalls_ && (c->hasUpdate_ || c->hasLateUpdate_) && c->updateIndex_ < 0) {
        // An index of -1 means the component is not in the list, so a repeated activation cannot
        // add it twice.
        c->updateIndex_ = static_cast<long long>(updateList_.size());
        updateList_.push_back(c);
    }
    if (c->receivesCalls_ && !c->started_ && !c->startQueued_) {
        // The flag keeps a component that is switched off and on again before its Start from being
        // queued twice.
        c->startQueued_ = true;
        startQueue_.emplace_back(c);
    }
}

void World::OnComponentDeactivated(Component* c) {
    if (c->updateIndex_ >= 0) {
        // Leaves a hole instead of erasing, since RunUpdates may be walking this list by index and
        // erasing would make it skip a component.
        updateList_[static_cast<size_t>(c->updateIndex_)] = nullptr;
        c->updateIndex_ = -1;
        ++updateHoles_;
    }
    // Routines end when the object stops being active, not when a component is merely disabled.
    if (!c->gameObject_ || !c->gameObject_->activeInHierarchy()) StopRoutines(c, nullptr, 0);
}

void World::CompactUpdateList() {
    if (updateHoles_ == 0) return;
    size_t out = 0;
    // Packs in place and keeps the order. For example [A, null, B] becomes [A, B], with B's index
    // going from 2 to 1. The write position never passes the read position, so no unread entry is
    // overwritten.
    for (Component* c : updateList_) {
        if (!c) continue;
        c->updateIndex_ = static_cast<long long>(out);
        updateList_[out++] = c;
    }
    updateList_.resize(out);
    updateHoles_ = 0;
}

size_t World::updatingCount() const {
    return updateList_.size() - updateHoles_;
}

void World::RunStarts() {
    std::vector<Handle<Component>> queue;
    // Swapping empties the member queue first, so components activated by a Start call are queued
    // for the next frame's pass.
    queue.swap(startQueue_);
    for (auto& h : queue) {
        Component* c = h.get();
        if (!c) continue;
        // Cleared even when Start is not called. A component disabled before its turn can then be
        // queued again at its next activation.
        c->startQueued_ = false;
        if (c->onEnableCalled_ && !c->started_) {
            c->started_ = true;
            c->Start();
        }
    }
}

void World::RunUpdates(bool late) {
    // Components activated during this pass are appended past n and wait for their Start.
    size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        // The entry is null when a component called earlier in this pass deactivated this one.
        if (!c || !c->started_) continue;
        if (late) {
            if (c->hasLateUpdate_) c->LateUpdate();
        } else if (c->hasUpdate_) {
            c->Update();
        }
    }
}

// Starts a routine and runs it at once, up to its first suspension, before returning. The result
// is 0 when nothing was started; real ids begin at 1.
RoutineId World::StartRoutine(Component* owner, const std::string& name, Routine routine) {
    if (!routine) return 0;
    if (!owner || !owner->gameObject_ || !owner->gameObject_->activeInHierarchy() || !owner->alive()) {
        Log::Warning("Coroutine '" + name + "' couldn't be started because its object is inactive");
        return 0;
    }
    auto slot = std::make_unique<RoutineSlot>();
    slot->id = nextRoutineId_++;
    slot->owner = owner;
    slot->name = name;
    // Ownership of the coroutine frame passes to the slot, so from here ResumeSlot, StopRoutines
    // or Clear must destroy it.
    slot->handle = routine.Release();
    RoutineSlot& ref = *slot;
    routines_.push_back(std::move(slot));
    // Copied before the resume, so the return value does not depend on the slot afterwards.
    RoutineId id = ref.id;
    ResumeSlot(ref);
    return id;
}

void World::ResumeSlot(RoutineSlot& slot) {
    slot.running = true;
    slot.handle.resume();
    slot.running = false;
    // Covers both a body that ran to its end and one that was asked to stop while it ran. Either
    // way it is now suspended, which is the state in which a coroutine may be destroyed.
    if (slot.handle.done() || slot.stopRequested) {
        slot.handle.destroy();
        slot.finished = true;
    }
}

// A null name and an id of 0 act as wildcards, so (c, nullptr, 0) stops every routine of c.
// Finished slots stay in the vector, which keeps the indices of a walk in progress valid.
void World::StopRoutines(const Component* owner, const std::string* name, RoutineId id) {
    for (auto& s : routines_) {
        if (s->finished || s->owner != owner) continue;
        if (name && s->name != *name) continue;
        if (id != 0 && s->id != id) continue;
        if (s->running) {
            // A routine that stops itself ends when it next suspends.
            s->stopRequested = true;
        } else {
            s->handle.destroy();
            s->finished = true;
        }
    }
}

size_t World::routineCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](auto& s) { return !s->finished; }));
}

void World::RunRoutines() {
    const long long frame = Time::frameCount();
    // Absorbs rounding in the summed clock: a wait until 2.0 is already due at 1.9999995 instead
    // of slipping a whole frame.
    constexpr double kEpsilon = 1e-6;
    // Routines started by a resumed one land past n. They have already run to their first
    // suspension and are next looked at in a later pass.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineSlot& slot = *routines_[i];
        if (slot.finished || slot.running) continue;
        RoutineWait& w = slot.handle.promise().wait;
        // A wait is not tested in the frame that made it: one begun in frame 12 is first
        // considered in frame 13.
        if (frame <= w.sinceFrame) continue;
        bool due = false;
        switch (w.kind) {
            case RoutineWait::Kind::None:
            case RoutineWait::Kind::NextFrame:
                due = true;
                break;
            case RoutineWait::Kind::Seconds:
                // Measured on the game clock, while RealSeconds below uses the real-time clock.
                due = Time::timeExact() + kEpsilon >= w.until;
                break;
            case RoutineWait::Kind::RealSeconds:
                due = Time::realtimeSinceStartup() + kEpsilon >= w.until;
                break;
            case RoutineWait::Kind::Condition:
            case RoutineWait::Kind::Task:
                due = !w.condition || w.condition();
                break;
        }
        // The condition itself may have stopped this routine.
        if (due && !slot.finished) ResumeSlot(slot);
    }
    // Erased only after the walk, because slots are addressed by index above.
    std::erase_if(routines_, [](const std::unique_ptr<RoutineSlot>& s) { return s->finished; });
}

bool World::ResumeLandedTaskWaits() {
    // One pass in routine order, as the routine step: routines started meanwhile wait for the next.
    bool waiting = false;
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineSlot& slot = *routines_[i];
        if (slot.finished || slot.running) continue;
        RoutineWait& w = slot.handle.promise().wait;
        // Other kinds of wait belong to RunRoutines. There is no sinceFrame test here, so a task
        // awaited earlier in this same frame can resume its routine before the frame ends.
        if (w.kind != RoutineWait::Kind::Task) continue;
        if (w.condition()) ResumeSlot(slot);
        // Resumed, it may await its next task; that one lands in a later pass at the earliest.
        if (!slot.finished && slot.handle.promise().wait.kind == RoutineWait::Kind::Task) waiting = true;
    }
    return waiting;
}

void World::RunTaskWaits(std::chrono::steady_clock::time_point deadline) {
    // Waits for results only while some routine awaits a task and the workers have work.
    while (std::chrono::steady_clock::now() < deadline && ResumeLandedTaskWaits()) {
        // The pass in the loop condition comes first, so results that have already landed are used
        // before any waiting. Continuations run before the next pass looks at the conditions
        // again.
        if (!TaskPool::WaitForFinished(deadline)) break;
        TaskPool::RunContinuations();
    }
    // Routines that ended in these extra passes came after RunRoutines had done its own sweep.
    std::erase_if(routines_, [](const std::unique_ptr<RoutineSlot>& s) { return s->finished; });
}

int World::AddSystem(FramePhase phase, std::function<void()> fn) {
    int id = nextSystemId_++;
    // Held by pointer so that the address stays the same when systems_ grows while RunSystems
    // holds a snapshot.
    systems_.push_back(std::make_unique<System>(System{id, phase, std::move(fn), false}));
    return id;
}

void World::RemoveSystem(int id) {
    for (auto& s : systems_)
        if (s->id == id) s->removed = true;
    // While any phase is running, the entry is only flagged, since a snapshot may still point to
    // it. The outermost RunSystems erases it later.
    if (systemDepth_ == 0) std::erase_if(systems_, [](const std::unique_ptr<System>& s) { return s->removed; });
}

void World::RunSystems(FramePhase phase) {
    // Systems may add or remove systems while they run: walk a snapshot of stable pointers, kept
    // in a reused buffer so that the frame allocates nothing, and erase removed ones afterwards.
    std::vector<System*>& run = systemRun_[static_cast<size_t>(phase)];
    // Each phase has its own buffer, so a system that triggers another phase does not overwrite
    // the list being walked.
    run.clear();
    for (auto& s : systems_)
        if (s->phase == phase && !s->removed) run.push_back(s.get());
    ++systemDepth_;
    // Tested again because an earlier system in this snapshot may have removed this one. Systems
    // added meanwhile are not in the snapshot and wait for the phase's next run.
    for (size_t i = 0; i < run.size(); ++i)
        if (!run[i]->removed) run[i]->fn();
    --systemDepth_;
    if (systemDepth_ == 0) std::erase_if(systems_, [](const std::unique_ptr<System>& s) { return s->removed; });
}

// Only queues; the object stays usable until FlushDestroyed. The destroyQueued_ flags make
// repeated calls harmless, so each object enters the queue once.
void World::Destroy(Object* object) {
    if (!object || !object->alive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->destroyQueued_) return;
        go->destroyQueued_ = true;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->destroyQueued_) return;
        // The rest of the world relies on every object having a transform; DestroyNow, for one,
        // reaches the hierarchy through it.
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("A transform cannot be destroyed on its own; destroy its object instead");
            return;
        }
        c->destroyQueued_ = true;
    } else {
        Log::Warning("Destroy: '" + object->name() + "' is not an object of a scene");
        return;
    }
    destroyQueue_.emplace_back(object);
}

void World::FlushDestroyed() {
    // OnDestroy calls may queue further destruction: keep going until the queue is empty.
    while (!destroyQueue_.empty()) {
        std::vector<Handle<Object>> queue;
        queue.swap(destroyQueue_);
        for (auto& h : queue) {
            Object* o = h.get();
            // Happens when a parent and its child were both queued: destroying the parent has
            // already taken the child along.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyComponentNow(c);
            }
        }
    }
}

void World::DestroyComponentNow(Component* c) {
    if (!c->alive()) return;
    if (c->onEnableCalled_) {
        // Cleared before the callbacks, so the component already counts as disabled while they
        // run.
        c->onEnableCalled_ = false;
        OnComponentDeactivated(c);
        c->Disable();
    }
    // OnDestroy is paired with waking: a component that never awoke does not get the call.
    if (c->awoken_) c->OnDestroy();
    // Needed although deactivation came first: OnComponentDeactivated leaves routines running when
    // the object itself is still active, and OnDestroy may have started new ones.
    StopRoutines(c, nullptr, 0);
    c->MarkDestroyed();
    MarkSceneChanged();
    // Comes last, as nothing may use c once its object has let go of it.
    if (c->gameObject_) c->gameObject_->RemoveComponent(c);
}

namespace {
// Appends a parent before its children, depth first, which is the order in which OnDestroy is
// called.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform()->children()) CollectSubtree(child->gameObject(), out);
}
}  // namespace

void World::DestroyNow(GameObject* object) {
    if (!object->alive()) return;
    // Deactivation calls first, for the whole subtree in hierarchy order.
    object->RefreshActive(false);
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    // Collected as handles before any call, because one OnDestroy may remove components that are
    // still waiting for theirs.
    std::vector<Handle<Component>> toNotify;
    for (GameObject* go : subtree)
        for (auto& c : go->components_)
            if (c->awoken_ && c->alive()) toNotify.emplace_back(c.get());
    for (auto& h : toNotify)
        if (Component* c = h.get()) c->OnDestroy();
    // OnDestroy may have moved objects: take the subtree again before freeing it.
    subtree.clear();
    CollectSubtree(object, subtree);
    // Must precede clearing parent_, through which it reaches the old parent's version counter.
    object->transform()->NotePlacementChanged();
    if (Transform* p = object->transform()->parent()) std::erase(p->children_, object->transform());
    object->transform()->parent_ = nullptr;
    // Marks the whole subtree before any of it is freed. Components still enabled here, for
    // instance switched on by an OnDestroy, are taken off the update list so that no pointer to
    // freed memory stays there. They get no further callback.
    for (GameObject* go : subtree) {
        for (auto& c : go->components_) {
            StopRoutines(c.get(), nullptr, 0);
            if (c->onEnableCalled_) {
                c->onEnableCalled_ = false;
                OnComponentDeactivated(c.get());
            }
            c->MarkDestroyed();
        }
        go->MarkDestroyed();
    }
    MarkSceneChanged();
    for (GameObject* go : subtree) Release(go);
}

void World::Release(GameObject* object) {
    MarkSceneChanged();
    size_t i = object->worldIndex_;
    // Ignores an object that is not at its recorded slot, so nothing else is freed by mistake.
    if (i >= objects_.size() || objects_[i].get() != object) return;
    // Destruction order between unrelated objects is not kept: swap with the last one.
    if (i + 1 != objects_.size()) {
        // With five objects, releasing the one at index 1 moves the object from index 4 there and
        // sets its worldIndex_ to 1. The pop then frees the released one.
        std::swap(objects_[i], objects_.back());
        objects_[i]->worldIndex_ = i;
    }
    objects_.pop_back();
}

void World::UnloadSceneObjects() {
    // Only the root's persistent flag counts: children share the fate of their root whatever their
    // own flag says. Handles are used because destroying one root may also remove another.
    std::vector<Handle<GameObject>> roots;
    for (auto& o : objects_)
        if (!o->transform()->parent() && !o->persistent_) roots.emplace_back(o.get());
    for (auto& h : roots)
        if (GameObject* go = h.get()) DestroyNow(go);
    FlushDestroyed();
}

void World::Clear() {
    std::vector<Handle<GameObject>> roots;
    for (auto& o : objects_)
        if (!o->transform()->parent()) roots.emplace_back(o.get());
    for (auto& h : roots)
        if (GameObject* go = h.get()) DestroyNow(go);
    FlushDestroyed();
    // Objects created by OnDestroy calls during the shutdown go as well.
    while (!objects_.empty()) {
        GameObject* go = objects_.back().get();
        while (go->transform()->parent()) go = go->transform()->parent()->gameObject();
        // The climb to the root above makes each round remove a whole tree, not just a branch of
        // it.
        DestroyNow(go);
    }
    destroyQueue_.clear();
    startQueue_.clear();
    for (auto& s : routines_)
        if (!s->finished && !s->running) s->handle.destroy();
    routines_.clear();
    updateList_.clear();
    updateHoles_ = 0;
    // Hooks run last, when the objects are gone and the lists are empty. Systems and hooks stay
    // registered, so the world can be filled again.
    for (auto& hook : clearHooks_) hook();
}

void World::AddClearHook(std::function<void()> fn) {
    clearHooks_.push_back(std::move(fn));
}

void World::NotifyQuit() {
    // Inactive objects are included. Handles let a callback destroy components that have not been
    // reached yet.
    std::vector<Handle<Component>> all;
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->awoken_ && c->alive()) all.emplace_back(c.get());
    for (auto& h : all)
        if (Component* c = h.get()) c->OnApplicationQuit();
}

Component* World::FindFirstOfType(std::type_index type, const std::function<bool(Component*)>& match) const {
    auto it = lookups_.find(type);
    // A remembered null is a valid answer too, which spares a scan for types the scene lacks. The
    // key is the type alone, so callers must pass the same predicate for the same type.
    if (it != lookups_.end() && it->second.generation == sceneGeneration_) return it->second.found;
    Component* found = FindFirst(match);
    lookups_[type] = {sceneGeneration_, found, match};
    return found;
}

void World::MarkActiveChanged(const GameObject& object) {
    // A lookup none of whose matches is on this object finds the same components as before.
    auto matchesHere = [&object](const std::function<bool(Component*)>& match) {
        // Without a stored predicate the entry cannot be ruled out, so it is dropped.
        if (!match) return true;
        for (auto& c : object.components())
            if (c->alive() && match(c.get())) return true;
        return false;
    };
    // Generation 0 marks an entry as stale, since sceneGeneration_ starts at 1 and counts up.
    // Entries from older generations are skipped because they are stale already.
    for (auto& [type, entry] : lookups_)
        if (entry.generation == sceneGeneration_ && matchesHere(entry.match)) entry.generation = 0;
    for (auto& [type, entry] : allLookups_)
        if (entry.generation == sceneGeneration_ && matchesHere(entry.match)) entry.generation = 0;
}

// The returned reference points into the cache. A later call for the same type may refill it after
// a change, so copy the list before running code that alters the scene.
const std::vector<Component*>& World::FindAllOfType(std::type_index type,
                                                    const std::function<bool(Component*)>& match) const {
    // A type asked for the first time gets an entry with generation 0, which the next test treats
    // as stale.
    LookupAll& entry = allLookups_[type];
    if (entry.generation == sceneGeneration_ && entry.generation != 0) return entry.found;
    entry.generation = sceneGeneration_;
    entry.match = match;
    entry.found.clear();
    ForEachActive([&](Component* c) {
        if (match(c)) entry.found.push_back(c);
    });
    return entry.found;
}

// Scans without caching. With several matches the answer follows the order of objects_, which
// Release can change.
Component* World::FindFirst(const std::function<bool(Component*)>& match) const {
    for (auto& o : objects_) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components_)
            if (c->alive() && match(c.get())) return c.get();
    }
    return nullptr;
}

GameObject* World::FindObject(const std::string& name) const {
    // A linear scan with an exact name comparison on each call, so a result needed every frame is
    // better kept by the caller.
    for (auto& o : objects_)
        if (o->activeInHierarchy() && o->name() == name) return o.get();
    return nullptr;
}

}  // namespace engine
