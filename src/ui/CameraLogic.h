#pragma once
#include <glm/glm.hpp>

#include "base/Event.h"
#include "base/InputTouch.h"
#include "base/MonoBehaviorHelper.h"
#include "engine/Routine.h"

namespace ui {

/// The intro flight of the run's camera: out to a distant point, on to a second one and back,
/// always facing a point near the origin. A touch during the flight runs the game five times
/// faster until it ends; at the end the camera snaps to its playing pose.
class CameraLogic : public base::MonoBehaviorHelper {
public:
    /// Playing position in the parent's space.
    glm::vec3 originalPosition1{0.0f};
    /// Playing orientation, world Euler degrees.
    glm::vec3 originalRotation1{0.0f};
    bool AnimationIsEnded = false;

    static constexpr glm::vec3 kTarget1{26.89613f, -6.749004f, 94.42464f};
    static constexpr glm::vec3 kTarget2{-21.26232f, -39.58519f, 1.87349f};
    static constexpr glm::vec3 kLookAt{0.0f, 0.0f, -0.96f};

    void SetAnimationIsStarted();
    void SetAnimationIsEnded();
    void DOLookAt();
    void OnTouched(base::TouchDirection td);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    engine::Routine Flight();
    // Released right after each OnDisable.
    base::Subscription _touchSub;
};

}  // namespace ui
