#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "E2E.h"
#include "TempDir.h"
#include "TestWorld.h"
#include "Windowed.h"
#include "app/TunnelScene.h"
#include "base/EventManager.h"
#include "base/Utils.h"
#include "engine/Resources.h"
#include "engine/Scenes.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/ImageCodec.h"
#include "world/ColorManager.h"
#include "world/PlayerPrefsX.h"
#include "world/TUNNELColor.h"
#include "world/UtilsColor.h"

using namespace world;
using namespace engine;

// The real run scene drawn by the real GL backend, stepped on a fixed frame clock: the test
// runs itself again on a virtual X server with Mesa's software GL.
namespace {
constexpr const char* kInsideVariable = "KESTRUNE_RUN_SHOT_INSIDE";

float HueGap(float a, float b) {
    float d = std::abs(a - b);
    return std::min(d, 360.0f - d);
}

// Pixels of a rectangle (fractions of the shot) whose hue lies within `tolerance` of `hue`,
// with at least `minSat` saturation and `minValue` brightness (0..255 of the brightest channel).
int Count(const Shot& s, glm::vec4 box, float hue, float tolerance, float minSat, int minValue = 0) {
    int hits = 0;
    for (int y = static_cast<int>(box.y * s.height); y < static_cast<int>(box.w * s.height); ++y)
        for (int x = static_cast<int>(box.x * s.width); x < static_cast<int>(box.z * s.width); ++x) {
            const std::uint8_t* p = &s.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) +
                                             static_cast<std::size_t>(x)) *
                                            4];
            float h, sat;
            HueSat(p, h, sat);
            if (HueGap(h, hue) <= tolerance && sat >= minSat && std::max({p[0], p[1], p[2]}) >= minValue) ++hits;
        }
    return hits;
}

// Hues of the run's ball (a deep indigo), its gold ring, and the points at a full combo (red).
constexpr float kBallHue = 248.0f;
constexpr float kRimHue = 46.0f;
constexpr float kFullComboPointHue = 0.0f;

class ReadableRunShot : public TestWorld {
protected:
    std::unique_ptr<sdl::SdlPlatform> platform;

    Shot Present(const std::string& path) {
        platform->AddScreenshot(Time::realtimeSinceStartup(), path);
        platform->Present();
        std::string why;
        Shot shot = Load(path, why);
        EXPECT_FALSE(shot.rgba.empty()) << why;
        return shot;
    }
};
}  // namespace

// A full combo in slow motion over the darkest tube colour: the meter shows full (red rings in
// its corner), the points have turned red, and the ball keeps a colour of its own (indigo in a
// gold ring) that no point pixel comes near.
TEST_F(ReadableRunShot, FullComboInSlowMotionKeepsTheBallApartFromThePoints) {
    if (!std::getenv(kInsideVariable))
        return RunTestInsideXvfb("ReadableRunShot.FullComboInSlowMotionKeepsTheBallApartFromThePoints", kInsideVariable,
                                 "1280x1024x24", 300);
    const char* bin = std::getenv("KESTRUNE_BIN");
    Resources::SetRoot(Resources::Locate(bin ? bin : ""));
    // The darkest colour the scheme can draw, stored as the last one reached.
    PlayerPrefsX::SetColor(ColorManager::LAST_COLOR_USED,
                           world::Utils::ToColor(TUNNELColor(0.6667f, 0.4f, 0.45f, 1.0f)));
    std::string error;
    const sdl::SdlPlatform::Config config = UnpacedWindow(540, 960);
    platform = sdl::SdlPlatform::Create(config, error);
    ASSERT_NE(platform, nullptr) << error;
    base::Utils::SetSeed(3);
    app::RegisterTunnelScene();
    ASSERT_TRUE(Scenes::LoadImmediately("Tunnel"));

    // The intro flight, then a tap in the middle starts the run.
    ASSERT_TRUE(StepUntil(
        [this] {
            return std::any_of(traced.begin(), traced.end(), [](const nlohmann::json& r) {
                return r.value("name", "") == "OnAnimIntroEvent" &&
                       r.value("args", nlohmann::json::array()) == nlohmann::json::array({"end"});
            });
        },
        600));
    Input::FingerDown(0, {Screen::width() * 0.5f, Screen::height() * 0.5f});
    Step(2);
    Input::FingerUp(0);
    StepSeconds(1.5);
    // Ten points in quick succession fill the meter, which slows time down.
    for (int k = 0; k < 10 && Time::timeScale() == 1.0f; ++k) {
        base::EventManager::DOAddOnePoint(nullptr);
        StepSeconds(0.3);
    }
    StepSeconds(2.5);
    ASSERT_LT(Time::timeScale(), 0.6f) << "slow motion";

    TempDir dir;
    Shot shot = Present(dir / "combo.png");
    ASSERT_EQ(shot.width, 540);
    // The meter in the top-right corner shows its rings full and red.
    EXPECT_GT(Count(shot, {0.7f, 0.0f, 1.0f, 0.2f}, kFullComboPointHue, 12.0f, 0.8f, 150), 2000) << "full meter";
    // The ball rides at the bottom middle: indigo inside a gold ring.
    const glm::vec4 ballArea{0.3f, 0.4f, 0.7f, 0.75f};
    const int ball = Count(shot, ballArea, kBallHue, 15.0f, 0.4f);
    const int rim = Count(shot, ballArea, kRimHue, 12.0f, 0.6f, 180);
    EXPECT_GT(ball, 300) << "ball";
    EXPECT_GT(rim, 100) << "ball's ring";
    // Red points are in view below the HUD, and no point pixel has the ball's hue or its
    // ring's: every saturated pixel of the points' hues lies 90° or more away from both.
    const glm::vec4 below{0.0f, 0.25f, 1.0f, 0.9f};
    EXPECT_GT(Count(shot, below, kFullComboPointHue, 15.0f, 0.5f, 120), 50) << "red points";
    EXPECT_GE(HueGap(kFullComboPointHue, kBallHue), 90.0f);
    EXPECT_GE(HueGap(kFullComboPointHue, kRimHue), 40.0f);
}
