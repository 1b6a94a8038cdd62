#pragma once
#include <cstdint>
#include <glm/vec4.hpp>

#include "base/Delegate.h"
#include "base/Event.h"
#include "base/EventPayloads.h"
#include "base/TCurve.h"

namespace engine {
class GameObject;
}

namespace base {

/// The run scene's event bus: process-wide subscriber lists, one per event, and their raise
/// operations.
///
/// Components subscribe when they become active and unsubscribe the same handlers when they
/// become inactive; the lists outlive scene reloads. Main thread only.
class EventManager {
public:
    EventManager() = delete;

    using AnimIntroEvent = Delegate<AnimIntro>;
    using AnimFailEvent = Delegate<AnimFail>;
    using PlayerStartEvent = Delegate<>;
    using PlayerJumpEvent = Delegate<>;
    using GetPointEvent = Delegate<>;
    using ReloadSceneEvent = Delegate<>;
    using DespawnPlatformEvent = Delegate<>;
    using OnCurve = Delegate<TCurve>;
    using PlatformColor = Delegate<glm::vec4>;
    using PointColor = Delegate<glm::vec4>;
    using PointScale = Delegate<float>;
    using MotionBlur = Delegate<float, bool>;
    using SetSpeed = Delegate<float>;
    using SetAddSpeed = Delegate<const AddSpeed&>;
    using SetPoint = Delegate<std::int32_t>;
    using AddOnePoint = Delegate<engine::GameObject*>;
    using DesactivatePointTrigger = Delegate<engine::GameObject*>;
    using SetComboCount = Delegate<std::int32_t>;

    /// Phase of the intro camera flight.
    static Event<AnimIntro> OnAnimIntroEvent;
    /// Phase of the failure sequence.
    static Event<AnimFail> OnAnimFailEvent;
    /// The first touch after the intro: the run starts.
    static Event<> OnPlayerStartEvent;
    /// The player starts a sideways step.
    static Event<> OnPlayerJumpEvent;
    /// A point burst on the player.
    static Event<> OnGetPointEvent;
    /// The restart button was pressed; the scene reloads shortly after.
    static Event<> OnReloadSceneEvent;
    /// A ring has fallen behind the player.
    static Event<> OnDespawnPlatformEvent;
    /// The tube's bend changed.
    static Event<TCurve> OnChangeCurve;
    /// The rings' colour changed.
    static Event<glm::vec4> OnChangePlatformColor;
    /// The points' colour changed.
    static Event<glm::vec4> OnChangePointColor;
    /// The points' scale changed.
    static Event<float> OnPointScale;
    /// Slow motion's blur amount and whether it is on.
    static Event<float, bool> OnMotionBlur;
    /// The game speed value was set.
    static Event<float> OnSetSpeed;
    /// A collected point lowered the speed.
    static Event<const AddSpeed&> OnSetAddSpeed;
    /// The point count was set.
    static Event<std::int32_t> OnSetPoint;
    /// The player touched a point.
    static Event<engine::GameObject*> OnAddOnePoint;
    /// A point passed behind the camera uncollected.
    static Event<engine::GameObject*> OnDesactivatePointTrigger;
    /// The combo length changed.
    static Event<std::int32_t> OnSetComboCount;

    static void DOAnimIntroEvent(AnimIntro g);
    static void DOAnimFailEvent(AnimFail g);
    static void DOPlayerStartEvent();
    static void DOPlayerJumpEvent();
    static void DOGetPointEvent();
    /// Raises OnReloadSceneEvent, then reloads the current scene 0.1 s of real time later.
    static void DOReloadSceneEvent();
    static void DODespawnPlatformEvent();
    static void DOCurve(TCurve c);
    static void DOPlatformColor(glm::vec4 c);
    static void DOPointColor(glm::vec4 c);
    static void DOPointScale(float scale);
    static void DOMotionBlur(float f, bool enabled);
    static void DOSetSpeed(float speed);
    static void DOSetAddSpeed(const AddSpeed& addSpeed);
    static void DOSetPoint(std::int32_t point);
    static void DOAddOnePoint(engine::GameObject* pointTrigger);
    static void DODesactivatePointTrigger(engine::GameObject* pointTrigger);
    static void DOSetComboCount(std::int32_t comboCount);

    /// Real seconds between the reload event and the reload itself.
    static constexpr float reloadDelay = 0.1f;
};

}  // namespace base
