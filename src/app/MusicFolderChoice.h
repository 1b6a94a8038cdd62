#pragma once
#include <string>

namespace app {

/// The music folder the player picks in the settings: "Change" shows the platform's folder
/// dialog where it has one (the desktop's zenity or kdialog), else the game's own folder browser;
/// the folder picked becomes the one the library reads (kept in the preferences as MusicFolderKey
/// for later launches, unless the command line names one), reading it is allowed, and the list
/// is scanned again.
namespace MusicFolderChoice {
constexpr const char* MusicFolderKey = "MUSIC_FOLDER";

/// Starts the choice (the dialog on a worker, or the browser); returns at once.
void Choose();
/// Makes `folder` the music folder, as a choice does; false (with a warning) when it is not a
/// folder.
bool Use(const std::string& folder);
/// The folder kept from an earlier choice, when it is still a folder; "" otherwise.
std::string Remembered();
}  // namespace MusicFolderChoice

}  // namespace app
