#pragma once
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "base/Delegate.h"
#include "base/TraceArg.h"
#include "engine/Log.h"
#include "engine/Trace.h"

/// A multicast notification: an ordered list of handlers called synchronously on each raise.
///
/// Subscribe appends (a handler subscribed twice is called twice); unsubscribe removes the last
/// equal entry. A raise walks the list as it was when the raise began, so handlers that subscribe
/// or unsubscribe during it change later raises only. Each raise is also traced as an "event"
/// record with the event's name and payload.
template <class... Args>
class Event {
public:
    using Handler = Delegate<Args...>;

    /// An event with no subscribers, traced under the given name.
    explicit Event(std::string name) : name_(std::move(name)), handlers_(std::make_shared<const List>()) {}

    /// The name used in traces and log lines.
    const std::string& name() const { return name_; }
    /// Number of subscribed entries (duplicates counted).
    size_t count() const { return handlers_->size(); }

    /// Adds a handler at the end of the list, even when it is already there.
    void Subscribe(const Handler& handler) {
        auto next = std::make_shared<List>(*handlers_);
        next->push_back(handler);
        handlers_ = std::move(next);
    }
    template <class C>
    void Subscribe(C* object, void (C::*method)(Args...)) {
        Subscribe(Handler(object, method));
    }

    /// Removes the last entry equal to the handler; does nothing when there is none.
    void Unsubscribe(const Handler& handler) {
        for (auto it = handlers_->rbegin(); it != handlers_->rend(); ++it) {
            if (!(*it == handler)) continue;
            auto next = std::make_shared<List>(*handlers_);
            next->erase(next->begin() + (std::distance(it, handlers_->rend()) - 1));
            handlers_ = std::move(next);
            return;
        }
    }
    template <class C>
    void Unsubscribe(C* object, void (C::*method)(Args...)) {
        Unsubscribe(Handler(object, method));
    }

    Event& operator+=(const Handler& handler) {
        Subscribe(handler);
        return *this;
    }
    Event& operator-=(const Handler& handler) {
        Unsubscribe(handler);
        return *this;
    }

    /// Calls every handler in subscription order with the payload, before returning.
    void Raise(Args... args) const {
        if (engine::Trace::Enabled()) {
            if constexpr (sizeof...(Args) == 0) {
                engine::Trace::Record("event", name_, nlohmann::json::array());
            } else {
                engine::Trace::Record("event", name_, nlohmann::json::array({TraceArg(args)...}));
            }
        }
        // The list is immutable: holding it keeps this raise's snapshot whatever handlers change.
        std::shared_ptr<const List> snapshot = handlers_;
        for (const Handler& handler : *snapshot) {
            // A failing handler must not keep the ones after it from hearing the event.
            try {
                handler(args...);
            } catch (const std::exception& e) {
                engine::Log::Error("A handler of " + name_ + " failed: " + e.what());
            } catch (...) {
                engine::Log::Error("A handler of " + name_ + " failed with an unknown error");
            }
        }
    }

private:
    using List = std::vector<Handler>;
    std::string name_;
    std::shared_ptr<const List> handlers_;
};
