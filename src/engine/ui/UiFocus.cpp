#include "engine/ui/UiFocus.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/input/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiTargets.h"

namespace engine {
namespace {
// A weak handle: a button destroyed with its scene (or a cleared world) is simply no longer focused.
Handle<GameObject>& Focus() {
    static Handle<GameObject> focus;
    return focus;
}

bool& Shown() {
    static bool shown = false;
    return shown;
}

std::vector<GameObject*> Candidates(const std::vector<UiItem>& items) {
    std::vector<std::pair<const Canvas*, GameObject*>> all;
    for (const UiItem& item : items) {
        if (!item.blocksRaycasts || item.groupAlpha <= 0.0f || !item.graphic->raycastTarget) continue;
        GameObject* b = UiTargets::PointerTarget(*item.graphic);
        if (!b || !UiTargets::Interactable(b)) continue;
        if (std::none_of(all.begin(), all.end(), [b](const auto& e) { return e.second == b; }))
            all.emplace_back(item.node.canvas, b);
    }
    std::vector<GameObject*> out;
    if (all.empty()) return out;
    // Items come in drawing order, so the last one is on the top-most canvas.
    const Canvas* top = all.back().first;
    for (const auto& [canvas, b] : all)
        if (canvas == top) out.push_back(b);
    return out;
}

// The focused button's index among the candidates, picking the first when it is not there.
int Current(const std::vector<GameObject*>& candidates) {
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

GameObject* UiFocus::focused() { return FocusedAmong(CollectUiGraphics()); }

GameObject* UiFocus::FocusedAmong(const std::vector<UiItem>& items) {
    auto candidates = Candidates(items);
    int i = Current(candidates);
    return i < 0 ? nullptr : candidates[static_cast<std::size_t>(i)];
}

bool UiFocus::Move(int steps) {
    auto candidates = Candidates(CollectUiGraphics());
    int i = Current(candidates);
    if (i < 0) return false;
    int to = std::clamp(i + steps, 0, static_cast<int>(candidates.size()) - 1);
    Focus() = candidates[static_cast<std::size_t>(to)];
    return to != i;
}

std::optional<glm::vec2> UiFocus::FocusedPoint() {
    GameObject* b = focused();
    if (!b) return std::nullopt;
    UiQuad q = UiNodes::Resolve(*b->transform()).Corners();
    glm::vec2 centre = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
    // The UI's pixels run up from the bottom; touches run down from the top.
    return glm::vec2(centre.x, static_cast<float>(Screen::height()) - centre.y);
}

bool UiFocus::shown() { return Shown(); }
void UiFocus::SetShown(bool shown) { Shown() = shown; }

}  // namespace engine
