/*
 * Pins two rules of a library record: when it counts as corrupted and when two records are equal.
 * The records are built in memory and asked directly, so no file or task is involved.
 */
#include <gtest/gtest.h>

#include "library/Metadata.h"

using namespace library;

namespace {
Metadata Song(std::optional<std::string> name, std::optional<std::string> path, std::optional<std::string> album = {},
              std::optional<std::string> cover = {}) {
    return Metadata{std::move(name), std::move(path), std::move(album), std::move(cover), std::nullopt, std::nullopt};
}
}  // namespace

// Name and path alone decide. A full album and cover do not rescue a record without a path.
TEST(Metadata, CorruptedWhenNameOrPathIsAbsentOrEmpty) {
    struct Case {
        Metadata record;
        bool corrupted;
    } cases[] = {
        {Song("a.mp3", "/m/a.mp3"), false},
        {Song("a.mp3", "/m/a.mp3", "", ""), false},
        {Song("a.mp3", "/m/a.mp3", std::nullopt, std::nullopt), false},
        {Song("", "/m/a.mp3"), true},
        {Song(std::nullopt, "/m/a.mp3"), true},
        {Song("a.mp3", ""), true},
        {Song("a.mp3", std::nullopt, "Album", "/t/x.jpeg"), true},
        {Metadata{}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.record.Corrupted(), c.corrupted) << c.record.SongName.value_or("<absent>");
}

// The first four unequal pairs differ in one field each, so a comparison that skipped that field
// would be caught. Letter case counts. Two wholly absent records are equal and still corrupted.
TEST(Metadata, EqualsComparesAllFourFieldsAndTellsAbsentFromEmpty) {
    Metadata a = Song("a.mp3", "/m/a.mp3", "Album", "/t/1.jpeg");
    EXPECT_TRUE(a.Equals(a));
    EXPECT_TRUE(a.Equals(Song("a.mp3", "/m/a.mp3", "Album", "/t/1.jpeg")));
    EXPECT_FALSE(a.Equals(Song("a.mp3", "/m/a.mp3", "Album", "/t/2.jpeg")));
    EXPECT_FALSE(a.Equals(Song("a.mp3", "/m/a.mp3", "album", "/t/1.jpeg")));
    EXPECT_FALSE(a.Equals(Song("A.mp3", "/m/a.mp3", "Album", "/t/1.jpeg")));
    EXPECT_FALSE(a.Equals(Song("a.mp3", "/m/b.mp3", "Album", "/t/1.jpeg")));
    EXPECT_FALSE(Song("a", "/a", std::nullopt).Equals(Song("a", "/a", "")));
    EXPECT_TRUE(Metadata{}.Equals(Metadata{}));
    EXPECT_TRUE(Metadata{}.Corrupted());
}
