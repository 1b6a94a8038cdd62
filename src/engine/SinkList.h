#pragma once
#include <utility>
#include <vector>

namespace engine {

/// Listeners added and removed by id, as the log and the trace keep them. Not locked itself:
/// its owner holds its own lock around every call.
template <class Sink>
class SinkList {
public:
    /// Adds a listener; returns the id that removes it.
    int Add(Sink sink) {
        const int id = nextId_++;
        sinks_.emplace_back(id, std::move(sink));
        return id;
    }
    /// Removes the listener of that id; an unknown id changes nothing.
    void Remove(int id) {
        std::erase_if(sinks_, [id](const auto& entry) { return entry.first == id; });
    }
    bool empty() const { return sinks_.empty(); }
    /// The listeners in the order they were added, to call without the owner's lock.
    std::vector<Sink> Copy() const {
        std::vector<Sink> copy;
        copy.reserve(sinks_.size());
        for (const auto& entry : sinks_) copy.push_back(entry.second);
        return copy;
    }
    /// Calls f with each listener in the order they were added.
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& entry : sinks_) f(entry.second);
    }

private:
    std::vector<std::pair<int, Sink>> sinks_;
    int nextId_ = 1;
};

}  // namespace engine
