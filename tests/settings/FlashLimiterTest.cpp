/*
 * Feeds rising timestamps to a FlashLimiter and compares each answer of Admit with a table, which
 * pins down a sliding one-second window, not fixed seconds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "settings/FlashLimiter.h"

using settings::FlashLimiter;

TEST(FlashLimiter, AdmitsAtMostThreePulsesInAnySecond) {
    struct Case {
        const char* what;
        std::vector<double> times;
        std::vector<bool> admitted;
    };
    const Case cases[] = {
        {"three quick pulses pass, the fourth waits a second after the first",
         {0.0, 0.125, 0.25, 0.375, 0.875, 1.0, 1.0625, 1.125, 1.25},
         {true, true, true, false, false, true, false, true, true}},
        {"three in every second all pass", {0.0, 0.375, 0.75, 1.0, 1.375, 1.75}, {true, true, true, true, true, true}},
        {"four per second lose every fourth", {0.0, 0.25, 0.5, 0.75, 1.0, 1.25}, {true, true, true, false, true, true}},
    };
    for (const Case& c : cases) {
        // A new limiter for each case, as earlier pulses decide later answers. Refused ones don't
        // count: at 1.0 only 0.125 and 0.25 remain, so it passes.
        FlashLimiter limiter;
        for (std::size_t i = 0; i < c.times.size(); ++i)
            EXPECT_EQ(limiter.Admit(c.times[i]), c.admitted[i]) << c.what << " at " << c.times[i];
    }
}
