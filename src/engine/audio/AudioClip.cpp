#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int rate, std::vector<float> samples)
    : name_(std::move(name)), channels_(std::clamp(channels, 1, 2)), rate_(std::max(rate, 1)),
      data_(std::move(samples)), frames_(data_.size() / static_cast<std::size_t>(channels_)) {}

}  // namespace engine
