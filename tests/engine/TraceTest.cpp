/*
 * Steps a world twelve frames, causes one event, one warning and one time scale change, and checks
 * the three JSON lines that reach the trace file. The trace is closed before the file is read
 * back.
 */
#include "TempDir.h"
#include "TestWorld.h"
#include "engine/Time.h"
#include "engine/Trace.h"

using namespace engine;

TEST_F(TestWorld, TraceLinesHaveTheDocumentedShape) {
    TempDir dir;
    ASSERT_TRUE(Trace::Open(dir / "t.jsonl"));
    Step(12);
    Trace::Record("event", "OnSetSpeed", nlohmann::json::array({3.0}));
    Log::Warning("careful");
    SetTimeScale(0.5f);
    Trace::Close();
    std::string text = ReadText(dir / "t.jsonl");
    std::vector<std::string> lines;
    // Only text ended by a newline counts, so a cut-off last record would leave fewer than three
    // lines.
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    ASSERT_EQ(lines.size(), 3u);
    // Twelve frames of 1/60 s make 0.2; matching just the prefix allows further digits after it.
    EXPECT_EQ(lines[0].rfind(R"({"frame":12,"t":0.2)", 0), 0u) << lines[0];
    auto first = nlohmann::json::parse(lines[0]);
    EXPECT_NEAR(first["rt"].get<double>(), 0.2, 1e-9);
    EXPECT_EQ(first["kind"], "event");
    EXPECT_EQ(first["name"], "OnSetSpeed");
    EXPECT_EQ(first["args"], nlohmann::json::array({3.0}));
    // Compared as raw text, because parsing would hide the key order and whether 3.0 was written
    // as 3.
    EXPECT_EQ(lines[0].substr(lines[0].find("\"kind\"")), R"("kind":"event","name":"OnSetSpeed","args":[3.0]})");
    auto log = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(log["kind"], "log");
    EXPECT_EQ(log["name"], "warning");
    EXPECT_EQ(log["args"], nlohmann::json::array({"careful"}));
    auto scale = nlohmann::json::parse(lines[2]);
    EXPECT_EQ(scale["kind"], "timescale");
    EXPECT_EQ(scale["args"], nlohmann::json::array({0.5}));
}
