/*
 * Places an object in a tree of transforms. Local position, rotation and scale are what is stored;
 * the world matrix is a cache, rebuilt from them and the parent's matrix when next read after a
 * change. Local setters mark that cache dirty down the subtree, while world setters convert their
 * value through the parent and call the local ones. World rotation and scale are multiplied up the
 * parent chain at each call, without the cache.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"

namespace engine {
namespace {
// Brings an angle into [0, 360): 725 gives 5, and -90 gives 270.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // fmod can land exactly on 360 after the addition for tiny negative inputs.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Transform::Transform() { receivesCalls_ = false; }

void Transform::MarkDirty() {
    // A clean node has clean ancestors, so a dirty node already has dirty descendants.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    if (p != localPosition_) NotePlacementChanged();
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    glm::quat r = glm::normalize(q);
    if (r != localRotation_) NotePlacementChanged();
    localRotation_ = r;
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    if (s != localScale_) NotePlacementChanged();
    localScale_ = s;
    MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Scale acts first, then rotation, then translation: with position (1, 0, 0) and scale 2,
        // the local point (1, 0, 0) lands at (3, 0, 0).
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        // The recursion cleans the ancestors before this node, which is the rule MarkDirty's early
        // return depends on.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const glm::quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }

void Transform::Translate(const glm::vec3& v, Space space) {
    if (space == Space::World) {
        SetPosition(position() + v);
    } else {
        // Turns v by the world rotation but not by the scale, so the step keeps its length: for an
        // object facing +x, (0, 0, 1) moves it one unit along +x.
        SetPosition(position() + rotation() * v);
    }
}

void Transform::Rotate(const glm::vec3& degrees, Space space) {
    glm::quat r = EulerToQuat(degrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * r);
    } else {
        SetRotation(r * rotation());
    }
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 d = target - position();
    // A target within about 1e-6 units (the limit is squared) gives no usable direction, so the
    // rotation is left alone.
    if (glm::dot(d, d) < 1e-12f) return;
    glm::vec3 z = glm::normalize(d);
    glm::vec3 x = glm::cross(worldUp, z);
    // Looking straight along the up direction: any right axis will do.
    if (glm::dot(x, x) < 1e-12f) x = glm::cross(glm::vec3(0, 0, 1), z);
    // Reached only when z lies along the world z axis, to which this axis is perpendicular.
    if (glm::dot(x, x) < 1e-12f) x = glm::vec3(1, 0, 0);
    x = glm::normalize(x);
    glm::vec3 y = glm::cross(z, x);
    SetRotation(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf also counts the object itself, so this refuses both self-parenting and cycles.
    if (newParent && newParent->IsChildOf(this)) return;
    // Read before the link changes, since afterwards these would resolve through the new parent.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();
    NotePlacementChanged();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    NotePlacementChanged();
    dirty_ = false;
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        // A world scale of 2 under a parent of scale 4 becomes 0.5; on an axis where the parent's
        // scale is 0, the world value is kept as the local one.
        SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    }
    if (GameObject* go = gameObject())
        go->RefreshActive(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
}

Transform* Transform::Find(const std::string& name) const {
    for (Transform* c : children_)
        if (c->gameObject()->name() == name) return c;
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    // Clamped after the removal, so the index counts places among the other children: moving A in
    // [A, B, C] to 2 gives [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    NotePlacementChanged();
}

bool Transform::SetChildOrder(const std::vector<Transform*>& order) {
    if (order.size() != children_.size()) return false;
    if (order == children_) return true;
    for (const Transform* child : order)
        if (!child || child->parent_ != this) return false;
    // With size and parents checked, a duplicate is the one way left to miss a child, as in [A, A]
    // for [A, B].
    std::vector<const Transform*> seen(order.begin(), order.end());
    std::sort(seen.begin(), seen.end());
    if (std::adjacent_find(seen.begin(), seen.end()) != seen.end()) return false;
    children_ = order;
    ++childrenVersion_;
    return true;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Acts on a vector from right to left: z, then x, then y. QuatToEuler relies on this order.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[col][row].
    float m12 = m[2][1];
    // For this rotation order the element is -sin(x); the clamp keeps rounding from pushing the
    // value outside the range of asin.
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = ±90 the y and z turns share an axis, so z stays 0 and y takes the whole turn:
        // (90, 30, 10) reads back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace engine
