#include "core/GameManager.h"

#include <algorithm>
#include <string>

#include "audio/SlowMotionLogic.h"
#include "base/EventManager.h"
#include "base/ObjectPooling.h"
#include "base/RunTimeScale.h"
#include "base/Utils.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "world/PlatformParent.h"

using namespace base;
using namespace world;

namespace core {

namespace {
// Below this time scale the game runs in slow motion and the speed steps follow it.
constexpr float kSlowMotionBelow = 0.98f;
// In slow motion a collected point lowers the speed by this much divided by the time scale.
constexpr float kSlowMotionRemoveFactor = 1.3f;
// Rings spawned before the speed starts rising with every replaced ring.
constexpr std::int32_t kRingsBeforeSpeedUp = 11;
constexpr int kTargetFrameRate = 60;
// Seconds of game time between the waits of successive rings laid at the start.
constexpr float kStartSpawnStep = 0.1f;

// The combo length of the scene's slow motion, 0 when the scene has none.
std::int32_t CurrentComboCount() {
    const audio::SlowMotionLogic* slowMotion = engine::World::Get().FindObjectOfType<audio::SlowMotionLogic>();
    return slowMotion ? slowMotion->comboCount() : 0;
}
}  // namespace

GameManager::GameManager(float pointSpeed, std::int32_t numPlatformAtStart)
    : _pointSpeed(pointSpeed), numPlatformAtStart(numPlatformAtStart) {}

void GameManager::SetPoint(std::int32_t value) {
    m_point = value;
    EventManager::DOSetPoint(m_point);
}

void GameManager::SetPointSpeed(float value) {
    _pointSpeed = std::max(value, 0.0f);
    if (bestScore == -1) bestScore = base::Utils::bestScore();
    // The cached best score keeps its value, so every later change stores the count again.
    if (bestScore < m_point) base::Utils::SetBestScore(m_point);
    EventManager::DOSetSpeed(_pointSpeed);
}

std::int32_t GameManager::Add1Point() {
    ++m_point;
    EventManager::DOSetPoint(m_point);
    return m_point;
}

void GameManager::Add1Speed() {
    if (spawnCount < kRingsBeforeSpeedUp) return;
    const float t = engine::Time::timeScale();
    const float step = t < kSlowMotionBelow ? t : 1.0f;
    SetPointSpeed(_pointSpeed + step);
}

void GameManager::Remove1Speed() {
    const float t = engine::Time::timeScale();
    const float f = t < kSlowMotionBelow ? t / kSlowMotionRemoveFactor : 1.0f;
    const float d = 1.0f / f;
    SetPointSpeed(_pointSpeed - d);
    const std::int32_t c = CurrentComboCount();
    // The decrease shown grows with the combo, although the speed fell by d alone.
    EventManager::DOSetAddSpeed(AddSpeed(d * static_cast<float>(c + 1), -1));
}

engine::GameObject* GameManager::SpawnPlatform() {
    ObjectPooling* pool = objectPooling();
    if (!pool) {
        engine::Log::Error("GameManager: the scene has no pool manager; no ring spawned");
        return nullptr;
    }
    // The pool writes its own warning when it has no ring template.
    engine::GameObject* ring = pool->Spawn(PlatformParent::ringTemplate);
    if (!ring) return nullptr;
    ring->SetActive(true);

    engine::Transform* t = ring->transform();
    const float length = t->localScale().z;
    const float z = lastPosZ + lastScaleZ * 0.5f + length * 0.5f;
    t->SetPosition({0.0f, 0.0f, z});
    lastPosZ = t->localPosition().z;
    lastScaleZ = t->localScale().z;

    // The reference is the pattern of the ring spawned two spawns before this one.
    auto pattern = std::make_shared<Obstacle>(lastObstacle.get(), spawnCount);
    lastObstacle = currentObstacle;
    currentObstacle = pattern;

    if (PlatformParent* platform = ring->GetComponent<PlatformParent>()) {
        platform->Set(currentObstacle);
    } else {
        engine::Log::Error("GameManager: the spawned ring '" + ring->name() + "' has no PlatformParent");
    }
    ++spawnCount;
    return ring;
}

void GameManager::SpawnPlatformFromDestroy(engine::GameObject* toDesactivate) {
    SpawnPlatform();
    if (toDesactivate) toDesactivate->SetActive(false);
    Add1Speed();
}

void GameManager::ShowAds() {
    const std::int32_t count = engine::Prefs::GetInt(GAMEOVER_COUNT, 0) + 1;
    engine::Prefs::SetInt(GAMEOVER_COUNT, count);
    engine::Prefs::Save();
    if (count < numberOfPlayToShowInterstitial) return;
    engine::Prefs::SetInt(GAMEOVER_COUNT, 0);
    engine::Prefs::Save();
    engine::Log::Info("Interstitial point reached after " + std::to_string(count) + " lost runs");
    engine::Log::Info("No interstitial is shown; the lost-run counter starts again at 0");
}

void GameManager::ShowRateUs() {
    engine::Prefs::SetInt(GAMEOVER_COUNT_RATEUS, engine::Prefs::GetInt(GAMEOVER_COUNT_RATEUS, 0) + 1);
    engine::Prefs::Save();
}

void GameManager::OnFirstTap(TouchDirection) {
    _touchSub.Release();
    EventManager::DOSetSpeed(_pointSpeed);
}

void GameManager::OnDespawnPlatformEvent() {
    Add1Speed();
    SpawnPlatform();
}

void GameManager::OnAddOnePoint(engine::GameObject* pointTrigger) {
    if (pointTrigger) pointTrigger->SetActive(false);
    Add1Point();
    Remove1Speed();
}

void GameManager::OnDesactivatePointTrigger(engine::GameObject* pointTrigger) {
    if (pointTrigger) pointTrigger->SetActive(false);
}

void GameManager::OnAnimFailEvent(AnimFail g) {
    if (g == AnimFail::start) {
        ShowAds();
        ShowRateUs();
    }
    base::Utils::SetLastScore(m_point);
    if (base::Utils::bestScore() < m_point) base::Utils::SetBestScore(m_point);
}

void GameManager::OnEnable() {
    _touchSub = InputTouch::OnTouched.Connect(this, &GameManager::OnFirstTap);
    _despawnSub = EventManager::OnDespawnPlatformEvent.Connect(this, &GameManager::OnDespawnPlatformEvent);
    _addPointSub = EventManager::OnAddOnePoint.Connect(this, &GameManager::OnAddOnePoint);
    _missedPointSub = EventManager::OnDesactivatePointTrigger.Connect(this, &GameManager::OnDesactivatePointTrigger);
    _failSub = EventManager::OnAnimFailEvent.Connect(this, &GameManager::OnAnimFailEvent);
}

void GameManager::OnDestroy() {
    engine::Tweens::KillAll();
    engine::Prefs::Save();
}

// A session created early in a launch would set the tweening facility up here; the tween manager
// sets itself up on first use, so there is nothing to initialise.
void GameManager::Start() {
    StartCoroutine(StartRoutine());
}

engine::Routine GameManager::StartRoutine() {
    SetPoint(0);
    RunTimeScale::StartSession();
    // Memory is freed as objects go, so there is no runtime collection to request before play.
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
    engine::Physics::SetGravity(glm::vec3(0.0f));

    if (PlatformParent* first = engine::World::Get().FindObjectOfType<PlatformParent>()) {
        lastScaleZ = first->transform()->localScale().z;
        lastPosZ = first->transform()->localPosition().z;
    } else {
        engine::Log::Error("GameManager: the scene has no ring to lay the tube from; rings are laid from z = -1");
    }

    for (std::int32_t i = 0; i < numPlatformAtStart; ++i) {
        // A wait of 0 s still lasts until the next frame.
        co_await engine::WaitForSeconds(static_cast<float>(i) * kStartSpawnStep);
        SpawnPlatform();
    }
}

}  // namespace core
