#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

#include "AudioFixture.h"
#include "engine/audio/PlaybackQueue.h"

using namespace engine;
using Clock = PlaybackQueue::Clock;

namespace {
Clock::time_point At(double seconds) {
    return Clock::time_point{} + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Stereo frames whose left channel holds the frame number.
std::vector<float> Numbered(std::size_t first, std::size_t frames) {
    std::vector<float> v;
    for (std::size_t i = 0; i < frames; ++i) v.insert(v.end(), {static_cast<float>(first + i), 0.0f});
    return v;
}
}  // namespace

TEST(PlaybackQueue, LatencyIsWhatIsQueuedPlusWhatTheCardHasLeftOfItsLastBuffer) {
    PlaybackQueue q(48000, 1024, 16384, At(0.0));
    std::vector<float> in = Numbered(0, 3000);
    q.Submit(in.data(), 3000);
    EXPECT_EQ(q.LatencyFrames(At(0.0)), 3000u);
    std::vector<float> card(2 * 1024);
    q.Take(card.data(), 1024, At(1.0));
    EXPECT_EQ(card[0], 0.0f);
    EXPECT_EQ(card[2 * 1023], 1023.0f);
    struct Case {
        double seconds;
        std::size_t latency;
    };
    // The card plays its buffer over 1024 / 48000 s; once it has, only the queue remains.
    for (Case c : {Case{1.0, 3000}, Case{1.0 + 512.0 / 48000, 2488}, Case{1.0 + 1024.0 / 48000, 1976}, Case{2.0, 1976}})
        EXPECT_EQ(q.LatencyFrames(At(c.seconds)), c.latency) << c.seconds;
    // A dry queue: the card gets the 1976 frames left and silence after them, which delays nothing.
    std::vector<float> big(2 * 2048, 7.0f);
    q.Take(big.data(), 2048, At(3.0));
    EXPECT_EQ(big[2 * 1975], 2999.0f);
    EXPECT_EQ(big[2 * 1976], 0.0f);
    EXPECT_EQ(q.LatencyFrames(At(3.0)), 1976u);
    EXPECT_EQ(q.LatencyFrames(At(3.0 + 1976.0 / 48000)), 0u);
}

TEST(PlaybackQueue, KeepsAboutTwoCardBuffersQueuedAndNeverOverfills) {
    PlaybackQueue q(48000, 1024, 4096, At(0.0));
    // An empty queue is topped up to two buffers; a normal frame then asks for its share.
    EXPECT_EQ(q.FramesWanted(1.0 / 60.0), 2048u);
    std::vector<float> in = Numbered(0, 4096);
    q.Submit(in.data(), 2048);
    EXPECT_EQ(q.FramesWanted(1.0 / 60.0), 800u);
    // Far ahead of the card: nothing; and a long stall never asks for more than fits.
    q.Submit(in.data(), 2048);
    EXPECT_EQ(q.queuedFrames(), 4096u);
    EXPECT_EQ(q.FramesWanted(1.0), 0u);
    q.Submit(in.data(), 100);
    EXPECT_EQ(q.queuedFrames(), 4096u);
}

namespace {
// A device on the playback queue whose clock the test sets, and the card it feeds: a callback
// every buffer's length of that clock, each buffer kept with the time it was taken.
class FakeClockDevice : public AudioDevice {
public:
    FakeClockDevice() : queue(48000, 1024, 16384, At(0.0)) {}
    int rate() const override { return queue.rate(); }
    std::size_t FramesWanted(double delta) override { return queue.FramesWanted(delta); }
    void Submit(const float* data, std::size_t frames) override { queue.Submit(data, frames); }
    std::size_t LatencyFrames() const override { return queue.LatencyFrames(At(now)); }

    // Runs the callbacks due up to `t` and moves the clock there.
    void AdvanceTo(double t) {
        const double period = 1024.0 / 48000.0;
        while (nextCallback <= t) {
            Buffer b{nextCallback, std::vector<float>(2 * 1024)};
            queue.Take(b.frames.data(), 1024, At(nextCallback));
            played.push_back(std::move(b));
            nextCallback += period;
        }
        now = t;
    }
    // The left sample the card sounded at time t, up to the present (negative: silence or
    // nothing yet).
    float SoundedAt(double t) const {
        auto it = std::find_if(played.rbegin(), played.rend(), [t](const Buffer& b) { return b.taken <= t; });
        if (it == played.rend()) return -1.0f;
        auto i = static_cast<std::size_t>(std::floor((t - it->taken) * 48000.0));
        return i < 1024 ? it->frames[2 * i] : -1.0f;
    }

    struct Buffer {
        double taken;
        std::vector<float> frames;
    };
    PlaybackQueue queue;
    double now = 0.0;
    double nextCallback = 0.003;
    std::vector<Buffer> played;
};
}  // namespace

// The read that spectra take (the newest sample of the output history) is the sample the card
// sounds when the frame reaches the screen (the display delay after the update; none headless),
// within a couple of samples, through frames of uneven length.
TEST_F(AudioTest, OutputHistoryIsReadAtTheSampleTheCardPlaysWhenTheFrameIsShown) {
    // Sample i carries i / 2^18: exact in float and inside the mixer's -1..1.
    constexpr float kScale = 1.0f / 262144.0f;
    for (double display : {0.0, 1.0 / 60.0}) {
        auto owned = std::make_unique<FakeClockDevice>();
        FakeClockDevice* card = owned.get();
        AudioMixer::Get().SetDevice(std::move(owned));
        AudioMixer::Get().SetDisplayDelay(display);
        AudioSource* s = MakeSource();
        s->SetClip(MonoClip(240000, 48000, [](std::size_t i) { return static_cast<float>(i) * kScale; }));
        s->Play();
        // Each frame's update reads the output at time t; its end mixes the frame's share.
        struct Read {
            double t;
            float newest;
        };
        std::vector<Read> reads;
        double t = 0.0;
        std::vector<float> newest(1);
        for (int frame = 0; frame < 240; ++frame) {
            const double delta = frame % 3 == 0 ? 0.0197 : 0.0151;
            t += delta;
            card->AdvanceTo(t);
            s->GetOutputData(newest, 0);
            reads.push_back({t, newest[0]});
            AudioMixer::Get().MixFrame(delta);
        }
        // Then each read, from the second frame on (nothing was mixed before the first), against
        // what the card played once that frame was on screen.
        int compared = 0;
        for (const Read& r : std::span(reads).subspan(1)) {
            const float shown = card->SoundedAt(r.t + display);
            if (r.t + display > t || shown <= 0.0f) continue;
            EXPECT_NEAR(r.newest / kScale, shown / kScale, 2.0f) << "at " << r.t << " s, display " << display;
            ++compared;
        }
        // Nearly every frame had sound to compare: the card never ran dry.
        EXPECT_GT(compared, 230) << display;
        AudioMixer::Get().SetDisplayDelay(0.0);
        Destroy(s->gameObject());
        Step(1);
    }
}
