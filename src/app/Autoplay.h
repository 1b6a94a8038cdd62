#pragma once
#include <vector>

#include "base/Event.h"
#include "engine/Object.h"
#include "engine/input/InputSource.h"

namespace world {
class CubePlatform;
class PlatformParent;
}  // namespace world
namespace core {
class Player;
class PointTrigger;
}  // namespace core

namespace app {

/// A bot that plays the run through the touch model, exactly like a finger: it taps through
/// the intro, starts the run, then holds left or right to stay on cubes and to reach points.
class Autoplay : public engine::InputSource {
public:
    /// Steers until the given real time (seconds since start), and in each run for at most
    /// steerSecondsPerRun real seconds from the tap that starts it; negative values mean for ever.
    explicit Autoplay(double stopSteeringAt = -1.0, double steerSecondsPerRun = -1.0);
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    void Poll() override;

    /// Direction the bot wants (-1, 0 or +1) for a player at depth z that stands in the sector
    /// startFrame frames from now (0 when it stands there already, more while mid-step): the
    /// move that keeps the most points reachable over the next frames without a fall.
    int PlanFrom(int sector, float z, int startFrame);

private:
    struct Ring {
        float zMin, zMax;
        world::PlatformParent* ring;
    };
    void RefreshRings();
    void CollectRingsAhead(float zFrom);
    /// Whether the floor holds a settled cube in sector k at depth z (true where no ring is).
    bool FloorAt(int k, float z) const;
    void Hold(int direction);
    /// Bus handler: a step begins, from the sector the player is in, in the held direction.
    void OnPlayerJump();
    float StepSeconds() const;
    float Velocity() const;

    double stopSteeringAt_;
    double steerSecondsPerRun_;
    // Real time of the tap that started the current run (negative before it).
    double runStartedAt_ = -1.0;
    bool introTapped_ = false;
    int tapFrames_ = 0;
    bool runTapped_ = false;
    bool stopped_ = false;
    int held_ = 0;
    int stepFrom_ = 0;
    int stepDir_ = 0;
    long long nextRefresh_ = 0;
    std::vector<engine::Handle<world::PlatformParent>> allRings_;
    std::vector<engine::Handle<core::PointTrigger>> allPoints_;
    // Held for the bot's whole life.
    base::Subscription jumpSub_;
    std::vector<Ring> ahead_;
    // Planning grids, frame × sector, kept to avoid allocating every frame.
    std::vector<char> floor_;
    std::vector<int> points_;
    std::vector<int> value_;
    long long jumpFrame_ = 0;
    engine::Handle<core::Player> player_;
};

}  // namespace app
