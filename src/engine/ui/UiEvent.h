#pragma once
#include <functional>
#include <vector>

namespace engine {

/// A list of callbacks run in the order added.
class UiEvent {
public:
    /// Adds a callback run on every Invoke; an empty one is ignored.
    void AddListener(std::function<void()> listener) {
        if (listener) listeners_.push_back(std::move(listener));
    }
    /// Drops every callback.
    void RemoveAllListeners() { listeners_.clear(); }
    /// Runs every listener; listeners added meanwhile run from the next call on.
    void Invoke() const {
        auto snapshot = listeners_;
        for (auto& listener : snapshot) listener();
    }
    /// Number of callbacks.
    std::size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
