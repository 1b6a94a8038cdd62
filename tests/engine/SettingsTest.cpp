/*
 * Writes small JSON files into a temporary directory, loads them as a base file and an override,
 * and checks the texts Settings returns and the problems it logs. Settings and the log are reached
 * through static calls, so the fixture resets Settings around each test. Its sink gathers log
 * lines of any level but Info in problems.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/Log.h"
#include "engine/Settings.h"

using engine::Settings;

namespace {
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::Reset();
        engine::Log::SetEcho(false);
        sink = engine::Log::AddSink([this](engine::LogLevel level, const std::string& line) {
            if (level != engine::LogLevel::Info) problems.push_back(line);
        });
    }
    void TearDown() override {
        // The sink captures this, so it has to go before the fixture does; a later log line would
        // otherwise write into a destroyed vector.
        engine::Log::RemoveSink(sink);
        Settings::Reset();
    }
    TempDir dir;
    int sink = 0;
    std::vector<std::string> problems;
};
}  // namespace

TEST_F(SettingsTest, OverrideFileReplacesOnlyTheKeysItNames) {
    WriteText(dir.path() / "built.json", R"({"a":"one","b":"two"})");
    WriteText(dir.path() / "user.json", R"({"b":"mine"})");
    Settings::Load((dir.path() / "built.json").string(), (dir.path() / "user.json").string());
    EXPECT_EQ(Settings::Text("a"), "one");
    EXPECT_EQ(Settings::Text("b"), "mine");
    EXPECT_EQ(Settings::Text("c", "fallback"), "fallback");
    EXPECT_TRUE(problems.empty());
}

TEST_F(SettingsTest, BadFilesAndValuesAreLoggedAndTheDefaultsHold) {
    struct Case {
        const char* overrideText;
        const char* expectB;
    } cases[] = {
        {"{not json", "two"},
        {"[\"b\",\"x\"]", "two"},
        {R"({"b": 5})", "two"},
        {R"({"b": null, "a": "new"})", "two"},
    };
    for (const auto& c : cases) {
        // Without a reset, values from the previous case could hide a failed load.
        Settings::Reset();
        problems.clear();
        WriteText(dir.path() / "built.json", R"({"a":"one","b":"two"})");
        WriteText(dir.path() / "user.json", c.overrideText);
        Settings::Load((dir.path() / "built.json").string(), (dir.path() / "user.json").string());
        EXPECT_EQ(Settings::Text("b"), c.expectB) << c.overrideText;
        EXPECT_EQ(problems.size(), 1u) << c.overrideText;
    }
    // Left from the last case: its null b is refused, yet a from the same file still replaces
    // "one".
    EXPECT_EQ(Settings::Text("a"), "new");
}

TEST_F(SettingsTest, AbsentFilesAreNotAnError) {
    Settings::Load((dir.path() / "none.json").string(), "");
    EXPECT_EQ(Settings::Text("a", "x"), "x");
    EXPECT_TRUE(problems.empty());
}
