#pragma once
#include <algorithm>
#include <functional>
#include <vector>

namespace engine {

/// A list of callbacks run in the order added.
class UiEvent {
public:
    /// Adds a callback run on every Invoke; an empty one is ignored.
    void AddListener(std::function<void()> listener) {
        if (listener) listeners_.push_back({nullptr, std::move(listener)});
    }
    /// Adds a callback that belongs to an owner, so that it can be removed again by that owner.
    void AddListener(const void* owner, std::function<void()> listener) {
        if (listener) listeners_.push_back({owner, std::move(listener)});
    }
    /// Drops the callbacks added for an owner.
    void RemoveListeners(const void* owner) {
        std::erase_if(listeners_, [owner](const Entry& e) { return owner && e.owner == owner; });
    }
    /// Number of callbacks added for an owner.
    std::size_t listenerCount(const void* owner) const {
        return static_cast<std::size_t>(
            std::count_if(listeners_.begin(), listeners_.end(), [owner](const Entry& e) { return e.owner == owner; }));
    }
    /// Drops every callback.
    void RemoveAllListeners() { listeners_.clear(); }
    /// Runs every listener; listeners added meanwhile run from the next call on.
    void Invoke() const {
        auto snapshot = listeners_;
        for (auto& entry : snapshot) entry.fn();
    }
    /// Number of callbacks.
    std::size_t listenerCount() const { return listeners_.size(); }

private:
    struct Entry {
        const void* owner;
        std::function<void()> fn;
    };
    std::vector<Entry> listeners_;
};

}  // namespace engine
