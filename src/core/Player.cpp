/*
 * Drives the player from intro to failure. Touches are ignored until the intro has ended; the
 * first one starts the run, and later ones just store a held direction that Update turns into
 * steps. Each step is a set of tweens on the pivot, the player and the shadow, and while they run
 * no new step starts and the ground ray is not cast. Once a step has settled, a ray that finds no
 * floor ends the run, with failure events raised before the shake and after the fall.
 */
#include "core/Player.h"

#include <charconv>

#include "base/EventManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"

using namespace base;

namespace core {

using engine::Tweens;

namespace {
constexpr float kStepSeconds = 0.3f;
constexpr float kHopSeconds = 0.15f;
constexpr float kHopHeight = -2.0f;
constexpr float kRestHeight = -3.13f;

// Shortest text that reads back as the same float, the way numbers print by default.
std::string FormatFloat(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), v);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}
}  // namespace

engine::Transform* Player::pivot() const {
    return transform()->parent();
}

// The flag alone is not enough: several tweens of a step clear it, each at its own end. In slow
// motion the turn completes after 0.3 s of real time while the way down is still running, so the
// tween checks keep the step open until both have finished.
bool Player::isJumping() const {
    if (m_isJumping || Tweens::IsTweening(transform())) return true;
    engine::Transform* p = pivot();
    return p && Tweens::IsTweening(p);
}

void Player::Awake() {
    transform()->SetLocalPosition(originalPosition);
    m_isJumping = false;
    isStarted = false;
    // No failure can be detected before the run starts.
    isGameOver = true;
    if (engine::Transform* s = shadow.get()) {
        // Kept as the shadow's rest pose: Update restores the position every frame, and each hop
        // grows the shadow back to this scale.
        shadowLocalPosition = s->localPosition();
        shadowLocalScale = s->localScale();
        s->gameObject()->SetActive(false);
        StartCoroutine(ShowShadowLater());
    }
}

engine::Routine Player::ShowShadowLater() {
    co_await engine::WaitForSecondsRealtime(1.0f);
    if (engine::Transform* s = shadow.get()) s->gameObject()->SetActive(true);
}

void Player::OnEnable() {
    _introSub = EventManager::OnAnimIntroEvent.Connect(this, &Player::OnAnimIntroEvent);
}

void Player::OnAnimIntroEvent(AnimIntro g) {
    if (g != AnimIntro::end) return;
    _touchSub = InputTouch::OnTouched.Connect(this, &Player::OnTouched);
    _introSub.Release();
}

void Player::OnTouched(TouchDirection td) {
    // Any first touch starts the run, even one without a direction. Failure detection is switched
    // on before the start event goes out.
    if (!isStarted) {
        isGameOver = false;
        EventManager::DOPlayerStartEvent();
    }
    isStarted = true;
    switch (td) {
        case TouchDirection::none:
            direction = 0;
            break;
        case TouchDirection::left:
            direction = -1;
            break;
        case TouchDirection::right:
            direction = 1;
            break;
    }
}

void Player::Update() {
    engine::Transform* s = shadow.get();
    if (s) s->SetLocalPosition(shadowLocalPosition);
    bool grounded = isGrounded();
    float now = static_cast<float>(engine::Time::realtimeSinceStartup());
    if (grounded && !isStarted) {
        // Moves the clock along until the run starts, so the one-second test below counts from the
        // last frame before the start and holds back the first step.
        timeSinceGameStarted = now;
        return;
    }
    if (isStarted && s) s->gameObject()->SetActive(grounded && !isGameOver);
    // Comes before the steering, so a run lost in this frame makes no further step.
    if (!grounded && !isGameOver) AnimationGameOver();
    if (isStarted) {
        if (now - timeSinceGameStarted < 1.0f || isGameOver) return;
        if (direction == 1) {
            MoveRight();
        } else if (direction == -1) {
            MoveLeft();
        }
    } else {
        timeSinceGameStarted = now;
    }
}

bool Player::isGrounded() const {
    // A step counts as grounded, so the player can pass over a gap in mid-hop; the floor is tested
    // again after landing.
    if (isJumping()) return true;
    engine::Transform* origin = groundCheck.get();
    if (!origin) origin = transform();
    // Follows the player's own up axis, which rolls with the pivot, so the ray points at the wall
    // in whichever sector the player stands.
    glm::vec3 down = -transform()->up();
    return engine::Physics::Raycast(origin->position(), down, 1.0f, nullptr, engine::Physics::DefaultRaycastLayers);
}

