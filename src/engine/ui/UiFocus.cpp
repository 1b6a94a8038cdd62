#include "engine/ui/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiTargets.h"

namespace engine {
namespace {
struct FocusState {
    // Weak handles: a control destroyed with its scene (or a cleared world) is simply no longer
    // focused.
    Handle<GameObject> focus;
    // The control focused last on each canvas, to come back to when a panel above it closes.
    std::vector<std::pair<Handle<GameObject>, Handle<GameObject>>> lastOnCanvas;
    bool shown = false;
};

FocusState& S() {
    static FocusState state;
    return state;
}

struct Control {
    GameObject* object = nullptr;
    const Canvas* canvas = nullptr;
    // Screen pixels, y up.
    UiRect bounds;
};

UiRect BoundsOf(GameObject* go) {
    return QuadBounds(UiNodes::Resolve(*go->transform()).Corners());
}

// What a tap at a point (UI pixels, y up) would reach, among this frame's graphics.
GameObject* TargetAmong(const std::vector<UiItem>& items, const glm::vec2& p) {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->graphic->raycastTarget && it->blocksRaycasts && (!it->clipped || RectContains(it->clip, p)) &&
            QuadContains(it->node.Corners(), p))
            return UiTargets::PointerTarget(*it->graphic);
    return nullptr;
}

std::vector<Control> Candidates(const std::vector<UiItem>& items) {
    std::vector<Control> all;
    for (const UiItem& item : items) {
        if (!item.blocksRaycasts || item.groupAlpha <= 0.0f || !item.graphic->raycastTarget) continue;
        GameObject* b = UiTargets::PointerTarget(*item.graphic);
        if (!b || !UiTargets::Interactable(b)) continue;
        if (std::none_of(all.begin(), all.end(), [b](const Control& c) { return c.object == b; }))
            all.push_back({b, item.node.canvas, BoundsOf(b)});
    }
    std::vector<Control> out;
    if (all.empty()) return out;
    // Items come in drawing order, so the last one is on the top-most canvas.
    const Canvas* top = all.back().canvas;
    for (const Control& c : all)
        if (c.canvas == top && TargetAmong(items, c.bounds.center()) == c.object) out.push_back(c);
    return out;
}

GameObject* CanvasObjectOf(const Control& c) {
    return c.canvas ? const_cast<Canvas*>(c.canvas)->gameObject() : nullptr;
}

ScrollRect* ScrollViewOf(GameObject* go) {
    for (Transform* t = go ? go->transform()->parent() : nullptr; t; t = t->parent())
        if (auto* scroll = t->gameObject()->GetComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled())
            return scroll;
    return nullptr;
}

// A control focused inside a scroll view that has not come into sight yet (it is being
// revealed) keeps the focus while it is live, switched on, interactable and on the top canvas.
bool Waiting(GameObject* go, const Canvas* top) {
    if (!go || !go->activeInHierarchy() || !ScrollViewOf(go) || !UiTargets::Interactable(go)) return false;
    return UiNodes::Resolve(*go->transform()).canvas == top;
}

void Remember(const Control& c) {
    GameObject* canvas = CanvasObjectOf(c);
    if (!canvas) return;
    auto& list = S().lastOnCanvas;
    std::erase_if(list, [canvas](const auto& e) { return !e.first.get() || e.first.get() == canvas; });
    list.emplace_back(canvas, c.object);
}

void SetFocus(const Control& c) {
    S().focus = c.object;
    Remember(c);
}

// The focused control's index among the candidates (-1 when it waits to come into sight, or
// when there are none), settling the focus first.
int Current(const std::vector<Control>& candidates) {
    FocusState& s = S();
    if (candidates.empty()) {
        s.focus.reset();
        return -1;
    }
    auto indexOf = [&](GameObject* go) {
        auto it = std::find_if(candidates.begin(), candidates.end(), [go](const Control& c) { return c.object == go; });
        return it == candidates.end() ? -1 : static_cast<int>(it - candidates.begin());
    };
    if (int i = indexOf(s.focus.get()); i >= 0) return i;
    if (Waiting(s.focus.get(), candidates.front().canvas)) return -1;
    GameObject* canvas = CanvasObjectOf(candidates.front());
    for (const auto& [onCanvas, control] : s.lastOnCanvas)
        if (onCanvas.get() == canvas)
            if (int i = indexOf(control.get()); i >= 0) {
                s.focus = control;
                return i;
            }
    SetFocus(candidates.front());
    return 0;
}

// The candidates in reading order: rows from the top (a control joins a row when its centre
// lies within the height of the row's first control), each row from the left.
std::vector<Control> ReadingOrder(std::vector<Control> c) {
    std::stable_sort(c.begin(), c.end(),
                     [](const Control& a, const Control& b) { return a.bounds.center().y > b.bounds.center().y; });
    // Each control's row: the index of the row's first control.
    std::vector<std::size_t> row(c.size(), 0);
    for (std::size_t i = 1, first = 0; i < c.size(); ++i) {
        if (c[i].bounds.center().y < c[first].bounds.min.y) first = i;
        row[i] = first;
    }
    std::vector<std::size_t> order(c.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (row[a] != row[b]) return row[a] < row[b];
        return c[a].bounds.center().x < c[b].bounds.center().x;
    });
    std::vector<Control> out;
    out.reserve(c.size());
    for (std::size_t i : order) out.push_back(c[i]);
    return out;
}

