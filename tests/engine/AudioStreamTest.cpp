#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "AudioFixture.h"
#include "AudioFixtures.h"
#include "TempDir.h"
#include "engine/Tasks.h"
#include "engine/audio/Decoder.h"
#include "engine/audio/StreamCursor.h"
#include "engine/platform/ffmpeg/FfmpegDecoder.h"

using namespace engine;

namespace {
// A file of `frames` stereo frames whose left channel holds (frame number + 1) / 2^20 and right
// the negative, read in pieces of any size. It may stop early (a damaged file) and it may fail
// to open again after its first opening (a file removed while it plays).
struct NumberedFile {
    std::size_t frames = 0;
    std::size_t damagedAt = SIZE_MAX;
    bool reopens = true;
    mutable std::atomic<int> opened{0};
    // Reads that reach this frame wait until `resumed` is set (a file on a share that hangs).
    std::size_t stallsAt = SIZE_MAX;
    std::atomic<bool> resumed{false};
};

constexpr float kScale = 1.0f / 1048576.0f;
float Value(std::uint64_t frame) {
    return static_cast<float>(frame + 1) * kScale;
}

// Streams and sources share the file, which outlives every playback that reads it.
using FilePtr = std::shared_ptr<NumberedFile>;
FilePtr MakeFile(std::size_t frames, std::size_t damagedAt = SIZE_MAX, bool reopens = true) {
    auto file = std::make_shared<NumberedFile>();
    file->frames = frames;
    file->damagedAt = damagedAt;
    file->reopens = reopens;
    return file;
}

class NumberedStream : public PcmStream {
public:
    explicit NumberedStream(FilePtr file) : file_(std::move(file)) {}
    std::size_t Read(float* out, std::size_t frames) override {
        const std::size_t end = std::min(file_->frames, file_->damagedAt);
        if (next_ >= file_->stallsAt)
            while (!file_->resumed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::size_t n =
            std::min({frames, end - next_, next_ < file_->stallsAt ? file_->stallsAt - next_ : frames});
        for (std::size_t i = 0; i < n; ++i) {
            out[2 * i] = Value(next_ + i);
            out[2 * i + 1] = -Value(next_ + i);
        }
        next_ += n;
        if (n == 0 && end < file_->frames) error_ = "damaged frame";
        return n;
    }
    const std::string& error() const override { return error_; }
    std::size_t expectedFrames() const override { return file_->frames; }

private:
    FilePtr file_;
    std::size_t next_ = 0;
    std::string error_;
};

class NumberedSource : public StreamSource {
public:
    explicit NumberedSource(FilePtr file) : file_(std::move(file)) {}
    OpenedStream Open() const override {
        if (file_->opened++ > 0 && !file_->reopens) return OpenedStream{nullptr, "no such file"};
        return OpenedStream{std::make_unique<NumberedStream>(file_), {}};
    }

private:
    FilePtr file_;
};

class AudioStream : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        StreamCursor::SetWaitForDecoding(true);
    }
    void TearDown() override {
        StreamCursor::SetWaitForDecoding(false);
        AudioTest::TearDown();
    }
    ClipPtr Streamed(const FilePtr& file) {
        DecodeResult r = OpenStreamedClip("numbered", 48000, std::make_shared<NumberedSource>(file));
        EXPECT_TRUE(r.clip) << r.error;
        return r.clip;
    }
    // Plays the clip from its start and returns the left channel of `frames` mixed frames.
    std::vector<float> Play(const ClipPtr& clip, std::size_t frames, bool loop, std::size_t perFrame = 800) {
        AudioSource* s = MakeSource();
        s->SetClip(clip);
        s->loop = loop;
        s->Play();
        device->perFrame = perFrame;
        device->out.clear();
        while (device->out.size() < 2 * frames) Step();
        std::vector<float> left;
        for (std::size_t i = 0; i < frames; ++i) left.push_back(Left(i));
        Destroy(s->gameObject());
        Step();
        return left;
    }
};
}  // namespace

