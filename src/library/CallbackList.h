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
    explicit CallbackList(std::string name) : _name(std::move(name)), _list(std::make_shared<const List>()) {}

    /// Appends a callback; returns its id.
    Id Add(Callback callback) {
        auto next = std::make_shared<List>(*_list);
        next->push_back({++_lastId, std::move(callback)});
        _list = std::move(next);
        return _lastId;
    }
    /// Removes the callback added under the id; does nothing for an unknown id.
    void Remove(Id id) {
        auto next = std::make_shared<List>(*_list);
        std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
        _list = std::move(next);
    }
    /// Number of callbacks in the list.
    size_t count() const { return _list->size(); }

    /// Calls every callback in the order added.
    void Raise(Args... args) const {
        std::shared_ptr<const List> snapshot = _list;
        for (const Entry& e : *snapshot) {
            try {
                if (e.callback) e.callback(args...);
            } catch (const std::exception& ex) {
                engine::Log::Error("A callback of " + _name + " failed: " + ex.what());
            } catch (...) {
                engine::Log::Error("A callback of " + _name + " failed with an unknown error");
            }
        }
    }

private:
    struct Entry {
        Id id;
        Callback callback;
    };
    using List = std::vector<Entry>;
    std::string _name;
    std::shared_ptr<const List> _list;
    Id _lastId = 0;
};

}  // namespace library