// Distance from one rectangle to another along an axis: the gap between them, 0 when they
// overlap on it.
float Gap(float aMin, float aMax, float bMin, float bMax) {
    return std::max({0.0f, bMin - aMax, aMin - bMax});
}

void Reveal(GameObject* control) {
    if (ScrollRect* scroll = ScrollViewOf(control))
        if (auto* rect = control->GetComponent<RectTransform>()) scroll->Reveal(rect);
}

bool OfferToHandlers(GameObject* focused, NavKey key) {
    for (Transform* t = focused->transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* h = dynamic_cast<FocusKeyHandler*>(c.get()); h && c->alive() && c->isActiveAndEnabled())
                if (h->OnFocusKey(key, focused)) return true;
    return false;
}
}  // namespace

GameObject* UiFocus::focused() {
    return FocusedAmong(CollectUiGraphics());
}

GameObject* UiFocus::FocusedAmong(const std::vector<UiItem>& items) {
    auto candidates = Candidates(items);
    int i = Current(candidates);
    if (i >= 0) return candidates[static_cast<std::size_t>(i)].object;
    return candidates.empty() ? nullptr : S().focus.get();
}

bool UiFocus::HasControls() {
    return !Candidates(CollectUiGraphics()).empty();
}

bool UiFocus::Move(int steps) {
    auto candidates = Candidates(CollectUiGraphics());
    int i = Current(candidates);
    if (candidates.empty()) return false;
    if (i < 0) i = 0;
    int to = std::clamp(i + steps, 0, static_cast<int>(candidates.size()) - 1);
    SetFocus(candidates[static_cast<std::size_t>(to)]);
    Reveal(candidates[static_cast<std::size_t>(to)].object);
    return to != i;
}

bool UiFocus::Next(int direction) {
    const auto candidates = Candidates(CollectUiGraphics());
    const int current = Current(candidates);
    if (candidates.empty()) return false;
    GameObject* from = current >= 0 ? candidates[static_cast<std::size_t>(current)].object : S().focus.get();
    ScrollRect* fromView = ScrollViewOf(from);
    // The stops: every control outside a scroll view, and for each scroll view the control
    // focused in it, else its first.
    std::vector<Control> stops;
    std::vector<ScrollRect*> views;
    int at = -1;
    for (const Control& c : ReadingOrder(candidates)) {
        ScrollRect* view = ScrollViewOf(c.object);
        if (view) {
            auto seen = std::find(views.begin(), views.end(), view);
            if (seen != views.end()) {
                if (c.object == from) stops[static_cast<std::size_t>(seen - views.begin())] = c;
                continue;
            }
        }
        if (c.object == from || (view && view == fromView)) at = static_cast<int>(stops.size());
        stops.push_back(c);
        views.push_back(view);
    }
    if (stops.size() < 2 && at >= 0) return false;
    const int n = static_cast<int>(stops.size());
    int to = at < 0 ? (direction > 0 ? 0 : n - 1) : ((at + (direction > 0 ? 1 : -1)) % n + n) % n;
    SetFocus(stops[static_cast<std::size_t>(to)]);
    Reveal(stops[static_cast<std::size_t>(to)].object);
    return true;
}

