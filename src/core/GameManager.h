#pragma once
#include <cstdint>
#include <memory>

#include "base/Event.h"
#include "base/EventPayloads.h"
#include "base/InputTouch.h"
#include "base/MonoBehaviorHelper.h"
#include "base/RunState.h"
#include "engine/Routine.h"
#include "world/Obstacle.h"

namespace engine {
class GameObject;
}

namespace core {

/// The run's game session: the point count and the speed value, the rings of the tube laid end
/// to end and replaced as they fall behind, and the stored scores and lost-run counters.
class GameManager : public base::RunSession {
public:
    /// Preferences key of the lost runs since the counter last went back to 0.
    static constexpr const char* GAMEOVER_COUNT = "GAMEOVER_COUNT";
    /// Preferences key of the lost runs in total.
    static constexpr const char* GAMEOVER_COUNT_RATEUS = "GAMEOVER_COUNT_RATEUS";

    GameManager() = default;
    /// A session with the scene's starting speed value and number of rings laid at the start.
    GameManager(float pointSpeed, std::int32_t numPlatformAtStart);

    /// Lost runs after which the lost-run counter starts again at 0.
    std::int32_t numberOfPlayToShowInterstitial = 5;

private:
    std::int32_t m_point = 0;
    float _pointSpeed = 0.0f;

public:
    /// Best score as read from the preferences; -1 until read.
    std::int32_t bestScore = -1;
    /// Rings spawned since the scene was loaded.
    std::int32_t spawnCount = 0;
    /// Rings spawned at the start of the scene.
    std::int32_t numPlatformAtStart = 0;
    /// Pattern of the most recently spawned ring.
    std::shared_ptr<world::Obstacle> currentObstacle;
    /// Pattern of the ring spawned before that one.
    std::shared_ptr<world::Obstacle> lastObstacle;
    /// Local z position of the most recently placed ring.
    float lastPosZ = -1.0f;
    /// Local z scale (length) of the most recently placed ring.
    float lastScaleZ = -1.0f;

    /// The current point count.
    std::int32_t point() const { return m_point; }
    /// Sets the point count and raises OnSetPoint with it.
    void SetPoint(std::int32_t value);
    /// The speed value of the run, never below 0.
    float pointSpeed() const override { return _pointSpeed; }
    /// Rings spawned since the scene was loaded (spawnCount).
    std::int32_t ringsSpawned() const override { return spawnCount; }
    /// Sets the speed value (clamped at 0), stores a beaten best score, raises OnSetSpeed.
    void SetPointSpeed(float value);

    /// Adds one point, raises OnSetPoint with the new count and returns it.
    std::int32_t Add1Point();
    /// Raises the speed by one step (the time scale in slow motion), once 11 rings have spawned.
    void Add1Speed();
    /// Lowers the speed by one step (1.3 / time scale in slow motion) and shows the decrease.
    void Remove1Speed();
    /// Takes a ring from the pool, joins it to the far end of the tube and gives it a pattern;
    /// nullptr when no ring could be had.
    engine::GameObject* SpawnPlatform();
    /// Spawns a ring, deactivates the given object, then raises the speed by one step.
    void SpawnPlatformFromDestroy(engine::GameObject* toDesactivate);
    /// Counts a lost run towards the interstitial point, where the counter starts again at 0.
    void ShowAds();
    /// Counts a lost run in the total of lost runs.
    void ShowRateUs();

    /// Touch handler: the first touch report broadcasts the current speed value, once.
    void OnFirstTap(base::TouchDirection td);
    /// Bus handler: a ring fell behind, so the speed rises and a new ring joins the far end.
    void OnDespawnPlatformEvent();
    /// Bus handler: a point was collected; it scores and lowers the speed.
    void OnAddOnePoint(engine::GameObject* pointTrigger);
    /// Bus handler: a point was missed; it is put away.
    void OnDesactivatePointTrigger(engine::GameObject* pointTrigger);
    /// Bus handler: the run is lost (start) or its fall has ended (end); the scores are stored.
    void OnAnimFailEvent(base::AnimFail g);

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    /// Sets the run up and lays the first rings, one after another.
    engine::Routine StartRoutine();
    // Released right after each OnDisable.
    base::Subscription _touchSub, _despawnSub, _addPointSub, _missedPointSub, _failSub;
};

}  // namespace core
