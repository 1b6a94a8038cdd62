#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
// The game's sources (everything under src/ but the engine), as paths relative to src/.
std::vector<std::pair<std::string, std::string>> GameSources() {
    const fs::path src = fs::path(KESTRUNE_TEST_DATA).parent_path().parent_path() / "src";
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const fs::path& p = entry.path();
        if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
        std::string rel = fs::relative(p, src).generic_string();
        if (rel.rfind("engine/", 0) == 0) continue;
        std::ifstream in(p);
        std::stringstream text;
        text << in.rdbuf();
        out.emplace_back(rel, text.str());
    }
    return out;
}
}  // namespace

// The run's rules of ownership, kept true for code written later: the time scale has one writer,
// and components hold their subscriptions instead of pairing calls by hand.
TEST(RunRules, OnlyRunTimeScaleWritesTheTimeScaleAndNoComponentPairsSubscriptionsByHand) {
    const auto sources = GameSources();
    ASSERT_GT(sources.size(), 100u) << "the sources were not found";
    for (const auto& [path, text] : sources) {
        if (path != "base/RunTimeScale.cpp") {
            EXPECT_EQ(text.find("SetTimeScale("), std::string::npos) << path << ": ask RunTimeScale instead";
        }
        if (path != "base/Event.h") {
            EXPECT_EQ(text.find(".Subscribe(this"), std::string::npos) << path << ": use Connect";
            EXPECT_EQ(text.find(".Unsubscribe(this"), std::string::npos) << path << ": release the Subscription";
        }
    }
}