bool UiFocus::MoveTowards(glm::vec2 direction) {
    const auto candidates = Candidates(CollectUiGraphics());
    const int current = Current(candidates);
    if (candidates.empty() || glm::length(direction) <= 0.0f) return false;
    if (current < 0) {
        // Nothing in sight is focused yet: the first control takes the focus.
        SetFocus(candidates.front());
        return true;
    }
    const glm::vec2 dir = glm::normalize(direction);
    const UiRect from = candidates[static_cast<std::size_t>(current)].bounds;
    const Control* best = nullptr;
    float bestCost = 0.0f;
    for (const Control& c : candidates) {
        if (c.object == candidates[static_cast<std::size_t>(current)].object) continue;
        const glm::vec2 delta = c.bounds.center() - from.center();
        // Only controls that lie that way: their centre ahead, and their near edge past ours.
        if (glm::dot(delta, dir) <= 0.5f) continue;
        const glm::vec2 gap(Gap(from.min.x, from.max().x, c.bounds.min.x, c.bounds.max().x),
                            Gap(from.min.y, from.max().y, c.bounds.min.y, c.bounds.max().y));
        const bool vertical = std::abs(dir.y) >= std::abs(dir.x);
        const float along = vertical ? std::abs(delta.y) : std::abs(delta.x);
        const float across = vertical ? gap.x : gap.y;
        if ((vertical ? gap.y : gap.x) <= 0.0f && along < 0.5f * (vertical ? from.size.y : from.size.x)) continue;
        const float cost = along + across;
        if (!best || cost < bestCost) {
            best = &c;
            bestCost = cost;
        }
    }
    if (!best) return false;
    SetFocus(*best);
    Reveal(best->object);
    return true;
}

void UiFocus::Focus(GameObject* control) {
    if (!control) return;
    S().focus = control;
    if (const Canvas* canvas = UiNodes::Resolve(*control->transform()).canvas) Remember({control, canvas, UiRect{}});
    Reveal(control);
}

bool UiFocus::Press() {
    GameObject* f = focused();
    if (!f) return false;
    EventSystem::Press(f);
    return true;
}

std::optional<glm::vec2> UiFocus::FocusedPoint() {
    GameObject* b = focused();
    if (!b) return std::nullopt;
    glm::vec2 centre = BoundsOf(b).center();
    // The UI's pixels run up from the bottom; touches run down from the top.
    return glm::vec2(centre.x, static_cast<float>(Screen::height()) - centre.y);
}

bool UiFocus::shown() {
    return S().shown;
}
void UiFocus::SetShown(bool shown) {
    S().shown = shown;
}

void UiFocus::Process() {
    if (!PointerInput::AnyKeyPressed()) return;
    struct Step {
        NavKey key;
        glm::vec2 direction;
    };
    static const Step kSteps[] = {{NavKey::Tab, {0, 0}},   {NavKey::BackTab, {0, 0}}, {NavKey::Up, {0, 1}},
                                  {NavKey::Down, {0, -1}}, {NavKey::Left, {-1, 0}},   {NavKey::Right, {1, 0}},
                                  {NavKey::Enter, {0, 0}}, {NavKey::Space, {0, 0}}};
    for (const Step& step : kSteps) {
        if (!PointerInput::KeyPressed(step.key)) continue;
        // The keyboard or a pad is in use: the focus shows.
        S().shown = true;
        GameObject* f = focused();
        if (!f) continue;
        if (OfferToHandlers(f, step.key)) {
            PointerInput::TakeKey(step.key);
            continue;
        }
        bool acted = false;
        switch (step.key) {
            case NavKey::Tab:
                acted = Next(1);
                break;
            case NavKey::BackTab:
                acted = Next(-1);
                break;
            case NavKey::Enter:
            case NavKey::Space:
                acted = Press();
                break;
            default:
                acted = MoveTowards(step.direction);
                break;
        }
        // Tab always belongs to the focus; an arrow that found nothing that way is left for
        // the scroll views.
        if (acted || step.key == NavKey::Tab || step.key == NavKey::BackTab) PointerInput::TakeKey(step.key);
    }
}

}  // namespace engine
