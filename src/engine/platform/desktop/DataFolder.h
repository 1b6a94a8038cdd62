#pragma once
#include <string>

namespace engine::desktop {

/// The data folder: the override when given, else $XDG_DATA_HOME/kestrune, else
/// ~/.local/share/kestrune, the home being $HOME or else the account's home folder, as an
/// absolute path without links (AbsoluteFolder); "" when no home is known.
std::string ResolveDataFolder(const std::string& override);
/// The music folder: the override when given, else the XDG music folder, else ~/Music, as an
/// absolute path without links (AbsoluteFolder); "" when no home is known.
std::string ResolveMusicFolder(const std::string& override);
/// Creates the folder and checks that a file can be written in it; false with a reason.
bool PrepareDataFolder(const std::string& folder, std::string& error);

/// The name of the lock file that the program holding a data folder keeps locked in it.
inline constexpr const char* kDataFolderLockName = ".kestrune.lock";
/// Takes the data folder for this process: an advisory lock on the lock file in it, held until
/// the process ends. Another program holding it is waited for up to waitSeconds; false with the
/// reason when it still holds it (or the lock file cannot be opened). On a file system that
/// has no locks the folder is used unguarded, with a warning.
bool LockDataFolder(const std::string& folder, double waitSeconds, std::string& error);

}  // namespace engine::desktop
