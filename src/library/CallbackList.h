#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace library {

/// A public list of callbacks that shared library objects raise (`Loaded`, `SelectedNewSong`,
/// `LoadingScene`). Subscribers add and remove their own callbacks; raising an empty list does
/// nothing.
///
/// A raise walks the list as it was when the raise began, so callbacks added or removed during
/// it count from the next raise. A callback that throws is logged as an error and the ones after
/// it still run. Main thread only.
template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;
    /// Names one added callback, for Remove (0 is never used).
    using Id = std::uint64_t;

    /// A list whose failures are logged under the given name.
    explicit CallbackList(std::string name) : name_(std::move(name)), list_(std::make_shared<const List>()) {}

    /// Appends a callback; returns its id.
    Id Add(Callback callback) {
        auto next = std::make_shared<List>(*list_);
        next->push_back({++lastId_, std::move(callback)});
        list_ = std::move(next);
        return lastId_;
    }
    /// Removes the callback added under the id; does nothing for an unknown id.
    void Remove(Id id) {
        auto next = std::make_shared<List>(*list_);
        std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
        list_ = std::move(next);
    }
    /// Number of callbacks in the list.
    size_t count() const { return list_->size(); }

    /// Calls every callback in the order added.
    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = list_;
        for (const Entry& e : *snapshot) {
            try {
                if (e.callback) e.callback(args...);
            } catch (const std::exception& ex) {
                engine::Log::Error("A callback of " + name_ + " failed: " + ex.what());
            } catch (...) {
                engine::Log::Error("A callback of " + name_ + " failed with an unknown error");
            }
        }
    }

private:
    struct Entry {
        Id id;
        Callback callback;
    };
    using List = std::vector<Entry>;
    std::string name_;
    std::shared_ptr<const List> list_;
    Id lastId_ = 0;
};

}  // namespace library
