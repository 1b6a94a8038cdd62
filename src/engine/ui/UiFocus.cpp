#include "engine/ui/UiFocus.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiGraphics.h"

namespace engine {
namespace {
// A weak handle: a button destroyed with its scene (or a cleared world) is simply no longer focused.
Handle<Button>& Focus() {
    static Handle<Button> focus;
    return focus;
}

// The nearest live, enabled button from the graphic's object upwards.
Button* ButtonOf(Graphic& graphic) {
    for (Transform* t = graphic.transform(); t; t = t->parent())
        for (Button* b : t->gameObject()->GetComponents<Button>())
            if (b->alive() && b->isActiveAndEnabled()) return b;
    return nullptr;
}

std::vector<Button*> Candidates() {
    std::vector<std::pair<const Canvas*, Button*>> all;
    for (const UiItem& item : CollectUiGraphics()) {
        if (!item.blocksRaycasts || item.groupAlpha <= 0.0f || !item.graphic->raycastTarget) continue;
        Button* b = ButtonOf(*item.graphic);
        if (!b || !b->IsInteractable()) continue;
        if (std::none_of(all.begin(), all.end(), [b](const auto& e) { return e.second == b; }))
            all.emplace_back(item.node.canvas, b);
    }
    std::vector<Button*> out;
    if (all.empty()) return out;
    // Items come in drawing order, so the last one is on the top-most canvas.
    const Canvas* top = all.back().first;
    for (const auto& [canvas, b] : all)
        if (canvas == top) out.push_back(b);
    return out;
}

// The focused button's index among the candidates, picking the first when it is not there.
int Current(const std::vector<Button*>& candidates) {
    if (candidates.empty()) {
        Focus().reset();
        return -1;
    }
    auto it = std::find(candidates.begin(), candidates.end(), Focus().get());
    if (it == candidates.end()) {
        Focus() = candidates.front();
        return 0;
    }
    return static_cast<int>(it - candidates.begin());
}
}  // namespace

Button* UiFocus::focused() {
    auto candidates = Candidates();
    int i = Current(candidates);
    return i < 0 ? nullptr : candidates[static_cast<std::size_t>(i)];
}

bool UiFocus::Move(int steps) {
    auto candidates = Candidates();
    int i = Current(candidates);
    if (i < 0) return false;
    int to = std::clamp(i + steps, 0, static_cast<int>(candidates.size()) - 1);
    Focus() = candidates[static_cast<std::size_t>(to)];
    return to != i;
}

std::optional<glm::vec2> UiFocus::FocusedPoint() {
    Button* b = focused();
    if (!b) return std::nullopt;
    UiQuad q = UiNodes::Resolve(*b->transform()).Corners();
    glm::vec2 centre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
    // The UI's pixels run up from the bottom; touches run down from the top.
    return glm::vec2(centre.x, static_cast<float>(Screen::height()) - centre.y);
}

}  // namespace engine
