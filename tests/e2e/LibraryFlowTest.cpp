#include <attachedpictureframe.h>
#include <gtest/gtest.h>
#include <id3v2tag.h>
#include <wavfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "E2E.h"
#include "TempDir.h"
#include "engine/render/ImageCodec.h"

namespace {
// A 20-second song: quiet noise with kicks every `period` seconds, tagged with an album and a
// cover of one colour.
void MakeSong(const std::string& path, double period, const std::string& album, std::uint8_t red) {
    const std::uint32_t rate = 44100;
    std::vector<float> samples(static_cast<std::size_t>(20.0 * rate));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.01f, 0.01f);
    for (auto& s : samples) s = noise(random);
    std::vector<double> kicks;
    for (double k = 0.5; k + 0.5 <= 20.0; k += period) kicks.push_back(k);
    AddKicks(samples, rate, kicks);
    WriteWav(path, samples, rate);

    std::vector<std::uint8_t> px;
    for (int i = 0; i < 64 * 64; ++i) px.insert(px.end(), {red, 90, 160, 255});
    std::string png = engine::EncodePng(64, 64, px);
    TagLib::RIFF::WAV::File file(path.c_str());
    ASSERT_TRUE(file.isValid());
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag();
    tag->setAlbum(album);
    auto* picture = new TagLib::ID3v2::AttachedPictureFrame;
    picture->setMimeType("image/png");
    picture->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    picture->setPicture(TagLib::ByteVector(png.data(), static_cast<unsigned>(png.size())));
    tag->addFrame(picture);
    ASSERT_TRUE(file.save());
}

std::vector<std::string> LibraryPaths(const std::string& file) {
    std::vector<std::string> paths;
    const nlohmann::json saved = nlohmann::json::parse(ReadText(file));
    for (const auto& record : saved["Collection"]) paths.push_back(record["SongPath"].get<std::string>());
    return paths;
}

// Index of the first record of a kind and name from `from` on (trace.size() when none).
size_t Find(const std::vector<nlohmann::json>& trace, const std::string& kind, const std::string& name,
            size_t from = 0) {
    for (size_t i = from; i < trace.size(); ++i)
        if (trace[i]["kind"] == kind && trace[i]["name"] == name) return i;
    return trace.size();
}
}  // namespace

