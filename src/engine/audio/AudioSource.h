#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioGroup.h"

namespace engine {

class StreamCursor;

/// Plays clips into the mixer: one main clip (play, stop, loop) plus overlapping one-shots.
///
/// Volume scales everything the source plays; pitch is the playback rate of all its voices.
/// The source keeps its recent output (after volume) for waveform and spectrum reads, which
/// are taken at the point the listener hears now (the device's latency behind the mix). Reads
/// may also be moved later than that point: the part not yet mixed is rendered ahead from the
/// main clip as it will play (at the present pitch and volume), without moving the voice.
///
/// A streamed clip (AudioClip::streamed) gets its own StreamCursor each time it starts.
class AudioSource : public Component {
public:
    /// Frames of output kept per channel: room for a 2048-sample read behind the device latency.
    static constexpr std::size_t kHistoryFrames = 16384;
    /// Largest read that output and spectrum calls accept (samples per channel).
    static constexpr std::size_t kMaxRead = 2048;
    /// Furthest a read may reach past the newest mixed frame (frames).
    static constexpr std::size_t kMaxAhead = 32768;

    AudioSource();
    ~AudioSource() override;

    /// Repeat the main clip when it ends.
    bool loop = false;
    /// Gain of everything the source plays.
    float volume = 1.0f;
    /// Playback rate of every voice (1 is normal; 0 or less holds the voices still).
    float pitch = 1.0f;
    /// The mixer bus whose volume scales what this source sends to the device.
    AudioGroup group = AudioGroup::Effects;

    /// The main clip, or null.
    const ClipPtr& clip() const { return clip_; }
    /// Sets the main clip; a different clip stops the main voice, the same clip changes nothing.
    void SetClip(ClipPtr clip);
    /// Plays the main clip from its start (restarts it when it is already playing).
    void Play();
    /// Stops the main voice and every one-shot.
    void Stop();
    /// True while the main voice plays.
    bool isPlaying() const { return playing_; }
    /// Position of the main voice in seconds of the clip.
    double time() const;
    /// Plays a clip once over whatever plays, at volume × volumeScale.
    void PlayOneShot(ClipPtr clip, float volumeScale = 1.0f);
    /// Number of one-shots still sounding.
    std::size_t oneShotCount() const { return oneShots_.size(); }

    /// The last out.size() output samples of a channel (0 left, 1 right), as heard now.
    void GetOutputData(std::span<float> out, int channel) const;
    /// Magnitude spectrum of a channel from its last 2 × out.size() samples, Blackman-Harris
    /// window; out.size() must be a power of two from 2 to kMaxRead / 2 (else zeros and a warning).
    void GetSpectrumData(std::span<float> out, int channel) const;
    /// As GetOutputData, for the out.size() samples that end `endShift` frames after the
    /// sample heard now (negative: before it). A window centred on the heard sample ends
    /// out.size() / 2 frames after it.
    void GetOutputDataAt(std::span<float> out, int channel, std::int64_t endShift) const;
    /// As GetSpectrumData, for the 2 × out.size() samples that end `endShift` frames after the
    /// sample heard now.
    void GetSpectrumDataAt(std::span<float> out, int channel, std::int64_t endShift) const;
    /// The index of the sample heard now among all the frames this source has sent out (less
    /// the device latency; negative until that many have been mixed). Reads at endShift e cover
    /// the frames up to heardFrame() + e.
    std::int64_t heardFrame() const;

    /// Mixes `frames` output frames at `rate` into `out` (stereo, interleaved, added, times
    /// busGain) and into the history (without busGain, so reads do not depend on the player's
    /// volume settings). Called by the mixer.
    void MixInto(float* out, std::size_t frames, int rate, std::vector<float>& scratch, float busGain = 1.0f);

private:
    struct Voice {
        ClipPtr clip;
        double position = 0.0;
        float gain = 1.0f;
        // The playback's own decoding of a streamed clip; its position counts frames of the
        // clip played in a loop.
        std::shared_ptr<StreamCursor> cursor;
    };
    static Voice StartVoice(ClipPtr clip, float gain);
    // Renders one voice into scratch; false once it has run past the clip's end (not looping).
    // `consume` lets a stream free what the voice has passed (false for a look-ahead).
    bool Render(Voice& voice, float* scratch, std::size_t frames, int rate, bool looping, bool consume) const;
    bool RenderStream(Voice& voice, float* scratch, std::size_t frames, int rate, bool looping, bool consume) const;
    void CopyWindow(float* out, std::size_t n, int channel, std::int64_t endShift) const;
    // The main voice's next `frames` output frames (channel-separated), rendered once per state.
    const float* Ahead(std::size_t frames, int channel) const;

    ClipPtr clip_;
    Voice main_;
    bool playing_ = false;
    std::vector<Voice> oneShots_;
    std::vector<float> history_[2];
    std::uint64_t written_ = 0;
    mutable std::vector<float> readBuffer_;
    mutable std::vector<float> block_;
    struct AheadKey {
        std::uint64_t written = 0;
        double position = 0.0;
        float pitch = 0.0f, volume = 0.0f;
        const AudioClip* clip = nullptr;
        bool playing = false, loop = false;
        bool operator==(const AheadKey&) const = default;
    };
    mutable AheadKey aheadKey_;
    mutable std::size_t aheadFrames_ = 0;
    mutable std::vector<float> ahead_[2];
    mutable std::vector<float> aheadScratch_;
};

}  // namespace engine