void Player::MoveLeft() {
    if (isJumping() || isGameOver) return;
    DoMove(-1);
}

void Player::MoveRight() {
    if (isJumping() || isGameOver) return;
    DoMove(1);
}

void Player::DoMove(int sign) {
    m_isJumping = true;
    EventManager::DOPlayerJumpEvent();
    RotateTo(sign);
}

void Player::RotateTo(int dir) {
    auto setJumping = [this] { m_isJumping = true; };
    auto clearJumping = [this] { m_isJumping = false; };
    if (engine::Transform* p = pivot()) {
        // The target is absolute and built from the current roll: at 90°, a step to the left gives
        // 90 - 45 = 45°. Starting from a settled pivot keeps the angles on sector centres.
        float a = p->eulerAngles().z + static_cast<float>(dir) * 45.0f;
        Tweens::DORotate(p, {0.0f, 0.0f, a}, kStepSeconds)
            .SetEase(engine::Ease::OutQuad)
            .SetUpdate(true)
            .OnStart(setJumping)
            .OnUpdate(setJumping)
            .OnComplete(clearJumping);
    }
    engine::Transform* self = transform();
    // Up and down take 0.15 s each, matching the 0.3 s turn at normal speed. The way down is
    // created when the way up completes and ends at the starting height.
    Tweens::DOLocalMoveY(self, kHopHeight, kHopSeconds)
        .SetEase(engine::Ease::OutQuad)
        .SetUpdate(true)
        .OnStart(setJumping)
        .OnUpdate(setJumping)
        .OnComplete([self, setJumping, clearJumping] {
            // The way down runs on game time, so it stretches in slow motion.
            Tweens::DOLocalMoveY(self, kRestHeight, kHopSeconds)
                .SetEase(engine::Ease::InQuad)
                .OnStart(setJumping)
                .OnComplete(clearJumping);
        });
    if (engine::Transform* s = shadow.get()) {
        glm::vec3 back = shadowLocalScale;
        Tweens::DOScale(s, glm::vec3(0.0f), kHopSeconds)
            .SetEase(engine::Ease::OutQuad)
            .SetUpdate(true)
            .OnComplete([s, back, setJumping, clearJumping] {
                Tweens::DOScale(s, back, kHopSeconds)
                    .SetEase(engine::Ease::InQuad)
                    .OnStart(setJumping)
                    .OnComplete(clearJumping);
            });
    }
}

void Player::AnimationGameOver() {
    if (isGameOver) return;
    isGameOver = true;
    // Stops a step's remaining tweens so they cannot pull against the fall. It has to come before
    // the shake is created, or the shake would be killed as well.
    Tweens::KillAll();
    EventManager::DOAnimFailEvent(AnimFail::start);
    engine::Transform* self = transform();
    Tweens::DOShakePosition(self, 0.5f, 0.5f, 100, 90.0f, false, true).SetUpdate(true).OnComplete([this, self] {
        Tweens::DOLocalMoveY(self, -10.0f, 1.0f).SetUpdate(true).OnComplete([this] {
            gameObject()->SetActive(false);
            EventManager::DOAnimFailEvent(AnimFail::end);
        });
    });
}

void Player::DoExplosionParticle() {
    if (engine::ParticleSystem* ps = particleExplosion.get()) ps->Emit(40);
    EventManager::DOGetPointEvent();
}

std::int32_t Player::SectorOfAngle(float z) {
    if (z >= -22.5f && z < 22.5f) return 0;
    if (z >= 337.5f && z < 382.5f) return 0;
    // Each sector spans 45° around a multiple of 45, lower bound included: 100° lies in 67.5 to
    // 112.5 and gives 2. Sector 0 is tested above because it wraps, so 350° also gives 0.
    for (int k = 1; k <= 7; ++k) {
        float lo = 45.0f * static_cast<float>(k) - 22.5f;
        if (z >= lo && z < lo + 45.0f) return k;
    }
    engine::Log::Warning("NO POSITION????????? : " + FormatFloat(z));
    return 0;
}

std::int32_t Player::GetPlayerPosition() const {
    engine::Transform* p = pivot();
    return SectorOfAngle(p ? p->eulerAngles().z : 0.0f);
}

}  // namespace core
