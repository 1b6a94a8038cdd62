#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// What ReadRegularFile found.
enum class ReadStatus {
    Ok,
    Missing,     ///< nothing at the path
    NotRegular,  ///< a folder, a named pipe, a device, a socket
    TooLarge,    ///< larger than the cap
    Unreadable,  ///< there, but it cannot be opened or read (permissions, input/output error)
};

/// The outcome of ReadRegularFile: its status and, unless Ok, a reason naming what was found.
struct ReadResult {
    ReadStatus status = ReadStatus::Ok;
    std::string reason;
    bool ok() const { return status == ReadStatus::Ok; }
};

/// Reads a whole regular file of at most maxBytes. The file is opened without waiting (a named
/// pipe or a device never blocks the call) and checked through its descriptor, so that a file
/// swapped after a check is still caught; no more than maxBytes + 1 bytes are ever read.
ReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& out);

/// Opens a file for reading without waiting and checks through the descriptor that it is a
/// regular file (in blocking mode again, for plain reads). The descriptor, or -1 with the reason.
int OpenRegularFile(const std::string& path, std::string& reason);

/// What kind of file a mode describes, for messages: "a folder", "a named pipe", "a device"...
std::string FileKindName(unsigned mode);

/// The folder as an absolute path without ".", ".." or links ("" stays ""), so that one folder
/// has one name however it was given ("." from the folder itself, "../x/" from a sibling). Parts
/// that do not exist yet are kept as written (normalised).
std::string AbsoluteFolder(const std::string& folder);

/// The cap that ReadFile applies.
constexpr std::size_t kReadFileLimit = std::size_t{512} << 20;

/// Reads a whole regular file (at most kReadFileLimit bytes) into text; false when it cannot.
bool ReadFile(const std::string& path, std::string& out);
/// Writes a whole file: to a temporary file beside it, flushed to disk, then renamed over the
/// target, so that a crash leaves either the old or the new content. Temporaries that killed
/// processes left beside the file are removed after a successful save. A name that holds
/// something other than a regular file or a link (a device, a named pipe, a folder) is left
/// alone and the save fails. False with a reason.
bool WriteFileAtomically(const std::string& path, const std::string& content, std::string* error = nullptr);
/// The same without the flush to disk: a crash of the program still leaves the old or the new
/// content, but a power cut may lose the new one. For many small files that can be made again
/// (the flush costs milliseconds each on a busy disk). False with a reason.
bool WriteFileReplacing(const std::string& path, const std::string& content, std::string* error = nullptr);
/// WriteFileAtomically (or, with flush false, WriteFileReplacing) for a text made piece by piece,
/// so that a large file is never held whole: the temporary file is opened at once, each Write
/// adds a piece (buffered), and Commit flushes, renames it over the target and reports the first
/// failure of any step with the same reasons. A writer dropped before its Commit removes its
/// temporary and leaves the old file. It may be moved to another thread between the steps.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string path, bool flush = true);
    AtomicFileWriter(AtomicFileWriter&& other) noexcept;
    AtomicFileWriter& operator=(AtomicFileWriter&&) = delete;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
    ~AtomicFileWriter();

    /// Adds a piece; false (and nothing more is written) once a step has failed.
    bool Write(std::string_view piece);
    /// Ends the save; false with the first failure's reason. Call it once.
    bool Commit(std::string* error = nullptr);

private:
    bool Fail(const std::string& what);
    bool WriteOut(std::string_view bytes);
    void Abandon();

    std::string path_;
    std::string temporary_;
    std::string buffer_;
    std::string error_;
    int fd_ = -1;
    bool flush_ = true;
};
/// Called with the path after every file the two writers above have written, on the writing
/// thread: a platform whose files live in memory until copied to storage (a browser page's
/// database) copies them then. Empty (the default) removes it.
void SetFileWrittenHook(std::function<void(const std::string& path)> hook);

}  // namespace engine
