/*
 * Checks the random helpers of Utils and the element swap that works on lists of flags. The
 * generator is shared, so the fixture seeds it before each test and the draws that follow depend
 * on the order of calls. Ranges and shuffles are judged by drawing many times and looking at what
 * came out, while the seeding tests compare whole sequences.
 */
#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "TestWorld.h"
#include "base/Utils.h"
#include "world/ExtensionMethods.h"

using namespace world;

class UtilsRandomTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        // A fixed seed makes the counts below the same on each run, so their limits cannot fail by
        // chance now and then.
        base::Utils::SetSeed(1234);
    }
};

TEST_F(UtilsRandomTest, IntegerRangesExcludeTheirUpperBoundAndReachEveryOtherValue) {
    struct Case {
        int min, max;
    };
    // The lower bound is included and the upper is not: -2 to 2 gives -2, -1, 0 and 1, and 7 to 8
    // gives just 7. With at most four values, 400 draws are plenty to meet each one.
    for (const Case c : {Case{3, 5}, Case{0, 3}, Case{-2, 2}, Case{7, 8}}) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) seen.insert(base::Utils::RandomRange(c.min, c.max));
        std::set<int> expected;
        for (int v = c.min; v < c.max; ++v) expected.insert(v);
        EXPECT_EQ(seen, expected) << c.min << ".." << c.max;
    }
}

TEST_F(UtilsRandomTest, EmptyIntegerRangeGivesItsLowerBound) {
    EXPECT_EQ(base::Utils::RandomRange(4, 4), 4);
    EXPECT_EQ(base::Utils::RandomRange(4, 1), 4);
}

TEST_F(UtilsRandomTest, FloatRangesStayWithinTheirBounds) {
    // Both start beyond the opposite end of the range, so the first draw replaces them.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 2000; ++i) {
        const float v = base::Utils::RandomRange(0.3f, 0.4f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float u = base::Utils::RandomValue();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
    EXPECT_GE(lowest, 0.3f);
    EXPECT_LT(highest, 0.4f);
    // Spread over the whole range, not stuck near one end.
    EXPECT_LT(lowest, 0.31f);
    EXPECT_GT(highest, 0.39f);
}

TEST_F(UtilsRandomTest, SameSeedGivesTheSameDraws) {
    auto draws = [] {
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) {
            // Whole numbers below 1000 are exact as floats, so both kinds of draw fit in one list.
            // Mixing them shows that the seed governs both.
            out.push_back(static_cast<float>(base::Utils::RandomRange(0, 1000)));
            out.push_back(base::Utils::RandomRange(-1.0f, 1.0f));
        }
        return out;
    };
    base::Utils::SetSeed(99);
    const auto first = draws();
    base::Utils::SetSeed(99);
    EXPECT_EQ(draws(), first);
    base::Utils::SetSeed(100);
    EXPECT_NE(draws(), first);
}

TEST_F(UtilsRandomTest, ShuffleGivesEveryOrderAboutEquallyOften) {
    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> list = {0, 1, 2};
        base::Utils::Shuffle(list);
        ++orders[list];
    }
    ASSERT_EQ(orders.size(), 6u);
    // Three elements have 6 orders, so 6000 shuffles give about 1000 each. Chance moves a count by
    // about 29, so limits 200 away catch a biased shuffle without being tight.
    for (auto& [order, count] : orders) {
        EXPECT_GT(count, 800);
        EXPECT_LT(count, 1200);
    }
}

TEST_F(UtilsRandomTest, ShuffleKeepsTheElementsAndLeavesShortListsWithoutDrawing) {
    // A vector of bool hands out proxies instead of references to its elements, so the shuffle has
    // to work without a plain reference.
    std::vector<bool> flags = {true, false, false, true, true, false, true, true};
    base::Utils::Shuffle(flags);
    EXPECT_EQ(std::count(flags.begin(), flags.end(), false), 3);

    base::Utils::SetSeed(5);
    // The first draw after this seed. If shuffling an empty or one-element list used up a draw,
    // the last check would get a later number.
    const int expected = base::Utils::RandomRange(0, 1000000);
    base::Utils::SetSeed(5);
    std::vector<int> empty, one = {7};
    base::Utils::Shuffle(empty);
    base::Utils::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_EQ(base::Utils::RandomRange(0, 1000000), expected);
}

TEST(ExtensionMethodsTest, SwapExchangesTwoElementsAlsoOfFlagLists) {
    std::vector<bool> flags = {true, false, true};
    ExtensionMethods::Swap(flags, 0, 1);
    EXPECT_EQ(flags, (std::vector<bool>{false, true, true}));
    std::vector<int> numbers = {1, 2, 3};
    ExtensionMethods::Swap(numbers, 2, 0);
    EXPECT_EQ(numbers, (std::vector<int>{3, 2, 1}));
    // Index 3 is one past the end of three elements and must throw instead of touching memory
    // outside the list.
    EXPECT_THROW(ExtensionMethods::Swap(numbers, 0, 3), std::out_of_range);
}
