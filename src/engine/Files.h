#pragma once
#include <string>

namespace engine {

/// Reads a whole file into text; false when it cannot be opened or read.
bool ReadFile(const std::string& path, std::string& out);
/// Writes a whole file: to a temporary file beside it, flushed to disk, then renamed over the
/// target, so that a crash leaves either the old or the new content. Temporaries that killed
/// processes left beside the file are removed after a successful save. False with a reason.
bool WriteFileAtomically(const std::string& path, const std::string& content, std::string* error = nullptr);
/// The same without the flush to disk: a crash of the program still leaves the old or the new
/// content, but a power cut may lose the new one. For many small files that can be made again
/// (the flush costs milliseconds each on a busy disk). False with a reason.
bool WriteFileReplacing(const std::string& path, const std::string& content, std::string* error = nullptr);

}  // namespace engine
