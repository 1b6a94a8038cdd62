#pragma once
#include <cstdint>

namespace library {

/// The application's two scenes.
enum class SceneType : std::int32_t {
    /// "MusicLibrary": the song selection screen, the first scene.
    MusicLibrary = 0,
    /// "Tunnel": the run.
    Gameplay = 1,
};

}  // namespace library
