#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/input/PointerInput.h"
#include "engine/input/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiLayoutTrace.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiTargets.h"

namespace engine {
namespace {
struct RoutingState {
    Handle<GameObject> hovered;
    Handle<GameObject> pressed;
    int pressedFinger = -1;
    // Where the press began, and whether it has since turned into a drag of a scroll view.
    glm::vec2 pressedAt{0.0f};
    bool dragged = false;
};

// A press inside a scroll view that travels this far (a fraction of the screen's shorter side)
// scrolls the view instead of clicking.
constexpr float kDragThreshold = 0.02f;

bool InScrollView(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (auto* scroll = t->gameObject()->GetComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled())
            return true;
    return false;
}

RoutingState& S() {
    static RoutingState state;
    return state;
}

// Handlers of one object that are live and switched on.
std::vector<PointerHandler*> HandlersOn(GameObject* go) {
    std::vector<PointerHandler*> out;
    for (const auto& c : go->components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->alive() && c->isActiveAndEnabled())
            out.push_back(h);
    return out;
}

// The nearest object from the top-most hit upwards that handles the pointer.
GameObject* TargetAt(const glm::vec2& point) {
    auto hits = UiRaycaster::RaycastAll(point);
    return hits.empty() ? nullptr : UiTargets::PointerTarget(*hits.front());
}

template <class Fn>
void Send(GameObject* go, Fn fn) {
    if (!go) return;
    for (PointerHandler* h : HandlersOn(go)) fn(*h);
}

void SetHovered(GameObject* target) {
    RoutingState& s = S();
    if (s.hovered.get() == target) return;
    GameObject* previous = s.hovered.get();
    s.hovered = target;
    Send(previous, [](PointerHandler& h) { h.OnPointerExit(); });
    Send(target, [](PointerHandler& h) { h.OnPointerEnter(); });
}
}  // namespace

void EventSystem::Ensure() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    World& world = World::Get();
    world.AddSystem(FramePhase::BeforeUpdate, [] { Process(); });
    // The keys move and press the focus once the pointer has been routed.
    world.AddSystem(FramePhase::BeforeUpdate, [] { UiFocus::Process(); });
    world.AddSystem(FramePhase::EndOfFrame, [] { UiLayout::Rebuild(); });
    // After the layout pass, so the trace sees the frame as it is drawn.
    world.AddSystem(FramePhase::EndOfFrame, [] { UiLayoutTrace::RecordIfChanged(); });
    world.AddClearHook([] { S() = RoutingState{}; });
}

GameObject* EventSystem::hovered() {
    return S().hovered.get();
}
GameObject* EventSystem::pressed() {
    return S().pressed.get();
}

void EventSystem::Press(GameObject* target) {
    if (!target) return;
    Send(target, [](PointerHandler& h) { h.OnPointerDown(); });
    Send(target, [](PointerHandler& h) { h.OnPointerUp(); });
    Send(target, [](PointerHandler& h) { h.OnPointerClick(); });
}

void EventSystem::Process() {
    RoutingState& s = S();
    std::optional<Touch> finger;
    if (Input::touchCount() > 0) finger = Input::GetTouch(0);
    if (finger && s.pressedFinger >= 0 && finger->fingerId != s.pressedFinger) {
        // The pressing finger is gone without an end this routing saw: drop the press.
        Send(s.pressed.get(), [](PointerHandler& h) { h.OnPointerUp(); });
        s.pressed.reset();
        s.pressedFinger = -1;
    }
    if (finger) {
        GameObject* under = TargetAt(finger->position);
        switch (finger->phase) {
            case TouchPhase::Began:
                SetHovered(under);
                s.pressed = under;
                s.pressedFinger = finger->fingerId;
                s.pressedAt = finger->position;
                s.dragged = false;
                Send(under, [](PointerHandler& h) { h.OnPointerDown(); });
                return;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: {
                float limit = kDragThreshold * static_cast<float>(std::min(Screen::width(), Screen::height()));
                if (s.pressed && !s.dragged && glm::length(finger->position - s.pressedAt) > limit &&
                    InScrollView(s.pressed.get()))
                    s.dragged = true;
                SetHovered(under);
                return;
            }
            case TouchPhase::Ended:
            case TouchPhase::Cancelled: {
                GameObject* pressed = s.pressed.get();
                s.pressed.reset();
                s.pressedFinger = -1;
                Send(pressed, [](PointerHandler& h) { h.OnPointerUp(); });
                if (finger->phase == TouchPhase::Ended && pressed && pressed == under && !s.dragged)
                    Send(pressed, [](PointerHandler& h) { h.OnPointerClick(); });
                break;
            }
        }
    } else if (s.pressed) {
        Send(s.pressed.get(), [](PointerHandler& h) { h.OnPointerUp(); });
        s.pressed.reset();
        s.pressedFinger = -1;
    }
    // With no finger down, only a hovering mouse is over anything.
    auto hover = PointerInput::hoverPosition();
    SetHovered(hover ? TargetAt(*hover) : nullptr);
}

}  // namespace engine
