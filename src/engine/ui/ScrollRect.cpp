/*
 * Scrolls by rewriting the content's anchored position, which is the only record of where the view
 * stands. An update first applies a pending reveal, then sums drag, wheel and key movement into
 * one offset, drops the disabled axes, adds the rest and clamps. The scroll range is worked out
 * afresh from the current sizes, so content or a viewport that changes size is picked up by the
 * next clamp.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/PointerInput.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNode.h"

namespace engine {
namespace {
bool Over(const RectTransform& rt, const glm::vec2& touchPoint) {
    // Touch y counts from the top and the corners from the bottom: on a screen 1000 high, y 200
    // becomes 800.
    glm::vec2 p(touchPoint.x, static_cast<float>(Screen::height()) - touchPoint.y);
    return QuadContains(rt.GetWorldCorners(), p);
}
}  // namespace

RectTransform* ScrollRect::Viewport() const {
    return viewport ? viewport : GetComponent<RectTransform>();
}

float ScrollRect::MaxScroll() const {
    const RectTransform* view = Viewport();
    if (!content || !view) return 0.0f;
    // Content 1000 high in a 400 view gives 600; content shorter than the view gives 0, which pins
    // it to the top.
    return std::max(0.0f, content->rect().size.y - view->rect().size.y);
}

float ScrollRect::verticalNormalizedPosition() const {
    float range = MaxScroll();
    // With no range there is nothing to divide by, so content that fits counts as showing its top.
    if (!content || range <= 0.0f) return 1.0f;
    return 1.0f - std::clamp(content->anchoredPosition().y / range, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    if (!content) return;
    glm::vec2 at = content->anchoredPosition();
    // With a range of 600, a value of 0.25 puts y at 0.75 * 600 = 450.
    content->SetAnchoredPosition({at.x, (1.0f - std::clamp(value, 0.0f, 1.0f)) * MaxScroll()});
}

void ScrollRect::Clamp() {
    const RectTransform* view = Viewport();
    if (!content || !view) return;
    glm::vec2 at = content->anchoredPosition();
    at.y = std::clamp(at.y, 0.0f, MaxScroll());
    float maxX = std::max(0.0f, content->rect().size.x - view->rect().size.x);
    at.x = std::clamp(at.x, -maxX, 0.0f);
    content->SetAnchoredPosition(at);
}

void ScrollRect::Reveal(RectTransform* element) {
    reveal_ = element;
    revealUpdates_ = 2;
}

void ScrollRect::ApplyReveal() {
    RectTransform* element = reveal_.get();
    RectTransform* view = Viewport();
    if (revealUpdates_ <= 0 || !element || !content || !view) return;
    // Counted down only once element, content and view all exist, so an early return uses up no
    // attempt.
    --revealUpdates_;
    UiNode node = UiNodes::Resolve(*view->transform());
    float scale = node.canvas ? node.canvas->scaleFactor() : 1.0f;
    UiRect shown = QuadBounds(node.Corners());
    UiRect wanted = QuadBounds(element->GetWorldCorners());
    // Screen pixels run up; the content's anchored y grows as it moves up.
    float move = 0.0f;
    // The top edge is tested first, so an element sticking out at both ends is aligned by its top.
    if (wanted.max().y > shown.max().y) move = -(wanted.max().y - shown.max().y);
    else if (wanted.min.y < shown.min.y) move = shown.min.y - wanted.min.y;
    // Corners are in screen pixels: 40 pixels at scale 2 move the content 20 units.
    if (move != 0.0f) content->SetAnchoredPosition(content->anchoredPosition() + glm::vec2(0.0f, move / scale));
    Clamp();
}

void ScrollRect::Update() {
    RectTransform* view = Viewport();
    if (!content || !view) return;
    ApplyReveal();
    UiNode node = UiNodes::Resolve(*view->transform());
    float scale = node.canvas ? node.canvas->scaleFactor() : 1.0f;
    glm::vec2 move(0.0f);
    if (Input::touchCount() > 0) {
        Touch t = Input::GetTouch(0);
        // Decided only when the touch begins, so a drag continues after the finger leaves the
        // viewport.
        if (t.phase == TouchPhase::Began) dragging_ = Over(*view, t.position);
        // Screen y runs down and canvas y up: a finger moving up pulls the content up.
        if (dragging_ && t.phase == TouchPhase::Moved) move += glm::vec2(t.deltaPosition.x, -t.deltaPosition.y) / scale;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) dragging_ = false;
    } else {
        dragging_ = false;
    }
    auto hover = PointerInput::hoverPosition();
    if (!hover || Over(*view, *hover)) move.y -= PointerInput::wheelSteps() * scrollSensitivity;
    float page = view->rect().size.y;
    if (PointerInput::KeyPressed(NavKey::Down)) move.y += keyStep;
    if (PointerInput::KeyPressed(NavKey::Up)) move.y -= keyStep;
    if (PointerInput::KeyPressed(NavKey::PageDown)) move.y += page;
    if (PointerInput::KeyPressed(NavKey::PageUp)) move.y -= page;
    if (!vertical) move.y = 0.0f;
    if (!horizontal) move.x = 0.0f;
    if (move != glm::vec2(0.0f)) content->SetAnchoredPosition(content->anchoredPosition() + move);
    if (PointerInput::KeyPressed(NavKey::Home)) SetVerticalNormalizedPosition(1.0f);
    if (PointerInput::KeyPressed(NavKey::End)) SetVerticalNormalizedPosition(0.0f);
    // Runs even without input, pulling the content back if its range has shrunk.
    Clamp();
}

}  // namespace engine