// From a clean data folder: the library is built from a music folder of three tagged songs, the
// second entry is tapped and played; the run plays that song; after the loss, Songs leads back
// to the list with the song still selected.
TEST(LibraryFlowE2E, PickTheSecondSongPlayItLoseAndComeBackToTheList) {
    TempDir dir;
    std::filesystem::create_directories(dir / "music/b");
    // Each song has its own tempo, so the beats tell which one plays.
    const std::map<std::string, double> period{
        {dir / "music/one.wav", 0.75}, {dir / "music/b/two.wav", 0.6}, {dir / "music/three.wav", 0.9}};
    MakeSong(dir / "music/one.wav", 0.75, "First Album", 200);
    MakeSong(dir / "music/b/two.wav", 0.6, "Second Album", 40);
    MakeSong(dir / "music/three.wav", 0.9, "", 120);
    // Entries are 180 units apart below a 200-unit header on a 1920-unit-high canvas; Play sits
    // in the bar over the banner strip; Songs is the game-over menu's button.
    WriteText(dir / "script.txt",
              "2.0 tap 0.5 0.2542\n"    // the second entry
              "3.0 tap 0.5 0.852\n"     // Play
              "9.0 tap 0.5 0.5\n"       // start the run, then let the player fall
              "17.0 tap 0.5 0.826\n");  // Songs on the game-over menu
    ASSERT_EQ(RunKestrune("--headless --seed 7 --seconds 19 --music-dir " + (dir / "music") +
                          " --permission granted --script " + (dir / "script.txt") + " --trace " + (dir / "t.jsonl") +
                          " --data-dir " + (dir / "data")),
              0);
    auto trace = ReadTrace(dir / "t.jsonl");
    std::vector<std::string> library = LibraryPaths(dir / "data/DeviceLibrary.json");
    std::string logged;
    for (const auto& r : trace)
        if (r["kind"] == "log" && r["name"] != "info") logged += r["args"][0].get<std::string>() + "\n";
    // The three songs, then the built-in one.
    ASSERT_EQ(library.size(), 4u) << logged;
    const std::string second = library[1];

    // The refresh: progress, the scan's records saved, Loaded reaching the screen.
    size_t scanning = Find(trace, "library", "progress");
    ASSERT_LT(scanning, trace.size());
    // The scan runs on a worker: on a slow machine (an emulator) it returns before the list's
    // first frame, which then already reads tags.
    const std::string firstProgress = trace[scanning]["args"][0];
    EXPECT_TRUE(firstProgress == "Scanning…" || firstProgress.starts_with("Reading tags ")) << firstProgress;
    size_t loaded = Find(trace, "library", "loaded");
    ASSERT_LT(loaded, trace.size());
    EXPECT_EQ(trace[loaded]["args"][0], 4);
    size_t shown = Find(trace, "library", "shown", loaded);
    ASSERT_LT(shown, trace.size());
    EXPECT_EQ(trace[shown]["args"][0], 4);
    // The tap on the second entry selects its song.
    size_t selected = Find(trace, "library", "selected", shown);
    ASSERT_LT(selected, trace.size());
    EXPECT_EQ(trace[selected]["args"][0], second);
    // Play: the list opens its loading panel for the switch, "Tunnel" loads in the background
    // behind it and replaces the list a frame later; the song loads by its file:// location.
    size_t switching = Find(trace, "library", "switching", selected);
    ASSERT_LT(switching, trace.size());
    EXPECT_EQ(trace[switching]["args"][0], 1);
    size_t load = Find(trace, "scene", "load", switching);
    ASSERT_LT(load, trace.size());
    EXPECT_EQ(trace[load]["args"][0], "Tunnel");
    size_t tunnel = Find(trace, "scene", "loaded", load);
    ASSERT_LT(tunnel, trace.size());
    EXPECT_GT(trace[tunnel]["frame"].get<long long>(), trace[switching]["frame"].get<long long>());
    size_t song = trace.size();
    for (size_t i = tunnel; i < trace.size(); ++i)
        if (trace[i]["kind"] == "audio" && trace[i]["args"][0] == "file://" + second) {
            song = i;
            break;
        }
    ASSERT_LT(song, trace.size());
    EXPECT_EQ(trace[song]["args"][1], "ok");
    // Beats of that song once the run is under way (the intro plays fast): one group of bass
    // beats per kick (the detector may repeat a beat over a few frames), a period apart.
    size_t start = Find(trace, "event", "OnPlayerStartEvent", song);
    ASSERT_LT(start, trace.size());
    size_t fail = Find(trace, "event", "OnAnimFailEvent", start);
    ASSERT_LT(fail, trace.size()) << "the run was not lost";
    std::vector<double> kicks;
    for (size_t i = start; i < fail; ++i) {
        if (trace[i]["kind"] != "beat" || trace[i]["name"] != "bass") continue;
        double rt = trace[i]["rt"].get<double>();
        if (kicks.empty() || rt - kicks.back() > 0.25) kicks.push_back(rt);
    }
    ASSERT_GE(kicks.size(), 4u);
    std::vector<double> gaps;
    for (size_t i = 1; i < kicks.size(); ++i) gaps.push_back(kicks[i] - kicks[i - 1]);
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<long>(gaps.size() / 2), gaps.end());
    EXPECT_NEAR(gaps[gaps.size() / 2], period.at(second), 0.05);
    // Songs: the list again, every song shown, the selection kept.
    size_t back = Find(trace, "scene", "loaded", fail);
    ASSERT_LT(back, trace.size());
    EXPECT_EQ(trace[back]["args"][0], "MusicLibrary");
    size_t again = Find(trace, "library", "shown", back);
    ASSERT_LT(again, trace.size());
    EXPECT_EQ(trace[again]["args"][0], 4);
    EXPECT_EQ(trace[again]["args"][1], second);
    // The library is not refreshed again.
    EXPECT_EQ(Find(trace, "library", "progress", back), trace.size());
    EXPECT_EQ(Records(trace, "log", "error").size(), 0u);

    // The banner through it all: the ads SDK is set up once, in the list; every scene then
    // shows its own banner, and leaving a scene takes its banner down.
    std::vector<std::string> ads;
    for (const auto& r : trace)
        if (r["kind"] == "ads") ads.push_back(r["name"]);
    const std::vector<std::string> banner{"CreateBannerView", "BuildAdRequest", "LoadAd"};
    std::vector<std::string> expected{"SetRequestConfiguration", "Initialize"};
    expected.insert(expected.end(), banner.begin(), banner.end());
    expected.insert(expected.end(), {"InitializationComplete", "AdLoaded"});
    for (int scene = 0; scene < 2; ++scene) {
        expected.push_back("DestroyBannerView");
        expected.insert(expected.end(), banner.begin(), banner.end());
        expected.push_back("AdLoaded");
    }
    expected.push_back("DestroyBannerView");
    EXPECT_EQ(ads, expected);
}
