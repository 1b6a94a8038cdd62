/*
 * Records to the trace which named or clickable UI elements a tap can reach, and which control
 * holds the shown focus, each only when it differs from the last record. RecordIfChanged drives
 * both: it handles the focus first, then compares a fresh Current() with the stored layout.
 * Current() gathers owners from this frame's graphics, cuts their rectangles to what is visible,
 * and keeps those that a tap on the centre reaches. The stored values are function-local statics,
 * reset by a hook when the world is cleared.
 */
#include "engine/ui/UiLayoutTrace.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Trace.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/input/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutName.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiGraphics.h"
#include "engine/ui/UiTargets.h"

namespace engine::UiLayoutTrace {
namespace {
// What a graphic belongs to in the layout: its button, else a named element above it.
struct Owner {
    GameObject* object = nullptr;
    bool button = false;
};

// A pointer target wins even when a LayoutName sits nearer to the graphic. The search for a name
// starts at the graphic's own object, and an empty owner means that neither was found.
Owner OwnerOf(Graphic& graphic) {
    if (GameObject* target = UiTargets::PointerTarget(graphic)) return {target, true};
    for (Transform* t = graphic.transform(); t; t = t->parent())
        if (auto* n = t->gameObject()->GetComponent<LayoutName>(); n && n->isActiveAndEnabled())
            return {t->gameObject(), false};
    return {};
}

std::string NameOf(GameObject* go) {
    if (auto* n = go->GetComponent<LayoutName>(); n && n->isActiveAndEnabled() && !n->name.empty()) return n->name;
    Component* caption = go->FindInChildren(
        [](Component* c) {
            auto* text = dynamic_cast<Text*>(c);
            return text && text->isActiveAndEnabled() && !text->text.empty();
        },
        false);
    return caption ? static_cast<Text*>(caption)->text : go->name();
}

// Group alpha is not tested here, so a fully faded graphic that still blocks raycasts counts as
// covering what lies beneath it.
bool Hits(const UiItem& item, glm::vec2 p) {
    return item.graphic->raycastTarget && item.blocksRaycasts && (!item.clipped || RectContains(item.clip, p)) &&
           QuadContains(item.node.Corners(), p);
}

// Whether a tap at p (UI pixels) reaches the object, looking through named elements that are
// not buttons.
bool Reaches(const std::vector<UiItem>& items, glm::vec2 p, GameObject* object) {
    // Items come in drawing order, so walking backwards meets the top-most graphic first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!Hits(*it, p)) continue;
        Owner owner = OwnerOf(*it->graphic);
        if (owner.object == object) return true;
        if (owner.object && !owner.button) continue;
        // Another button, or a graphic without an owner, stops the tap.
        return false;
    }
    return false;
}

struct Candidate {
    GameObject* object;
    UiRect visible;
};

// Last layout written, forgotten when the world is cleared.
std::optional<Layout>& Last() {
    static std::optional<Layout> last;
    return last;
}
}  // namespace

Layout Current() {
    Layout layout;
    layout.width = Screen::width();
    layout.height = Screen::height();
    const UiRect screen{{0.0f, 0.0f}, {static_cast<float>(layout.width), static_cast<float>(layout.height)}};
    std::vector<UiItem> items = CollectUiGraphics();
    std::vector<Candidate> candidates;
    for (const UiItem& item : items) {
        if (!item.blocksRaycasts || item.groupAlpha <= 0.0f || !item.graphic->raycastTarget) continue;
        Owner owner = OwnerOf(*item.graphic);
        if (!owner.object || (owner.button && !UiTargets::Interactable(owner.object))) continue;
        if (std::any_of(candidates.begin(), candidates.end(),
                        [&](const Candidate& c) { return c.object == owner.object; }))
            continue;
        // The rectangle is the owner's, not the graphic's, so a small graphic still reports its
        // whole button.
        UiRect r = Intersect(QuadBounds(UiNodes::Resolve(*owner.object->transform()).Corners()), screen);
        if (item.clipped) r = Intersect(r, item.clip);
        if (r.size.x <= 0.0f || r.size.y <= 0.0f) continue;
        candidates.push_back({owner.object, r});
    }
    for (const Candidate& c : candidates) {
        if (!Reaches(items, c.visible.center(), c.object)) continue;
        const float h = static_cast<float>(layout.height);
        int x0 = static_cast<int>(std::lround(c.visible.min.x));
        int x1 = static_cast<int>(std::lround(c.visible.max().x));
        // Flips to a top-left origin: with height 1080, a span from 100 to 150 gives y0 930 and y1
        // 980. Edges are rounded rather than sizes, so elements that touch still share an edge.
        int y0 = static_cast<int>(std::lround(h - c.visible.max().y));
        int y1 = static_cast<int>(std::lround(h - c.visible.min.y));
        // Rounding can collapse a sliver: 10.1 to 10.4 becomes 10 to 10.
        if (x1 <= x0 || y1 <= y0) continue;
        layout.elements.push_back({NameOf(c.object), {x0, y0, x1 - x0, y1 - y0}});
    }
    return layout;
}

namespace {
// The focus last written (nothing: none written yet, or the focus was not shown).
std::optional<std::string>& LastFocus() {
    static std::optional<std::string> last;
    return last;
}

// A `ui` `focus` record with the focused control's name whenever the shown focus changes.
void RecordFocusIfChanged() {
    if (!UiFocus::shown()) return;
    // Asking also settles the focus, so this call can move it when the old control no longer
    // qualifies.
    GameObject* focused = UiFocus::focused();
    std::string name = focused ? NameOf(focused) : std::string();
    // An empty optional equals no string, so the first shown focus is recorded even when its name
    // is empty.
    if (LastFocus() == name) return;
    LastFocus() = name;
    Trace::Record("ui", "focus", nlohmann::json::array({name}));
}
}  // namespace

void RecordIfChanged() {
    // Registers the hook once, however often this runs.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        World::Get().AddClearHook([] {
            Last().reset();
            LastFocus().reset();
        });
    }
    if (!Trace::Enabled()) return;
    RecordFocusIfChanged();
    Layout now = Current();
    if (Last() && *Last() == now) return;
    nlohmann::json list = nlohmann::json::array();
    for (const Element& e : now.elements)
        list.push_back({{"name", e.name}, {"rect", {e.rect[0], e.rect[1], e.rect[2], e.rect[3]}}});
    Trace::Record("ui", "layout", nlohmann::json::array({now.width, now.height, list}));
    Last() = std::move(now);
}

}  // namespace engine::UiLayoutTrace
