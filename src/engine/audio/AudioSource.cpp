/*
 * Plays a main clip and overlapping one-shots, and lets callers read back the source's output
 * around the moment now heard. Play and PlayOneShot start voices; MixInto renders them at the
 * output rate, adds them to the mix and stores them in a ring indexed by written_. Reads go
 * through CopyWindow, which joins silence before the first frame, ring data and, past the newest
 * mix, a look-ahead from Ahead. The const reads share mutable buffers with mixing, so both belong
 * on one thread.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SpectrumReader.h"
#include "engine/audio/StreamCursor.h"

namespace engine {

AudioSource::AudioSource() {
    history_[0].assign(kHistoryFrames, 0.0f);
    history_[1].assign(kHistoryFrames, 0.0f);
    readBuffer_.resize(kMaxRead);
    AudioMixer::Get().Add(this);
}

AudioSource::~AudioSource() {
    AudioMixer::Get().Remove(this);
}

void AudioSource::SetClip(ClipPtr clip) {
    // A change of clip drops the main voice, while one-shots sound on.
    if (clip == clip_) return;
    clip_ = std::move(clip);
    playing_ = false;
    main_ = Voice{};
}

AudioSource::Voice AudioSource::StartVoice(ClipPtr clip, float gain) {
    Voice v{std::move(clip), 0.0, gain, nullptr};
    // A cursor of its own lets each voice of a streamed clip advance separately; a null cursor
    // sends Render down the in-memory path.
    if (v.clip && v.clip->streamed()) v.cursor = std::make_shared<StreamCursor>(v.clip);
    return v;
}

void AudioSource::Play() {
    // A null or empty clip leaves the source stopped, with no cursor opened for it.
    playing_ = static_cast<bool>(clip_) && clip_->samples() > 0;
    main_ = playing_ ? StartVoice(clip_, 1.0f) : Voice{clip_, 0.0, 1.0f, nullptr};
}

void AudioSource::Stop() {
    playing_ = false;
    main_ = Voice{};
    oneShots_.clear();
}

double AudioSource::time() const {
    if (!clip_ || !playing_) return 0.0;
    // For a 48000-frame stream, position 100000 wraps to 4000. A length of 0 is skipped, as fmod
    // by 0 would give NaN.
    double position = main_.position;
    // A stream counts on through its loops.
    if (main_.cursor)
        if (std::uint64_t length = main_.cursor->length(); length > 0)
            position = std::fmod(position, static_cast<double>(length));
    return position / clip_->frequency();
}

void AudioSource::PlayOneShot(ClipPtr clip, float volumeScale) {
    if (!clip || clip->samples() == 0) return;
    oneShots_.push_back(StartVoice(std::move(clip), volumeScale));
}

// Adds the voice to scratch by linear interpolation between neighbouring clip frames. For a clip
// in memory the end is noticed when a frame past it is wanted, so a clip that ends exactly with
// the block still returns true and finishes at the next mix.
bool AudioSource::Render(Voice& voice, float* scratch, std::size_t frames, int rate, bool looping, bool consume) const {
    if (voice.cursor) return RenderStream(voice, scratch, frames, rate, looping, consume);
    const AudioClip& c = *voice.clip;
    const std::size_t length = c.heldFrames();
    const float* data = c.data().data();
    const bool stereo = c.channels() == 2;
    // Clip frames per output frame: a 44100 Hz clip at 48000 Hz and pitch 1 gives 0.91875.
    // Negative pitch counts as 0, which keeps pos from running below the clip's start.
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
        // The last frame blends into frame 0 when looping and into itself otherwise, so nothing
        // past the data is read.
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

// Works like the in-memory path, but pos is not wrapped at a loop: it keeps counting, and the
// cursor is asked for frames by that running index.
bool AudioSource::RenderStream(Voice& voice, float* scratch, std::size_t frames, int rate, bool looping,
                               bool consume) const {
    StreamCursor& cursor = *voice.cursor;
    const double step = std::max(pitch, 0.0f) * static_cast<double>(voice.clip->frequency()) / rate;
    double pos = voice.position;
    // A voice that does not loop ends with the pass over the clip that it is in.
    double end = HUGE_VAL;
    // At position 100000 in a 48000-frame clip the current pass ends at 144000. While the length
    // reads 0, end stays infinite and EndedBefore decides when the voice is over.
    if (const std::uint64_t length = cursor.length(); !looping && length > 0)
        end = (std::floor(pos / static_cast<double>(length)) + 1.0) * static_cast<double>(length);
    const auto first = static_cast<std::uint64_t>(pos);
    // The two extra frames cover the fraction dropped from pos and the neighbour used for
    // blending: 800 output frames at step 1 ask for 802.
    const std::size_t need = std::min<std::size_t>(static_cast<std::size_t>(step * static_cast<double>(frames)) + 2,
                                                   StreamCursor::kRingFrames / 4);
    if (block_.size() < 2 * need) block_.resize(2 * need);
    const std::size_t got = cursor.Copy(first, need, block_.data(), StreamCursor::waitForDecoding());
    bool alive = true;
    for (std::size_t i = 0; i < frames; ++i) {
        if (pos >= end) {
            alive = false;
            break;
        }
        const auto a = static_cast<std::uint64_t>(pos);
        const auto ia = static_cast<std::size_t>(a - first);
        // The final frame of a pass that does not loop blends with itself, not with the start of
        // the next pass.
        bool lastOfClip = static_cast<double>(a + 1) >= end;
        if (ia >= got || (!lastOfClip && ia + 1 >= got)) {
            // Not decoded yet: the voice waits there in silence, unless nothing more will come;
            // then the last decoded frame is its last.
            const bool ended = got < need && cursor.EndedBefore(first + got);
            // With the stream ended and this frame missing too, nothing is left to play. If just
            // the neighbour is missing, this frame is still played and the voice ends after it.
            if (!ended || ia >= got) {
                alive = alive && !ended;
                break;
            }
            lastOfClip = true;
            alive = false;
        }
        const std::size_t ib = lastOfClip ? ia : ia + 1;
        const float frac = static_cast<float>(pos - static_cast<double>(a));
        const float l0 = block_[2 * ia], r0 = block_[2 * ia + 1];
        const float l1 = block_[2 * ib], r1 = block_[2 * ib + 1];
        scratch[2 * i] += voice.gain * (l0 + (l1 - l0) * frac);
        scratch[2 * i + 1] += voice.gain * (r0 + (r1 - r0) * frac);
        pos += step;
        if (!alive) break;
    }
    voice.position = pos;
    // A look-ahead's copied voice shares this cursor, so releasing there would give up frames the
    // real voice has yet to play.
    if (consume) cursor.Release(static_cast<std::uint64_t>(pos));
    return alive && pos < end;
}

void AudioSource::MixInto(float* out, std::size_t frames, int rate, std::vector<float>& scratch, float busGain) {
    if (scratch.size() < 2 * frames) scratch.resize(2 * frames);
    // The buffer is shared between sources and may be longer than this mix needs, so just the part
    // in use is cleared.
    std::fill(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(2 * frames), 0.0f);
    if (playing_ && main_.clip && !Render(main_, scratch.data(), frames, rate, loop, true)) playing_ = false;
    // The predicate does the rendering, so a one-shot that ends here still adds its last frames
    // before it is removed.
    std::erase_if(oneShots_, [&](Voice& v) { return !Render(v, scratch.data(), frames, rate, false, true); });
    const std::size_t mask = kHistoryFrames - 1;
    for (std::size_t i = 0; i < frames; ++i) {
        float l = scratch[2 * i] * volume;
        float r = scratch[2 * i + 1] * volume;
        out[2 * i] += l * busGain;
        out[2 * i + 1] += r * busGain;
        // The mask stands in for a modulo because kHistoryFrames is a power of two: frame 16389
        // lands in cell 5.
        std::size_t cell = static_cast<std::size_t>(written_ + i) & mask;
        history_[0][cell] = l;
        history_[1][cell] = r;
    }
    written_ += frames;
}

const float* AudioSource::Ahead(std::size_t frames, int channel) const {
    // Repeated reads share one render while this state is unchanged; a longer read renders again
    // from the start. Entry i of the result stands for frame written_ + i.
    const AheadKey key{written_, main_.position, pitch, volume, main_.clip.get(), playing_, loop};
    if (!(key == aheadKey_) || frames > aheadFrames_) {
        // The buffers grow to the furthest read asked for (at most kMaxAhead), so a source read
        // only behind its newest mix (an effect's) never holds them.
        if (ahead_[0].size() < frames) {
            for (auto& channel : ahead_) channel.resize(frames);
            aheadScratch_.resize(2 * frames);
        }
        aheadKey_ = key;
        aheadFrames_ = frames;
        std::fill_n(aheadScratch_.begin(), 2 * frames, 0.0f);
        if (playing_ && main_.clip) {
            // Rendering a copy leaves main_.position where the next mix needs it.
            Voice copy = main_;
            Render(copy, aheadScratch_.data(), frames, AudioMixer::Get().outputSampleRate(), loop, false);
        }
        for (std::size_t i = 0; i < frames; ++i) {
            ahead_[0][i] = aheadScratch_[2 * i] * volume;
            ahead_[1][i] = aheadScratch_[2 * i + 1] * volume;
        }
    }
    return ahead_[channel == 1 ? 1 : 0].data();
}

// With 10000 frames written, a latency of 2400 and n = 2048, endShift 0 covers 5552 to 7600, all
// from the ring. With endShift 3000 it covers 8552 to 10600: 1448 frames from the ring and 600
// rendered ahead.
void AudioSource::CopyWindow(float* out, std::size_t n, int channel, std::int64_t endShift) const {
    const auto written = static_cast<std::int64_t>(written_);
    const auto latency = static_cast<std::int64_t>(AudioMixer::Get().latencyFrames());
    const auto size = static_cast<std::int64_t>(n);
    // The window [end − n, end), kept within the history behind and the look-ahead before.
    std::int64_t end = written - latency + endShift;
    end = std::min(end, written + static_cast<std::int64_t>(kMaxAhead));
    // Older frames are already overwritten, so the window is moved later as a whole, not
    // shortened. This needs n to be at most kHistoryFrames.
    end = std::max(end, written - static_cast<std::int64_t>(kHistoryFrames) + size);
    const std::int64_t start = end - size;
    // Frames before the first mixed one are silence.
    const std::int64_t silent = std::clamp<std::int64_t>(-start, 0, size);
    std::fill(out, out + silent, 0.0f);
    // Mixed frames come from the ring, in one or two runs split where it wraps.
    const float* ring = history_[channel == 1 ? 1 : 0].data();
    const std::int64_t mixedEnd = std::min(end, written);
    std::int64_t at = start + silent;
    float* to = out + silent;
    while (at < mixedEnd) {
        // Reading frames 16000 to 17000 takes 384 frames up to the ring's end, then 616 from cell
        // 0.
        const auto cell = static_cast<std::size_t>(static_cast<std::uint64_t>(at) & (kHistoryFrames - 1));
        const auto run = static_cast<std::int64_t>(
            std::min<std::uint64_t>(static_cast<std::uint64_t>(mixedEnd - at), kHistoryFrames - cell));
        std::copy(ring + cell, ring + cell + run, to);
        to += run;
        at += run;
    }
    // Frames not mixed yet are rendered ahead.
    if (end > written) {
        // Above 0 when the whole window lies past the newest mix: a start of 10500 with 10000
        // written skips 500 frames.
        const auto from = static_cast<std::size_t>(std::max(start, written) - written);
        const auto count = static_cast<std::size_t>(end - written);
        const float* ahead = Ahead(count, channel);
        std::copy(ahead + from, ahead + count, to);
    }
}

std::int64_t AudioSource::heardFrame() const {
    // Both sides are made signed first, so that fewer frames written than the latency gives a
    // negative index and not a huge one.
    return static_cast<std::int64_t>(written_) - static_cast<std::int64_t>(AudioMixer::Get().latencyFrames());
}

void AudioSource::GetOutputData(std::span<float> out, int channel) const {
    GetOutputDataAt(out, channel, 0);
}

void AudioSource::GetOutputDataAt(std::span<float> out, int channel, std::int64_t endShift) const {
    // A request longer than the ring is filled for its first kHistoryFrames values, and the rest
    // is set to zero.
    std::size_t n = std::min(out.size(), kHistoryFrames);
    CopyWindow(out.data(), n, channel, endShift);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), 0.0f);
}

void AudioSource::GetSpectrumData(std::span<float> out, int channel) const {
    GetSpectrumDataAt(out, channel, 0);
}

void AudioSource::GetSpectrumDataAt(std::span<float> out, int channel, std::int64_t endShift) const {
    const std::size_t n = out.size();
    // A spectrum of n values needs 2 × n samples, so 1024 is the most that readBuffer_ can serve.
    // A refused read returns zeros, so the caller is not left with old values.
    if (n < 2 || !IsPowerOfTwo(n) || 2 * n > kMaxRead) {
        std::fill(out.begin(), out.end(), 0.0f);
        Log::Warning("Spectrum reads take a power of two from 2 to 1024 values, not " + std::to_string(n));
        return;
    }
    CopyWindow(readBuffer_.data(), 2 * n, channel, endShift);
    SpectrumReader::For(n).Read(readBuffer_.data(), out.data());
}

}  // namespace engine
