/*
 * Checks the shared song board and the callback list through which it reports selections. The
 * fixture takes the one shared board, fills it with three records and collects what is raised in a
 * vector, so a test can compare what SelectSong returned, what was raised and what the board now
 * holds. The last test needs no board: it drives a callback list alone and reads the log through
 * its own sink.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "TestWorld.h"
#include "library/Blackboard.h"

using namespace library;
using namespace engine;

namespace {
Metadata Song(const std::string& name, const std::string& path) {
    return Metadata{name, path, std::nullopt, std::nullopt, std::nullopt, std::nullopt};
}
}  // namespace

class BlackboardTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        blackboard = Blackboard::GetInstance();
        // The first and third records share a path under different names, which lets a test tell
        // the first match from the last.
        blackboard->Metadatas =
            std::vector<Metadata>{Song("a.mp3", "/m/a.mp3"), Song("b.mp3", "/m/b.mp3"), Song("again.mp3", "/m/a.mp3")};
        blackboard->SelectedNewSong.Add([this](const Metadata& m) { selected.push_back(m); });
    }
    std::shared_ptr<Blackboard> blackboard;
    std::vector<Metadata> selected;
};

TEST_F(BlackboardTest, TheResourceIsOneLiveObjectWhileHeld) {
    EXPECT_EQ(Blackboard::GetInstance(), blackboard);
    EXPECT_EQ(blackboard->name(), "Blackboard");
    // A weak pointer does not keep the board alive, so it expires on the reset only if the fixture
    // held the last strong reference.
    std::weak_ptr<Blackboard> old = blackboard;
    selected.clear();
    blackboard.reset();
    EXPECT_TRUE(old.expired());
    // Nobody held it: the next load is a fresh one without records.
    EXPECT_FALSE(Blackboard::GetInstance()->Metadatas.has_value());
}

TEST_F(BlackboardTest, NothingSelectedGivesTheEmptyRecord) {
    EXPECT_FALSE(blackboard->IsMusicSelected());
    EXPECT_TRUE(blackboard->SelectedSongMeta().Equals(Metadata{}));
}

TEST_F(BlackboardTest, SelectingTheSamePathTwiceRaisesTwice) {
    EXPECT_TRUE(blackboard->SelectSong("/m/b.mp3"));
    EXPECT_TRUE(blackboard->SelectSong("/m/b.mp3"));
    ASSERT_EQ(selected.size(), 2u);
    for (const Metadata& m : selected) EXPECT_TRUE(m.Equals(Song("b.mp3", "/m/b.mp3")));
    EXPECT_TRUE(blackboard->IsMusicSelected());
    EXPECT_TRUE(blackboard->SelectedSongMeta().Equals(Song("b.mp3", "/m/b.mp3")));
}

TEST_F(BlackboardTest, SelectingTakesTheFirstRecordWithExactlyThatPath) {
    blackboard->SelectSong("/m/a.mp3");
    EXPECT_EQ(blackboard->SelectedSongMeta().SongName, "a.mp3");
    blackboard->SelectSong("/m/b.mp3");
    EXPECT_EQ(blackboard->SelectedSongMeta().SongName, "b.mp3");
}

TEST_F(BlackboardTest, AnUnknownPathKeepsTheSelectionAndRaisesNothing) {
    blackboard->SelectSong("/m/a.mp3");
    // In turn: a stored path in the wrong case, one with a trailing space, an empty one and one
    // that no record has.
    for (const std::string path : {"/m/A.mp3", "/m/a.mp3 ", "", "/m/c.mp3"}) {
        EXPECT_FALSE(blackboard->SelectSong(path)) << path;
    }
    EXPECT_EQ(selected.size(), 1u);
    EXPECT_EQ(blackboard->SelectedSongMeta().SongPath, "/m/a.mp3");
    EXPECT_TRUE(Logged(LogLevel::Error, "no song of the library has the path '/m/c.mp3'"));
    blackboard->Metadatas.reset();
    EXPECT_FALSE(blackboard->SelectSong("/m/a.mp3"));
}

TEST_F(BlackboardTest, ClearingForgetsSelectionAndRecords) {
    blackboard->SelectSong("/m/a.mp3");
    blackboard->Clear();
    EXPECT_FALSE(blackboard->IsMusicSelected());
    EXPECT_FALSE(blackboard->Metadatas.has_value());
}

TEST(CallbackListTest, RaisesInOrderFromASnapshotAndSurvivesAFailingCallback) {
    Log::SetEcho(false);
    std::vector<std::string> lines;
    int sink = Log::AddSink([&](LogLevel, const std::string& t) { lines.push_back(t); });
    CallbackList<int> list("Numbers");
    std::vector<int> heard;
    // Declared before the first callback, which captures it by reference, and set by the next Add;
    // it is read only once Raise runs.
    CallbackList<int>::Id second = 0;
    list.Add([&](int v) {
        heard.push_back(v);
        list.Remove(second);
    });
    second = list.Add([&](int v) { heard.push_back(10 * v); });
    list.Add([](int) { throw std::runtime_error("boom"); });
    list.Add([&](int v) { heard.push_back(100 * v); });
    list.Raise(1);
    list.Raise(2);
    // Raise(1) gives 1, then 10 although the first callback has just removed the second, then 100
    // past the throwing one. Raise(2) no longer finds the second and gives 2 and 200.
    EXPECT_EQ(heard, (std::vector<int>{1, 10, 100, 2, 200}));
    // The throwing callback stays in the list, so each raise logs it once.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "A callback of Numbers failed: boom");
    Log::RemoveSink(sink);
    CallbackList<> empty("Empty");
    empty.Raise();
    empty.Remove(42);
    EXPECT_EQ(empty.count(), 0u);
}
