/*
 * Runs the chosen detector each frame and passes its beats to one callback. Tight advances the
 * tracker once around the heard sample, while Classic repeats its pass at the same clock value.
 * Both move their reading point by the same clamped player offset.
 */
#include "audio/BeatDetector.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Trace.h"
#include "engine/audio/AudioSource.h"

namespace audio {

void BeatDetector::Setup(float rate, float now) {
    _rate = rate;
    classic.Setup(rate, now);
    tracker.Setup(rate);
    _haveLastRead = false;
}

std::int64_t BeatDetector::OffsetFrames() const {
    // The finite test comes first because clamping would let a NaN through to the rounding.
    const float offset =
        std::isfinite(beatOffsetSeconds) ? std::clamp(beatOffsetSeconds, -kMaxOffsetSeconds, kMaxOffsetSeconds) : 0.0f;
    return std::lround(offset * _rate);
}

std::int64_t BeatDetector::WindowEnd(std::size_t size) const {
    // For 2048 samples the end lies 1024 frames ahead; an offset of 0.1 seconds at 48000 Hz makes
    // that 1024 - 4800 = -3776.
    return static_cast<std::int64_t>(size / 2) - OffsetFrames();
}

int BeatDetector::Pass(const engine::AudioSource* source, float now) {
    return classic.Pass(source, now, WindowEnd(2 * audio::ClassicBeatDetector::kSpectrumSize));
}

void BeatDetector::Report(TempoType kind, const std::function<void(TempoType)>& onBeat) const {
    if (engine::Trace::Enabled())
        engine::Trace::Record("beat", TempoName(kind), nlohmann::json::array({static_cast<int>(kind)}));
    if (onBeat) onBeat(kind);
}

int BeatDetector::RunFrame(const engine::AudioSource* source, float now, const std::function<void(TempoType)>& onBeat) {
    if (mode == settings::BeatSync::Tight) {
        RunTight(source, onBeat);
        return 1;
    }
    int passes = 0;
    while (true) {
        int r = Pass(source, now);
        ++passes;
        // No flag, or a mix such as 3, ends the frame unreported. The loop must end, since a band
        // that fired at this `now` is in its dead time for the following passes.
        if (r != 1 && r != 2 && r != 4) return passes;
        Report(static_cast<TempoType>(r), onBeat);
    }
}

void BeatDetector::RunTight(const engine::AudioSource* source, const std::function<void(TempoType)>& onBeat) {
    if (!source) {
        tracker.Reset();
        _haveLastRead = false;
        return;
    }
    // A steady 800 frames between reads gives a half frame of 400; a jump backwards gives 0.
    const std::int64_t read = source->heardFrame() - OffsetFrames();
    // An onset is reported in the frame whose heard sample is nearest to it.
    const std::int64_t halfFrame = _haveLastRead ? std::clamp<std::int64_t>((read - _lastRead) / 2, 0, 2048) : 0;
    _lastRead = read;
    _haveLastRead = true;
    const int flags = tracker.Advance(*source, read, halfFrame);
    for (int k = 0; k < 3; ++k)
        if (flags & (1 << k)) Report(static_cast<TempoType>(1 << k), onBeat);
}

}  // namespace audio
