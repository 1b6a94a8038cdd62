#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "E2E.h"
#include "TempDir.h"
#include "Windowed.h"
#include "engine/render/ImageCodec.h"

// Windowed runs of the real binary on a virtual X server with Mesa's software GL, checked
// through their screenshots (content, not pixel equality).
namespace {
// Share of the pixels in a rectangle (fractions of the image) whose hue lies within tolerance
// degrees of the given hue, with at least the given saturation.
double Coverage(const Shot& s, double x0, double y0, double x1, double y1, float hue, float tolerance, float minSat) {
    int count = 0, hits = 0;
    for (int y = static_cast<int>(y0 * s.height); y < static_cast<int>(y1 * s.height); ++y) {
        for (int x = static_cast<int>(x0 * s.width); x < static_cast<int>(x1 * s.width); ++x) {
            float h, sat;
            HueSat(&s.rgba[static_cast<std::size_t>((y * s.width + x) * 4)], h, sat);
            float diff = std::abs(h - hue);
            diff = std::min(diff, 360.0f - diff);
            ++count;
            if (diff <= tolerance && sat >= minSat) ++hits;
        }
    }
    return count ? static_cast<double>(hits) / count : 0.0;
}

int DistinctColours(const Shot& s) {
    std::vector<bool> seen(1 << 18, false);
    int n = 0;
    for (std::size_t i = 0; i < s.rgba.size(); i += 4) {
        int key = (s.rgba[i] >> 2) << 12 | (s.rgba[i + 1] >> 2) << 6 | (s.rgba[i + 2] >> 2);
        if (!seen[static_cast<std::size_t>(key)]) {
            seen[static_cast<std::size_t>(key)] = true;
            ++n;
        }
    }
    return n;
}

// Hues of the check scene's platform colour (0.325, 0.675, 0.647) and of its player, and of
// the run's player (a deep indigo).
constexpr float kPlatformHue = 175.0f;
constexpr float kPlayerHue = 6.0f;
constexpr float kRunPlayerHue = 248.0f;
}  // namespace

TEST(RenderSmokeE2E, TubeOfCubesIsDrawnInPerspective) {
    REQUIRE_XVFB();
    TempDir dir;
    std::string shot = dir / "tube.png";
    Outcome run = RunWindowed("--frame-clock --scene RenderCheck --frames 170 --screenshot f160:" + shot +
                              " --data-dir " + (dir / "d"));
    ASSERT_EQ(run.status, 0) << run.output;
    Shot s = Load(shot);
    // The portrait default: 85% of the 720-line screen, 9:16.
    ASSERT_EQ(s.width, 344) << run.output;
    ASSERT_EQ(s.height, 612);

    EXPECT_GT(DistinctColours(s), 200) << "the frame is (nearly) flat";
    double all = Coverage(s, 0, 0, 1, 1, kPlatformHue, 12, 0.12f);
    EXPECT_GT(all, 0.35) << "platform colour coverage";
    EXPECT_LT(all, 0.90) << "platform colour coverage";
    EXPECT_GT(Coverage(s, 0, 0, 1, 1, kPlayerHue, 12, 0.5f), 0.003) << "the player is missing";

    // Seen down the tube, the walls fill the sides of the frame and shrink towards the far end
    // in the middle, which shows the background.
    double left = Coverage(s, 0.0, 0.42, 0.25, 0.52, kPlatformHue, 12, 0.12f);
    double right = Coverage(s, 0.75, 0.42, 1.0, 0.52, kPlatformHue, 12, 0.12f);
    double middle = Coverage(s, 0.4, 0.37, 0.6, 0.47, kPlatformHue, 12, 0.12f);
    double floor = Coverage(s, 0.2, 0.8, 0.8, 0.95, kPlatformHue, 12, 0.12f);
    EXPECT_GT(left, 0.5) << "left wall";
    EXPECT_GT(right, 0.5) << "right wall";
    EXPECT_GT(floor, 0.4) << "floor";
    EXPECT_LT(middle, 0.15) << "far end";
}

