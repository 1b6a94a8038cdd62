#pragma once
#include <optional>
#include <string>

#include "engine/Tasks.h"

namespace library {

/// A folder "Thumbnails" in the persistent data folder with one cover per distinct audio
/// content, named by the MD5 of the audio file ("<32 lower-case hex digits>.jpeg") and holding
/// the first embedded picture's bytes unchanged.
class ThumbnailsDAL {
public:
    /// On a worker: the path of the song's thumbnail (an existing one is reused as it is, else
    /// one is written from the first embedded picture), or nothing when the song has none.
    static engine::Task<std::optional<std::string>> GetThumbnailPath(const std::string& songPath);
    /// The thumbnail folder (created when missing).
    static std::string FullFolderPath();
    /// The lower-case hexadecimal MD5 of a file's content; throws std::runtime_error when the
    /// file cannot be read.
    static std::string CalculateMD5(const std::string& filePath);

private:
    static std::string FullThumbnailPath(const std::string& md5);
    static bool ThumbnailExists(const std::string& md5);
    /// Writes the first embedded picture under the digest's name; whether a thumbnail now
    /// exists. The digest is the one just computed for this file in the same refresh.
    static bool TryCreateThumbnail(const std::string& songPath, const std::string& md5);
    static constexpr const char* _folderName = "Thumbnails";
};

}  // namespace library
