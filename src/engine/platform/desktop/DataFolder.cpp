#include "engine/platform/desktop/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"

namespace engine::desktop {
namespace fs = std::filesystem;
namespace {
// $HOME, else the account's home folder from the password database; "" when neither is known
// (the current folder is no stand-in: files would land wherever the program was started).
std::string Home() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

// Reads XDG_MUSIC_DIR from the user-dirs file, expanding $HOME.
std::string XdgMusicDir() {
    const char* cfg = std::getenv("XDG_CONFIG_HOME");
    if (!(cfg && *cfg) && Home().empty()) return {};
    fs::path file = (cfg && *cfg ? fs::path(cfg) : fs::path(Home()) / ".config") / "user-dirs.dirs";
    // A short text file: anything else (a pipe, a device, something huge) is not read.
    std::string text;
    if (!ReadRegularFile(file.string(), 1 << 20, text).ok()) return {};
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_MUSIC_DIR=";
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (v.rfind("$HOME", 0) == 0) v = Home() + v.substr(5);
        if (!v.empty() && v.front() == '/') return v;
    }
    return {};
}
}  // namespace

std::string ResolveDataFolder(const std::string& override) {
    if (!override.empty()) return AbsoluteFolder(override);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/')
        return AbsoluteFolder((fs::path(xdg) / "kestrune").string());
    std::string home = Home();
    if (home.empty()) return {};
    return AbsoluteFolder((fs::path(home) / ".local" / "share" / "kestrune").string());
}

std::string ResolveMusicFolder(const std::string& override) {
    if (!override.empty()) return AbsoluteFolder(override);
    if (std::string xdg = XdgMusicDir(); !xdg.empty()) return AbsoluteFolder(xdg);
    std::string home = Home();
    if (home.empty()) return {};
    return AbsoluteFolder((fs::path(home) / "Music").string());
}

bool PrepareDataFolder(const std::string& folder, std::string& error) {
    if (folder.empty()) {
        error = "no data folder: HOME is not set and the account has no home folder; give one with --data-dir";
        return false;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        error = "cannot create the data folder '" + folder + "'" + (ec ? ": " + ec.message() : "");
        return false;
    }
    std::string probe = (fs::path(folder) / (".write-check-" + std::to_string(::getpid()))).string();
    std::string why;
    if (!WriteFileAtomically(probe, "ok", &why)) {
        error = "the data folder '" + folder + "' is not writable: " + why;
        return false;
    }
    fs::remove(probe, ec);
    return true;
}

namespace {
// Closes a descriptor on every path.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Opens the lock file without following a link or waiting (a named pipe); -1 with errno when
// it cannot, and -1 with errno EINVAL when what opened is no regular file.
int OpenLockFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    // A lock file left without write permission locks as well when opened for reading; one
    // left without any permission is given them back (the same file: a game may hold it).
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0 && errno == EACCES && ::chmod(path.c_str(), 0644) == 0)
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// Whatever lies under the lock file's name that is no regular file (a link, a folder, a named
// pipe, a socket) is no lock any game holds: it is moved out of the way, a link or a pipe
// removed, a folder renamed aside with what it holds. Regular files are never removed, since a
// running game may hold one. Done under a lock on the data folder itself, so that two starts
// never both repair the name (the second would remove the first's new lock file). True when
// the name is free or holds a regular file now.
bool ClearOddLockFile(const std::string& folder, const std::string& path, std::string& error) {
    Descriptor dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0 || ::flock(dir.fd, LOCK_EX) != 0) {
        error = "cannot lock the data folder '" + folder + "' to repair its lock file: " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
    if (S_ISREG(info.st_mode)) return true;
    const std::string kind = FileKindName(info.st_mode);
    if (S_ISDIR(info.st_mode)) {
        const std::string aside = path + ".moved-aside-" + std::to_string(::getpid());
        if (::rename(path.c_str(), aside.c_str()) != 0) {
            error = "the lock file '" + path + "' is a folder that cannot be moved aside: " + std::strerror(errno);
            return false;
        }
        Log::Warning("The lock file '" + path + "' was a folder: moved aside to '" + aside + "'");
        return true;
    }
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = "the lock file '" + path + "' is " + kind + " that cannot be removed: " + std::strerror(errno);
        return false;
    }
    Log::Warning("The lock file '" + path + "' was " + kind + ", not a regular file: replaced");
    return true;
}
}  // namespace

bool LockDataFolder(const std::string& folder, double waitSeconds, std::string& error) {
    const std::string path = (fs::path(folder) / kDataFolderLockName).string();
    // Kept open (and locked) for the rest of the process; not handed to programs it starts.
    int fd = OpenLockFile(path);
    // Something odd under the name (a link, even a dangling one; a folder; a pipe) is never
    // left to block a start.
    if (fd < 0 && (errno == ELOOP || errno == EISDIR || errno == EINVAL || errno == ENXIO)) {
        if (!ClearOddLockFile(folder, path, error)) return false;
        fd = OpenLockFile(path);
    }
    if (fd < 0) {
        error = "cannot open the lock file '" + path +
                "': " + (errno == EINVAL ? std::string("it is not a regular file") : std::string(std::strerror(errno)));
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            // A file system without locks: the game still runs, unguarded, and says so.
            Log::Warning("Cannot lock '" + path + "' (" + std::strerror(errno) +
                         "): a second game on this data folder would not be noticed");
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::close(fd);
    error = "the game is already running on the data folder '" + folder + "'";
    return false;
}

}  // namespace engine::desktop
