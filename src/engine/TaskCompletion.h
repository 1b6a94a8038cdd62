#pragma once
#include <exception>
#include <memory>
#include <utility>

#include "engine/Tasks.h"

namespace engine {

/// A task finished by hand rather than by a worker job: for work that runs in steps, some on
/// workers and some in main-thread continuations. Waiters resume on the main thread.
template <class T>
class TaskCompletion {
public:
    TaskCompletion() : state_(std::make_shared<detail::TaskState<T>>()) {}

    /// The task that this completion finishes.
    Task<T> task() const { return Task<T>(state_); }

    /// Finishes the task with a value (once).
    template <class... V>
    void SetResult(V&&... value) {
        state_->value.emplace(std::forward<V>(value)...);
        Finish();
    }
    /// Finishes the task with an error (once).
    void SetError(std::exception_ptr error) {
        state_->error = std::move(error);
        Finish();
    }

private:
    void Finish() {
        state_->done.store(true, std::memory_order_release);
        TaskPool::Complete(state_);
    }
    std::shared_ptr<detail::TaskState<T>> state_;
};

}  // namespace engine
