#include "engine/ui/UiGraphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
struct Clip {
    bool on = false;
    UiRect rect;
};

// Where the children of a long masked list lie along its y axis, in the list's own units: kept
// until a child changes (Transform::childrenVersion) or the list's rectangle does, so that a
// frame finds the children inside the mask without visiting the others.
struct ChildBands {
    Handle<Transform> owner;
    std::uint64_t version = 0;
    UiRect parentRect;
    size_t childCount = 0;
    // Every active child has a RectTransform (else the list is walked child by child).
    bool usable = false;
    // Both edges only go down along the children (a list stacked from the top).
    bool descending = false;
    // Largest edge distance from the list's origin, for the rounding allowance.
    float extent = 0.0f;
    // Index among the children, lower and upper edge of each active child.
    std::vector<std::uint32_t> index;
    std::vector<float> lo, hi;
    bool seen = false;
};

// Lists with fewer children are simply walked.
constexpr size_t kBandedChildren = 32;

std::unordered_map<std::uint64_t, ChildBands>& AllBands() {
    static std::unordered_map<std::uint64_t, ChildBands> bands;
    return bands;
}

const ChildBands& BandsOf(Transform& t, const UiNode& node) {
    ChildBands& b = AllBands()[t.instanceId()];
    b.seen = true;
    const auto& children = t.children();
    if (b.owner.get() == &t && b.version == t.childrenVersion() && b.childCount == children.size() &&
        b.parentRect.min == node.rect.min && b.parentRect.size == node.rect.size)
        return b;
    b.owner = &t;
    b.version = t.childrenVersion();
    b.childCount = children.size();
    b.parentRect = node.rect;
    b.usable = true;
    b.descending = true;
    b.extent = 0.0f;
    b.index.clear();
    b.lo.clear();
    b.hi.clear();
    UiNode local;
    local.rect = node.rect;
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject* go = children[i]->gameObject();
        if (!go->activeSelf()) continue;
        if (!go->GetComponent<RectTransform>()) {
            b.usable = false;
            return b;
        }
        UiRect r = QuadBounds(UiNodes::ForChild(local, *children[i]).Corners());
        float lo = r.min.y, hi = r.max().y;
        if (!b.lo.empty() && (lo > b.lo.back() || hi > b.hi.back())) b.descending = false;
        b.extent = std::max({b.extent, std::abs(lo), std::abs(hi)});
        b.index.push_back(static_cast<std::uint32_t>(i));
        b.lo.push_back(lo);
        b.hi.push_back(hi);
    }
    // Not a number anywhere: walk child by child.
    if (!std::isfinite(b.extent)) b.usable = false;
    return b;
}

void Walk(Transform& t, const UiNode& node, float alpha, bool blocks, Clip clip, std::vector<UiItem>& out);

void WalkChild(Transform& child, const UiNode& node, float alpha, bool blocks, const Clip& clip,
               std::vector<UiItem>& out) {
    GameObject* childObject = child.gameObject();
    if (!childObject->activeSelf()) return;
    UiNode childNode = UiNodes::ForChild(node, child);
    // Entries of a masked list that lie wholly outside it are skipped with their content.
    if (clip.on && childObject->GetComponent<RectTransform>() && !Overlaps(QuadBounds(childNode.Corners()), clip.rect))
        return;
    Walk(child, childNode, alpha, blocks, clip, out);
}

// Walks only the children of a long masked list that may meet the mask; false when the list
// does not allow it (then every child is walked).
bool WalkBandedChildren(Transform& t, const UiNode& node, float alpha, bool blocks, const Clip& clip,
                        std::vector<UiItem>& out) {
    const glm::mat4& m = node.toScreen;
    // Only when the list's y axis maps to the screen's alone (not turned).
    if (!clip.on || t.children().size() < kBandedChildren || m[0][1] != 0.0f || m[1][0] != 0.0f || m[1][1] == 0.0f)
        return false;
    const ChildBands& b = BandsOf(t, node);
    if (!b.usable) return false;
    // The mask's rows in the list's units, widened by more than rounding can move an edge: the
    // exact test in WalkChild then decides, as for every child.
    float slack = 1.0f + 1e-5f * (std::abs(m[3][1]) + std::abs(m[1][1]) * b.extent);
    float y0 = (clip.rect.min.y - slack - m[3][1]) / m[1][1];
    float y1 = (clip.rect.max().y + slack - m[3][1]) / m[1][1];
    float low = std::min(y0, y1), high = std::max(y0, y1);
    size_t first = 0, last = b.index.size();
    if (b.descending) {
        // Children whose upper edge is at or above the mask's bottom come first, then among
        // those the ones whose lower edge is still above the mask's top.
        last = static_cast<size_t>(std::partition_point(b.hi.begin(), b.hi.end(), [&](float h) { return h >= low; }) -
                                   b.hi.begin());
        first = static_cast<size_t>(
            std::partition_point(b.lo.begin(), b.lo.begin() + static_cast<long>(last), [&](float l) { return l > high; }) -
            b.lo.begin());
    }
    const auto& children = t.children();
    for (size_t k = first; k < last; ++k) {
        if (b.hi[k] < low || b.lo[k] > high) continue;
        WalkChild(*children[b.index[k]], node, alpha, blocks, clip, out);
    }
    return true;
}

void Walk(Transform& t, const UiNode& node, float alpha, bool blocks, Clip clip, std::vector<UiItem>& out) {
    GameObject* go = t.gameObject();
    for (auto* group : go->GetComponents<CanvasGroup>()) {
        if (!group->isActiveAndEnabled()) continue;
        alpha *= group->alpha;
        blocks = blocks && group->blocksRaycasts;
    }
    bool outside = clip.on && !Overlaps(QuadBounds(node.Corners()), clip.rect);
    if (!outside)
        for (auto* graphic : go->GetComponents<Graphic>())
            if (graphic->isVisible()) out.push_back({graphic, node, alpha, blocks, clip.on, clip.rect});
    if (auto* mask = go->GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled()) {
        UiRect own = QuadBounds(node.Corners());
        clip.rect = clip.on ? Intersect(clip.rect, own) : own;
        clip.on = true;
    }
    if (WalkBandedChildren(t, node, alpha, blocks, clip, out)) return;
    // Walked by index: a child is only read, but the list must not be copied per frame.
    const auto& children = t.children();
    for (size_t i = 0; i < children.size(); ++i) WalkChild(*children[i], node, alpha, blocks, clip, out);
}

// Forgets the measures of lists that a walk no longer reaches (gone, hidden or short now).
void DropUnseenBands() {
    auto& bands = AllBands();
    for (auto it = bands.begin(); it != bands.end();) {
        bool keep = it->second.seen && it->second.owner;
        it->second.seen = false;
        it = keep ? std::next(it) : bands.erase(it);
    }
}
}  // namespace

std::vector<UiItem> CollectUiGraphics() {
    std::vector<Canvas*> roots;
    for (Canvas* c : World::Get().FindObjectsOfType<Canvas>())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<UiItem> out;
    for (Canvas* c : roots) Walk(*c->transform(), UiNodes::ForCanvas(*c), 1.0f, true, Clip{}, out);
    DropUnseenBands();
    return out;
}

}  // namespace engine
