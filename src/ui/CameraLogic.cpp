/*
 * Flies the camera along three tweens, each started when the one before completes, then puts it in
 * its playing pose and enables touch input. A touch on the way changes the pace of the flight, not
 * its course, so the ending steps still run.
 */
#include "ui/CameraLogic.h"

#include "base/EventManager.h"
#include "base/RunTimeScale.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/tween/Tweens.h"

using namespace base;

namespace ui {

using engine::Ease;
using engine::Tweens;

void CameraLogic::Awake() {
    AnimationIsEnded = false;
}

void CameraLogic::OnEnable() {
    _touchSub = InputTouch::OnTouched.Connect(this, &CameraLogic::OnTouched);
}

void CameraLogic::OnDisable() {
    // Leaving mid-flight: no leg may complete and raise the end of an intro that is gone.
    Tweens::KillAll();
}

void CameraLogic::Start() {
    StartCoroutine("Flight", Flight());
}

engine::Routine CameraLogic::Flight() {
    co_await engine::NextFrame();
    SetAnimationIsStarted();
    engine::Transform* t = transform();
    // Taken after the one-frame wait, this is the last leg's target; SetAnimationIsEnded then
    // overrides it with the playing pose.
    const glm::vec3 home = t->position();
    auto look = [this] { DOLookAt(); };
    Tweens::DOMove(t, kTarget1, 3.0f).SetEase(Ease::InQuad).OnUpdate(look).OnComplete([this, t, home, look] {
        Tweens::DOMove(t, kTarget2, 1.0f).SetEase(Ease::Linear).OnUpdate(look).OnComplete([this, t, home, look] {
            Tweens::DOMove(t, home, 0.5f).SetEase(Ease::OutQuad).OnUpdate(look).OnComplete([this] {
                DOLookAt();
                SetAnimationIsEnded();
            });
        });
    });
}

void CameraLogic::SetAnimationIsStarted() {
    AnimationIsEnded = false;
    EventManager::DOAnimIntroEvent(AnimIntro::start);
}

void CameraLogic::SetAnimationIsEnded() {
    RunTimeScale::EndIntro();
    // Released so that a touch after landing cannot start the fast-forward again.
    _touchSub.Release();
    AnimationIsEnded = true;
    transform()->SetLocalPosition(originalPosition1);
    transform()->SetEulerAngles(originalRotation1);
    // Raised once the flag and pose are final, so listeners find the camera in place.
    EventManager::DOAnimIntroEvent(AnimIntro::end);
    if (auto* input = engine::World::Get().FindObjectOfType<InputTouch>()) input->SetEnabled(true);
}

void CameraLogic::DOLookAt() {
    transform()->LookAt(kLookAt, glm::vec3(0.0f, 1.0f, 0.0f));
}

void CameraLogic::OnTouched(TouchDirection) {
    // One touch is enough; later ones have no effect.
    _touchSub.Release();
    RunTimeScale::FastForwardIntro();
}

}  // namespace ui
