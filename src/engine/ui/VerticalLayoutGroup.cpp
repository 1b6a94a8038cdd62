/*
 * Measures and places a column of UI children. Stacked picks the children and PreferredSizeOf
 * sizes each one, recursing through nested groups; the preferred sizes and Apply all rest on these
 * two, so measuring and placing agree. Nothing is cached, so each call measures the subtree again.
 * Apply itself sets only the direct children.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
// A disabled component counts as absent, so it has no say in the size.
template <class T>
const T* Live(const GameObject& go) {
    const T* c = go.GetComponent<T>();
    return c && c->isActiveAndEnabled() ? c : nullptr;
}

// Children that take part in the stack.
std::vector<RectTransform*> Stacked(const Transform& parent) {
    std::vector<RectTransform*> out;
    for (Transform* child : parent.children()) {
        GameObject* go = child->gameObject();
        if (!go->activeSelf()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        const auto* element = Live<LayoutElement>(*go);
        if (rt && !(element && element->ignoreLayout)) out.push_back(rt);
    }
    return out;
}
}  // namespace

glm::vec2 PreferredSizeOf(const RectTransform& element) {
    const GameObject& go = *element.gameObject();
    const auto* le = Live<LayoutElement>(go);
    // A layout element that sets both sizes decides alone (long lists skip the placement walk).
    if (le && le->preferredWidth >= 0.0f && le->preferredHeight >= 0.0f)
        return {le->preferredWidth, le->preferredHeight};
    // The fallback when neither a live group nor a live text is found; a group wins over a text.
    glm::vec2 size = element.rect().size;
    if (const auto* group = Live<VerticalLayoutGroup>(go))
        size = {group->preferredWidth(), group->preferredHeight()};
    else if (const auto* text = Live<Text>(go))
        size = text->preferredSize();
    // Negative means unset: a width of -1 and a height of 40 over a text of 120 by 20 give 120 by
    // 40.
    if (le) {
        if (le->preferredWidth >= 0.0f) size.x = le->preferredWidth;
        if (le->preferredHeight >= 0.0f) size.y = le->preferredHeight;
    }
    return size;
}

float VerticalLayoutGroup::preferredHeight() const {
    auto children = Stacked(*transform());
    float total = padding.z + padding.w;
    for (const auto* child : children) total += PreferredSizeOf(*child).y;
    // Spacing goes between children only: three of height 20 with spacing 5 need 70 plus padding.
    // The check also keeps size() - 1 from wrapping when there are none.
    if (children.size() > 1) total += spacing * static_cast<float>(children.size() - 1);
    return total;
}

float VerticalLayoutGroup::preferredWidth() const {
    float widest = 0.0f;
    for (const auto* child : Stacked(*transform())) widest = std::max(widest, PreferredSizeOf(*child).x);
    return widest + padding.x + padding.y;
}

void VerticalLayoutGroup::Apply() {
    const auto* own = GetComponent<RectTransform>();
    if (!own) return;
    float innerWidth = own->rect().size.x - padding.x - padding.y;
    float y = padding.z;
    for (RectTransform* child : Stacked(*transform())) {
        glm::vec2 preferred = PreferredSizeOf(*child);
        glm::vec2 size(childControlWidth ? innerWidth : preferred.x, preferred.y);
        child->SetAnchors(glm::vec2(0.0f, 1.0f));
        child->SetSizeDelta(size);
        // The position is the pivot's, measured from the top-left anchor with y pointing up. With
        // y = 30, height 20 and a pivot of 0.5 it is -(30 + 10) = -40, which puts the top edge at
        // -30.
        child->SetAnchoredPosition({padding.x + child->pivot().x * size.x, -(y + (1.0f - child->pivot().y) * size.y)});
        y += size.y + spacing;
    }
}

}  // namespace engine
