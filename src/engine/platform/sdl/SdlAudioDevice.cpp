#include "engine/platform/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {
namespace {
constexpr std::size_t kQueueFrames = 16384;
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    device->queue_.assign(kQueueFrames * 2, 0.0f);
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec got{};
    device->id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device->id_ == 0) {
        error = SDL_GetError();
        return nullptr;
    }
    device->rate_ = got.freq;
    device->bufferFrames_ = got.samples;
    device->lastCallback_ = std::chrono::steady_clock::now();
    SDL_PauseAudioDevice(device->id_, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (id_ != 0) SDL_CloseAudioDevice(id_);
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    device->Fill(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
}

void SdlAudioDevice::Fill(float* out, std::size_t frames) {
    std::lock_guard lock(mutex_);
    std::size_t take = std::min(frames, queuedFrames_);
    for (std::size_t i = 0; i < take; ++i) {
        std::size_t cell = (readFrame_ + i) % kQueueFrames;
        out[2 * i] = queue_[2 * cell];
        out[2 * i + 1] = queue_[2 * cell + 1];
    }
    // An empty queue (a slow frame) plays silence rather than stale samples.
    std::fill(out + 2 * take, out + 2 * frames, 0.0f);
    readFrame_ = (readFrame_ + take) % kQueueFrames;
    queuedFrames_ -= take;
    lastCallback_ = std::chrono::steady_clock::now();
}

std::size_t SdlAudioDevice::FramesWanted(double realDelta) {
    carry_ += std::max(realDelta, 0.0) * rate_;
    double whole = std::floor(carry_);
    carry_ -= whole;
    auto wanted = static_cast<std::size_t>(whole);
    std::size_t queued;
    {
        std::lock_guard lock(mutex_);
        queued = queuedFrames_;
    }
    // Keep about two card buffers queued: enough to ride out a late frame, little added delay.
    std::size_t target = 2 * static_cast<std::size_t>(bufferFrames_);
    if (queued + wanted < target) wanted = target - queued;
    if (queued > 2 * target) wanted = 0;
    return std::min(wanted, kQueueFrames - queued);
}

void SdlAudioDevice::Submit(const float* interleaved, std::size_t frames) {
    std::lock_guard lock(mutex_);
    frames = std::min(frames, kQueueFrames - queuedFrames_);
    std::size_t writeFrame = (readFrame_ + queuedFrames_) % kQueueFrames;
    for (std::size_t i = 0; i < frames; ++i) {
        std::size_t cell = (writeFrame + i) % kQueueFrames;
        queue_[2 * cell] = interleaved[2 * i];
        queue_[2 * cell + 1] = interleaved[2 * i + 1];
    }
    queuedFrames_ += frames;
}

std::size_t SdlAudioDevice::LatencyFrames() const {
    std::lock_guard lock(mutex_);
    // The card still plays part of the buffer it took last: the time since then tells how much.
    double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - lastCallback_).count();
    double left = std::max(static_cast<double>(bufferFrames_) - since * rate_, 0.0);
    return queuedFrames_ + static_cast<std::size_t>(left);
}

}  // namespace engine::sdl
