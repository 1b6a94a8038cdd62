/*
 * Computes where an element lies by chaining matrices from the root canvas down. Resolve climbs
 * the parents recursively and applies ForChild on the way back, while a caller that already walks
 * the tree can call ForChild itself with the parent's node. Nothing is cached, so each Resolve
 * repeats the whole chain.
 */
#include "engine/ui/UiNode.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UiQuad UiNode::Corners() const {
    auto at = [this](float x, float y) { return glm::vec2(toScreen * glm::vec4(x, y, 0.0f, 1.0f)); };
    glm::vec2 lo = rect.min;
    glm::vec2 hi = rect.max();
    return {at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)};
}

namespace UiNodes {

// The canvas origin is its centre. On a 1000 by 2000 screen with scale 2 and size 500 by 1000, the
// corner (-250, -500) lands on pixel (0, 0).
UiNode ForCanvas(const Canvas& canvas) {
    UiNode node;
    float scale = canvas.scaleFactor();
    glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    glm::vec2 size = canvas.size();
    node.rect = {-size * 0.5f, size};
    node.toScreen = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(screen * 0.5f, 0.0f)), glm::vec3(scale));
    node.canvas = &canvas;
    return node;
}

UiNode ForChild(const UiNode& parent, const Transform& child) {
    UiNode node;
    node.canvas = parent.canvas;
    glm::vec3 local = child.localPosition();
    glm::vec3 pivotAt = local;
    if (const auto* rt = child.gameObject()->GetComponent<RectTransform>()) {
        glm::vec2 parentSize = parent.rect.size;
        // Anchors take a share of the parent and sizeDelta adds to it: a parent 400 wide with
        // anchors 0.25 and 0.75 and a delta of 20 gives 220. A maximum of zero or less sets no
        // limit on that axis.
        glm::vec2 size = parentSize * (rt->anchorMax() - rt->anchorMin()) + rt->sizeDelta();
        for (int axis = 0; axis < 2; ++axis)
            if (rt->maxSize()[axis] > 0.0f) size[axis] = std::min(size[axis], rt->maxSize()[axis]);
        // The pivot also picks the point between the anchors from which the local position is
        // measured.
        glm::vec2 anchor = parent.rect.min + parentSize * glm::mix(rt->anchorMin(), rt->anchorMax(), rt->pivot());
        pivotAt = glm::vec3(anchor + glm::vec2(local), local.z);
        // The pivot becomes the origin of the element's units, so the rotation and scale below
        // turn and stretch around it.
        node.rect = {-rt->pivot() * size, size};
    } else {
        const auto* graphic = child.gameObject()->GetComponent<Graphic>();
        glm::vec2 size = graphic ? graphic->naturalSize() : glm::vec2(0.0f);
        node.rect = {-size * 0.5f, size};
    }
    glm::mat4 m = glm::translate(glm::mat4(1.0f), pivotAt) * glm::mat4_cast(child.localRotation());
    node.toScreen = parent.toScreen * glm::scale(m, child.localScale());
    return node;
}

UiNode Resolve(const Transform& transform) {
    // A canvas that is not a root is placed like any other child.
    if (const auto* canvas = transform.gameObject()->GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return ForCanvas(*canvas);
    if (!transform.parent()) {
        // Outside any canvas: placed by the transform alone, in pixels.
        UiNode loose;
        loose.toScreen = transform.localToWorldMatrix();
        return ForChild(loose, transform);
    }
    return ForChild(Resolve(*transform.parent()), transform);
}

}  // namespace UiNodes
}  // namespace engine
