#pragma once

namespace app {

/// Registers the song selection scene "MusicLibrary", the application's first scene.
void RegisterMusicLibraryScene();

}  // namespace app
