/*
 * Opens SDL's default audio output and feeds it from a PlaybackQueue: the owner submits frames,
 * and SDL's audio thread takes them in Callback. The queue is created between opening the device
 * and unpausing it.
 */
#include "engine/platform/sdl/SdlAudioDevice.h"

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
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec got{};
    // The device opens paused: the callback cannot run before the queue exists.
    device->id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device->id_ == 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // The queue uses the rate and buffer size actually obtained, since SDL may change the
    // requested frequency.
    device->queue_ = std::make_unique<PlaybackQueue>(got.freq, got.samples, kQueueFrames, PlaybackQueue::Clock::now());
    SDL_PauseAudioDevice(device->id_, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing stops the callback before the queue member is destroyed.
    if (id_ != 0) SDL_CloseAudioDevice(id_);
}

std::string SdlAudioDevice::DriverName() {
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // A stereo float frame is 8 bytes, so 8192 bytes ask for 1024 frames.
    device->queue_->Take(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / (2 * sizeof(float)),
                         PlaybackQueue::Clock::now());
}

}  // namespace engine::sdl
