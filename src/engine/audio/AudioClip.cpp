/*
 * Builds clips that are either held whole or streamed behind a decoded head. OpenStreamedClip
 * decodes up to kStreamHeadFrames and picks the form by whether the audio ended within them. A
 * streamed clip reports an estimated length until a voice records the exact one.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

#include "engine/audio/Decoder.h"

namespace engine {

// Frames are counted with the clamped channel count: 11 samples in 2 channels give 5 frames. A
// rate of at least 1 keeps length() from dividing by zero.
AudioClip::AudioClip(std::string name, int channels, int rate, std::vector<float> samples)
    : name_(std::move(name)), channels_(std::clamp(channels, 1, 2)), rate_(std::max(rate, 1)),
      data_(std::move(samples)), frames_(data_.size() / static_cast<std::size_t>(channels_)) {}

// The expected length is never below the head, even if the header announces 0.
AudioClip::AudioClip(std::string name, int rate, std::vector<float> head, std::size_t expectedFrames,
                     std::shared_ptr<const StreamSource> source)
    : name_(std::move(name)), channels_(2), rate_(std::max(rate, 1)), data_(std::move(head)),
      frames_(data_.size() / 2), expectedFrames_(std::max(expectedFrames, frames_)), source_(std::move(source)) {}

std::size_t AudioClip::samples() const {
    if (!source_) return frames_;
    std::uint64_t known = knownLength();
    return known > 0 ? static_cast<std::size_t>(known) : expectedFrames_;
}

void AudioClip::SetKnownLength(std::uint64_t frames) const {
    std::uint64_t none = 0;
    // Replaces only 0, so the first recorded length stands when several voices report.
    knownLength_.compare_exchange_strong(none, frames, std::memory_order_acq_rel);
}

DecodeResult OpenStreamedClip(std::string name, int rate, std::shared_ptr<const StreamSource> source) {
    OpenedStream opened = source->Open();
    if (!opened.stream) return DecodeResult{nullptr, opened.error};
    std::vector<float> head(2 * kStreamHeadFrames);
    std::size_t got = 0;
    // Read may deliver less than requested; only 0 ends the loop. After 100 frames, writing
    // continues at float 200.
    while (got < kStreamHeadFrames) {
        std::size_t n = opened.stream->Read(head.data() + 2 * got, kStreamHeadFrames - got);
        if (n == 0) break;
        got += n;
    }
    std::string error = opened.stream->error();
    // An error after some decoded frames still yields a clip, returned with the message.
    if (got == 0) return DecodeResult{nullptr, error.empty() ? "no audio decoded" : error};
    head.resize(2 * got);
    // A file that ends within its head is simply held whole: nothing is left to stream, and a
    // stream of it would only open the file again and again to fill its ring.
    if (got < kStreamHeadFrames) {
        head.shrink_to_fit();
        return DecodeResult{std::make_shared<AudioClip>(std::move(name), 2, rate, std::move(head)), error};
    }
    auto clip = std::make_shared<AudioClip>(std::move(name), rate, std::move(head), opened.stream->expectedFrames(),
                                            std::move(source));
    return DecodeResult{clip, error};
}

}  // namespace engine
