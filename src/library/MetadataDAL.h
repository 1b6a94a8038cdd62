#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/Tasks.h"
#include "library/Metadata.h"

namespace library {

/// Keeps the whole library as one compact JSON file, "DeviceLibrary.json", in the persistent
/// data folder: {"Collection":[{"SongName":..,"SongPath":..,"Album":..,"CoverPath":..},...]}.
/// A record whose title and artist tags were read carries them after those four, as "Title" and
/// "Artist"; a record without them (from a file saved before they were kept) reads back with
/// both absent.
class MetadataDAL {
public:
    /// Whether the library file exists.
    static bool SaveExists();
    /// The saved records, unchanged (corrupted ones and vanished files included), or nothing
    /// when there is no file. A file that cannot be read or parsed, one larger than FileLimit
    /// and anything but a regular file are logged as a warning and treated as missing. Blocks
    /// the caller for the read.
    static std::optional<std::vector<Metadata>> LoadMetadatas();
    /// Logs "MetadataDAK: Saving metadata", converts the records to text and writes it, song by
    /// song, to a temporary file on the caller's thread, then flushes that to disk and renames it
    /// over the old one on a worker, and returns at once. The returned task may be ignored; a
    /// failed write is logged as an error.
    static engine::Task<void> SaveMetadatas(const std::vector<Metadata>& metadatas);

    /// The largest library file read: some hundred thousand songs.
    static constexpr std::size_t FileLimit = std::size_t{128} << 20;
    /// Full path of the library file (the persistent data folder joined with its name).
    static std::string FullPath();
    /// The file's text for the records: compact UTF-8 JSON, keys in their fixed order, "" for
    /// absent texts. Records holding text that is not valid UTF-8 are left out (with a warning).
    static std::string ToJson(const std::vector<Metadata>& metadatas);
    /// Parses the file's text; throws std::runtime_error when it is not a library file.
    static std::vector<Metadata> FromJson(const std::string& text);

private:
    /// Gives the array a named key in the file.
    struct MetadataCollection {
        std::vector<Metadata> Collection;
    };
    static constexpr const char* _fileName = "DeviceLibrary.json";
};

}  // namespace library
