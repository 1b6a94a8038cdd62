#include "library/SongsScanner.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/MusicFolder.h"
#include "engine/Resources.h"
#include "engine/ui/Utf8.h"

namespace library {

namespace {
namespace fs = std::filesystem;

struct RootOverride {
    std::mutex mutex;
    std::string path;
};
RootOverride& Override() {
    static RootOverride root;
    return root;
}

// Closes a listed folder on every path.
struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// Whether a resolved path is the folder or lies below it.
bool Inside(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.compare(0, folder.size(), folder) != 0) return false;
    return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

// The path with every link resolved; "" when it cannot be resolved.
std::string Resolved(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

// Lists every file below root, depth first, a folder's files before its subfolders. Symbolic
// links to files are followed; a link to a folder only when the folder lies inside root, so a
// link to "/" does not walk the whole system. A folder (by device and inode) is entered only
// once, so link loops end. File names that are not UTF-8 are left out, each with a warning: the
// library file holds UTF-8 text only, so they could not be kept from one launch to the next.
class Walk {
public:
    explicit Walk(std::vector<std::string>& out) : _out(out) {}

    void Run(const std::string& root) {
        _root = Resolved(root);
        std::vector<std::string> pending{root};
        while (!pending.empty()) {
            std::string folder = std::move(pending.back());
            pending.pop_back();
            size_t firstChild = pending.size();
            List(folder, pending);
            // Subfolders in listing order: the stack pops the last first.
            std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(firstChild), pending.end());
        }
    }

private:
    void List(const std::string& folder, std::vector<std::string>& subfolders) {
        std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
        if (!dir) {
            Skip(folder, "cannot be listed", errno);
            return;
        }
        struct stat self {};
        if (::fstat(::dirfd(dir.get()), &self) != 0 || !_visited.insert({self.st_dev, self.st_ino}).second) return;
        std::string prefix = folder;
        if (prefix.empty() || prefix.back() != '/') prefix += '/';
        for (;;) {
            errno = 0;
            dirent* entry = ::readdir(dir.get());
            if (!entry) {
                if (errno != 0) Skip(folder, "could not be listed to the end", errno);
                return;
            }
            std::string_view name = entry->d_name;
            if (name == "." || name == "..") continue;
            std::string path = prefix;
            path += name;
            unsigned char type = entry->d_type;
            const bool link = type == DT_LNK;
            if (type == DT_LNK || type == DT_UNKNOWN) {
                // Where a link leads decides; a dangling link is no file.
                struct stat target {};
                if (::stat(path.c_str(), &target) != 0) continue;
                type = S_ISDIR(target.st_mode) ? DT_DIR : S_ISREG(target.st_mode) ? DT_REG : DT_UNKNOWN;
            }
            if (type == DT_DIR) {
                if (link && !Inside(Resolved(path), _root)) {
                    engine::Log::Warning("SongsScanner: not following the link '" + path +
                                         "', which leads out of the music folder");
                    continue;
                }
                subfolders.push_back(std::move(path));
            } else if (SongsScanner::HasAudioExtension(path)) {
                if (!engine::utf8::Valid(path)) {
                    engine::Log::Warning("SongsScanner: leaving out '" + path +
                                         "', whose name is not UTF-8 (the library can keep UTF-8 names only)");
                    continue;
                }
                // Only regular files are songs: reading a named pipe would wait for a writer.
                if (type == DT_REG) {
                    _out.push_back(std::move(path));
                } else {
                    engine::Log::Warning("SongsScanner: skipping '" + path + "', which is not a regular file");
                }
            }
        }
    }

    static void Skip(const std::string& folder, const char* why, int error) {
        engine::Log::Warning("SongsScanner: skipping the folder '" + folder + "', which " + why + ": " +
                             std::strerror(error));
    }

    std::vector<std::string>& _out;
    std::string _root;
    std::set<std::pair<dev_t, ino_t>> _visited;
};

// The walk of root, then the built-in song's copy when the walk did not reach it: the list
// always offers a song, as on a phone, where the data folder lies inside the scanned storage.
std::vector<std::string> Scan(const std::string& root, const std::string& defaultSong) {
    std::vector<std::string> paths;
    Walk(paths).Run(root);
    struct stat song {};
    if (::stat(defaultSong.c_str(), &song) != 0 || !S_ISREG(song.st_mode)) return paths;
    for (const std::string& p : paths) {
        struct stat other {};
        if (p == defaultSong ||
            (::stat(p.c_str(), &other) == 0 && other.st_dev == song.st_dev && other.st_ino == song.st_ino))
            return paths;
    }
    paths.push_back(defaultSong);
    return paths;
}
}  // namespace

bool SongsScanner::HasAudioExtension(const std::string& path) {
    static constexpr std::string_view kExtensions[] = {".wav", ".mp3", ".m4a", ".flac", ".ogg"};
    // Only the last five characters can match; lower-case just those.
    char tail[5];
    size_t n = std::min(path.size(), sizeof tail);
    for (size_t i = 0; i < n; ++i) {
        char c = path[path.size() - n + i];
        tail[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    std::string_view lower(tail, n);
    for (std::string_view ext : kExtensions)
        if (lower.ends_with(ext)) return true;
    return false;
}

std::string SongsScanner::ScanRoot(bool permissionGranted) {
    return permissionGranted ? SongsScanner::RootPath() : engine::Application::persistentDataPath();
}

namespace {
// The folder's path without "." and "..", and without a separator at its end ("/music/" and
// "/music" name the same folder).
fs::path FolderPath(const std::string& folder) {
    fs::path outer = fs::path(folder).lexically_normal();
    if (!outer.has_filename() && outer.has_parent_path() && outer != outer.root_path()) outer = outer.parent_path();
    return outer;
}
}  // namespace

bool SongsScanner::SameFolder(const std::string& a, const std::string& b) {
    return FolderPath(a) == FolderPath(b);
}

bool SongsScanner::InFolder(const std::string& path, const std::string& folder) {
    if (folder.empty()) return false;
    fs::path inner = fs::path(path).lexically_normal();
    fs::path outer = FolderPath(folder);
    auto a = inner.begin();
    for (auto b = outer.begin(); b != outer.end(); ++b, ++a)
        if (a == inner.end() || *a != *b) return false;
    return a != inner.end();
}

bool SongsScanner::Belongs(const std::string& path, bool permissionGranted) {
    return path == DefaultSongPath() || InFolder(path, ScanRoot(permissionGranted));
}

std::string SongsScanner::RootPath() {
    {
        auto& o = Override();
        std::lock_guard<std::mutex> lock(o.mutex);
        if (!o.path.empty()) return o.path;
    }
    // The platform's own music folder where it names one (the desktop's); else the shared storage.
    return engine::MusicFolder::Path(_rootPath);
}

void SongsScanner::SetRootPath(const std::string& path) {
    // Stored as one name per folder: the paths the scan finds, the saved library's and the
    // folder it was read from compare equal however the folder was given ("--music-dir .").
    std::string folder = engine::AbsoluteFolder(path);
    auto& o = Override();
    std::lock_guard<std::mutex> lock(o.mutex);
    o.path = std::move(folder);
}

std::string SongsScanner::DefaultSongPath() {
    return (fs::path(engine::Application::persistentDataPath()) / (std::string(DefaultSongName) + ".mp3")).string();
}

std::vector<std::string> SongsScanner::ScanForAudioFiles(bool permissionGranted) {
    return Scan(ScanRoot(permissionGranted), DefaultSongPath());
}

engine::Task<std::vector<std::string>> SongsScanner::ScanForAudioFilesAsync(bool permissionGranted) {
    // The root is fixed here, before the worker starts.
    return engine::RunTask([root = ScanRoot(permissionGranted), song = DefaultSongPath()] { return Scan(root, song); });
}

engine::Task<void> SongsScanner::ExtractDefaultSongCoroutine() {
    std::optional<std::string> bytes = engine::Resources::Load(std::string("audio/") + DefaultSongName + ".mp3");
    std::string destination = DefaultSongPath();
    return engine::RunTask([bytes = std::move(bytes), destination] {
        if (!bytes)
            throw std::runtime_error(std::string("the default song's resource \"") + DefaultSongName + "\" is missing");
        std::string why;
        if (!engine::WriteFileAtomically(destination, *bytes, &why))
            throw std::runtime_error("cannot copy the default song: " + why);
    });
}

}  // namespace library
