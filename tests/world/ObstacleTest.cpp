/*
 * Checks how an Obstacle picks the holes of its ring from a reference pattern, the ring's sequence
 * number and the shared random generator of base::Utils. A ring built without a reference stays
 * full and draws nothing, so the tests use such rings as a known start and call the hole-making
 * methods on them directly. Results repeat because the fixture seeds the generator before each
 * test.
 */
#include <algorithm>
#include <set>
#include <stdexcept>
#include <vector>

#include "TestWorld.h"
#include "base/Utils.h"
#include "world/Obstacle.h"

using namespace world;

using engine::LogLevel;

namespace {
int HoleCount(const Obstacle& o) {
    int holes = 0;
    for (int i = 0; i < o.GetSize(); ++i) holes += !o.IsActivate(i);
    return holes;
}

bool HasNeighbouringHoles(const Obstacle& o) {
    // The modulo makes the last position a neighbour of the first, so holes at 7 and 0 count as
    // touching.
    const int n = o.GetSize();
    for (int i = 0; i < n; ++i)
        if (!o.IsActivate(i) && !o.IsActivate((i + 1) % n)) return true;
    return false;
}
}  // namespace

class ObstacleTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        base::Utils::SetSeed(20240611);
    }
    // Serves as the reference pattern: passing its address, not nullptr, is what makes a new ring
    // draw holes.
    const Obstacle full{nullptr, 0};
};

TEST_F(ObstacleTest, HoleCountFollowsTheRingsSequenceNumber) {
    struct Row {
        int num, fewest, most;
    };
    // The rows sit on both sides of each step in the limits, such as 10 with 0 to 2 holes and 11
    // with 1 to 2.
    const Row rows[] = {
        {0, 0, 0},   {9, 0, 0},   {10, 0, 2},  {11, 1, 2},  {20, 1, 2},   {21, 0, 3},  {40, 0, 3},
        {41, 2, 3},  {70, 2, 3},  {71, 2, 3},  {110, 2, 3}, {111, 0, 4},  {160, 0, 4}, {161, 1, 4},
        {220, 1, 4}, {221, 2, 4}, {290, 2, 4}, {291, 3, 4}, {5000, 3, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "ring " << r.num);
        std::set<int> seen;
        for (int k = 0; k < 200; ++k) {
            Obstacle o(&full, r.num);
            ASSERT_EQ(o.GetSize(), 8);
            seen.insert(HoleCount(o));
            ASSERT_FALSE(HasNeighbouringHoles(o));
        }
        std::set<int> expected;
        for (int h = r.fewest; h <= r.most; ++h) expected.insert(h);
        // Equality checks both directions: no count falls outside the limits, and each count
        // within them turns up in the 200 tries.
        EXPECT_EQ(seen, expected);
    }
    EXPECT_TRUE(logs.empty());
}

TEST_F(ObstacleTest, WithoutAReferencePatternTheRingIsFullAndNothingIsDrawn) {
    base::Utils::SetSeed(3);
    // The first draw after seed 3. The generator is then seeded again, so a constructor that took
    // a number in between would change the final draw.
    const int expected = base::Utils::RandomRange(0, 1000000);
    base::Utils::SetSeed(3);
    for (int num : {0, 10, 150, 5000}) {
        Obstacle o(nullptr, num);
        EXPECT_EQ(o.GetList(), std::vector<bool>(8, true)) << num;
    }
    EXPECT_EQ(base::Utils::RandomRange(0, 1000000), expected);
}

TEST_F(ObstacleTest, SameSeedGivesTheSamePatterns) {
    auto patterns = [this] {
        std::vector<std::vector<bool>> out;
        for (int num = 0; num < 400; num += 7) out.push_back(Obstacle(&full, num).cubes);
        return out;
    };
    base::Utils::SetSeed(77);
    const auto first = patterns();
    base::Utils::SetSeed(77);
    EXPECT_EQ(patterns(), first);
}

TEST_F(ObstacleTest, PositionsCanBeReadAndSetAndOutOfRangeIndicesThrow) {
    Obstacle o(nullptr, 0);
    o.Desactivate(3);
    EXPECT_FALSE(o.IsActivate(3));
    EXPECT_FALSE(o.GetList()[3]);
    // Writing through GetList reaches the ring's own flags, as the next check shows.
    o.GetList()[5] = false;
    EXPECT_FALSE(o.IsActivate(5));
    o.Activate(3);
    EXPECT_TRUE(o.IsActivate(3));

    EXPECT_THROW(o.IsActivate(8), std::out_of_range);
    EXPECT_THROW(o.Activate(-1), std::out_of_range);
    EXPECT_THROW(o.Desactivate(8), std::out_of_range);
}

TEST_F(ObstacleTest, DisableSomeMakesExactlyThatManyHoles) {
    for (int num = 0; num <= 8; ++num) {
        Obstacle o(nullptr, 0);
        o.DisableSome(num);
        EXPECT_EQ(HoleCount(o), num);
    }
    // The chosen positions vary from ring to ring.
    std::set<std::vector<bool>> different;
    for (int k = 0; k < 20; ++k) {
        Obstacle o(nullptr, 0);
        o.DisableSome(1);
        different.insert(o.cubes);
    }
    EXPECT_GT(different.size(), 3u);
    EXPECT_TRUE(logs.empty());
}

TEST_F(ObstacleTest, DisableSomeBeyondTheRingsSizeWarnsAndEmptiesTheRing) {
    Obstacle o(nullptr, 0);
    o.DisableSome(9);
    EXPECT_EQ(HoleCount(o), 8);
    EXPECT_TRUE(Logged(LogLevel::Warning, "9 holes asked of a ring of 8 positions"));
}
