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

    double _stopSteeringAt;
    double _steerSecondsPerRun;
    // Real time of the tap that started the current run (negative before it).
    double _runStartedAt = -1.0;
    bool _introTapped = false;
    int _tapFrames = 0;
    bool _runTapped = false;
    bool _stopped = false;
    int _held = 0;
    int _stepFrom = 0;
    int _stepDir = 0;
    long long _nextRefresh = 0;
    std::vector<engine::Handle<world::PlatformParent>> _allRings;
    std::vector<engine::Handle<core::PointTrigger>> _allPoints;
    // Held for the bot's whole life.
    base::Subscription _jumpSub;
    std::vector<Ring> _ahead;
    // Planning grids, frame × sector, kept to avoid allocating every frame.
    std::vector<char> _floor;
    std::vector<int> _points;
    std::vector<int> _value;
    long long _jumpFrame = 0;
    engine::Handle<core::Player> _player;
};

}  // namespace app
