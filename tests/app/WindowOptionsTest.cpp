/*
 * Parses argument lists with ParseOptions and checks both halves of its result: the option values
 * after a success, and ok() with its error text after a refusal. Parses expected to succeed assert
 * ok() first, so a failure prints the parser's own message, and the list size is asserted before
 * elements are indexed.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

using app::ParseOptions;

TEST(WindowOptionsTest, ScreenshotsAndWindowSize) {
    auto r = ParseOptions({"--screenshot", "1.5:/tmp/a.png", "--screenshot", "0:b:c.png", "--window", "1280x720"});
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.options.screenshots.size(), 2u);
    EXPECT_DOUBLE_EQ(r.options.screenshots[0].seconds, 1.5);
    EXPECT_EQ(r.options.screenshots[0].path, "/tmp/a.png");
    // Only the first colon separates: the rest belongs to the file name.
    EXPECT_DOUBLE_EQ(r.options.screenshots[1].seconds, 0.0);
    EXPECT_EQ(r.options.screenshots[1].path, "b:c.png");
    EXPECT_EQ(r.options.windowWidth, 1280);
    EXPECT_EQ(r.options.windowHeight, 720);
    // Without --window the width stays 0, which cannot be mistaken for a requested size because
    // "0x720" is refused.
    EXPECT_EQ(ParseOptions({}).options.windowWidth, 0);
}

TEST(WindowOptionsTest, ScreenshotsByFrameAndTheFrameClock) {
    // A leading "f" turns the number into a frame; "f1:f2:b.png" still splits at its first colon,
    // giving frame 1 and path "f2:b.png".
    auto r = ParseOptions({"--frame-clock", "--screenshot", "f600:/tmp/a.png", "--screenshot", "f1:f2:b.png"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.frameClock);
    ASSERT_EQ(r.options.screenshots.size(), 2u);
    EXPECT_EQ(r.options.screenshots[0].frame, 600);
    EXPECT_EQ(r.options.screenshots[0].path, "/tmp/a.png");
    EXPECT_EQ(r.options.screenshots[1].frame, 1);
    EXPECT_EQ(r.options.screenshots[1].path, "f2:b.png");
    EXPECT_FALSE(ParseOptions({}).options.frameClock);
    // A request by time has no frame.
    EXPECT_EQ(ParseOptions({"--screenshot", "2:x.png"}).options.screenshots[0].frame, 0);
}

TEST(WindowOptionsTest, MalformedValuesAreRefused) {
    // Frame 0 is refused because 0 is what a request by time reports as its frame.
    const std::vector<std::string> screenshots = {"", "2", "2:", ":a.png", "-1:a.png", "x:a.png", "inf:a.png",
                                                 "f:a.png", "f0:a.png", "f-3:a.png", "f1.5:a.png", "f600:"};
    for (const auto& v : screenshots) EXPECT_FALSE(ParseOptions({"--screenshot", v}).ok()) << v;
    // "99999x10" has two positive whole numbers and is still refused, so the size is bounded as
    // well as parsed.
    const std::vector<std::string> sizes = {"", "1280", "1280x", "x720", "0x720", "1280x-1", "99999x10", "12.5x10"};
    for (const auto& v : sizes) EXPECT_FALSE(ParseOptions({"--window", v}).ok()) << v;
}

TEST(WindowOptionsTest, TheWindowsOpenGlIsCoreUnlessEsIsAskedFor) {
    EXPECT_EQ(ParseOptions({}).options.gl, "core");
    for (const std::string profile : {"core", "es"}) {
        auto r = ParseOptions({"--gl", profile, "--window", "360x640"});
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.options.gl, profile);
    }
    // Profiles match exactly, including case: "es" passes and "ES" does not.
    for (const std::string bad : {"", "ES", "gles", "core3", "3.3"}) {
        auto r = ParseOptions({"--gl", bad});
        EXPECT_FALSE(r.ok()) << bad;
        EXPECT_NE(r.error.find("--gl"), std::string::npos) << r.error;
    }
    EXPECT_FALSE(ParseOptions({"--gl"}).ok());
}