// A window larger than the display (on a 1280 × 720 screen) opens as large as the display
// allows, in its shape, with one line that says so: its buffers and screenshots cost that size,
// not the gigabytes of the size asked for.
TEST(RenderSmokeE2E, AWindowLargerThanTheDisplayOpensAtTheDisplaysSizeWithOneLine) {
    REQUIRE_XVFB();
    TempDir dir;
    struct Case {
        const char* asked;
        int width;
        int height;
    } cases[] = {{"16384x16384", 720, 720}, {"4000x1000", 1280, 320}, {"1280x720", 1280, 720}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const std::string shot = dir / (std::string(c.asked) + ".png");
        Outcome run = RunWindowed(std::string("--frame-clock --scene RenderCheck --frames 4 --window ") + c.asked +
                                  " --screenshot f3:" + shot + " --data-dir " + (dir / "d"));
        ASSERT_EQ(run.status, 0) << run.output;
        const std::string line = std::string("The window asked for, ") + c.asked + ", is larger than the display";
        const std::size_t at = run.output.find(line);
        if (c.width == 1280 && c.height == 720) {
            EXPECT_EQ(at, std::string::npos) << run.output;
        } else {
            ASSERT_NE(at, std::string::npos) << run.output;
            EXPECT_EQ(run.output.find(line, at + 1), std::string::npos) << run.output;
            EXPECT_NE(run.output.find(line + " (1280x720): it opens at " + std::to_string(c.width) + "x" +
                                      std::to_string(c.height)),
                      std::string::npos)
                << run.output;
        }
        Shot s = Load(shot);
        EXPECT_EQ(s.width, c.width) << run.output;
        EXPECT_EQ(s.height, c.height);
    }
}

TEST(RenderSmokeE2E, TunnelRunsInTheWindowAndQuitsCleanly) {
    REQUIRE_XVFB();
    TempDir dir;
    std::string shot = dir / "run.png";
    std::string trace = dir / "t.jsonl";
    Outcome run = RunWindowed("--frame-clock --scene Tunnel --frames 120 --window 360x640 --screenshot f60:" + shot +
                              " --trace " + trace + " --data-dir " + (dir / "d"));
    ASSERT_EQ(run.status, 0) << run.output;
    Shot s = Load(shot);
    EXPECT_EQ(s.width, 360) << run.output;
    EXPECT_EQ(s.height, 640);
    auto records = ReadTrace(trace);
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records.front()["args"][0], "desktop");
    EXPECT_EQ(records.back()["kind"], "app");
    EXPECT_EQ(records.back()["name"], "quit");
}

// A screenshot that cannot be written (a missing folder, a device) is logged as it happens, the
// run goes on to its end, and its exit status and last words say so; /dev/full stays a device.
TEST(RenderSmokeE2E, ScreenshotProblemsAreReportedAndTheRunGoesOn) {
    REQUIRE_XVFB();
    TempDir dir;
    // On the frame clock, so that the frame-numbered shots fall within the run however slowly
    // its frames are drawn (two frames a second under the sanitizers on a busy machine).
    Outcome run =
        RunWindowed("--scene RenderCheck --frame-clock --seconds 1 --screenshot f12:" + (dir / "missing/x.png") +
                    " --screenshot f3:/dev/full --screenshot 30:" + (dir / "late.png") +
                    " --screenshot f100000:" + (dir / "later.png") + " --data-dir " + (dir / "d"));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("not written"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("kestrune: the screenshot '" + (dir / "missing/x.png") + "' could not be written: "),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("kestrune: the screenshot '/dev/full' could not be written: '/dev/full' is a character "
                              "device, not a regular file"),
              std::string::npos)
        << run.output;
    struct stat full {};
    ASSERT_EQ(::stat("/dev/full", &full), 0);
    EXPECT_TRUE(S_ISCHR(full.st_mode));
    EXPECT_NE(run.output.find("at 30.00 s not taken"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("at frame 100000 not taken"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "late.png"));
}

TEST(RenderSmokeE2E, WithoutADisplayTheWindowedRunSaysHowToProceed) {
    TempDir dir;
    Outcome run = Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + Binary() + " --gl " +
                        engine::sdl::GlProfileName(GlUnderTest()) + " --frames 3 --data-dir " + (dir / "d"));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("no display available: run with --headless, or start it on a desktop/X server"),
              std::string::npos)
        << run.output;
}

