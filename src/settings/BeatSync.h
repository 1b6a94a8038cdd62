#pragma once
#include <optional>
#include <string_view>

namespace settings {

/// How the beat detector turns band onsets into beats.
///
/// Classic: a pass gives a beat only when exactly one kind's rule holds, and such a pass is
/// followed by another in the same frame. Tight (the default): the onsets of bass, mid and high
/// found in the music ahead, what is struck told from what is held, each kind reported when its
/// onset is heard and then not again for its hold (see OnsetTracker).
enum class BeatSync { Classic = 0, Tight = 1 };

/// "Classic" or "Tight", as the Settings panel shows it.
inline const char* BeatSyncName(BeatSync mode) {
    return mode == BeatSync::Tight ? "Tight" : "Classic";
}

/// The mode named `classic` or `tight` (as the command line spells them), or none.
inline std::optional<BeatSync> ParseBeatSync(std::string_view text) {
    if (text == "classic") return BeatSync::Classic;
    if (text == "tight") return BeatSync::Tight;
    return std::nullopt;
}

}  // namespace settings
