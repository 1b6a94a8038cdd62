#include "engine/platform/sdl/SdlGamepads.h"

#include <SDL.h>

#include <string>

#include "engine/Log.h"

namespace engine::sdl {

void SdlGamepads::Closer::operator()(_SDL_GameController* pad) const { SDL_GameControllerClose(pad); }

std::optional<std::int32_t> SdlGamepads::Handle(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // `which` is a device index here, an instance id in every other pad event.
        SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which);
        if (!pad) {
            Log::Warning(std::string("A game pad was plugged in but cannot be opened: ") + SDL_GetError());
            return std::nullopt;
        }
        std::int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (pads_.count(id)) {
            // Already open: drop the extra reference the second open took.
            SDL_GameControllerClose(pad);
            return std::nullopt;
        }
        const char* name = SDL_GameControllerName(pad);
        pads_.emplace(id, std::unique_ptr<_SDL_GameController, Closer>(pad));
        Log::Info(std::string("Game pad connected: ") + (name ? name : "unnamed pad"));
        return std::nullopt;
    }
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        std::int32_t id = event.cdevice.which;
        if (pads_.erase(id)) Log::Info("Game pad disconnected");
        return id;
    }
    return std::nullopt;
}

}  // namespace engine::sdl
