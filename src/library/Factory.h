#pragma once
#include <string>

#include "engine/Tasks.h"
#include "library/Metadata.h"

/// Turns the path of an audio file into a song record.
class Factory {
public:
    /// Opens the file with the tag reader on a worker, takes its file name, reads the album on
    /// the main thread and waits for the thumbnail. Fails with the reader's error when the file
    /// is not readable audio; when hashing or writing the thumbnail fails, the record comes
    /// without a cover (and a warning says why). Completes on the
    /// main thread, so call it there and let frames run (continuations) until it is done.
    static engine::Task<Metadata> CreateMetadata(const std::string& songPath);
};
