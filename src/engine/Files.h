#pragma once
#include <string>

namespace engine {

/// Reads a whole file into text; false when it cannot be opened or read.
bool ReadFile(const std::string& path, std::string& out);
/// Writes a whole file: to a temporary file beside it, flushed to disk, then renamed over the
/// target, so that a crash leaves either the old or the new content. False with a reason.
bool WriteFileAtomically(const std::string& path, const std::string& content, std::string* error = nullptr);

}  // namespace engine
