#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AudioFixtures.h"
#include "E2E.h"
#include "Images.h"
#include "TempDir.h"
#include "Windowed.h"

// The same windowed runs on OpenGL 3.3 core and on OpenGL ES 3.0 draw the same pictures: the
// renderer keeps to what the two share, so under Mesa the screenshots match byte for byte.
namespace {
using engine::sdl::GlProfile;

// A cover of four flat quarters, so that the textured covers of the list show in the shots.
std::string QuarterCover() {
    const int side = 64;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(side * side * 4));
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * side + x) * 4)];
            p[0] = x < side / 2 ? 220 : 40;
            p[1] = y < side / 2 ? 180 : 60;
            p[2] = (x < side / 2) == (y < side / 2) ? 200 : 30;
            p[3] = 255;
        }
    return EncodeJpeg(side, side, rgba);
}

// How two shots of one run differ: "" when they are the same, else the count of differing
// pixels and the largest difference of a channel.
std::string Difference(const Shot& core, const Shot& es) {
    if (core.width != es.width || core.height != es.height)
        return "sizes " + std::to_string(core.width) + "x" + std::to_string(core.height) + " and " +
               std::to_string(es.width) + "x" + std::to_string(es.height);
    std::size_t pixels = 0;
    int largest = 0;
    for (std::size_t i = 0; i < core.rgba.size(); i += 4) {
        int here = 0;
        for (std::size_t c = 0; c < 3; ++c) here = std::max(here, std::abs(core.rgba[i + c] - es.rgba[i + c]));
        pixels += here > 0 ? 1 : 0;
        largest = std::max(largest, here);
    }
    if (pixels == 0) return "";
    return std::to_string(pixels) + " of " + std::to_string(core.rgba.size() / 4) + " pixels differ, by up to " +
           std::to_string(largest);
}

class GlProfilesE2E : public ::testing::Test {
protected:
    // A shot of the same frame-clock run on each profile, kept under the test's folder.
    void ExpectSameOnBoth(const std::string& name, const std::string& args, int frame) {
        Shot shots[2];
        const GlProfile profiles[2] = {GlProfile::Core, GlProfile::Es};
        for (int i = 0; i < 2; ++i) {
            const std::string tag = name + "-" + engine::sdl::GlProfileName(profiles[i]);
            const std::string shot = dir / (tag + ".png");
            Outcome run = RunWindowedOn(
                profiles[i], "--frame-clock " + args + " --frames " + std::to_string(frame + 2) + " --screenshot f" +
                                 std::to_string(frame) + ":" + shot + " --data-dir " + (dir / ("d-" + tag)));
            ASSERT_EQ(run.status, 0) << run.output;
            std::string why;
            shots[i] = Load(shot, why);
            ASSERT_GT(shots[i].width, 0) << why;
        }
        EXPECT_EQ(Difference(shots[0], shots[1]), "") << name;
    }

    TempDir dir;
};
}  // namespace

TEST_F(GlProfilesE2E, TheRunLooksTheSameOnEsAndCore) {
    REQUIRE_XVFB();
    for (const std::string window : {"360x640", "1280x720"})
        ExpectSameOnBoth("run-" + window, "--scene Tunnel --autoplay --seed 7 --window " + window, 300);
}

TEST_F(GlProfilesE2E, TheSongListLooksTheSameOnEsAndCore) {
    REQUIRE_XVFB();
    const std::string music = dir / "music";
    std::filesystem::create_directories(music);
    const std::string cover = QuarterCover();
    for (int k = 1; k <= 4; ++k)
        MakeSong(music + "/Song " + std::to_string(k) + ".mp3", Clip::Mp3,
                 ClipTags{"Album " + std::to_string(k),
                          k % 2 ? std::vector<std::string>{cover} : std::vector<std::string>{}});
    for (const std::string window : {"360x640", "1280x720"})
        ExpectSameOnBoth("list-" + window, "--permission granted --music-dir " + music + " --window " + window, 150);
}

// Asked for a profile the display cannot give (Mesa held below it), the window run says so in
// one line naming the fix and stops, as it does without a display.
TEST_F(GlProfilesE2E, AProfileTheDisplayLacksIsRefusedWithTheFix) {
    REQUIRE_XVFB();
    struct Case {
        GlProfile profile;
        const char* environment;
        const char* says;
    };
    const Case cases[] = {
        {GlProfile::Core, "MESA_GL_VERSION_OVERRIDE=3.0",
         "run with --headless, or start it on a desktop/X server with OpenGL 3.3"},
        {GlProfile::Es, "MESA_GLES_VERSION_OVERRIDE=2.0",
         "run with --gl core or --headless, or start it on a desktop/X server with OpenGL ES 3.0"},
    };
    for (const Case& c : cases) {
        const std::string data = dir / (std::string("d-") + engine::sdl::GlProfileName(c.profile));
        Outcome run = RunWindowedOn(c.profile, "--frames 3 --data-dir " + data, c.environment);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_NE(run.output.find(std::string("kestrune: ")), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}
