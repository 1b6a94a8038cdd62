#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"

namespace engine {

/// Space of a translation or rotation.
enum class Space { World, Self };

/// Position, rotation and scale of an object, and its place in the hierarchy.
///
/// Axes: +x right, +y up, +z forward. Euler angles are degrees applied z, then x, then y,
/// each read back in [0, 360).
class Transform final : public Component {
public:
    Transform();

    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p);
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q);
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    /// World-space position.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    /// World-space rotation.
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    /// Approximate world scale (product of local scales; exact without rotated, skewed parents).
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;

    /// Moves by a vector given in world space or in this transform's own axes.
    void Translate(const glm::vec3& v, Space space = Space::Self);
    /// Rotates by Euler degrees about own or world axes.
    void Rotate(const glm::vec3& degrees, Space space = Space::Self);
    /// Turns so that +z points at the target and +y leans towards the given up direction.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});

    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    /// Local-to-world matrix (cached until this or a parent moves).
    const glm::mat4& localToWorldMatrix() const;

    Transform* parent() const { return parent_; }
    /// Moves under a new parent (nullptr for a root); keeps the world pose unless told not to.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    /// Direct child with the given name, or nullptr.
    Transform* Find(const std::string& name) const;
    /// Position among the parent's children.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    /// Puts the children in the given order, which must hold each child exactly once (false,
    /// and nothing changes, when it does not).
    bool SetChildOrder(const std::vector<Transform*>& order);
    /// Changes whenever a child is added, removed, reordered, moved, turned or scaled, switched on
    /// or off, gains or loses a component, or has its UI rectangle changed: what the UI measured
    /// of the children holds while it stays the same.
    std::uint64_t childrenVersion() const { return childrenVersion_; }
    /// Tells the parent that this object's placement changed (UI rectangles call it).
    void NotePlacementChanged() {
        if (parent_) ++parent_->childrenVersion_;
    }
    /// True when this is the other transform or lies under it.
    bool IsChildOf(const Transform* other) const;

    /// Euler degrees (z, then x, then y) to a rotation.
    static glm::quat EulerToQuat(const glm::vec3& degrees);
    /// A rotation to Euler degrees in [0, 360).
    static glm::vec3 QuatToEuler(const glm::quat& q);

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable glm::mat4 world_{1.0f};
    mutable bool dirty_ = true;
    std::uint64_t childrenVersion_ = 0;
};

}  // namespace engine
