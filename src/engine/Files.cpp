#include "engine/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <utility>

#include "engine/Log.h"

namespace engine {

std::string FileKindName(unsigned mode) {
    switch (mode & S_IFMT) {
        case S_IFREG:
            return "a regular file";
        case S_IFDIR:
            return "a folder";
        case S_IFIFO:
            return "a named pipe";
        case S_IFCHR:
            return "a character device";
        case S_IFBLK:
            return "a block device";
        case S_IFSOCK:
            return "a socket";
        case S_IFLNK:
            return "a symbolic link";
    }
    return "a special file";
}

namespace {
ReadResult Failure(ReadStatus status, std::string reason) {
    return ReadResult{status, std::move(reason)};
}

// Opens without waiting and checks the descriptor; -1 with the status and reason.
int OpenChecked(const std::string& path, ReadResult& result, struct stat& info) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        int error = errno;
        result = Failure(error == ENOENT || error == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable,
                         std::strerror(error));
        return -1;
    }
    if (::fstat(fd, &info) != 0) {
        result = Failure(ReadStatus::Unreadable, std::strerror(errno));
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        result = Failure(ReadStatus::NotRegular, "it is " + FileKindName(info.st_mode) + ", not a regular file");
        ::close(fd);
        return -1;
    }
    // Reads of a regular file never wait for a writer: blocking mode again for plain reads.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}
}  // namespace

int OpenRegularFile(const std::string& path, std::string& reason) {
    ReadResult result;
    struct stat info {};
    int fd = OpenChecked(path, result, info);
    if (fd < 0) reason = result.reason;
    return fd;
}

ReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& out) {
    ReadResult result;
    struct stat info {};
    int fd = OpenChecked(path, result, info);
    if (fd < 0) return result;
    auto tooLarge = [&] {
        return Failure(ReadStatus::TooLarge,
                       "it is larger than the " + std::to_string(maxBytes) + " bytes such a file may hold");
    };
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        return tooLarge();
    }
    std::string text;
    // One byte more than the size found, so that the end shows without growing the buffer.
    text.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t have = 0;
    for (;;) {
        // One byte beyond the cap tells a file that grew past it since the check.
        if (have == text.size()) {
            if (have > maxBytes) {
                ::close(fd);
                return tooLarge();
            }
            text.resize(std::min(maxBytes + 1, std::max<std::size_t>(have * 2, 4096)));
        }
        ssize_t n = ::read(fd, text.data() + have, text.size() - have);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            result = Failure(ReadStatus::Unreadable, std::strerror(errno));
            ::close(fd);
            return result;
        }
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (have > maxBytes) return tooLarge();
    text.resize(have);
    out = std::move(text);
    return result;
}

std::string AbsoluteFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    if (folder.empty()) return {};
    std::error_code ec;
    fs::path absolute = fs::absolute(folder, ec);
    if (ec) return fs::path(folder).lexically_normal().string();
    fs::path canonical = fs::weakly_canonical(absolute, ec);
    fs::path result = ec ? absolute.lexically_normal() : canonical;
    // "/music/" and "/music" are one folder.
    if (!result.has_filename() && result != result.root_path()) result = result.parent_path();
    return result.string();
}

bool ReadFile(const std::string& path, std::string& out) {
    return ReadRegularFile(path, kReadFileLimit, out).ok();
}

namespace {
constexpr const char* kTemporaryMark = ".tmp-";

// Temporary names carry the process and a per-process count, so two saves of one file never
// share a temporary, whether they run in two processes or on two threads.
std::string TemporaryName(const std::string& path) {
    static std::atomic<unsigned long> next{0};
    return path + kTemporaryMark + std::to_string(::getpid()) + "-" + std::to_string(next++);
}

// The process that wrote a temporary named by TemporaryName; 0 when the name is not one.
pid_t WriterOf(const std::string& name, const std::string& target) {
    const std::string prefix = target + kTemporaryMark;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
    const char* end = name.data() + name.size();
    unsigned long pid = 0;
    auto [at, failed] = std::from_chars(name.data() + prefix.size(), end, pid);
    if (failed != std::errc() || pid == 0 || pid > INT_MAX) return 0;
    // Names from before the count was added end at the process id.
    if (at != end) {
        unsigned long count = 0;
        if (*at != '-') return 0;
        auto [last, bad] = std::from_chars(at + 1, end, count);
        if (bad != std::errc() || last != end) return 0;
    }
    return static_cast<pid_t>(pid);
}

// A program killed in the middle of a save leaves its temporary behind: once the file is saved
// again, those of processes that no longer exist are removed. A live process's are its own.
void RemoveAbandonedTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string name = target.filename().string();
    std::error_code ec;
    fs::directory_iterator it(target.has_parent_path() ? target.parent_path() : fs::path("."), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        pid_t writer = WriterOf(entry, name);
        if (writer == 0 || writer == ::getpid()) continue;
        if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
        std::error_code removed;
        if (fs::remove(it->path(), removed))
            Log::Info("Removed '" + it->path().string() + "', left by an interrupted save");
    }
}

