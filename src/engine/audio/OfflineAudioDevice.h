#pragma once
#include "engine/audio/AudioDevice.h"

namespace engine {

/// A device without a sound card: mixes exactly each frame's share of samples (rate × delta,
/// fractions carried to the next frame) and drops them, so spectra and beats are reproducible.
class OfflineAudioDevice : public AudioDevice {
public:
    explicit OfflineAudioDevice(int rate = 48000);
    int rate() const override { return rate_; }
    std::size_t FramesWanted(double realDelta) override;
    void Submit(const float*, std::size_t frames) override { submitted_ += frames; }
    std::size_t LatencyFrames() const override { return 0; }
    /// Frames mixed so far.
    std::size_t submitted() const { return submitted_; }

private:
    int rate_;
    double carry_ = 0.0;
    std::size_t submitted_ = 0;
};

}  // namespace engine
