/*
 * Follows one song through a run. Start settles the song's path and fills the panel lines,
 * OnSetPoint keeps the latest score, and the end of the fall stores that score under the path and
 * refreshes the game-over line. A new best also sets _pulse to 0, which sets Update animating the
 * badge until the time runs out.
 */
#include "app/SongBestUI.h"

#include <cmath>
#include <filesystem>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "base/EventManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/Transform.h"
#include "engine/ui/Text.h"
#include "library/AudioTagFile.h"
#include "library/Blackboard.h"
#include "library/Metadata.h"
#include "library/SongBests.h"
#include "library/SongsScanner.h"

using namespace base;
using namespace library;

namespace app {

// A selected song without a path yields an empty string rather than falling through to the
// remembered one; OnAnimFailEvent asks again if the path is still empty.
std::string SongBestKeeper::SongPath() {
    std::shared_ptr<Blackboard> board = Blackboard::GetInstance();
    if (board->IsMusicSelected()) return board->SelectedSongMeta().SongPath.value_or(std::string());
    if (std::optional<std::string> remembered = Blackboard::RememberedSongPath()) return *remembered;
    return SongsScanner::DefaultSongPath();
}

// An empty or missing tag title, like a failed read, falls through to the file name: "Dawn.mp3"
// gives "Dawn".
std::string SongBestKeeper::SongTitle(const std::string& songPath) {
    std::shared_ptr<Blackboard> board = Blackboard::GetInstance();
    if (board->IsMusicSelected() && board->SelectedSongMeta().SongPath == songPath)
        return ShownTitle(board->SelectedSongMeta());
    if (board->Metadatas)
        for (const Metadata& m : *board->Metadatas)
            if (m.SongPath == songPath) return ShownTitle(m);
    // A run started alone has no library in memory: the one file's tag says it.
    try {
        if (std::optional<std::string> title = AudioTagFile::Open(songPath)->Title(); title && !title->empty())
            return *title;
    } catch (const std::exception&) {
        // Not readable as audio here: its name serves.
    }
    return NameWithoutExtension(std::filesystem::path(songPath).filename().string());
}

std::string SongBestKeeper::StartText(const std::string& title, std::int32_t best) {
    if (best <= 0) return "♪ " + title;
    return "♪ " + title + " · song best " + std::to_string(best);
}

std::string SongBestKeeper::GameOverText(std::int32_t best, bool isNewBest) {
    if (best <= 0) return "";
    return (isNewBest ? "New song best: " : "Song best: ") + std::to_string(best);
}

void SongBestKeeper::OnEnable() {
    _pointSub = EventManager::OnSetPoint.Connect(this, &SongBestKeeper::OnSetPoint);
    _failSub = EventManager::OnAnimFailEvent.Connect(this, &SongBestKeeper::OnAnimFailEvent);
}

void SongBestKeeper::OnDisable() {
    _pointSub.Release();
    _failSub.Release();
}

void SongBestKeeper::Start() {
    // Kept for the whole run, so a later change of selection doesn't credit the score to another
    // song.
    _path = SongPath();
    if (startLine) startLine->text = StartText(SongTitle(_path), SongBests::Best(_path));
    if (gameOverLine) gameOverLine->text = GameOverText(SongBests::Best(_path), false);
    if (newBestBadge) newBestBadge->gameObject()->SetActive(false);
}

// Replaces the last value instead of adding to it, so the event has to carry the run's total.
void SongBestKeeper::OnSetPoint(std::int32_t point) {
    _point = point;
}

void SongBestKeeper::OnAnimFailEvent(AnimFail g) {
    if (g != AnimFail::end) return;
    if (_path.empty()) _path = SongPath();
    // Recorded before Best is read, so that the text and the trace already include this run.
    const bool isNewBest = SongBests::Record(_path, _point);
    const std::int32_t best = SongBests::Best(_path);
    engine::Trace::Record("score", "song-best", nlohmann::json::array({_path, best, isNewBest}));
    if (gameOverLine) gameOverLine->text = GameOverText(best, isNewBest);
    if (newBestBadge && isNewBest) {
        newBestBadge->gameObject()->SetActive(true);
        _pulse = 0.0f;
    }
}

// Each pulse is one half sine wave. At 0.3 s the phase is 0.3 / 1.8 * 3 = 0.5, the peak, with
// scale 1.22; at 0.6 s it is back to 1. Once the time is up, the scale is set to exactly 1 and
// _pulse goes negative, so later frames return at once.
void SongBestKeeper::Update() {
    if (_pulse < 0.0f || !newBestBadge) return;
    // Real time: the moment is not slowed by a slow motion that was on when the run was lost.
    _pulse += engine::Time::unscaledDeltaTime();
    float scale = 1.0f;
    if (_pulse < PulseSeconds) {
        const float phase = _pulse / PulseSeconds * static_cast<float>(Pulses);
        scale = 1.0f + 0.22f * std::sin(3.14159265f * (phase - std::floor(phase)));
    } else {
        _pulse = -1.0f;
    }
    newBestBadge->SetLocalScale(glm::vec3(scale));
}

}  // namespace app
