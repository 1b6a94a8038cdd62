/*
 * Checks that ParseOptions reads the general options of a run into their fields and refuses
 * malformed lines, working on argument lists alone.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

using app::ParseOptions;

TEST(OptionsTest, ValidCommandLines) {
    auto r = ParseOptions({"--headless", "--frames", "30", "--seconds", "2.5", "--trace", "t.jsonl", "--data-dir",
                           "/tmp/d", "--seed", "7", "--scene", "Tunnel"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 30);
    EXPECT_DOUBLE_EQ(r.options.seconds, 2.5);
    EXPECT_EQ(r.options.tracePath, "t.jsonl");
    EXPECT_EQ(r.options.dataDir, "/tmp/d");
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.scene, "Tunnel");
    EXPECT_TRUE(ParseOptions({"--help"}).options.help);
    EXPECT_TRUE(ParseOptions({"--version"}).options.version);
    EXPECT_FALSE(ParseOptions({"--headless"}).options.version);
    // A missing seed stays empty, so it can be told from a seed of 0.
    EXPECT_FALSE(ParseOptions({}).options.seed.has_value());
}

TEST(OptionsTest, MalformedCommandLinesAreRefused) {
    // A number must be used up whole, so "10x" fails, and must fit: 99999999999 is beyond
    // 4294967295, the most that 32 unsigned bits hold.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},        {"--frames"},        {"--frames", "abc"},
        {"--frames", "-3"}, {"--frames", "10x"}, {"--seconds", "nan"},
        {"--seconds", "0"}, {"--seed", "-1"},    {"--seed", "99999999999"},
        {"--trace", ""},    {"headless"},        {"library", "scan", "--version"},
        {"--version", "1"},
    };
    for (const auto& args : cases) {
        auto r = ParseOptions(args);
        EXPECT_FALSE(r.ok()) << args[0] << (args.size() > 1 ? " " + args[1] : "");
    }
}

// Seconds that give no whole frame, or more frames than a count holds, would mean no limit.
TEST(OptionsTest, SecondsThatGiveNoFrameOrOverflowAreBadValues) {
    // At 60 frames a second 0.005 s is 0.3 of a frame and 0.01 s is 0.6, which fits rounding to
    // the nearest frame: none for the first, one for the second. The valid --frames beside it does
    // not rescue a bad length.
    for (const std::string value : {"0.005", "1e-300", "2e17", "1e308", "-2", "inf"}) {
        auto r = ParseOptions({"--headless", "--seconds", value, "--frames", "30"});
        EXPECT_EQ(r.error, "bad value '" + value + "' for --seconds");
    }
    for (const std::string value : {"0.01", "1e15"}) EXPECT_TRUE(ParseOptions({"--seconds", value}).ok()) << value;
}