TEST(RenderSmokeE2E, HeadlessRunsNeverOpenTheDisplay) {
    TempDir dir;
    // Forcing the X11 driver with no X server makes any attempt to open video fail the run.
    Outcome run = Shell("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " + Binary() + " --gl " +
                        engine::sdl::GlProfileName(GlUnderTest()) +
                        " --headless --frames 5 --screenshot 0:" + (dir / "x.png") + " --data-dir " + (dir / "d"));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("--screenshot needs a window"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
}

namespace {
// The most common hue (in 10° steps) among the saturated pixels of a rectangle.
float DominantHue(const Shot& s, double x0, double y0, double x1, double y1) {
    int bins[36] = {};
    for (int y = static_cast<int>(y0 * s.height); y < static_cast<int>(y1 * s.height); ++y) {
        for (int x = static_cast<int>(x0 * s.width); x < static_cast<int>(x1 * s.width); ++x) {
            float h, sat;
            HueSat(&s.rgba[static_cast<std::size_t>((y * s.width + x) * 4)], h, sat);
            if (sat >= 0.2f) ++bins[static_cast<int>(h / 10.0f) % 36];
        }
    }
    return 10.0f * static_cast<float>(std::max_element(bins, bins + 36) - bins) + 5.0f;
}
}  // namespace

// The real run, played by the bot for a few seconds: the tube of cubes in one platform colour
// (whatever the colour scheme has reached), the indigo player on its floor, the white far end.
TEST(RenderSmokeE2E, AutoplayRunShowsTheTubeThePlayerAndTheFarEnd) {
    REQUIRE_XVFB();
    TempDir dir;
    std::string shot = dir / "run.png";
    Outcome run = RunWindowed(
        "--frame-clock --scene Tunnel --autoplay --seed 7 --frames 370 --window 360x640 --screenshot f360:" + shot +
        " --data-dir " + (dir / "d"));
    ASSERT_EQ(run.status, 0) << run.output;
    Shot s = Load(shot);
    ASSERT_EQ(s.width, 360) << run.output;
    EXPECT_GT(DistinctColours(s), 200) << "the frame is (nearly) flat";
    // The floor under the player fills the bottom of the frame in the platform colour, above
    // the banner's strip (the bottom 50 of 568 canvas units)...
    float platform = DominantHue(s, 0.3, 0.78, 0.7, 0.9);
    // (A hole or a seam may pass under the player, so a third of the strip is enough to tell
    // the floor is drawn.)
    EXPECT_GT(Coverage(s, 0.3, 0.78, 0.7, 0.9, platform, 15, 0.2f), 0.3) << "floor";
    // ...the same colour makes up much of the whole frame (walls and ceiling)...
    double all = Coverage(s, 0, 0, 1, 1, platform, 15, 0.2f);
    EXPECT_GT(all, 0.3) << "tube";
    EXPECT_LT(all, 0.95) << "tube";
    // ...the indigo player rides on it, and the far end of the tube shows the pale background.
    EXPECT_GT(Coverage(s, 0.2, 0.3, 0.8, 0.8, kRunPlayerHue, 12, 0.5f), 0.002) << "the player is missing";
    int pale = 0, total = 0;
    for (int y = static_cast<int>(0.2 * s.height); y < static_cast<int>(0.5 * s.height); ++y)
        for (int x = static_cast<int>(0.3 * s.width); x < static_cast<int>(0.7 * s.width); ++x, ++total) {
            const std::uint8_t* p = &s.rgba[static_cast<std::size_t>((y * s.width + x) * 4)];
            pale += p[0] > 225 && p[1] > 215 && p[2] > 205 ? 1 : 0;
        }
    // The beat glow tints part of the far end, so only a small share of plainly pale pixels is
    // asked for.
    EXPECT_GT(static_cast<double>(pale) / total, 0.02) << "no far end in view";
}

// On the frame clock a windowed run is the same frame for frame, whatever the machine's load:
// the same frame of two runs of the bot is the same picture, beat glow and all.
TEST(RenderSmokeE2E, OnTheFrameClockTwoRunsShowTheSameFrames) {
    REQUIRE_XVFB();
    TempDir dir;
    std::string shots[2] = {dir / "a.png", dir / "b.png"};
    for (int i = 0; i < 2; ++i) {
        Outcome run = RunWindowed(
            "--frame-clock --scene Tunnel --autoplay --seed 11 --frames 250 --window 270x480 "
            "--screenshot f240:" +
            shots[i] + " --data-dir " + (dir / ("d" + std::to_string(i))));
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("On the frame clock"), std::string::npos) << run.output;
    }
    Shot a = Load(shots[0]), b = Load(shots[1]);
    ASSERT_EQ(a.width, 270);
    ASSERT_EQ(b.width, 270);
    EXPECT_GT(DistinctColours(a), 200) << "the frame is (nearly) flat";
    EXPECT_TRUE(a.rgba == b.rgba) << "the two runs drew different frames";
}