std::mutex gWrittenHookMutex;
std::function<void(const std::string&)> gWrittenHook;

void ReportWritten(const std::string& path) {
    std::function<void(const std::string&)> hook;
    {
        std::lock_guard lock(gWrittenHookMutex);
        hook = gWrittenHook;
    }
    if (hook) hook(path);
}
}  // namespace

namespace {
// Pieces are gathered up to this size before they are written out.
constexpr std::size_t kWriteBufferBytes = std::size_t{64} << 10;
}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string path, bool flush) : path_(std::move(path)), flush_(flush) {
    // The rename would replace whatever lies under the name: a device or a named pipe given as
    // the file to write (a screenshot to /dev/full) is refused instead of being replaced.
    if (struct stat existing{};
        ::lstat(path_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
        error_ = "'" + path_ + "' is " + FileKindName(existing.st_mode) + ", not a regular file";
        return;
    }
    temporary_ = TemporaryName(path_);
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) Fail("cannot create '" + temporary_ + "'");
}

AtomicFileWriter::AtomicFileWriter(AtomicFileWriter&& other) noexcept
    : path_(std::move(other.path_)),
      temporary_(std::move(other.temporary_)),
      buffer_(std::move(other.buffer_)),
      error_(std::move(other.error_)),
      fd_(std::exchange(other.fd_, -1)),
      flush_(other.flush_) {
    other.error_ = "the save was moved away";
}

AtomicFileWriter::~AtomicFileWriter() {
    Abandon();
}

bool AtomicFileWriter::Fail(const std::string& what) {
    if (error_.empty()) error_ = what + ": " + std::strerror(errno);
    return false;
}

void AtomicFileWriter::Abandon() {
    if (fd_ < 0) return;
    int saved = errno;
    ::close(fd_);
    ::unlink(temporary_.c_str());
    fd_ = -1;
    errno = saved;
}

bool AtomicFileWriter::WriteOut(std::string_view bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            Abandon();
            return Fail("cannot write '" + temporary_ + "'");
        }
        written += static_cast<size_t>(n);
    }
    return true;
}

bool AtomicFileWriter::Write(std::string_view piece) {
    if (fd_ < 0) return false;
    if (buffer_.size() + piece.size() <= kWriteBufferBytes) {
        buffer_.append(piece);
        return true;
    }
    if (!WriteOut(buffer_)) return false;
    buffer_.clear();
    // A large piece (a whole file's content) goes out as it is, without a copy.
    if (piece.size() >= kWriteBufferBytes) return WriteOut(piece);
    buffer_.append(piece);
    return true;
}

bool AtomicFileWriter::Commit(std::string* error) {
    auto failed = [&] {
        if (error) *error = error_;
        return false;
    };
    if (fd_ < 0) return failed();
    if (!WriteOut(buffer_)) return failed();
    buffer_ = std::string();
    if ((flush_ && ::fsync(fd_) != 0) || ::close(fd_) != 0) {
        int saved = errno;
        ::unlink(temporary_.c_str());
        fd_ = -1;
        errno = saved;
        Fail("cannot flush '" + temporary_ + "'");
        return failed();
    }
    fd_ = -1;
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
        int saved = errno;
        ::unlink(temporary_.c_str());
        errno = saved;
        Fail("cannot replace '" + path_ + "'");
        return failed();
    }
    if (flush_) RemoveAbandonedTemporaries(path_);
    ReportWritten(path_);
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& content, std::string* error) {
    AtomicFileWriter writer(path, true);
    writer.Write(content);
    return writer.Commit(error);
}

bool WriteFileReplacing(const std::string& path, const std::string& content, std::string* error) {
    AtomicFileWriter writer(path, false);
    writer.Write(content);
    return writer.Commit(error);
}

void SetFileWrittenHook(std::function<void(const std::string& path)> hook) {
    std::lock_guard lock(gWrittenHookMutex);
    gWrittenHook = std::move(hook);
}

}  // namespace engine
