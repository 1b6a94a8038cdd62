#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/Tasks.h"
#include "library/Metadata.h"

/// Turns the path of an audio file into a song record.
class Factory {
public:
    /// Opens the file with the tag reader on a worker, takes its file name, reads the album, title and artist on
    /// the main thread and waits for the thumbnail. Fails with the reader's error when the file
    /// is not readable audio; when hashing or writing the thumbnail fails, the record comes
    /// without a cover (and a warning says why). Completes on the
    /// main thread, so call it there and let frames run (continuations) until it is done.
    static engine::Task<Metadata> CreateMetadata(const std::string& songPath);

    /// A song's title and artist tags as ReadTitles finds them.
    struct SongTags {
        std::string title;
        std::optional<std::string> artist;
    };
    /// Reads the title and artist of each file on a worker (the tags only: nothing is hashed or
    /// written), one result per path in order; nothing for a file the tag reader cannot read.
    static engine::Task<std::vector<std::optional<SongTags>>> ReadTitles(std::vector<std::string> songPaths);
};
