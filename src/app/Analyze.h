#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "audio/TempoType.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Decoder.h"
#include "settings/BeatSync.h"

namespace app {

/// How `kestrune analyze` listens: the detector's mode and the player's beat offset.
struct AnalyzeSettings {
    settings::BeatSync mode = settings::BeatSync::Tight;
    /// Milliseconds, −150 to 150 (see BeatDetector::beatOffsetSeconds).
    int offsetMs = 0;
};

/// One beat the detector reported while a song played.
struct AnalyzedBeat {
    /// Position in the song, in seconds, that the player hears at the pass that found the beat
    /// (the output's position less the beat offset).
    double seconds = 0.0;
    /// Exactly one of bass, mid or high.
    audio::TempoType type = audio::TempoType::none;
};

/// Plays a clip once through a music source and the beat detector, frame by frame at 60 frames
/// per second with offline mixing, as a headless run would; returns the beats in order.
/// Uses the program's world, which must be empty, and leaves it cleared.
std::vector<AnalyzedBeat> AnalyzeClip(const engine::ClipPtr& clip, const AnalyzeSettings& settings = {});

/// `kestrune analyze [--beats classic|tight] [--offset MS] FILE`: streams FILE at the output
/// rate through the platform's decoder, analyses it and prints one JSON line per beat, then a summary line with the
/// counts per kind, to `out`. Errors go to `err`. Returns the exit status: 0, or 1 when the file is missing or holds no
/// audio.
int RunAnalyze(const std::string& path, const AnalyzeSettings& settings, const engine::Decoder& decoder, std::FILE* out,
               std::FILE* err);

}  // namespace app
