#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "audio/TempoType.h"
#include "engine/audio/AudioClip.h"

namespace app {

/// One beat the detector reported while a song played.
struct AnalyzedBeat {
    /// Position in the song, in seconds, at the pass that found the beat.
    double seconds = 0.0;
    /// Exactly one of bass, mid or high.
    TempoType type = TempoType::none;
};

/// Plays a clip once through a music source and the beat detector, frame by frame at 60 frames
/// per second with offline mixing, as a headless run would; returns the beats in order.
/// Uses the program's world, which must be empty, and leaves it cleared.
std::vector<AnalyzedBeat> AnalyzeClip(const engine::ClipPtr& clip);

/// `kestrune analyze FILE`: decodes FILE at the output rate, analyses it and prints one JSON line
/// per beat, then a summary line with the counts per kind, to `out`. Errors go to `err`.
/// Returns the exit status: 0, or 1 when the file is missing or holds no audio.
int RunAnalyze(const std::string& path, std::FILE* out, std::FILE* err);

}  // namespace app
