#pragma once
#include <string>
#include <vector>

#include "engine/Tasks.h"

namespace library {

/// Finds the audio files that the library offers and copies the built-in default song out to
/// the persistent data folder, so that there is always one song to play.
class SongsScanner {
public:
    /// Every regular file under the root (the shared music storage when permitted, else the
    /// persistent data folder), at any depth, hidden ones included, whose lower-cased path ends
    /// with an accepted extension; in enumeration order. Pipes, sockets and devices under such
    /// names are skipped with a warning. Folders that cannot be listed are skipped with
    /// a warning; a folder reached again through symbolic links is not entered twice, and a
    /// link to a folder outside the root is not followed. Names that are not UTF-8 are left
    /// out, with a warning each time. The built-in song's copy (DefaultSongPath) comes last
    /// when the walk did not find it, so that the list always holds a song.
    static std::vector<std::string> ScanForAudioFiles(bool permissionGranted);
    /// The same scan on a worker thread.
    static engine::Task<std::vector<std::string>> ScanForAudioFilesAsync(bool permissionGranted);
    /// Writes the default song's bytes to DefaultSongPath() on a worker (replacing any old
    /// copy); the task fails when the resource is missing or the write fails.
    static engine::Task<void> ExtractDefaultSongCoroutine();

    /// The folder a scan reads: RootPath() with the permission, else the persistent data folder.
    static std::string ScanRoot(bool permissionGranted);
    /// Whether the path lies somewhere inside the folder (compared by path components, after
    /// removing "." and ".." lexically: "/music2/a.mp3" is not inside "/music").
    static bool InFolder(const std::string& path, const std::string& folder);
    /// Whether the two texts name the same folder, compared the same way.
    static bool SameFolder(const std::string& a, const std::string& b);
    /// Whether a library record of this path belongs to the library a scan now builds: it lies
    /// in ScanRoot(permissionGranted), or it is the default song's copy.
    static bool Belongs(const std::string& path, bool permissionGranted);
    /// Whether the lower-cased path ends with ".wav", ".mp3", ".m4a", ".flac" or ".ogg".
    static bool HasAudioExtension(const std::string& path);
    /// The shared music storage scanned with the permission: the override when set, else the
    /// music folder that the platform names (engine::MusicFolder), else "/storage/emulated/0".
    static std::string RootPath();
    /// Overrides the shared music storage (the command line's --music-dir); "" restores the
    /// platform's default.
    static void SetRootPath(const std::string& path);
    /// Where the default song's copy lies: the persistent data folder joined with
    /// "Kelpwater - Duskline.mp3".
    static std::string DefaultSongPath();

    /// The name of the default song's resource.
    static constexpr const char* DefaultSongName = "Kelpwater - Duskline";

private:
    /// The root of a phone's shared storage, scanned where the platform names no music folder.
    static constexpr const char* _rootPath = "/storage/emulated/0";
};

}  // namespace library
