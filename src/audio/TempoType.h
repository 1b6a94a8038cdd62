#pragma once
#include <cstdint>

namespace audio {

/// Kinds of beat as flags: a pass's result is the OR of the kinds whose rule held (0 to 7).
enum class TempoType : std::int32_t { none = 0, bass = 1, mid = 2, high = 4 };

/// "bass", "mid" or "high" for exactly one kind, else "none".
inline const char* TempoName(TempoType t) {
    switch (t) {
        case TempoType::bass:
            return "bass";
        case TempoType::mid:
            return "mid";
        case TempoType::high:
            return "high";
        default:
            return "none";
    }
}

}  // namespace audio
