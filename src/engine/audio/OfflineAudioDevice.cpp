#include "engine/audio/OfflineAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace engine {

OfflineAudioDevice::OfflineAudioDevice(int rate) : rate_(std::max(rate, 1)) {}

std::size_t OfflineAudioDevice::FramesWanted(double realDelta) {
    carry_ += std::max(realDelta, 0.0) * rate_;
    // 1/60 s × 48000 is 799.99999... in binary: a small tolerance keeps whole counts whole.
    double whole = std::floor(carry_ + 1e-6);
    carry_ = std::max(carry_ - whole, 0.0);
    return static_cast<std::size_t>(whole);
}

}  // namespace engine
