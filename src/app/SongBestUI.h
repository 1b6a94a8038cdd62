#pragma once
#include <cstdint>
#include <string>

#include "base/Event.h"
#include "base/EventPayloads.h"
#include "engine/Component.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace app {

/// The best score of the song the run plays, beside the game's one best: the start panel names
/// the song and its best, and at each game over the run's score is kept as the song's best when
/// it beats it (trace record "score" "song-best" [SongPath, best, isNewBest]); the game-over
/// panel shows the song's best, and a new best shows its badge with a few pulses.
class SongBestKeeper : public engine::Component {
public:
    /// The start panel's line and the game-over panel's line; the badge of a new best (hidden
    /// until one is made).
    engine::Text* startLine = nullptr;
    engine::Text* gameOverLine = nullptr;
    engine::Transform* newBestBadge = nullptr;
    /// How long the badge pulses, in real seconds, and how often.
    static constexpr float PulseSeconds = 1.8f;
    static constexpr int Pulses = 3;

    /// The path of the song the run plays: the selected one, else the one remembered from the
    /// last launch, else the built-in song's copy.
    static std::string SongPath();
    /// What the lines call the song: its title (the library's record, else the file's tag when
    /// the run was started alone), else its file name without the extension.
    static std::string SongTitle(const std::string& songPath);
    /// The lines' texts.
    static std::string StartText(const std::string& title, std::int32_t best);
    static std::string GameOverText(std::int32_t best, bool isNewBest);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnSetPoint(std::int32_t point);
    void OnAnimFailEvent(base::AnimFail g);

private:
    base::Subscription _pointSub;
    base::Subscription _failSub;
    std::int32_t _point = 0;
    std::string _path;
    // Real seconds since the badge appeared; < 0 while no pulse runs.
    float _pulse = -1.0f;
};

}  // namespace app
