#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TempDir.h"
#include "app/Version.h"
#include "boot/Boot.h"
#include "engine/Resources.h"
#include "engine/Tasks.h"
#include "engine/audio/StreamCursor.h"
#include "entry/template/TemplateServices.h"

namespace {

// Runs the start-up sequence on the template's services, capturing what it prints.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

Outcome Boot(const std::vector<std::string>& args, const TempDir& dir,
             const boot::Services& services = entry::TemplateServices(engine::Resources::Locate(""))) {
    std::FILE* out = std::fopen((dir / "out.txt").c_str(), "w+");
    std::FILE* err = std::fopen((dir / "err.txt").c_str(), "w+");
    Outcome outcome;
    outcome.status = boot::Main(args, services, out, err);
    std::fclose(out);
    std::fclose(err);
    outcome.out = ReadText(dir / "out.txt");
    outcome.err = ReadText(dir / "err.txt");
    return outcome;
}

TEST(BootTest, TheCommandLineIsAnsweredBeforeAnyServiceIsUsed) {
    TempDir dir;
    Outcome version = Boot({"--version"}, dir);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string(app::VersionText()) + "\n");
    Outcome wrong = Boot({"--no-such-option"}, dir);
    EXPECT_EQ(wrong.status, 2);
    EXPECT_EQ(wrong.err.rfind("kestrune: ", 0), 0u) << wrong.err;
    EXPECT_NE(wrong.err.find("--headless"), std::string::npos) << "the usage follows the reason";
    // A data folder the platform refuses stops the run with the platform's reason.
    Outcome noFolder = Boot({"--headless", "--frames", "1"}, dir);
    EXPECT_EQ(noFolder.status, 1);
    EXPECT_EQ(noFolder.err, "kestrune: no usable data folder ''\n");
}

// The template platform, which has only portable pieces and the headless surface, runs the game:
// the song list's start-up copies the default song into the data folder it was given, and the
// trace names the headless run.
TEST(BootTest, TheTemplatePlatformBootsAHeadlessRun) {
    TempDir dir;
    const std::string data = dir / "data";
    const std::string trace = dir / "trace.jsonl";
    Outcome run =
        Boot({"--headless", "--frames", "30", "--data-dir", data, "--permission", "denied", "--trace", trace}, dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(data) / "Kelpwater - Duskline.mp3"));
    EXPECT_NE(ReadText(trace).find("\"headless\""), std::string::npos);
}

// A platform that calls each frame itself and has no threads (a browser page): boot::Main
// returns before the first frame, the platform's calls run the frames, with the library's
// start-up tasks on the main thread, until the frame limit, and the finish ends the run.
TEST(BootTest, APlatformThatDrivesTheFramesWithoutThreadsRunsTheGameAfterMainReturns) {
    TempDir dir;
    const std::string data = dir / "data";
    const std::string trace = dir / "trace.jsonl";
    boot::Services services = entry::TemplateServices(engine::Resources::Locate(""));
    services.workerThreads = false;
    const bool wasCooperative = engine::TaskPool::cooperative();
    const double budget = engine::TaskPool::cooperativeBudget();
    const bool streamsWereCooperative = engine::StreamCursor::cooperative();
    std::function<bool()> frame;
    std::function<void()> finish;
    services.headless.drive = [&](std::function<bool()> f, std::function<void()> done) {
        frame = std::move(f);
        finish = std::move(done);
    };
    Outcome run = Boot({"--headless", "--frames", "30", "--data-dir", data, "--permission", "denied", "--trace", trace},
                       dir, services);
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_TRUE(frame && finish);
    EXPECT_TRUE(engine::TaskPool::cooperative());
    int frames = 0;
    while (frame()) ++frames;
    EXPECT_EQ(frames, 29) << "the thirtieth frame answers that the limit is reached";
    EXPECT_FALSE(frame()) << "an ended loop runs no more frames";
    EXPECT_EQ(engine::TaskPool::workerCount(), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(data) / "Kelpwater - Duskline.mp3"));
    EXPECT_EQ(ReadText(trace).find("\"quit\""), std::string::npos) << "the run has not ended yet";
    finish();
    EXPECT_NE(ReadText(trace).find("\"quit\""), std::string::npos);
    engine::TaskPool::SetCooperative(wasCooperative, budget);
    engine::StreamCursor::SetCooperative(streamsWereCooperative);
}

// `library scan` and `analyze` take the same services: the scan copies the default song into
// the given folder and lists it; the analysis decodes through the platform's decoder.
TEST(BootTest, LibraryScanAndAnalyzeRunOnThePlatformsServices) {
    TempDir dir;
    const std::string data = dir / "data";
    Outcome scan = Boot({"library", "scan", "--data-dir", data}, dir);
    EXPECT_EQ(scan.status, 0) << scan.err;
    EXPECT_NE(scan.out.find("\"records\":1,"), std::string::npos) << scan.out;
    EXPECT_NE(scan.out.find("Kelpwater - Duskline"), std::string::npos) << scan.out;
    Outcome analyzed = Boot({"analyze", *engine::Resources::PathOf("audio/coin.mp3")}, dir);
    EXPECT_EQ(analyzed.status, 0) << analyzed.err;
    EXPECT_NE(analyzed.out.find("\"summary\""), std::string::npos) << analyzed.out;
    Outcome missing = Boot({"analyze", dir / "none.mp3"}, dir);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("no such file"), std::string::npos) << missing.err;
}

}  // namespace
