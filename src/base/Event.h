#pragma once
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/Delegate.h"
#include "base/TraceArg.h"
#include "engine/Component.h"
#include "engine/Connection.h"
#include "engine/Log.h"
#include "engine/Trace.h"

namespace base {

/// A handler's place on an event, held by whoever listens: releasing it unsubscribes the handler.
using Subscription = engine::Connection;

/// A multicast notification: an ordered list of handlers called synchronously on each raise.
///
/// Subscribe appends (a handler subscribed twice is called twice); unsubscribe removes the last
/// equal entry. A raise walks the list as it was when the raise began, so handlers that subscribe
/// or unsubscribe during it change later raises only. Each raise is also traced as an "event"
/// record with the event's name and payload.
///
/// Connect subscribes and returns the Subscription that unsubscribes the same handler when it is
/// released, exactly as Unsubscribe would (the last equal entry goes). When the receiver is a
/// component, the component owns the subscription: it is released right after the component's
/// next OnDisable, and when the component is freed. Releasing after the event is gone does
/// nothing.
template <class... Args>
class Event {
public:
    using Handler = Delegate<Args...>;

    /// An event with no subscribers, traced under the given name.
    explicit Event(std::string name) : _name(std::move(name)), _list(std::make_shared<List>()) {}
    // Subscriptions point at this event's list: an event is never copied.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// The name used in traces and log lines.
    const std::string& name() const { return _name; }
    /// Number of subscribed entries (duplicates counted).
    size_t count() const { return _list->handlers->size(); }

    /// Adds a handler at the end of the list, even when it is already there.
    void Subscribe(const Handler& handler) { _list->Add(handler); }
    template <class C>
    void Subscribe(C* object, void (C::*method)(Args...)) {
        Subscribe(Handler(object, method));
    }

    /// Removes the last entry equal to the handler; does nothing when there is none.
    void Unsubscribe(const Handler& handler) { _list->Remove(handler); }
    template <class C>
    void Unsubscribe(C* object, void (C::*method)(Args...)) {
        Unsubscribe(Handler(object, method));
    }

    /// Subscribes the handler and returns its subscription; a component receiver owns it.
    template <class C>
    [[nodiscard]] Subscription Connect(C* object, void (C::*method)(Args...)) {
        Handler handler(object, method);
        Subscribe(handler);
        engine::Component* owner = nullptr;
        if constexpr (std::is_base_of_v<engine::Component, C>) owner = object;
        return Subscription(std::make_unique<Unsubscriber>(_list, handler), owner);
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
                engine::Trace::Record("event", _name, nlohmann::json::array());
            } else {
                engine::Trace::Record("event", _name, nlohmann::json::array({TraceArg(args)...}));
            }
        }
        // The list is immutable: holding it keeps this raise's snapshot whatever handlers change.
        std::shared_ptr<const Handlers> snapshot = _list->handlers;
        for (const Handler& handler : *snapshot) {
            // A failing handler must not keep the ones after it from hearing the event.
            try {
                handler(args...);
            } catch (const std::exception& e) {
                engine::Log::Error("A handler of " + _name + " failed: " + e.what());
            } catch (...) {
                engine::Log::Error("A handler of " + _name + " failed with an unknown error");
            }
        }
    }

private:
    using Handlers = std::vector<Handler>;

    // The subscriber list, shared with the subscriptions so that they can outlive the event.
    struct List {
        std::shared_ptr<const Handlers> handlers = std::make_shared<const Handlers>();

        void Add(const Handler& handler) {
            auto next = std::make_shared<Handlers>(*handlers);
            next->push_back(handler);
            handlers = std::move(next);
        }
        void Remove(const Handler& handler) {
            for (auto it = handlers->rbegin(); it != handlers->rend(); ++it) {
                if (!(*it == handler)) continue;
                auto next = std::make_shared<Handlers>(*handlers);
                next->erase(next->begin() + (std::distance(it, handlers->rend()) - 1));
                handlers = std::move(next);
                return;
            }
        }
    };

    // What a subscription undoes: the same removal as Unsubscribe, while the event exists.
    class Unsubscriber final : public engine::Connection::Link {
    public:
        Unsubscriber(const std::shared_ptr<List>& list, const Handler& handler) : _list(list), _handler(handler) {}
        void Undo() override {
            if (std::shared_ptr<List> list = _list.lock()) list->Remove(_handler);
        }

    private:
        std::weak_ptr<List> _list;
        Handler _handler;
    };

    std::string _name;
    std::shared_ptr<List> _list;
};

}  // namespace base
