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

int Wrap(int sector) { return ((sector % 8) + 8) % 8; }

int SectorOf(const glm::vec3& p) {
    // Roll angle of a point round the axis: 0 straight down, growing counter-clockwise.
    float a = glm::degrees(std::atan2(p.x, -p.y));
    if (a < 0.0f) a += 360.0f;
    return Wrap(static_cast<int>(std::floor((a + 22.5f) / 45.0f)));
}
}  // namespace

Autoplay::Autoplay(double stopSteeringAt, double steerSecondsPerRun)
    : stopSteeringAt_(stopSteeringAt), steerSecondsPerRun_(steerSecondsPerRun) {
    jumpSub_ = base::EventManager::OnPlayerJumpEvent.Connect(this, &Autoplay::OnPlayerJump);
}

void Autoplay::OnPlayerJump() {
    if (Player* player = engine::World::Get().FindObjectOfType<Player>()) {
        stepFrom_ = player->GetPlayerPosition();
        stepDir_ = player->direction;
        jumpFrame_ = engine::Time::frameCount();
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
    if (engine::Time::frameCount() < nextRefresh_) return;
    // Pooled rings and points are few and long-lived: look for new ones now and then, not every
    // frame, and keep the ones already known (a copy waiting in its pool is inactive, unseen).
    nextRefresh_ = engine::Time::frameCount() + 10;
    AddNew(allRings_);
    AddNew(allPoints_);
}

void Autoplay::CollectRingsAhead(float zFrom) {
    ahead_.clear();
    for (auto& h : allRings_) {
        world::PlatformParent* r = h.get();
        if (!r || !r->gameObject()->activeInHierarchy()) continue;
        float z = r->transform()->position().z;
        float half = r->transform()->localScale().z * 0.5f;
        if (z + half < zFrom - 1.0f) continue;
        ahead_.push_back({z - half, z + half, r});
    }
}

bool Autoplay::FloorAt(int k, float z) const {
    for (const Ring& ring : ahead_) {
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
    floor_.assign(static_cast<size_t>(total) * 8, 0);
    for (int i = 0; i < total; ++i)
        for (int k = 0; k < 8; ++k) floor_[static_cast<size_t>(i) * 8 + static_cast<size_t>(k)] = FloorAt(k, z + dz * static_cast<float>(i - startFrame));
    auto floorAt = [&](int i, int k) {
        i = std::clamp(i, 0, total - 1);
        return floor_[static_cast<size_t>(i) * 8 + static_cast<size_t>(Wrap(k))] != 0;
    };
    // A landing must hold two frames early and late too: the step's length varies with the
    // frame phase and with a time scale that changes during slow motion's glides.
    auto landable = [&](int i, int k) {
        for (int j = i - 2; j <= i + 2; ++j)
            if (!floorAt(j, k)) return false;
        return true;
    };

    // Points ahead, each counted at the frame the rig passes it.
    points_.assign(static_cast<size_t>(total) * 8, 0);
    for (auto& h : allPoints_) {
        PointTrigger* p = h.get();
        if (!p || !p->gameObject()->activeInHierarchy()) continue;
        glm::vec3 pos = p->transform()->position();
        int i = startFrame + static_cast<int>(std::lround((pos.z - z) / std::max(dz, 1e-4f)));
        if (i <= startFrame || i >= total) continue;
        points_[static_cast<size_t>(i) * 8 + static_cast<size_t>(SectorOf(pos))] += 1;
    }

    // Best points reachable from (frame, sector) while standing there, surviving to the horizon;
    // -1 where the run would be lost.
    value_.assign(static_cast<size_t>(total) * 8, -1);
    auto value = [&](int i, int k) -> int& { return value_[static_cast<size_t>(i) * 8 + static_cast<size_t>(Wrap(k))]; };
    for (int i = total - 1; i >= startFrame; --i) {
        for (int k = 0; k < 8; ++k) {
            if (!floorAt(i, k)) continue;
            int here = points_[static_cast<size_t>(i) * 8 + static_cast<size_t>(k)];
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
    if (direction == held_) return;
    // One finger event per frame: a change of side first lifts the finger, and the new side is
    // pressed in a later frame, so no stale press can queue up behind a newer decision.
    if (held_ != 0) {
        engine::Input::FingerUp(kFinger);
        held_ = 0;
        return;
    }
    float x = static_cast<float>(engine::Screen::width()) * (direction > 0 ? 0.75f : 0.25f);
    engine::Input::FingerDown(kFinger, {x, static_cast<float>(engine::Screen::height()) * 0.5f});
    held_ = direction;
}

void Autoplay::Poll() {
    auto& world = engine::World::Get();
    const double now = engine::Time::realtimeSinceStartup();
    // A tap lasts one frame: lift the finger that went down last frame.
    if (tapFrames_ > 0 && --tapFrames_ == 0) engine::Input::FingerUp(kFinger);
    if (tapFrames_ > 0) return;
    Player* player = world.FindObjectOfType<Player>();
    if (!player) return;
    if (player != player_.get()) {
        // A new run (the scene was reloaded): tap through its intro and start it again.
        player_ = player;
        introTapped_ = runTapped_ = false;
        allRings_.clear();
        allPoints_.clear();
        nextRefresh_ = 0;
        runStartedAt_ = -1.0;
        // Only the per-run limit lets go for one run; the global one is for good.
        if (stopped_ && !(stopSteeringAt_ >= 0.0 && now >= stopSteeringAt_)) stopped_ = false;
    }
    const bool runOver = steerSecondsPerRun_ >= 0.0 && runStartedAt_ >= 0.0 && now - runStartedAt_ >= steerSecondsPerRun_;
    if (stopped_ || runOver || (stopSteeringAt_ >= 0.0 && now >= stopSteeringAt_)) {
        if (!stopped_) Hold(0);
        stopped_ = true;
        return;
    }
    auto* camera = world.FindObjectOfType<ui::CameraLogic>();
    if (camera && !camera->AnimationIsEnded) {
        // One tap hurries the intro along.
        if (!introTapped_ && now >= 0.5) {
            introTapped_ = true;
            Hold(0);
            engine::Input::FingerDown(kFinger, {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f});
            tapFrames_ = 1;
        }
        return;
    }
    if (!player->isStarted) {
        if (!runTapped_) {
            runTapped_ = true;
            runStartedAt_ = now;
            engine::Input::FingerDown(kFinger, {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f});
            tapFrames_ = 1;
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
        sector = Wrap(stepFrom_ + stepDir_);
        int stepFrames = static_cast<int>(std::ceil(StepSeconds() * 60.0f));
        startFrame = std::max(0, stepFrames - static_cast<int>(engine::Time::frameCount() - jumpFrame_));
    }
    Hold(PlanFrom(sector, z, startFrame));
}

}  // namespace app
