#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "TestWorld.h"
#include "engine/Resources.h"
#include "engine/Tasks.h"
#include "engine/audio/AudioLoader.h"
#include "engine/platform/ffmpeg/FfmpegDecoder.h"

using namespace engine;

namespace {
const char* kSong = "audio/Kelpwater - Duskline.mp3";

std::string SongPath() { return *Resources::PathOf(kSong); }

float Peak(const AudioClip& clip) {
    float peak = 0.0f;
    for (float v : clip.data()) peak = std::max(peak, std::abs(v));
    return peak;
}

class AudioDecode : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        Resources::SetRoot(Resources::Locate(""));
        AudioLoader::SetDecoder(std::make_shared<ffmpeg::FfmpegDecoder>());
    }
    void TearDown() override {
        AudioLoader::SetDecoder(nullptr);
        TestWorld::TearDown();
    }
    ClipPtr LoadAndWait(const std::string& location) {
        Task<ClipPtr> task = AudioLoader::LoadAsync(location);
        EXPECT_TRUE(WaitFor([&] { return task.IsDone(); }));
        return task.Result();
    }
    TempDir dir;
};
}  // namespace

TEST_F(AudioDecode, CommittedSongsAndEffectsDecode) {
    ffmpeg::FfmpegDecoder decoder;
    DecodeResult song = decoder.Decode(SongPath(), 48000);
    ASSERT_TRUE(song.clip) << song.error;
    EXPECT_EQ(song.error, "");
    EXPECT_EQ(song.clip->channels(), 2);
    EXPECT_EQ(song.clip->frequency(), 48000);
    EXPECT_NEAR(song.clip->length(), 121.0, 1.5);
    EXPECT_GT(Peak(*song.clip), 0.5f);
    // The held buffer is the PCM itself, not a grown vector's slack.
    EXPECT_LE(song.clip->memoryBytes(), song.clip->data().size() * sizeof(float) * 11 / 10);
    for (const char* effect : {"audio/jump.mp3", "audio/fail.mp3", "audio/coin.mp3"}) {
        ClipPtr clip = AudioLoader::LoadResource(effect);
        ASSERT_TRUE(clip) << effect;
        EXPECT_GT(Peak(*clip), 0.3f) << effect;
        EXPECT_LT(clip->length(), 1.0) << effect;
    }
    // Resampled on the way in when the output runs at another rate.
    DecodeResult at48 = decoder.Decode(*Resources::PathOf("audio/fail.mp3"), 48000);
    DecodeResult at44 = decoder.Decode(*Resources::PathOf("audio/fail.mp3"), 44100);
    ASSERT_TRUE(at44.clip && at48.clip);
    EXPECT_EQ(at44.clip->frequency(), 44100);
    EXPECT_NEAR(at44.clip->length(), at48.clip->length(), 0.005);
}

TEST_F(AudioDecode, FileLocationOpensThePathAsGivenOnAWorker) {
    // The song's own file name has spaces: kept as they are, three slashes after "file:".
    std::filesystem::path copy = std::filesystem::path(dir.path()) / "my songs" / "a b.mp3";
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(*Resources::PathOf("audio/coin.mp3"), copy);
    std::string location = "file://" + copy.string();
    EXPECT_EQ(AudioLoader::PathOfLocation(location), copy.string());
    ClipPtr clip = LoadAndWait(location);
    ASSERT_TRUE(clip);
    EXPECT_GT(Peak(*clip), 0.3f);
    auto records = Traced("audio", "load");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["args"], nlohmann::json::array({location, "ok"}));
}

TEST_F(AudioDecode, BadLocationsAndNonAudioFilesFailCleanly) {
    std::string junk = (std::filesystem::path(dir.path()) / "notes.mp3").string();
    std::ofstream(junk) << "these are not the sounds you are looking for\n";
    for (const std::string& location :
         {"file://" + junk, "file://" + (std::filesystem::path(dir.path()) / "missing.ogg").string(),
          std::string("http://example.invalid/song.mp3")}) {
        EXPECT_EQ(LoadAndWait(location), nullptr) << location;
        EXPECT_TRUE(Logged(LogLevel::Error, "Cannot load audio '" + location + "'")) << location;
    }
    auto records = Traced("audio", "load");
    ASSERT_EQ(records.size(), 3u);
    for (const auto& r : records) EXPECT_EQ(r["args"][1], "failed");
}

TEST_F(AudioDecode, TruncatedFileDecodesAsFarAsItGoes) {
    std::string bytes;
    {
        std::ifstream in(SongPath(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A third of the file, cut in the middle of a frame.
    std::string cut = (std::filesystem::path(dir.path()) / "cut.mp3").string();
    std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 3 + 77));
    ClipPtr clip = LoadAndWait("file://" + cut);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 121.0 / 3, 2.0);
    // Damage in the middle: garbage over a stretch of frames still leaves a playable clip.
    std::string damaged = bytes;
    for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 20000; ++i) damaged[i] = static_cast<char>(i * 7);
    std::string hurt = (std::filesystem::path(dir.path()) / "hurt.mp3").string();
    std::ofstream(hurt, std::ios::binary).write(damaged.data(), static_cast<std::streamsize>(damaged.size()));
    ClipPtr rest = LoadAndWait("file://" + hurt);
    ASSERT_TRUE(rest);
    EXPECT_GT(rest->length(), 100.0);
}

// Found by fuzzing: a header claiming 200 hours made the decoder reserve a quarter of a terabyte
// up front and die. The claim is now checked against the file's size.
TEST_F(AudioDecode, AHeaderClaimingAHugeLengthDoesNotReserveIt) {
    DecodeResult r = ffmpeg::FfmpegDecoder().Decode(KESTRUNE_TEST_DATA "/fuzz/clip-claims-huge-length.m4a", 44100);
    if (r.clip) {
        EXPECT_LT(r.clip->memoryBytes(), 16u << 20);
    } else {
        EXPECT_FALSE(r.error.empty());
    }
}

// Found by fuzzing: a WAV header claiming 520 MHz kept the resampler busy for minutes.
TEST_F(AudioDecode, AnAbsurdSampleRateIsRefusedWithAReason) {
    DecodeResult r = ffmpeg::FfmpegDecoder().Decode(KESTRUNE_TEST_DATA "/fuzz/wav-absurd-sample-rate.wav", 44100);
    EXPECT_EQ(r.clip, nullptr);
    EXPECT_EQ(r.error, "unsupported sample rate of 519766080 Hz");
}