// A window without a sound card (SDL told to use a driver that does not exist): one warning,
// then the run mixes offline at the frame clock, so the beats, and what they drive, go on.
TEST(RenderSmokeE2E, WithoutAnAudioDeviceOneWarningThenBeatsFromOfflineMixing) {
    REQUIRE_XVFB();
    TempDir dir;
    std::string trace = dir / "t.jsonl";
    Outcome run = RunWindowed("--scene Tunnel --autoplay --seed 3 --seconds 4 --window 270x480 --trace " + trace +
                                  " --data-dir " + (dir / "d"),
                              "SDL_AUDIODRIVER=no-such-driver");
    ASSERT_EQ(run.status, 0) << run.output;
    std::size_t first = run.output.find("No audio device");
    ASSERT_NE(first, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("No audio device", first + 1), std::string::npos) << "warned twice";
    auto records = ReadTrace(trace);
    auto beats =
        std::count_if(records.begin(), records.end(), [](const nlohmann::json& r) { return r["kind"] == "beat"; });
    EXPECT_GT(beats, 5) << run.output;
}

TEST(RenderSmokeE2E, SettingsPanelSwitchesToFullScreenAndTheNextLaunchStartsThere) {
    REQUIRE_XVFB();
    // The tap and the screenshots are at times on the wall clock; an emulated window draws too
    // few frames in that time for the switch to show.
    if (std::getenv("KESTRUNE_EMULATED")) GTEST_SKIP() << "on the wall clock, which emulation cannot keep";
    TempDir dir;
    const std::string data = dir / "d";
    // A tap on the panel's "Full screen" switch (right of its row, 36% down the screen).
    const std::string script = dir / "tap.txt";
    WriteText(script, "1.0 tap 0.74 0.362\n");
    const std::string before = dir / "before.png";
    const std::string after = dir / "after.png";
    const std::string trace = dir / "t.jsonl";
    Outcome run = RunWindowed("--scene SettingsPreview --seconds 2 --window 360x640 --script " + script +
                              " --screenshot 0.6:" + before + " --screenshot 1.6:" + after + " --data-dir " + data +
                              " --trace " + trace);
    ASSERT_EQ(run.status, 0) << run.output;
    // The panel is laid out again for the new size at once: a layout for 1280 x 720 whose Close
    // lies inside the window.
    bool relaidOut = false;
    for (const auto& r : Records(ReadTrace(trace), "ui", "layout")) {
        if (r["args"][0] != 1280 || r["args"][1] != 720) continue;
        for (const auto& e : r["args"][2])
            if (e["name"] == "Close") {
                const auto& q = e["rect"];
                relaidOut = q[0].get<int>() >= 0 && q[1].get<int>() >= 0 && q[0].get<int>() + q[2].get<int>() <= 1280 &&
                            q[1].get<int>() + q[3].get<int>() <= 720;
            }
    }
    EXPECT_TRUE(relaidOut) << "no layout of the panel for the full-screen size";
    // Default settings: the window keeps its size and shows the pale panel with its blue Close.
    Shot s = Load(before);
    ASSERT_EQ(s.width, 360) << run.output;
    ASSERT_EQ(s.height, 640);
    constexpr float kAccentHue = 214.0f;
    EXPECT_GT(Coverage(s, 0.15, 0.80, 0.85, 0.845, kAccentHue, 10, 0.5f), 0.5) << "the Close button";
    EXPECT_LT(Coverage(s, 0, 0, 1, 0.15, kAccentHue, 10, 0.5f), 0.01) << "nothing blue above the card";
    // After the tap the window fills the virtual 1280 x 720 display, and the choice is stored.
    Shot f = Load(after);
    EXPECT_EQ(f.width, 1280) << run.output;
    EXPECT_EQ(f.height, 720);
    EXPECT_NE(ReadText(data + "/prefs.json").find(R"("SETTINGS_FULL_SCREEN":1)"), std::string::npos);

    // The next launch takes the stored choice before its first frame is shown.
    const std::string next = dir / "next.png";
    run = RunWindowed("--scene SettingsPreview --seconds 1 --window 360x640 --screenshot 0.3:" + next + " --data-dir " +
                      data);
    ASSERT_EQ(run.status, 0) << run.output;
    Shot n = Load(next);
    EXPECT_EQ(n.width, 1280) << run.output;
    EXPECT_EQ(n.height, 720);
}
