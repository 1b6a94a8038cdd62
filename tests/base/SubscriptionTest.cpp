/*
 * Checks how long a Subscription keeps a handler on its event, and in which order handlers are
 * called. Most tests raise the shared OnPlayerStartEvent and compare the tags its listeners append
 * to one list, so the list shows both who heard the event and in what order. Listener is tied to
 * its component's enabled state, while Plain depends on the Subscription objects alone. Since the
 * event is shared, the checks on its count need each test to leave no handler behind.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "base/EventManager.h"

using namespace base;
using namespace engine;

namespace {
using Calls = std::vector<std::string>;

// A component that listens to the start event while it is enabled and can act inside the call.
class Listener : public Component {
public:
    Listener(Calls* calls, std::string tag) : calls_(calls), tag_(std::move(tag)) {}
    // There is no matching OnDisable: the handler is expected to go by itself when the component
    // is disabled, and enabling connects a new one.
    void OnEnable() override { start = EventManager::OnPlayerStartEvent.Connect(this, &Listener::OnStart); }
    void OnStart() {
        // The tag is written before the hook runs, so a listener that releases itself inside the
        // call is still recorded.
        calls_->push_back(tag_);
        if (inside) inside(*this);
    }
    Subscription start;
    std::function<void(Listener&)> inside;

private:
    Calls* calls_;
    std::string tag_;
};

// Not a component: its subscriptions last as long as it keeps them.
struct Plain {
    Calls* calls;
    void OnStart() { calls->push_back("plain"); }
};
}  // namespace

class SubscriptionTest : public TestWorld {
protected:
    Calls calls;
    Listener* Add(const std::string& tag) { return Create(tag)->AddComponent<Listener>(&calls, tag); }
    Calls Raise() {
        // Each returned list covers one raise, not the calls collected before it.
        calls.clear();
        EventManager::DOPlayerStartEvent();
        return calls;
    }
    static size_t Count() { return EventManager::OnPlayerStartEvent.count(); }
};

TEST_F(SubscriptionTest, DisablingDropsTheHandlerAndEnablingAgainSubscribesItOnceAtTheEnd) {
    Listener* a = Add("a");
    Listener* b = Add("b");
    EXPECT_EQ(Raise(), (Calls{"a", "b"}));

    a->SetEnabled(false);
    EXPECT_EQ(Raise(), Calls{"b"});
    a->SetEnabled(true);
    // Enabling adds a new entry at the end instead of restoring the old place, so the order a, b
    // becomes b, a.
    EXPECT_EQ(Raise(), (Calls{"b", "a"}));

    b->gameObject()->SetActive(false);
    EXPECT_EQ(Raise(), Calls{"a"});
    EXPECT_EQ(Count(), 1u);
}

TEST_F(SubscriptionTest, DestroyingTheComponentDropsItsHandlerAtTheEndOfTheFrame) {
    Listener* a = Add("a");
    Add("b");
    Destroy(a->gameObject());
    // Destruction is deferred: until then the component still hears the event.
    EXPECT_EQ(Raise(), (Calls{"a", "b"}));
    Step();
    EXPECT_EQ(Raise(), Calls{"b"});
    EXPECT_EQ(Count(), 1u);
}

TEST_F(SubscriptionTest, ReleasingInsideARaiseKeepsThatRaiseWholeAndMissesTheNextOne) {
    Listener* a = Add("a");
    Listener* b = Add("b");
    Listener* c = Add("c");
    // b drops its own handler while the event is still going through its list; c, which comes
    // after it, must not be skipped.
    b->inside = [](Listener& self) { self.start.Release(); };
    EXPECT_EQ(Raise(), (Calls{"a", "b", "c"}));
    EXPECT_EQ(Raise(), (Calls{"a", "c"}));

    // A listener switched off by another during a raise still hears that raise.
    a->inside = [c](Listener&) { c->SetEnabled(false); };
    EXPECT_EQ(Raise(), (Calls{"a", "c"}));
    EXPECT_EQ(Raise(), Calls{"a"});
}

TEST_F(SubscriptionTest, DoubleReleaseRemovesOneEntryOnlyAndTheLastEqualOneGoes) {
    Plain plain{&calls};
    auto& event = EventManager::OnPlayerStartEvent;
    Subscription first = event.Connect(&plain, &Plain::OnStart);
    Listener* a = Add("a");
    Subscription second = event.Connect(&plain, &Plain::OnStart);
    EXPECT_EQ(Raise(), (Calls{"plain", "a", "plain"}));

    // The same removal as Unsubscribe: the last equal entry, once.
    first.Release();
    first.Release();
    EXPECT_EQ(Raise(), (Calls{"plain", "a"}));
    second.Release();
    EXPECT_EQ(Raise(), Calls{"a"});
    a->SetEnabled(false);
    EXPECT_EQ(Count(), 0u);
}

TEST_F(SubscriptionTest, MovedSubscriptionReleasesOnceAndTheMovedFromOneNothing) {
    Plain plain{&calls};
    Subscription moved;
    {
        Subscription s = EventManager::OnPlayerStartEvent.Connect(&plain, &Plain::OnStart);
        // Ownership leaves s before the block ends, so its destructor has nothing to release and
        // the handler stays.
        moved = std::move(s);
    }
    EXPECT_EQ(Raise(), Calls{"plain"});
    Subscription again(std::move(moved));
    // The handler now belongs to again, so releasing the emptied object must change nothing.
    moved.Release();
    EXPECT_EQ(Raise(), Calls{"plain"});
    again.Release();
    EXPECT_EQ(Raise(), Calls{});
}

TEST_F(SubscriptionTest, SubscriptionMayOutliveItsEvent) {
    Plain plain{&calls};
    Subscription kept;
    {
        Event<> local("local");
        kept = local.Connect(&plain, &Plain::OnStart);
        local.Raise();
        EXPECT_EQ(local.count(), 1u);
    }
    // The event is already destroyed here, so the release must not reach into it. The one recorded
    // call comes from the raise inside the block.
    kept.Release();
    EXPECT_EQ(calls, Calls{"plain"});
}
