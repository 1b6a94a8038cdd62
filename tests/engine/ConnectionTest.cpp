/*
 * Pins down when a Connection runs its link's Undo: on Release, on destruction, when it is
 * assigned over, and when the component that owns it is disabled or destroyed. Note and Holder
 * write into one shared list of strings, so a test reads the order of events across both from that
 * list. A Connection may live inside its owner or elsewhere; in both cases the owner releases it,
 * and its undo runs once.
 */
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/Connection.h"

using namespace engine;

namespace {
using Calls = std::vector<std::string>;

// Writes its tag when undone.
class Note final : public Connection::Link {
public:
    Note(Calls* calls, std::string tag) : calls_(calls), tag_(std::move(tag)) {}
    void Undo() override { calls_->push_back(tag_); }

private:
    Calls* calls_;
    std::string tag_;
};

// Takes two connections in OnEnable and writes down when its OnDisable runs.
class Holder : public Component {
public:
    explicit Holder(Calls* calls) : calls_(calls) {}
    void OnEnable() override {
        // Passing this makes the holder the owner, which is why OnDisable has no release of its
        // own.
        first = Connection(std::make_unique<Note>(calls_, "first"), this);
        second = Connection(std::make_unique<Note>(calls_, "second"), this);
    }
    void OnDisable() override { calls_->push_back(std::string("OnDisable, held ") + (first.connected() ? "yes" : "no")); }
    Connection first, second;

private:
    Calls* calls_;
};
}  // namespace

class ConnectionTest : public TestWorld {
protected:
    Calls calls;
    Connection Make(const std::string& tag, Component* owner = nullptr) {
        return Connection(std::make_unique<Note>(&calls, tag), owner);
    }
};

TEST_F(ConnectionTest, ReleaseUndoesOnceAndDestructionUndoesWhatIsLeft) {
    {
        Connection a = Make("a");
        Connection b = Make("b");
        EXPECT_TRUE(a.connected());
        a.Release();
        a.Release();
        EXPECT_FALSE(a.connected());
        // The second Release adds nothing, and b stays connected until the block ends.
        EXPECT_EQ(calls, Calls{"a"});
    }
    EXPECT_EQ(calls, (Calls{"a", "b"}));
}

TEST_F(ConnectionTest, MovingHandsOverTheUndoAndAssigningOverUndoesTheOldOne) {
    Connection a = Make("a");
    Connection moved(std::move(a));
    EXPECT_FALSE(a.connected());
    // a has given its undo away, so releasing it must not write the tag.
    a.Release();
    EXPECT_TRUE(calls.empty());

    // The old undo runs as part of the assignment; assigning an empty Connection below does the
    // same.
    moved = Make("b");
    EXPECT_EQ(calls, Calls{"a"});
    moved = Connection();
    EXPECT_EQ(calls, (Calls{"a", "b"}));
}

TEST_F(ConnectionTest, OwnerReleasesItsConnectionsRightAfterEachOnDisable) {
    auto* holder = Create("holder")->AddComponent<Holder>(&calls);
    EXPECT_EQ(holder->connectionCount(), 2u);

    holder->SetEnabled(false);
    // OnDisable still sees what it held; the release follows it.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "OnDisable, held yes");
    EXPECT_EQ(holder->connectionCount(), 0u);
    EXPECT_FALSE(holder->first.connected());

    calls.clear();
    // Enabling runs OnEnable again, which fills the same two members anew, so deactivating the
    // object has two undos to run after OnDisable.
    holder->SetEnabled(true);
    EXPECT_EQ(holder->connectionCount(), 2u);
    holder->gameObject()->SetActive(false);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(holder->connectionCount(), 0u);
}

TEST_F(ConnectionTest, DestroyingTheOwnerReleasesItsConnectionsWithItsLastOnDisable) {
    auto* holder = Create("holder")->AddComponent<Holder>(&calls);
    Destroy(holder->gameObject());
    // Destroy takes effect at the next step, so neither OnDisable nor an undo has run yet.
    EXPECT_TRUE(calls.empty());
    Step();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "OnDisable, held yes");
}

TEST_F(ConnectionTest, ConnectionKeptElsewhereIsReleasedWhenItsOwnerIsFreedAndThenForgetsIt) {
    Connection outside;
    {
        GameObject* go = Create("holder");
        // Inactive before the component is added, so OnEnable never runs and the list gets no
        // entries from the holder itself.
        go->SetActive(false);
        auto* holder = go->AddComponent<Holder>(&calls);
        // Never enabled: only the owner's end releases it.
        outside = Make("outside", holder);
        EXPECT_EQ(outside.owner(), holder);
        Destroy(go);
        Step();
    }
    EXPECT_EQ(calls, Calls{"outside"});
    EXPECT_EQ(outside.owner(), nullptr);
    // The owner's end already ran the undo, so this must not add a second entry.
    outside.Release();
    EXPECT_EQ(calls, Calls{"outside"});
}

TEST_F(ConnectionTest, MovedConnectionStaysInItsOwnersCare) {
    auto* holder = Create("holder")->AddComponent<Holder>(&calls);
    Connection taken(std::move(holder->second));
    EXPECT_EQ(holder->connectionCount(), 2u);
    EXPECT_EQ(taken.owner(), holder);

    holder->SetEnabled(false);
    EXPECT_FALSE(taken.connected());
    // The undos run in the reverse of the order OnEnable connected them, although one connection
    // now lives outside the holder.
    EXPECT_EQ(calls, (Calls{"OnDisable, held yes", "second", "first"}));
}
