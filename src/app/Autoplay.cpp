#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>

#include "base/EventManager.h"
#include "base/Utils.h"
#include "core/GameManager.h"
#include "core/Player.h"
#include "core/PointTrigger.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Renderer.h"
#include "ui/CameraLogic.h"
#include "world/CubePlatform.h"
#include "world/PlatformParent.h"
#include "world/TubeGeometry.h"

using namespace core;

namespace app {
namespace {
// The bot's finger; far from the ids of real mice, keys and touch screens.
constexpr int kFinger = 7;
// How far ahead the bot plans, in frames.
constexpr int kHorizonFrames = 100;

int Wrap(int sector) {
    return ((sector % 8) + 8) % 8;
}

int SectorOf(const glm::vec3& p) {
    // Roll angle of a point round the axis: 0 straight down, growing counter-clockwise.
    float a = glm::degrees(std::atan2(p.x, -p.y));
    if (a < 0.0f) a += 360.0f;
    return Wrap(static_cast<int>(std::floor((a + 22.5f) / 45.0f)));
}
}  // namespace

Autoplay::Autoplay(double stopSteeringAt, double steerSecondsPerRun)
    : _stopSteeringAt(stopSteeringAt), _steerSecondsPerRun(steerSecondsPerRun) {
    _jumpSub = base::EventManager::OnPlayerJumpEvent.Connect(this, &Autoplay::OnPlayerJump);
}

void Autoplay::OnPlayerJump() {
    if (Player* player = engine::World::Get().FindObjectOfType<Player>()) {
        _stepFrom = player->GetPlayerPosition();
        _stepDir = player->direction;
        _jumpFrame = engine::Time::frameCount();
    }
}

float Autoplay::StepSeconds() const {
    // The turn takes 0.3 s of real time; the hop comes down on game time.
    float scale = std::max(engine::Time::timeScale(), 0.05f);
    return std::max(0.3f, 0.15f + 0.15f / scale) + 1.0f / 60.0f;
}

float Autoplay::Velocity() const {
    auto* gm = engine::World::Get().FindObjectOfType<GameManager>();
    float speed = gm ? gm->pointSpeed() : 0.0f;
    return base::Utils::GetMovePlayerSpeed(speed) * engine::Time::timeScale();
}

namespace {
// Adds every active component of type T that the list does not hold yet.
template <class T>
void AddNew(std::vector<engine::Handle<T>>& known) {
    std::erase_if(known, [](const engine::Handle<T>& h) { return !h; });
    engine::World::Get().ForEachActive([&known](engine::Component* c) {
        auto* t = dynamic_cast<T*>(c);
        if (!t) return;
        for (auto& k : known)
            if (k.get() == t) return;
        known.emplace_back(t);
    });
}
}  // namespace

void Autoplay::RefreshRings() {
    if (engine::Time::frameCount() < _nextRefresh) return;
    // Pooled rings and points are few and long-lived: look for new ones now and then, not every
    // frame, and keep the ones already known (a copy waiting in its pool is inactive, unseen).
    _nextRefresh = engine::Time::frameCount() + 10;
    AddNew(_allRings);
    AddNew(_allPoints);
}

void Autoplay::CollectRingsAhead(float zFrom) {
    _ahead.clear();
    for (auto& h : _allRings) {
        world::PlatformParent* r = h.get();
        if (!r || !r->gameObject()->activeInHierarchy()) continue;
        float z = r->transform()->position().z;
        float half = r->transform()->localScale().z * 0.5f;
        if (z + half < zFrom - 1.0f) continue;
        _ahead.push_back({z - half, z + half, r});
    }
}

bool Autoplay::FloorAt(int k, float z) const {
    for (const Ring& ring : _ahead) {
        // Taken a little short of its ends: the floor there belongs to both neighbours.
        if (z < ring.zMin + 0.02f || z > ring.zMax - 0.02f) continue;
        if (static_cast<int>(ring.ring->CubePlatforms.size()) <= k) return false;
        world::CubePlatform* cube = ring.ring->CubePlatforms[static_cast<size_t>(k)].get();
        if (!cube) return false;
        engine::Renderer* r = cube->m_renderer.get();
        if (!r || !r->enabled()) return false;
        // A cube still flying in is not under the player yet.
        if (glm::length(cube->transform()->localPosition() - cube->localPositionDefault) > 0.3f) return false;
        return true;
    }
    return true;
}

int Autoplay::PlanFrom(int s, float z, int startFrame) {
    // Frames are the unit of the plan: each frame the rig moves dz, a step lasts stepFrames.
    const float dz = Velocity() / 60.0f;
    const int stepFrames = static_cast<int>(std::ceil(StepSeconds() * 60.0f));
    const int horizon = std::max(kHorizonFrames, 3 * stepFrames);
    const int total = horizon + stepFrames + 2;
    _floor.assign(static_cast<size_t>(total) * 8, 0);
    for (int i = 0; i < total; ++i)
        for (int k = 0; k < 8; ++k)
            _floor[static_cast<size_t>(i) * 8 + static_cast<size_t>(k)] =
                FloorAt(k, z + dz * static_cast<float>(i - startFrame));
    auto floorAt = [&](int i, int k) {
        i = std::clamp(i, 0, total - 1);
        return _floor[static_cast<size_t>(i) * 8 + static_cast<size_t>(Wrap(k))] != 0;
    };
    // A landing must hold two frames early and late too: the step's length varies with the
    // frame phase and with a time scale that changes during slow motion's glides.
    auto landable = [&](int i, int k) {
        for (int j = i - 2; j <= i + 2; ++j)
            if (!floorAt(j, k)) return false;
        return true;
    };

    // Points ahead, each counted at the frame the rig passes it.
    _points.assign(static_cast<size_t>(total) * 8, 0);
    for (auto& h : _allPoints) {
        PointTrigger* p = h.get();
        if (!p || !p->gameObject()->activeInHierarchy()) continue;
        glm::vec3 pos = p->transform()->position();
        int i = startFrame + static_cast<int>(std::lround((pos.z - z) / std::max(dz, 1e-4f)));
        if (i <= startFrame || i >= total) continue;
        _points[static_cast<size_t>(i) * 8 + static_cast<size_t>(SectorOf(pos))] += 1;
    }

    // Best points reachable from (frame, sector) while standing there, surviving to the horizon;
    // -1 where the run would be lost.
    _value.assign(static_cast<size_t>(total) * 8, -1);
    auto value = [&](int i, int k) -> int& {
        return _value[static_cast<size_t>(i) * 8 + static_cast<size_t>(Wrap(k))];
    };
    for (int i = total - 1; i >= startFrame; --i) {
        for (int k = 0; k < 8; ++k) {
            if (!floorAt(i, k)) continue;
            int here = _points[static_cast<size_t>(i) * 8 + static_cast<size_t>(k)];
            if (i >= horizon) {
                value(i, k) = here;
                continue;
            }
            int best = value(i + 1, k);
            for (int dir : {1, -1}) {
                int land = i + stepFrames;
                if (land >= total) land = total - 1;
                if (landable(land, k + dir)) best = std::max(best, value(land, k + dir));
            }
            value(i, k) = best < 0 ? -1 : best + here;
        }
    }
    // From the state now: stay when that is at least as good, else the better step.
    int stay = startFrame + 1 < total ? value(startFrame + 1, s) : -1;
    int bestDir = 0;
    int bestValue = stay;
    for (int dir : {1, -1}) {
        int land = std::min(startFrame + stepFrames, total - 1);
        if (!landable(land, s + dir)) continue;
        int v = value(land, s + dir);
        if (v > bestValue) {
            bestValue = v;
            bestDir = dir;
        }
    }
    return bestDir;
}

void Autoplay::Hold(int direction) {
    if (direction == _held) return;
    // One finger event per frame: a change of side first lifts the finger, and the new side is
    // pressed in a later frame, so no stale press can queue up behind a newer decision.
    if (_held != 0) {
        engine::Input::FingerUp(kFinger);
        _held = 0;
        return;
    }
    float x = static_cast<float>(engine::Screen::width()) * (direction > 0 ? 0.75f : 0.25f);
    engine::Input::FingerDown(kFinger, {x, static_cast<float>(engine::Screen::height()) * 0.5f});
    _held = direction;
}

void Autoplay::Poll() {
    auto& world = engine::World::Get();
    const double now = engine::Time::realtimeSinceStartup();
    // A tap lasts one frame: lift the finger that went down last frame.
    if (_tapFrames > 0 && --_tapFrames == 0) engine::Input::FingerUp(kFinger);
    if (_tapFrames > 0) return;
    Player* player = world.FindObjectOfType<Player>();
    if (!player) return;
    if (player != _player.get()) {
        // A new run (the scene was reloaded): tap through its intro and start it again.
        _player = player;
        _introTapped = _runTapped = false;
        _allRings.clear();
        _allPoints.clear();
        _nextRefresh = 0;
        _runStartedAt = -1.0;
        // Only the per-run limit lets go for one run; the global one is for good.
        if (_stopped && !(_stopSteeringAt >= 0.0 && now >= _stopSteeringAt)) _stopped = false;
    }
    const bool runOver =
        _steerSecondsPerRun >= 0.0 && _runStartedAt >= 0.0 && now - _runStartedAt >= _steerSecondsPerRun;
    if (_stopped || runOver || (_stopSteeringAt >= 0.0 && now >= _stopSteeringAt)) {
        if (!_stopped) Hold(0);
        _stopped = true;
        return;
    }
    auto* camera = world.FindObjectOfType<ui::CameraLogic>();
    if (camera && !camera->AnimationIsEnded) {
        // One tap hurries the intro along.
        if (!_introTapped && now >= 0.5) {
            _introTapped = true;
            Hold(0);
            engine::Input::FingerDown(kFinger, {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f});
            _tapFrames = 1;
        }
        return;
    }
    if (!player->isStarted) {
        if (!_runTapped) {
            _runTapped = true;
            _runStartedAt = now;
            engine::Input::FingerDown(kFinger, {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f});
            _tapFrames = 1;
        }
        return;
    }
    if (player->isGameOver) {
        Hold(0);
        return;
    }
    RefreshRings();
    const float z = player->transform()->position().z;
    CollectRingsAhead(z);
    const bool jumping = player->isJumping();
    int sector = player->GetPlayerPosition();
    int startFrame = 0;
    if (jumping) {
        // Plan from where and when the current step will land.
        sector = Wrap(_stepFrom + _stepDir);
        int stepFrames = static_cast<int>(std::ceil(StepSeconds() * 60.0f));
        startFrame = std::max(0, stepFrames - static_cast<int>(engine::Time::frameCount() - _jumpFrame));
    }
    Hold(PlanFrom(sector, z, startFrame));
}

}  // namespace app
