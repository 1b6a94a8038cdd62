#pragma once

namespace engine {

/// The mixer bus a source plays through; each bus has its own volume (the player's settings).
enum class AudioGroup {
    /// Songs and menu music.
    Music,
    /// Jumps, points, failures and every other short sound.
    Effects,
};

}  // namespace engine
