#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Tasks.h"

namespace library {

/// The best score of each song, kept beside the game's one best score (which stays as it is):
/// "SongBests.json" in the persistent data folder, {"Bests":{"<song path>":16,...}}. Read once
/// per data folder on first use; main thread only.
class SongBests {
public:
    /// The song's best score; 0 when it has none.
    static std::int32_t Best(const std::string& songPath);
    /// Keeps `score` as the song's best when it beats the best so far (a first score above 0
    /// beats none) and saves the file on a worker; true then: a new best.
    static bool Record(const std::string& songPath, std::int32_t score);
    /// Full path of the file.
    static std::string FullPath();
    /// The largest file read (a few hundred thousand songs).
    static constexpr std::size_t FileLimit = std::size_t{64} << 20;
    /// Finishes the saves under way (tests, shutdown).
    static void WaitForSaves();
};

}  // namespace library
