#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AudioFixtures.h"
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

// Every container and codec a song may come in, made for the test by the ffmpeg command from a
// one-second 440 Hz tone at 44100 Hz on both channels: each decodes to stereo at the output rate with the tone's
// length, level and pitch (counted by its rising zero crossings).
TEST_F(AudioDecode, EachSongFormatDecodesToTheToneItHolds) {
    ASSERT_EQ(std::system("command -v ffmpeg >/dev/null 2>&1"), 0)
        << "the ffmpeg command is missing: install the packages of scripts/setup.sh";
    struct Format {
        const char* file;
        const char* codec;
    };
    for (Format f : {Format{"tone.mp3", "libmp3lame"}, Format{"tone-aac.m4a", "aac"}, Format{"tone-alac.m4a", "alac"},
                     Format{"tone.flac", "flac"}, Format{"tone-vorbis.ogg", "libvorbis"},
                     Format{"tone-opus.ogg", "libopus"}, Format{"tone.wav", "pcm_s16le"}}) {
        const std::string path = dir / f.file;
        const std::string make = std::string("ffmpeg -nostdin -loglevel error -f lavfi -i 'sine=frequency=440:sample_rate=44100:duration=1' ") +
                                 "-af 'pan=stereo|c0=c0|c1=c0' -c:a " + f.codec + " -y '" + path + "'";
        ASSERT_EQ(std::system(make.c_str()), 0) << make;
        DecodeResult r = ffmpeg::FfmpegDecoder().Decode(path, 48000);
        ASSERT_TRUE(r.clip) << f.file << ": " << r.error;
        const AudioClip& clip = *r.clip;
        EXPECT_EQ(clip.channels(), 2) << f.file;
        EXPECT_EQ(clip.frequency(), 48000) << f.file;
        // Lossy codecs add a few milliseconds of start-up delay or padding.
        EXPECT_NEAR(clip.length(), 1.0, 0.06) << f.file;
        // The lavfi tone's amplitude is 1/8.
        EXPECT_NEAR(Peak(clip), 0.125f, 0.02f) << f.file;
        int rising = 0;
        for (std::size_t i = 12000; i + 1 < 36000 && i + 1 < clip.samples(); ++i)
            if (clip.At(i, 1) < 0.0f && clip.At(i + 1, 1) >= 0.0f) ++rising;
        EXPECT_NEAR(rising, 220, 2) << f.file << ": half a second of 440 Hz";
    }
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

// Found by fuzzing: a stream whose frames change their channel count or rate partway (a damaged
// frame header, or files joined end to end) made the converter read a second channel that the
// new frames do not have. The converter now follows each change, so every part is heard.
TEST_F(AudioDecode, AStreamThatChangesLayoutOrRatePartwayDecodesEveryPart) {
    std::string song;
    {
        std::ifstream in(SongPath(), std::ios::binary);
        song.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto part = [&](const char* name, int rate) {
        std::string path = (std::filesystem::path(dir.path()) / name).string();
        EncodeClip(path, Clip::Mp3, 1.0, 440.0, rate);
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Stereo at 48 kHz, then mono at 48 kHz, then mono at 24 kHz.
    std::string joined = song.substr(0, song.size() / 20) + part("mono48.mp3", 48000) + part("mono24.mp3", 24000);
    std::string path = (std::filesystem::path(dir.path()) / "joined.mp3").string();
    std::ofstream(path, std::ios::binary).write(joined.data(), static_cast<std::streamsize>(joined.size()));

    DecodeResult r = ffmpeg::FfmpegDecoder().Decode(path, 44100);
    ASSERT_TRUE(r.clip) << r.error;
    EXPECT_EQ(r.clip->channels(), 2);
    const double head = 121.0 / 20;
    EXPECT_NEAR(r.clip->length(), head + 2.0, 1.0);
    // The last second is the 24 kHz tone, in both channels, at its own pitch: 440 Hz gives
    // 880 sign changes per second.
    const auto& data = r.clip->data();
    const std::size_t frames = data.size() / 2, from = frames - 44100 * 3 / 4, to = frames - 44100 / 4;
    int crossings = 0;
    float peakLeft = 0.0f, peakRight = 0.0f;
    for (std::size_t i = from; i < to; ++i) {
        peakLeft = std::max(peakLeft, std::abs(data[i * 2]));
        peakRight = std::max(peakRight, std::abs(data[i * 2 + 1]));
        if ((data[i * 2] < 0.0f) != (data[(i - 1) * 2] < 0.0f)) ++crossings;
    }
    EXPECT_GT(peakLeft, 0.3f);
    EXPECT_GT(peakRight, 0.3f);
    EXPECT_NEAR(crossings, 440, 10);
}
