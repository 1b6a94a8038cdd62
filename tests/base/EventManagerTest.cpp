/*
 * Pins down the rules of the event bus, using the player start event as the example: order of
 * calls, changes to the subscriber list during a raise, duplicates, and handlers that throw.
 * Receivers append their tags to one shared list, and Raise empties it, raises the event and
 * returns it, so a test compares whole call sequences.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "base/EventManager.h"
#include "engine/Scenes.h"
#include "engine/Time.h"

using namespace base;
using namespace engine;

namespace {
using Calls = std::vector<std::string>;

// A receiver of the start event that appends its tag on every call and can act inside the call.
class Receiver {
public:
    Receiver(Calls* calls, std::string tag) : calls_(calls), tag_(std::move(tag)) {}
    ~Receiver() {
        // The bus outlives the test: leave nothing of this receiver behind, even after a failure.
        Drop(&Receiver::OnStart);
        Drop(&Receiver::OnOther);
    }
    // The bus knows a receiver by its address, so a copy would not be subscribed.
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

    void OnStart() {
        // Noted before the inner action, so a call that throws still shows up in the list.
        calls_->push_back(tag_);
        if (inside) inside(*this);
    }
    void OnOther() { calls_->push_back(tag_ + ".other"); }
    std::function<void(Receiver&)> inside;

private:
    void Drop(void (Receiver::*method)()) {
        auto& event = EventManager::OnPlayerStartEvent;
        // One Unsubscribe removes at most one entry, so this repeats until the count stops
        // falling. Starting at count + 1 guarantees a first pass. With two entries of this method
        // and one other, the count goes 3, 2, 1, and a pass that removes nothing ends the loop.
        for (size_t before = event.count() + 1; event.count() < before;) {
            before = event.count();
            event.Unsubscribe(this, method);
        }
    }
    Calls* calls_;
    std::string tag_;
};

}  // namespace

class EventBusTest : public TestWorld {
protected:
    // Receivers keep a pointer to this list; being locals of the test body, they are gone before
    // it is.
    Calls calls;
    static void Subscribe(Receiver& r) { EventManager::OnPlayerStartEvent.Subscribe(&r, &Receiver::OnStart); }
    static void Unsubscribe(Receiver& r) { EventManager::OnPlayerStartEvent.Unsubscribe(&r, &Receiver::OnStart); }
    Calls Raise() {
        calls.clear();
        EventManager::DOPlayerStartEvent();
        return calls;
    }
};

TEST_F(EventBusTest, HandlerUnsubscribingItselfDoesNotStopTheRaiseAndMissesTheNextOne) {
    Receiver a(&calls, "a"), b(&calls, "b"), c(&calls, "c");
    // The middle one of three leaves during its own call, which would show up as a missing "c" if
    // the removal shifted the running raise.
    b.inside = [](Receiver& self) { Unsubscribe(self); };
    Subscribe(a);
    Subscribe(b);
    Subscribe(c);

    EXPECT_EQ(Raise(), (Calls{"a", "b", "c"}));
    EXPECT_EQ(Raise(), (Calls{"a", "c"}));
}

TEST_F(EventBusTest, HandlerSubscribedDuringARaiseHearsOnlyLaterRaises) {
    Receiver a(&calls, "a"), b(&calls, "b"), late(&calls, "late");
    a.inside = [&late](Receiver& self) {
        Subscribe(late);
        // Cleared after the first call, or the second raise would subscribe the late receiver
        // again.
        self.inside = nullptr;
    };
    Subscribe(a);
    Subscribe(b);

    EXPECT_EQ(Raise(), (Calls{"a", "b"}));
    EXPECT_EQ(Raise(), (Calls{"a", "b", "late"}));
}

TEST_F(EventBusTest, DuplicateSubscriptionIsCalledTwiceAndOneUnsubscribeLeavesOneCall) {
    Receiver a(&calls, "a");
    Subscribe(a);
    Subscribe(a);
    EXPECT_EQ(Raise(), (Calls{"a", "a"}));

    // Subscriptions are counted, not merged, so each one needs an Unsubscribe of its own.
    Unsubscribe(a);
    EXPECT_EQ(Raise(), (Calls{"a"}));
    Unsubscribe(a);
    EXPECT_EQ(Raise(), Calls{});
}

TEST_F(EventBusTest, UnsubscribeRemovesTheLastEqualEntry) {
    Receiver x(&calls, "x"), y(&calls, "y");
    Subscribe(x);
    Subscribe(y);
    Subscribe(x);

    // From x, y, x the last x goes and leaves x, y; removing the first would have left y, x.
    Unsubscribe(x);
    EXPECT_EQ(Raise(), (Calls{"x", "y"}));
}

TEST_F(EventBusTest, SubscriberIsTheObjectAndMethodPair) {
    Receiver a(&calls, "a"), b(&calls, "b"), stranger(&calls, "stranger");
    auto& event = EventManager::OnPlayerStartEvent;
    event.Subscribe(&a, &Receiver::OnStart);
    event.Subscribe(&a, &Receiver::OnOther);
    event.Subscribe(&b, &Receiver::OnStart);

    // Same method on another object, another method on the same object, and an object never
    // subscribed: each removes only its own entry, or nothing.
    event.Unsubscribe(&stranger, &Receiver::OnStart);
    EXPECT_EQ(Raise(), (Calls{"a", "a.other", "b"}));
    event.Unsubscribe(&b, &Receiver::OnStart);
    EXPECT_EQ(Raise(), (Calls{"a", "a.other"}));
    event.Unsubscribe(&a, &Receiver::OnOther);
    EXPECT_EQ(Raise(), (Calls{"a"}));
}

TEST_F(EventBusTest, FailingHandlerIsLoggedAndTheOthersStillHearTheEvent) {
    Receiver a(&calls, "a"), b(&calls, "b");
    // The exception stays inside the raise: it reaches neither the caller nor the next handler,
    // and its text ends up in the error line.
    a.inside = [](Receiver&) { throw std::runtime_error("broken"); };
    Subscribe(a);
    Subscribe(b);

    EXPECT_EQ(Raise(), (Calls{"a", "b"}));
    EXPECT_TRUE(Logged(LogLevel::Error, "A handler of OnPlayerStartEvent failed: broken"));
}

TEST_F(EventBusTest, RaisingWithoutSubscribersOnlyTraces) {
    // The trace record is written by the raise itself, with the arguments as an array, so it needs
    // no listener.
    EventManager::DOSetPoint(3);
    auto records = Traced("event", "OnSetPoint");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["args"], nlohmann::json::array({3}));
    EXPECT_TRUE(logs.empty());
}
