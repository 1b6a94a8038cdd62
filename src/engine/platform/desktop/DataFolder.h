#pragma once
#include <string>

namespace engine::desktop {

/// The data folder: the override when given, else $XDG_DATA_HOME/kestrune, else
/// ~/.local/share/kestrune.
std::string ResolveDataFolder(const std::string& override);
/// The music folder: the override when given, else the XDG music folder, else ~/Music.
std::string ResolveMusicFolder(const std::string& override);
/// Creates the folder and checks that a file can be written in it; false with a reason.
bool PrepareDataFolder(const std::string& folder, std::string& error);

}  // namespace engine::desktop
