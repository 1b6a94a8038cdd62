#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SpectrumReader.h"

namespace engine {

AudioSource::AudioSource() {
    history_[0].assign(kHistoryFrames, 0.0f);
    history_[1].assign(kHistoryFrames, 0.0f);
    readBuffer_.resize(kMaxRead);
    AudioMixer::Get().Add(this);
}

AudioSource::~AudioSource() { AudioMixer::Get().Remove(this); }

void AudioSource::SetClip(ClipPtr clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    playing_ = false;
    main_ = Voice{};
}

void AudioSource::Play() {
    main_ = Voice{clip_, 0.0, 1.0f};
    playing_ = static_cast<bool>(clip_) && clip_->samples() > 0;
}

void AudioSource::Stop() {
    playing_ = false;
    main_ = Voice{};
    oneShots_.clear();
}

double AudioSource::time() const {
    if (!clip_ || !playing_) return 0.0;
    return main_.position / clip_->frequency();
}

void AudioSource::PlayOneShot(ClipPtr clip, float volumeScale) {
    if (!clip || clip->samples() == 0) return;
    oneShots_.push_back(Voice{std::move(clip), 0.0, volumeScale});
}

bool AudioSource::Render(Voice& voice, float* scratch, std::size_t frames, int rate, bool looping) const {
    const AudioClip& c = *voice.clip;
    const std::size_t length = c.samples();
    const float* data = c.data().data();
    const bool stereo = c.channels() == 2;
    const double step = std::max(pitch, 0.0f) * static_cast<double>(c.frequency()) / rate;
    double pos = voice.position;
    for (std::size_t i = 0; i < frames; ++i) {
        if (pos >= static_cast<double>(length)) {
            if (!looping) {
                voice.position = pos;
                return false;
            }
            pos = std::fmod(pos, static_cast<double>(length));
        }
        std::size_t a = static_cast<std::size_t>(pos);
        std::size_t b = a + 1 < length ? a + 1 : (looping ? 0 : a);
        float frac = static_cast<float>(pos - static_cast<double>(a));
        float l0, l1, r0, r1;
        if (stereo) {
            l0 = data[2 * a];
            r0 = data[2 * a + 1];
            l1 = data[2 * b];
            r1 = data[2 * b + 1];
        } else {
            l0 = r0 = data[a];
            l1 = r1 = data[b];
        }
        scratch[2 * i] += voice.gain * (l0 + (l1 - l0) * frac);
        scratch[2 * i + 1] += voice.gain * (r0 + (r1 - r0) * frac);
        pos += step;
    }
    voice.position = pos;
    return true;
}

void AudioSource::MixInto(float* out, std::size_t frames, int rate, std::vector<float>& scratch, float busGain) {
    if (scratch.size() < 2 * frames) scratch.resize(2 * frames);
    std::fill(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(2 * frames), 0.0f);
    if (playing_ && main_.clip && !Render(main_, scratch.data(), frames, rate, loop)) playing_ = false;
    std::erase_if(oneShots_, [&](Voice& v) { return !Render(v, scratch.data(), frames, rate, false); });
    const std::size_t mask = kHistoryFrames - 1;
    for (std::size_t i = 0; i < frames; ++i) {
        float l = scratch[2 * i] * volume;
        float r = scratch[2 * i + 1] * volume;
        out[2 * i] += l * busGain;
        out[2 * i + 1] += r * busGain;
        std::size_t cell = static_cast<std::size_t>(written_ + i) & mask;
        history_[0][cell] = l;
        history_[1][cell] = r;
    }
    written_ += frames;
}

void AudioSource::CopyHistory(float* out, std::size_t n, int channel) const {
    const float* ring = history_[channel == 1 ? 1 : 0].data();
    std::uint64_t latency = std::min<std::uint64_t>(AudioMixer::Get().latencyFrames(), kHistoryFrames - n);
    std::uint64_t end = written_ > latency ? written_ - latency : 0;
    // Frames before the first mixed one are silence.
    const std::size_t silent = end >= n ? 0 : static_cast<std::size_t>(n - end);
    std::fill(out, out + silent, 0.0f);
    // The rest is one or two runs of the ring, split where it wraps.
    std::size_t cell = static_cast<std::size_t>((end - (n - silent)) & (kHistoryFrames - 1));
    std::size_t left = n - silent;
    float* to = out + silent;
    while (left > 0) {
        const std::size_t run = std::min(left, kHistoryFrames - cell);
        std::copy(ring + cell, ring + cell + run, to);
        to += run;
        left -= run;
        cell = 0;
    }
}

void AudioSource::GetOutputData(std::span<float> out, int channel) const {
    std::size_t n = std::min(out.size(), kHistoryFrames);
    CopyHistory(out.data(), n, channel);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), 0.0f);
}

void AudioSource::GetSpectrumData(std::span<float> out, int channel) const {
    const std::size_t n = out.size();
    if (n < 2 || !IsPowerOfTwo(n) || 2 * n > kMaxRead) {
        std::fill(out.begin(), out.end(), 0.0f);
        Log::Warning("Spectrum reads take a power of two from 2 to 1024 values, not " + std::to_string(n));
        return;
    }
    CopyHistory(readBuffer_.data(), 2 * n, channel);
    SpectrumReader::For(n).Read(readBuffer_.data(), out.data());
}

}  // namespace engine
