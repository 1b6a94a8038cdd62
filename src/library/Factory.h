#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Tasks.h"
#include "library/Metadata.h"

namespace library {

/// Turns the path of an audio file into a song record.
class Factory {
public:
    /// Opens the file with the tag reader on a worker, takes its file name, reads the album, title and artist on
    /// the main thread and waits for the thumbnail. Fails with the reader's error when the file
    /// is not readable audio; when hashing or writing the thumbnail fails, the record comes
    /// without a cover (and a warning says why). Completes on the
    /// main thread, so call it there and let frames run (continuations) until it is done.
    static engine::Task<Metadata> CreateMetadata(const std::string& songPath);

    /// Makes the records of many songs, several at once (twice as many as there are workers, so
    /// that hashing and tag reading keep every core busy): `landed(i, record)` is called on the
    /// main thread as the record of paths[i] is made, in whatever order they finish; returning
    /// false starts no further song. A song that fails is logged as the error line "Exception: "
    /// with its error, in the paths' order whatever order they finish in. Completes on the main
    /// thread once every song started has landed.
    static engine::Task<void> CreateMetadatas(std::vector<std::string> paths,
                                              std::function<bool(size_t, Metadata&&)> landed);
    /// How many songs CreateMetadatas has in hand at once.
    static size_t SongsAtOnce();
    /// A song's title and artist tags as ReadTitles finds them.
    struct SongTags {
        std::string title;
        std::optional<std::string> artist;
    };
    /// Reads the title and artist of each file on a worker (the tags only: nothing is hashed or
    /// written), one result per path in order; nothing for a file the tag reader cannot read.
    static engine::Task<std::vector<std::optional<SongTags>>> ReadTitles(std::vector<std::string> songPaths);
};

}  // namespace library
