#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BackgroundAnimRig.h"
#include "TestWorld.h"
#include "audio/BackgroundAnim.h"
#include "base/Utils.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "settings/FlashLimiter.h"
#include "settings/PlayerSettings.h"

using engine::Image;
using settings::FlashLimiter;
using settings::PlayerSettings;

namespace {
constexpr glm::vec3 kColor{0.2f, 0.4f, 0.6f};

// The background animator fed a beat every 0.1 s of real time, watched frame by frame.
class ReduceFlashingTest : public TestWorld {
protected:
    struct Seen {
        // Real times at which an image began to brighten: the start of a pulse.
        std::vector<double> pulseStarts;
        float brightest = 0.0f;
        bool colourKept = true;
    };

    Seen Watch(bool reduce, double seconds) {
        // Forced resets pick an image at random: a fixed draw keeps the counts repeatable.
        base::Utils::SetSeed(seed);
        engine::Prefs::SetInt(PlayerSettings::kReduceFlashingKey, reduce ? 1 : 0);
        Image* images[3];
        audio::BackgroundAnim* anim = BuildBackgroundAnim(images, glm::vec4(kColor, 1.0f));

        Seen seen;
        float alpha[3] = {0, 0, 0};
        bool rising[3] = {false, false, false};
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (frame % 6 == 0) anim->DoBeat();
            Step();
            for (int i = 0; i < 3; ++i) {
                const glm::vec4 c = images[i]->color;
                const bool up = c.a > alpha[i] + 1e-6f;
                if (up && !rising[i]) seen.pulseStarts.push_back(engine::Time::realtimeSinceStartup());
                rising[i] = up;
                alpha[i] = c.a;
                seen.brightest = std::max(seen.brightest, c.a);
                if (glm::vec3(c) != kColor) seen.colourKept = false;
            }
        }
        std::sort(seen.pulseStarts.begin(), seen.pulseStarts.end());
        return seen;
    }

    std::uint32_t seed = 11;

    // The most pulse starts found in any one second.
    static int MostInOneSecond(const std::vector<double>& starts) {
        int most = 0;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            auto end = std::lower_bound(starts.begin(), starts.end(), starts[i] + 1.0 - 1e-9);
            most = std::max(most, static_cast<int>(end - (starts.begin() + static_cast<std::ptrdiff_t>(i))));
        }
        return most;
    }
};
}  // namespace

TEST_F(ReduceFlashingTest, OffByDefaultEveryBeatFlashesAtFullBrightness) {
    Seen seen = Watch(false, 3.0);
    EXPECT_GE(MostInOneSecond(seen.pulseStarts), 5);
    EXPECT_NEAR(seen.brightest, 1.0f, 1e-4f);
    EXPECT_TRUE(seen.colourKept);
}

TEST_F(ReduceFlashingTest, OnAtMostThreePulsesASecondDimmerAndInTheSameColour) {
    Seen seen = Watch(true, 3.0);
    EXPECT_LE(MostInOneSecond(seen.pulseStarts), FlashLimiter::kMaxPulsesPerSecond);
    // The music still shows: pulses go on in every second.
    EXPECT_GE(seen.pulseStarts.size(), 5u);
    for (double second : {0.0, 1.0, 2.0})
        EXPECT_TRUE(std::any_of(seen.pulseStarts.begin(), seen.pulseStarts.end(), [&](double t) {
            return t >= second && t < second + 1.0;
        })) << second;
    EXPECT_LE(seen.brightest, FlashLimiter::kPeakAlpha + 1e-4f);
    EXPECT_GT(seen.brightest, FlashLimiter::kPeakAlpha * 0.9f);
    // Only the opacity moves: red, green and blue (so the hue) stay as the scene set them.
    EXPECT_TRUE(seen.colourKept);
}
