/*
 * Checks how ObstacleShuffle::Shuffle spreads obstacles over a circular list of flags, mostly
 * rings of eight in which false marks a hole. Shuffle changes the list in place, so the tests
 * compare the list before and after the call and look at the returned flag and at the lines the
 * fixture gathers in logs. Position 0 counts as the neighbour of the last position throughout.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "world/ObstacleShuffle.h"

using namespace world;

using engine::LogLevel;

namespace {
// A ring of eight with holes (false) at the given positions.
std::vector<bool> Ring(std::initializer_list<int> holes) {
    std::vector<bool> ring(8, true);
    for (int h : holes) ring[static_cast<size_t>(h)] = false;
    return ring;
}

std::vector<int> Holes(const std::vector<bool>& ring) {
    std::vector<int> out;
    for (size_t i = 0; i < ring.size(); ++i)
        if (!ring[i]) out.push_back(static_cast<int>(i));
    return out;
}

// Longest circular run of holes.
int LongestRun(const std::vector<bool>& ring) {
    const int n = static_cast<int>(ring.size());
    int longest = 0;
    for (int start = 0; start < n; ++start) {
        // The run < n bound ends the walk on a ring made of holes alone; without it the modulo
        // index would go round forever. Such a ring counts as one run of length n.
        int run = 0;
        while (run < n && !ring[static_cast<size_t>((start + run) % n)]) ++run;
        longest = std::max(longest, run);
    }
    return longest;
}
}  // namespace

class ObstacleShuffleTest : public TestWorld {};

TEST_F(ObstacleShuffleTest, EveryRingWithUpToFourHolesEndsWithoutNeighbouringHoles) {
    // Each set bit of the mask is a hole, so mask 3 opens positions 0 and 1. Mask 0 is left out
    // because a ring without holes makes Shuffle return false.
    for (int mask = 1; mask < 256; ++mask) {
        std::vector<bool> ring(8);
        for (int i = 0; i < 8; ++i) ring[static_cast<size_t>(i)] = !((mask >> i) & 1);
        const long holes = std::count(ring.begin(), ring.end(), false);
        if (holes > 4) continue;
        SCOPED_TRACE(testing::Message() << "mask " << mask);

        EXPECT_TRUE(ObstacleShuffle::Shuffle(&ring, 1, false));

        EXPECT_EQ(std::count(ring.begin(), ring.end(), false), holes);
        EXPECT_LE(LongestRun(ring), 1);
        // Four holes without neighbours fill every second position of eight, which leaves just
        // these two layouts.
        if (holes == 4) {
            const std::vector<int> even = {0, 2, 4, 6}, odd = {1, 3, 5, 7};
            EXPECT_TRUE(Holes(ring) == even || Holes(ring) == odd);
        }
    }
    EXPECT_TRUE(logs.empty());
}

TEST_F(ObstacleShuffleTest, RunsAcrossTheSeamAreSplitFromTheStartOfTheList) {
    struct Case {
        std::vector<bool> ring;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {Ring({6, 7}), {0, 6}},
        {Ring({0, 6, 7}), {0, 2, 6}},
    };
    // The copy is needed because the cases are const and Shuffle writes into the list it is given.
    for (Case c : cases) {
        EXPECT_TRUE(ObstacleShuffle::Shuffle(&c.ring, 1, false));
        EXPECT_EQ(Holes(c.ring), c.expected);
    }
}

TEST_F(ObstacleShuffleTest, LongerAllowedRunsAreSpreadToThatLength) {
    // Three cubes separate at most three runs. With runs of two there is room for six holes, so
    // five fit; with runs of one there would be room for three.
    std::vector<bool> ring = Ring({0, 1, 2, 3, 4});
    EXPECT_TRUE(ObstacleShuffle::Shuffle(&ring, 2, false));
    EXPECT_EQ(Holes(ring).size(), 5u);
    EXPECT_LE(LongestRun(ring), 2);
}

TEST_F(ObstacleShuffleTest, TooManyObstaclesAreLoggedAndLeftAsTheyAre) {
    std::vector<bool> ring = Ring({0, 1, 2, 3, 4});
    const std::vector<bool> before = ring;

    EXPECT_FALSE(ObstacleShuffle::Shuffle(&ring, 1, false));

    EXPECT_EQ(ring, before);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].second,
              "<color=red>Can't Shuffle</color>, Ratio: 1.6666666, Desired Consecutives: 1, Obstacles: 5, Not "
              "Obstacles: 3");
}

TEST_F(ObstacleShuffleTest, NothingToSpreadIsSkippedSilently) {
    struct Case {
        const char* what;
        std::vector<bool> ring;
        int desired;
        // The flag value that counts as an obstacle. In the last case it is true, so both
        // positions are obstacles.
        bool obstacle;
        bool absent;
    };
    const Case cases[] = {
        {"absent list", {}, 1, false, true},
        {"empty list", {}, 1, false, false},
        {"desired run 0", Ring({0, 3}), 0, false, false},
        {"no obstacles", Ring({}), 1, false, false},
        {"only obstacles", {true, true}, 1, true, false},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<bool> before = c.ring;
        EXPECT_FALSE(ObstacleShuffle::Shuffle(c.absent ? nullptr : &c.ring, c.desired, c.obstacle));
        EXPECT_EQ(c.ring, before);
    }
    EXPECT_TRUE(logs.empty());
}

TEST_F(ObstacleShuffleTest, WorkingStepsSeeNoListOutsideAShuffle) {
    // The same variable is refilled after the shuffle, so a list pointer kept from the call would
    // let the steps below alter the new holes.
    std::vector<bool> ring = Ring({2});
    ObstacleShuffle::Shuffle(&ring, 1, false);
    ring = Ring({0, 1});

    // The finished shuffle's list is not kept: the steps have nothing to work on.
    EXPECT_EQ(ObstacleShuffle::CountConsecutiveObstacles(0, false), 0);
    ObstacleShuffle::InternalShuffle(1, false);
    EXPECT_EQ(Holes(ring), (std::vector<int>{0, 1}));
    EXPECT_EQ(ObstacleShuffle::LastIndx(), -1);
}
