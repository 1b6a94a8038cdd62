#pragma once
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "TestWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

/// A device that records what it is given and reports a chosen latency (a fake device clock).
class RecordingDevice : public engine::AudioDevice {
public:
    explicit RecordingDevice(int rate = 48000) : rate_(rate) {}
    int rate() const override { return rate_; }
    std::size_t FramesWanted(double) override { return perFrame; }
    void Submit(const float* data, std::size_t frames) override { out.insert(out.end(), data, data + 2 * frames); }
    std::size_t LatencyFrames() const override { return latency; }
    std::size_t perFrame = 800;
    std::size_t latency = 0;
    std::vector<float> out;

private:
    int rate_;
};

/// Audio tests: a fresh mixer device per test and helpers that build clips.
class AudioTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        auto owned = std::make_unique<RecordingDevice>();
        device = owned.get();
        engine::AudioMixer::Get().SetDevice(std::move(owned));
    }
    void TearDown() override {
        TestWorld::TearDown();
        engine::AudioMixer::Get().SetDevice(nullptr);
        engine::AudioMixer::Get().SetDisplayDelay(0.0);
    }
    /// A mono clip of `frames` samples at `rate` with value fn(i).
    template <class Fn>
    static engine::ClipPtr MonoClip(std::size_t frames, int rate, Fn fn) {
        std::vector<float> data(frames);
        for (std::size_t i = 0; i < frames; ++i) data[i] = fn(i);
        return std::make_shared<engine::AudioClip>("test", 1, rate, std::move(data));
    }
    static engine::ClipPtr Constant(std::size_t frames, float value) {
        return MonoClip(frames, 48000, [value](std::size_t) { return value; });
    }
    static engine::ClipPtr Sine(double hz, std::size_t frames, float amplitude = 1.0f, int rate = 48000) {
        return MonoClip(frames, rate, [=](std::size_t i) {
            return amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
        });
    }
    engine::AudioSource* MakeSource(const char* name = "source") {
        return Create(name)->AddComponent<engine::AudioSource>();
    }
    /// Left channel of the recorded output frame i.
    float Left(std::size_t i) const { return device->out.at(2 * i); }
    RecordingDevice* device = nullptr;
};