// Longer than the ring (so it wraps) and than the head, played in a loop past its end twice:
// every frame comes in order, and after the end the song starts again at its first frame.
TEST_F(AudioStream, AStreamedSongPlaysEveryFrameInOrderAndLoopsWithoutASeam) {
    auto file = MakeFile(StreamCursor::kRingFrames + 70001);
    ClipPtr clip = Streamed(file);
    ASSERT_TRUE(clip->streamed());
    EXPECT_EQ(clip->heldFrames(), kStreamHeadFrames);
    EXPECT_EQ(clip->samples(), file->frames) << "the announced length until the end is reached";
    const std::size_t total = 2 * file->frames + 5000;
    std::vector<float> left = Play(clip, total, true, 4000);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < total; ++i) wrong += left[i] != Value(i % file->frames);
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(clip->knownLength(), file->frames);
    // A clip held whole would take 2 × 4 bytes a frame; the stream holds its head and a ring.
    EXPECT_LE(clip->memoryBytes(), 8 * kStreamHeadFrames);
}

// A file that ends within the head is held whole: there is nothing left to stream.
TEST_F(AudioStream, ASongShorterThanTheHeadIsHeldWhole) {
    auto file = MakeFile(30000);
    ClipPtr clip = Streamed(file);
    EXPECT_FALSE(clip->streamed());
    EXPECT_EQ(clip->samples(), 30000u);
    EXPECT_EQ(clip->memoryBytes(), 2 * 30000 * sizeof(float));
    std::vector<float> left = Play(clip, 70000, true);
    for (std::size_t i : {0, 29999, 30000, 69999}) EXPECT_EQ(left[i], Value(i % 30000)) << i;
    EXPECT_EQ(file->opened.load(), 1);
}

TEST_F(AudioStream, WithoutLoopingTheSongEndsAfterItsLastFrameAndPlayStartsItAgain) {
    auto file = MakeFile(100000);
    ClipPtr clip = Streamed(file);
    AudioSource* s = MakeSource();
    s->SetClip(clip);
    s->Play();
    device->perFrame = 3000;
    std::size_t steps = 0;
    while (s->isPlaying() && steps++ < 100) Step();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Left(file->frames - 1), Value(file->frames - 1));
    EXPECT_EQ(Left(file->frames), 0.0f);
    // Each playback reads its own stream from the start.
    device->out.clear();
    s->Play();
    Step();
    EXPECT_EQ(Left(0), Value(0));
    EXPECT_EQ(Left(2999), Value(2999));
    EXPECT_GE(file->opened.load(), 3);
}

// A stream that stops early plays what decoded, as far as it decoded, and learns its length
// there; a file that cannot be opened again after the first playback plays its head and ends.
TEST_F(AudioStream, ADamagedOrVanishedFilePlaysWhatDecodesAndEnds) {
    struct Case {
        FilePtr file;
        std::size_t plays;
    };
    Case cases[] = {{MakeFile(200000, 150000), 150000}, {MakeFile(200000, SIZE_MAX, false), kStreamHeadFrames}};
    for (Case& c : cases) {
        ClipPtr clip = Streamed(c.file);
        AudioSource* s = MakeSource();
        s->SetClip(clip);
        s->Play();
        device->perFrame = 5000;
        device->out.clear();
        std::size_t steps = 0;
        while (s->isPlaying() && steps++ < 200) Step();
        Step();
        EXPECT_FALSE(s->isPlaying()) << c.plays;
        ASSERT_GE(device->out.size(), 2 * (c.plays + 1));
        EXPECT_EQ(Left(c.plays - 1), Value(c.plays - 1)) << c.plays;
        EXPECT_EQ(Left(c.plays), 0.0f) << c.plays;
        Destroy(s->gameObject());
        Step();
    }
    EXPECT_TRUE(Logged(LogLevel::Warning, "plays only what decoded: damaged frame"));
    EXPECT_TRUE(Logged(LogLevel::Warning, "cannot be read again: no such file"));
}

