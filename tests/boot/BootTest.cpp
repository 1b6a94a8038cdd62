#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TempDir.h"
#include "app/Version.h"
#include "boot/Boot.h"
#include "engine/Resources.h"
#include "entry/template/TemplateServices.h"

namespace {

// Runs the start-up sequence on the template's services, capturing what it prints.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

Outcome Boot(const std::vector<std::string>& args, const TempDir& dir) {
    std::FILE* out = std::fopen((dir / "out.txt").c_str(), "w+");
    std::FILE* err = std::fopen((dir / "err.txt").c_str(), "w+");
    Outcome outcome;
    outcome.status = boot::Main(args, entry::TemplateServices(engine::Resources::Locate("")), out, err);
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
    Outcome run = Boot({"--headless", "--frames", "30", "--data-dir", data, "--permission", "denied", "--trace", trace},
                       dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(data) / "Kelpwater - Duskline.mp3"));
    EXPECT_NE(ReadText(trace).find("\"headless\""), std::string::npos);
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
