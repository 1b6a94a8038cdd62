#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

struct _SDL_GameController;
union SDL_Event;

namespace engine::sdl {

/// The game pads that are open, through SDL's game controller interface: a pad is opened when SDL
/// reports it added (at start-up for the pads already plugged in, later for new ones) and closed
/// when it is removed. Needs the game controller subsystem; without it nothing is opened.
class SdlGamepads {
public:
    /// Opens or closes a pad on a device event. Returns the instance id of a removed pad (so its
    /// buttons can be let go of); nothing for any other event.
    std::optional<std::int32_t> Handle(const SDL_Event& event);
    /// Closes every pad (before the game controller subsystem is shut down).
    void CloseAll() { pads_.clear(); }
    /// Number of pads open.
    std::size_t count() const { return pads_.size(); }

private:
    struct Closer {
        void operator()(_SDL_GameController* pad) const;
    };
    std::map<std::int32_t, std::unique_ptr<_SDL_GameController, Closer>> pads_;
};

}  // namespace engine::sdl
