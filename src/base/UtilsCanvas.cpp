#include <memory>

#include "base/Utils.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace base {

namespace {
// A group at opacity exactly 0 is shown edge-on: turned a quarter about the screen's x axis.
float FlipAngle(float opacity) {
    return opacity == 0.0f ? 90.0f : 0.0f;
}

// Where a show or hide ends: fully shown groups take input, anything less is switched off.
void ApplyEndState(engine::CanvasGroup& group, float valueEnd) {
    const bool shown = valueEnd >= 0.99f;
    group.interactable = shown;
    group.blocksRaycasts = shown;
    if (!shown) group.gameObject()->SetActive(false);
}
}  // namespace

void Utils::ActivateCanavsGroup(const std::vector<engine::Handle<engine::CanvasGroup>>& cgList, float valueStart,
                                float valueEnd, float time) {
    for (const auto& handle : cgList) {
        engine::CanvasGroup* group = handle.get();
        if (!group) continue;
        group->interactable = false;
        group->blocksRaycasts = false;
        group->alpha = valueStart;
        engine::Transform* t = group->transform();
        t->SetEulerAngles({FlipAngle(valueStart), 0.0f, 0.0f});
        group->gameObject()->SetActive(true);
        if (time == 0.0f) {
            group->alpha = valueEnd;
            ApplyEndState(*group, valueEnd);
            t->SetEulerAngles({FlipAngle(valueEnd), 0.0f, 0.0f});
            continue;
        }
        engine::Tweens::DORotate(t, {FlipAngle(valueEnd), 0.0f, 0.0f}, time);
        // The first fade to finish settles every group of the list at once.
        auto list = std::make_shared<std::vector<engine::Handle<engine::CanvasGroup>>>(cgList);
        engine::Tweens::To(
            group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, valueEnd, time)
            .OnComplete([list, valueEnd] {
                for (const auto& other : *list)
                    if (engine::CanvasGroup* g = other.get()) ApplyEndState(*g, valueEnd);
            });
    }
}

}  // namespace base
