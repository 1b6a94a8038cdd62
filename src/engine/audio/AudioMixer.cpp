/*
 * Adds up the active sources each frame, hands the sum to the output device and keeps a clock that
 * relates mixed frames to platform time. The Poll system stamps the frame's start on the wall
 * clock, and the EndOfFrame system mixes. Mix then records which frame is heard and when, and
 * HeardFrameAt and MomentHeard extrapolate from that pair until the next mix.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OfflineAudioDevice.h"

namespace engine {

AudioMixer& AudioMixer::Get() {
    // Never destroyed: sources may still unregister while the program shuts down.
    static AudioMixer* mixer = new AudioMixer();
    return *mixer;
}

AudioMixer::AudioMixer() : device_(std::make_unique<OfflineAudioDevice>()) {
    // The callbacks call Get() when they run, after construction; calling it directly in this
    // constructor would re-enter the static's initialisation.
    World::Get().AddSystem(FramePhase::Poll, [] { Get().frameStartWall_ = std::chrono::steady_clock::now(); });
    World::Get().AddSystem(FramePhase::EndOfFrame, [] { Get().MixFrame(Time::unscaledDeltaTime()); });
    World::Get().AddClearHook([] {
        for (float& v : Get().groupVolumes_) v = 1.0f;
        Get().paused_ = false;
    });
}

void AudioMixer::SetDevice(std::unique_ptr<AudioDevice> device) {
    device_ = device ? std::move(device) : std::make_unique<OfflineAudioDevice>();
}

AudioDevice& AudioMixer::device() {
    return *device_;
}

int AudioMixer::outputSampleRate() {
    return device_->rate();
}

std::size_t AudioMixer::latencyFrames() {
    // A delay of 0.02 s at 48000 Hz is a lead of 960 frames: a latency of 2400 then gives 1440,
    // and one of 500 gives 0 instead of wrapping below zero.
    const auto lead = static_cast<std::size_t>(std::lround(displayDelay_ * device_->rate()));
    const std::size_t latency = device_->LatencyFrames();
    return latency > lead ? latency - lead : 0;
}

void AudioMixer::SetDisplayDelay(double seconds) {
    displayDelay_ = std::max(seconds, 0.0);
}

void AudioMixer::MixFrame(double realDelta) {
    Mix(device_->FramesWanted(realDelta));
}

void AudioMixer::Mix(std::size_t frames) {
    if (frames == 0) return;
    out_.assign(2 * frames, 0.0f);
    const int rate = device_->rate();
    // While paused, the zeroed buffer still goes out and mixed_ still advances, so the audio clock
    // runs on as the sources stand still.
    if (!paused_) {
        for (AudioSource* s : sources_)
            if (s->isActiveAndEnabled()) s->MixInto(out_.data(), frames, rate, scratch_, groupVolume(s->group));
        for (float& v : out_) v = std::clamp(v, -1.0f, 1.0f);
    }
    device_->Submit(out_.data(), frames);
    // Counted before the latency is read, so the subtraction covers the frames just submitted:
    // 48000 mixed less 2400 waiting makes 45600 the frame heard.
    mixed_ += frames;
    // Offline output covers the frame's platform time up to its end (where the clock stands
    // now); a card's position is read now, later on the wall clock than the frame's start.
    heardAtMix_ = static_cast<double>(mixed_) - static_cast<double>(device_->LatencyFrames());
    mixMoment_ = Time::platformTime();
    if (device_->followsWallClock())
        mixMoment_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStartWall_).count();
}

double AudioMixer::HeardFrameAt(double platformMoment) const {
    // If frame 45600 was heard at the last mix, a moment 0.01 s later at 48000 Hz gives 46080.
    // MomentHeard is the inverse.
    return heardAtMix_ + (platformMoment - mixMoment_) * device_->rate();
}

double AudioMixer::MomentHeard(double frame) const {
    return mixMoment_ + (frame - heardAtMix_) / device_->rate();
}

void AudioMixer::SetGroupVolume(AudioGroup group, float volume) {
    // Clamping alone would let a NaN through, because its comparisons are false, and it would
    // spoil what is mixed on that bus.
    if (!std::isfinite(volume)) {
        Log::Warning("Bus volume " + std::to_string(volume) + " refused: it must be a number from 0 to 1");
        return;
    }
    groupVolumes_[group == AudioGroup::Music ? 0 : 1] = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::groupVolume(AudioGroup group) const {
    return groupVolumes_[group == AudioGroup::Music ? 0 : 1];
}

void AudioMixer::Add(AudioSource* source) {
    // The pointer is not owned: a source has to call Remove before it is gone, since Mix
    // dereferences it.
    sources_.push_back(source);
}

void AudioMixer::Remove(AudioSource* source) {
    std::erase(sources_, source);
}

}  // namespace engine
