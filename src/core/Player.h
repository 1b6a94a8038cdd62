#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "base/Event.h"
#include "base/EventPayloads.h"
#include "base/InputTouch.h"
#include "base/MonoBehaviorHelper.h"
#include "base/RunState.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

namespace core {

/// The rider on the tube's inner wall: hops one sector (45°) around the tube's axis per step
/// while a finger is held, finds the floor with a short ray and plays the failure sequence when
/// it is gone. Its parent is the pivot on the tube's axis that turns it round.
class Player : public base::RunRider {
public:
    /// Origin of the ground ray, near the player's underside.
    engine::Handle<engine::Transform> groundCheck;
    /// The player's shadow object.
    engine::Handle<engine::Transform> shadow;
    glm::vec3 shadowLocalPosition{0.0f};
    glm::vec3 shadowLocalScale{1.0f};
    bool m_isJumping = false;
    bool isGameOver = false;
    bool isStarted = false;
    /// Real time of the last frame before the start.
    float timeSinceGameStarted = 0.0f;
    /// The player's local position under the pivot.
    glm::vec3 originalPosition{0.0f, -3.13f, 4.371f};
    /// Burst shown when a point is collected.
    engine::Handle<engine::ParticleSystem> particleExplosion;
    /// Held direction: -1 left, 0 none, +1 right.
    std::int32_t direction = 0;

    /// A step is in progress: the flag is set, or a tween runs on the player or on the pivot.
    bool isJumping() const;
    void SetIsJumping(bool value) { m_isJumping = value; }

    void OnTouched(base::TouchDirection td);
    void MoveLeft();
    void MoveRight();
    /// Starts a step without checking for a step in progress or a lost run.
    void DoMove(int sign);
    /// The step's tweens, direction -1 or +1.
    void RotateTo(int direction);
    void AnimationGameOver();
    /// Called by a point on contact.
    void DoExplosionParticle();
    /// The sector 0..7 the pivot's roll angle points the player at.
    std::int32_t GetPlayerPosition() const override;
    /// The sector of a roll angle in degrees; angles outside -22.5..382.5 give a warning and 0.
    static std::int32_t SectorOfAngle(float z);
    bool isGrounded() const;
    void OnAnimIntroEvent(base::AnimIntro g);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Transform* pivot() const;
    engine::Routine ShowShadowLater();
    // Released right after each OnDisable.
    base::Subscription _introSub, _touchSub;
};

}  // namespace core
