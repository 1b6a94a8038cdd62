#pragma once
#include <functional>
#include <string>

namespace engine::web {

/// The page around the game (src/entry/web/page/): what the C++ side asks of its JavaScript,
/// and what the page reports back (exported C functions in WebPage.cpp, called by the page).
namespace WebPage {
/// The folder of the game's own files: kept in the browser's IndexedDB by the page, which loads
/// it before the program starts.
constexpr const char* kDataFolder = "/data";
/// The file the page writes into the data folder when the player chooses a music folder:
/// {"folder": where the songs were copied, "name": the folder's name, "songs": n, "kept": true
/// when the copy lives in the origin's storage}.
constexpr const char* kChosenMusicFile = "music-folder.json";

/// Copies the data folder to the browser's storage now (after each file written); a copy
/// asked for while one runs follows it.
void SaveStorage();
/// Opens an address in a new browsing context, never in the game's own page.
void OpenAddress(const std::string& url);
/// During a run: asks for full screen and keeps the screen awake where the browser allows;
/// after it, lets the screen sleep again.
void SetRunning(bool running);
/// Shows the page's "Choose music folder" control (while the song list is shown) or hides it.
void ShowMusicFolderControl(bool shown);
/// Opens the page's folder chooser (it needs a recent tap, which the caller's frame follows).
void ChooseMusicFolder();
/// The page's size in CSS pixels.
int PageWidth();
int PageHeight();
/// The address's query text ("?trace=1&seed=3"), "" without one.
std::string Query();

/// Hands the frames to the page's animation frames: `frame` once per frame until it answers
/// false, then `finish`. Returns at once.
void DriveFrames(std::function<bool()> frame, std::function<void()> finish);

/// What the page reports, received on the main thread between frames.
/// The tab was hidden (false) or shown again (true).
void OnVisibility(std::function<void(bool visible)> handler);
/// The player chose a music folder and the page has copied its songs.
void OnMusicFolderChosen(std::function<void()> handler);
}  // namespace WebPage

}  // namespace engine::web