// Reads may reach past the newest mixed frame: that part is rendered from the song as it will
// play, so the window matches what the next frames then mix, for a clip held whole or streamed.
TEST_F(AudioStream, AReadAheadOfTheMixShowsTheFramesThatAreMixedNext) {
    auto file = MakeFile(300000);
    for (ClipPtr clip : {Streamed(file), MonoClip(300000, 48000, [](std::size_t i) { return Value(i); })}) {
        AudioSource* s = MakeSource();
        s->SetClip(clip);
        s->loop = true;
        s->Play();
        device->perFrame = 800;
        Step(3);
        std::vector<float> window(1024);
        s->GetOutputDataAt(window, 0, 512);  // centred on the newest mixed frame
        device->out.clear();
        Step();
        EXPECT_EQ(window[511], Value(2399));
        for (std::size_t i = 0; i < 512; ++i) ASSERT_EQ(window[512 + i], Left(i)) << i;
        Destroy(s->gameObject());
        Step();
    }
}

// The real decoder: a streamed MP3 plays the same samples as the same file decoded whole,
// across the head's end and across the loop.
TEST_F(AudioStream, AStreamedMp3PlaysWhatTheWholeDecodePlays) {
    TempDir dir;
    const std::string path = dir / "tone.mp3";
    EncodeClip(path, Clip::Mp3, 1.6, 330.0, 44100);
    ffmpeg::FfmpegDecoder decoder;
    DecodeResult whole = decoder.Decode(path, 48000);
    DecodeResult streamed = decoder.Stream(path, 48000);
    ASSERT_TRUE(whole.clip && streamed.clip) << whole.error << streamed.error;
    ASSERT_TRUE(streamed.clip->streamed());
    const std::size_t frames = 2 * whole.clip->samples() + 3000;
    std::vector<float> a = Play(whole.clip, frames, true);
    std::vector<float> b = Play(streamed.clip, frames, true);
    EXPECT_EQ(streamed.clip->knownLength(), whole.clip->samples());
    EXPECT_EQ(a, b);
}

// A read that waits for frames a stuck file never gives up (a hung share) does not hold the
// frame loop once the program is stopping: it returns what there is. In a child process, since
// the stop is for good (so not where there are no child processes: the browser build's suites).
#if GTEST_HAS_DEATH_TEST
TEST_F(AudioStream, AWaitingReadOfAStuckFileEndsWhenTheProgramStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto body = [this] {
        // A read that never returns fails the test instead of holding it.
        ::alarm(20);
        const std::size_t stall = kStreamHeadFrames + 10000;
        FilePtr file = MakeFile(200000);
        file->stallsAt = stall;
        ClipPtr clip = Streamed(file);
        std::size_t got = 0;
        {
            StreamCursor cursor(clip);
            std::thread stopper([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                TaskPool::Interrupt();
            });
            std::vector<float> out(2 * 20000);
            got = cursor.Copy(kStreamHeadFrames, 20000, out.data(), true);
            stopper.join();
            file->resumed = true;
        }
        std::exit(got == 10000 ? 0 : 1);
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(0), "");
}
#endif

// Without threads (a browser page) the reads decode: with no wait for decoding, as a window
// plays, a looped song longer than the ring still plays every frame in order, and a damaged or
// vanished file plays what decodes and ends, all on the reader's thread.
TEST_F(AudioStream, ACooperativeCursorDecodesWithinTheReadsAndMissesNoFrame) {
    const bool wasCooperative = StreamCursor::cooperative();
    StreamCursor::SetCooperative(true);
    StreamCursor::SetWaitForDecoding(false);
    struct Case {
        FilePtr file;
        bool loop;
        std::size_t plays;  // frames that decode before the end (the file's length when whole)
    };
    Case cases[] = {{MakeFile(StreamCursor::kRingFrames + 70001), true, StreamCursor::kRingFrames + 70001},
                    {MakeFile(200000, 150000), false, 150000},
                    {MakeFile(200000, SIZE_MAX, false), false, kStreamHeadFrames}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.plays);
        ClipPtr clip = Streamed(c.file);
        const std::size_t total = c.loop ? 2 * c.plays + 5000 : c.plays + 5000;
        std::vector<float> left = Play(clip, total, c.loop, 800);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < total; ++i) {
            const float expected = c.loop ? Value(i % c.plays) : (i < c.plays ? Value(i) : 0.0f);
            wrong += left[i] != expected;
        }
        EXPECT_EQ(wrong, 0u);
    }
    StreamCursor::SetCooperative(wasCooperative);
}
