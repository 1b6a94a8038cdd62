#pragma once
#include <glm/glm.hpp>

// World-space shapes of colliders and the ray and overlap tests between them.
namespace engine::shapes {

/// An oriented box: centre, three orthonormal axes and the half extent along each.
struct Box {
    glm::vec3 center{0.0f};
    glm::vec3 axis[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    glm::vec3 half{0.0f};
};

/// A segment from a to b swept by a radius: a capsule, or a sphere when a equals b.
struct Round {
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    float radius = 0.0f;
};

/// A bounding sphere, for cheap reject tests.
struct Sphere {
    glm::vec3 center{0.0f};
    float radius = 0.0f;
};

/// Which member of a Shape is in use.
enum class ShapeKind { Box, Round };

/// A collider's shape in world space.
struct Shape {
    ShapeKind kind = ShapeKind::Box;
    Box box;
    Round round;
};

/// Where a ray first meets a shape.
struct RayHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};

/// A local box (centre, full size) taken into world space by a local-to-world matrix. A skewed
/// matrix (non-uniform scale under a rotated parent) is approximated by its orthogonalised axes.
Box BoxFromMatrix(const glm::mat4& m, const glm::vec3& center, const glm::vec3& size);
/// A local capsule along axis 0, 1 or 2 taken into world space; the radius grows with the larger of
/// the two scales across the axis, so a non-uniformly scaled capsule becomes a slightly larger one.
Round CapsuleFromMatrix(const glm::mat4& m, const glm::vec3& center, float radius, float height, int axis);
/// A local sphere taken into world space; the radius grows with the largest axis scale.
Round SphereFromMatrix(const glm::mat4& m, const glm::vec3& center, float radius);
/// A sphere around a local sphere of the given radius, taken into world space.
Sphere BoundsFromMatrix(const glm::mat4& m, const glm::vec3& center, float localRadius);

/// True when a ray (unit direction) cannot meet the sphere within maxDistance.
bool RayMissesSphere(const Sphere& s, const glm::vec3& origin, const glm::vec3& dir, float maxDistance);
/// True when two spheres touch or overlap.
bool SpheresOverlap(const Sphere& a, const Sphere& b);

/// First entry of a ray (unit direction) into the box within maxDistance. A ray that starts
/// inside the box does not hit it.
bool RaycastBox(const Box& box, const glm::vec3& origin, const glm::vec3& dir, float maxDistance, RayHit& hit);
/// First entry of a ray (unit direction) into a capsule or sphere; a ray that starts inside misses.
bool RaycastRound(const Round& round, const glm::vec3& origin, const glm::vec3& dir, float maxDistance, RayHit& hit);
/// Either of the two above, by kind.
bool Raycast(const Shape& shape, const glm::vec3& origin, const glm::vec3& dir, float maxDistance, RayHit& hit);

/// Squared distance from a point to a segment.
float PointSegmentDistanceSq(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);
/// Squared distance between two segments.
float SegmentSegmentDistanceSq(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2);
/// Squared distance from a point to a solid box (0 inside).
float PointBoxDistanceSq(const glm::vec3& p, const Box& box);
/// Squared distance from a segment to a solid box (0 when they meet), to within a
/// millionth of the segment's length.
float SegmentBoxDistanceSq(const glm::vec3& a, const glm::vec3& b, const Box& box);
/// True when two solid boxes touch or overlap (separating-axis test).
bool BoxesOverlap(const Box& a, const Box& b);
/// True when two shapes touch or overlap.
bool Overlap(const Shape& a, const Shape& b);

}  // namespace engine::shapes
